// The command line as whole processes, as a pipeline runs it, side by side
// in one run with the same program printing --version (so that what is left
// is the work, not the start-up): every subcommand on the worked example
// (list, show, new, set, set --add-changes, check, update-txt, its --diff,
// updater-ini, help), the target being 50 ms each; update-txt with the box's
// line breaking against --wrap=none; list over 5,000 projects; check on a
// project whose main executable is 200 MB, with the bytes that check read;
// and set (the project read and written under the folder's lock) against
// show (read under a shared lock).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Scratch;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void prepare() {
    char pattern[] = "/tmp/tarvel-bench-XXXXXX";
    Scratch = ::mkdtemp(pattern);
    const fs::path app = Scratch / "Tarvel Updater" / "App";
    write(app / "Sample Editor.ini",
          "\xEF\xBB\xBF[Info]\r\nName=Sample Editor\r\nMethod=1\r\n"
          "UpdateURL=https://www.sample.test/update.txt\r\nNewVersion=1.1\r\n"
          "DownloadLink=https://www.sample.test/setup.exe\r\nSupportOldVer=1\r\n");
    write(app / "Sample Editor.txt",
          "[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n[1.0]\r\nAdded new "
          "features\r\nFixed some bugs");
    // A 200 MB image: the headers and resources of a real one, then a hole.
    const fs::path big = Scratch / "Big.exe";
    fs::copy_file(TARVEL_TEST_DATA_DIR "/pe/pe32-plain.exe", big);
    fs::resize_file(big, 200u << 20);
    write(Scratch / "checked" / "Big.ini",
          "\xEF\xBB\xBF[Info]\r\nName=Big\r\nMethod=1\r\nMainExe=" + big.string() +
              "\r\nNewVersion=2.0\r\nUpdateURL=https://www.sample.test/update.txt\r\n"
              "DownloadLink=https://www.sample.test/setup.exe\r\n");
    // The tool folder the worked example's updater-ini and check use.
    write(Scratch / "tool" / "Updater.exe", "updater stub");
    write(Scratch / "tool" / "Downloader.exe", "downloader stub");
    write(Scratch / "tool" / "Languages" / "English.txt",
          "[Updater]\r\n0=Updates for <AppName>\r\n1=\r\n2=Close\r\n");
    write(Scratch / "product" / "SampleEditor.exe", "MZ");
    write(app / "Worked.ini",
          "\xEF\xBB\xBF[Info]\r\nName=Worked\r\nAppEdition=Home\r\nMainExe=" +
              (Scratch / "product" / "SampleEditor.exe").string() +
              "\r\nMethod=1\r\nUpdateURL=Update.txt\r\nNewVersion=1.1\r\nDownloadLink=D\r\n"
              "Language=English\r\nRequireAdmin=1\r\nCheckUpdaterTitle=1\r\n"
              "AllowChangeUpdate=1\r\nAutoCheckForUpdate=1\r\nUpdateFrequency=2\r\n"
              "AutoSilentUpdate=1\r\nCheckSmartNotification=1\r\nSmartMethod=1\r\n");
    write(app / "Worked.txt", "[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n[1.0]\r\n"
                              "Added new features\r\nFixed some bugs");
    write(Scratch / "CHANGES.txt", "[1.1]\nAdded new features\nFixed some bugs\n");
    const fs::path many = Scratch / "many";
    for (int i = 0; i < 5000; ++i)
        write(many / ("Product " + std::to_string(i) + ".ini"), "\xEF\xBB\xBF[Info]\r\n");
    ::setenv("XDG_CONFIG_HOME", Scratch.c_str(), 1);
    ::setenv("TARVEL_ACP", "1252", 1);
}

// Runs the program; true when it ended with status 0 (or `allowed`).
// `bytesRead` gets what it read through read() and its kin, from the
// kernel's count, taken before the finished child is reaped.
bool run(const std::vector<std::string>& arguments, long long* bytesRead = nullptr,
         int allowed = 0) {
    std::vector<char*> argv{const_cast<char*>(TARVEL_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TARVEL_CLI, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return false;
    siginfo_t finished{};
    ::waitid(P_PID, static_cast<id_t>(pid), &finished, WEXITED | WNOWAIT);
    if (bytesRead) {
        std::ifstream io("/proc/" + std::to_string(pid) + "/io");
        std::string name;
        while (io >> name >> *bytesRead && name != "rchar:") {
        }
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == allowed);
}

void Measure(benchmark::State& state, std::vector<std::string> arguments) {
    for (auto _ : state) {
        if (!run(arguments)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void UpdateTxt(benchmark::State& state) {
    Measure(state, {"update-txt", "Sample Editor", "-o", (Scratch / "update.txt").string()});
}
void UpdateTxtUnwrapped(benchmark::State& state) {
    Measure(state, {"update-txt", "Sample Editor", "--wrap=none", "-o",
                    (Scratch / "update.txt").string()});
}
void Version(benchmark::State& state) {
    Measure(state, {"--version"});
}
void ListFiveThousand(benchmark::State& state) {
    Measure(state, {"list", "--folder", (Scratch / "many").string()});
}
void Show(benchmark::State& state) {
    Measure(state, {"show", "Sample Editor"});
}
void Set(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        if (!run({"set", "Sample Editor", "AppEdition=Round " + std::to_string(++round), "-q"})) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}
std::string tool() {
    return (Scratch / "tool").string();
}
void New(benchmark::State& state) {
    Measure(state, {"new", "Fresh", "--force", "--tool-folder", tool(),
                    "UpdateURL=https://www.sample.test/update.txt", "-q"});
}
void AddChanges(benchmark::State& state) {
    Measure(state, {"set", "Worked", "--add-changes", (Scratch / "CHANGES.txt").string(), "-q"});
}
// The worked example's executable has no version information: an error
// finding, status 1.
void CheckWorked(benchmark::State& state) {
    for (auto _ : state) {
        if (!run({"check", "Worked", "--tool-folder", tool()}, nullptr, 1)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}
void UpdaterIni(benchmark::State& state) {
    Measure(state, {"updater-ini", "Worked", "--tool-folder", tool(), "-q"});
}
void UpdateTxtDiff(benchmark::State& state) {
    Measure(state,
            {"update-txt", "Sample Editor", "--diff", "-o", (Scratch / "update.txt").string()});
}
void Help(benchmark::State& state) {
    Measure(state, {"help", "set"});
}
void ListWorked(benchmark::State& state) {
    Measure(state, {"list"});
}

// Without the updater's files beside the program the tool-file checks fail
// (status 1); what counts is that the image is not read whole.
void CheckBigExecutable(benchmark::State& state) {
    long long bytes = 0;
    for (auto _ : state) {
        if (!run({"check", "Big", "--folder", (Scratch / "checked").string()}, &bytes, 1)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    state.counters["bytes_read"] = static_cast<double>(bytes);
}

} // namespace

int main(int argc, char** argv) {
    prepare();
    benchmark::RegisterBenchmark("tarvel --version", Version)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel help set", Help)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel list (worked example)", ListWorked)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel new --force", New)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel set --add-changes", AddChanges)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel check (worked example)", CheckWorked)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel updater-ini (worked example)", UpdaterIni)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel update-txt --diff", UpdateTxtDiff)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel update-txt (worked example)", UpdateTxt)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel update-txt --wrap=none", UpdateTxtUnwrapped)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel list (5,000 projects)", ListFiveThousand)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel check (200 MB main executable)", CheckBigExecutable)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel show", Show)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tarvel set (locked read and write)", Set)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch);
    return 0;
}
