/*
 * Builds a vertical list of equal-height buttons of which at most one is selected. The selection
 * is held only by the group, as an index; a button keeps its own index and caption and asks the
 * group while painting whether it is the selected one, so a new selection needs just a repaint of
 * the two buttons concerned. A click goes from the button to ButtonPressed, which signals and
 * moves the selection. Up and Down go through MoveFocus and change the focus, not the selection.
 */
#include "clipboard/ButtonGroup.h"

#include "look/FormLook.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Room left of and right of the caption.
constexpr int TextMargin = 4;

} // namespace

// ---- TGroupButton -------------------------------------------------------------

TGroupButton::TGroupButton(TButtonGroup *group, int index)
    : QAbstractButton(group)
    , m_group(group)
    , m_index(index)
{
    // Takes the focus by Tab and by click whatever the style's default for buttons is, since the
    // arrow keys work from the focused button.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { m_group->ButtonPressed(m_index); });
}

bool TGroupButton::Selected() const { return m_group->ItemIndex() == m_index; }

QString TGroupButton::ShownLine() const
{
    // Either break character ends the line, so "ab\r\ncd" gives "ab", and a caption that begins
    // with a break gives an empty line.
    for (qsizetype i = 0; i < m_caption.size(); ++i) {
        if (m_caption.at(i) == QLatin1Char('\n') || m_caption.at(i) == QLatin1Char('\r'))
            return m_caption.left(i);
    }
    return m_caption;
}

void TGroupButton::SetCaption(const QString &caption)
{
    // The clipboard window sets every caption again on each refresh; unchanged ones stop here
    // without a repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    // Record text: shown whole, a "|" in it splits nothing. The caption is
    // not the button's text, so an "&" in it makes no shortcut.
    SetWholeHint(this, caption);
    // The button's own text stays empty, so assistive tools get their name for it from here.
    setAccessibleName(ShownLine());
    update();
}

QSize TGroupButton::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(ShownLine()) + 2 * TextMargin, m_group->ButtonHeight());
}

void TGroupButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    const bool selected = Selected();
    option.state |= (isDown() || selected) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (selected)
        option.state |= QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The inset of 2 pixels keeps the bevel's edge visible around the highlight.
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    QColor textColour = palette().color(QPalette::ButtonText);
    if (selected) {
        painter.fillRect(inner, palette().color(QPalette::Highlight));
        textColour = palette().color(QPalette::HighlightedText);
    }
    const QRect textArea = rect().adjusted(TextMargin, 0, -TextMargin, 0);
    const QString line = fontMetrics().elidedText(ShownLine(), Qt::ElideRight, textArea.width());
    painter.setPen(textColour);
    // Plain text: an "&" is itself, not an access key.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inner;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TGroupButton::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_group->MoveFocus(m_index, event->key() == Qt::Key_Up ? -1 : 1);
        // Accepted even at the first and last button, where the focus has nowhere to go, so the
        // base class does not move it out of the list.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TGroupButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // The focused button scrolls into view.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(this, 0, 0);
            break;
        }
    }
}

// ---- TButtonGroup -------------------------------------------------------------

TButtonGroup::TButtonGroup(int count, int buttonHeight, QWidget *parent)
    : QWidget(parent)
    , m_buttonHeight(buttonHeight)
{
    for (int i = 0; i < count; ++i) {
        auto *button = new TGroupButton(this, i);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setGeometry(0, i * buttonHeight, width(), buttonHeight);
        m_buttons.append(button);
    }
    // A resizable scroll area respects this minimum and scrolls instead of squeezing the buttons:
    // 3 buttons of 20 need 60.
    setMinimumHeight(count * buttonHeight);
}

void TButtonGroup::SetItemIndex(int index)
{
    // Every index out of range means no selection. Button(-1) is nullptr, so the updates below
    // need no case of their own for "none".
    if (index < 0 || index >= Count())
        index = -1;
    if (index == m_itemIndex)
        return;
    const int old = m_itemIndex;
    m_itemIndex = index;
    if (TGroupButton *button = Button(old))
        button->update();
    if (TGroupButton *button = Button(index))
        button->update();
}

QString TButtonGroup::Caption(int index) const
{
    const TGroupButton *button = Button(index);
    return button ? button->Caption() : QString();
}

void TButtonGroup::SetCaption(int index, const QString &caption)
{
    if (TGroupButton *button = Button(index))
        button->SetCaption(caption);
}

QSize TButtonGroup::sizeHint() const { return QSize(200, Count() * m_buttonHeight); }

QSize TButtonGroup::minimumSizeHint() const { return QSize(0, Count() * m_buttonHeight); }

void TButtonGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < Count(); ++i)
        m_buttons[i]->setGeometry(0, i * m_buttonHeight, width(), m_buttonHeight);
}

void TButtonGroup::ButtonPressed(int index)
{
    // The signal goes out before the selection moves, so a slot of ButtonClicked still reads the
    // old ItemIndex, while a slot of Clicked reads the new one.
    if (index != m_itemIndex) {
        emit ButtonClicked(index);
        SetItemIndex(index);
    }
    emit Clicked();
}

void TButtonGroup::MoveFocus(int from, int step)
{
    // One step past either end finds no button, and the focus stays where it is.
    if (TGroupButton *next = Button(from + step))
        next->setFocus(Qt::OtherFocusReason);
}
