#pragma once

#include "look/FormDialog.h"
#include "settings/SettingsFile.h"

#include <QFont>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class TOffice2003Menu;
class TXPLabel;
class TXPPanel;

// What reading the settings at start-up does to the rest of the program.
struct TSettingsActions {
    // Loads the record file and makes it the current file, as Open does.
    std::function<void(const QString &name)> AutoOpen;
    // Arms the autosave timer with these minutes.
    std::function<void(int minutes)> StartAutosave;
    // Takes the print font chosen in the dialog.
    std::function<void(const QFont &font)> PrintFontChosen;
};

// The settings dialog. Its creation reads the settings file (creating it
// when it is missing), sets the file label, may open the auto-open record
// file and arms the autosave timer. OK writes the file; the running program
// is not changed, the new values take effect at the next start.
class TSettingsForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TSettingsForm(TSettingsActions actions, QWidget *parent = nullptr);
    ~TSettingsForm() override;

    // ---- components ----
    TPart<QMenuBar> MainMenu{this};
    TPart<QMenu> N1{this}; // "Правка"
    TPart<QAction> mnuApply{this}, mnuPrinter{this}, mnuExit{this};
    TPart<TXPPanel> XPPanel1{this};
    TPart<QCheckBox> AutoLoading{this};
    TPart<QPushButton> Button1{this};
    TPart<QLabel> Label3{this};
    TPart<TXPLabel> EndFileName{this};
    TPart<QCheckBox> Autosave{this};
    TPart<QSpinBox> TimeCh{this};
    TPart<QPushButton> PrinterSet{this};
    TPart<QPushButton> PrinterFont{this};
    TPart<QLabel> FileLabelLabel{this};
    TPart<QLineEdit> FileLabel{this};
    TPart<QPushButton> ExitBut{this};

    // The start-up reading (run once, by the creation).
    void LoadSettings();
    // Writes the file from the controls and closes the dialog; on failure
    // the dialog stays open and the old file whole. True when written.
    bool SaveSettings();

    // The auto-open name the dialog holds (EndFileName shows it).
    QString AutoLoadName() const { return m_autoLoadName; }
    void SetAutoLoadName(const QString &name);
    // The font the print-font dialog starts with.
    QFont PrintFont() const { return m_printFont; }

    void Button1Click();
    void PrinterSetClick();
    void PrinterFontClick();
    void TimeChChange();

    // The auto-open file dialog.
    static QString OpenDialogTitle();  // "Открыть файл для автозагрузки"
    static QString OpenDialogFilter(); // record files, all files

protected:
    void BuildParts() override;

private:
    void FormCreate();
    // The controls as the settings read at creation set them.
    void ShowLoadedSettings();
    TSettings SettingsFromControls(bool *labelOk) const;

    TSettingsActions m_actions;
    std::unique_ptr<TOffice2003Menu> m_painter;
    QString m_autoLoadName;
    QFont m_printFont;
    TSettings m_loaded;
};

// The settings dialog, once created; nullptr before and after.
extern TSettingsForm *SettingsForm;
