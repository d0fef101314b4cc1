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

// A stream buffer that reads what is typed at a console as UTF-8: the
// console's own code page cannot hold every character, the UTF-16 it gives
// ReadConsoleW can. Ctrl+Z at the start of a line ends the input, as the C
// runtime has it.
class ConsoleInputBuffer : public std::streambuf {
  public:
    explicit ConsoleInputBuffer(HANDLE console) : Console(console) {}

  protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (Ended)
                return traits_type::eof();
            wchar_t units[4096];
            DWORD read = 0;
            if (!ReadConsoleW(Console, units, 4096, &read, nullptr) || read == 0)
                return traits_type::eof();
            std::u16string text = Held + std::u16string(reinterpret_cast<char16_t*>(units), read);
            Held.clear();
            if (const size_t end = text.find(u'\x1A');
                end != std::u16string::npos && (end == 0 || text[end - 1] == u'\n')) {
                text.resize(end);
                Ended = true;
            }
            // A pair cut by the read waits for its second half.
            if (!Ended && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
                Held = text.back();
                text.pop_back();
            }
            Bytes = Utf16ToUtf8(text);
            setg(Bytes.data(), Bytes.data(), Bytes.data() + Bytes.size());
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    HANDLE Console;
    std::u16string Held;
    std::string Bytes;
    bool Ended = false;
};

void prepareInput() {
    _setmode(_fileno(stdin), _O_BINARY);
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !handle || !GetConsoleMode(handle, &mode))
        return; // a file or a pipe: the bytes as they are
    // Kept to the end of the process, as the output's buffers are.
    static ConsoleInputBuffer* buffer = new ConsoleInputBuffer(handle);
    std::cin.rdbuf(buffer);
}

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
    prepareInput();
    prepare(stdout, STD_OUTPUT_HANDLE, std::cout);
    prepare(stderr, STD_ERROR_HANDLE, std::cerr);
}

} // namespace tarvel
