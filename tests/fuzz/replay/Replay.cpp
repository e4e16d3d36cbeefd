// The replay driver: runs inputs through the fuzz targets' entry points,
// each in a child process under a memory and a CPU-time limit.
//
//   fuzz_replay run TARGET FILE        one input, in this process
//   fuzz_replay seeds FIXTURES OUT     writes OUT/TARGET/... from the files
//                                      under FIXTURES (the seed corpus)
//   fuzz_replay replay [options]       every seed of FIXTURES through its
//                                      target, every file of HOSTILE through
//                                      the sniffer's target, every file of
//                                      REGRESSIONS/TARGET/ through TARGET;
//                                      fails on a crash or a limit hit
//     --fixtures DIR --hostile DIR --regressions DIR
//     --memory-mb N (0: none) --cpu-seconds N --work DIR
#include "Harness.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fuzzharness::Target;

namespace {

// The exit status of a child that ran out of memory under its limit.
constexpr int kOutOfMemory = 3;

bool readFile(const fs::path &path, std::vector<std::uint8_t> &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The files of a folder and its subfolders, in name order. Scripts beside
// the fixtures and compressed fixtures are not inputs.
std::vector<fs::path> filesUnder(const fs::path &dir)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    for (const auto &entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file())
            continue;
        const std::string ext = entry.path().extension().string();
        const std::string name = entry.path().filename().string();
        if (ext == ".py" || ext == ".gz" || name == "README.md" || name.starts_with('.'))
            continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int runOne(const char *targetName, const char *file)
{
    const auto target = fuzzharness::targetNamed(targetName);
    std::vector<std::uint8_t> bytes;
    if (!target || !readFile(file, bytes)) {
        std::fprintf(stderr, "fuzz_replay run: no target %s or no file %s\n", targetName, file);
        return 2;
    }
    try {
        const auto count = fuzzharness::run(*target, bytes.data(), bytes.size());
        std::printf("read: %d table(s), %lld cell(s)\n", count.tables, count.cells);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "out of memory\n");
        return kOutOfMemory;
    }
    return 0;
}

// Writes the seeds of every file under `fixtures` into out/<target>/.
int writeSeeds(const fs::path &fixtures, const fs::path &out, std::vector<std::pair<Target, fs::path>> *written)
{
    int n = 0;
    for (const fs::path &file : filesUnder(fixtures)) {
        std::vector<std::uint8_t> bytes;
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return -1;
        }
        for (const auto &t : fuzzharness::targets()) {
            for (const auto &seed : fuzzharness::seedsFrom(t.target, bytes)) {
                const fs::path dir = out / t.name;
                fs::create_directories(dir);
                std::string name = file.filename().string();
                if (!seed.label.empty())
                    name += "." + seed.label;
                const fs::path path = dir / name;
                if (!writeFile(path, seed.bytes)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return -1;
                }
                if (written)
                    written->emplace_back(t.target, path);
                ++n;
            }
        }
    }
    return n;
}

struct Limits {
    long memoryMb = 256;
    long cpuSeconds = 10;
};

// Runs `self run target file` in a child under the limits; an empty string
// when it ran cleanly, else what went wrong.
std::string runChild(const std::string &self, Target target, const fs::path &file, const Limits &limits,
                     std::string &output)
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = fork();
    if (pid < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        close(pipeFd[0]);
        dup2(pipeFd[1], STDOUT_FILENO);
        dup2(pipeFd[1], STDERR_FILENO);
        close(pipeFd[1]);
        if (limits.memoryMb > 0) {
            const rlim_t bytes = rlim_t(limits.memoryMb) << 20;
            const rlimit as{bytes, bytes};
            setrlimit(RLIMIT_AS, &as);
        }
        // The soft limit sends SIGXCPU; the hard one, a second later, kills.
        const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        execl(self.c_str(), self.c_str(), "run", fuzzharness::nameOf(target), file.c_str(), nullptr);
        _exit(127);
    }
    close(pipeFd[1]);
    // The child's output, read while it runs so that it cannot block on a
    // full pipe; a wall-clock limit in case it sleeps rather than computes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3 * limits.cpuSeconds + 5);
    int status = 0;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(pipeFd[0], &set);
        timeval tv{0, 100000};
        if (select(pipeFd[0] + 1, &set, nullptr, nullptr, &tv) > 0) {
            const ssize_t n = read(pipeFd[0], buffer, sizeof buffer);
            if (n > 0) {
                if (output.size() < 64 * 1024)
                    output.append(buffer, std::size_t(n));
                continue;
            }
            if (n == 0)
                break; // the child closed its output: it is ending
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            timedOut = true;
            break;
        }
    }
    close(pipeFd[0]);
    waitpid(pid, &status, 0);
    if (timedOut)
        return "wall-clock limit hit (" + std::to_string(3 * limits.cpuSeconds + 5) + " s)";
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return "CPU-time limit hit (" + std::to_string(limits.cpuSeconds) + " s)";
        return std::string("crashed: signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    const int code = WEXITSTATUS(status);
    if (code == 0)
        return {};
    if (code == kOutOfMemory)
        return "memory limit hit (" + std::to_string(limits.memoryMb) + " MB of address space)";
    if (output.find("hard rss limit exhausted") != std::string::npos)
        return "memory limit hit (AddressSanitizer's resident-memory limit)";
    if (output.find("runtime error:") != std::string::npos)
        return "undefined behaviour (UBSan), exit status " + std::to_string(code);
    if (output.find("ERROR: AddressSanitizer") != std::string::npos)
        return "memory error (AddressSanitizer), exit status " + std::to_string(code);
    if (output.find("ERROR: LeakSanitizer") != std::string::npos)
        return "memory leak (LeakSanitizer), exit status " + std::to_string(code);
    return "failed: exit status " + std::to_string(code);
}

int replay(int argc, char **argv)
{
    fs::path fixtures, hostile, regressions, work = fs::temp_directory_path() / "fuzz_replay";
    Limits limits;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char *value = argv[i + 1];
        if (option == "--fixtures")
            fixtures = value;
        else if (option == "--hostile")
            hostile = value;
        else if (option == "--regressions")
            regressions = value;
        else if (option == "--work")
            work = value;
        else if (option == "--memory-mb")
            limits.memoryMb = std::stol(value);
        else if (option == "--cpu-seconds")
            limits.cpuSeconds = std::stol(value);
        else {
            std::fprintf(stderr, "fuzz_replay replay: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::vector<std::pair<Target, fs::path>> inputs;
    std::error_code ec;
    fs::remove_all(work / "seeds", ec);
    const int seeds = writeSeeds(fixtures, work / "seeds", &inputs);
    if (seeds <= 0) {
        std::fprintf(stderr, "no seeds made from %s\n", fixtures.c_str());
        return 1;
    }
    std::printf("%d seed(s) from %s\n", seeds, fixtures.c_str());
    if (fs::is_directory(hostile, ec)) {
        const auto files = filesUnder(hostile);
        std::printf("%zu hostile file(s) from %s\n", files.size(), hostile.c_str());
        for (const fs::path &file : files)
            inputs.emplace_back(Target::Open, file);
    } else {
        std::printf("NOTE: no hostile folder at %s: replaying the rest without it\n", hostile.c_str());
    }
    // regressions/<target>/<input>
    int regressionCount = 0;
    for (const auto &t : fuzzharness::targets())
        for (const fs::path &file : filesUnder(regressions / t.name)) {
            inputs.emplace_back(t.target, file);
            ++regressionCount;
        }
    std::printf("%d regression input(s) from %s\n", regressionCount, regressions.c_str());

    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    int failures = 0;
    // Cells read from each target's seeds: a target whose seeds give none no
    // longer reaches its reader (its package or its framing broke).
    std::map<Target, long long> seedCells;
    for (std::size_t i = 0; i < std::size_t(seeds); ++i)
        seedCells[inputs[i].first] = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto &[target, file] = inputs[i];
        std::string output;
        const auto start = std::chrono::steady_clock::now();
        const std::string fault = runChild(self, target, file, limits, output);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (fault.empty() && i < std::size_t(seeds)) {
            int tables = 0;
            long long cells = 0;
            const std::size_t at = output.rfind("read: ");
            if (at != std::string::npos && std::sscanf(output.c_str() + at, "read: %d table(s), %lld cell(s)", &tables, &cells) == 2)
                seedCells[target] += cells;
        }
        if (fault.empty()) {
            std::printf("ok    %-5s %s (%lld ms)\n", fuzzharness::nameOf(target), file.c_str(), (long long)ms.count());
            continue;
        }
        ++failures;
        std::printf("FAIL  %-5s %s: %s\n", fuzzharness::nameOf(target), file.c_str(), fault.c_str());
        if (!output.empty())
            std::printf("----- its output:\n%s\n-----\n", output.c_str());
    }
    for (const auto &[target, cells] : seedCells)
        if (cells == 0) {
            ++failures;
            std::printf("FAIL  %-5s its seeds gave no cell: the target no longer reaches its reader\n",
                        fuzzharness::nameOf(target));
        }
    std::printf("%zu input(s), %d failed\n", inputs.size(), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "run" && argc == 4)
        return runOne(argv[2], argv[3]);
    if (mode == "seeds" && argc == 4) {
        const int n = writeSeeds(argv[2], argv[3], nullptr);
        if (n < 0)
            return 1;
        std::printf("%d seed(s) written to %s\n", n, argv[3]);
        return 0;
    }
    if (mode == "replay")
        return replay(argc, argv);
    std::fprintf(stderr, "usage: fuzz_replay run TARGET FILE | seeds FIXTURES OUT | replay [options]\n");
    return 2;
}
