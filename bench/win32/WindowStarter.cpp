// Starts a window program and prints, in microseconds, how long it took
// from the start of the process to its top-level window being shown and
// painted; then ends the program. Run under Wine by bench_win32_startup,
// which takes the printed time as the iteration's: the starter's own start
// under Wine is not the program's.
//
// Usage: window_starter PROGRAM [ARGUMENTS]   (exit status 0 when shown)
//
// "Shown and painted": the process has a visible top-level window and has
// once waited for input with nothing left to do (WaitForInputIdle), which
// it only does after the paint messages of its shown window are handled;
// a message sent to the window and answered makes sure its thread is in
// its loop.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD ProcessId = 0;
    HWND Window = nullptr;
};

BOOL CALLBACK FindShown(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->ProcessId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    search->Window = window;
    return FALSE;
}

// The command line from the second argument on, as it was given.
std::wstring ProgramCommandLine() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line; ++line) {
        if (*line == L'"')
            quoted = !quoted;
        else if (!quoted && (*line == L' ' || *line == L'\t'))
            break;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& rate) {
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(rate.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t**) {
    if (argc < 2) {
        std::fputs("usage: window_starter PROGRAM [ARGUMENTS]\n", stderr);
        return 2;
    }
    // Windows always has its desktop; Wine starts one for the first window
    // and ends it after the last: started here, before the clock, so that
    // the program only joins it.
    if (!GetDesktopWindow()) {
        std::fputs("no desktop\n", stderr);
        return 1;
    }
    std::wstring commandLine = ProgramCommandLine();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER rate;
    LARGE_INTEGER start;
    LARGE_INTEGER shown;
    QueryPerformanceFrequency(&rate);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 1;
    }
    const DWORD limit = 30000;
    Search search{process.dwProcessId, nullptr};
    bool ok = WaitForInputIdle(process.hProcess, limit) == 0;
    while (ok) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        if (search.Window)
            break;
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        if (WaitForSingleObject(process.hProcess, 1) != WAIT_TIMEOUT ||
            Seconds(start, now, rate) * 1000 > limit)
            ok = false;
    }
    DWORD_PTR answer = 0;
    if (ok)
        ok = SendMessageTimeoutW(search.Window, WM_NULL, 0, 0, SMTO_NORMAL, limit, &answer) != 0;
    QueryPerformanceCounter(&shown);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, limit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ok) {
        std::fputs("the program showed no window\n", stderr);
        return 1;
    }
    std::printf("%.0f\n", Seconds(start, shown, rate) * 1e6);
    return 0;
}
