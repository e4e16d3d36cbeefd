#include "settings/uSettings.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"
#include "messages/FileErrors.h"
#include "platform/FileDialogs.h"
#include "platform/FontDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/PrintDialogs.h"
#include "print/PrintDocument.h"
#include "store/BookFile.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

TSettingsForm *SettingsForm = nullptr;

namespace {

// Shown before LoadSettings writes the new file; if that write fails, reportWriteFailure adds a
// second message.
QString missingText()
{
    return QStringLiteral("Файл настроек программы \"Varnel.set\" не найден!\n\r"
                          "Файл будет создан заново со стандартными настройками.");
}

// Unlike the other two messages this one promises no new file, because LoadSettings does not write
// in this case. The path tells the user which file is out of reach.
QString unreadableText(const QString &path)
{
    return QStringLiteral("Файл настроек программы \"Varnel.set\" не удалось прочитать!\n\r") + path
           + QStringLiteral("\n\rПрограмма будет работать со стандартными настройками.");
}

QString damagedText()
{
    return QStringLiteral("Файл настроек программы \"Varnel.set\" поврежден!\n\rФайл будет записан заново.");
}

QString autosaveCaption(int minutes)
{
    return QStringLiteral("Автоматическое сохранение (каждые ") + QString::number(minutes) + QStringLiteral(" минут):");
}

void reportWriteFailure(const QString &path, const SettingsWriteResult &result)
{
    // errorText is filled only when the record could not be built, before the disk was touched.
    // Otherwise the failure came from the file, and its error code decides the message.
    if (!result.errorText.isEmpty())
        MessageBoxes::generalError(result.errorText);
    else
        ShowWriteError(path, result.error);
}

constexpr int ClientWidth = 361;
constexpr int ClientHeight = 199;

} // namespace

QString TSettingsForm::OpenDialogTitle() { return QStringLiteral("Открыть файл для автозагрузки"); }

QString TSettingsForm::OpenDialogFilter() { return QStringLiteral("Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*"); }

TSettingsForm::TSettingsForm(TSettingsActions actions, QWidget *parent)
    : TFormDialog(parent)
    , m_actions(std::move(actions))
{
    SettingsForm = this;
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Настройки"));
    // The font dialog starts with Tahoma, 11 pixels.
    m_printFont = QFont(QStringLiteral("Tahoma"));
    m_printFont.setPixelSize(11);
    setFixedSize(ClientWidth, FormMenuBarHeight() + ClientHeight);
    CentreOnScreen(this);
    EnableDialogDrag(this);
    LoadSettings();
}

void TSettingsForm::BuildParts()
{
    // The menu "Правка".
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    N1 = new QMenu(QStringLiteral("Правка"), MainMenu);
    N1->setObjectName(QStringLiteral("N1"));
    MainMenu->addMenu(N1);
    auto item = [this](const char *name, const QString &caption, int image, auto slot) {
        auto *action = new QAction(ImageList1(image), caption, N1);
        action->setObjectName(QLatin1String(name));
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, slot);
        N1->addAction(action);
        return action;
    };
    mnuApply = item("mnuApply", QStringLiteral("Применить настройки"), imgSave, [this] { SaveSettings(); });
    mnuPrinter = item("mnuPrinter", QStringLiteral("Установить принтер"), imgPrint, [this] { PrinterSetClick(); });
    mnuExit = item("mnuExit", QStringLiteral("Выход"), imgExit, [this] { close(); });
    const int top = MainMenu->sizeHint().height();
    MainMenu->setGeometry(0, 0, ClientWidth, top);

    XPPanel1 = new TXPPanel(this);
    XPPanel1->setObjectName(QStringLiteral("XPPanel1"));
    XPPanel1->setGeometry(6, top + 6, 349, 66);

    AutoLoading = new QCheckBox(QStringLiteral("Автоматически открыть файл"), XPPanel1);
    AutoLoading->setObjectName(QStringLiteral("AutoLoading"));
    AutoLoading->setGeometry(10, 9, 220, 18);
    SetHint(AutoLoading, QStringLiteral("Автоматическое открытие файла при запуске приложения"));

    Button1 = new QPushButton(QStringLiteral("Поиск файла"), XPPanel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(249, 6, 90, 24);
    SetHint(Button1, QStringLiteral("Поиск нужного файла для открытия"));
    connect(Button1, &QPushButton::clicked, this, &TSettingsForm::Button1Click);

    Label3 = new QLabel(QStringLiteral("Конечный файл:"), XPPanel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(10, 39, 86, 16);

    EndFileName = new TXPLabel(XPPanel1);
    EndFileName->setObjectName(QStringLiteral("EndFileName"));
    EndFileName->SetAutoSize(false);
    EndFileName->SetShowAccelChar(false); // a file name, "&" and all
    EndFileName->setGeometry(98, 39, 241, 16);

    Autosave = new QCheckBox(autosaveCaption(0), this);
    Autosave->setObjectName(QStringLiteral("Autosave"));
    Autosave->setGeometry(10, top + 82, 280, 18);
    SetHint(Autosave, QStringLiteral("Автоматическое сохранение файла"));

    TimeCh = new QSpinBox(this);
    TimeCh->setObjectName(QStringLiteral("TimeCh"));
    TimeCh->setGeometry(295, top + 80, 54, 22);
    TimeCh->setRange(0, MaxAutoSaveMinutes);
    TimeCh->setValue(0);
    SetHint(TimeCh, QStringLiteral("Лимит сохранения"));
    connect(TimeCh, &QSpinBox::valueChanged, this, &TSettingsForm::TimeChChange);

    PrinterSet = new QPushButton(QStringLiteral("Установить принтер"), this);
    PrinterSet->setObjectName(QStringLiteral("PrinterSet"));
    PrinterSet->setGeometry(10, top + 112, 165, 25);
    SetHint(PrinterSet, QStringLiteral("Установка принтера (если его нет)"));
    connect(PrinterSet, &QPushButton::clicked, this, &TSettingsForm::PrinterSetClick);

    PrinterFont = new QPushButton(QStringLiteral("Шрифт печати"), this);
    PrinterFont->setObjectName(QStringLiteral("PrinterFont"));
    PrinterFont->setGeometry(184, top + 112, 165, 25);
    connect(PrinterFont, &QPushButton::clicked, this, &TSettingsForm::PrinterFontClick);

    FileLabelLabel = new QLabel(QStringLiteral("Метка файла"), this);
    FileLabelLabel->setObjectName(QStringLiteral("FileLabelLabel"));
    FileLabelLabel->setGeometry(10, top + 146, 100, 16);
    FileLabel = new QLineEdit(QStringLiteral("$FE"), this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setGeometry(10, top + 163, 60, 22);
    FileLabel->setReadOnly(true);
    FileLabel->setMaxLength(3);
    SetHint(FileLabel, QStringLiteral("Уникальная метка файла"));
    FileLabelLabel->setBuddy(FileLabel);

    ExitBut = new QPushButton(QStringLiteral("ОК"), this);
    ExitBut->setObjectName(QStringLiteral("ExitBut"));
    ExitBut->setGeometry(269, top + 161, 80, 25);
    ExitBut->setDefault(true);
    ExitBut->setAutoDefault(true);
    SetHint(ExitBut, QStringLiteral("Применение настроек"));
    connect(ExitBut, &QPushButton::clicked, this, [this] { SaveSettings(); });

    setFixedSize(ClientWidth, top + ClientHeight);
    FormCreate();
}

TSettingsForm::~TSettingsForm()
{
    StopBuilding();
    // The menus fall back to the application style before the painter goes.
    if (MainMenu)
        MainMenu->setStyle(nullptr);
    if (N1)
        N1->setStyle(nullptr);
    if (SettingsForm == this)
        SettingsForm = nullptr;
}

void TSettingsForm::FormCreate()
{
    // The dialog's own painter draws its menu; the empty part of the bar
    // begins after "Правка", measured in the caption font.
    m_painter = AttachFormMenuBar(this, MainMenu, {u"Правка"});
    ShowLoadedSettings();
}

void TSettingsForm::ShowLoadedSettings()
{
    if (m_loaded.AutoLoad)
        AutoLoading->setChecked(true);
    if (m_loaded.AutoLoad || !m_autoLoadName.isEmpty())
        SetAutoLoadName(m_autoLoadName);
    if (m_loaded.AutoSaveOn) {
        Autosave->setChecked(true);
        TimeCh->setValue(m_loaded.AutoSaveMinutes);
    }
}

void TSettingsForm::SetAutoLoadName(const QString &name)
{
    m_autoLoadName = name;
    if (!PartsBuilt())
        return;
    EndFileName->SetCaption(name);
    SetWholeHint(EndFileName, name);
}

void TSettingsForm::LoadSettings()
{
    const QString path = SettingsFilePath();
    const SettingsReadResult read = ReadSettingsFile(path);
    switch (read.status) {
    case SettingsReadStatus::Ok:
        break;
    case SettingsReadStatus::Missing: {
        MessageBoxes::warningDialog(missingText());
        const SettingsWriteResult written = WriteSettingsFile(path, read.settings);
        if (!written.ok)
            reportWriteFailure(path, written);
        break;
    }
    case SettingsReadStatus::Unreadable:
        // Never written over: the file may be the user's, only out of reach.
        MessageBoxes::warningDialog(unreadableText(path));
        break;
    case SettingsReadStatus::WrongSize: {
        // Written again whole, so the warning does not come back.
        MessageBoxes::warningDialog(damagedText());
        const SettingsWriteResult written = WriteSettingsFile(path, read.settings);
        if (!written.ok)
            reportWriteFailure(path, written);
        break;
    }
    }

    const TSettings &settings = read.settings;
    ::FileLabel = settings.FileLabel;
    // The controls show what was read once they are made.
    m_loaded = settings;
    if (settings.AutoLoad)
        m_autoLoadName = settings.AutoLoadName;
    if (PartsBuilt())
        ShowLoadedSettings();
    // Switched on without a name: nothing to open.
    if (settings.AutoLoad && !settings.AutoLoadName.isEmpty() && m_actions.AutoOpen)
        m_actions.AutoOpen(settings.AutoLoadName);
    if (settings.AutoSaveOn) {
        if (m_actions.StartAutosave)
            m_actions.StartAutosave(settings.AutoSaveMinutes);
    }
}

// Only collects values and shows no message. If the label cannot be read, labelOk becomes false
// and settings.FileLabel keeps its default of 254, so the caller must look at labelOk before using
// the result.
TSettings TSettingsForm::SettingsFromControls(bool *labelOk) const
{
    TSettings settings;
    settings.AutoLoad = AutoLoading->isChecked();
    // Names from the file and from Button1Click already keep to this length, so the cut changes
    // nothing for them.
    settings.AutoLoadName = m_autoLoadName.left(AutoLoadNameCapacity);
    settings.AutoSaveOn = Autosave->isChecked();
    settings.AutoSaveMinutes = TimeCh->value();
    *labelOk = ParseFileLabel(FileLabel->text(), settings.FileLabel);
    return settings;
}

bool TSettingsForm::SaveSettings()
{
    bool labelOk = false;
    const TSettings settings = SettingsFromControls(&labelOk);
    // The label is checked before the file is touched. After a failure here or in the write the
    // dialog stays open with the user's choices, so they can try again.
    if (!labelOk) {
        MessageBoxes::generalError(QStringLiteral("Метка файла должна быть числом от 0 до 255: ") + FileLabel->text());
        return false;
    }
    const QString path = SettingsFilePath();
    const SettingsWriteResult written = WriteSettingsFile(path, settings);
    if (!written.ok) {
        reportWriteFailure(path, written);
        return false;
    }
    // Reached only when the whole record is on disk, so an accepted dialog means saved settings.
    // The callbacks in m_actions are not called here.
    done(QDialog::Accepted);
    return true;
}

void TSettingsForm::Button1Click()
{
    // A name without ".vdb" is fine: the load adds it.
    const FileDialogResult chosen = FileDialogs::open(OpenDialogTitle(), OpenDialogFilter(), 1, OpenFor::AnyName);
    // A cancelled file dialog leaves the earlier name in place.
    if (!chosen.accepted)
        return;
    // Checked at once, while the user still knows which file was picked. Otherwise SettingsToBytes
    // would refuse the name only when the settings are applied.
    if (!IsStorableAutoLoadName(chosen.fileName)) {
        MessageBoxes::show(QStringLiteral("Имя файла \"") + chosen.fileName
                               + QStringLiteral("\" нельзя сохранить в настройках.\n\r"
                                                "Имя должно быть не длиннее 255 символов и состоять из символов "
                                                "кодировки Windows-1251."),
                           QStringLiteral("Автоматическое открытие файла"), MsgIcon::Warning);
        return;
    }
    // This changes the dialog only: the name reaches the file with SaveSettings, and the
    // AutoLoading box stays as the user left it.
    SetAutoLoadName(chosen.fileName);
}

void TSettingsForm::PrinterSetClick()
{
    // The margins chosen here hold for every printout from now on.
    if (PrintDialogs::pageSetup(&ProgramPrinter()))
        RememberPrintMargins(ProgramPrinter());
}

void TSettingsForm::PrinterFontClick()
{
    // The dialog opens with the font chosen last, and an empty result means it was cancelled.
    const std::optional<QFont> chosen = FontDialogs::getFont(m_printFont);
    if (!chosen)
        return;
    // Kept in the member for the next opening and passed on at once, without waiting for the
    // settings to be applied.
    m_printFont = *chosen;
    if (m_actions.PrintFontChosen)
        m_actions.PrintFontChosen(m_printFont);
}

// Runs for changes by the user and for the value set in LoadSettings. It changes only the caption,
// not a running autosave.
void TSettingsForm::TimeChChange() { Autosave->setText(autosaveCaption(TimeCh->value())); }
