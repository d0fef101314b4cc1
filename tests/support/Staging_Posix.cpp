#include "support/Staging.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace tarvel::test {

namespace {

namespace fs = std::filesystem;

// Built path -> staged path.
std::map<std::string, std::string, std::less<>>& stagedPaths() {
    static std::map<std::string, std::string, std::less<>> paths;
    return paths;
}

std::string& stagingFolder() {
    static std::string folder;
    return folder;
}

void removeStagingFolder() {
    std::error_code ignored;
    fs::remove_all(stagingFolder(), ignored);
}

// The files and folders the tests read or start, as the build knows them.
std::vector<std::string> sources() {
    return {TARVEL_TEST_DATA_DIR,     TARVEL_STAGED_CLI,    TARVEL_STAGED_CRASH_WRITER,
            TARVEL_STAGED_COMPLETION, TARVEL_STAGED_README, TARVEL_STAGED_MANUAL,
            TARVEL_STAGED_WORKFLOW};
}

// LeakSanitizer reads its suppressions when a program starts: the programs
// the tests start run as the other user too.
std::string stageSuppressions(const fs::path& folder) {
    const char* options = std::getenv("LSAN_OPTIONS");
    if (!options)
        return {};
    const std::string text = options;
    const std::string key = "suppressions=";
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return {};
    const size_t end = text.find(':', at);
    const std::string file = text.substr(
        at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    std::error_code error;
    const fs::path copy = folder / "lsan.supp";
    fs::copy_file(file, copy, error);
    if (error)
        return "cannot stage " + file + ": " + error.message();
    std::string staged = text;
    staged.replace(at + key.size(), file.size(), copy.string());
    ::setenv("LSAN_OPTIONS", staged.c_str(), 1);
    return {};
}

} // namespace

std::string StageFor(uid_t uid, gid_t gid) {
    std::string pattern = (fs::temp_directory_path() / "tarvel-staged-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return "cannot make a folder for the test files: " + std::string(std::strerror(errno));
    stagingFolder() = pattern;
    std::atexit(removeStagingFolder);
    const fs::path folder = pattern;
    int number = 0;
    for (const std::string& source : sources()) {
        // Each in a folder of its own, so that programs keep their names.
        const fs::path target = folder / std::to_string(number++) / fs::path(source).filename();
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (!error)
            fs::copy(source, target, fs::copy_options::recursive, error);
        if (error)
            return "cannot stage " + source + ": " + error.message();
        stagedPaths().emplace(source, target.string());
    }
    if (std::string problem = stageSuppressions(folder); !problem.empty())
        return problem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            return "cannot hand " + entry.path().string() + " over: " + std::strerror(errno);
    if (::chown(folder.c_str(), uid, gid) != 0)
        return "cannot hand " + folder.string() + " over: " + std::strerror(errno);
    return {};
}

std::string Staged(std::string_view path) {
    // Still root and nothing staged: called before the test main ran, from
    // a static table, whose paths would not be reachable later.
    if (::geteuid() == 0 && stagingFolder().empty())
        throw std::logic_error("test files asked for before they were staged: " +
                               std::string(path));
    const auto found = stagedPaths().find(path);
    return found == stagedPaths().end() ? std::string(path) : found->second;
}

std::string TestDataDir() {
    return Staged(TARVEL_TEST_DATA_DIR);
}

} // namespace tarvel::test
