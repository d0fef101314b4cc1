/*
 * Pins how a path splits into folder, name and head under both separator styles, how two parts are
 * joined, and which paths count as relative. The same inputs run through both styles. The tables
 * show that backslashes and colons matter only in the Windows style, and '/' only in the Posix
 * style.
 */
#include "platform/Paths.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

using namespace tarvel;

namespace {

struct PathCase {
    std::u16string_view Path;
    PathStyle Style;
    std::u16string_view Dir;  // ExtractFileDir
    std::u16string_view Name; // ExtractFileName
    std::u16string_view Head; // ExtractFilePath
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

} // namespace

TEST_P(PathPartsTest, SplitsIntoFolderAndName) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ExtractFileDir(c.Path, c.Style), c.Dir);
    EXPECT_EQ(ExtractFileName(c.Path, c.Style), c.Name);
    EXPECT_EQ(ExtractFilePath(c.Path, c.Style), c.Head);
}

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// In the Windows style a colon ends the head like a separator. Dir drops the last separator only
// when something other than a separator or colon stands before it: C:\app.exe keeps C:\, and a\\b
// keeps a\\, while \app.exe gives an empty Dir.
INSTANTIATE_TEST_SUITE_P(
    Windows, PathPartsTest,
    ::testing::Values(
        PathCase{u"C:\\Program Files\\Sample\\app.exe", W, u"C:\\Program Files\\Sample", u"app.exe",
                 u"C:\\Program Files\\Sample\\"},
        PathCase{u"C:\\app.exe", W, u"C:\\", u"app.exe", u"C:\\"},
        PathCase{u"\\\\server\\share\\app.exe", W, u"\\\\server\\share", u"app.exe",
                 u"\\\\server\\share\\"},
        PathCase{u"app.exe", W, u"", u"app.exe", u""},
        PathCase{u"C:app.exe", W, u"C:", u"app.exe", u"C:"},
        // A leading backslash has nothing before it to keep it.
        PathCase{u"\\app.exe", W, u"", u"app.exe", u"\\"},
        PathCase{u"\\\\app.exe", W, u"\\\\", u"app.exe", u"\\\\"},
        PathCase{u":app.exe", W, u":", u"app.exe", u":"},
        // '/' is no separator in the Windows style.
        PathCase{u"/app.exe", W, u"", u"/app.exe", u""},
        PathCase{u"/a/b/c.exe", W, u"", u"/a/b/c.exe", u""},
        PathCase{u"a//b", W, u"", u"a//b", u""},
        PathCase{u"a\\\\b", W, u"a\\\\", u"b", u"a\\\\"},
        PathCase{u"C:\\dir\\", W, u"C:\\dir", u"", u"C:\\dir\\"},
        PathCase{u"", W, u"", u"", u""}));

// In the Posix style only '/' separates, so every Windows-shaped path is a single name; unlike the
// Windows style, a lone leading '/' stays as the folder "/".
INSTANTIATE_TEST_SUITE_P(
    Posix, PathPartsTest,
    ::testing::Values(
        PathCase{u"C:\\Program Files\\Sample\\app.exe", P, u"", u"C:\\Program Files\\Sample\\app.exe",
                 u""},
        PathCase{u"C:\\app.exe", P, u"", u"C:\\app.exe", u""},
        PathCase{u"\\\\server\\share\\app.exe", P, u"", u"\\\\server\\share\\app.exe", u""},
        PathCase{u"app.exe", P, u"", u"app.exe", u""},
        PathCase{u"C:app.exe", P, u"", u"C:app.exe", u""},
        PathCase{u"/app.exe", P, u"/", u"app.exe", u"/"},
        PathCase{u"/a/b/c.exe", P, u"/a/b", u"c.exe", u"/a/b/"},
        PathCase{u"a//b", P, u"a//", u"b", u"a//"},
        PathCase{u"/a/", P, u"/a", u"", u"/a/"},
        PathCase{u"", P, u"", u"", u""}));

TEST(JoinPath, PutsTheStyleSeparatorBetween) {
    EXPECT_EQ(JoinPath(u"C:\\dir", u"a.ini", W), u"C:\\dir\\a.ini");
    EXPECT_EQ(JoinPath(u"/dir", u"a.ini", P), u"/dir/a.ini");
    // No check is made for a trailing separator: a folder already ending in '/' yields a doubled
    // one.
    EXPECT_EQ(JoinPath(u"/dir/", u"a.ini", P), u"/dir//a.ini");
}

TEST(IsRelativePath, OnlyPathsTakenFromTheCurrentFolder) {
    // An empty path is relative in neither style. In the Windows style a drive, a leading
    // backslash or a leading '/' makes a path non-relative, even the drive-relative C:app.exe. In
    // the Posix style only a leading '/' does, so C:\app.exe counts as relative.
    const struct {
        std::u16string_view Path;
        PathStyle Style;
        bool Relative;
    } cases[] = {
        {u"dist/app.exe", P, true},  {u"../dist/app.exe", P, true},
        {u"app.exe", P, true},       {u"C:\\app.exe", P, true},
        {u"/opt/app.exe", P, false}, {u"", P, false},
        {u"dist\\app.exe", W, true}, {u"..\\app.exe", W, true},
        {u"C:\\app.exe", W, false},  {u"C:app.exe", W, false},
        {u"\\app.exe", W, false},    {u"\\\\server\\share\\a.exe", W, false},
        {u"/app.exe", W, false},     {u"", W, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Path));
        EXPECT_EQ(IsRelativePath(c.Path, c.Style), c.Relative);
    }
}
