// Another process holding the tool's lock, for the lock's tests on Windows,
// where a process cannot fork: `lock_holder PATH shared|exclusive [MS]`
// takes the lock at once or not at all, writes "1" or "0", then holds it
// for MS milliseconds, or until its standard input ends.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/FileLock.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const std::u16string path(reinterpret_cast<const char16_t*>(argv[1]));
    const auto mode = std::wcscmp(argv[2], L"shared") == 0 ? tarvel::FileLock::Mode::Shared
                                                           : tarvel::FileLock::Mode::Exclusive;
    tarvel::Result<tarvel::FileLock> held =
        tarvel::FileLock::Acquire(path, mode, std::chrono::milliseconds(0));
    std::fputc(held ? '1' : '0', stdout);
    std::fflush(stdout);
    if (argc > 3) {
        Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    } else {
        char buffer[16];
        DWORD got = 0;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
               got > 0) {
        }
    }
    return held ? 0 : 1;
}
