// The help window (F1) and its guide, the file properties window (F11) and
// the settings dialog on Shift+F12, each reached through its key.
#include "ShellFixture.h"

#include "look/Office2003Menus.h"
#include "platform/ModuleLoader.h"
#include "platform/StringGridView.h"
#include "shell/FileCommands.h"
#include "shell/uFileSettings.h"
#include "shell/uHelp.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using HelpAndFileTest = ShellFixture;

QString ShippedGuide() { return QDir(QStringLiteral(VARNEL_MODULE_DIR)).filePath(QStringLiteral("help/index.html")); }

// The text of every page of the guide, as a reader sees it.
QString GuideText()
{
    QString text;
    QDirIterator pages(QFileInfo(ShippedGuide()).path(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        QFile page(pages.next());
        if (!page.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(page.readAll()));
        text += document.toPlainText() + QLatin1Char('\n');
    }
    return text;
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(MainForm->TableView(), key, modifiers);
}

// ---- help ----------------------------------------------------------------------

TEST_F(HelpAndFileTest, F1ShowsTheGuideInTheHelpWindow)
{
    ASSERT_TRUE(QFileInfo::exists(ShippedGuide())) << "the build puts the guide beside the program";
    ASSERT_NE(HelpForm, nullptr);
    EXPECT_FALSE(HelpForm->isVisible());
    PressKey(Qt::Key_F1);
    EXPECT_TRUE(HelpForm->isVisible());
    EXPECT_EQ(QFileInfo(HelpForm->HelpBrowser->source().toLocalFile()).canonicalFilePath(),
              QFileInfo(ShippedGuide()).canonicalFilePath());
    EXPECT_TRUE(HelpForm->HelpBrowser->toPlainText().contains(QStringLiteral("Varnel")));
    EXPECT_TRUE(takeMessages().isEmpty());

    // Closed and pressed again: the window comes back on the page it showed.
    HelpForm->close();
    EXPECT_FALSE(HelpForm->isVisible());
    PressKey(Qt::Key_F1);
    EXPECT_TRUE(HelpForm->isVisible());
}

TEST_F(HelpAndFileTest, AMissingGuideIsReportedWithThePlacesLookedIn)
{
    QTemporaryDir empty;
    Module::setDirectory(empty.path());
    PressKey(Qt::Key_F1);
    EXPECT_FALSE(HelpForm->isVisible());
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Справка: Справка не найдена"))) << messages[0];
    for (const QString &place : THelpForm::GuideCandidates(empty.path()))
        EXPECT_TRUE(messages[0].contains(place)) << place;
}

TEST_F(HelpAndFileTest, TheGuideIsLookedForBesideTheProgramThenUnderShare)
{
    EXPECT_EQ(THelpForm::GuideCandidates(QStringLiteral("/usr/lib/varnel")),
              QStringList({QStringLiteral("/usr/lib/varnel/help/index.html"), QStringLiteral("/usr/lib/share/varnel/help/index.html"),
                           QStringLiteral("/usr/share/varnel/help/index.html")}));
    // An installed copy is found when the build's is not there.
    QTemporaryDir prefix;
    const QString program = prefix.filePath(QStringLiteral("lib/varnel"));
    const QString installed = prefix.filePath(QStringLiteral("share/varnel/help/index.html"));
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_EQ(THelpForm::FindGuide(program), QString());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).path()));
    ASSERT_TRUE(QFile::copy(ShippedGuide(), installed));
    EXPECT_EQ(THelpForm::FindGuide(program), QDir::cleanPath(installed));
}

TEST_F(HelpAndFileTest, TheGuideNamesEveryMenuItemWithItsKeysAndItsLinksLeadToItsPages)
{
    const QString text = GuideText();
    QStringList missing;
    for (QAction *top : MainForm->MainMenu->actions()) {
        QList<QMenu *> menus{top->menu()};
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            for (QAction *item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                if (item->menu())
                    menus.append(item->menu());
                const QString caption = item->text().remove(QLatin1Char('&'));
                if (!text.contains(caption))
                    missing.append(caption);
                const QString keys = ShortCutToText(item->shortcut());
                if (!keys.isEmpty() && !text.contains(keys))
                    missing.append(caption + QStringLiteral(" ") + keys);
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", "));
    for (const QString &place : {QStringLiteral("~/.config/Varnel"), QStringLiteral("~/.local/state/Varnel"),
                                 QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_STATE_HOME")})
        EXPECT_TRUE(text.contains(place)) << place;

    // Every link between the guide's pages leads to a page of the guide.
    const QDir folder = QFileInfo(ShippedGuide()).dir();
    QDirIterator pages(folder.path(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(#[^\"]*)?\""));
    while (pages.hasNext()) {
        const QString page = pages.next();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto match = href.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target.isEmpty())
                continue;
            EXPECT_FALSE(target.contains(QStringLiteral("://"))) << page << ": " << target;
            EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).dir().filePath(target))) << page << ": " << target;
        }
    }
}

// ---- Shift+F12 --------------------------------------------------------------

TEST_F(HelpAndFileTest, ShiftF12OpensTheSettingsDialogAsF12Does)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        Modal::enqueue([](QDialog *dialog) { dialog->reject(); });
        PressKey(Qt::Key_F12, modifiers);
    }
    EXPECT_EQ(Modal::takeLog(), QStringList({QStringLiteral("SettingsForm"), QStringLiteral("SettingsForm")}));
}

// ---- F11 ----------------------------------------------------------------------

struct Shown {
    QString name, size, records, sorted, label, modified;
};

// F11 with the table's file as it stands: what the window shows.
Shown PressF11()
{
    Shown shown;
    Modal::enqueue([&](QDialog *dialog) {
        auto *form = qobject_cast<TFileSettingsForm *>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Параметры файла"));
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a dialog of fixed size";
        shown = {form->edName->text(),    form->lblSize->text(),  form->lblRecords->text(),
                 form->lblSorted->text(), form->lblLabel->text(), form->lblModified->text()};
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    PressKey(Qt::Key_F11);
    EXPECT_EQ(Modal::takeLog(), QStringList({QStringLiteral("FileSettingsForm")}));
    return shown;
}

QString Digits(QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

TEST_F(HelpAndFileTest, F11ShowsTheCurrentFilesProperties)
{
    const QString book = MakeBook(QStringLiteral("book"), {{"Иванов"}, {"Петров"}, {"Сидоров"}});
    FileIsOpen = true;
    CurrentFileName = book; // as chosen, without the extension
    const QFileInfo file(book + QStringLiteral(".vdb"));
    const Shown shown = PressF11();
    EXPECT_EQ(shown.name, file.absoluteFilePath());
    EXPECT_EQ(Digits(shown.size), QStringLiteral("2020008"));
    EXPECT_TRUE(shown.size.endsWith(QStringLiteral(" байт"))) << shown.size;
    EXPECT_EQ(shown.records, QStringLiteral("3"));
    EXPECT_EQ(shown.sorted, QStringLiteral("да"));
    EXPECT_EQ(shown.label, QStringLiteral("254 ($FE)"));
    EXPECT_EQ(shown.modified, file.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

TEST_F(HelpAndFileTest, F11WithoutAFileSaysUnnamed)
{
    // A name that did not load is no current file either.
    CurrentFileName = Path(QStringLiteral("never loaded"));
    FileIsOpen = false;
    const Shown shown = PressF11();
    EXPECT_EQ(shown.name, QStringLiteral("Безымянный"));
    for (const QString &row : {shown.size, shown.records, shown.sorted, shown.label, shown.modified})
        EXPECT_EQ(row, QStringLiteral("—"));
}

// A record file's header, written over a file of a given size.
struct HeaderCase {
    const char *name;
    qint64 size;            // bytes of the file; -1: no file
    QByteArray header;      // its first bytes
    const char *records;    // the row expected
    const char *sorted;
    const char *label;
    bool sizeNoted;         // the size row says it is not a record file's
};

class FileProperties : public HelpAndFileTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(FileProperties, TheHeaderIsReadAndCheckedBeforeItIsShown)
{
    const HeaderCase &c = GetParam();
    const QString path = Path(QStringLiteral("file.vdb"));
    if (c.size >= 0) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(c.size, '\0');
        bytes.replace(0, qMin<qsizetype>(c.header.size(), bytes.size()), c.header.left(bytes.size()));
        file.write(bytes);
    }
    const TFileProperties properties = FilePropertiesOf(path);
    EXPECT_EQ(properties.Name, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(properties.Records, QString::fromUtf8(c.records));
    EXPECT_EQ(properties.Sorted, QString::fromUtf8(c.sorted));
    EXPECT_EQ(properties.Label, QString::fromUtf8(c.label));
    EXPECT_EQ(properties.Size.contains(QStringLiteral("у файла записей")), c.sizeNoted) << properties.Size;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, FileProperties,
    ::testing::Values(
        HeaderCase{"empty_table", BookFileSize, QByteArray("\xFE\x01\x00\x00\x01\x00\x00\x00", 8), "0", "да", "254 ($FE)", false},
        HeaderCase{"full_table", BookFileSize, QByteArray("\x07\x00\x00\x00\x88\x13\x00\x00", 8), "4\u00A0999", "нет", "7 ($07)", false},
        HeaderCase{"count_zero", BookFileSize, QByteArray("\xFE\x00\x00\x00\x00\x00\x00\x00", 8),
                   "неверное число строк в заголовке (0)", "нет", "254 ($FE)", false},
        HeaderCase{"count_too_big", BookFileSize, QByteArray("\xFE\x00\x00\x00\x89\x13\x00\x00", 8),
                   "неверное число строк в заголовке (5001)", "нет", "254 ($FE)", false},
        HeaderCase{"count_negative", BookFileSize, QByteArray("\xFE\x00\x00\x00\xFF\xFF\xFF\xFF", 8),
                   "неверное число строк в заголовке (-1)", "нет", "254 ($FE)", false},
        HeaderCase{"short_file", 100, QByteArray("\xFE\x01\x00\x00\x03\x00\x00\x00", 8), "2", "да", "254 ($FE)", true},
        HeaderCase{"header_cut", 5, QByteArray("\xFE\x01\x00\x00\x03", 5), "файл слишком короткий", "файл слишком короткий",
                   "файл слишком короткий", true},
        HeaderCase{"missing", -1, QByteArray(), "—", "—", "—", false}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

} // namespace
