#include "app_win32/TextWidth.h"

#include "app_win32/WideText.h"

#include <algorithm>

namespace tarvel {

namespace {

// The room the control is given to draw in aside: its caption's measure
// and this much more.
constexpr int kSpareRoom = 64;

} // namespace

int TextWidth(HWND control) {
    const std::u16string text = WindowText(control);
    HDC dc = GetDC(control);
    if (!dc)
        return 0;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    // As the control draws it, overhangs included.
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.right - extent.left;
}

// The control paints itself (WM_PRINTCLIENT) into a picture of its own,
// widened for the while; the last column that is not its background is
// where its drawing ends.
int DrawnWidth(HWND control) {
    RECT before{};
    GetClientRect(control, &before);
    RECT frame{};
    GetWindowRect(control, &frame);
    const int height = before.bottom - before.top;
    const int width = std::max<int>(before.right - before.left, TextWidth(control)) + kSpareRoom;
    if (height <= 0)
        return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return 0;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture || !bits) {
        DeleteDC(dc);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, picture);
    const int frameWidth = (frame.right - frame.left) - (before.right - before.left);
    const int frameHeight = (frame.bottom - frame.top) - height;
    SetWindowPos(control, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    SetWindowPos(control, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const auto* pixels = static_cast<const DWORD*>(bits);
    // The spare room at the right stays background.
    const DWORD background = pixels[width - 1];
    int end = 0;
    for (int y = 0; y < height; ++y)
        for (int x = width - 1; x >= end; --x)
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                       static_cast<size_t>(x)] != background) {
                end = x + 1;
                break;
            }
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    return end;
}

} // namespace tarvel
