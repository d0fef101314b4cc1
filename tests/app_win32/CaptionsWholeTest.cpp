// Every caption shows whole, as drawn: each label, link and check box is
// painted at its size and again far wider; a caption the control cut off
// reaches further in the wider picture. At the densities Wine is run with.
#include "Win32Fixture.h"

#include "form/FormLayout.h"

#include <algorithm>

namespace tarvel::test {
namespace {

// The column after the rightmost one the control painted in a colour other
// than its background (the painting's top-right pixel), painted `width`
// wide.
int inkEnd(HWND control, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        DeleteDC(dc);
        ADD_FAILURE() << "no picture to paint into";
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    const DWORD background = pixels[width - 1];
    int end = 0;
    for (int y = 0; y < height; ++y)
        for (int x = width - 1; x >= end; --x)
            if (pixels[y * width + x] != background) {
                end = x + 1;
                break;
            }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return end;
}

// Grown wider than the window, painted, and put back.
int inkEndWhenWide(HWND control, int width, int height) {
    const int wide = width + 200;
    SetWindowPos(control, nullptr, 0, 0, wide, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int end = inkEnd(control, wide, height);
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return end;
}

using CaptionsWhole = Win32Fixture;

TEST_F(CaptionsWhole, NoCaptionIsCutOffAtAnyDensity) {
    for (const int dpi : {0, 96, 120, 144}) {
        SCOPED_TRACE(testing::Message() << "dpi " << dpi << " (0: the screen's)");
        Win32WindowSetup setup;
        setup.AppFolder = Tool.path16() + kSep16;
        setup.ShellService = &Shell;
        setup.Dpi = dpi;
        Win32Window window(Dialogs, setup);
        for (const LayoutRow& row : FormLayout()) {
            if (row.Kind != ControlKind::Label && row.Kind != ControlKind::LinkLabel &&
                row.Kind != ControlKind::CheckBox)
                continue;
            SCOPED_TRACE(std::string(row.Name));
            const HWND control = window.ControlHandle(row.Name);
            RECT client{};
            GetClientRect(control, &client);
            const int shown = inkEnd(control, client.right, client.bottom);
            EXPECT_GT(shown, 0) << "nothing painted";
            EXPECT_EQ(shown, inkEndWhenWide(control, client.right, client.bottom));
        }
        // A link ("?") follows its caption: it stands right of where the
        // caption beside it ends, not over its last characters.
        for (const LayoutRow& link : FormLayout()) {
            if (link.Kind != ControlKind::LinkLabel)
                continue;
            RECT linkRect{};
            GetWindowRect(window.ControlHandle(link.Name), &linkRect);
            for (const LayoutRow& row : FormLayout()) {
                if ((row.Kind != ControlKind::Label && row.Kind != ControlKind::CheckBox) ||
                    row.Container != link.Container)
                    continue;
                const HWND control = window.ControlHandle(row.Name);
                RECT rect{};
                GetWindowRect(control, &rect);
                const bool sameLine = rect.top < linkRect.bottom && linkRect.top < rect.bottom;
                if (!sameLine || rect.left >= linkRect.left)
                    continue;
                SCOPED_TRACE(std::string(row.Name) + " before " + std::string(link.Name));
                EXPECT_LE(rect.left +
                              inkEnd(control, rect.right - rect.left, rect.bottom - rect.top),
                          linkRect.left);
            }
        }
    }
}

} // namespace
} // namespace tarvel::test
