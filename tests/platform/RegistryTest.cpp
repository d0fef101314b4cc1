/*
 * Exercises the per-user registry: creating and finding keys, setting and reading values, and on
 * Posix the text file behind it. That file has a lock, unreadable contents are moved aside, and
 * problems produce one-time notices. Each test points the store at a fresh temporary config
 * folder, and TakeRegistryNotice hands out a pending notice only once. The Posix cases also check
 * what reaches disk: the UTF-16LE text, reads without the lock, bounded waits for writers,
 * concurrent processes keeping each other's keys, and transactions writing only at Commit.
 */
#include "platform/Registry.h"

#include "platform/Unicode.h"
#include "support/LockHolder.h"
#include "support/ScopedEnv.h"
#include "support/Skip.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvel {
namespace {

using test::ReadBytes;
using test::ScopedEnv;
using test::TempDir;

// Encodes n as four little-endian bytes, e.g. 42 gives 2a 00 00 00, the layout QueryValue's bytes
// are compared against.
std::string dword(uint32_t n) {
    std::string data;
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>((n >> (8 * i)) & 0xFF);
    return data;
}

#ifndef _WIN32
std::vector<std::string> entriesOf(const std::string& folder) {
    // Names starting with '.' are skipped, which drops "." and ".." and any hidden file; a folder
    // that cannot be opened gives an empty list.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}
#endif

class RegistryStore : public ::testing::Test {
  protected:
    TempDir Home;
    // Members are initialized in declaration order, so Home exists before the registry is pointed
    // at its config folder and before Folder and File are derived from it.
    test::ScopedRegistry Registry{Home.file("config")};
    std::string Folder = Home.file("config/Oblenda");
    std::string File = Folder + "/registry.reg";

    void TearDown() override {
        std::error_code ignored;
        // Some tests make Folder read-only (0500); giving the owner full rights back lets the
        // temporary folder be removed, and the error code absorbs the case where Folder was never
        // made.
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, ignored);
        // Taking any notice left unread keeps it from reaching the next test's checks.
        TakeRegistryNotice();
    }
};

TEST_F(RegistryStore, CreatesKeysWithTheirParentsAndKeepsValues) {
#ifdef _WIN32
    EXPECT_EQ(RegistryFilePath(), u"") << "the registry is no file of ours";
#else
    EXPECT_EQ(RegistryFilePath(), U16(File));
#endif
    // Opening never creates: the key is absent until Create.
    EXPECT_FALSE(RegistryKey::Open(u"Software\\Oblenda\\Tarvel Updater"));
    std::optional<RegistryKey> key = RegistryKey::Create(u"Software\\Oblenda\\Tarvel Updater");
    ASSERT_TRUE(key);
    // A new key is in the file before any value is set.
    EXPECT_TRUE(RegistryKey::Open(u"Software\\Oblenda\\Tarvel Updater"));
    // Names match without regard to case, and Create also made the parent keys, so a lower-case
    // prefix opens.
    EXPECT_TRUE(RegistryKey::Open(u"software\\oblenda"));
    ASSERT_TRUE(key->SetValue(u"Left", kRegDword, dword(42)));

    std::optional<RegistryKey> again = RegistryKey::Open(u"SOFTWARE\\Oblenda\\tarvel updater");
    ASSERT_TRUE(again);
    // Value names match without regard to case too, and a value never set gives nothing.
    std::optional<RegistryData> left = again->QueryValue(u"left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Type, kRegDword);
    EXPECT_EQ(left->Bytes, dword(42));
    EXPECT_FALSE(again->QueryValue(u"Top"));
    TARVEL_SKIP_ON_WINDOWS("the registry keeps no text of ours to look at");

    // The file is UTF-16LE text; its first two bytes are skipped before decoding, and each line
    // ends in CRLF. A parent key gets a section of its own, and a dword is written as eight
    // lower-case hex digits, 42 as 0000002a.
    std::string text = Utf16ToUtf8(Utf16LEToUtf16(ReadBytes(File).substr(2)));
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Oblenda\\Tarvel Updater]\r\n"
                        "\"Left\"=dword:0000002a\r\n"),
              std::string::npos);
}

TEST_F(RegistryStore, WithoutAnyFolderNothingOpensOrIsCreated) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    // With XDG_CONFIG_HOME and HOME both empty there is no folder to keep the store in: the path
    // is empty and every open or create fails.
    ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    ScopedEnv noHome("HOME", "");
    EXPECT_EQ(RegistryFilePath(), u"");
    EXPECT_FALSE(RegistryKey::Create(u"Software\\X"));
    EXPECT_FALSE(RegistryKey::Open(u"Software"));
#endif
}

TEST_F(RegistryStore, UnreadableFileIsMovedAsideNotOverwritten) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    const std::string garbage = "this is not a registry file\r\n";
    Home.write("config/Oblenda/registry.reg", garbage);

    // The unreadable file makes the open fail, and it is renamed to a name starting
    // "registry.reg.corrupt-" with its bytes unchanged.
    EXPECT_FALSE(RegistryKey::Open(u"Software"));
    std::vector<std::string> names = entriesOf(Folder);
    std::string aside;
    for (const std::string& name : names)
        if (name.starts_with("registry.reg.corrupt-"))
            aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(Folder + "/" + aside), garbage);
    EXPECT_FALSE(test::PathExists(File));

    // The notice names both the original path and where the file went, and it is handed out once
    // only.
    std::optional<std::u16string> notice = TakeRegistryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(U16(File)), std::u16string::npos);
    EXPECT_NE(notice->find(U16(Folder + "/" + aside)), std::u16string::npos);
    EXPECT_FALSE(TakeRegistryNotice()) << "the user is told once";

    // With the damaged file out of the way a new store is written, the moved copy stays untouched,
    // and no second notice follows.
    std::optional<RegistryKey> key = RegistryKey::Create(u"Software\\T");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->SetValue(u"x", kRegDword, dword(1)));
    EXPECT_EQ(ReadBytes(Folder + "/" + aside), garbage);
    EXPECT_FALSE(TakeRegistryNotice());
#endif
}

TEST_F(RegistryStore, UnreadableFileThatCannotMoveIsLeftAloneAndToldOnce) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    const std::string garbage = "\xFF\xFE garbage";
    Home.write("config/Oblenda/registry.reg", garbage);
    // The lock file is made before the folder turns read-only (0500), so it already exists;
    // renaming the damaged file aside then fails with the permission error the notice reports.
    Home.write("config/Oblenda/registry.reg.lock", "");
    ASSERT_EQ(::chmod(Folder.c_str(), 0500), 0);
    EXPECT_FALSE(RegistryKey::Create(u"Software\\T"));
    std::optional<std::u16string> notice = TakeRegistryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(U16("\"" + File + "\" could not be read (")), std::u16string::npos)
        << Utf16ToUtf8(*notice);
    EXPECT_NE(notice->find(u"nor moved aside (Permission denied)"), std::u16string::npos)
        << Utf16ToUtf8(*notice);
    // After the notice, later opens fail without a new notice, and the file keeps its bytes.
    EXPECT_FALSE(RegistryKey::Open(u"Software"));
    EXPECT_FALSE(TakeRegistryNotice()) << "the user is told once";
    EXPECT_EQ(ReadBytes(File), garbage);
#endif
}

// Whatever stands in the store's place that no read can get a store from
// is moved aside like a damaged file: the user is told once, and the store
// works again.
TEST_F(RegistryStore, NoFileInTheStoresPlaceIsMovedAsideAndToldOnce) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    namespace fs = std::filesystem;
    struct Case {
        const char* Name;
        void (*Make)(const std::string& file);
        const char* Reason;
        bool (*IsKept)(const fs::path& aside);
    };
    // Each case puts something in the file's place that cannot be read as the store, paired with
    // the system's error text that the notice must carry; the link case links the name to itself.
    // IsKept checks that what was moved aside is still the same kind of entry.
    const Case cases[] = {
        {"folder", [](const std::string& file) { fs::create_directory(file); }, "Is a directory",
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"named pipe", [](const std::string& file) { ::mkfifo(file.c_str(), 0600); },
         "No such device or address", [](const fs::path& p) { return fs::is_fifo(p); }},
        {"link loop",
         [](const std::string& file) { fs::create_symlink(fs::path(file).filename(), file); },
         "Too many levels of symbolic links", [](const fs::path& p) { return fs::is_symlink(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir home;
        // A fresh home per case keeps the store, the moved-aside entry and the notice of one case
        // from affecting the next.
        ScopedEnv config("XDG_CONFIG_HOME", home.path());
        const std::string folder = home.file("Oblenda");
        const std::string file = folder + "/registry.reg";
        fs::create_directory(folder);
        c.Make(file);

        EXPECT_FALSE(RegistryKey::Open(u"Software"));
        std::optional<std::u16string> notice = TakeRegistryNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find(U16("could not be read (" + std::string(c.Reason) + ")")),
                  std::u16string::npos)
            << Utf16ToUtf8(*notice);
        EXPECT_FALSE(TakeRegistryNotice()) << "the user is told once";

        std::optional<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("registry.reg.corrupt-"))
                aside = entry.path();
        ASSERT_TRUE(aside);
        EXPECT_TRUE(c.IsKept(*aside)) << "moved, not removed";
        EXPECT_NE(notice->find(U16(aside->string())), std::u16string::npos);

        std::optional<RegistryKey> key = RegistryKey::Create(u"Software\\T");
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->SetValue(u"x", kRegDword, dword(1)));
        // After the recovery the path holds an ordinary file again.
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_FALSE(TakeRegistryNotice());
    }
#endif
}

// Another instance (or anything else) holding the store's lock is waited for
// a few seconds, then the change is given up and the user told once; reading
// needs no lock.
TEST_F(RegistryStore, ALockHeldElsewhereIsWaitedForAFewSecondsOnly) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    // The store exists and holds x before the lock is taken elsewhere.
    std::optional<RegistryKey> made = RegistryKey::Create(u"Software\\T");
    ASSERT_TRUE(made && made->SetValue(u"x", kRegDword, dword(5)));
    test::LockHolder holder(Folder + "/registry.reg.lock");
    ASSERT_TRUE(holder.held());

    // Reading goes on while the lock is held.
    std::optional<RegistryKey> read = RegistryKey::Open(u"Software\\T");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->QueryValue(u"x"));

    using Clock = std::chrono::steady_clock;
    // Create needs the lock: it waits for a bounded time, between 2 and 6 seconds here, then gives
    // up with a notice naming the locked file.
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(RegistryKey::Create(u"Software\\U"));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(2));
    EXPECT_LE(waited, std::chrono::seconds(6));
    std::optional<std::u16string> notice = TakeRegistryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(U16("\"" + File + "\" is locked by another program")),
              std::u16string::npos)
        << Utf16ToUtf8(*notice);

    // A further write that fails under the same held lock gives no second notice.
    EXPECT_FALSE(read->SetValue(u"y", kRegDword, dword(6)));
    EXPECT_FALSE(TakeRegistryNotice()) << "the user is told once";

    holder.Release();
    // Once the lock is released, the same handle writes again, and a fresh open sees the value.
    EXPECT_TRUE(read->SetValue(u"y", kRegDword, dword(6)));
    EXPECT_TRUE(RegistryKey::Open(u"Software\\T")->QueryValue(u"y"));
#endif
}

// A damaged file is moved aside under the lock; with the lock held
// elsewhere it is left as it is, and the start goes on without it.
TEST_F(RegistryStore, ADamagedFileWhoseLockIsHeldElsewhereIsLeftAsItIs) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    const std::string garbage = "not a registry file\r\n";
    Home.write("config/Oblenda/registry.reg", garbage);
    test::LockHolder holder(Folder + "/registry.reg.lock");
    ASSERT_TRUE(holder.held());
    // Under the held lock the unreadable file is neither moved aside nor replaced. The notice
    // states both the lock and the read failure, and the folder keeps only the store and its lock
    // file.
    EXPECT_FALSE(RegistryKey::Open(u"Software"));
    std::optional<std::u16string> notice = TakeRegistryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(U16("\"" + File + "\" is locked by another program, and it could not "
                               "be read (")),
              std::u16string::npos)
        << Utf16ToUtf8(*notice);
    EXPECT_NE(notice->find(u"so it was left as it is"), std::u16string::npos);
    EXPECT_EQ(ReadBytes(File), garbage);
    std::vector<std::string> names = entriesOf(Folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
#endif
}

// A store kept elsewhere and linked into place is written through the link.
TEST_F(RegistryStore, LinkedStoreIsWrittenThroughAndTheLinkStays) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoStoreFile;
#else
    ASSERT_TRUE(RegistryKey::Create(u"Software\\T"));
    const std::string kept = Home.file("dotfiles/registry.reg");
    Home.write("dotfiles/registry.reg", ReadBytes(File));
    ASSERT_EQ(::unlink(File.c_str()), 0);
    // The store file is replaced with a link to a copy kept in dotfiles.
    std::filesystem::create_symlink(kept, File);
    std::optional<RegistryKey> key = RegistryKey::Open(u"Software\\T");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue(u"x", kRegDword, dword(7)));
    // Writing leaves the link in place and changes its target; the target's folder gains no other
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(File));
    EXPECT_NE(ReadBytes(kept).find(Utf16ToUtf16LE(u"\"x\"=dword:00000007")), std::string::npos);
    EXPECT_EQ(entriesOf(Home.file("dotfiles")), std::vector<std::string>{"registry.reg"});
#endif
}

TEST_F(RegistryStore, ConcurrentWritersKeepEachOthersKeys) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry itself serialises the writers of all processes on Windows";
#else
    // Three forked processes each create 25 keys, and all 75 values must survive; worker w writes
    // w*100+i under key i, so worker 2's key 7 holds 207.
    constexpr int kWriters = 3;
    constexpr int kKeysEach = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kKeysEach; ++i) {
                std::u16string path =
                    U16("Software\\W" + std::to_string(w) + "\\K" + std::to_string(i));
                std::optional<RegistryKey> key = RegistryKey::Create(path);
                // Any failed create or set makes the child exit with 1; _exit ends the child
                // without running atexit handlers or flushing the stdio buffers it copied from the
                // parent.
                ok = ok && key && key->SetValue(u"n", kRegDword, dword(uint32_t(w * 100 + i)));
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Each child must have exited normally with status 0 before the keys are read back.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeysEach; ++i) {
            std::string path = "Software\\W" + std::to_string(w) + "\\K" + std::to_string(i);
            std::optional<RegistryKey> key = RegistryKey::Open(U16(path));
            ASSERT_TRUE(key) << path;
            std::optional<RegistryData> n = key->QueryValue(u"n");
            ASSERT_TRUE(n) << path;
            EXPECT_EQ(n->Bytes, dword(uint32_t(w * 100 + i)));
        }
    }
#endif
}

TEST_F(RegistryStore, WriteThroughAnOldHandleKeepsOtherChanges) {
    std::optional<RegistryKey> first = RegistryKey::Create(u"Software\\T");
    std::optional<RegistryKey> second = RegistryKey::Create(u"Software\\T");
    ASSERT_TRUE(first && second);
    // first and second are open on the same key; second's write must not drop the value first
    // wrote.
    ASSERT_TRUE(first->SetValue(u"a", kRegDword, dword(1)));
    ASSERT_TRUE(second->SetValue(u"b", kRegDword, dword(2)));
    std::optional<RegistryKey> reopened = RegistryKey::Open(u"Software\\T");
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->QueryValue(u"a"));
    EXPECT_TRUE(reopened->QueryValue(u"b"));
}

TEST_F(RegistryStore, TransactionWritesItsChangesOnceAtCommit) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry stores each value as it is set on Windows";
#else
    {
        std::optional<RegistryKey> key = RegistryKey::Create(u"Software\\T");
        ASSERT_TRUE(key && key->SetValue(u"a", kRegDword, dword(1)));
    }
    // A snapshot of the file after an ordinary write, to show the transaction changes nothing
    // before Commit.
    const std::string before = ReadBytes(File);
    {
        std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
        ASSERT_TRUE(change);
        EXPECT_TRUE(change->CreateKey(u"Software\\New"));
        // Key paths match without regard to case inside the transaction too, and a value under
        // Software\Made\X creates the missing keys on its way.
        EXPECT_TRUE(change->SetValue(u"software\\t", u"b", kRegDword, dword(2)));
        EXPECT_TRUE(change->SetValue(u"Software\\Made\\X", u"c", kRegDword, dword(3)));
        // A value name with a line break and a key path with an empty part (two backslashes in a
        // row) are refused, and the transaction goes on.
        EXPECT_FALSE(change->SetValue(u"Software\\T", u"line\nbreak", kRegDword, dword(4)));
        EXPECT_FALSE(change->CreateKey(u"Software\\\\Empty"));
        // The transaction's own queries see its uncommitted values, with names matched without
        // regard to case.
        std::optional<RegistryData> b = change->QueryValue(u"Software\\T", u"B");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Bytes, dword(2));
        EXPECT_TRUE(change->OpenKey(u"Software\\Made"));
        EXPECT_EQ(ReadBytes(File), before) << "nothing is written before Commit";
        ASSERT_TRUE(change->Commit());
    }
    std::optional<RegistryKey> t = RegistryKey::Open(u"Software\\T");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->QueryValue(u"a"));
    EXPECT_TRUE(t->QueryValue(u"b"));
    EXPECT_TRUE(RegistryKey::Open(u"Software\\New"));
    std::optional<RegistryKey> x = RegistryKey::Open(u"Software\\Made\\X");
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->QueryValue(u"c"));
#endif
}

TEST_F(RegistryStore, TransactionWithoutCommitOrThatFailsLeavesTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry stores each value as it is set on Windows";
#else
    {
        std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
        ASSERT_TRUE(change);
        // Committing with nothing changed writes no file at all.
        ASSERT_TRUE(change->Commit());
    }
    EXPECT_FALSE(test::PathExists(File)) << "no change, no file";

    ASSERT_TRUE(RegistryKey::Create(u"Software\\T"));
    const std::string before = ReadBytes(File);
    {
        std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
        ASSERT_TRUE(change);
        // Leaving the block destroys the transaction without Commit, so the value never reaches
        // the file.
        ASSERT_TRUE(change->SetValue(u"Software\\T", u"dropped", kRegDword, dword(1)));
    }
    EXPECT_EQ(ReadBytes(File), before);

    std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
    ASSERT_TRUE(change);
    ASSERT_TRUE(change->SetValue(u"Software\\T", u"refused", kRegDword, dword(1)));
    // The folder is made read-only before Commit, so the write fails and the file keeps its
    // earlier bytes.
    ASSERT_EQ(::chmod(Folder.c_str(), 0500), 0);
    EXPECT_FALSE(change->Commit());
    EXPECT_EQ(ReadBytes(File), before);
#endif
}

} // namespace
} // namespace tarvel
