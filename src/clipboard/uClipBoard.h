#pragma once

#include "clipboard/uMemory.h"
#include "look/FormDialog.h"

class QPushButton;
class QScrollArea;
class QWidget;
class TButtonGroup;
class TGauge;
class TXPGroupBox;

// The number of the cell whose button was clicked last (1 .. 32); 0 until
// the first click. Only a click on a cell button sets it.
extern int SelectedCell;

// The clipboard window: one button per cell (captions and hints from the
// store), a load gauge, and the actions on the chosen cell: copy to the
// system clipboard, delete, duplicate, edit, insert into the table; and
// clearing the whole clipboard. Modeless; docked at the right edge of the
// screen's work area over its whole height (the cell buttons scroll), and
// half transparent while another window is active.
class TClipboardForm : public TFormDialog, public TBufferView
{
    Q_OBJECT
public:
    explicit TClipboardForm(QWidget *parent = nullptr);
    ~TClipboardForm() override;

    static constexpr int ClientWidth = 382;
    static constexpr int PanelHeight = 153;
    static constexpr int CellButtonHeight = 24;

    // Shows the window (modeless), or brings it to the front.
    void mnuBufferClick();

    // The store as it stands: gauge, caption, the cell buttons.
    void ShowBuffer() override;
    // Enables or disables the five actions on a cell (never btnClear).
    void SetCellActions(bool Enabled);

    void ClipBoardButtonsButtonClicked(int Index);
    void ClipBoardButtonsClick();
    void btnBufferClick();
    void btnDeleteClick();
    void btnCopyClick();
    void btnEditClick();
    void btnInsertClick();
    void btnClearClick();

    // 255 while the window is active, 128 while another one is.
    int AlphaBlendValue() const { return m_alphaBlendValue; }

    // Puts the window at the right edge of the work area, as high as the
    // work area (SystemInfo::workArea).
    void Dock();

    TPart<QScrollArea> CellScroller{this};
    TPart<TButtonGroup> ClipBoardButtons{this};
    TPart<QWidget> Panel{this};
    TPart<TGauge> gBufferIndicator{this};
    TPart<TXPGroupBox> ActionGroupBox{this};
    TPart<QPushButton> btnBuffer{this}, btnDelete{this}, btnCopy{this}, btnEdit{this}, btnInsert{this}, btnClear{this};

protected:
    void BuildParts() override;
    void FormShow() override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void FormActivate();
    void FormDeactivate();
    void SetAlphaBlendValue(int value);
    QMargins FrameMargins() const;
    // Docks again when the frame's size has become known or has changed.
    void DockWithKnownFrame();

    int m_alphaBlendValue = 255;
    QMargins m_dockedFrame;
};

// The clipboard window, once created; nullptr before and after.
extern TClipboardForm *ClipboardForm;
