#pragma once

#include "look/LazyParts.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QTextBrowser;
class TOffice2003Menu;

// The user guide: the program's own HTML pages, shown in a window of the
// program (a text browser: no scripts, no network). The guide lives in a
// folder "help" beside the program in the build, and under share/varnel/help
// of the prefix it is installed to. A modeless window, created once and only
// hidden; it can be resized and keeps the page it showed.
class THelpForm : public QWidget, public TLazyParts
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);
    ~THelpForm() override;

    void setVisible(bool visible) override;

    // Where the guide's first page may be, in the order they are tried, for
    // a program in programFolder.
    static QStringList GuideCandidates(const QString &programFolder);
    // The first of them that exists, or empty.
    static QString FindGuide(const QString &programFolder);
    // The folder the program runs from (the modules' folder).
    static QString ProgramFolder();

    // F1: shows the guide's first page (the page shown before, when the
    // window was open already) and brings the window up. Without a guide,
    // a message says where it was looked for, and the window stays hidden.
    void ShowHelp();
    // Back to the guide's first page.
    void HomeClick();

    TPart<QMenuBar> MainMenu{this};
    TPart<QMenu> mnuFile{this}; // "Файл"
    TPart<QAction> nHome{this}, nBack{this}, nForward{this}, nClose{this};
    TPart<QTextBrowser> HelpBrowser{this};

    // The guide's first page shown, or empty before the first F1.
    QString GuideFile() const { return m_guide; }

protected:
    void BuildParts() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_guide;
    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The help window, once created; nullptr before and after.
extern THelpForm *HelpForm;
