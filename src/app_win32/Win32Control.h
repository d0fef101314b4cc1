// A Win32 child window behind one of the form's control interfaces: what
// every kind shares (enabled, shown, focus), over the window's own state.
#pragma once

#include "app_win32/NativeControl.h"

namespace tarvel {

template <typename Interface> class Win32Control : public NativeControl, public Interface {
  public:
    explicit Win32Control(HWND handle) : NativeControl(handle) {}

    bool Enabled() const override { return IsWindowEnabled(Handle) != FALSE; }
    void SetEnabled(bool enabled) override { EnableWindow(Handle, enabled ? TRUE : FALSE); }
    // Shown unless hidden on purpose, also before the window is.
    bool Visible() const override { return (GetWindowLongW(Handle, GWL_STYLE) & WS_VISIBLE) != 0; }
    void SetVisible(bool visible) override { ShowWindow(Handle, visible ? SW_SHOWNA : SW_HIDE); }
    void SetFocus() override { ::SetFocus(Handle); }
};

} // namespace tarvel
