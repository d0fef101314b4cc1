// The window's size and place: the centred opening, the smallest size, and
// the placement the form stores and restores (the outer frame, as the
// registry keeps it).
#include "app_win32/Win32Window.h"

#include <algorithm>

namespace tarvel {

namespace {

// Where the work area's coordinates, which a normal placement is given in,
// start on the screen.
POINT workAreaOrigin(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return POINT{0, 0};
    return POINT{monitor.rcWork.left - monitor.rcMonitor.left,
                 monitor.rcWork.top - monitor.rcMonitor.top};
}

} // namespace

Size Win32Window::MinimumOuterSize() const {
    RECT outer{0, 0, Scaled(kDesignClientSize.Width), Scaled(kDesignClientSize.Height)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE)));
    return Size{outer.right - outer.left, outer.bottom - outer.top};
}

// The outer frame of the normal placement: the window's own while it is
// neither maximized nor minimized.
RECT Win32Window::OuterRect() const {
    RECT frame{};
    if (!IsZoomed(Window) && !IsIconic(Window)) {
        GetWindowRect(Window, &frame);
        return frame;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Window, &placement);
    frame = placement.rcNormalPosition;
    const POINT origin = workAreaOrigin(Window);
    OffsetRect(&frame, origin.x, origin.y);
    return frame;
}

WindowPlacement Win32Window::Placement() const {
    const RECT frame = OuterRect();
    WindowPlacement placement;
    placement.Maximized = IsZoomed(Window) || (StartMaximized && !IsWindowVisible(Window));
    placement.Left = frame.left;
    placement.Top = frame.top;
    placement.Width = frame.right - frame.left;
    placement.Height = frame.bottom - frame.top;
    return placement;
}

void Win32Window::Maximize() {
    if (IsWindowVisible(Window)) {
        ShowWindow(Window, SW_MAXIMIZE);
        return;
    }
    StartMaximized = true;
}

void Win32Window::SetLeft(int left) {
    const RECT frame = OuterRect();
    SetWindowPos(Window, nullptr, left, frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetTop(int top) {
    const RECT frame = OuterRect();
    SetWindowPos(Window, nullptr, frame.left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size limits apply to sizes the program sets as to the user's.
void Win32Window::SetWidth(int width) {
    const RECT frame = OuterRect();
    SetWindowPos(Window, nullptr, 0, 0, std::max(width, MinimumOuterSize().Width),
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetHeight(int height) {
    const RECT frame = OuterRect();
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left,
                 std::max(height, MinimumOuterSize().Height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32Window::PrimaryScreen() const {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Window::CenterOnScreen() {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return;
    RECT frame{};
    GetWindowRect(Window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(Window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Show(int command) {
    ShowWindow(Window, StartMaximized ? SW_SHOWMAXIMIZED : command);
    UpdateWindow(Window);
    // The frame is the system's from the start: the restored place was
    // checked with it already; this changes nothing then.
    Form.FrameKnown();
}

} // namespace tarvel
