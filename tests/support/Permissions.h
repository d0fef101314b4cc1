// Files the tests' user may not open or replace, as each system has them.
#pragma once

#include <string>

namespace tarvel::test {

// Makes a file impossible to open for the life of the object: on Linux by
// taking every permission away, on Windows by holding it open without
// sharing it, as a program that has it open does.
class NoAccess {
  public:
    explicit NoAccess(const std::string& path);
    ~NoAccess();
    NoAccess(const NoAccess&) = delete;
    NoAccess& operator=(const NoAccess&) = delete;

    // The system's text for the failure of an open that follows.
    static std::u16string Reason();

  private:
    void* Held = nullptr;
};

// Takes write permission away (on Windows: the read-only attribute).
void MakeReadOnly(const std::string& path);

// Hides an entry as the system hides them: on Windows with the hidden and
// system attributes; elsewhere its name's leading dot already does.
void MarkHidden(const std::string& path);

// Whether the entry is hidden as MarkHidden hides it (Windows' attributes;
// elsewhere the leading dot).
bool IsMarkedHidden(const std::string& path);

} // namespace tarvel::test
