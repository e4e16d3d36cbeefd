#include "search/FindEntries.h"

#include "modules/FieldcheckLibrary.h"
#include "messages/FileErrors.h"
#include "messages/Messages.h"
#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressWindow.h"
#include "store/RecordTable.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The prefix must not end in a digit, or HitLineRow would read that digit as part of the row
// number.
const QString HitLinePrefix = QStringLiteral("Обнаружено вхождение: строка №");

std::function<std::unique_ptr<ProgressWindow>()> &progressFactory()
{
    static std::function<std::unique_ptr<ProgressWindow>()> factory;
    return factory;
}

std::unique_ptr<ProgressWindow> OpenProgress()
{
    // An empty function means no replacement is set. Either source may return nothing, which
    // FindEntries reports as the missing module.
    if (progressFactory())
        return progressFactory()();
    return DocbridgeLibrary::openProgress();
}

// The progress window closes on every path, once.
class ProgressGuard
{
public:
    explicit ProgressGuard(ProgressWindow &progress) : m_progress(progress) {}
    ~ProgressGuard() { Finish(); }
    void Finish()
    {
        if (m_open) {
            m_open = false;
            m_progress.Finish();
        }
    }

private:
    ProgressWindow &m_progress;
    bool m_open = true;
};

// A cell's text as Windows-1251 bytes, into a buffer used again and again.
void Encode(const QString &text, QByteArray &out)
{
    // The text's length is taken as room enough, one byte a character; the second resize cuts the
    // buffer to the bytes really written.
    out.resize(text.size());
    out.resize(Cp1251::encodeInto(text, out.data(), out.size()));
}

// With letter case ignored, ё is е and Ё is Е, as in the sort: "Федоров"
// finds "Фёдоров". The texts are Windows-1251 bytes.
void FoldYo(QByteArray &text)
{
    for (char &ch : text) {
        if (ch == '\xA8') // Ё
            ch = '\xC5';  // Е
        else if (ch == '\xB8') // ё
            ch = '\xE5';       // е
    }
}

// U(x) of a text, then ё folded into е when case is ignored.
void CaseText(const FieldcheckLibrary::TextFunctions &texts, const QByteArray &bytes, bool IgnoreCase, QByteArray &out)
{
    texts.UpString(bytes, IgnoreCase, out);
    if (IgnoreCase)
        FoldYo(out);
}

} // namespace

QString HitLine(int row) { return HitLinePrefix + QString::number(row); }

int HitLineRow(const QString &line)
{
    // Walks back over the ASCII digits at the end: in "строка №17" it stops after "№" and reads
    // 17. Digits of other scripts, which isDigit alone would accept, end the walk.
    qsizetype start = line.size();
    while (start > 0 && line.at(start - 1).isDigit() && line.at(start - 1).unicode() < 128)
        --start;
    bool ok = false;
    const int row = QStringView(line).mid(start).toInt(&ok);
    // No digits, or a number too large for an int, give 0, which is the title row and so no hit.
    return ok ? row : 0;
}

QList<int> MatchingRows(const FieldcheckLibrary &fieldcheck, ProgressWindow *progress, TSearchMode Mode,
                        bool IgnoreCase, int Column, const QString &From, const QString &To, const QString &Text)
{
    const FieldcheckLibrary::TextFunctions texts = fieldcheck.textFunctions();
    const StringGrid &grid = Table();
    const int records = qMax(0, grid.rowCount() - 2);

    // U(x) of the texts asked for, once.
    QByteArray bytes, from, to, wanted;
    Encode(From, bytes);
    CaseText(texts, bytes, IgnoreCase, from);
    Encode(To, bytes);
    CaseText(texts, bytes, IgnoreCase, to);
    Encode(Text, bytes);
    CaseText(texts, bytes, IgnoreCase, wanted);
    // No cell holds more than a field's length.
    const bool textFits = Text.size() <= FieldLength;
    const bool emptyText = Text.isEmpty();
    const QString blank(QLatin1Char(' '));

    // Only the four fields are searched.
    const bool field = Column >= FIOColumn && Column <= NoteColumn;

    QList<int> hits;
    QByteArray cell;
    for (int r = 1; r <= records; ++r) {
        bool hit = false;
        if (field) {
            const QString &c = grid.cell(Column, r);
            Encode(c, bytes);
            CaseText(texts, bytes, IgnoreCase, cell);
            switch (Mode) {
            case smRange:
                hit = texts.CompareStrings(cell, from, to);
                break;
            case smExact:
                // A sort stores an empty cell as one blank: that is an empty cell too.
                hit = textFits && (cell == wanted || (emptyText && c == blank));
                break;
            case smInclude:
                hit = textFits && !emptyText && cell.contains(wanted);
                break;
            }
        }
        if (hit)
            hits.append(r);
        if (progress)
            progress->Step();
    }
    return hits;
}

void FindEntries(SearchTargets &targets, TSearchMode Mode, TResultOutput Output, bool IgnoreCase, int Column,
                 const QString &From, const QString &To, const QString &Text, const QString &FileName)
{
    BusyCursor busy;
    const std::unique_ptr<ProgressWindow> progress = OpenProgress();
    if (!progress) {
        MessageBoxes::show(Messages::docbridgeMissing(), Messages::libraryMissingCaption(), MsgIcon::Error);
        return;
    }
    // Released before Docbridge.dll, on every path.
    const FieldcheckLibrary fieldcheck;
    if (!LoadedOrRefused(fieldcheck.module()))
        return;

    ProgressGuard finish(*progress);
    progress->SetNameProcess(QStringLiteral("Поиск записи в таблице"));
    progress->NextProc(QStringLiteral("Подготовка к поиску"));
    // Emptied only after both modules are known to be present, so a refused search leaves the
    // earlier results alone.
    targets.ClearLines();
    targets.ClearResults();
    const int records = qMax(0, Table().rowCount() - 2);
    // The total equals the steps MatchingRows makes, one per record whether it matches or not.
    progress->SetProcessValue(records);
    progress->NextProc(QStringLiteral("Поиск записи"));

    const QList<int> hits = MatchingRows(fieldcheck, progress.get(), Mode, IgnoreCase, Column, From, To, Text);
    QStringList lines;
    if (Output == roWindow) {
        targets.AddResults(hits);
    } else {
        lines.reserve(hits.size());
        for (int r : hits)
            lines.append(HitLine(r));
        // For file output too the lines go into the list first; they are removed below only once
        // the file is written, so a failed write keeps them.
        targets.AddLines(lines);
    }

    // The work is done: the user gets the normal pointer for the message
    // and for the results window.
    busy.restore();
    MessageBoxes::show(QStringLiteral("Поиск успешно завершен"), QStringLiteral("Поиск"), MsgIcon::Information);
    // Closed before the modal results window opens; left to the guard's destructor, it would stay
    // up until that window is closed.
    finish.Finish();

    if (Output == roWindow) {
        targets.ShowResults();
    } else if (Output == roFile) {
        if (WriteHitLines(FileName, lines))
            targets.ClearLines();
    }
}

bool WriteHitLines(const QString &fileName, const QStringList &lines)
{
    if (fileName.isEmpty()) {
        MessageBoxes::generalError(QStringLiteral("Файл для вывода результатов не выбран"));
        return false;
    }
    // One character is one byte of the code page.
    qsizetype size = 0;
    // The two extra bytes are CR and LF: the line for row 17 has 32 characters and takes 34 bytes.
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &line : lines) {
        out += Cp1251::encodeInto(line, out, line.size());
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    // Written whole into a new file that then takes the old one's place.
    QSaveFile file(fileName);
    // The old file is replaced only by commit, after a full write. No lines at all give an empty
    // file, which counts as success.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // Read before the cancel, which can set an error of its own.
    const QFileDevice::FileError error = file.error();
    file.cancelWriting();
    ShowWriteError(fileName, error);
    return false;
}

bool MayReplaceFile(const QString &fileName)
{
    const QFileInfo target(fileName);
    if (!target.exists() || target.isDir())
        return true;
    return MessageBoxes::ask(QStringLiteral("Файл \"") + fileName + QStringLiteral("\" уже существует.") + QStringLiteral("\n\r")
                                 + QStringLiteral("Перезаписать этот файл?"),
                             QStringLiteral("Поиск записи"));
}

void SetSearchProgress(std::function<std::unique_ptr<ProgressWindow>()> openProgress)
{
    progressFactory() = std::move(openProgress);
}
