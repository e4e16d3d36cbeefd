#include "office/uPreviewBrowser.h"

#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "messages/FileErrors.h"
#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1251.h"
#include "platform/DesktopServices.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PrintDialogs.h"
#include "platform/PrintJobs.h"
#include "print/PrintDocument.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cctype>

TBrowserForm *BrowserForm = nullptr;

using DocbridgeConverters::PreviewKind;
using DocbridgeConverters::PreviewTable;

namespace {

// "1 строка", "2 строки", "5 строк".
QString Plural(qint64 n, const char *one, const char *few, const char *many)
{
    const qint64 tens = n % 100;
    const qint64 last = n % 10;
    // The last digit picks the form, except that 11 to 14 take the third: 21 gives "one", 22 gives
    // "few", 12 and 25 give "many". Callers pass positive counts only.
    const char *word = (tens >= 11 && tens <= 14) ? many : last == 1 ? one : (last >= 2 && last <= 4) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

// A spreadsheet's column letters: A .. Z, AA ...
QString ColumnLetters(int column)
{
    QString letters;
    // column counts from 0. There is no zero digit in these letters, so 1 is taken off before each
    // remainder and division: column 27 starts with n = 28, gives B from 27 % 26 = 1, then n = 1
    // gives A, which makes "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

bool ValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() does its work only when the result is turned into a QString, so this otherwise
    // unused variable must stay: without it hasError() would have nothing to report.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The encoding a web page declares in its first bytes, lower-cased, or empty.
QByteArray DeclaredCharset(const QByteArray &bytes)
{
    // Lower-casing here is what lets DecodeText compare with lower-case names. A declaration
    // beyond the first 2048 bytes is not found.
    const QByteArray head = bytes.left(2048).toLower();
    const int at = head.indexOf("charset=");
    if (at < 0)
        return {};
    // 8 is the length of "charset=". Quotes and spaces are then skipped, so charset="Windows-1251"
    // yields windows-1251.
    int i = at + 8;
    while (i < head.size() && (head[i] == '"' || head[i] == '\'' || head[i] == ' '))
        ++i;
    int end = i;
    // The cast is needed because isalnum is undefined for negative values, which bytes from 0x80
    // up would give where char is signed.
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
        ++end;
    return head.mid(i, end - i);
}

// Text in UTF-16 or UTF-8 (by its byte order mark, or because it is valid
// UTF-8), otherwise in Windows-1251.
QString DecodeText(const QByteArray &bytes, const QByteArray &declared)
{
    // A byte order mark outranks the declared name. The mark itself is cut off, so that it does
    // not end up in the text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    // Tested before ValidUtf8, so a page that declares Windows-1251 is read that way even if its
    // bytes also happen to be valid UTF-8. A declared name not listed here or below is ignored,
    // and the bytes decide.
    if (declared == "windows-1251" || declared == "cp1251" || declared == "x-cp1251")
        return Cp1251::decode(bytes);
    if (declared == "utf-8" || declared == "utf8" || ValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Cp1251::decode(bytes);
}

} // namespace

TBrowserForm::TBrowserForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    BrowserForm = this;
    setObjectName(QStringLiteral("BrowserForm"));
    setWindowTitle(QStringLiteral("Просмотр файла"));
    setWindowIcon(ApplicationIcon());
    ApplyFormLook(this);
    resize(760, 540);
    CentreOnScreen(this);
}

void TBrowserForm::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

void TBrowserForm::BuildParts()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    mnuFile = MainMenu->addMenu(QStringLiteral("Файл"));
    mnuFile->setObjectName(QStringLiteral("N1"));
    auto item = [this](const char *name, const QString &caption, int image, void (TBrowserForm::*slot)()) {
        QAction *action = mnuFile->addAction(ImageList1(image), caption);
        action->setObjectName(QLatin1String(name));
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    nOpen = item("nOpen", QStringLiteral("Открыть"), imgOpen, &TBrowserForm::nOpenClick);
    nSaveAS = item("nSaveAS", QStringLiteral("Сохранить как"), imgSaveAs, &TBrowserForm::nSaveASClick);
    nPreview = item("nPreview", QStringLiteral("Предварительный просмотр"), imgView, &TBrowserForm::nPreviewClick);
    nPrint = item("nPrint", QStringLiteral("Печать"), imgPrint, &TBrowserForm::nPrintClick);
    mnuFile->addSeparator();
    nExit = item("nExit", QStringLiteral("Выход"), imgExit, &TBrowserForm::nExitClick);

    PreviewBrowser = new QTextBrowser(this);
    PreviewBrowser->setObjectName(QStringLiteral("PreviewBrowser"));
    // Links lead nowhere: the window shows the one file.
    PreviewBrowser->setOpenLinks(false);
    PreviewBrowser->setOpenExternalLinks(false);
    PreviewBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A document in black on white, in points, so that it prints at the
    // size it shows.
    QPalette palette = PreviewBrowser->palette();
    const QPalette system = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText, QPalette::Window})
        palette.setColor(role, system.color(QPalette::Active, role));
    PreviewBrowser->setPalette(palette);
    QFont font = FormFont();
    font.setPointSize(9);
    PreviewBrowser->setFont(font);

    InfoPanel = new QLabel(this);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    InfoPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    InfoPanel->setTextFormat(Qt::PlainText);
    InfoPanel->setMinimumHeight(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(PreviewBrowser, 1);
    layout->addWidget(InfoPanel);

    m_painter = AttachFormMenuBar(this, MainMenu, {u"Файл"});
}

TBrowserForm::~TBrowserForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu;
    MainMenu = nullptr;
    if (BrowserForm == this)
        BrowserForm = nullptr;
}

// The name and kind must be stored before Navigate reads them. The window is shown first because
// BrowserProgressChange repaints the panel only when it is visible.
void TBrowserForm::OpenPreview(const QString &fileName, PreviewKind kind)
{
    PreviewFile = fileName;
    m_kind = kind;
    show();
    raise();
    activateWindow();
    Navigate();
}

// Zero means finished, which is how Navigate ends each load. Otherwise bytes become whole
// kilobytes, rounded down: 524288 of 1048576 reads as 512 of 1024.
QString TBrowserForm::ProgressText(qint64 progress, qint64 progressMax)
{
    if (progress <= 0)
        return QStringLiteral("Готово");
    return QStringLiteral("Прочитано %1 Кбайт из %2 КБайт").arg(progress / 1024).arg(progressMax / 1024);
}

void TBrowserForm::BrowserProgressChange(qint64 progress, qint64 progressMax)
{
    InfoPanel->setText(ProgressText(progress, progressMax));
    // repaint() draws at once. The reading loop does not return to the event loop, so a queued
    // update would appear only after the file had been read.
    if (isVisible())
        InfoPanel->repaint();
}

void TBrowserForm::Navigate()
{
    BusyCursor busy;
    m_shown = false;
    m_failure.clear();
    PreviewBrowser->clear();
    PreviewBrowser->document()->setBaseUrl(QUrl());
    const QString extension = LowerAsciiLetters(FileExtension(PreviewFile));
    bool shown = false;
    const bool html = extension == QLatin1String(".html") || extension == QLatin1String(".htm");
    if (html && m_kind == PreviewKind::Document)
        shown = ShowTables(true); // the tables the Word import numbers, else the page itself
    else if (html)
        shown = ShowFileText(true);
    else if (extension == QLatin1String(".txt"))
        shown = ShowFileText(false);
    else
        shown = ShowTables();
    m_shown = shown;
    BrowserProgressChange(0, 0);
    BrowserDocumentComplete();
}

// The name and the reason are escaped because setHtml would take a "<" or "&" in them as markup.
// Callers return false right after this, so the message counts as nothing shown and cannot be
// printed.
void TBrowserForm::ShowFailure(const QString &reason)
{
    m_failure = reason;
    PreviewBrowser->clear();
    PreviewBrowser->setHtml(QStringLiteral("<h3>Файл не удаётся показать</h3><p>") + PreviewFile.toHtmlEscaped()
                            + QStringLiteral("</p><p>") + reason.toHtmlEscaped() + QStringLiteral("</p>"));
}

bool TBrowserForm::ShowFileText(bool html)
{
    if (PreviewFile.isEmpty()) {
        ShowFailure(QStringLiteral("Файл не выбран"));
        return false;
    }
    QFile file(PreviewFile);
    const QFileInfo info(PreviewFile);
    // Tested before open(), which fails for a folder as well; since the folder exists, the message
    // would then speak of missing read rights.
    if (info.isDir()) {
        ShowFailure(QStringLiteral("Это папка, а не файл"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowFailure(info.exists() ? QStringLiteral("Файл не удаётся открыть: нет прав на чтение")
                                  : QStringLiteral("Файл не найден"));
        return false;
    }
    const qint64 size = file.size();
    // Refused before any memory is reserved. The shift by 20 turns bytes into megabytes: 33554432
    // >> 20 is 32.
    if (size > MaxShownFileSize) {
        ShowFailure(QStringLiteral("Файл слишком велик для просмотра (больше %1 МБ)").arg(MaxShownFileSize >> 20));
        return false;
    }
    QByteArray bytes;
    bytes.reserve(size);
    constexpr qint64 Chunk = 256 * 1024;
    // Reading in pieces lets the panel show progress: a 600 KB file takes three reads. The break
    // on an empty piece prevents an endless loop when a read fails before the end.
    while (!file.atEnd()) {
        const QByteArray part = file.read(Chunk);
        if (part.isEmpty())
            break;
        bytes.append(part);
        BrowserProgressChange(bytes.size(), size);
    }
    // The size comparison also catches a file that grew or shrank while it was being read.
    if (file.error() != QFileDevice::NoError || bytes.size() != size) {
        ShowFailure(QStringLiteral("Файл не удаётся прочитать"));
        return false;
    }
    // The base URL is set before setHtml parses the page, since linked style sheets are looked up
    // then. Its final slash matters: without it the folder's own name would count as a file name,
    // and relative names would resolve one level too high.
    if (html) {
        // Pictures and style sheets beside the page are found from its folder.
        PreviewBrowser->document()->setBaseUrl(QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
        PreviewBrowser->setHtml(DecodeText(bytes, DeclaredCharset(bytes)));
    } else {
        // No charset is passed for plain text, so the byte order mark or the validity of the bytes
        // as UTF-8 decides.
        PreviewBrowser->setPlainText(DecodeText(bytes, {}));
    }
    return true;
}

bool TBrowserForm::ShowTables(bool orPage)
{
    DocbridgeLibrary library;
    if (!library.isLoaded()) {
        ShowFailure(QStringLiteral("Не найдена библиотека \"Docbridge.dll\", которая читает такие файлы"));
        return false;
    }
    const qint64 size = QFileInfo(PreviewFile).size();
    BrowserProgressChange(size, size);
    const DocbridgeConverters::PreviewResult result =
        DocbridgeConverters::PreviewTables(library, PreviewFile, m_kind, PreviewRows, PreviewColumns);
    if (orPage && (!result.ok || result.tables.isEmpty()))
        return ShowFileText(true);
    if (!result.ok) {
        ShowFailure(result.error);
        return false;
    }
    PreviewBrowser->setHtml(TablesPage(result.tables, m_kind));
    return true;
}

// Each table gets a heading, then either a note that it has no cells or the grid with a count of
// what was left out. Sheet names and cell texts come from the file and are escaped, so markup in
// them shows as text.
QString TBrowserForm::TablesPage(const QList<PreviewTable> &tables, PreviewKind kind)
{
    const bool sheets = kind == PreviewKind::Spreadsheet;
    QString page;
    page.reserve(64 * 1024);
    page += QStringLiteral("<html><body>");
    if (tables.isEmpty()) {
        page += sheets ? QStringLiteral("<p>В книге нет ни одного листа</p>")
                       : QStringLiteral("<p>В документе нет ни одной таблицы</p>");
        return page + QStringLiteral("</body></html>");
    }
    page += QStringLiteral("<p>") + (sheets ? QStringLiteral("Листов в книге: ") : QStringLiteral("Таблиц в документе: "))
            + QString::number(tables.size())
            + (sheets ? QStringLiteral(". Для импорта укажите номер листа.</p>")
                      : QStringLiteral(". Для импорта укажите номер таблицы.</p>"));
    for (const PreviewTable &t : tables) {
        page += QStringLiteral("<h3>");
        if (sheets)
            page += QStringLiteral("Лист %1 — «").arg(t.number) + t.name.toHtmlEscaped() + QStringLiteral("»");
        else
            page += QStringLiteral("Таблица %1").arg(t.number);
        page += QStringLiteral("</h3>");
        // The heading is already written, so a sheet without cells still appears with its number,
        // and the user can count on the numbers when importing.
        if (t.kind == VARNEL_SHEET_CHART || t.kind == VARNEL_SHEET_DIALOG) {
            page += t.kind == VARNEL_SHEET_CHART ? QStringLiteral("<p>Диаграмма: в этом листе нет ячеек</p>")
                                                 : QStringLiteral("<p>Диалоговое окно: в этом листе нет ячеек</p>");
            continue;
        }
        // Testing cells as well as rows matters: constFirst() below needs a list that is not
        // empty.
        if (t.rows == 0 || t.cells.isEmpty()) {
            page += sheets ? QStringLiteral("<p>Лист пуст</p>") : QStringLiteral("<p>Таблица пуста</p>");
            continue;
        }
        // The first row's length stands for the whole table, both for the column letters and for
        // the count of columns left out.
        const int width = int(t.cells.constFirst().size());
        page += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
        if (sheets) {
            page += QStringLiteral("<tr><th></th>");
            // Letters start from the first column fetched: firstColumn 2 with a width of 3 gives
            // C, D and E.
            for (int c = 0; c < width; ++c)
                page += QStringLiteral("<th>") + ColumnLetters(t.firstColumn + c) + QStringLiteral("</th>");
            page += QStringLiteral("</tr>");
        }
        for (qsizetype r = 0; r < t.cells.size(); ++r) {
            page += QStringLiteral("<tr>");
            // Row numbers are stored from 0 and shown from 1, so 4 appears as 5. rowNumbers must
            // have an entry for each row of cells, as at() requires a valid index.
            if (sheets)
                page += QStringLiteral("<th>") + QString::number(t.rowNumbers.at(r) + 1) + QStringLiteral("</th>");
            for (const QString &cell : t.cells.at(r)) {
                page += QStringLiteral("<td>");
                // A cell's own line breaks stay line breaks.
                page += cell.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
                page += QStringLiteral("</td>");
            }
            page += QStringLiteral("</tr>");
        }
        page += QStringLiteral("</table>");
        // With 100 rows of which 20 were fetched, more is 80 and the note names both 80 and the
        // total of 100.
        const qint64 more = qint64(t.rows) - t.cells.size();
        if (more > 0)
            page += QStringLiteral("<p>… и ещё ") + Plural(more, "строка", "строки", "строк")
                    + QStringLiteral(" (всего ") + Plural(t.rows, "строка", "строки", "строк")
                    + QStringLiteral(")</p>");
        if (t.columns > width)
            page += QStringLiteral("<p>… и ещё ") + Plural(t.columns - width, "столбец", "столбца", "столбцов")
                    + QStringLiteral(" справа</p>");
    }
    return page + QStringLiteral("</body></html>");
}

// Save As needs only a file on disk, so a file that could not be displayed can still be copied.
void TBrowserForm::BrowserDocumentComplete()
{
    nSaveAS->setEnabled(QFileInfo(PreviewFile).isFile());
    nPrint->setEnabled(m_shown);
    nPreview->setEnabled(m_shown);
}

// The preview closes even when there was no file to open.
void TBrowserForm::nOpenClick()
{
    // Whether the desktop found an application is not reported.
    if (!PreviewFile.isEmpty())
        DesktopServices::openFile(QFileInfo(PreviewFile).absoluteFilePath());
    close();
}

void TBrowserForm::nSaveASClick()
{
    const QFileInfo source(PreviewFile);
    if (!source.isFile())
        return;
    const QString extension = FileExtension(source.fileName());
    // For ".xls" the file's own type takes position 1 and "all files" position 2; without an
    // extension "all files" is the only entry.
    const QString filter = extension.isEmpty()
                               ? QStringLiteral("Все файлы (*.*)|*.*")
                               : QStringLiteral("Файл (*%1)|*%1|Все файлы (*.*)|*.*").arg(extension);
    const FileDialogResult chosen = FileDialogs::save(QStringLiteral("Сохранить как"), filter, 1);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return;
    // Position 1 means the file's own type only if there is an extension, hence the second test.
    // Under "all files" the name is used exactly as chosen.
    const QString target = chosen.filterIndex == 1 && !extension.isEmpty()
                               ? EnsureExtension(chosen.fileName, extension)
                               : chosen.fileName;
    // Canonical paths resolve links and "..", so the source is recognised under another spelling
    // too. The existence test comes first because a missing file has an empty canonical path.
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath())
        return; // the file is its own copy already
    // For a folder of that name there is nothing to overwrite, so no question is asked; opening it
    // for writing fails below and is reported there.
    if (targetInfo.exists() && !targetInfo.isDir()
        && !MessageBoxes::ask(QStringLiteral("Файл \"") + target + QStringLiteral("\" уже существует.\n\r")
                                  + QStringLiteral("Перезаписать этот файл?"),
                              QStringLiteral("Сохранить как")))
        return;

    BusyCursor busy;
    QFile in(PreviewFile);
    if (!in.open(QIODevice::ReadOnly)) {
        // The normal cursor comes back before each message box, so that the user does not answer
        // under a busy one.
        busy.restore();
        MessageBoxes::generalError(QStringLiteral("Не удалось прочитать файл ") + PreviewFile);
        return;
    }
    // The copy replaces the target only once it is complete.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        busy.restore();
        ShowWriteError(target, out.error());
        return;
    }
    // Copies in pieces of 1 << 20 bytes (1 MB), so memory use does not grow with the file: 2.5 MB
    // takes three reads.
    while (!in.atEnd()) {
        const QByteArray part = in.read(1 << 20);
        if (part.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(part) != part.size())
            break;
    }
    const bool readOk = in.error() == QFileDevice::NoError && in.atEnd();
    if (!readOk) {
        // Gives up the temporary file, and an existing target keeps its old contents.
        out.cancelWriting();
        busy.restore();
        MessageBoxes::generalError(QStringLiteral("Не удалось прочитать файл ") + PreviewFile);
        return;
    }
    // Nothing appears under the target's name until commit() succeeds. WriteError is used when the
    // failure left no error code of its own.
    if (out.error() != QFileDevice::NoError || !out.commit()) {
        const QFileDevice::FileError error = out.error() != QFileDevice::NoError ? out.error() : QFileDevice::WriteError;
        out.cancelWriting();
        busy.restore();
        ShowWriteError(target, error);
    }
}

// Made on first use and then kept, so the preview and print commands share one set of printer
// settings.
QPrinter &TBrowserForm::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TBrowserForm::nPreviewClick()
{
    if (!m_shown)
        return;
    // Printing works on a clone, so laying out pages for the printer leaves the shown document
    // alone. It is declared before the dialog and thus outlives it, which the lambda's reference
    // depends on.
    std::unique_ptr<QTextDocument> document(PreviewBrowser->document()->clone());
    QPrintPreviewDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    // The dialog emits this signal whenever it needs the pages drawn again, for example after a
    // change of orientation, so the handler may run more than once.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&document](QPrinter *printer) { document->print(printer); });
    Modal::showModal(&dialog);
}

void TBrowserForm::nPrintClick()
{
    if (!m_shown)
        return;
    // Without a printer the dialog offers a PDF file beside the shown one.
    QPrinter &printer = Printer();
    // An output file name that is already set is kept. Otherwise completeBaseName drops only the
    // last extension: "report.final.doc" is offered as "report.final.pdf".
    if (!PrintJobs::havePrinters() && printer.outputFileName().isEmpty()) {
        const QFileInfo info(PreviewFile);
        printer.setOutputFileName(info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".pdf")));
    }
    if (!PrintDialogs::print(&printer))
        return;
    std::unique_ptr<QTextDocument> document(PreviewBrowser->document()->clone());
    BusyCursor busy;
    // qMax asks for one copy at least, even if the printer reports a count below 1.
    const PrintResult result =
        PrintCopies(*document, printer, QFileInfo(PreviewFile).fileName(), qMax(1, printer.copyCount()));
    busy.restore();
    if (!result.ok)
        MessageBoxes::show(QStringLiteral("Ошибка при печати. Сообщение системы: \n\r") + result.error,
                           QStringLiteral("Ошибка при печати"), MsgIcon::Error);
}

void TBrowserForm::nExitClick() { close(); }
