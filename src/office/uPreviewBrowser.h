#pragma once

#include "look/LazyParts.h"
#include "modules/DocbridgeConverters.h"

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QTextBrowser;
class TOffice2003Menu;

// The preview window: shows a file the user is about to import, so that the
// right sheet or table can be chosen. Text files (.txt) and web pages
// (.html, .htm) are shown as themselves, except a web page with tables
// seen from the Word import: its tables, numbered as that import numbers
// them; spreadsheets and documents through
// Docbridge's readers, every sheet or table under the number the import
// gives it, with its first rows. A file that cannot be shown leaves an empty
// view that says why.
//
// A window of its own, not owned by the main window, so that it takes input
// while an import dialog blocks the main window. Created once, only hidden.
class TBrowserForm : public QWidget, public TLazyParts
{
    Q_OBJECT
public:
    explicit TBrowserForm(QWidget *parent = nullptr);
    ~TBrowserForm() override;

    void setVisible(bool visible) override;

    // The rows and columns of each sheet (table) shown.
    static constexpr int PreviewRows = 200;
    static constexpr int PreviewColumns = 30;
    // Web pages and text files larger than this are not shown.
    static constexpr qint64 MaxShownFileSize = qint64(32) << 20;

    // The file shown; set by the import dialogs.
    QString PreviewFile;

    TPart<QMenuBar> MainMenu{this};
    TPart<QMenu> mnuFile{this}; // "Файл"
    TPart<QAction> nOpen{this}, nSaveAS{this}, nPreview{this}, nPrint{this}, nExit{this};
    TPart<QTextBrowser> PreviewBrowser{this};
    TPart<QLabel> InfoPanel{this};

    // An import dialog's preview button: the file becomes PreviewFile, the
    // window shows (the dialog stays open) and the file is loaded. kind says
    // how the dialog reads files other than web pages and text files.
    void OpenPreview(const QString &fileName, DocbridgeConverters::PreviewKind kind);
    // Loads PreviewFile into the view.
    void Navigate();

    // Loading progress: bytes read so far and in all; 0 or less: done.
    void BrowserProgressChange(qint64 progress, qint64 progressMax);
    // The document has loaded: the items follow what it allows.
    void BrowserDocumentComplete();

    void nOpenClick();
    void nSaveASClick();
    void nPreviewClick();
    void nPrintClick();
    void nExitClick();

    // Whether the view shows the file (false: it says why it cannot).
    bool Shown() const { return m_shown; }
    // What the view says when the file cannot be shown (empty otherwise).
    QString FailureReason() const { return m_failure; }

    // The page of a spreadsheet's sheets or a document's tables.
    static QString TablesPage(const QList<DocbridgeConverters::PreviewTable> &tables,
                              DocbridgeConverters::PreviewKind kind);
    // The progress text of InfoPanel.
    static QString ProgressText(qint64 progress, qint64 progressMax);

protected:
    void BuildParts() override;

private:
    bool ShowFileText(bool html);
    // orPage: a web page, shown as itself when it holds no table.
    bool ShowTables(bool orPage = false);
    void ShowFailure(const QString &reason);

    DocbridgeConverters::PreviewKind m_kind = DocbridgeConverters::PreviewKind::Spreadsheet;
    bool m_shown = false;
    QString m_failure;
    // Made at the first print or print preview: asking the print system for
    // its printers costs time that start-up need not spend.
    QPrinter &Printer();
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The preview window, once created; nullptr before and after.
extern TBrowserForm *BrowserForm;
