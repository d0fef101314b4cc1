// What a path names, with the system's reason where that cannot be told.
#include "platform/EntryKind.h"

#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "support/NamedPipe.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvel {
namespace {

#ifdef _WIN32
// Pipes live in \\.\pipe\ and the reserved names (NUL, CON) anywhere name
// devices: neither is opened to be looked at.
TEST(EntryKind, KindsAndReasons) {
    test::TempDir dir;
    dir.write("File.ini", "x");
    std::filesystem::create_directory(std::filesystem::path(dir.file16("folder")));
    test::NamedPipe pipe(dir.file("pipe"));
    EXPECT_EQ(KindOfEntry(dir.file16("File.ini")), EntryKind::File);
    EXPECT_EQ(KindOfEntry(dir.file16("file.INI")), EntryKind::File) << "case resolved";
    EXPECT_EQ(KindOfEntry(dir.file16("folder")), EntryKind::Folder);
    EXPECT_EQ(KindOfEntry(U16(pipe.path())), EntryKind::Other);
    EXPECT_EQ(KindOfEntry(dir.file16("NUL")), EntryKind::Other);
    EXPECT_EQ(KindOfEntry(u"CON"), EntryKind::Other);
    EXPECT_EQ(KindOfEntry(dir.file16("missing")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(dir.file16("missing\\below")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(dir.file16("File.ini\\below")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(u""), EntryKind::Missing);
    EXPECT_FALSE(pipe.ReleasedAReader()) << "the pipe was opened";

    // A name no file can have: the system's reason, not "missing".
    const Result<EntryKind> wildcard = KindOfEntry(dir.file16("a*b"));
    ASSERT_FALSE(wildcard);
    EXPECT_NE(wildcard.error().WindowsCode, 0);
    EXPECT_FALSE(wildcard.error().Message.empty());
    const Result<EntryKind> tooLong = KindOfEntry(dir.file16(std::string(300, 'n')));
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().WindowsCode, 206) << "ERROR_FILENAME_EXCED_RANGE";
}

// A name with a lone surrogate, which the wide API takes as it is, is looked
// at under that name.
TEST(EntryKind, NamesWithLoneSurrogates) {
    test::TempDir dir;
    const std::u16string name = dir.path16() + u"\\caf\xD800.ini";
    if (!WriteWholeFile(name, "x"))
        TARVEL_SKIP_UNDER_WINE(test::kNoLoneSurrogateNames);
    ASSERT_TRUE(FileExists(name));
    EXPECT_EQ(KindOfEntry(name), EntryKind::File);
    EXPECT_EQ(KindOfEntry(FileNameFromBytes(FileNameToBytes(name))), EntryKind::File);
    EXPECT_EQ(KindOfEntry(dir.path16() + u"\\caf\xDC00.ini"), EntryKind::Missing);
}
#else
TEST(EntryKind, KindsAndReasons) {
    test::TempDir dir;
    dir.write("File.ini", "x");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
    EXPECT_EQ(KindOfEntry(dir.file16("File.ini")), EntryKind::File);
    EXPECT_EQ(KindOfEntry(dir.file16("file.INI")), EntryKind::File) << "case resolved";
    EXPECT_EQ(KindOfEntry(dir.file16("folder")), EntryKind::Folder);
    EXPECT_EQ(KindOfEntry(dir.file16("pipe")), EntryKind::Other);
    EXPECT_EQ(KindOfEntry(dir.file16("missing")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(dir.file16("File.ini/below")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(u""), EntryKind::Missing);

    const Result<EntryKind> loop = KindOfEntry(dir.file16("loop"));
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error().Errno, ELOOP);
    const Result<EntryKind> tooLong = KindOfEntry(dir.file16(std::string(300, 'n')));
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().Errno, ENAMETOOLONG);
}

// A name that is not UTF-8 is looked at by its own bytes.
TEST(EntryKind, NamesInOtherBytes) {
    test::TempDir dir;
    dir.write("caf\xE9.ini", "x");
    ASSERT_EQ(::mkfifo(dir.file("pip\xE9").c_str(), 0644), 0);
    EXPECT_EQ(KindOfEntry(FileNameFromBytes(dir.file("caf\xE9.ini"))), EntryKind::File);
    EXPECT_EQ(KindOfEntry(FileNameFromBytes(dir.file("pip\xE9"))), EntryKind::Other);
}
#endif

} // namespace
} // namespace tarvel
