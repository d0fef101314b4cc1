// tarvel.exe under Wine, as whole processes, side by side in one run:
// update-txt on the worked example (the window's line breaking through a
// hidden edit control, and --wrap=none) against the same program printing
// --version, so that what is left beyond the start is the work. Runs the
// Windows build named by TARVEL_WINDOWS_BUILD (default: the one that
// scripts/build-windows makes), through its wine-run.
//
// The hidden edit control needs a desktop. Windows always has one; Wine
// starts its desktop process for the first window and ends it about a
// second after the last program that used it. One row keeps it running
// between runs, as Windows' is; another waits, untimed, for it to end
// before each run, so that every run starts it again: that difference is
// Wine's, not the program's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Scratch;
fs::path WineRun;
fs::path Program;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The Unix path as Windows programs under Wine see it: drive Z: is the root.
std::string windowsPath(const fs::path& path) {
    std::string text = "Z:" + path.string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

bool prepare() {
    const char* build = std::getenv("TARVEL_WINDOWS_BUILD");
    const fs::path folder = build && *build ? fs::path(build) : fs::path(TARVEL_WINDOWS_BUILD);
    WineRun = folder / "wine-run";
    Program = folder / "src" / "cli" / "tarvel.exe";
    char pattern[] = "/tmp/tarvel-bench-XXXXXX";
    Scratch = ::mkdtemp(pattern);
    write(Scratch / "Sample Editor.ini",
          "\xEF\xBB\xBF[Info]\r\nName=Sample Editor\r\nMethod=1\r\n"
          "UpdateURL=https://www.sample.test/update.txt\r\nNewVersion=1.1\r\n"
          "DownloadLink=https://www.sample.test/setup.exe\r\nSupportOldVer=1\r\n");
    write(Scratch / "Sample Editor.txt",
          "[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n[1.0]\r\nAdded new "
          "features\r\nFixed some bugs");
    return fs::exists(WineRun) && fs::exists(Program);
}

// Runs the program under Wine; true when it ended with status 0.
bool run(const std::vector<std::string>& arguments) {
    const std::string wineRun = WineRun.string();
    const std::string program = Program.string();
    std::vector<char*> argv{const_cast<char*>(wineRun.c_str()), const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, wineRun.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    if (!fs::exists(Program)) {
        state.SkipWithError("no tarvel.exe: build with scripts/build-windows, or set "
                            "TARVEL_WINDOWS_BUILD");
        return;
    }
    for (auto _ : state) {
        if (!run(arguments)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

std::vector<std::string> updateTxt(bool wrapped) {
    std::vector<std::string> arguments{"update-txt",
                                       "--file",
                                       windowsPath(Scratch / "Sample Editor.ini"),
                                       "-o",
                                       windowsPath(Scratch / "update.txt"),
                                       "-q"};
    if (!wrapped)
        arguments.push_back("--wrap=none");
    return arguments;
}

void Version(benchmark::State& state) {
    Measure(state, {"--version"});
}
void UpdateTxtUnwrapped(benchmark::State& state) {
    Measure(state, updateTxt(false));
}

// Whether Wine's desktop process of the build's prefix runs.
bool desktopRuns() {
    const std::string prefix = "WINEPREFIX=" + (WineRun.parent_path() / "wineprefix").string();
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        const std::string command{std::istreambuf_iterator<char>(cmdline), {}};
        if (command.find("explorer.exe") == std::string::npos ||
            command.find("/desktop") == std::string::npos)
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        const std::string variables{std::istreambuf_iterator<char>(environment), {}};
        if (variables.find(prefix + '\0') != std::string::npos)
            return true;
    }
    return false;
}

// Waits, for a few seconds at most, until Wine has ended the desktop.
void awaitNoDesktop() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (desktopRuns() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void UpdateTxtDesktopRunning(benchmark::State& state) {
    // Started by an untimed run; the next begins long before Wine ends it.
    run(updateTxt(true));
    Measure(state, updateTxt(true));
}

void UpdateTxtDesktopStarted(benchmark::State& state) {
    if (!fs::exists(Program)) {
        state.SkipWithError("no tarvel.exe");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        awaitNoDesktop();
        state.ResumeTiming();
        if (!run(updateTxt(true))) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The first program of a prefix starts Wine's server and services: not
    // part of any row.
    if (prepare())
        run({"--version"});
    // Real time: the processes' CPU time is not this process's. The machine
    // is shared: each row is run five times, and the least of the five
    // means says most about the program.
    const auto least = [](const std::vector<double>& means) {
        return *std::min_element(means.begin(), means.end());
    };
    const auto row = [&](const char* name, void (*measure)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name, measure)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ComputeStatistics("min", least)
            ->ReportAggregatesOnly(true);
    };
    row("tarvel.exe --version (Wine)", Version);
    row("tarvel.exe update-txt --wrap=none (Wine)", UpdateTxtUnwrapped);
    row("tarvel.exe update-txt, Wine's desktop running (as Windows')", UpdateTxtDesktopRunning);
    // Each run here also waits a second, untimed, for the desktop to end.
    row("tarvel.exe update-txt, Wine's desktop started by the run", UpdateTxtDesktopStarted)
        ->Iterations(4);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch);
    return 0;
}
