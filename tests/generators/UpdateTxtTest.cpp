/*
 * Drives CreateUpdateTxt through scripted dialogs and checks the bytes it leaves on disk, the
 * messages it shows and the field it asks the window to focus. The fixture holds a request built
 * on the worked example, a temporary folder, a 1252 ANSI page and a window that counts focus
 * requests; each run queues its save-dialog answer before the call. The cases cover the exact
 * output with and without legacy lines, the warnings raised before any dialog, refusal of line
 * breaks, and many ways the write can fail. Each failure case checks that an existing file keeps
 * its bytes and that no extra file is left in the folder.
 */
#include "generators/UpdateTxt.h"

#include "core/Captions.h"
#include "core/ProductSettings.h"
#include "core/SingleLineText.h"
#include "platform/Error.h"
#include "platform/Unicode.h"
#include "support/AnsiPage.h"
#include "support/ErrorText.h"
#include "support/FileSizeLimit.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/ScriptedDialogs.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using namespace std::string_literals;

// Section lines are numbered from 0; an empty line between sections gives no key, section [1.0]
// starts again at 0, and every section ends with a blank line.
const Lines kWorkedExample{u"[1.1]", u"Added new features", u"Fixed some bugs", u"",
                           u"[1.0]", u"Added new features", u"Fixed some bugs"};

// The [Update] header takes Version from NewVersion and URL from DownloadLink.
const std::string kWorkedIni = "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
                               "[1.1]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n"
                               "[1.0]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n";

// Counts the focus moves the runs ask for; only the update address is ever
// at fault.
class FakeWindow {
  public:
    int Focused = 0;
    // Any field other than UpdateURL asked for focus fails the test.
    void Record(const UpdateTxtOutcome& outcome) {
        if (!outcome.Focus)
            return;
        EXPECT_EQ(*outcome.Focus, SettingField::UpdateURL);
        ++Focused;
    }
};

using test::FileSizeLimit;

class CreateUpdateTxtTest : public testing::Test {
  protected:
    // Holds the ANSI page at 1252 for each test; Utf8CodePageWritesTheMark sets 65001 for its own
    // scope.
    test::AnsiPage Page{1252};
    test::TempDir Dir;
    test::ScriptedDialogs Dialogs;
    FakeWindow Window;
    UpdateTxtRequest Request;

    // A request that passes every check, with no legacy lines; each test changes only the fields
    // it studies.
    CreateUpdateTxtTest() {
        Request.UpdateUrl = u"https://www.host.test/files/update.txt";
        Request.NewVersion = u"1.1";
        Request.DownloadLink = u"D";
        Request.WhatsNewLines = kWorkedExample;
        Request.WhatsNewEmpty = false;
        Request.SupportOldVer = false;
        Request.WindowCaption = std::u16string(kMainWindowCaption);
    }

    // Runs the operation with the save dialog answering `path`.
    void RunSavingTo(const std::string& path) {
        // The answer must be queued before the call, because the dialog is asked for during it.
        Dialogs.SaveAnswers.push_back(U16(path));
        Window.Record(CreateUpdateTxt(Request, Dialogs));
    }

    // Lists one folder, not recursively, so a leftover temporary or backup file beside update.txt
    // would show.
    std::set<std::string> Entries(const std::string& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Requires exactly one message, with the main window caption and only an Ok button.
    void ExpectOnlyMessage(const std::u16string& text, MessageIcon icon) {
        std::vector<MessageRequest> messages = Dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(messages[0].Text), Utf16ToUtf8(text));
        EXPECT_EQ(messages[0].Icon, icon);
        EXPECT_EQ(messages[0].Caption, kMainWindowCaption);
        EXPECT_EQ(messages[0].Buttons, MessageButtons::Ok);
    }
};

TEST_F(CreateUpdateTxtTest, WritesTheWorkedExampleByteForByte) {
    struct Case {
        const char* Name;
        Lines WhatsNew;
        bool Empty;
        bool Legacy;
        std::string Expected;
    };
    const std::string gapIni = "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
                               "[1.1]\r\n0=Added new features\r\n2=Fixed some bugs\r\n\r\n";
    const Lines gap{u"[1.1]", u"Added new features", u"", u"Fixed some bugs"};
    // An empty line inside a section keeps its number, so the gap case ends "0=", "2=". Legacy
    // lines put every box line followed by %n, trailing one included, between the link and a blank
    // line. A box of only empty lines writes no INI section, and an empty box writes an empty
    // legacy line.
    const Case cases[] = {
        {"worked example", kWorkedExample, false, false, kWorkedIni},
        {"worked example with legacy lines", kWorkedExample, false, true,
         "1.1\r\nD\r\n[1.1]%nAdded new features%nFixed some bugs%n%n[1.0]%nAdded new "
         "features%nFixed some bugs%n\r\n\r\n" +
             kWorkedIni},
        {"empty line inside a section", gap, false, false, gapIni},
        {"empty line inside a section with legacy lines", gap, false, true,
         "1.1\r\nD\r\n[1.1]%nAdded new features%n%nFixed some bugs%n\r\n\r\n" + gapIni},
        {"empty box with legacy lines",
         {},
         true,
         true,
         "1.1\r\nD\r\n\r\n\r\n[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"},
        {"only line breaks with legacy lines",
         {u"", u""},
         false,
         true,
         "1.1\r\nD\r\n%n%n\r\n\r\n[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared so that Requests[0] is this case's save dialog.
        Dialogs.Requests.clear();
        Request.WhatsNewLines = c.WhatsNew;
        Request.WhatsNewEmpty = c.Empty;
        Request.SupportOldVer = c.Legacy;
        const std::string path = Dir.file("update.txt");
        RunSavingTo(path);
        EXPECT_EQ(test::ReadBytes(path), c.Expected);
        // The same request through UpdateTxtBytes must give exactly what the dialog path wrote.
        EXPECT_EQ(UpdateTxtBytes(Request), c.Expected) << "the bytes the command line writes";

        ASSERT_FALSE(Dialogs.Requests.empty());
        const auto* save = std::get_if<SaveFileRequest>(&Dialogs.Requests[0]);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->FileName, u"update.txt");
        ExpectOnlyMessage(u"Saved in:\r\n" + U16(path) +
                              u"\r\n\r\nNow you neeed to upload this file \"update.txt\" at "
                              u"your website:\r\nhttps://www.host.test/files/update.txt",
                          MessageIcon::Information);
    }
    // No case asks for focus, and after six saves to one path only update.txt remains.
    EXPECT_EQ(Window.Focused, 0);
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, WarnsBeforeAskingForAFile) {
    const std::u16string urlWarning =
        u"Please enter the correct URL of Update Information File (location of the "
        u"\"update.txt\" file at your website).\r\nExample: " +
        std::u16string(kExampleUpdateUrl);
    const std::u16string fieldsWarning =
        u"Please enter a new version number and a link to download it.";
    struct Case {
        const char* Name;
        std::u16string Url, Version, Link;
        std::u16string Warning; // empty: no warning, the dialog comes
        int Focused;
    };
    // The address is checked first, and only its warning moves the focus; a missing version or
    // link warns without focus. A single space fills a field.
    const Case cases[] = {
        {"empty address", u"", u"1.1", u"D", urlWarning, 1},
        {"placeholder address", std::u16string(kDefaultUpdateUrl), u"1.1", u"D", urlWarning, 1},
        {"address checked before the fields", u"", u"", u"", urlWarning, 1},
        {"empty version", u"https://h.test/u.txt", u"", u"D", fieldsWarning, 0},
        {"empty link", u"https://h.test/u.txt", u"1.1", u"", fieldsWarning, 0},
        {"placeholder in another case passes", u"https://www.Example-vendor.test/update.txt",
         u"1.1", u"D", u"", 0},
        {"spaces only pass", u" ", u" ", u" ", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Requests.clear();
        Window.Focused = 0;
        Request.UpdateUrl = c.Url;
        Request.NewVersion = c.Version;
        Request.DownloadLink = c.Link;
        // A case that passes every check reaches the save dialog and cancels there, so exactly one
        // request is recorded and nothing is written.
        if (c.Warning.empty())
            Dialogs.SaveAnswers.push_back(std::nullopt); // cancel at the dialog
        Window.Record(CreateUpdateTxt(Request, Dialogs));
        EXPECT_EQ(Window.Focused, c.Focused);
        ASSERT_EQ(Dialogs.Requests.size(), 1u);
        if (c.Warning.empty()) {
            EXPECT_TRUE(std::holds_alternative<SaveFileRequest>(Dialogs.Requests[0]));
        } else {
            ExpectOnlyMessage(c.Warning, MessageIcon::Warning);
        }
    }
    EXPECT_TRUE(Entries(Dir.path()).empty());
}

// A line break would end the value's line: the rest would be read as keys
// of its own, a forged download link among them. Refused before anything is
// asked or written, an old file left as it was.
TEST_F(CreateUpdateTxtTest, AValueWithALineBreakWritesNothing) {
    // An old file and a queued answer are both in place, so a refusal that still asked or wrote
    // would show.
    const std::string path = Dir.write("update.txt", "old");
    struct Case {
        const char* Name;
        std::u16string UpdateTxtRequest::*Member;
        SettingField Field;
    };
    const Case cases[] = {
        {"version", &UpdateTxtRequest::NewVersion, SettingField::NewVersion},
        {"link", &UpdateTxtRequest::DownloadLink, SettingField::DownloadLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UpdateTxtRequest request = Request;
        request.*c.Member += u"\r\nURL=https://attacker.test/x.exe";
        Dialogs.Requests.clear();
        Dialogs.SaveAnswers = {U16(path)};
        const UpdateTxtOutcome outcome = CreateUpdateTxt(request, Dialogs);
        EXPECT_FALSE(outcome.Saved);
        EXPECT_EQ(outcome.Focus, c.Field);
        // Only the warning is shown and no save dialog; Focus names the faulty field, and
        // UpdateTxtLineBreak reports the same field without any dialog.
        ASSERT_EQ(Dialogs.Requests.size(), 1u) << "no save dialog";
        ExpectOnlyMessage(std::u16string(SingleLineFieldName(c.Field)) +
                              u" holds a line break, which would turn into keys of its own in "
                              u"\"update.txt\". Nothing was written; remove the line break first.",
                          MessageIcon::Warning);
        EXPECT_EQ(test::ReadBytes(path), "old");
        EXPECT_EQ(UpdateTxtLineBreak(request), c.Field);
    }
    UpdateTxtRequest request = Request;
    // A lone CR inside a changes line counts too and is reported as Changes; the untouched request
    // has none.
    request.WhatsNewLines.push_back(u"a\rb");
    EXPECT_EQ(UpdateTxtLineBreak(request), SettingField::Changes);
    EXPECT_EQ(UpdateTxtLineBreak(Request), std::nullopt);
}

TEST_F(CreateUpdateTxtTest, CancelWritesNothing) {
    const std::string old = Dir.write("update.txt", "old content\r\n");
    Request.SupportOldVer = true;
    Dialogs.SaveAnswers.push_back(std::nullopt);
    // Cancelling shows no message, leaves the old bytes, and adds no entry.
    Window.Record(CreateUpdateTxt(Request, Dialogs));
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(test::ReadBytes(old), "old content\r\n");
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, ReplacesAnExistingFileWithoutKeepingItsSections) {
    // Deleting first keeps the old file's sections and encoding out.
    const std::string path =
        Dir.write("update.txt", "\xFF\xFE[\0O\0l\0d\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s);
    Request.SupportOldVer = true;
    RunSavingTo(path);
    // The file now starts with the new legacy head itself, with no bytes of the old file's
    // encoding before it.
    EXPECT_EQ(test::ReadBytes(path).substr(0, 24), "1.1\r\nD\r\n[1.1]%nAdded new");
    EXPECT_EQ(test::ReadBytes(path).find("Old"), std::string::npos);
}

TEST_F(CreateUpdateTxtTest, ReadOnlyFileIsLeftAsItWas) {
    const std::string old = "[Update]\r\nVersion=1.0\r\n\r\n";
    const std::string path = Dir.write("update.txt", old);
    // The old bytes survive the failed save, and the warning names the path.
    test::MakeReadOnly(path);
    Request.SupportOldVer = true;
    RunSavingTo(path);
    ExpectOnlyMessage(u"Unable to save the file:\r\n" + U16(path), MessageIcon::Warning);
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, FailedWriteAfterDeletionKeepsTheOldFile) {
    // Skips where the platform gives no way to cap a file's size.
    TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const std::string old = "[Update]\r\nVersion=1.0\r\n\r\n";
    const std::string path = Dir.write("update.txt", old);
    Request.SupportOldVer = true;
    {
        // The limit leaves room for the old content but not the new, so the write fails partway;
        // the old file must still read as before, with nothing beside it.
        FileSizeLimit limit(old.size() + 8); // the new file is larger
        RunSavingTo(path);
    }
    ExpectOnlyMessage(u"Unable to save the file:\r\n" + U16(path), MessageIcon::Warning);
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

// The INI part and the legacy lines are one write: a disk that has room for
// the first but not the whole file leaves the old file whole, never one
// without its legacy lines (which old updaters would misread).
TEST_F(CreateUpdateTxtTest, FullDiskLeavesTheOldFileWholeNotTheIniPartAlone) {
    TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const std::string old = "1.0\r\nD\r\n\r\n\r\n[Update]\r\nVersion=1.0\r\nURL=D\r\n\r\n";
    const std::string path = Dir.write("update.txt", old);
    Request.SupportOldVer = true;
    {
        // There is room for kWorkedIni but not for the legacy head in front of it, which is longer
        // than the 8 spare bytes.
        FileSizeLimit limit(kWorkedIni.size() + 8); // room for the INI part only
        RunSavingTo(path);
    }
    ExpectOnlyMessage(u"Unable to save the file:\r\n" + U16(path), MessageIcon::Warning);
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, FolderWithoutWritePermission) {
#ifdef _WIN32
    // Skipped here because this setting cannot keep files out of a folder on Windows.
    GTEST_SKIP() << "a read-only attribute does not keep files out of a folder on Windows";
#endif
    const std::string folder = Dir.file("locked");
    const std::string existing = Dir.write("locked/update.txt", "old\r\n");
    // Owner read and execute without write: replacing update.txt and creating new.txt must both
    // fail with the warning.
    std::filesystem::permissions(std::filesystem::path(U16(folder)),
                                 fs::perms::owner_read | fs::perms::owner_exec);
    for (const char* name : {"update.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        Dialogs.Requests.clear();
        const std::string path = folder + test::kSep + name;
        RunSavingTo(path);
        ExpectOnlyMessage(u"Unable to save the file:\r\n" + U16(path), MessageIcon::Warning);
    }
    EXPECT_EQ(test::ReadBytes(existing), "old\r\n");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, UnreadableUndeletableFileRaisesTheLoadError) {
    const std::string path = Dir.write("update.txt", "secret\r\n");
    {
        // Neither deleted nor read while the system keeps it from the tool.
        test::NoAccess noAccess(path);
        // The open failure surfaces as an Exception carrying "Cannot open file" and the system's
        // reason, with no message box.
        Dialogs.SaveAnswers.push_back(U16(path));
        try {
            Window.Record(CreateUpdateTxt(Request, Dialogs));
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(),
                      u"Cannot open file \"" + U16(path) + u"\". " + test::NoAccess::Reason());
        }
    }
    EXPECT_TRUE(Dialogs.Messages().empty());
    // Access is given back so the unchanged content can be read.
    fs::permissions(fs::path(U16(path)), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadBytes(path), "secret\r\n");
}

// The file kept elsewhere and linked where the dialog points: both writes
// (the INI part and the legacy lines) go to the link's target.
TEST_F(CreateUpdateTxtTest, LinkedFileIsWrittenThroughAndTheLinkStays) {
    // Skipped because links are not made on Windows.
    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
    Dir.write("site/update.txt", "[Update]\r\nVersion=1.0\r\n\r\n[1.0]\r\n0=Old\r\n");
    fs::create_directory(Dir.file("out"));
    // The link's target is relative, resolved from out/.
    fs::create_symlink("../site/update.txt", Dir.file("out/update.txt"));
    Request.SupportOldVer = true;
    RunSavingTo(Dir.file("out/update.txt"));
    // The link stays a link, its target gets the whole new content, and neither folder gains an
    // entry.
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_symlink(Dir.file("out/update.txt")));
    const std::string written = test::ReadBytes(Dir.file("site/update.txt"));
    EXPECT_TRUE(written.starts_with("1.1\r\nD\r\n[1.1]%nAdded new")) << written;
    EXPECT_TRUE(written.ends_with(kWorkedIni)) << written;
    EXPECT_EQ(written.find("Old"), std::string::npos);
    EXPECT_EQ(Entries(Dir.file("out")), std::set<std::string>{"update.txt"});
    EXPECT_EQ(Entries(Dir.file("site")), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, PipeIsRefusedNotWaitedOnAndStays) {
    test::NamedPipe pipe(Dir.file("update.txt"));
    Dialogs.SaveAnswers.push_back(U16(pipe.path()));
    // A FIFO at the chosen name must raise ENXIO's text rather than block; ReleasedAReader staying
    // false shows the run never opened the pipe.
    try {
        Window.Record(CreateUpdateTxt(Request, Dialogs));
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  u"Cannot open file \"" + U16(pipe.path()) + u"\". " + test::strerror16(ENXIO));
    }
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_FALSE(pipe.ReleasedAReader()) << "the pipe was opened";
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo(pipe.path()));
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
#endif
}

TEST_F(CreateUpdateTxtTest, Utf8CodePageWritesTheMark) {
    test::AnsiPage utf8(65001);
    // A lone surrogate becomes a three-byte sequence, and the surrogate pair a single four-byte
    // one.
    Request.WhatsNewLines = {u"[1.1]", u"Caf\u00e9 \u20ac", u"lone \xD800 surrogate",
                             u"\U0001F600"};
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy);
        Request.SupportOldVer = legacy;
        const std::string path = Dir.file(legacy ? "legacy.txt" : "plain.txt");
        RunSavingTo(path);
        const std::string ini = "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n[1.1]\r\n"
                                "0=Caf\xC3\xA9 \xE2\x82\xAC\r\n1=lone \xEF\xBF\xBD surrogate\r\n"
                                "2=\xF0\x9F\x98\x80\r\n\r\n";
        const std::string head = "1.1\r\nD\r\n[1.1]%nCaf\xC3\xA9 \xE2\x82\xAC%nlone \xEF\xBF\xBD "
                                 "surrogate%n\xF0\x9F\x98\x80%n\r\n\r\n";
        // The mark comes first in both modes, before the legacy head when there is one.
        EXPECT_EQ(test::ReadBytes(path), "\xEF\xBB\xBF" + (legacy ? head : "") + ini);
    }
}

TEST_F(CreateUpdateTxtTest, AnsiPageReplacesWhatItCannotHold) {
    Request.WhatsNewLines = {u"[1.1]", u"Caf\u00e9 \u03a9 \U0001F600 \xDC00 \u0081"};
    Request.SupportOldVer = true;
    const std::string path = Dir.file("update.txt");
    RunSavingTo(path);
    // U+0081 is a byte of its own in 1252; it survives the rewrite too.
    const std::string line = "Caf\xE9 ? ?? ? \x81";
    EXPECT_EQ(test::ReadBytes(path), "1.1\r\nD\r\n[1.1]%n" + line +
                                         "%n\r\n\r\n[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
                                         "[1.1]\r\n0=" +
                                         line + "\r\n\r\n");
}

TEST_F(CreateUpdateTxtTest, NameOfThreeHundredCharacters) {
    std::string folder = Dir.path();
    // Each step adds a separator and 40 letters until another step would pass 300. A 30-character
    // temp path grows to 276, leaving 19 n's plus ".txt" for exactly 300.
    while (folder.size() + 41 + 20 < 300)
        folder += test::kSep + std::string(40, 'd');
    fs::create_directories(test::NativePath(folder));
    std::string path = folder + test::kSep;
    path += std::string(300 - path.size() - 4, 'n') + ".txt";
    ASSERT_EQ(path.size(), 300u);
    Request.SupportOldVer = true;
    RunSavingTo(path);
    EXPECT_EQ(test::ReadBytes(path).substr(0, 8), "1.1\r\nD\r\n");
    EXPECT_TRUE(test::ReadBytes(path).ends_with(kWorkedIni));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);
}

TEST_F(CreateUpdateTxtTest, HostileLinesGiveACorrectFile) {
    struct Case {
        const char* Name;
        std::u16string Line;
        std::string Written;
    };
    const std::u16string longLine(100000, u'x');
    // Each line serves as both the version and the box's only section line, and appears unchanged
    // in the legacy head and the INI part: NUL, equals signs and a bracketed header are not
    // escaped, and only lone surrogates turn into '?'.
    const Case cases[] = {
        {"100,000 characters", longLine, std::string(100000, 'x')},
        {"NUL characters", u"a\0b\0"s, "a\0b\0"s},
        {"lone surrogates", u"\xDBFF\xD800x\xDC00", "??x?"},
        {"equals signs", u"==a==b==", "==a==b=="},
        {"a header inside a value", u" [Update] ", " [Update] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Requests.clear();
        Request.WhatsNewLines = {u"[1.1]", c.Line};
        Request.SupportOldVer = true;
        Request.NewVersion = c.Line;
        const std::string path = Dir.file("update.txt");
        RunSavingTo(path);
        EXPECT_EQ(test::ReadBytes(path),
                  c.Written + "\r\nD\r\n[1.1]%n" + c.Written + "%n\r\n\r\n[Update]\r\nVersion=" +
                      c.Written + "\r\nURL=D\r\n\r\n[1.1]\r\n0=" + c.Written + "\r\n\r\n");
        ASSERT_EQ(Dialogs.Messages().size(), 1u);
        EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);
    }
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update.txt"});
}

TEST_F(CreateUpdateTxtTest, NameTheFileSystemCannotTakeTouchesNoOtherFile) {
    // A NUL would cut the name short at "victim.txt"; an unpaired surrogate
    // has no spelling of its own on disk.
    const std::string victim = Dir.write("victim.txt", "keep\r\n");
    const std::string replaced = Dir.write("victim\xEF\xBF\xBD.txt", "keep too\r\n");
    // Names with a NUL, a lone high or low surrogate, or nothing at all: each gives the warning,
    // and neither existing file changes.
    const std::u16string names[] = {Dir.file16("victim.txt") + u"\0.bak"s,
                                    Dir.file16("victim") + u"\xD800.txt",
                                    Dir.file16("victim") + u"\xDC00.txt", u""};
    for (const std::u16string& name : names) {
        Dialogs.Requests.clear();
        Dialogs.SaveAnswers.push_back(name);
        Window.Record(CreateUpdateTxt(Request, Dialogs));
        ExpectOnlyMessage(u"Unable to save the file:\r\n" + name, MessageIcon::Warning);
    }
    EXPECT_EQ(test::ReadBytes(victim), "keep\r\n");
    EXPECT_EQ(test::ReadBytes(replaced), "keep too\r\n");
    // Only the two files made above remain.
    EXPECT_EQ(Entries(Dir.path()).size(), 2u);
}

TEST_F(CreateUpdateTxtTest, NameWithoutExtensionIsUsedAsTyped) {
    // No extension is added, and without legacy lines the file is exactly the INI part.
    const std::string path = Dir.file("update");
    RunSavingTo(path);
    EXPECT_EQ(test::ReadBytes(path), kWorkedIni);
    EXPECT_EQ(Entries(Dir.path()), std::set<std::string>{"update"});
}

} // namespace
} // namespace tarvel
