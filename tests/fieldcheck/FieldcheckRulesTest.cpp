// Telephone and full-name rules, upper-casing and the range test of the
// built Fieldcheck module, called through its exports.
#include "FieldcheckModule.h"

#include <QStringDecoder>
#include <QStringList>

#include <string>
#include <vector>

namespace {

class FieldcheckRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module = new FieldcheckModule; }
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(module->complete()) << ModuleHandle::lastError().toStdString(); }
    static FieldcheckModule *module;
};
FieldcheckModule *FieldcheckRules::module = nullptr;

// What people write in the telephone field: a number with comments, labels,
// names and signs around it is kept; only a text without two digits in a
// row is no telephone.
TEST_F(FieldcheckRules, TelephoneIsAnyTextWithTwoDigitsInARow)
{
    const QStringList kept = {
        "+7 (495) 123-45-67", "8-800-555-35-35", "1234567", "03", "112", "8(495)123–45–67",
        "8-919-123-45-67 (дочь)", "22-33-44 вечером", "+7 (3452) 11-11-11 Светлана", "Такси 777",
        "Аптека 36,6", "моб. 8-916-123-45-67 Маша", "123-45-67 доб. 123", "555-1234x12",
        "звонить после 18:00", "тел./факс: 123-45-67; 8-916-000-00-00", "12a34", "123_456", "@12",
        "\t8\u00A0916\u00A0123-45-67",
        // no telephone at all, also the single space a sort leaves in an empty cell
        "", " ", "\u00A0\t",
    };
    for (const QString &text : kept)
        EXPECT_TRUE(module->phone(text)) << text.toStdString();

    const QStringList refused = {
        "---", "!!!", "()", "+", "5", "+7", "1 2 3 4", "1-2-3", "нет", "звонить вечером", "моб.",
        "Tel: none", "доб. 1", QString("1") + QChar(1) + "2",
    };
    for (const QString &text : refused)
        EXPECT_FALSE(module->phone(text)) << text.toStdString();
}

// A full name holds a letter, Cyrillic or Latin, whatever else stands with
// it: people, firms and services alike. Only a text without a letter is no
// name.
TEST_F(FieldcheckRules, FullNameIsAnyTextWithALetter)
{
    const QStringList kept = {
        "Иванов Иван Иванович", "Иванов И.И.", "иванов", "Римский-Корсаков Н.А.", "O'Brien Patrick",
        "Ёлкин Пётр", "Їжакевич Іван", "Ђорђевић Милош", "Smith, John", "Людовик XIV", "Я",
        "Иванов И.И. (каб. 305)", "Такси 777", "Аптека 36,6", "Иванов №2", "Иван 2", "Иванов 1980",
        "1980 г.р.", "Иван@mail.ru", "Иван_Петров", "ООО «Ромашка»", "Агент 007", "Иванов!", "2-й",
        "- Иванов", "x", "Иванов\r\nИван",
        "", " ", "\t",
    };
    for (const QString &text : kept)
        EXPECT_TRUE(module->name(text)) << text.toStdString();

    const QStringList refused = {
        "12345", "007", "!!!", "---", "...", "( )", "@#$%", "№5", "+7 (495) 123-45-67", "&",
        QString("12") + QChar(1),
    };
    for (const QString &text : refused)
        EXPECT_FALSE(module->name(text)) << text.toStdString();
}

TEST_F(FieldcheckRules, ShippedListAddsNoNameOfItsOwn)
{
    // The list beside the built module holds comments only: the rules alone
    // decide.
    EXPECT_TRUE(module->name("Иванов 2-й"));
    EXPECT_TRUE(module->name("Иван & Мария Петровы"));
    EXPECT_FALSE(module->name("&"));
    EXPECT_FALSE(module->name("+"));
}

// Every byte of the code page against Qt's own upper-casing: a letter whose
// capital exists in the code page becomes that capital, anything else stays.
TEST_F(FieldcheckRules, UpStringUpperCasesEveryLetterOfTheCodePage)
{
    int changed = 0;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        QStringDecoder decoder("windows-1251");
        const QString ch = decoder.decode(byte);
        char expected = char(b);
        if (!decoder.hasError() && ch.size() == 1) {
            const QString capital = ch.toUpper();
            QStringEncoder encoder("windows-1251");
            const QByteArray encoded = encoder.encode(capital);
            if (!encoder.hasError() && encoded.size() == 1)
                expected = encoded[0];
        }
        EXPECT_EQ(module->up(byte, true), QByteArray(1, expected)) << "byte " << b;
        changed += expected != char(b);
    }
    EXPECT_EQ(changed, 26 + 32 + 15); // a-z, а-я, and ё ђ ѓ љ њ ќ ћ џ ў ј ґ є ї і ѕ

    EXPECT_EQ(module->up(cp1251("ёлка Ёж, Petr? щука-Юла № 123 «ґанок»"), true),
              cp1251("ЁЛКА ЁЖ, PETR? ЩУКА-ЮЛА № 123 «ҐАНОК»"));
}

TEST_F(FieldcheckRules, UpStringWithoutFlagReturnsTheTextUnchangedAsANewText)
{
    QByteArray text = cp1251("ёлка Ёж");
    text.append('\0').append("tail");
    VarnelText t = module->upString(text.constData(), int32_t(text.size()), 0);
    ASSERT_NE(t.data, nullptr);
    EXPECT_NE(static_cast<const char *>(t.data), text.constData());
    EXPECT_EQ(QByteArray(t.data, t.length), text);
    module->freeText(t);

    t = module->upString(text.constData(), int32_t(text.size()), 7); // any non-zero flag is true
    EXPECT_EQ(QByteArray(t.data, t.length), cp1251("ЁЛКА ЁЖ") + QByteArray(1, '\0') + "TAIL");
    module->freeText(t);
}

struct RangeCase {
    const char *text;
    const char *from;
    const char *to;
    bool inside;
};

TEST_F(FieldcheckRules, CompareStringsTestsTheRange)
{
    const RangeCase cases[] = {
        // the upper end matches as a prefix; both ends count
        {"Андреев", "А", "В", true},
        {"Борисов", "А", "В", true},
        {"Васильев", "А", "В", true},
        {"В", "А", "В", true},
        {"А", "А", "В", true},
        {"Гаврилов", "А", "В", false},
        {"", "А", "В", false},
        {"Авдеев", "Ав", "Ав", true},
        {"Агеев", "Ав", "Ав", false},
        {"Ва", "Васильев", "", false},   // the lower end is no prefix match
        // empty ends are open
        {"Яковлев", "", "", true},
        {"", "", "", true},
        {"Яковлев", "Я", "", true},
        {"Абрамов", "", "Б", true},
        {"Бойко", "", "Б", true},
        {"Вавилов", "", "Б", false},
        {" ", "", "А", true},            // blank cells come first
        {"123", "", "А", true},          // digits before letters
        {"123", "А", "", false},
        // Ё right after Е, Ґ right after Г
        {"Ёлкин", "Е", "Ж", true},
        {"Ёлкин", "Ж", "", false},
        {"Ёлкин", "", "Е", false},
        {"Ежов", "Ё", "", false},
        {"Ёж", "Е", "Ё", true},
        {"Жуков", "Е", "Ё", false},
        {"ёж", "е", "ё", true},
        {"Ґудзь", "Г", "Д", true},
        {"Ґудзь", "Д", "", false},
        // case counts: capitals and small letters are separate alphabets
        {"андреев", "А", "В", false},
        {"АНДРЕЕВ", "А", "В", true},
        {"андреев", "а", "в", true},
        {"Андреев", "а", "в", false},
        // Latin before Cyrillic
        {"Smith", "A", "Z", true},
        {"Smith", "А", "Я", false},
        {"Smith", "", "А", true},
        // a reversed range holds nothing
        {"Б", "В", "А", false},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(module->inRange(QString::fromUtf8(c.text), QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.inside)
            << c.text << " in " << c.from << ".." << c.to;
}

TEST_F(FieldcheckRules, CompareStringsFollowsTheAlphabet)
{
    // Each capital lies after every letter before it in the alphabet.
    const QString alphabet = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    for (int i = 1; i < alphabet.size(); ++i) {
        EXPECT_TRUE(module->inRange(alphabet.mid(i, 1), alphabet.mid(i - 1, 1), "")) << i;
        EXPECT_FALSE(module->inRange(alphabet.mid(i - 1, 1), alphabet.mid(i, 1), "")) << i;
        EXPECT_TRUE(module->inRange(alphabet.mid(i, 1) + "а", "", alphabet.mid(i, 1))) << i;
        EXPECT_FALSE(module->inRange(alphabet.mid(i, 1) + "а", "", alphabet.mid(i - 1, 1))) << i;
    }
}

TEST_F(FieldcheckRules, HostileLengthsAndPointersAreEmptyTexts)
{
    const char junk[] = "12345";
    const QByteArray a = cp1251("А");
    // NULL with any length, or a negative length, is an empty text.
    EXPECT_TRUE(module->correctTelephoneNumber(nullptr, 1000));
    EXPECT_TRUE(module->correctTelephoneNumber(junk, -5));
    EXPECT_TRUE(module->correctTelephoneNumber(junk, INT32_MIN));
    EXPECT_TRUE(module->correctFIOString(nullptr, 1 << 30, nullptr, 1 << 30));
    EXPECT_TRUE(module->correctFIOString(junk, -1, junk, -1));
    EXPECT_FALSE(module->correctFIOString(junk, 5, nullptr, 0)); // digits; no list name is still no crash
    EXPECT_TRUE(module->compareStrings(nullptr, 100, nullptr, -1, nullptr, INT32_MAX));
    EXPECT_FALSE(module->compareStrings(junk, -3, a.constData(), 1, nullptr, 0));

    VarnelText t = module->upString(nullptr, 1 << 30, 1);
    EXPECT_EQ(t.length, 0);
    module->freeText(t);
    t = module->upString(junk, -1, 1);
    EXPECT_EQ(t.length, 0);
    module->freeText(t);
    module->freeText(VarnelText{nullptr, 0});
    module->freeText(VarnelText{nullptr, 1000});
}

TEST_F(FieldcheckRules, LongTextsAreJudgedWhole)
{
    // Far beyond a field's 100 characters; the checks still look at all of it.
    std::string name(8 << 20, '1');
    EXPECT_FALSE(module->correctFIOString(name.data(), int32_t(name.size()), "Namestore.lst", 13));
    name.back() = '\xE0'; // а
    EXPECT_TRUE(module->correctFIOString(name.data(), int32_t(name.size()), "Namestore.lst", 13));
    name.front() = '\xE0';

    std::string tel(8 << 20, '-');
    EXPECT_FALSE(module->correctTelephoneNumber(tel.data(), int32_t(tel.size())));
    tel[tel.size() - 2] = tel.back() = '7';
    EXPECT_TRUE(module->correctTelephoneNumber(tel.data(), int32_t(tel.size())));

    VarnelText up = module->upString(name.data(), int32_t(name.size()), 1);
    ASSERT_EQ(up.length, int32_t(name.size()));
    EXPECT_EQ(static_cast<unsigned char>(up.data[0]), 0xC0);
    EXPECT_EQ(up.data[1], '1');
    EXPECT_EQ(static_cast<unsigned char>(up.data[up.length - 1]), 0xC0);
    module->freeText(up);
}

} // namespace
