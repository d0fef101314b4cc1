// Start-up of TarvelConfig.exe under Wine, from the start of the process to
// its window shown and painted, against a bare Win32 window program (one
// window of the same class style, frame and client size, nothing in it),
// side by side in one run. Runs the Windows build named by
// TARVEL_WINDOWS_BUILD (default: the one scripts/build-windows makes)
// through its wine-run, in the build's prefix with the null display driver.
//
// Each start is timed under Wine by window_starter.exe of that build
// (CreateProcess, WaitForInputIdle, a visible top-level window of the
// process, a message answered by it), which then ends the program; the
// time it prints is the iteration's, so that the starter's own start under
// Wine counts for neither.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path WineRun;
fs::path Starter;
fs::path Bare;
fs::path Tool;

// The Unix path as Windows programs under Wine see it: drive Z: is the root.
std::string windowsPath(const fs::path& path) {
    std::string text = "Z:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

void prepare() {
    const char* build = std::getenv("TARVEL_WINDOWS_BUILD");
    const fs::path folder = build && *build ? fs::path(build) : fs::path(TARVEL_WINDOWS_BUILD);
    WineRun = folder / "wine-run";
    Starter = folder / "bench" / "win32" / "window_starter.exe";
    Bare = folder / "bench" / "win32" / "bare_window.exe";
    Tool = folder / "src" / "app_win32" / "TarvelConfig.exe";
    // The per-user folder an installation provides: without it the tool
    // opens with an error box before its window.
    if (const passwd* user = ::getpwuid(::getuid())) {
        std::error_code ignored;
        fs::create_directories(folder / "wineprefix" / "drive_c" / "users" / user->pw_name /
                                   "AppData" / "Roaming" / "Tarvel Updater",
                               ignored);
    }
}

// Seconds from start to shown window of one run of the program, or a
// negative number when it showed none.
double timeStart(const fs::path& program) {
    const std::string wineRun = WineRun.string();
    const std::string starter = Starter.string();
    const std::string target = windowsPath(program);
    char* argv[] = {const_cast<char*>(wineRun.c_str()), const_cast<char*>(starter.c_str()),
                    const_cast<char*>(target.c_str()), nullptr};
    // Close-on-exec: a Wine server that the run starts, and that outlives
    // it, must not hold the pipe open.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, wineRun.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    char* end = nullptr;
    const double microseconds = std::strtod(printed.c_str(), &end);
    return end != printed.c_str() && microseconds > 0 ? microseconds / 1e6 : -1;
}

const char* missing(const fs::path& program) {
    if (!fs::exists(WineRun) || !fs::exists(Starter) || !fs::exists(program))
        return "not built: build with scripts/build-windows, or set TARVEL_WINDOWS_BUILD";
    return nullptr;
}

void Measure(benchmark::State& state, const fs::path& program) {
    if (const char* why = missing(program)) {
        state.SkipWithError(why);
        return;
    }
    for (auto _ : state) {
        const double seconds = timeStart(program);
        if (seconds < 0) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareWindow(benchmark::State& state) {
    Measure(state, Bare);
}

void BM_TarvelConfig(benchmark::State& state) {
    Measure(state, Tool);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two started in turn, one of each per iteration, so that whatever else
// the machine is doing weighs on both alike; the time is the tool's, the
// counters the medians of each and the tool's ratio to the bare window.
void BM_SideBySide(benchmark::State& state) {
    if (const char* why = missing(Tool) ? missing(Tool) : missing(Bare)) {
        state.SkipWithError(why);
        return;
    }
    std::vector<double> bare;
    std::vector<double> tool;
    for (auto _ : state) {
        const double bareSeconds = timeStart(Bare);
        const double toolSeconds = timeStart(Tool);
        if (bareSeconds < 0 || toolSeconds < 0) {
            state.SkipWithError("a program showed no window");
            return;
        }
        bare.push_back(bareSeconds);
        tool.push_back(toolSeconds);
        state.SetIterationTime(toolSeconds);
    }
    state.counters["bare_ms"] = median(bare) * 1e3;
    state.counters["tool_ms"] = median(tool) * 1e3;
    state.counters["ratio"] = median(tool) / median(bare);
}

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TarvelConfig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    prepare();
    // The first program of a prefix starts Wine's server and services, and
    // the first window Wine's desktop: part of no row.
    if (!missing(Bare))
        timeStart(Bare);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
