// The recovery copy of a full table (4,999 records) against the record
// file's own save of the same table, measured in the same run.
#include "BenchSupport.h"

#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "shell/Forms.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/RecoveryFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    ConnectServices();
    MessageBoxes::setTestMode(true);
    // The copies go into a state folder of the benchmark's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(workDir().filePath(QStringLiteral("state"))));
    FillColumnTitles();
    FileLabel = 254;
    BenchSupport::fillFullTable();
}

// The baseline: Save of the full table into its file, as Save does with the
// current file (the replace question answered Yes; the table copied into
// the block, the block written atomically over the old file).
void SaveFullTable(benchmark::State &state)
{
    prepare();
    const QString target = workDir().filePath(QStringLiteral("saved.vdb"));
    SaveBookFile(target);
    for (auto _ : state) {
        state.PauseTiming();
        MessageBoxes::setNextAnswer(MsgResult::Yes);
        state.ResumeTiming();
        SaveBookFile(target);
    }
    if (!QFile::exists(target) || MessageBoxes::pendingAnswers() != 0)
        state.SkipWithError("the save did not replace the file");
}

// What the watch does once the table is quiet: the same table and its
// description, each written atomically over the last copy.
void RecoveryWriteFullTable(benchmark::State &state)
{
    prepare();
    const RecoveryOwner owner{workDir().filePath(QStringLiteral("saved")), true};
    for (auto _ : state) {
        if (!WriteRecoveryCopy(owner))
            state.SkipWithError("the copy was not written");
    }
}

} // namespace

BENCHMARK(SaveFullTable)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryWriteFullTable)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv, {{"RecoveryWriteFullTable", "SaveFullTable", 1.5}});
}
