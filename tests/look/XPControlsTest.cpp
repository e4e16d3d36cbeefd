// XP label, panel and group box: defaults, clamps, painting, events and the
// access key that is used up.

#include "LookTestSupport.h"
#include "look/XPGroupBox.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace LookTest;

namespace {

// Background of the parent in most tests. Pixel checks compare colours exactly and tell ground,
// frame and caption apart by them, so the three constants here must stay different from each
// other.
const QColor MoneyGreen(192, 220, 192);
// The border colour a new panel or group box has, as the defaults test checks. Tests that never
// set a border colour look for this one.
const QColor FrameColour(215, 216, 184);
// The caption colour of a new panel or group box; searching for it finds the text's pixels.
const QColor FontBlue(0, 83, 208);

// Antialiasing is off so that each text pixel has the pure font colour. Blended edge pixels would
// be missed by the exact comparisons and would count as stray colours. The size is in pixels so
// that it does not vary with the screen's resolution.
QFont CrispTahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A parent of one colour holding the control under test.
struct Form {
    // Held by value: controls created with new on this parent are its children and are deleted
    // with the form.
    QWidget parent;
    explicit Form(const QColor &colour = MoneyGreen)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        parent.setPalette(palette);
        // Without this a plain QWidget used as a child or rendered widget need not paint its
        // palette's window colour, and the tests rely on that colour around and behind the
        // control.
        parent.setAutoFillBackground(true);
        parent.resize(300, 200);
    }
    // Draws just the control into an image of the control's own size, so pixel coordinates in the
    // tests are relative to the control. The form does not have to be shown.
    QImage Render(QWidget *control)
    {
        QImage image(control->size(), QImage::Format_RGB32);
        // Magenta is used by no control or parent here, so a pixel that nobody painted stands out
        // instead of passing as background.
        image.fill(QColor(255, 0, 255));
        // The empty region stands for the whole widget, and the default point puts the control's
        // top left corner at 0, 0 of the image.
        control->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }
    QImage RenderParent()
    {
        return parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// ---------------------------------------------------------------------------
// Defaults and clamps

TEST(XPControlDefaults, NewControlsHaveTheirSizesAndValues)
{
    TXPLabel label;
    EXPECT_EQ(label.size(), QSize(47, 14));
    EXPECT_TRUE(label.AutoSize());
    EXPECT_EQ(label.CaptionAlignment(), caLeft);
    EXPECT_EQ(label.ForegroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(label.BackgroundColor(), QColor(16, 28, 136));
    EXPECT_EQ(label.Offset(), 1);

    TXPPanel panel;
    TXPGroupBox box;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(box.size(), QSize(185, 105));
    EXPECT_EQ(panel.CaptionAlignment(), caCenter);
    EXPECT_EQ(box.CaptionAlignment(), caLeft);
    // The casts give both list entries one type, which a braced list in a range loop needs. The
    // shared values are then checked through the common base class.
    for (TXPCustomPanel *control : {static_cast<TXPCustomPanel *>(&panel), static_cast<TXPCustomPanel *>(&box)}) {
        EXPECT_EQ(control->BorderColor(), FrameColour);
        EXPECT_EQ(control->BorderWidth(), 1);
        EXPECT_EQ(control->CaptionOffset(), 10);
        EXPECT_EQ(control->CornersOffset(), 10);
        EXPECT_EQ(control->CornerEllipse(), 10);
        EXPECT_EQ(control->FontColor(), FontBlue);
    }
    // Properties are reachable by name, as forms set them.
    EXPECT_TRUE(panel.setProperty("BorderWidth", 3));
    EXPECT_EQ(panel.property("BorderWidth").toInt(), 3);
    // setProperty returns true only for a property the class declares. A misspelt or undeclared
    // name would be stored as a dynamic property and return false.
    EXPECT_TRUE(label.setProperty("CaptionAlignment", QVariant::fromValue(caRight)));
    EXPECT_EQ(label.CaptionAlignment(), caRight);
}

// One value to set and the value that must be read back. The property name selects the setter in
// the test, where any name other than the first two is taken as CornersOffset.
struct ClampCase {
    const char *property;
    int value;
    int expected;
};

class XPClampTest : public ::testing::TestWithParam<ClampCase>
{
};

// Runs each case on both controls, because they share the setters of their base class.
TEST_P(XPClampTest, SettingClampsIntoRange)
{
    const ClampCase &c = GetParam();
    TXPPanel panel;
    TXPGroupBox box;
    for (TXPCustomPanel *control : {static_cast<TXPCustomPanel *>(&panel), static_cast<TXPCustomPanel *>(&box)}) {
        // Copied into a std::string so that the comparisons below compare the text and not the
        // addresses of two literals.
        const std::string name = c.property;
        if (name == "BorderWidth")
            control->SetBorderWidth(c.value);
        else if (name == "CaptionOffset")
            control->SetCaptionOffset(c.value);
        else
            control->SetCornersOffset(c.value);
        // Reads the value back by name, so the setter and the declared property have to agree as
        // well.
        EXPECT_EQ(control->property(c.property).toInt(), c.expected) << c.property << " " << c.value;
    }
}

// The cases lie below, on, inside and above the limits. BorderWidth runs from 1 to 10, so -7
// becomes 1 and 15 becomes 10; the two offsets run from 1 to 30, so 31 and 40 become 30.
INSTANTIATE_TEST_SUITE_P(Ranges, XPClampTest,
                         ::testing::Values(ClampCase{"BorderWidth", 0, 1}, ClampCase{"BorderWidth", -7, 1},
                                           ClampCase{"BorderWidth", 15, 10}, ClampCase{"BorderWidth", 10, 10},
                                           ClampCase{"BorderWidth", 4, 4}, ClampCase{"CaptionOffset", 0, 1},
                                           ClampCase{"CaptionOffset", 31, 30}, ClampCase{"CaptionOffset", 30, 30},
                                           ClampCase{"CornersOffset", 40, 30}, ClampCase{"CornersOffset", 0, 1},
                                           ClampCase{"CornersOffset", 1, 1}));

// ---------------------------------------------------------------------------
// Label

TEST(XPLabelTest, AutoSizeGrowsToCaptionPlusOffset)
{
    Form form;
    auto *label = new TXPLabel(&form.parent);
    QFont viewer(QStringLiteral("Tahoma"));
    viewer.setPixelSize(19);
    viewer.setBold(true);
    label->setFont(viewer);
    label->SetCaption(QStringLiteral("ФИО:"));
    const QFontMetrics fm(viewer);
    // The offset is added to both sides to leave room for the shadow. A caption 40 wide in a font
    // 23 high gives 41 by 24 with the default offset of 1.
    EXPECT_EQ(label->size(), QSize(fm.horizontalAdvance(QStringLiteral("ФИО:")) + 1, fm.height() + 1));
    // Changing the offset alone must resize the label, and the new offset replaces the old one:
    // the same caption now takes 43 by 26, not 44 by 27.
    label->SetOffset(3);
    EXPECT_EQ(label->size(), QSize(fm.horizontalAdvance(QStringLiteral("ФИО:")) + 3, fm.height() + 3));
    // From here on the size is frozen, so the much longer caption must leave the label as it was.
    label->SetAutoSize(false);
    label->SetCaption(QStringLiteral("Адрес проживания:"));
    EXPECT_EQ(label->size(), QSize(fm.horizontalAdvance(QStringLiteral("ФИО:")) + 3, fm.height() + 3));
}

struct ShadowCase {
    TCaptionAlignment alignment;
    int offset;
};

class XPLabelShadowTest : public ::testing::TestWithParam<ShadowCase>
{
};

// Finds caption and shadow by their default colours in one image and compares their edges. The
// black parent keeps the background from matching either colour.
TEST_P(XPLabelShadowTest, ShadowIsOffsetRightAndDownInEveryAlignment)
{
    const ShadowCase &c = GetParam();
    Form form(QColor(0, 0, 0));
    auto *label = new TXPLabel(&form.parent);
    // Has to come before the geometry and the caption, or the label would shrink to its text and
    // the alignment would have no spare room to show in.
    label->SetAutoSize(false);
    label->setFont(CrispTahoma(16));
    label->setGeometry(10, 10, 121, 40);
    label->SetCaptionAlignment(c.alignment);
    label->SetOffset(c.offset);
    label->SetCaption(QStringLiteral("Шрифт"));
    const QImage image = form.Render(label);
    const QRect caption = BoundsOf(image, [](QColor p) { return p == QColor(255, 255, 255); });
    const QRect shadow = BoundsOf(image, [](QColor p) { return p == QColor(16, 28, 136); });
    ASSERT_FALSE(caption.isNull());
    ASSERT_FALSE(shadow.isNull());
    // Only the right and bottom edges are compared. The caption can cover the shadow's upper left
    // part, while on these two sides the shadow sticks out by the full offset.
    EXPECT_EQ(shadow.right() - caption.right(), c.offset);
    EXPECT_EQ(shadow.bottom() - caption.bottom(), c.offset);
    // Where the caption sits in the label.
    const int width = label->width();
    // The shadow counts as part of the text block. In the label of 121 pixels, a centred caption
    // from column 40 to 79 with offset 2 gives (40 + 79 + 2) / 2 = 60, which is the label's
    // middle; with offset 3 a right-aligned caption must reach column 115 or beyond.
    if (c.alignment == caLeft)
        EXPECT_LE(caption.left(), 2);
    else if (c.alignment == caRight)
        EXPECT_GE(caption.right(), width - 1 - c.offset - 2);
    else
        EXPECT_LE(std::abs((caption.left() + caption.right() + c.offset) / 2 - width / 2), 2);
    // Drawn on the parent: what the text leaves is the parent's colour.
    EXPECT_EQ(Pixel(image, width - 1, 39), QColor(0, 0, 0));
}

// Each alignment is run with the default offset of 1 and with a larger one, so a position that
// ignores the offset does not pass unnoticed.
INSTANTIATE_TEST_SUITE_P(Alignments, XPLabelShadowTest,
                         ::testing::Values(ShadowCase{caLeft, 1}, ShadowCase{caRight, 1}, ShadowCase{caCenter, 1},
                                           ShadowCase{caLeft, 2}, ShadowCase{caRight, 3}, ShadowCase{caCenter, 2},
                                           ShadowCase{caCenter, 3}));

TEST(XPLabelTest, ShadowInTheParentsColourIsNotSeen)
{
    Form form(MoneyGreen);
    auto *label = new TXPLabel(&form.parent);
    label->setFont(CrispTahoma(16));
    label->SetCaption(QStringLiteral("Телефон:"));
    // Renders afresh at each call, so the second count sees the changed shadow colour. Only the
    // caption's white and the parent's green are accepted, which works because the font is not
    // antialiased.
    auto strayColours = [&] {
        return CountOf(form.Render(label), [](QColor p) { return p != MoneyGreen && p != QColor(255, 255, 255); });
    };
    // Shows first that the count can find a shadow at all; without it the zero below would prove
    // nothing.
    EXPECT_GT(strayColours(), 0) << "the default shadow shows";
    label->SetBackgroundColor(MoneyGreen);
    EXPECT_EQ(strayColours(), 0);
}

TEST(XPLabelTest, DisabledLabelLooksTheSame)
{
    Form form;
    auto *label = new TXPLabel(&form.parent);
    label->setFont(CrispTahoma(14));
    label->SetCaption(QStringLiteral("Примечание:"));
    const QImage enabled = form.Render(label);
    label->setEnabled(false);
    // The images are compared as a whole, so any greying of the text or its shadow in the disabled
    // state would fail.
    EXPECT_EQ(form.Render(label), enabled);
}

// ---------------------------------------------------------------------------
// Panel and group box

TEST(XPPanelTest, RoundedFrameFilledWithTheParentsColour)
{
    Form form;
    auto *panel = new TXPPanel(&form.parent);
    panel->setFont(CrispTahoma(11));
    // No colour has been set on the panel, so it reports the parent's. This lasts until SetColor
    // is called, as the end of the test shows.
    EXPECT_EQ(panel->Color(), MoneyGreen) << "the colour follows the parent";
    const QImage empty = form.Render(panel);
    EXPECT_EQ(Pixel(empty, 0, 0), MoneyGreen) << "the corner is rounded off";
    // A new panel is 185 by 41, so column 92 and row 20 are its middle and column 184 and row 40
    // its last. The four checks take the middle of each side.
    EXPECT_EQ(Pixel(empty, 92, 0), FrameColour);
    EXPECT_EQ(Pixel(empty, 92, 40), FrameColour);
    EXPECT_EQ(Pixel(empty, 0, 20), FrameColour);
    EXPECT_EQ(Pixel(empty, 184, 20), FrameColour);
    EXPECT_EQ(Pixel(empty, 92, 20), MoneyGreen);
    // Each pixel has to be one of two exact colours, so the rounded corners must be drawn without
    // blended edges.
    EXPECT_EQ(CountOf(empty, [](QColor p) { return p != MoneyGreen && p != FrameColour; }), 0)
        << "an empty caption shows only the frame";

    panel->SetCaption(QStringLiteral("Данные"));
    const QImage captioned = form.Render(panel);
    const QRect text = BoundsOf(captioned, [](QColor p) { return p == FontBlue; });
    ASSERT_FALSE(text.isNull());
    // The bounds are those of the painted glyphs, not of the text's advance box, so centring is
    // allowed to be a few pixels off.
    EXPECT_LE(std::abs((text.left() + text.right()) / 2 - 92), 2) << "centred";
    EXPECT_LE(std::abs((text.top() + text.bottom()) / 2 - 20), 3) << "in the middle line";

    // Setting a colour ends the link to the parent; the parent's palette is changed afterwards to
    // prove it.
    panel->SetColor(QColor(255, 251, 240));
    EXPECT_EQ(Pixel(form.Render(panel), 5, 20), QColor(255, 251, 240));
    form.parent.setPalette(QPalette(QColor(10, 10, 10)));
    EXPECT_EQ(panel->Color(), QColor(255, 251, 240)) << "a set colour no longer follows the parent";
}

TEST(XPPanelTest, BorderWidthAndCornersShapeTheFrame)
{
    Form form;
    auto *panel = new TXPPanel(&form.parent);
    // The border grows inwards: with a width of 4 row 3 still belongs to the frame, and row 5
    // already shows the fill.
    panel->SetBorderWidth(4);
    const QImage thick = form.Render(panel);
    EXPECT_EQ(Pixel(thick, 92, 3), FrameColour);
    EXPECT_EQ(Pixel(thick, 92, 5), MoneyGreen);
    panel->SetBorderWidth(1);
    panel->SetCornersOffset(1); // ellipse |1 - 1 - 1| = 1: square corners
    EXPECT_EQ(panel->CornerEllipse(), 1);
    // The same pixel had the parent's colour in the test of the rounded frame; with square corners
    // the border reaches it.
    EXPECT_EQ(Pixel(form.Render(panel), 0, 0), FrameColour);
}

TEST(XPGroupBoxTest, EmptyCaptionFrameStartsHalfALineDown)
{
    Form form;
    auto *box = new TXPGroupBox(&form.parent);
    box->setFont(CrispTahoma(11));
    // The frame's top line runs through the middle of the caption line, even when there is no
    // caption. With a font 14 high it lies in row 7, and row 6 still shows the parent.
    const int half = QFontMetrics(box->font()).height() / 2;
    const QImage image = form.Render(box);
    EXPECT_EQ(Pixel(image, 92, half - 1), MoneyGreen);
    // Columns 10 to 174 leave out the 10 pixels at each end that belong to the rounded corners.
    // The assertion stops at the first gap instead of reporting every column.
    for (int x = 10; x < 175; ++x)
        ASSERT_EQ(Pixel(image, x, half), FrameColour) << "unbroken at " << x;
    EXPECT_EQ(Pixel(image, 92, 104), FrameColour);
}

TEST(XPGroupBoxTest, CaptionInterruptsTheTopLineAndSpacesWidenTheGap)
{
    Form form;
    auto *box = new TXPGroupBox(&form.parent);
    box->setFont(CrispTahoma(11));
    const QFontMetrics fm(box->font());
    const int half = fm.height() / 2;
    box->SetCaption(QStringLiteral(" Действия: "));
    const QImage image = form.Render(box);
    // The caption starts at the default offset of 10, and its full advance, spaces included, is
    // cut out of the line. With an advance of 60 the gap ends at 70: column 69 is open and column
    // 71 is frame again.
    const int gapEnd = 10 + fm.horizontalAdvance(QStringLiteral(" Действия: "));
    EXPECT_EQ(Pixel(image, 9, half), FrameColour);
    // Column 11 lies in the leading space, where no glyph is drawn, so it shows the background
    // only if the line is cut for the spaces too.
    EXPECT_EQ(Pixel(image, 11, half), MoneyGreen) << "the leading space is part of the gap";
    EXPECT_EQ(Pixel(image, gapEnd - 1, half), MoneyGreen) << "so is the trailing one";
    EXPECT_EQ(Pixel(image, gapEnd + 1, half), FrameColour);
    // A rough lower limit, enough to show that the text was really painted and the gap is not just
    // empty.
    EXPECT_GT(CountOf(image, [](QColor p) { return p == FontBlue; }), 10);
}

TEST(XPGroupBoxTest, DisabledGroupBoxLooksTheSame)
{
    Form form;
    auto *box = new TXPGroupBox(&form.parent);
    box->SetCaption(QStringLiteral("Поиск"));
    const QImage enabled = form.Render(box);
    // No crisp font is needed here, as both images are drawn with the same font and compared with
    // each other, not with fixed colours.
    box->setEnabled(false);
    EXPECT_EQ(form.Render(box), enabled);
}

// ---------------------------------------------------------------------------
// Messages

using ControlFactory = std::function<QWidget *(QWidget *parent, const QString &caption)>;

// Lets the same tests run on three unrelated constructors. The factory creates the control as a
// child of the given parent, which then owns it.
struct ControlCase {
    const char *name;
    ControlFactory make;
};

class XPControlMessagesTest : public ::testing::TestWithParam<ControlCase>
{
};

// The events are sent straight to the control, so neither a shown window nor a real pointer is
// needed.
TEST_P(XPControlMessagesTest, PointerEnterAndLeaveRaiseTheEventsWithTheControlAsSender)
{
    QWidget parent;
    QWidget *control = GetParam().make(&parent, QStringLiteral("Текст"));
    // The signals are named as text because the control is known here only as a QWidget. They are
    // looked up in its real class at run time; a member pointer would need the concrete type.
    QSignalSpy enter(control, SIGNAL(OnMouseEnter(QObject *)));
    QSignalSpy leave(control, SIGNAL(OnMouseLeave(QObject *)));
    QEnterEvent enterEvent(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(control, &enterEvent);
    QEvent leaveEvent(QEvent::Leave);
    QApplication::sendEvent(control, &leaveEvent);
    // Assertions, because the checks below read the first recorded emission and must not run on an
    // empty list.
    ASSERT_EQ(enter.count(), 1);
    ASSERT_EQ(leave.count(), 1);
    EXPECT_EQ(enter.at(0).at(0).value<QObject *>(), control);
    EXPECT_EQ(leave.at(0).at(0).value<QObject *>(), control);
}

// Counts the presses of one key that reach any widget.
class KeyWatcher : public QObject
{
public:
    // A filter on the application object sees events before their receivers do. It is removed
    // again in the destructor, so a watcher counts only while it is in scope.
    explicit KeyWatcher(int key) : m_key(key) { qApp->installEventFilter(this); }
    ~KeyWatcher() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    // Returns false for every event, so watching changes nothing about delivery. The type is
    // tested before the cast, and only widgets count. An ignored press is passed on to parent
    // widgets and may be counted more than once, which is why the tests ask for more than zero and
    // not for one.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++presses;
        return false;
    }

private:
    int m_key;
};

TEST_P(XPControlMessagesTest, AccessKeyIsUsedUpWithoutMovingTheFocus)
{
    constexpr int Letter = 0x0414; // Д
    // The round without an access key is the control experiment: it shows that the watcher does
    // see the key when nobody takes it.
    for (const bool withAccessKey : {true, false}) {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new QLineEdit(&form);
        layout->addWidget(first);
        layout->addWidget(GetParam().make(&form, withAccessKey ? QStringLiteral("&Данные") : QStringLiteral("Данные")));
        auto *second = new QLineEdit(&form);
        layout->addWidget(second);
        form.show();
        form.activateWindow();
        // Access keys and keyboard focus work only in the active window, so the test cannot go on
        // without it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        // Created anew in each round and just before the key is sent, so its count starts at zero
        // and covers this press alone.
        KeyWatcher watcher(Letter);
        // QTest offers a press to the shortcuts first, as Qt does with real keys, and delivers it
        // to the widget only if none takes it.
        QTest::sendKeyEvent(QTest::Click, first, static_cast<Qt::Key>(Letter), QStringLiteral("Д"), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), first) << GetParam().name;
        // With the access key the key is taken before any control sees it;
        // without, it goes on to the focused control as usual.
        EXPECT_EQ(watcher.presses > 0, !withAccessKey) << GetParam().name << " access key " << withAccessKey;
        // Checked only in this round. What a line edit makes of Alt and a letter that does reach
        // it is not the control's affair.
        if (withAccessKey)
            EXPECT_TRUE(first->text().isEmpty());
    }
}

// The return type is written out in each lambda because the body returns a pointer to the concrete
// class. The names become the suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(
    Controls, XPControlMessagesTest,
    ::testing::Values(ControlCase{"label",
                                  [](QWidget *parent, const QString &caption) -> QWidget * {
                                      auto *label = new TXPLabel(parent);
                                      label->SetCaption(caption);
                                      return label;
                                  }},
                      ControlCase{"panel",
                                  [](QWidget *parent, const QString &caption) -> QWidget * {
                                      auto *panel = new TXPPanel(parent);
                                      panel->SetCaption(caption);
                                      return panel;
                                  }},
                      ControlCase{"groupbox",
                                  [](QWidget *parent, const QString &caption) -> QWidget * {
                                      auto *box = new TXPGroupBox(parent);
                                      box->SetCaption(caption);
                                      return box;
                                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XPLabelTest, CaptionWithoutAccelCharShowsEveryAmpersandAndTakesNoKey)
{
    constexpr int Letter = 0x0414; // Д
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    layout->addWidget(edit);
    auto *label = new TXPLabel(&form);
    EXPECT_TRUE(label->ShowAccelChar()) << "a new label marks its access key";
    label->SetCaption(QStringLiteral("&Данные"));
    // Switched off after the caption was set, so the key that the caption had already claimed must
    // be given up again.
    label->SetShowAccelChar(false);
    layout->addWidget(label);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    KeyWatcher watcher(Letter);
    QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(Letter), QStringLiteral("Д"), Qt::AltModifier);
    EXPECT_GT(watcher.presses, 0) << "Alt+Д goes on to the focused control";
    // Record text set afterwards takes no key either.
    label->SetCaption(QStringLiteral("Иванов &Данные"));
    // The same watcher is used for the second press, so the count is cleared first; otherwise the
    // earlier press would satisfy the check.
    watcher.presses = 0;
    QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(Letter), QStringLiteral("Д"), Qt::AltModifier);
    EXPECT_GT(watcher.presses, 0);
}

TEST(XPLabelTest, CaptionWithoutAccelCharLooksLikeTheEscapedCaption)
{
    // "&" shown as it stands looks exactly as "&&" does with access keys.
    struct Case {
        // The text shown with access keys switched off.
        const char16_t *data;
        // The same text with every ampersand doubled, shown with access keys switched on.
        const char16_t *escaped;
    };
    // In the second case both ampersands of "A&&B" must appear when access keys are off, so the
    // escaped form needs four. The third begins with an ampersand that would otherwise mark a
    // letter.
    for (const Case &c : {Case{u"Иванов & Сын", u"Иванов && Сын"}, Case{u"A&&B", u"A&&&&B"}, Case{u"&Данные", u"&&Данные"}}) {
        Form form;
        // Makes a new label for each picture, so no setting is carried over from one to the next.
        // The fixed geometry gives all images one size, which comparing them needs.
        auto render = [&](const QString &caption, bool showAccelChar) {
            auto *label = new TXPLabel(&form.parent);
            label->SetAutoSize(false);
            label->setGeometry(0, 0, 160, 24);
            label->setFont(CrispTahoma(14));
            label->SetShowAccelChar(showAccelChar);
            label->SetCaption(caption);
            // The image holds its own pixels, so it stays valid after the label is deleted below.
            const QImage image = form.Render(label);
            delete label;
            return image;
        };
        const QImage data = render(QString::fromUtf16(c.data), false);
        EXPECT_EQ(data, render(QString::fromUtf16(c.escaped), true)) << QString::fromUtf16(c.data).toStdString();
        // The unescaped text with access keys on must look different, because there an ampersand
        // is read as a mark or half of a pair. This shows that the equality above does not hold
        // for just any caption.
        EXPECT_NE(data, render(QString::fromUtf16(c.data), true)) << QString::fromUtf16(c.data).toStdString();
    }
}

TEST(XPCaptionTest, AccessKeyIsTheLetterAfterASingleAmpersand)
{
    EXPECT_EQ(XPLook::AccessKey(QStringLiteral("&Данные")), QChar(u'Д'));
    // The doubled ampersand is skipped as a pair and the search goes on to the next one. The
    // letter is returned as written, here in lower case.
    EXPECT_EQ(XPLook::AccessKey(QStringLiteral("Поиск && &замена")), QChar(u'з'));
    EXPECT_TRUE(XPLook::AccessKey(QStringLiteral("A && B")).isNull());
    // An ampersand at the very end has no letter after it, so the result is a null character, the
    // same as for a caption without any access key.
    EXPECT_TRUE(XPLook::AccessKey(QStringLiteral("Конец&")).isNull());
}

} // namespace
