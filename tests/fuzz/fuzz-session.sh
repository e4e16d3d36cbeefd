#!/usr/bin/env bash
# A fuzzing session over the targets of a VARNEL_FUZZ=ON build:
#   tests/fuzz/fuzz-session.sh BUILD_DIR [SECONDS] [JOBS] [TARGET...]
# Each target runs SECONDS (default 120) from its corpus
# (BUILD_DIR/fuzz/corpus/TARGET, grown by the run), its seeds
# (BUILD_DIR/fuzz/seeds/TARGET), its regression inputs and its dictionary
# of tokens (dict/TARGET.dict) where there is one; JOBS targets at a
# time (default 3), one core each. Crashes, leaks, inputs over the memory
# limit and slow inputs land in BUILD_DIR/fuzz/artifacts/TARGET/ and the
# session goes on; the log of each target in BUILD_DIR/fuzz/logs/.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SECONDS] [JOBS] [TARGET...]}
seconds=${2:-120}
jobs=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(xls word rtf xlsx docx ods odt html csv vcard open)

export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
mkdir -p "$build/fuzz/logs"

one() {
  local t=$1
  local corpus="$build/fuzz/corpus/$t" artifacts="$build/fuzz/artifacts/$t/"
  local dict=()
  [ -f "$here/dict/$t.dict" ] && dict=(-dict="$here/dict/$t.dict")
  mkdir -p "$corpus" "$artifacts" "$here/regressions/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -max_len=65536 "${dict[@]}" \
    -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -artifact_prefix="$artifacts" "$corpus" "$build/fuzz/seeds/$t" "$here/regressions/$t" \
    > "$build/fuzz/logs/$t.log" 2>&1 || true
  echo "$t: $(grep -c . < <(ls "$artifacts")) artifact(s); $(tail -n 1 "$build/fuzz/logs/$t.log")"
}
export -f one
export build seconds here
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'one {}'
