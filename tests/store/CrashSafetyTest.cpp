// A process saving a project and the registry store, killed with SIGKILL
// (on Windows TerminateProcess) at random moments: each file must always
// parse and hold the step before or the step being written, never a mix or
// a truncation, and a temporary file a killed writer leaves goes with the
// next write in its folder.
#include "helpers/CrashRecord.h"

#include "platform/Registry.h"
#include "platform/TRegistry.h"
#include "store/ProjectFile.h"
#include "support/Staging.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// The steps a killed run reported done, per file.
struct Reported {
    std::optional<long> Project;
    std::optional<long> Registry;
};

Reported parseReports(const std::string& text) {
    Reported reported;
    std::istringstream lines(text);
    char what = 0;
    long step = 0;
    while (lines >> what >> step)
        (what == 'p' ? reported.Project : reported.Registry) = step;
    return reported;
}

#ifdef _WIN32
// Starts the writer, ends it with TerminateProcess after `delay`, and gives
// what it reported.
Reported RunAndKill(const std::string& project, long start, std::chrono::microseconds delay) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::u16string line = U16("\"" + std::string(TARVEL_CRASH_WRITER) + "\" \"" + project + "\" " +
                              std::to_string(start));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE,
                       DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    const DWORD error = started ? 0 : GetLastError();
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        ADD_FAILURE() << "cannot start " << TARVEL_CRASH_WRITER << ": error " << error;
        return {};
    }
    std::string text;
    std::thread reader([&] {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
    });
    std::this_thread::sleep_for(delay);
    constexpr UINT kKilled = 137;
    TerminateProcess(process.hProcess, kKilled);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, kKilled) << "the writer ended by itself";
    reader.join();
    CloseHandle(readEnd);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return parseReports(text);
}
#else
// Starts the writer, kills it after `delay`, and gives what it reported.
Reported RunAndKill(const std::string& project, long start, std::chrono::microseconds delay) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string startText = std::to_string(start);
    const std::string writer = Staged(TARVEL_CRASH_WRITER);
    char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(project.c_str()),
                    const_cast<char*>(startText.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << writer << ": " << std::strerror(spawned);
        return {};
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    return parseReports(text);
}
#endif

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing; // Windows has no store folder
    for (const auto& entry : fs::directory_iterator(folder, missing))
        if (entry.path().filename().string().starts_with(".tarvel-write."))
            names.push_back(entry.path().filename().string());
    return names;
}

std::optional<long> ProjectStep(const std::string& project) {
    try {
        return StepOfProject(ReadProjectFile(U16(project)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the project file does not parse: " << e.what();
        return std::nullopt;
    }
}

std::optional<long> RegistryStep() {
    TRegistry registry;
    if (!registry.OpenKey(kCrashKey, false))
        return std::nullopt;
    return StepOfState(registry.ReadString(kCrashValue));
}

void WriteStep(const std::string& project, long n) {
    WriteProjectFile(U16(project), CrashProject(n));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kCrashKey, true));
    registry.WriteString(kCrashValue, CrashState(n));
}

// A file holds the step it held before the run or, while a step was being
// written when the kill came, that step: the last one reported, or the next.
void ExpectBeforeOrBeingWritten(const char* file, std::optional<long> found, long before,
                                long start, std::optional<long> reported) {
    ASSERT_TRUE(found) << file << ": torn or mixed";
    const long done = reported.value_or(before);
    const long next = reported ? *reported + 1 : start;
    EXPECT_TRUE(*found == done || *found == next)
        << file << " holds step " << *found << ", expected " << done << " or " << next;
}

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewFileAndNoTemporaries) {
    TempDir home;
    // The writer, another process, must find the same registry.
    test::ScopedRoamingFolder config(home.path());
#ifdef _WIN32
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Oblenda\\CrashTest");
    // A program starts in tens of milliseconds here, not in one.
    std::uniform_int_distribution<int> delay(40000, 200000);
#else
    std::uniform_int_distribution<int> delay(0, 20000);
#endif
    const std::string app = home.file("App");
    const std::string store = home.file("Oblenda");
    const std::string project = app + kSep + "Crash.ini";
    fs::create_directory(app);
    WriteStep(project, 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // About 200 kills, within a bounded time on a slow or busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    long projectStep = 0, registryStep = 0;
    size_t leftBehind = 0;
    for (int kill = 0; kill < 200 && std::chrono::steady_clock::now() < deadline; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const long start = std::max(projectStep, registryStep) + 1;
        const Reported reported =
            RunAndKill(project, start, std::chrono::microseconds(delay(random)));

        const std::optional<long> inProject = ProjectStep(project);
        ExpectBeforeOrBeingWritten("project", inProject, projectStep, start, reported.Project);
        const std::optional<long> inRegistry = RegistryStep();
        ExpectBeforeOrBeingWritten("registry", inRegistry, registryStep, start, reported.Registry);
        EXPECT_FALSE(TakeRegistryNotice()) << "the store was found broken";
        // Only the write the kill interrupted may have left one behind: the
        // earlier ones went with the next write.
        const size_t inApp = Temporaries(app).size(), inStore = Temporaries(store).size();
        EXPECT_LE(inApp, 1u);
        EXPECT_LE(inStore, 1u);
        leftBehind += inApp + inStore;
        if (testing::Test::HasFailure())
            return;
        projectStep = *inProject;
        registryStep = *inRegistry;
    }
    EXPECT_GT(leftBehind, 0u) << "no kill landed inside a write: the test proved nothing";

    WriteStep(project, std::max(projectStep, registryStep) + 1);
    EXPECT_EQ(Temporaries(app), std::vector<std::string>{});
    EXPECT_EQ(Temporaries(store), std::vector<std::string>{});
#ifdef _WIN32
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Oblenda\\CrashTest");
#else
    std::vector<std::string> inStore;
    for (const auto& entry : fs::directory_iterator(store))
        inStore.push_back(entry.path().filename().string());
    std::sort(inStore.begin(), inStore.end());
    EXPECT_EQ(inStore, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
#endif
}

} // namespace
} // namespace tarvel::test
