/*
 * Runs CreateUpdaterIni end to end against a temporary tool folder and product folder, with
 * scripted dialogs that record each message instead of showing it. A run checks the request,
 * writes Updater.ini beside the main executable, then copies Updater.exe and, when the downloader
 * is used, Downloader.exe from the tool folder. The outcome tells the window which fields to
 * focus, whether to tick the downloader box and which folder to show. The tests pin each message's
 * text and icon, the written bytes, the point at which each failure stops the run, and what stays
 * on disk after a failed write or copy. Some failures reach the caller as thrown Exception values
 * rather than as dialogs.
 */
#include "generators/UpdaterIni.h"

#include "core/Captions.h"
#include "generators/UpdaterIniMessages.h"
#include "platform/Error.h"
#include "platform/Unicode.h"
#include "support/ErrorText.h"
#include "support/FileSizeLimit.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/ScriptedDialogs.h"
#include "support/Skip.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using test::kSep;
using test::kSep16;
using test::kWorkedUpdaterIni;
using test::PathExists;
using test::ReadBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::WorkedExampleSettings;

constexpr char16_t kCaption[] = u"Tarvel Updater Pro 5.2 - Configuration Tool";

// What a front end is told to do after each run: focus moves, the
// downloader tick and the product's folder.
struct RecordingWindow {
    // Focus fields gathered across runs, in the order each outcome listed them.
    std::vector<SettingField> Focused;
    int Ticks = 0;
    std::vector<std::u16string> Targets;

    // Appends rather than replaces, so one window can record several runs. Ticks counts the runs
    // that asked for the downloader box to be ticked.
    void Record(const UpdaterIniOutcome& outcome) {
        Focused.insert(Focused.end(), outcome.Check.Focus.begin(), outcome.Check.Focus.end());
        if (outcome.Check.TickDownloader)
            ++Ticks;
        if (outcome.Check.TargetFolder)
            Targets.push_back(*outcome.Check.TargetFolder);
    }
};

// Shares the library function's name so every test records its outcome into a window, while the
// qualified call reaches the real function.
void CreateUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs, RecordingWindow& window) {
    window.Record(tarvel::CreateUpdaterIni(request, dialogs));
}

// One shown message, reduced to the parts the tests compare; buttons are checked separately in
// Messages.
struct Shown {
    std::u16string Caption;
    std::u16string Text;
    MessageIcon Icon;

    bool operator==(const Shown&) const = default;
};

// Lets gtest print Shown values as UTF-8 in failure output.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << Utf16ToUtf8(s.Caption) << " | " << Utf16ToUtf8(s.Text) << " | "
        << static_cast<int>(s.Icon);
}

// Expected message with the window caption and a warning icon; Error and Info differ only in the
// icon.
Shown Warning(std::u16string_view text) {
    return {kCaption, std::u16string(text), MessageIcon::Warning};
}
Shown Error(std::u16string_view text) {
    return {kCaption, std::u16string(text), MessageIcon::Error};
}
Shown Info(std::u16string_view text) {
    return {kCaption, std::u16string(text), MessageIcon::Information};
}

// The tool's folder with stub programs and an English language file, and
// the product's folder with its main executable: the worked example.
class UpdaterIniRun : public testing::Test {
  protected:
    TempDir Dir;
    ScriptedDialogs Dialogs;
    RecordingWindow Window;
    // Dir is declared before these members, so it is constructed first and file() can be called in
    // their initializers.
    std::string Tool = Dir.file("tool");
    std::string Product = Dir.file("Apps/Sample Editor");
    UpdaterIniRequest Request;

    void SetUp() override {
        Dir.write("tool/Updater.exe", "updater stub");
        Dir.write("tool/Downloader.exe", "downloader stub");
        // The Updater section uses the <AppName> placeholder, which appears filled with the
        // product name in the written file.
        Dir.write("tool/Languages/English.txt",
                  "[Updater]\r\n0=Updates for <AppName>\r\n1=\r\n2=Close\r\n");
        Dir.write("Apps/Sample Editor/SampleEditor.exe", "MZ");

        Request.Settings = WorkedExampleSettings(U16(Product + kSep + "SampleEditor.exe"));
        Request.VersionBoxText = u"1.0.0.0";
        // The tool folder is passed with a trailing separator, the form the path helpers append
        // Languages to.
        Request.AppFolder = U16(Tool + kSep);
        Request.WindowCaption = kCaption;
    }

    void Run() { CreateUpdaterIni(Request, Dialogs, Window); }

    // Every message recorded in these runs must offer only an OK button.
    std::vector<Shown> Messages() const {
        std::vector<Shown> shown;
        for (const MessageRequest& m : Dialogs.Messages()) {
            EXPECT_EQ(m.Buttons, MessageButtons::Ok);
            shown.push_back({m.Caption, m.Text, m.Icon});
        }
        return shown;
    }

    std::string Out(const char* name) const { return Product + kSep + name; }
    // The success text names the product folder, where the files are written.
    std::u16string Success() const { return UpdaterIniSuccessMessage(U16(Product)); }
    std::string Ini() const { return ReadBytes(Out("Updater.ini")); }
};

// With the worked example every step succeeds: one success message, one downloader tick, the
// product folder reported as the target and no focus moves.
TEST_F(UpdaterIniRun, WorkedExampleByteForByte) {
    Run();
    const std::string expected(kWorkedUpdaterIni);
    EXPECT_EQ(Ini(), expected);
    EXPECT_EQ(ReadBytes(Out("Updater.exe")), "updater stub");
    EXPECT_EQ(ReadBytes(Out("Downloader.exe")), "downloader stub");
    EXPECT_EQ(Messages(), std::vector<Shown>{Info(Success())});
    EXPECT_EQ(Window.Ticks, 1);
    EXPECT_EQ(Window.Targets, std::vector<std::u16string>{U16(Product)});
    EXPECT_TRUE(Window.Focused.empty());
}

struct CheckCase {
    const char* Name;
    std::function<void(UpdaterIniRequest&, const std::string& product)> Change;
    std::vector<std::u16string_view> Warnings; // in order, all with the warning icon
    std::vector<SettingField> Focus;
    bool TargetSet;
    bool Written;
};

TEST_F(UpdaterIniRun, EachCheckWarnsFocusesAndStopsOrGoesOn) {
    const std::u16string url = UpdateUrlMessage();
    using C = SettingField;
    // The cases show the order of the checks. The name and the GUID or version box stop the run
    // before a folder is derived, and the main-executable checks stop it after. A missing version
    // only warns, so the run still writes, and the URL check comes after it.
    const CheckCase cases[] = {
        {"empty name",
         [](auto& r, auto&) { r.Settings.Name = u""; },
         {kEnterProductNameMessage},
         {C::Name},
         false,
         false},
        {"blanks-only name",
         [](auto& r, auto&) { r.Settings.Name = u" \t\r\n "; },
         {kEnterProductNameMessage},
         {C::Name},
         false,
         false},
        {"GUID missing",
         [](auto& r, auto&) {
             // Under the GUID method the version box holds the GUID, so emptying it is the
             // missing-GUID case.
             r.Settings.Method = kMethodRegistryGuid;
             r.VersionBoxText = u"";
         },
         {kEnterProductGuidMessage},
         {C::GUID},
         false,
         false},
        {"version missing",
         [](auto& r, auto&) {
             r.Settings.Method = kMethodUpdaterIni;
             r.VersionBoxText = u"";
         },
         {kEnterProductVersionMessage},
         {C::Version},
         false,
         false},
        {"main exe empty",
         [](auto& r, auto&) { r.Settings.MainExe = u""; },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"main exe missing",
         [](auto& r, auto& p) { r.Settings.MainExe = U16(p + kSep + "Gone.exe"); },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"main exe folder missing",
         [](auto& r, auto& p) {
             r.Settings.MainExe = U16(p + kSep + "gone" + kSep + "SampleEditor.exe");
         },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"main exe is a folder",
         [](auto& r, auto& p) { r.Settings.MainExe = U16(p); },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"GUID method without a folder part",
         [](auto& r, auto&) {
             r.Settings.Method = kMethodRegistryGuid;
             // A bare file name has no folder part, so even this method, which does not need the
             // file itself, is stopped, though the outcome still reports a target folder.
             r.Settings.MainExe = u"SampleEditor.exe";
         },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"version method without main exe",
         [](auto& r, auto&) {
             r.Settings.Method = kMethodUpdaterIni;
             r.Settings.MainExe = u"";
         },
         {kSpecifyMainExeMessage},
         {C::MainExe},
         true,
         false},
        {"no version in the box",
         [](auto& r, auto&) { r.VersionBoxText = u""; },
         {kNoProductVersionMessage},
         {C::MainExe},
         true,
         true},
        {"no version and no URL",
         [](auto& r, auto&) {
             // Two warnings in one run show that the version warning does not end the checks; the
             // URL warning that follows is what stops the write.
             r.VersionBoxText = u"";
             r.Settings.UpdateURL = u"";
         },
         {kNoProductVersionMessage, url},
         {C::MainExe, C::UpdateURL},
         true,
         false},
        {"URL empty",
         [](auto& r, auto&) { r.Settings.UpdateURL = u""; },
         {url},
         {C::UpdateURL},
         true,
         false},
        {"URL placeholder",
         [](auto& r, auto&) { r.Settings.UpdateURL = std::u16string(kDefaultUpdateUrl); },
         {url},
         {C::UpdateURL},
         true,
         false},
        {"URL placeholder in capitals",
         [](auto& r, auto&) {
             // Capital letters, and the trailing blank in the next case, make the value differ
             // from the placeholder, so the exact comparison lets both pass.
             r.Settings.UpdateURL = U16("HTTPS://WWW.EXAMPLE-VENDOR.TEST/UPDATE.TXT");
         },
         {},
         {},
         true,
         true},
        {"URL placeholder with a blank",
         [](auto& r, auto&) { r.Settings.UpdateURL = std::u16string(kDefaultUpdateUrl) + u" "; },
         {},
         {},
         true,
         true},
        {"GUID method, main exe not there",
         [](auto& r, auto& p) {
             r.Settings.Method = kMethodRegistryGuid;
             // The GUID method needs only the executable's folder, not the file itself.
             r.Settings.MainExe = U16(p + kSep + "Gone.exe");
         },
         {},
         {},
         true,
         true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder, dialogs and window, so files or messages left by an
        // earlier case cannot make a later one pass.
        TempDir dir;
        std::string product = dir.file("product");
        dir.write("product/SampleEditor.exe", "MZ");
        UpdaterIniRequest request = Request;
        request.Settings.MainExe = U16(product + kSep + "SampleEditor.exe");
        // Change runs after MainExe points into this case's folder, so a case can override that
        // path.
        c.Change(request, product);
        ScriptedDialogs dialogs;
        RecordingWindow window;

        CreateUpdaterIni(request, dialogs, window);

        std::vector<MessageRequest> shown = dialogs.Messages();
        size_t warnings = 0;
        // Counts the leading run of warning-icon messages; the only message allowed after them is
        // the success message.
        for (; warnings < shown.size() && shown[warnings].Icon == MessageIcon::Warning; ++warnings)
            ;
        ASSERT_EQ(warnings, c.Warnings.size());
        for (size_t i = 0; i < warnings; ++i) {
            EXPECT_EQ(shown[i].Text, c.Warnings[i]);
            EXPECT_EQ(shown[i].Caption, kCaption);
        }
        EXPECT_EQ(window.Focused, c.Focus);
        EXPECT_EQ(window.Targets.size(), c.TargetSet ? 1u : 0u);
        EXPECT_EQ(PathExists(product + kSep + "Updater.ini"), c.Written);
        EXPECT_EQ(PathExists(product + kSep + "Updater.exe"), c.Written);
        // A run that writes ends with the success message.
        EXPECT_EQ(shown.size(), warnings + (c.Written ? 1 : 0));
    }
}

TEST_F(UpdaterIniRun, NameWithBlanksAroundItIsKeptEverywhere) {
    // The emptiness check trims the name but the written name is not trimmed, both in AppName and
    // in the filled-in language line.
    Request.Settings.Name = u"  Sample Editor ";
    Run();
    std::string ini = Ini();
    EXPECT_NE(ini.find("AppName=  Sample Editor \r\n"), std::string::npos);
    EXPECT_NE(ini.find("0=Updates for   Sample Editor \r\n"), std::string::npos);
}

TEST_F(UpdaterIniRun, NoVersionInTheBoxStillWritesAndCopies) {
    Request.VersionBoxText = u"";
    Run();
    EXPECT_EQ(Messages(), (std::vector<Shown>{Warning(kNoProductVersionMessage), Info(Success())}));
    // The version warning does not stop the write: AppVersion is written empty and the copies
    // still happen.
    EXPECT_NE(Ini().find("AppVersion=\r\nGUID=\r\nMainExe=SampleEditor.exe\r\nReadMethod=1\r\n"),
              std::string::npos);
    EXPECT_TRUE(PathExists(Out("Updater.exe")));
}

TEST_F(UpdaterIniRun, UseDownloaderTickedByEachRuleAndNeverCleared) {
    struct Case {
        const char* Name;
        bool Use, Replace, AutoCheck, AutoSilent;
        int Ticks;
        bool UseAfter;
    };
    // Replacing the main executable, or automatic updates that are also silent, turn the
    // downloader on and ask the window to tick its box. A box the user already ticked needs no
    // tick, but Downloader.exe is still copied.
    const Case cases[] = {
        {"replace main exe", false, true, false, false, 1, true},
        {"silent automatic updates", false, false, true, true, 1, true},
        {"automatic but not silent", false, false, true, false, 0, false},
        {"silent but not automatic", false, false, false, true, 0, false},
        {"ticked by the user", true, false, false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removed before each case, so its presence afterwards shows that this run copied it.
        fs::remove(Out("Downloader.exe"));
        UpdaterIniRequest request = Request;
        request.Settings.CheckUseDownloader = c.Use;
        request.Settings.ReplaceMainExe = c.Replace;
        request.Settings.AutoCheckForUpdate = c.AutoCheck;
        request.Settings.AutoSilentUpdate = c.AutoSilent;
        RecordingWindow window;
        CreateUpdaterIni(request, Dialogs, window);
        EXPECT_EQ(window.Ticks, c.Ticks);
        EXPECT_NE(Ini().find(c.UseAfter ? "CheckUseDownloader=1" : "CheckUseDownloader=0"),
                  std::string::npos);
        EXPECT_EQ(PathExists(Out("Downloader.exe")), c.UseAfter);
    }
}

TEST_F(UpdaterIniRun, MissingLanguageFallsBackToEnglishSilently) {
    Request.Settings.Language = u"German";
    Run();
    // With no German file, the English Updater section is used without any message, and its empty
    // 1= entry does not appear in the written section.
    EXPECT_NE(Ini().find("[Updater]\r\n0=Updates for Sample Editor\r\n2=Close\r\n"),
              std::string::npos);
    EXPECT_EQ(Messages(), std::vector<Shown>{Info(Success())});

    // Once a German file exists, the second run takes its section, which ends with a blank line in
    // the written file.
    Dir.write("tool/Languages/German.txt", "[Updater]\r\n2=Schlie\xC3\x9F"
                                           "en\r\n");
    Run();
    EXPECT_NE(Ini().find("[Updater]\r\n2=Schlie\xC3\x9F"
                         "en\r\n\r\n"),
              std::string::npos);
}

TEST_F(UpdaterIniRun, NoLanguageFileGivesPlainMessageAndNoUpdaterSection) {
    // Without even the English file, the run shows a plain message under the application title,
    // then still writes Updater.ini, which ends after URLParameters with no Updater section.
    fs::remove(Tool + kSep + "Languages" + kSep + "English.txt");
    Run();
    EXPECT_EQ(Messages(),
              (std::vector<Shown>{{std::u16string(kApplicationTitle),
                                   std::u16string(kLanguageFileNotFoundMessage), MessageIcon::None},
                                  Info(Success())}));
    EXPECT_EQ(Ini().find("[Updater]"), std::string::npos);
    EXPECT_TRUE(Ini().ends_with("URLParameters=\r\n\r\n"));
}

TEST_F(UpdaterIniRun, LanguageFileWithoutUpdaterSectionIsNoError) {
    Dir.write("tool/Languages/English.txt", "[Strings]\r\n0=zero\r\n");
    Run();
    EXPECT_EQ(Ini().find("[Updater]"), std::string::npos);
    EXPECT_EQ(Messages(), std::vector<Shown>{Info(Success())});
}

TEST_F(UpdaterIniRun, UnreadableLanguageFileEndsTheRunWithItsError) {
    struct Case {
        const char* Name;
        std::function<void()> Spoil;
        std::string MessageStart;
    };
    const std::string language = Tool + kSep + "Languages" + kSep + "English.txt";
    // The guard is emplaced in the second case and keeps the file unreadable until the optional is
    // destroyed at the end of the test.
    std::optional<test::NoAccess> held; // the system keeps the file from the tool
    const Case cases[] = {
        {"not UTF-8",
         [&] {
             // The content is not valid UTF-8, so reading it must fail with the conversion error
             // text checked below.
             Dir.write("tool/Languages/English.txt", "[Updater]\r\n0=Schlie\xDF"
                                                     "en\r\n");
         },
         "No mapping for the Unicode character exists in the target multi-byte code page"},
        {"cannot be opened", [&] { held.emplace(language); },
         "Cannot open file \"" + language + "\". "},
    };
    const std::string old = "[General]\r\nAppName=Old\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rewritten before each case so the check below can show that the old file survives a
        // failed run.
        Dir.write("Apps/Sample Editor/Updater.ini", old);
        c.Spoil();
        ScriptedDialogs dialogs;
        try {
            CreateUpdaterIni(Request, dialogs, Window);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Only the start of the message is compared, because the system's reason may follow
            // it.
            EXPECT_EQ(Utf16ToUtf8(e.message()).rfind(c.MessageStart, 0), 0u) << e.what();
        }
        // These failures come back as exceptions, with no dialog shown.
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_EQ(ReadBytes(Out("Updater.ini")), old) << "the old file is never deleted first";
        EXPECT_FALSE(PathExists(Out("Updater.exe")));
    }
}

TEST_F(UpdaterIniRun, LinkedUpdaterIniIsWrittenThroughAndTheLinkStays) {
    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
    Dir.write("repo/Updater.ini", "[General]\r\nAppName=Old\r\n");
    // Updater.ini in the product folder becomes a symbolic link into another folder. The run must
    // write the new bytes into the link's target and leave the link itself in place.
    fs::create_symlink(Dir.file("repo/Updater.ini"), Out("Updater.ini"));
    Run();
    EXPECT_EQ(Messages(), std::vector<Shown>{Info(Success())});
    EXPECT_TRUE(fs::is_symlink(Out("Updater.ini")));
    EXPECT_EQ(ReadBytes(Dir.file("repo/Updater.ini")), kWorkedUpdaterIni);
}

// A pipe in place of the language file or of Updater.ini is neither waited
// on nor replaced: the run ends with the usual error.
TEST_F(UpdaterIniRun, PipesAreRefusedNotWaitedOn) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps named pipes in \\\\.\\pipe\\, never in a folder";
#endif
    for (const std::string& path :
         {Tool + kSep + "Languages" + kSep + "English.txt", Out("Updater.ini")}) {
        SCOPED_TRACE(path);
        fs::remove(path);
        // Both paths expect the same ENXIO reason, and the run returns instead of blocking on the
        // pipe.
        test::NamedPipe pipe(path);
        ScriptedDialogs dialogs;
        try {
            CreateUpdaterIni(Request, dialogs, Window);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(),
                      u"Cannot open file \"" + U16(path) + u"\". " + test::strerror16(ENXIO));
        }
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_TRUE(fs::is_fifo(path));
        EXPECT_FALSE(PathExists(Out("Updater.exe")));
        fs::remove(path);
        // Puts a regular file with the fixture's language content back at this path, so the next
        // path is tested with only one pipe present. The path is made relative by cutting off the
        // temp folder and its separator.
        Dir.write(path.substr(Dir.path().size() + 1),
                  "[Updater]\r\n0=Updates for <AppName>\r\n1=\r\n2=Close\r\n");
    }
}

TEST_F(UpdaterIniRun, ProductFolderWithoutWriteAccess) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only attribute does not keep files out of a folder on Windows";
#endif
    Dir.write("Apps/Sample Editor/Updater.ini", "[General]\r\nAppName=Old\r\n");
    // With read and execute but no write permission on the folder, no file can be created in it,
    // and the old Updater.ini keeps its bytes.
    fs::permissions(Product, fs::perms::owner_read | fs::perms::owner_exec);
    Run();
    // Restored right after the run so the temp folder can be removed even when an expectation
    // below fails.
    fs::permissions(Product, fs::perms::owner_all);
    EXPECT_EQ(Messages(),
              std::vector<Shown>{Error(U16("Cannot create file:\r\n" + Product + kSep +
                                           "Updater.ini\r\nAccess denied.\r\nTry to launch "
                                           "this file with Administrator privileges."))});
    EXPECT_EQ(Ini(), "[General]\r\nAppName=Old\r\n");
    EXPECT_FALSE(PathExists(Out("Updater.exe")));
    EXPECT_FALSE(PathExists(Out("Downloader.exe")));
}

// The old file is replaced in one step, never deleted first: a full disk
// leaves it whole and the window's message stays as it is.
TEST_F(UpdaterIniRun, FullDiskLeavesTheOldFileWhole) {
    TARVEL_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const std::string old = "[General]\r\nAppName=Old\r\n";
    Dir.write("Apps/Sample Editor/Updater.ini", old);
    {
        test::FileSizeLimit limit(old.size() + 16); // far less than the new file
        Run();
    }
    // Without ExplainFailures the message gives no system reason, unlike the explained form in the
    // next test.
    EXPECT_EQ(Messages(),
              std::vector<Shown>{Error(CannotCreateUpdaterIniMessage(U16(Out("Updater.ini"))))});
    EXPECT_EQ(Ini(), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Product))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SampleEditor.exe", "Updater.ini"}))
        << "no temporary file stays";
    EXPECT_FALSE(PathExists(Out("Updater.exe")));
}

// The command line's reports name the paths and give the system's reason:
// a full disk is not "Access denied".
TEST_F(UpdaterIniRun, ExplainedFailuresNameThePathsAndTheReason) {
    // Switches the failure messages to forms that name the paths and give the system's reason.
    Request.ExplainFailures = true;
#ifndef _WIN32
    // Windows has no per-process file size limit to stand in for a full
    // disk; the command line's tests fill a small file system instead.
    {
        test::FileSizeLimit limit(16);
        Run();
    }
    EXPECT_EQ(Messages(),
              std::vector<Shown>{Error(U16("Cannot create file:\r\n" + Out("Updater.ini") + "\r\n" +
                                           std::strerror(EFBIG)))});
    // There was no old file, and the failed write leaves no partial one behind.
    EXPECT_FALSE(PathExists(Out("Updater.ini")));
#endif

    // Clears the recorded requests so each part checks only its own run's messages.
    Dialogs.Requests.clear();
    Dir.write("Apps/Sample Editor/Updater.exe", "locked");
    // A read-only Updater.exe in the product folder makes its copy fail with EACCES, or with the
    // Windows access-denied reason.
    test::MakeReadOnly(Out("Updater.exe"));
    Run();
    EXPECT_EQ(Messages(), std::vector<Shown>{
                              Error(U16("Error copying file \"Updater.exe\" from \"" + Tool + kSep +
                                        "Updater.exe\" to \"" + Out("Updater.exe") + "\": ") +
                                    test::reasonOf(EACCES, test::kWinAccessDenied))});

    Dialogs.Requests.clear();
    // Makes the copy writable again, so this run gets past Updater.exe and fails only on the
    // downloader.
    fs::permissions(test::NativePath(Out("Updater.exe")), fs::perms::owner_all);
    fs::remove(test::NativePath(Tool + kSep + "Downloader.exe"));
    Run();
    // A failed downloader copy is reported, yet the run still ends with the success message.
    EXPECT_EQ(Messages(),
              (std::vector<Shown>{
                  Error(U16("Error copying file \"Downloader.exe\" from \"" + Tool + kSep +
                            "Downloader.exe\" to \"" + Out("Downloader.exe") + "\": ") +
                        test::reasonOf(ENOENT, test::kWinFileNotFound)),
                  Info(Success())}));
}

TEST_F(UpdaterIniRun, MissingFolderOfAnotherMethodCannotBeWritten) {
    Request.Settings.Method = kMethodUpdaterIni;
    // This method does not need the file, but the folder named here does not exist, so the write
    // fails and the folder is not created.
    Request.Settings.MainExe = U16(Product + kSep + "gone" + kSep + "SampleEditor.exe");
    Run();
    EXPECT_EQ(Messages(), std::vector<Shown>{Error(CannotCreateUpdaterIniMessage(
                              U16(Product + kSep + "gone" + kSep + "Updater.ini")))});
    EXPECT_FALSE(PathExists(Product + kSep + "gone"));
}

TEST_F(UpdaterIniRun, UpdaterMissingBesideTheTool) {
    fs::remove(Tool + kSep + "Updater.exe");
    Run();
    // Updater.ini is written before the updater copy is tried, so it remains when the copy's
    // source is missing.
    EXPECT_EQ(Messages(), std::vector<Shown>{Error(kUpdaterExeNotFoundMessage)});
    EXPECT_TRUE(PathExists(Out("Updater.ini")));
    EXPECT_FALSE(PathExists(Out("Updater.exe")));
    EXPECT_FALSE(PathExists(Out("Downloader.exe")));
}

TEST_F(UpdaterIniRun, CopyingUpdaterFailsStopsBeforeDownloader) {
    Dir.write("Apps/Sample Editor/Updater.exe", "locked");
    // Owner-read only, so copying over it fails, and the run stops before the downloader.
    fs::permissions(Out("Updater.exe"), fs::perms::owner_read);
    Run();
    EXPECT_EQ(Messages(), std::vector<Shown>{Error(kErrorCopyingUpdaterMessage)});
    EXPECT_TRUE(PathExists(Out("Updater.ini")));
    EXPECT_EQ(ReadBytes(Out("Updater.exe")), "locked");
    EXPECT_FALSE(PathExists(Out("Downloader.exe")));
}

TEST_F(UpdaterIniRun, CopyingDownloaderFailsThenSuccess) {
    fs::remove(Tool + kSep + "Downloader.exe");
    Run();
    EXPECT_EQ(Messages(),
              (std::vector<Shown>{Error(kErrorCopyingDownloaderMessage), Info(Success())}));
    EXPECT_TRUE(PathExists(Out("Updater.ini")));
    EXPECT_EQ(ReadBytes(Out("Updater.exe")), "updater stub");
    EXPECT_FALSE(PathExists(Out("Downloader.exe")));
}

TEST_F(UpdaterIniRun, RunningTwiceOverwritesTheCopies) {
    Run();
    Dir.write("tool/Updater.exe", "updater v2");
    Dir.write("tool/Downloader.exe", "downloader v2");
    // Clearing the edition shows that the second run writes a fresh file rather than merging into
    // the first.
    Request.Settings.AppEdition = u"";
    Run();
    EXPECT_EQ(ReadBytes(Out("Updater.exe")), "updater v2");
    EXPECT_EQ(ReadBytes(Out("Downloader.exe")), "downloader v2");
    // The old file is gone, not merged: the edition line left with it.
    EXPECT_EQ(Ini().find("AppEdition"), std::string::npos);
    EXPECT_EQ(Messages(), (std::vector<Shown>{Info(Success()), Info(Success())}));
}

TEST_F(UpdaterIniRun, DownloaderFromAnEarlierRunStays) {
    Run();
    // Turning off silent updates drops the rule that forced the downloader, so the second run
    // writes CheckUseDownloader=0 and neither recopies nor deletes the earlier Downloader.exe.
    Request.Settings.AutoSilentUpdate = false;
    Dir.write("tool/Downloader.exe", "downloader v2");
    Run();
    EXPECT_NE(Ini().find("CheckUseDownloader=0"), std::string::npos);
    EXPECT_EQ(ReadBytes(Out("Downloader.exe")), "downloader stub");
}

} // namespace
} // namespace tarvel
