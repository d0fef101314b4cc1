// tarvel.exe under Wine, as whole processes, side by side in one run:
// update-txt on the worked example (the window's line breaking through a
// hidden edit control, and --wrap=none) against the same program printing
// --version, so that what is left beyond the start is the work. Runs the
// Windows build named by TARVEL_WINDOWS_BUILD (default: the one that
// scripts/build-windows makes), through its wine-run.
//
// The hidden edit control needs a desktop. Windows always has one; Wine
// starts its desktop process for the first window and ends it after the
// last, so each run pays for that start. The last row keeps Wine's desktop
// running, as Windows' is.
#include <benchmark/benchmark.h>

#include <csignal>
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
void UpdateTxt(benchmark::State& state) {
    Measure(state, updateTxt(true));
}
void UpdateTxtUnwrapped(benchmark::State& state) {
    Measure(state, updateTxt(false));
}

// Wine's desktop process, started for the life of the object in the build's
// prefix, and ended by its process id.
class Desktop {
  public:
    Desktop() {
        const fs::path prefix = WineRun.parent_path() / "wineprefix";
        std::vector<std::string> env{"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all",
                                     "LC_ALL=C.UTF-8"};
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("WINEPREFIX=") &&
                !std::string_view(*e).starts_with("WINEDEBUG=") &&
                !std::string_view(*e).starts_with("LC_ALL="))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char wine[] = "wine";
        char explorer[] = "explorer.exe";
        char desktop[] = "/desktop";
        char* argv[] = {wine, explorer, desktop, nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", O_RDWR, 0);
        if (posix_spawnp(&Pid, "wine", &quiet, nullptr, argv, envp.data()) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&quiet);
        // The desktop is up once a program that needs it starts quickly.
        run({"--version"});
    }
    ~Desktop() {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGTERM);
        ::waitpid(Pid, nullptr, 0);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

  private:
    pid_t Pid = -1;
};

void UpdateTxtWithDesktop(benchmark::State& state) {
    Desktop desktop;
    Measure(state, updateTxt(true));
}

} // namespace

int main(int argc, char** argv) {
    // The first program of a prefix starts Wine's server and services: not
    // part of any row.
    if (prepare())
        run({"--version"});
    // Real time: the processes' CPU time is not this process's.
    benchmark::RegisterBenchmark("tarvel.exe --version (Wine)", Version)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("tarvel.exe update-txt (worked example, Wine)", UpdateTxt)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("tarvel.exe update-txt --wrap=none (Wine)", UpdateTxtUnwrapped)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("tarvel.exe update-txt, Wine's desktop kept running",
                                 UpdateTxtWithDesktop)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch);
    return 0;
}
