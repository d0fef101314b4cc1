// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvel::test {

// The separator between a folder and a name in the tests' paths: the
// system's own ('\' on Windows, where the path rules split at no '/').
#ifdef _WIN32
inline const std::string kSep = "\\";
inline const std::u16string kSep16 = u"\\";
#else
inline const std::string kSep = "/";
inline const std::u16string kSep16 = u"/";
#endif

// A path as the system's own messages spell it: on Windows, which takes '/'
// for a separator too, with '\' in its place.
inline std::string SystemSpelling(std::string path) {
#ifdef _WIN32
    for (char& c : path)
        if (c == '/')
            c = '\\';
#endif
    return path;
}

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return Path; }
    std::u16string path16() const;

    // path() + "/" + name, in UTF-8 and UTF-16.
    std::string file(std::string_view name) const;
    std::u16string file16(std::string_view name) const;

    // Writes `bytes` to path()/name, creating folders on the way.
    std::string write(std::string_view name, std::string_view bytes) const;

  private:
    std::string Path;
};

// A UTF-8 path as the file system takes it: on Windows in UTF-16, in the
// "\\?\" form beyond the classic length limit.
std::filesystem::path NativePath(const std::string& path);

// The whole content of a file; throws, naming the file and the reason, when
// it cannot be read (the test fails with that message).
std::string ReadBytes(const std::string& path);
bool PathExists(const std::string& path);

} // namespace tarvel::test
