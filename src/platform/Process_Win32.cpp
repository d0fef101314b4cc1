#include "platform/Process.h"

#include "platform/FileSystem.h"
#include "platform/VersionInfo.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace tarvel {

namespace {

// A text that holds U+0000 would reach the system cut short: refused
// rather than started as something else.
bool holdsNul(std::u16string_view text) {
    return text.find(u'\0') != std::u16string_view::npos;
}

const wchar_t* orNull(const std::u16string& text) {
    return text.empty() ? nullptr : reinterpret_cast<const wchar_t*>(text.c_str());
}

// The shell may hand the work to COM objects (an address to the browser),
// which want the thread in an apartment; once per thread, never undone.
void prepareShell() {
    thread_local const bool prepared = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        return true;
    }();
    (void)prepared;
}

// ShellExecuteW without an owner window (the command line has none) and
// with a null verb unless one is named. The call returns once the program
// is started or the address handed over; nothing waits for them.
bool shellExecute(const wchar_t* verb, std::u16string_view file, std::u16string_view parameters,
                  std::u16string_view folder, int show) {
    if (file.empty() || holdsNul(file) || holdsNul(parameters) || holdsNul(folder))
        return false;
    prepareShell();
    const std::u16string f(file), p(parameters), d(folder);
    const HINSTANCE result = ShellExecuteW(
        nullptr, verb, reinterpret_cast<const wchar_t*>(f.c_str()), orNull(p), orNull(d), show);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

bool StartProgram(std::u16string_view file, std::u16string_view parameters,
                  std::u16string_view workingFolder) {
    return shellExecute(nullptr, file, parameters, workingFolder, SW_SHOWNORMAL);
}

bool OpenAddress(std::u16string_view address) {
    return shellExecute(nullptr, address, u"", u"", SW_SHOW);
}

bool OpenFolder(std::u16string_view folder) {
    if (!DirectoryExists(folder))
        return false;
    return shellExecute(L"open", folder, u"", u"", SW_SHOWNORMAL);
}

bool IsWindowsExecutable(std::u16string_view path) {
    return ReadImageHeader(path).Machine.has_value();
}

} // namespace tarvel
