// README.md's release job, taken from the README itself and run as written
// by sh in a repository that holds only what the README says it holds: the
// built program in dist/, the updater's distribution in updater/ and
// CHANGES.txt. The workflow of docs/ runs the same lines.
#include "cli/TarvelFixture.h"

#include "support/Staging.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// The sh block of "Publishing from a pipeline".
std::string readmeScript() {
    const std::string readme = ReadBytes(Staged(TARVEL_STAGED_README));
    const size_t section = readme.find("\n## Publishing from a pipeline\n");
    const size_t start = readme.find("\n```sh\n", section);
    const size_t end = readme.find("\n```\n", start + 1);
    if (section == std::string::npos || start == std::string::npos || end == std::string::npos)
        return {};
    return readme.substr(start + 7, end + 1 - start - 7);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The README's example run on a release repository.
class ReadmeExample : public Tarvel {
  protected:
    TempDir Work;
    std::string Repo = Work.path() + "/repo";

    void SetUp() override {
        Tarvel::SetUp();
        Script = readmeScript();
        ASSERT_TRUE(Script.starts_with("#!/bin/sh\n")) << Script;
        Work.write("release.sh", Script);
        fs::create_directories(Work.path() + "/bin");
        fs::create_symlink(Staged(TARVEL_CLI), Work.path() + "/bin/tarvel");
        Work.write("repo/dist/SampleEditor.exe", ReadBytes(PeFixture("pe32-plain.exe")));
        Work.write("repo/updater/Updater.exe", "updater stub");
        Work.write("repo/updater/Downloader.exe", "downloader stub");
        Work.write("repo/updater/Languages/English.txt",
                   "[Updater]\r\n0=Updates for <AppName>\r\n");
        Work.write("repo/CHANGES.txt", "[2.0]\nOpens files of any size\n\n[1.0]\nFirst release\n");
    }

    // The script, by sh, from the top of `repo`, with the program on the PATH.
    ProgramRun Release(const std::string& repo) const {
        return RunProgram("/bin/sh",
                          {"-c", "cd \"$1\" && PATH=\"$2:$PATH\" exec sh \"$3\"", "sh", repo,
                           Work.path() + "/bin", Work.file("release.sh")},
                          60);
    }

    std::string Script;
};

constexpr std::string_view kUpdateTxt =
    "2.0\r\n"
    "https://www.example.com/sampleeditor/SampleEditorSetup.exe\r\n"
    "[2.0]%nOpens files of any size%n%n[1.0]%nFirst release%n\r\n"
    "\r\n"
    "[Update]\r\n"
    "Version=2.0\r\n"
    "URL=https://www.example.com/sampleeditor/SampleEditorSetup.exe\r\n"
    "\r\n"
    "[2.0]\r\n"
    "0=Opens files of any size\r\n"
    "\r\n"
    "[1.0]\r\n"
    "0=First release\r\n"
    "\r\n";

TEST_F(ReadmeExample, RunsAsWrittenAndAgainAndFromAnotherFolder) {
    ProgramRun run = Release(Repo);
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(ReadBytes(Repo + "/out/update.txt"), kUpdateTxt);
    const std::string project = ReadBytes(Repo + "/packaging/Sample Editor.ini");
    EXPECT_NE(project.find("\r\nMainExe=../dist/SampleEditor.exe\r\n"), std::string::npos);
    EXPECT_NE(project.find("\r\nNewVersion=2.0\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(Repo + "/packaging/Sample Editor.txt"),
              "[2.0]\r\nOpens files of any size\r\n\r\n[1.0]\r\nFirst release");

    // Again: the project is there, and nothing in it changes.
    run = Release(Repo);
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(ReadBytes(Repo + "/packaging/Sample Editor.ini"), project);
    EXPECT_EQ(ReadBytes(Repo + "/out/update.txt"), kUpdateTxt);

    // Another runner checks the repository out elsewhere, with its project.
    const std::string elsewhere = Work.path() + "/checkout/of/repo";
    fs::create_directories(elsewhere);
    for (const char* part : {"dist", "updater", "packaging", "CHANGES.txt"})
        fs::copy(Repo + "/" + part, elsewhere + "/" + part, fs::copy_options::recursive);
    run = Release(elsewhere);
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(ReadBytes(elsewhere + "/out/update.txt"), kUpdateTxt);
    EXPECT_EQ(ReadBytes(elsewhere + "/packaging/Sample Editor.ini"), project);
}

// A release whose notes were not added stops at the check, before anything
// is published.
TEST_F(ReadmeExample, StaleNotesStopTheRelease) {
    Work.write("repo/CHANGES.txt", "[1.0]\nFirst release\n");
    const ProgramRun run = Release(Repo);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("warning whatsnew-top Changes: line 1: the first version section is "
                           "\"[1.0]\" but NewVersion is \"2.0\""),
              std::string::npos)
        << run.Out;
    EXPECT_FALSE(PathExists(Repo + "/out/update.txt"));
}

// The workflow for copying runs the README's lines.
TEST(ReleaseWorkflow, PublishesWithTheReadmesLines) {
    const std::vector<std::string> script = linesOf(readmeScript());
    ASSERT_GT(script.size(), 2u);
    ASSERT_EQ(script[0], "#!/bin/sh");
    ASSERT_EQ(script[1], "set -e");
    const std::vector<std::string> expected(script.begin() + 2, script.end());

    const std::vector<std::string> workflow = linesOf(ReadBytes(Staged(TARVEL_STAGED_WORKFLOW)));
    const auto step = std::find(workflow.begin(), workflow.end(), "      - name: Publish");
    ASSERT_NE(step, workflow.end());
    EXPECT_EQ(*(step + 1), "        shell: sh -e {0}");
    ASSERT_EQ(*(step + 2), "        run: |");
    std::vector<std::string> run;
    for (auto line = step + 3; line != workflow.end() && line->starts_with("          "); ++line)
        run.push_back(line->substr(10));
    EXPECT_EQ(run, expected);
}

} // namespace
} // namespace tarvel::test
