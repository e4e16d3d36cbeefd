// File names: extensions and the extension a name is given.
#include "platform/FileNames.h"

#include <gtest/gtest.h>

// A dot counts only if no slash, backslash or colon comes after it, so "dir.v/book" and "c.d:book"
// have no extension. The dot belongs to the result: "book." gives ".", and a name that starts with
// its only dot is extension from end to end.
TEST(FileNames, ExtensionIsTheTextFromTheLastDotUnlessASeparatorFollows)
{
    const struct {
        const char *name;
        const char *extension;
    } cases[] = {
        {"book.vdb", ".vdb"},      {"/home/u/Book.DOC", ".DOC"}, {"archive.tar.xls", ".xls"},
        {"book", ""},              {"dir.v/book", ""},           {"dir.v\\book", ""},
        {"c.d:book", ""},          {"book.", "."},               {".hidden", ".hidden"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
}

TEST(FileNames, OnlyLettersAToZAreLowerCased)
{
    // The Cyrillic capital must survive; a locale-aware lower-casing would change it too.
    EXPECT_EQ(LowerAsciiLetters(QStringLiteral(".DOC Файл.XLS")), QStringLiteral(".doc Файл.xls"));
}

TEST(FileNames, EnsureExtensionAddsTheExtensionUnlessTheNameHasIt)
{
    // The comparison ignores case, so "Book.VDB" stays as written. A different extension is kept
    // and the new one goes after it.
    const struct {
        const char *name;
        const char *expected;
    } cases[] = {
        {"book", "book.vdb"},
        {"book.vdb", "book.vdb"},
        {"Book.VDB", "Book.VDB"},
        {"book.txt", "book.txt.vdb"},
        {"book.dat", "book.dat.vdb"},
        {"dir.v/book", "dir.v/book.vdb"},
        {"dir.vdb/book", "dir.vdb/book.vdb"},
        {"c:book", "c:book.vdb"},
        {"", ".vdb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EnsureExtension(QString::fromUtf8(c.name), ".vdb"), QString::fromUtf8(c.expected)) << c.name;
}
