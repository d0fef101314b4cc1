// README.md's release job, taken from the README itself and run as written
// by sh in a repository that holds only what the README says it holds: the
// built program in dist/, the updater's distribution in updater/ and
// CHANGES.txt. The workflow of docs/ runs the same lines.
#include "cli/TarvelFixture.h"

#include "support/Staging.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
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

#ifdef _WIN32
// The words of a line as sh splits them: blanks separate, double quotes keep
// blanks, "$name" is the variable's value; nothing for a quote left open.
std::optional<std::vector<std::string>> shWords(const std::string& line,
                                                const std::map<std::string, std::string>& vars) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == '$' && i + 1 < line.size() &&
                   (std::isalpha(static_cast<unsigned char>(line[i + 1])) || line[i + 1] == '_')) {
            size_t end = i + 1;
            while (end < line.size() &&
                   (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                ++end;
            const auto value = vars.find(line.substr(i + 1, end - i - 1));
            word += value == vars.end() ? std::string() : value->second;
            inWord = true;
            i = end - 1;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// The README's job as a Windows runner's sh (Git's) runs it, since Wine has
// none: in `repo`, the tarvel lines by tarvel.exe, stopping at the first
// that fails (set -e). It knows what the job is made of (comments, lines
// continued by a backslash, a variable set to a text, one `if [ ! -f FILE ];
// then ... fi`, `mkdir -p`) and fails on any other line, so that the README
// cannot outgrow it unseen.
ProgramRun runWithoutSh(const std::string& script, const std::string& repo) {
    struct InFolder {
        fs::path Before = fs::current_path();
        explicit InFolder(const std::string& folder) { fs::current_path(NativePath(folder)); }
        ~InFolder() { fs::current_path(Before); }
    } inRepo(repo);
    ProgramRun all;
    all.Status = 0;
    std::map<std::string, std::string> vars;
    bool skipping = false;
    std::string continued;
    for (const std::string& text : linesOf(script)) {
        if (text.ends_with('\\')) {
            continued += text.substr(0, text.size() - 1);
            continue;
        }
        const std::string line = continued + text;
        continued.clear();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line == "set -e")
            continue;
        const std::optional<std::vector<std::string>> words = shWords(line, vars);
        const auto unknown = [&] {
            all.Status = -1;
            all.Err += "a line of the script this run does not know: " + line + "\n";
            return all;
        };
        if (!words || words->empty())
            return unknown();
        const std::vector<std::string>& w = *words;
        if (w == std::vector<std::string>{"fi"}) {
            skipping = false;
            continue;
        }
        if (skipping)
            continue;
        if (w.size() == 1 && w[0].find('=') != std::string::npos) {
            vars[w[0].substr(0, w[0].find('='))] = w[0].substr(w[0].find('=') + 1);
        } else if (w.size() == 7 && w[0] == "if" && w[1] == "[" && w[2] == "!" && w[3] == "-f" &&
                   w[5] == "];" && w[6] == "then") {
            skipping = fs::exists(NativePath(w[4]));
        } else if (w.size() == 3 && w[0] == "mkdir" && w[1] == "-p") {
            fs::create_directories(NativePath(w[2]));
        } else if (w[0] == "tarvel") {
            const ProgramRun run =
                RunProgram(TARVEL_CLI, std::vector<std::string>(w.begin() + 1, w.end()), 60);
            all.Out += run.Out;
            all.Err += run.Err;
            if (run.Status != 0) {
                all.Status = run.Status;
                return all;
            }
        } else {
            return unknown();
        }
    }
    return all;
}
#endif

// The README's example run on a release repository.
class ReadmeExample : public Tarvel {
  protected:
    TempDir Work;
    std::string Repo = Work.path() + "/repo";

    void SetUp() override {
        Tarvel::SetUp();
        Script = readmeScript();
        ASSERT_TRUE(Script.starts_with("#!/bin/sh\n")) << Script;
#ifndef _WIN32
        Work.write("release.sh", Script);
        fs::create_directories(Work.path() + "/bin");
        fs::create_symlink(Staged(TARVEL_CLI), Work.path() + "/bin/tarvel");
#endif
        Work.write("repo/dist/SampleEditor.exe", ReadBytes(PeFixture("pe32-plain.exe")));
        Work.write("repo/updater/Updater.exe", "updater stub");
        Work.write("repo/updater/Downloader.exe", "downloader stub");
        Work.write("repo/updater/Languages/English.txt",
                   "[Updater]\r\n0=Updates for <AppName>\r\n");
        Work.write("repo/CHANGES.txt", "[2.0]\nOpens files of any size\n\n[1.0]\nFirst release\n");
    }

    // The script, by sh, from the top of `repo`, with the program on the PATH.
    ProgramRun Release(const std::string& repo) const {
#ifdef _WIN32
        return runWithoutSh(Script, repo);
#else
        return RunProgram("/bin/sh",
                          {"-c", "cd \"$1\" && PATH=\"$2:$PATH\" exec sh \"$3\"", "sh", repo,
                           Work.path() + "/bin", Work.file("release.sh")},
                          60);
#endif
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
