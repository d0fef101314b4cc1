#include "platform/Console.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// A stream buffer that shows UTF-8 on a console: whole characters go out as
// UTF-16 through WriteConsoleW; a character cut by a flush waits for its
// remaining bytes.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : Console(console) {}

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            Pending.push_back(traits_type::to_char_type(c));
            if (c == '\n' || Pending.size() >= 4096)
                flushWhole();
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Pending.append(s, static_cast<size_t>(n));
        if (Pending.size() >= 4096 || Pending.find('\n') != std::string::npos)
            flushWhole();
        return n;
    }

    int sync() override { return flushWhole() ? 0 : -1; }

  private:
    // The length of the longest prefix that ends on a character boundary.
    size_t wholeCharacters() const {
        size_t end = Pending.size();
        for (size_t back = 1; back <= 3 && back <= Pending.size(); ++back) {
            const auto byte = static_cast<unsigned char>(Pending[Pending.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue; // a continuation byte
            const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (needed > back)
                end = Pending.size() - back;
            break;
        }
        return end;
    }

    bool flushWhole() {
        const size_t end = wholeCharacters();
        const std::u16string text = U16(std::string_view(Pending).substr(0, end));
        Pending.erase(0, end);
        const auto* units = reinterpret_cast<const wchar_t*>(text.data());
        for (size_t done = 0; done < text.size();) {
            DWORD written = 0;
            const DWORD count = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
            if (!WriteConsoleW(Console, units + done, count, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }

    HANDLE Console;
    std::string Pending;
};

void prepare(FILE* file, DWORD which, std::ostream& stream) {
    std::fflush(file);
    _setmode(_fileno(file), _O_BINARY);
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !handle || !GetConsoleMode(handle, &mode))
        return; // a file or a pipe: the bytes as they are
    // Kept to the end of the process: the stream flushes into it at exit.
    static ConsoleBuffer* buffers[2] = {};
    ConsoleBuffer*& buffer = buffers[which == STD_OUTPUT_HANDLE ? 0 : 1];
    buffer = new ConsoleBuffer(handle);
    stream.flush();
    stream.rdbuf(buffer);
}

} // namespace

void PrepareStandardStreams() {
    prepare(stdout, STD_OUTPUT_HANDLE, std::cout);
    prepare(stderr, STD_ERROR_HANDLE, std::cerr);
}

} // namespace tarvel
