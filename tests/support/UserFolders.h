// What a test changes of the user's world, put back when it ends.
#pragma once

#include <optional>
#include <string>

namespace tarvel::test {

// Points the user's roaming application-data folder at `folder` for this
// process and the programs it starts: on Linux through XDG_CONFIG_HOME, on
// Windows through the shell's own setting (User Shell Folders\AppData).
class ScopedRoamingFolder {
  public:
    explicit ScopedRoamingFolder(const std::string& folder);
    ~ScopedRoamingFolder();
    ScopedRoamingFolder(const ScopedRoamingFolder&) = delete;
    ScopedRoamingFolder& operator=(const ScopedRoamingFolder&) = delete;

  private:
    std::optional<std::string> Old;
};

// A registry of the test's own, empty at first: on Linux the store in the
// roaming folder `home` (XDG_CONFIG_HOME), on Windows HKEY_CURRENT_USER
// mapped onto a fresh key of its own for this process, removed afterwards.
class ScopedRegistry {
  public:
    explicit ScopedRegistry(const std::string& home);
    ~ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  private:
    std::optional<std::string> Old;
};

#ifdef _WIN32
// Deletes a key below HKEY_CURRENT_USER with everything in it, as another
// program may while the tool has it open.
void DeleteRegistryKey(const std::wstring& subKey);
#endif

} // namespace tarvel::test
