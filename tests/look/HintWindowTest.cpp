// Hints: short and long parts, the choice of hint window by system version,
// and what each window shows.

#include "LookTestSupport.h"
#include "look/Hints.h"
#include "look/XPHintWindow.h"
#include "platform/SystemInfo.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace LookTest;

namespace {

// These tests follow a hint string from its raw form with bars to the text and frame the user
// sees. The first suites cover the splitting of the string and the system version that decides
// which hint window is installed. The window tests then install one of the two windows, send a
// tooltip event to a widget and read the result from ApplicationHintWindow or from QToolTip. The
// simulated system version, the installed hint window and QToolTip's text are shared by the whole
// process, so the fixtures put them back after each test.
struct HintCase {
    const char16_t *hint;
    const char16_t *shortHint;
    const char16_t *longHint;
};

class HintPartsTest : public ::testing::TestWithParam<HintCase>
{
};

// The first bar alone divides the hint: "a|b|c" gives "a" and "b|c". Without a bar both parts are
// the whole text, while a bar at either end leaves that side empty.
TEST_P(HintPartsTest, ShortBeforeTheBarLongAfterIt)
{
    const QString hint = QString::fromUtf16(GetParam().hint);
    EXPECT_EQ(ShortHint(hint), QString::fromUtf16(GetParam().shortHint));
    EXPECT_EQ(LongHint(hint), QString::fromUtf16(GetParam().longHint));
}

INSTANTIATE_TEST_SUITE_P(Hints, HintPartsTest,
                         ::testing::Values(HintCase{u"Создать файл|Создать новый файл", u"Создать файл", u"Создать новый файл"},
                                           HintCase{u"Таблица данных", u"Таблица данных", u"Таблица данных"},
                                           HintCase{u"|только длинная", u"", u"только длинная"},
                                           HintCase{u"только короткая|", u"только короткая", u""},
                                           HintCase{u"a|b|c", u"a", u"b|c"}, HintCase{u"", u"", u""}));

// One simulated system; xp is the answer expected for it, and every other check of the test
// follows from that answer.
struct VersionCase {
    bool nt;
    int major;
    int minor;
    bool xp;
};

class XPSystemTest : public ::testing::TestWithParam<VersionCase>
{
protected:
    void TearDown() override
    {
        // TearDown also runs after a failed check, so neither the simulated version nor the
        // installed window reaches the next test.
        SystemInfo::resetOsVersion();
        UninstallHintWindow();
    }
};

// Major must be at least 5 and minor at least 1, each on its own. So 6.0 and 10.0 fail on their
// minor number although they are later than 5.1, and 4.1 fails on its major. A system that is not
// NT fails even with 5.1.
TEST_P(XPSystemTest, MajorAndMinorAreComparedSeparately)
{
    const VersionCase &c = GetParam();
    SystemInfo::setOsVersionForTesting(OsVersion{c.nt, c.major, c.minor});
    EXPECT_EQ(IsXPSystem(), c.xp);
    // What start-up does with the answer.
    InstallHintWindow(IsXPSystem());
    EXPECT_EQ(ApplicationHintWindow() != nullptr, c.xp);
    const quint32 style = TXPHintWindow::ClassStyle(IsXPSystem());
    EXPECT_EQ((style & TXPHintWindow::CS_DROPSHADOW) != 0, c.xp);
    EXPECT_EQ((style & TXPHintWindow::CS_IME) != 0, c.xp);
    // Qt's flag turns the shadow off, so it has to be the opposite of the XP answer, unlike the
    // two class style bits above.
    EXPECT_EQ(TXPHintWindow::CreateParams(IsXPSystem()).testFlag(Qt::NoDropShadowWindowHint), !c.xp);
}

INSTANTIATE_TEST_SUITE_P(Versions, XPSystemTest,
                         ::testing::Values(VersionCase{true, 5, 1, true}, VersionCase{true, 5, 0, false},
                                           VersionCase{true, 6, 0, false}, VersionCase{true, 10, 0, false},
                                           VersionCase{true, 5, 2, true}, VersionCase{true, 6, 1, true},
                                           VersionCase{true, 4, 1, false}, VersionCase{false, 5, 1, false}));

TEST(XPSystemOnLinux, TheRealSystemIsNotXP)
{
    // Drops any simulated version first, so that the answer comes from the system the test runs
    // on.
    SystemInfo::resetOsVersion();
    EXPECT_FALSE(IsXPSystem());
}

class HintWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        UninstallHintWindow();
        // A tooltip belongs to QToolTip and not to the widgets of the test, so destroying those is
        // not relied on to dismiss it.
        QToolTip::hideText();
    }

    // Stands in for the pointer resting on the widget. sendEvent delivers the event before it
    // returns, so no hover delay has to be waited for.
    static void AskForHint(QWidget *widget)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &help);
    }
};

TEST_F(HintWindowTest, XPWindowShowsTheShortHintInAFlatFrame)
{
    // The argument picks the window directly; the system version plays no part in this test.
    InstallHintWindow(true);
    TXPHintWindow *window = ApplicationHintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->DropShadow());
    QWidget parent;
    parent.resize(200, 100);
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 10, 50, 30);
    child->setToolTip(QStringLiteral("Открыть файл (Ctrl+O)|Открыть существующий файл"));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    AskForHint(child);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->Text(), QStringLiteral("Открыть файл (Ctrl+O)"));
    EXPECT_FALSE(QToolTip::isVisible()) << "the platform's hint window stays away";
    // The window is exactly as large as the rectangle calculated for its text, with no margin
    // added when it is shown.
    EXPECT_EQ(window->size(), window->CalcHintRect(window->Text()));

    const QImage image = window->grab().toImage();
    const QColor frame = TXPHintWindow::FrameColor();
    EXPECT_EQ(Pixel(image, 0, 0), frame);
    EXPECT_EQ(Pixel(image, image.width() - 1, image.height() - 1), frame);
    EXPECT_EQ(Pixel(image, image.width() / 2, 0), frame);
    EXPECT_EQ(Pixel(image, 0, image.height() / 2), frame);
    // One pixel in from the corner the frame colour is gone, so the frame is a single pixel thick.
    EXPECT_NE(Pixel(image, 1, 1), frame);

    // A key press puts the hint away.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The key goes to the child and not to the hint window, so the window has to react to keys
    // meant for other widgets.
    QApplication::sendEvent(child, &key);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HintWindowTest, AWidgetWithoutHintShowsItsParentsHint)
{
    InstallHintWindow(true);
    QWidget parent;
    parent.setToolTip(QStringLiteral("Строка компонентов"));
    auto *child = new QWidget(&parent);
    child->resize(20, 20);
    parent.resize(100, 100);
    parent.show();
    // Only the child is asked and it has no hint of its own, so the text has to come from its
    // parent.
    AskForHint(child);
    ASSERT_TRUE(ApplicationHintWindow()->isVisible());
    EXPECT_EQ(ApplicationHintWindow()->Text(), QStringLiteral("Строка компонентов"));
}

TEST_F(HintWindowTest, LineBreaksOfAHintMakeLines)
{
    InstallHintWindow(true);
    TXPHintWindow *window = ApplicationHintWindow();
    const QString twoLines = QStringLiteral("Переименование записи (Alt+BkSp)\n\rЧтобы сохранить ячейку");
    const QFontMetrics fm(window->font());
    // "\n\r" counts as one break. With a line height of 13 the two lines need 2 * 13 + 4 = 30
    // pixels; taken as two breaks, the pair would add a third line.
    EXPECT_EQ(window->CalcHintRect(twoLines).height(), 2 * fm.height() + 4);
    EXPECT_EQ(window->CalcHintRect(QStringLiteral("Одна")).height(), fm.height() + 4);
    EXPECT_EQ(HintDisplayText(twoLines), QStringLiteral("Переименование записи (Alt+BkSp)\nЧтобы сохранить ячейку"));
    // "\r\n" is also one break, but "\n\n" is two, and the empty line between them stays.
    EXPECT_EQ(HintDisplayText(QStringLiteral("a\r\nb\n\nc")), QStringLiteral("a\nb\n\nc"));
}

TEST_F(HintWindowTest, StandardWindowAlsoShowsOnlyTheShortHint)
{
    InstallHintWindow(false);
    EXPECT_EQ(ApplicationHintWindow(), nullptr);
    QWidget widget;
    widget.resize(100, 50);
    widget.setToolTip(QStringLiteral("Сохранить файл (Ctrl+S)|Сохранить текущий файл"));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    AskForHint(&widget);
    // The platform's tooltip is polled for up to a second, where the XP window is checked straight
    // after the event.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Сохранить файл (Ctrl+S)"));
}

// A hint built from record text: its "|" is part of the text.
struct WholeHintCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    bool xp;
    bool onAction; // carried by the action a tool button shows
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one from HintWindowTest.
class WholeHintTest : public HintWindowTest, public ::testing::WithParamInterface<WholeHintCase>
{
};

TEST_P(WholeHintTest, RecordTextHintIsShownWholeAndOthersShort)
{
    const WholeHintCase &c = GetParam();
    InstallHintWindow(c.xp);
    // Two bars, so a hint that was split by mistake would show as "Иванов" only.
    const QString record = QStringLiteral("Иванов|Петров, ул. Ленина 5|кв. 3");
    QWidget parent;
    parent.resize(200, 60);
    auto *plain = new QWidget(&parent);
    plain->setGeometry(0, 0, 50, 30);
    plain->setToolTip(QStringLiteral("Сохранить файл (Ctrl+S)|Сохранить текущий файл"));
    QWidget *whole = nullptr;
    QAction action(QStringLiteral("Запись"));
    if (c.onAction) {
        action.setToolTip(record);
        action.setProperty(WholeHintProperty, true);
        auto *button = new QToolButton(&parent);
        // The button takes its tooltip text from the action, but the property stays on the action,
        // so the mark has to be found through the button's action.
        button->setDefaultAction(&action);
        whole = button;
    } else {
        whole = new QWidget(&parent);
        whole->setToolTip(record);
        whole->setProperty(WholeHintProperty, true);
    }
    whole->setGeometry(60, 0, 50, 30);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The cast gives both branches a common type; QAction and QWidget pointers have none of their
    // own.
    EXPECT_TRUE(IsWholeHint(c.onAction ? static_cast<QObject *>(&action) : whole));
    EXPECT_FALSE(IsWholeHint(plain));

    // Returns the text on show in whichever window is installed. If no tooltip appears within a
    // second it returns an empty string, which fails the comparison.
    auto shown = [&](QWidget *widget) {
        AskForHint(widget);
        if (c.xp)
            return ApplicationHintWindow()->Text();
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000) ? QToolTip::text() : QString();
    };
    EXPECT_EQ(shown(whole), record);
    QToolTip::hideText();
    EXPECT_EQ(shown(plain), QStringLiteral("Сохранить файл (Ctrl+S)"));
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeHintTest,
                         ::testing::Values(WholeHintCase{"xp_widget", true, false}, WholeHintCase{"xp_action", true, true},
                                           WholeHintCase{"standard_widget", false, false},
                                           WholeHintCase{"standard_action", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HintWindowTest, HintsAreShownInTheProgramsFont)
{
    // Read before the first install, as installing the standard window changes QToolTip's font for
    // the whole program.
    const QFont platform = QToolTip::font();
    InstallHintWindow(true);
    EXPECT_EQ(ApplicationHintWindow()->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(ApplicationHintWindow()->font().pixelSize(), 11);
    // Switches from one window to the other with no uninstall between, and the font saved above
    // must still be the one that comes back at the end.
    InstallHintWindow(false);
    EXPECT_EQ(QToolTip::font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QToolTip::font().pixelSize(), 11);
    // TearDown calls this a second time, so uninstalling must also work when nothing is installed.
    UninstallHintWindow();
    EXPECT_EQ(QToolTip::font(), platform) << "the platform's tooltips get their font back";
}

} // namespace
