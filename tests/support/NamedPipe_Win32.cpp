// Windows keeps named pipes in a namespace of their own, "\\.\pipe\": the
// pipe takes the last name of the path it is given there, and path() is
// where it is. Whoever opens it is let go at once, and counted.
#include "support/NamedPipe.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <chrono>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel::test {

NamedPipe::NamedPipe(std::string path) {
    const size_t slash = path.find_last_of("\\/");
    Path = "\\\\.\\pipe\\tarvel-" + std::to_string(GetCurrentProcessId()) + "-" +
           path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::u16string name = U16(Path);
    HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.c_str()),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << Path;
    if (pipe == INVALID_HANDLE_VALUE)
        return;
    Releaser = std::thread([this, pipe] {
        OVERLAPPED connecting{};
        connecting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        while (!Done) {
            if (!ConnectNamedPipe(pipe, &connecting)) {
                const DWORD error = GetLastError();
                if (error == ERROR_IO_PENDING) {
                    if (WaitForSingleObject(connecting.hEvent, 20) != WAIT_OBJECT_0) {
                        CancelIo(pipe);
                        WaitForSingleObject(connecting.hEvent, INFINITE);
                        ResetEvent(connecting.hEvent);
                        continue;
                    }
                } else if (error != ERROR_PIPE_CONNECTED) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
            }
            Released = true;
            DisconnectNamedPipe(pipe);
            ResetEvent(connecting.hEvent);
        }
        CloseHandle(connecting.hEvent);
        CloseHandle(pipe);
    });
}

bool NamedPipe::ReleasedAReader() {
    Done = true;
    if (Releaser.joinable())
        Releaser.join();
    return Released;
}

NamedPipe::~NamedPipe() {
    ReleasedAReader();
}

} // namespace tarvel::test
