// Types keys at a console of its own and reads them back as the command
// line reads its standard input, for the console's tests on Windows:
// `console_typist OUTPUT KEYS...` types every unit of each KEYS argument
// (LF is Enter, U+001A is Ctrl+Z), then writes to OUTPUT the bytes that
// std::cin gave until it ended.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/Console.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One key going down, as the console gets it from a keyboard.
INPUT_RECORD key(wchar_t unit) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    event.bKeyDown = TRUE;
    event.wRepeatCount = 1;
    event.uChar.UnicodeChar = unit == L'\n' ? L'\r' : unit;
    if (unit == L'\n') {
        event.wVirtualKeyCode = VK_RETURN;
    } else if (unit == 0x1A) {
        event.wVirtualKeyCode = 'Z';
        event.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    return record;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    // A console of its own: the test's output stays where it was.
    FreeConsole();
    if (!AllocConsole())
        return 3;
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return 3;
    std::vector<INPUT_RECORD> keys;
    for (int i = 2; i < argc; ++i)
        for (const wchar_t* unit = argv[i]; *unit; ++unit)
            keys.push_back(key(*unit));
    DWORD typed = 0;
    if (!WriteConsoleInputW(input, keys.data(), static_cast<DWORD>(keys.size()), &typed) ||
        typed != keys.size())
        return 3;
    SetStdHandle(STD_INPUT_HANDLE, input);

    tarvel::PrepareStandardStreams();
    const std::string bytes{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    FILE* output = _wfopen(argv[1], L"wb");
    if (!output)
        return 4;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
    return std::fclose(output) == 0 && written ? 0 : 4;
}
