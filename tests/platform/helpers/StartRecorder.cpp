// A stand-in for the programs the tool starts on Windows: it writes down
// how it was started, into the file named in "<its own path>.record": its
// process id, 0, its working folder and its arguments (the program first),
// one a line in UTF-8, as the Linux tests' shell stubs do. The record
// appears whole: it is written aside, then moved into place.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/CommandLine.h"
#include "platform/Unicode.h"

#include <string>

namespace {

std::u16string u16(const wchar_t* text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::wstring wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

bool readWhole(const std::wstring& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

} // namespace

int wmain() {
    wchar_t self[32768];
    GetModuleFileNameW(nullptr, self, 32768);
    std::string recordPath;
    if (!readWhole(std::wstring(self) + L".record", recordPath))
        return 2;
    while (!recordPath.empty() && (recordPath.back() == '\n' || recordPath.back() == '\r'))
        recordPath.pop_back();

    wchar_t folder[32768];
    GetCurrentDirectoryW(32768, folder);
    std::string record =
        std::to_string(GetCurrentProcessId()) + "\n0\n" + tarvel::Utf16ToUtf8(u16(folder)) + "\n";
    for (const std::u16string& argument : tarvel::SplitCommandLine(u16(GetCommandLineW())))
        record += tarvel::Utf16ToUtf8(argument) + "\n";

    const std::wstring target = wide(tarvel::U16(recordPath));
    const std::wstring part = target + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD put = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &put, nullptr);
    CloseHandle(file);
    return MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
