#include "clipboard/uClipBoard.h"

#include "clipboard/ButtonGroup.h"
#include "clipboard/Gauge.h"
#include "clipboard/uBufferEdit.h"
#include "editing/RecordOperations.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "platform/SystemInfo.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

// The cell the actions work on, counted from 1; 0 until a button is clicked. Taking the highlight
// off the buttons does not reset it, but the next click on any button then sets it anew.
int SelectedCell = 0;
TClipboardForm *ClipboardForm = nullptr;

namespace {

const QColor FrameColour(157, 185, 235);
const QString EmptyCell = QStringLiteral("[Ячейка пуста]");

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint, QRect at)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    // Without this, a button in a dialog would become the one Enter presses as soon as it had the
    // focus.
    button->setAutoDefault(false);
    SetHint(button, hint);
    return button;
}

} // namespace

TClipboardForm::TClipboardForm(QWidget *parent)
    : TFormDialog(parent)
{
    ClipboardForm = this;
    SelectedCell = 0;
    setObjectName(QStringLiteral("ClipboardForm"));
    // A window of its own with a fixed border, the system menu and a
    // minimize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Буфер обмена (0 из 32)"));

    // The designed size until the window is docked.
    setFixedSize(ClientWidth, 706);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] {
            if (isVisible())
                Dock();
        });
    }

    // The store may hold cells already: show them.
    SetBufferView(this);
    ShowBuffer();
}

void TClipboardForm::BuildParts()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The cell buttons fill the window above the panel and scroll when the
    // window is lower than all of them.
    CellScroller = new QScrollArea(this);
    CellScroller->setObjectName(QStringLiteral("CellScroller"));
    CellScroller->setFrameShape(QFrame::NoFrame);
    CellScroller->setWidgetResizable(true);
    CellScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CellScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CellScroller->viewport()->setAutoFillBackground(false);
    ClipBoardButtons = new TButtonGroup(BufferCells, CellButtonHeight);
    ClipBoardButtons->setObjectName(QStringLiteral("ClipBoardButtons"));
    SetHint(ClipBoardButtons, QStringLiteral("Элементы буфера обмена"));
    CellScroller->setWidget(ClipBoardButtons);
    layout->addWidget(CellScroller, 1);
    connect(ClipBoardButtons, &TButtonGroup::ButtonClicked, this, &TClipboardForm::ClipBoardButtonsButtonClicked);
    connect(ClipBoardButtons, &TButtonGroup::Clicked, this, &TClipboardForm::ClipBoardButtonsClick);

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFixedHeight(PanelHeight);
    layout->addWidget(Panel);

    ActionGroupBox = new TXPGroupBox(Panel);
    ActionGroupBox->setObjectName(QStringLiteral("ActionGroupBox"));
    ActionGroupBox->setGeometry(8, 6, 358, 121);
    ActionGroupBox->SetCaption(QStringLiteral(" Действия над буфером обмена: "));
    ActionGroupBox->SetBorderColor(FrameColour);
    ActionGroupBox->SetFontColor(FormTextColour());

    btnBuffer = Button(ActionGroupBox, "btnBuffer", QStringLiteral("Копировать в буфер Windows"),
                       QStringLiteral("Скопировать значение из программного буфера в буфер Windows"),
                       QRect(8, 24, 161, 25));
    btnDelete = Button(ActionGroupBox, "btnDelete", QStringLiteral("Удалить"),
                       QStringLiteral("Удалить запись из буфера обмена"), QRect(8, 55, 161, 25));
    btnCopy = Button(ActionGroupBox, "btnCopy", QStringLiteral("Создать копию"),
                     QStringLiteral("Создать копию элемента в буфере"), QRect(8, 86, 161, 25));
    btnEdit = Button(ActionGroupBox, "btnEdit", QStringLiteral("Редактировать"),
                     QStringLiteral("Редактировать запись в буфере обмена"), QRect(192, 24, 161, 25));
    btnInsert = Button(ActionGroupBox, "btnInsert", QStringLiteral("Вставить"), QStringLiteral("Вставить в таблицу"),
                       QRect(192, 55, 161, 25));
    btnClear = Button(ActionGroupBox, "btnClear", QStringLiteral("Очистить буфер обмена"),
                      QStringLiteral("Очистить буфер обмена"), QRect(192, 86, 161, 25));
    connect(btnBuffer, &QPushButton::clicked, this, &TClipboardForm::btnBufferClick);
    connect(btnDelete, &QPushButton::clicked, this, &TClipboardForm::btnDeleteClick);
    connect(btnCopy, &QPushButton::clicked, this, &TClipboardForm::btnCopyClick);
    connect(btnEdit, &QPushButton::clicked, this, &TClipboardForm::btnEditClick);
    connect(btnInsert, &QPushButton::clicked, this, &TClipboardForm::btnInsertClick);
    connect(btnClear, &QPushButton::clicked, this, &TClipboardForm::btnClearClick);
    SetCellActions(false);

    gBufferIndicator = new TGauge(Panel);
    gBufferIndicator->setObjectName(QStringLiteral("gBufferIndicator"));
    gBufferIndicator->setGeometry(0, PanelHeight - 17, ClientWidth, 17);
    gBufferIndicator->SetRange(0, BufferCells);
    gBufferIndicator->SetBackColor(QColor(216, 228, 248));
    gBufferIndicator->SetForeColor(QColor(49, 106, 197));
    QFont gaugeFont(QStringLiteral("MS Sans Serif"));
    gaugeFont.setPixelSize(13);
    gaugeFont.setBold(true);
    gBufferIndicator->setFont(gaugeFont);
    QPalette gaugePalette = gBufferIndicator->palette();
    gaugePalette.setColor(QPalette::WindowText, Qt::black);
    gBufferIndicator->setPalette(gaugePalette);
    SetHint(gBufferIndicator, QStringLiteral("Индикатор загруженности буфера обмена"));
    ShowBuffer();
}

TClipboardForm::~TClipboardForm()
{
    StopBuilding();
    if (ClipboardForm == this) {
        SetBufferView(nullptr);
        ClipboardForm = nullptr;
    }
}

void TClipboardForm::mnuBufferClick()
{
    // The form may already be open behind other windows, where show alone would do nothing; the
    // next two calls bring it to the front.
    show();
    raise();
    activateWindow();
}

void TClipboardForm::FormShow() { Dock(); }

// The thickness of the window frame on each side, all zeros as long as the window system has not
// reported it. QRect's right and bottom name the last pixel inside, which cancels out in the
// subtraction: a frame ending at 379 around a client ending at 376 gives 3.
QMargins TClipboardForm::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// Makes the window with its frame as high as the work area and sets its right edge against the
// area's right edge. An area 1040 high and a frame of 30 above and 4 below leave a client height
// of 1006.
void TClipboardForm::Dock()
{
    const QRect area = SystemInfo::workArea();
    const QMargins frame = FrameMargins();
    // At least one cell button stays above the panel.
    const int clientHeight = qMax(PanelHeight + CellButtonHeight, area.height() - frame.top() - frame.bottom());
    setFixedSize(ClientWidth, clientHeight);
    // Stored before the window is moved: a move event raised by the lines below compares the
    // margins with this value, and an old one would start another Dock.
    m_dockedFrame = frame;
    // The frame's corner goes there, whether or not its size is known yet.
    const QPoint corner(area.x() + area.width() - (ClientWidth + frame.left() + frame.right()), area.y());
    // There is no window handle until the native window exists; until then the position is given
    // to the widget.
    if (QWindow *window = windowHandle())
        window->setFramePosition(corner);
    else
        move(corner);
}

void TClipboardForm::DockWithKnownFrame()
{
    // Corrects a Dock made with margins still unknown, for example when 0 at the top turns into
    // 30. Once the margins match those last used, nothing happens, so the move that Dock itself
    // causes does not go round in circles.
    if (isVisible() && FrameMargins() != m_dockedFrame)
        Dock();
}

// The window system tells the frame's size only once the window is on the
// screen; it puts the frame where it was asked to, so the window inside it
// moves: dock again with the frame's size.
void TClipboardForm::moveEvent(QMoveEvent *event)
{
    TFormDialog::moveEvent(event);
    DockWithKnownFrame();
}

void TClipboardForm::ShowBuffer()
{
    const int used = BufferCount();
    setWindowTitle(QStringLiteral("Буфер обмена (") + QString::number(used) + QStringLiteral(" из 32)"));
    // The gauge and the cells follow once they are made.
    if (!PartsBuilt())
        return;
    gBufferIndicator->SetProgress(used);
    for (int i = 1; i <= BufferCells; ++i)
        ClipBoardButtons->SetCaption(i - 1, i <= used ? BufferCellText(i) : EmptyCell);
}

void TClipboardForm::SetCellActions(bool Enabled)
{
    for (QPushButton *button : {btnBuffer.get(), btnDelete.get(), btnCopy.get(), btnEdit.get(), btnInsert.get()})
        button->setEnabled(Enabled);
}

void TClipboardForm::ClipBoardButtonsButtonClicked(int Index) { SelectedCell = Index + 1; }

void TClipboardForm::ClipBoardButtonsClick()
{
    if (!BufferCellFree(SelectedCell))
        SetCellActions(true);
}

void TClipboardForm::btnBufferClick()
{
    BufferToSystemClipboard(SelectedCell);
    ClipBoardButtons->SetItemIndex(-1);
    SetCellActions(false);
}

void TClipboardForm::btnDeleteClick()
{
    // The selection stays: the same number now names the cell that moved
    // into its place.
    BufferDelete(SelectedCell);
}

void TClipboardForm::btnCopyClick()
{
    BufferDuplicate(SelectedCell);
    ClipBoardButtons->SetItemIndex(-1);
    SetCellActions(false);
}

void TClipboardForm::btnEditClick()
{
    // The number can name a free cell here, as a delete keeps both the selection and the enabled
    // actions: with 3 cells in use, deleting cell 3 leaves SelectedCell at 3. The editor may also
    // not have been created yet.
    if (BufferCellFree(SelectedCell) || !BufferEditForm)
        return;
    BufferEditForm->Edit(SelectedCell);
}

void TClipboardForm::btnInsertClick()
{
    const TEntry cell = BufferGet(SelectedCell);
    ClipBoardButtons->SetItemIndex(-1);
    SetCellActions(false);
    RecordChange step(RecordStepText(QStringLiteral("вставка из буфера записи"), FieldText(cell.FIO)),
                      Table().rowCount() - 1, 0);
    AddEntry(FieldText(cell.FIO), FieldText(cell.Address), FieldText(cell.Tel), FieldText(cell.Note));
}

void TClipboardForm::btnClearClick()
{
    ClipBoardButtons->SetItemIndex(-1);
    BufferClear();
}

void TClipboardForm::changeEvent(QEvent *event)
{
    TFormDialog::changeEvent(event);
    // Other changes, such as the font or the palette, arrive here too and are left to the base
    // class.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
    // A window manager that does not move the window for its frame may
    // have told the frame's size by now.
    DockWithKnownFrame();
}

void TClipboardForm::FormActivate() { SetAlphaBlendValue(255); }

void TClipboardForm::FormDeactivate() { SetAlphaBlendValue(128); }

// Takes 0 for invisible to 255 for opaque and scales it to Qt's range of 0.0 to 1.0, so 128
// becomes about 0.5. The divisor must stay a floating-point number; whole-number division would
// turn 128 into 0.
void TClipboardForm::SetAlphaBlendValue(int value)
{
    m_alphaBlendValue = value;
    setWindowOpacity(value / 255.0);
}
