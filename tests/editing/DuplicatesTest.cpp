// Finding records that are one person or firm, and merging them without
// losing a text.
#include "editing/Duplicates.h"

#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

namespace {

class DuplicatesTest : public ProgramFixture
{
};

struct PairCase {
    const char *name;
    QStringList first, second; // FIO, Address, Tel, Note
    int reasons;               // 0: not one group
};

class DuplicatePairs : public DuplicatesTest, public ::testing::WithParamInterface<PairCase>
{
};

TEST_P(DuplicatePairs, AreGroupedOnlyWhenTheyAreOne)
{
    const PairCase &c = GetParam();
    // A record of its own between the two shows rows are not merely neighbours.
    SetRecords({c.first, {"Посторонний П.П.", "", "1-00-00-00", ""}, c.second});
    const QList<DuplicateGroup> groups = FindDuplicates(Table());
    if (c.reasons == 0) {
        EXPECT_TRUE(groups.isEmpty()) << c.name;
        return;
    }
    ASSERT_EQ(groups.size(), 1) << c.name;
    EXPECT_EQ(groups[0].rows, (QList<int>{1, 3})) << c.name;
    EXPECT_EQ(groups[0].reasons, c.reasons) << c.name;
}

constexpr int Tel = int(DuplicateReason::SameTelephone);
constexpr int Name = int(DuplicateReason::SameName);
constexpr int Initials = int(DuplicateReason::SameInitials);

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicatePairs,
    ::testing::Values(
        PairCase{"phone 8 () -", {"Петров", "", "8 (912) 345-67-89", ""}, {"Сидоров", "", "+7 912 345 67 89", ""}, Tel},
        PairCase{"phone bare", {"Петров", "", "89123456789", ""}, {"Сидоров", "", "+7(912)3456789", ""}, Tel},
        PairCase{"phone ten digits", {"Петров", "", "912.345.67.89", ""}, {"Сидоров", "", "8-912-345-67-89", ""}, Tel},
        PairCase{"phone with comment", {"Петров", "", "8-919-123-45-67 (дочь)", ""}, {"Сидоров", "", "89191234567", ""}, Tel},
        PairCase{"second number of a field",
                 {"Петров", "", "22-33-44, 8 (912) 345-67-89", ""}, {"Сидоров", "", "8-912-345-67-89 раб.", ""}, Tel},
        PairCase{"different numbers", {"Петров", "", "8 (912) 345-67-89", ""}, {"Сидоров", "", "8 (912) 345-67-88", ""}, 0},
        PairCase{"short numbers link nothing", {"Такси", "", "777", ""}, {"Такси Сатурн", "", "777", ""}, 0},
        PairCase{"empty phones", {"Петров", "", "", ""}, {"Сидоров", "", "", ""}, 0},
        PairCase{"same name, case and blanks", {"Иванов  Иван", "", "", ""}, {"иванов иван", "", "", ""}, Name},
        PairCase{"ё and е", {"Фёдоров Пётр", "", "", ""}, {"Федоров Петр", "", "", ""}, Name},
        PairCase{"punctuation", {"Иванов, Иван.", "", "", ""}, {"Иванов Иван", "", "", ""}, Name},
        PairCase{"initials", {"Иванов И.И.", "", "", ""}, {"Иванов Иван Иванович", "", "", ""}, Initials},
        PairCase{"spaced initials", {"Иванов И. И.", "", "", ""}, {"Иванов Иван Иванович", "", "", ""}, Initials},
        PairCase{"initials first", {"И.И. Иванов", "", "", ""}, {"иванов иван иванович", "", "", ""}, Initials},
        PairCase{"one initial", {"Иванов И.", "", "", ""}, {"Иванов Иван Петрович", "", "", ""}, Initials},
        PairCase{"different first initials", {"Иванов И.И.", "", "", ""}, {"Иванов Пётр Иванович", "", "", ""}, 0},
        PairCase{"different middle initials", {"Иванов И.П.", "", "", ""}, {"Иванов Иван Иванович", "", "", ""}, 0},
        PairCase{"two full names with one initial", {"Иванов Иван Иванович", "", "", ""},
                 {"Иванов Илья Игоревич", "", "", ""}, 0},
        PairCase{"other surname", {"Иванов И.И.", "", "", ""}, {"Иванова Ирина Ивановна", "", "", ""}, 0},
        PairCase{"empty names", {"", "Адрес 1", "", ""}, {"", "Адрес 2", "", ""}, 0},
        PairCase{"name and phone", {"Иванов Иван", "", "8 912 345 67 89", ""}, {"ИВАНОВ ИВАН", "", "89123456789", ""},
                 Tel | Name}));

TEST_F(DuplicatesTest, LinksChainIntoOneGroupAndSeparateGroupsStaySeparate)
{
    SetRecords({{"Иванов И.И.", "", "", ""},
                {"Петров", "", "8 912 000 00 01", ""},
                {"Иванов Иван Иванович", "", "8 912 111 11 11", ""},
                {"Сидоров", "", "+7 912 000-00-01", ""},
                {"Ваня", "", "89121111111", ""}});
    const QList<DuplicateGroup> groups = FindDuplicates(Table());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].rows, (QList<int>{1, 3, 5}));
    EXPECT_EQ(groups[0].reasons, Tel | Initials);
    EXPECT_EQ(DuplicateReasonText(groups[0].reasons), QStringLiteral("одинаковый телефон, совпадают фамилия и инициалы"));
    EXPECT_EQ(groups[1].rows, (QList<int>{2, 4}));
}

TEST_F(DuplicatesTest, MergeKeepsTheLongestTextFirstAndJoinsTheOthers)
{
    SetRecords({{"Иванов И.И.", "Москва", "8 912 345 67 89", "друг"},
                {"Иванов Иван Иванович", "москва", "22-33-44", "сосед"},
                {"Петров", "", "", ""}});
    IsSorted = true;
    const MergePlan plan = MergeRecords({1, 2});
    EXPECT_EQ(plan.merged, (QList<int>{2}));
    EXPECT_TRUE(plan.kept.isEmpty());
    EXPECT_EQ(Records(), (QList<QStringList>{
                             {"Иванов Иван Иванович; Иванов И.И.", "Москва", "8 912 345 67 89; 22-33-44", "сосед; друг"},
                             {"Петров", "", "", ""}}));
    EXPECT_EQ(Table().cell(NumberColumn, 2), QStringLiteral("2"));
    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(Table().row(), 1);
}

TEST_F(DuplicatesTest, WhatDoesNotFitGoesToTheNoteAndWhatStillDoesNotFitKeepsItsRecord)
{
    const QString address1 = QString(60, u'а'), address2 = QString(60, u'б'), address3 = QString(90, u'в');
    SetRecords({{"Сидоров", address1, "", ""},
                {"Сидоров", address2, "", ""},
                {"Сидоров", address3, "", ""}});
    const MergePlan plan = MergeRecords({1, 2, 3});
    // The longest address leads; the next does not fit beside it and goes to
    // the note; the third finds no place at all and its record stays.
    EXPECT_EQ(plan.kept, (QList<int>{2}));
    EXPECT_EQ(plan.merged, (QList<int>{3}));
    const QList<QStringList> records = Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (QStringList{"Сидоров", address3, "", "Адрес: " + address1}));
    EXPECT_EQ(records[1], (QStringList{"Сидоров", address2, "", ""}));
    // Every text is still somewhere in the table.
    for (const QString &text : {address1, address2, address3}) {
        bool found = false;
        for (const QStringList &record : records)
            found = found || record.join(u'|').contains(text);
        EXPECT_TRUE(found) << text.left(3).toStdString();
    }
}

TEST_F(DuplicatesTest, TextsOneRecordAlreadyHoldsAreNotRepeated)
{
    SetRecords({{"Иванов Иван", "ул. Ленина, 5, кв. 3", "8 912 345 67 89 (моб.)", ""},
                {"иванов  иван", "Ленина, 5", "8 912 345 67 89", ""}});
    MergeRecords({1, 2});
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванов Иван", "ул. Ленина, 5, кв. 3", "8 912 345 67 89 (моб.)", ""}}));
}

TEST_F(DuplicatesTest, ATextInsideALongerWordOrNumberIsNotHeldByIt)
{
    // "Иванов" is not "Иванова", house 5 is not house 55.
    SetRecords({{"Иванова Мария", "ул. Ленина, 55", "22-33-44", ""}, {"Иванов", "Ленина, 5", "22-33-44", ""}});
    MergeRecords({1, 2});
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванова Мария; Иванов", "ул. Ленина, 55; Ленина, 5", "22-33-44", ""}}));
}

TEST_F(DuplicatesTest, ANumberWrittenAnotherWayIsNotRepeatedButAWordBesideItIsKept)
{
    SetRecords({{"Иванов", "", "8 (912) 345-67-89", ""},
                {"Иванов", "", "+7 912 345 67 89", ""},
                {"Иванов", "", "89123456789 дочь", ""}});
    MergeRecords({1, 2, 3});
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванов", "", "8 (912) 345-67-89; 89123456789 дочь", ""}}));
}

TEST_F(DuplicatesTest, AShortNumberBesideARepeatedOneIsKept)
{
    // "21-34" is too short to link records, but it is a number all the same.
    SetRecords({{"Иванов", "", "8 (912) 345-67-89 моб.", ""}, {"Иванов", "", "89123456789, 21-34", ""}});
    MergeRecords({1, 2});
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванов", "", "8 (912) 345-67-89 моб.; 89123456789, 21-34", ""}}));
}

TEST_F(DuplicatesTest, FewerThanTwoRecordsMergeNothing)
{
    SetRecords({{"Иванов", "", "", ""}, {"Иванов", "", "", ""}});
    IsSorted = true;
    EXPECT_TRUE(MergeRecords({1}).merged.isEmpty());
    EXPECT_TRUE(MergeRecords({2, 7}).merged.isEmpty()); // row 3 is the blank last row, 7 none at all
    EXPECT_EQ(Records().size(), 2);
    EXPECT_TRUE(IsSorted);
}

} // namespace
