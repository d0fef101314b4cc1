// What a path names, with the system's reason where that cannot be told.
#include "platform/EntryKind.h"

#include "platform/Unicode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {
namespace {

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

} // namespace
} // namespace tarvel
