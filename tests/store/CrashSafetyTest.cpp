// A process saving a project and the registry store, killed with SIGKILL at
// random moments: each file must always parse and hold the step before or
// the step being written, never a mix or a truncation, and a temporary file
// a killed writer leaves goes with the next write in its folder.
#include "helpers/CrashRecord.h"

#include "platform/Registry.h"
#include "platform/TRegistry.h"
#include "store/ProjectFile.h"
#include "support/ScopedEnv.h"
#include "support/Staging.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// The steps a killed run reported done, per file.
struct Reported {
    std::optional<long> Project;
    std::optional<long> Registry;
};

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
    Reported reported;
    std::istringstream lines(text);
    char what = 0;
    long step = 0;
    while (lines >> what >> step)
        (what == 'p' ? reported.Project : reported.Registry) = step;
    return reported;
}

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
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
    ScopedEnv config("XDG_CONFIG_HOME", home.path());
    const std::string app = home.file("App");
    const std::string store = home.file("Oblenda");
    const std::string project = app + "/Crash.ini";
    fs::create_directory(app);
    WriteStep(project, 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 20000);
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
    std::vector<std::string> inStore;
    for (const auto& entry : fs::directory_iterator(store))
        inStore.push_back(entry.path().filename().string());
    std::sort(inStore.begin(), inStore.end());
    EXPECT_EQ(inStore, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

} // namespace
} // namespace tarvel::test
