#include "shell/FileCommands.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <iterator>
#include <limits>

bool FileIsOpen = false;
QString CurrentFileName;
bool ExitAllowed = false;
SaveAsExporter SaveAsExport;

namespace {

// The save dialog starts on the type chosen the last time.
int &saveFilterIndex()
{
    // Filter positions count from 1, like SaveFileType, so this value can go to the dialog
    // unchanged.
    static int index = VarnelFileType;
    return index;
}

void refusalMessage()
{
    MessageBoxes::show(QStringLiteral("Сохранение таблицы отклонено пользователем"), QStringLiteral("Сохранение"),
                       MsgIcon::Information);
}

QString openedText()
{
    return QStringLiteral("Файл \"") + CurrentFileName + QStringLiteral("\" в текущий момент открыт.") + QStringLiteral("\n\r");
}

} // namespace

QString OpenDialogTitle() { return QStringLiteral("Открыть файл данных ..."); }

QString OpenDialogFilter() { return QStringLiteral("Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*"); }

QString SaveDialogTitle() { return QStringLiteral("Сохранить файл данных ..."); }

namespace {

struct SaveType {
    const char16_t *description;
    const char16_t *extension;
};

// In the order of SaveFileType.
constexpr SaveType SaveTypes[] = {
    {u"Файл Varnel", u".vdb"},
    {u"Документ Microsoft Word", u".doc"},
    {u"Таблица Microsoft Excel", u".xls"},
    {u"Текстовый файл", u".txt"},
    {u"Гипертекстовый документ", u".html"},
    {u"Документ Word 2007 и новее", u".docx"},
    {u"Текст OpenDocument", u".odt"},
    {u"Книга Excel 2007 и новее", u".xlsx"},
    {u"Таблица OpenDocument", u".ods"},
    {u"Текст CSV", u".csv"},
    {u"Файл vCard", u".vcf"},
};
// Ties the table to the enum: a type added to only one of them stops the build instead of shifting
// the extensions.
static_assert(std::size(SaveTypes) == LastSaveFileType);

} // namespace

QString SaveDialogFilter()
{
    QStringList parts;
    for (const SaveType &type : SaveTypes) {
        const QString pattern = QStringLiteral("*") + QString::fromUtf16(type.extension);
        // Each type adds two parts, the shown text and its pattern, so the first gives "Файл
        // Varnel (*.vdb)" and "*.vdb". Joined with "|", they keep the order of SaveFileType.
        parts << QString::fromUtf16(type.description) + QStringLiteral(" (") + pattern + QLatin1Char(')') << pattern;
    }
    return parts.join(QLatin1Char('|'));
}

QString SaveFileTypeExtension(int fileType)
{
    if (fileType < VarnelFileType || fileType > LastSaveFileType)
        return QString();
    // Types start at 1 and the array at 0: WordFileType is 2 and reads entry 1, ".doc".
    return QString::fromUtf16(SaveTypes[fileType - 1].extension);
}

void NewFile()
{
    TableChange step(QStringLiteral("создание файла"));
    // A save the user asked for that fails leaves the table as it is: it is
    // in no file yet.
    if (FileIsOpen) {
        if (MessageBoxes::ask(openedText() + QStringLiteral("Сохранить его и создать новый?"), QStringLiteral("Создание файла"))) {
            if (SaveBookFile(CurrentFileName) == SaveOutcome::Failed)
                return;
        } else {
            refusalMessage();
        }
    } else if (Table().rowCount() > 2) {
        MessageBoxes::show(QStringLiteral("Файл не сохранен. Его необходимо сохранить!"), QStringLiteral("Файл не сохранен"),
                           MsgIcon::Warning);
        if (SaveFileAs() == SaveOutcome::Failed)
            return;
        if (!FileIsOpen)
            refusalMessage();
    }
    FileIsOpen = false;
    CurrentFileName.clear();
    // Records added to the new table are not hidden by the last one's filter.
    if (MainForm)
        MainForm->ClearFilter();
    ClearTableRows();
}

void OpenFile()
{
    if (FileIsOpen) {
        if (MessageBoxes::ask(openedText() + QStringLiteral("Сохранить его и открыть новый?"), QStringLiteral("Открытие файла"))) {
            if (SaveBookFile(CurrentFileName) == SaveOutcome::Failed)
                return; // the table stays: it is in no file yet
        } else {
            refusalMessage();
        }
    }
    // A name without its ".vdb" is fine: the load adds it.
    const FileDialogResult chosen = FileDialogs::open(OpenDialogTitle(), OpenDialogFilter(), 1, OpenFor::AnyName);
    if (!chosen.accepted)
        return;
    // Another file's records: the filter of the last one no longer applies.
    if (MainForm)
        MainForm->ClearFilter();
    FileIsOpen = LoadBookFile(chosen.fileName);
    CurrentFileName = chosen.fileName;
}

SaveOutcome SaveFile()
{
    if (FileIsOpen)
        return SaveBookFile(CurrentFileName);
    return SaveFileAs();
}

SaveOutcome SaveFileAs()
{
    const FileDialogResult chosen = FileDialogs::save(SaveDialogTitle(), SaveDialogFilter(), saveFilterIndex());
    if (!chosen.accepted)
        return SaveOutcome::Declined;
    saveFilterIndex() = chosen.filterIndex;
    switch (chosen.filterIndex) {
    case VarnelFileType: {
        const SaveOutcome outcome = SaveBookFile(chosen.fileName);
        CurrentFileName = chosen.fileName;
        FileIsOpen = true;
        return outcome;
    }
    default:
        // Every other type is written by the export of its kind.
        if (chosen.filterIndex >= WordFileType && chosen.filterIndex <= LastSaveFileType && SaveAsExport)
            SaveAsExport(chosen.filterIndex, chosen.fileName);
        return SaveOutcome::Saved;
    }
}

void ClearAll()
{
    TableChange step(QStringLiteral("стирание всех записей"));
    ClearTableRows();
}

QTimer &SaveTimer()
{
    // Owned by the application object; made again for a new one.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setObjectName(QStringLiteral("SaveTimer"));
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, &SaveTimerTimer);
    }
    return *timer;
}

void StartAutosave(int minutes)
{
    QTimer &timer = SaveTimer();
    // Stopping first means that a call with 0 minutes also disarms a timer already running.
    timer.stop();
    // A timer of interval 0 never fires here: Qt would fire it on every pass
    // of the loop instead.
    if (minutes <= 0)
        return;
    // The product is formed in 64 bits and capped at the int maximum: 35,791 minutes give
    // 2,147,460,000 ms and still fit, while 35,792 would overflow.
    timer.setInterval(int(qMin<qint64>(qint64(minutes) * 60000, std::numeric_limits<int>::max())));
    timer.start();
}

void SaveTimerTimer() { SaveFile(); }

void EndProgram() { QCoreApplication::exit(0); }
