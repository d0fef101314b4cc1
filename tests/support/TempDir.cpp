#include "support/TempDir.h"

#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace tarvel::test {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

fs::path native(const std::string& path) {
    return NativePath(path);
}

} // namespace

fs::path NativePath(const std::string& path) {
#ifdef _WIN32
    // UTF-16 on Windows, where a narrow path would be read in the ANSI code
    // page.
    std::u16string wide = FileNameFromBytes(path);
    if (wide.size() >= 248 && !wide.starts_with(u"\\\\"))
        wide = u"\\\\?\\" + wide;
    return fs::path(wide);
#else
    // The bytes as they are: a name need not be UTF-8.
    return fs::path(path);
#endif
}

TempDir::TempDir() {
#ifdef _WIN32
    Result<std::u16string> made = MakeTemporaryFolder();
    if (!made)
        throw std::runtime_error("cannot make a temporary folder");
    Path = Utf16ToUtf8(*made);
#else
    std::string tmpl = (fs::temp_directory_path() / "tarvel-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    Path = tmpl;
#endif
}

TempDir::~TempDir() {
    std::error_code ec;
    const fs::path root = native(Path);
    // Give back write access first, so that read-only fixtures can go too.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

std::u16string TempDir::path16() const {
    return U16(Path);
}

std::string TempDir::file(std::string_view name) const {
    std::string path = Path + kSeparator + std::string(name);
    // Names are written with '/' in the tests; Windows paths take '\'.
    for (size_t i = Path.size(); i < path.size(); ++i)
        if (path[i] == '/')
            path[i] = kSeparator;
    return path;
}

std::u16string TempDir::file16(std::string_view name) const {
    return U16(file(name));
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    std::string p = file(name);
    fs::create_directories(native(p).parent_path());
    std::ofstream out(native(p), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string ReadBytes(const std::string& path) {
    errno = 0;
    std::ifstream in(native(path), std::ios::binary);
    // Thrown, not only reported: a test that went on with no bytes would
    // index into them.
    if (!in.good())
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(native(path), ec));
}

} // namespace tarvel::test
