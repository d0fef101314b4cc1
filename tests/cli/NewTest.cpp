// `tarvel new`: a project as a fresh window would save it, then the keys
// given; never over an existing one unless asked; refused input leaves
// nothing behind.
#include "cli/TarvelFixture.h"

#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tarvel::test {
namespace {

// The values of a fresh window, saved, with some keys changed.
std::string freshProject(const std::map<std::string, std::string>& changed) {
    // Keys are listed in the order the file writes them, and an empty value is still written as
    // "Key=".
    const std::pair<const char*, const char*> fresh[] = {
        {"Name", ""},
        {"AppEdition", ""},
        {"MainExe", ""},
        {"Method", "1"},
        {"GUID", ""},
        {"Version", ""},
        {"UpdateURL", "https://www.example-vendor.test/update.txt"},
        {"NewVersion", "1.2"},
        {"DownloadLink", "https://www.example-vendor.test/setup.exe"},
        {"Language", "English"},
        {"RequireAdmin", "1"},
        {"64bit", "0"},
        {"SupportOldVer", "1"},
        {"CheckUpdaterTitle", "0"},
        {"AllowChangeUpdate", "0"},
        {"CheckUseDownloader", "0"},
        {"ReplaceMainExe", "0"},
        {"AutoCheckForUpdate", "0"},
        {"UpdateFrequency", "1"},
        {"AutoSilentUpdate", "0"},
        {"CheckSmartNotification", "0"},
        {"SmartMethod", "0"},
        {"UpdaterParameters", ""},
        {"URLParameters", ""},
    };
    // The file starts with kMark, then the [Info] section, with CR LF line ends.
    std::string file = std::string(kMark) + "[Info]\r\n";
    for (const auto& [key, value] : fresh) {
        // A changed key keeps its place in the order; a key in changed that does not appear in
        // fresh is not written.
        const auto change = changed.find(key);
        file +=
            std::string(key) + "=" + (change == changed.end() ? value : change->second) + "\r\n";
    }
    // A blank line closes the file.
    return file + "\r\n";
}

TEST_F(Tarvel, NewSavesWhatAFreshWindowShowsThenTheKeys) {
    // new with only a name stores that name as the Name key and leaves every other value fresh.
    ProgramRun run = RunWithTool({"new", "Demo"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "wrote " + AppFile("Demo.ini") + "\n");
    EXPECT_EQ(ReadBytes(AppFile("Demo.ini")), freshProject({{"Name", "Demo"}}));
    // The fresh What's New text is empty, so no companion .txt is written.
    EXPECT_FALSE(PathExists(AppFile("Demo.txt")));

    // Assignments after the name override the fresh values.
    run = RunWithTool({"new", "Other", "UpdateURL=https://www.demo.test/update.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(AppFile("Other.ini")),
              freshProject({{"Name", "Other"}, {"UpdateURL", "https://www.demo.test/update.txt"}}));
}

TEST_F(Tarvel, NewGoesOverNoProjectUnlessForced) {
    const std::string ini = ReadBytes(AppFile("Sample Editor.ini"));
    const std::string txt = ReadBytes(AppFile("Sample Editor.txt"));
    // The upper-case spelling hits the same file, since the error names "Sample Editor.ini" for
    // both; each run exits 1 and leaves both files as they were.
    for (const char* name : {"Sample Editor", "SAMPLE EDITOR"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = Run({"new", name, "NewVersion=9"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "tarvel: error: \"" + AppFile("Sample Editor.ini") +
                               "\" already exists, so nothing was written; --force replaces the "
                               "project with a new one\n");
        EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), ini);
        EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")), txt);
    }
    // A What's New file without its project is not lost either.
    std::filesystem::remove(AppFile("Sample Editor.ini"));
    // With the .ini gone but its .txt still there, new is still refused, so the What's New text is
    // kept.
    EXPECT_EQ(Run({"new", "Sample Editor"}).Status, 1);
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")), txt);

    // --force: a new project, whose empty What's New text has no file.
    const ProgramRun run = Run({"new", "Sample Editor", "--force"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Standard output lists the written project first, then the deleted companion.
    EXPECT_EQ(run.Out, "wrote " + AppFile("Sample Editor.ini") + "\ndeleted " +
                           AppFile("Sample Editor.txt") + "\n");
    EXPECT_FALSE(PathExists(AppFile("Sample Editor.txt")));
}

TEST_F(Tarvel, NewRefusesWhatSetRefusesAndWritesNothing) {
    // Usage faults exit 2; a name that leaves the folder, a missing language file or a folder that
    // cannot be made exits 1. Says is matched as a substring of standard error.
    const UsageCase cases[] = {
        {"unknown key", {"new", "Demo", "Colour=red"}, 2, "unknown key \"Colour\""},
        {"line break", {"new", "Demo", "AppEdition=a\nb"}, 2, "AppEdition: the value holds LF"},
        {"list value", {"new", "Demo", "UpdateFrequency=4"}, 2, "takes a number from -1"},
        {"name leaving the folder", {"new", "Demo", "Name=../Demo"}, 1, "must not contain"},
        {"project name leaving the folder", {"new", "../Demo"}, 2, "is a path"},
        {"language without a file", {"new", "Demo", "Language=Klingon"}, 1, "no language file"},
        {"no name", {"new"}, 2, "no project named"},
        {"two folders missing",
         {"new", "--file", Product.file("a/b/Demo.ini")},
         1,
         "cannot create the folder \"" + Product.file("a/b") + "\""},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = RunWithTool(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        // After every case neither Demo.ini nor the folder a exists, so a refused run writes no
        // file and leaves behind no folder it began to make.
        EXPECT_FALSE(PathExists(AppFile("Demo.ini")));
        EXPECT_FALSE(PathExists(Product.file("Demo.ini")));
        EXPECT_FALSE(PathExists(Product.file("a")));
    }
}

TEST_F(Tarvel, NewFileIsNamedByItsFileAndItsFolderIsMade) {
    // This write makes repo exist, so below only repo/packaging is missing.
    Product.write("repo/dist/SampleEditor.exe", ReadBytes(PeFixture("pe32-plain.exe")));
    const std::string project = Product.file("repo/packaging/Sample Editor.ini");
    // A preview makes no folder.
    ProgramRun run = Run({"new", "--file", project, "--diff"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("--- /dev/null\n+++ " + project + "\n")) << run.Out;
    EXPECT_FALSE(PathExists(Product.file("repo/packaging")));

    // MainExe is given relative to the project file's folder, from where ../dist reaches the
    // fixture; --version-from-exe then sets NewVersion to 2.0, and Name comes from the file's
    // name.
    run = Run({"new", "--file", project, "MainExe=../dist/SampleEditor.exe", "--version-from-exe"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(project), freshProject({{"Name", "Sample Editor"},
                                                {"MainExe", "../dist/SampleEditor.exe"},
                                                {"NewVersion", "2.0"}}));
}

} // namespace
} // namespace tarvel::test
