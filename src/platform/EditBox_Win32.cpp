/*
 * Lays text out in a hidden Win32 edit control and reads back each displayed line. EditBoxLines
 * makes the font and the control, converts line breaks to CR LF, gives the control a copy with
 * NULs replaced, and checks that the control kept all of it. linesOf then cuts the lines from the
 * converted text at the control's line indexes, and EditControlLines runs the same reading on a
 * control the caller owns. The unique_ptr wrappers free the window and the font on every return.
 */
#include "platform/EditBox.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

struct WindowCloser {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct FontCloser {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontCloser>;

// The control shows a line break only as CR LF.
std::u16string withCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        // Each CR, LF or CR LF pair becomes one CR LF, and the LF of a pair is skipped so the pair
        // is not doubled; for example "a\rb\n\nc" becomes a CR LF b CR LF CR LF c.
        out += u"\r\n";
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

Font makeFont(std::u16string_view family, int pixels) {
    return Font(static_cast<HFONT>(CreateBoxFont(family, pixels)));
}

// Each displayed line of the control, cut from `shown`, the text it holds.
std::vector<std::u16string> linesOf(HWND box, const std::u16string& shown) {
    std::vector<std::u16string> lines;
    const auto count = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    lines.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const auto start = SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        // Stops at an index outside the held text, so substr never gets an out-of-range start.
        if (start < 0 || static_cast<size_t>(start) > shown.size())
            break;
        // EM_LINELENGTH takes a character index rather than a line number, which is why start is
        // passed; the length is clamped to zero and to what remains of the text.
        const auto length = SendMessageW(box, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        const size_t from = static_cast<size_t>(start);
        lines.push_back(
            shown.substr(from, std::min(static_cast<size_t>(std::max<LRESULT>(length, 0)),
                                        shown.size() - from)));
    }
    // A text ending in a line break makes the control report an empty line after it, which is
    // dropped.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

void* CreateBoxFont(std::u16string_view family, int pixels) {
    const std::u16string name(family);
    // A negative height asks for a character height of `pixels` rather than a cell height.
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, reinterpret_cast<const wchar_t*>(name.c_str()));
}

std::vector<std::u16string> EditControlLines(void* window, const std::u16string& text) {
    return linesOf(static_cast<HWND>(window), text);
}

bool SystemHasFont(std::u16string_view family) {
    // The size does not matter here; only the face name the system picks for the family is
    // compared.
    Font font = makeFont(family, 11);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) {
        if (dc)
            DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, font.get());
    wchar_t face[LF_FACESIZE] = {};
    const int length = GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    // GetTextFaceW reports the face actually selected, so a substituted family gives another name;
    // the comparison ignores case.
    return length > 0 &&
           CompareStringOrdinal(face, -1,
                                reinterpret_cast<const wchar_t*>(std::u16string(family).c_str()),
                                -1, TRUE) == CSTR_EQUAL;
}

std::optional<std::vector<std::u16string>> EditBoxLines(std::u16string_view text,
                                                        const EditBoxLook& look) {
    Font font = makeFont(look.FontFamily, look.FontPixels);
    if (!font)
        return std::nullopt;
    // A hidden pop-up: never shown, never activated, no taskbar button.
    const DWORD style = WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                        (look.VerticalScrollBar ? WS_VSCROLL : 0);
    const DWORD extended = (look.SunkenEdge ? WS_EX_CLIENTEDGE : 0) | WS_EX_NOACTIVATE;
    // Declared after the font, so the window is destroyed before the font it draws with is
    // deleted.
    Window box(CreateWindowExW(extended, L"EDIT", L"", style, 0, 0, look.Width, look.Height,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!box)
        return std::nullopt;
    SendMessageW(box.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // As much text as the window's box takes; the default is 30000.
    SendMessageW(box.get(), EM_SETLIMITTEXT, 0, 0);
    const std::u16string shown = withCrLf(text);
    // The control's text ends at a NUL: one is laid out as the replacement
    // character, and the line keeps the NUL itself.
    std::u16string laidOut = shown;
    std::replace(laidOut.begin(), laidOut.end(), u'\0', u'\uFFFD');
    // The control gets laidOut, but lines are cut from shown, which has the same length, so each
    // NUL comes back where its U+FFFD was laid out.
    if (!SendMessageW(box.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(laidOut.c_str())))
        return std::nullopt;
    // Whatever the control did not take would be missing from the lines.
    if (static_cast<size_t>(SendMessageW(box.get(), WM_GETTEXTLENGTH, 0, 0)) != shown.size())
        return std::nullopt;

    return linesOf(box.get(), shown);
}

} // namespace tarvel
