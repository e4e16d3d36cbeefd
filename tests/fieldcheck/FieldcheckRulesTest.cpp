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

TEST_F(FieldcheckRules, AcceptsRealTelephoneNumbers)
{
    const QStringList numbers = {
        "+7 (495) 123-45-67", "8-800-555-35-35", "123-45-67", "1234567", "+7 916 123 45 67",
        "+74951234567", "(495)1234567", "8(495)123–45–67", "123.45.67", "+44 20 7946 0958",
        "03", "112", "123-45-67, 765-43-21", "123-45-67; 8-916-000-00-00", "(812) 123-45-67 / 123-45-68",
        "8 (495) 123-45-67 доб. 123", "123-45-67 доб.123", "123-45-67 Доб. 1", "123-45-67 добавочный 15",
        "123-45-67 вн. 45", "123-45-67 доп. 7", "+1 555 123 4567 ext. 12", "123-45-67 EXT 5",
        "555-1234 x12", "555-1234x12", "555-1234 х12", "555-1234 #12", "555-1234 ext.: 12",
        "+7 495 123-45-67 доб. 123, 124", "\t8\u00A0916\u00A0123-45-67",
        // a label before or after a number, in brackets or not; "*" before an extension
        "8 495 123 45 67 (раб.)", "моб. 8-916-123-45-67", "+7 495 123-45-67 *123", "123-45-67 * 12",
        "тел. 123-45-67", "Тел.: +7 (495) 123-45-67", "(моб.) 8-916-123-45-67", "тел./факс 123-45-67",
        "раб. 123-45-67 доб. 12, моб. 8-916-123-45-67", "123-45-67 (дом.); 8-916-000-00-00 (сот.)",
        "ДОМАШНИЙ 123-45-67", "Tel: +44 20 7946 0958", "mob. +7 916 123 45 67", "+1 555 123 4567 (work)",
        "FAX 123-45-67", "123-45-67 cell",
        // no telephone at all, also the single space a sort leaves in an empty cell
        "", " ", "   ",
    };
    for (const QString &number : numbers)
        EXPECT_TRUE(module->phone(number)) << number.toStdString();
}

TEST_F(FieldcheckRules, RejectsWhatIsNoTelephoneNumber)
{
    const QStringList garbage = {
        "abc", "звонить вечером", "123-45-67 вечером", "12a34", "12б34", "нет",
        "доб. 12", "*123", // an extension without a number
        "123-45-67 доб.", "123-45-67 доб", "123-45-67 x", "123 # ", "123-45-67 *", "123-45-67 **12",
        // labels are no number, and only the known ones count
        "моб.", "тел. факс", "дом 5", "тел. вечером 123-45-67", "моб. 8-916-123-45-67 Маша",
        "телефонный 123-45-67", "Tel: none",
        "---", "()", "+", "+ ( ) -", "5", "123_456", "@123", "123=45", "123:45", "12\"34", "12«34»",
        QString("123") + QChar(1) + "45",
    };
    for (const QString &text : garbage)
        EXPECT_FALSE(module->phone(text)) << text.toStdString();
}

TEST_F(FieldcheckRules, AcceptsRealFullNames)
{
    const QStringList names = {
        "Иванов Иван Иванович", "Иванов И.И.", "Иванов И. И.", "И.И. Иванов", "ИВАНОВ", "иванов",
        "  Иванов   Иван  ", "Римский-Корсаков Николай Андреевич", "Мамин-Сибиряк Д.Н.",
        "Салтыков–Щедрин Михаил", "Иванов - Петров", "O'Brien Patrick", "D’Artagnan", "Д'Артаньян",
        "Мар'яна Дем'янчук", "Їжакевич Іван", "Ґалаґан Євген", "Ёлкин Пётр Семёнович",
        "Ђорђевић Милош", "Ўладзімір Караткевіч", "John Smith Jr.", "Smith, John", "MacDonald Ronald",
        "Иванова (Петрова) Мария", "Иван «Ваня» Петров", "Анна-Мария фон Штайн", "Людовик XIV",
        "Мама", "Я", "Иванов\r\nИван",
        // a number among namesakes or a year of birth after the name
        "Иванов №2", "Иванов № 12", "Иванова Мария (№3)", "Иванов Иван Иванович, 1980 г.р.",
        "Иванов И.И. 1980г.р.", "Петров П.П. (1975 г. р.)", "Сидорова Анна, 2001 года рождения",
        "Smith John, 1955 г.р.",
        "", " ", "\t",
    };
    for (const QString &name : names)
        EXPECT_TRUE(module->name(name)) << name.toStdString();
}

TEST_F(FieldcheckRules, RejectsWhatIsNoName)
{
    const QStringList garbage = {
        "12345", "007", "!!!", "@#$%", "---", "...", "( )", "- Иванов", "Иванов -",
        "Иван 2", "Иванов И.И. 1980", "Иван@mail.ru", "Иван_Петров", "Иван/Петров",
        "Петров; Иванов", "Иванов!", "Иванов?", "№5", QString("Иванов") + QChar(1),
        // a number or a year needs a name before it; a year needs its marker
        "Иванов №", "Иванов №2а", "№2 Иванов", "1980 г.р.", "1980 г.р. Иванов", "Иванов 1980 г.",
        "Иванов 980 г.р.", "Иванов 3000 г.р.", "Иванов 19801 г.р.", "Иванов 1980 г.р.!",
    };
    for (const QString &text : garbage)
        EXPECT_FALSE(module->name(text)) << text.toStdString();
}

TEST_F(FieldcheckRules, ShippedListWidensNames)
{
    // Entries of the Namestore.lst that the build puts beside the module.
    EXPECT_TRUE(module->name("Иванов 2-й"));
    EXPECT_TRUE(module->name("Иван & Мария Петровы"));
    EXPECT_TRUE(module->name("John Smith 3rd"));
    // Not in the list, and a listed word needs a real word beside it.
    EXPECT_FALSE(module->name("Иванов 9-й"));
    EXPECT_FALSE(module->name("2-й"));
    EXPECT_FALSE(module->name("&"));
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
    std::string name(8 << 20, '\xE0'); // а...а
    EXPECT_TRUE(module->correctFIOString(name.data(), int32_t(name.size()), "Namestore.lst", 13));
    name.back() = '1';
    EXPECT_FALSE(module->correctFIOString(name.data(), int32_t(name.size()), "Namestore.lst", 13));

    std::string tel(8 << 20, '7');
    EXPECT_TRUE(module->correctTelephoneNumber(tel.data(), int32_t(tel.size())));
    tel.back() = 'z';
    EXPECT_FALSE(module->correctTelephoneNumber(tel.data(), int32_t(tel.size())));

    VarnelText up = module->upString(name.data(), int32_t(name.size()), 1);
    ASSERT_EQ(up.length, int32_t(name.size()));
    EXPECT_EQ(static_cast<unsigned char>(up.data[0]), 0xC0);
    EXPECT_EQ(up.data[up.length - 1], '1');
    module->freeText(up);
}

} // namespace
