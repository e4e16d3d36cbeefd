#include "shell/uHelp.h"

#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    HelpForm = this;
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Справка Varnel"));
    setWindowIcon(ApplicationIcon());
    ApplyFormLook(this);
    resize(760, 600);
    CentreOnScreen(this);
}

void THelpForm::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

void THelpForm::BuildParts()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    mnuFile = MainMenu->addMenu(QStringLiteral("Файл"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this](const char *name, const QString &caption, int image, const QKeySequence &key) {
        QAction *action = image >= 0 ? mnuFile->addAction(ImageList1(image), caption) : mnuFile->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    nHome = item("nHome", QStringLiteral("Содержание"), imgHelp, QKeySequence(Qt::ALT | Qt::Key_Home));
    nBack = item("nBack", QStringLiteral("Назад"), -1, QKeySequence(Qt::ALT | Qt::Key_Left));
    nForward = item("nForward", QStringLiteral("Вперёд"), -1, QKeySequence(Qt::ALT | Qt::Key_Right));
    mnuFile->addSeparator();
    nClose = item("nClose", QStringLiteral("Закрыть"), imgExit, QKeySequence());

    HelpBrowser = new QTextBrowser(this);
    HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // The guide's own pages only: a link to anything else is not followed.
    HelpBrowser->setOpenExternalLinks(false);
    HelpBrowser->setOpenLinks(false);
    connect(HelpBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl target = HelpBrowser->source().resolved(link);
        if (!target.isLocalFile())
            return;
        const QString guideFolder = QFileInfo(m_guide).absolutePath() + QLatin1Char('/');
        if (QFileInfo(target.toLocalFile()).absoluteFilePath().startsWith(guideFolder))
            HelpBrowser->setSource(target);
    });
    // Black on white, whatever the form's colours.
    QPalette palette = HelpBrowser->palette();
    const QPalette system = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText, QPalette::Window})
        palette.setColor(role, system.color(QPalette::Active, role));
    HelpBrowser->setPalette(palette);
    QFont font = FormFont();
    font.setPixelSize(13);
    HelpBrowser->setFont(font);

    connect(nHome, &QAction::triggered, this, &THelpForm::HomeClick);
    connect(nBack, &QAction::triggered, HelpBrowser, &QTextBrowser::backward);
    connect(nForward, &QAction::triggered, HelpBrowser, &QTextBrowser::forward);
    connect(nClose, &QAction::triggered, this, &QWidget::close);
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, nBack, &QAction::setEnabled);
    connect(HelpBrowser, &QTextBrowser::forwardAvailable, nForward, &QAction::setEnabled);
    nBack->setEnabled(false);
    nForward->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(HelpBrowser, 1);

    m_painter = AttachFormMenuBar(this, MainMenu, {u"Файл"});
}

THelpForm::~THelpForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu;
    MainMenu = nullptr;
    if (HelpForm == this)
        HelpForm = nullptr;
}

QStringList THelpForm::GuideCandidates(const QString &programFolder)
{
    const QDir folder(programFolder);
    return {QDir::cleanPath(folder.filePath(QStringLiteral("help/index.html"))),
            QDir::cleanPath(folder.filePath(QStringLiteral("../share/varnel/help/index.html"))),
            QDir::cleanPath(folder.filePath(QStringLiteral("../../share/varnel/help/index.html")))};
}

QString THelpForm::FindGuide(const QString &programFolder)
{
    for (const QString &candidate : GuideCandidates(programFolder)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QString THelpForm::ProgramFolder() { return Module::directory(); }

void THelpForm::ShowHelp()
{
    const QString guide = FindGuide(ProgramFolder());
    if (guide.isEmpty()) {
        const QStringList places = GuideCandidates(ProgramFolder());
        MessageBoxes::show(QStringLiteral("Справка не найдена: нет файла\n\r") + places.join(QStringLiteral("\n\r"))
                               + QStringLiteral("\n\rУстановите программу заново или скопируйте справку из doc/guide."),
                           QStringLiteral("Справка"), MsgIcon::Error);
        return;
    }
    if (guide != m_guide || HelpBrowser->source().isEmpty()) {
        m_guide = guide;
        HelpBrowser->clearHistory();
        HelpBrowser->setSource(QUrl::fromLocalFile(m_guide));
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void THelpForm::HomeClick()
{
    if (!m_guide.isEmpty())
        HelpBrowser->setSource(QUrl::fromLocalFile(m_guide));
}

void THelpForm::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window, as it does the program's dialogs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
