// A control of the window as a Win32 child window: its handle, the event
// the window binds to the form's handler, and the notifications (WM_COMMAND
// codes) the window passes on to it.
#pragma once

#include <windows.h>

#include <functional>

namespace tarvel {

class NativeControl {
  public:
    explicit NativeControl(HWND handle) : Handle(handle) {}
    virtual ~NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    // A notification the control sent its parent.
    virtual void Notify(WORD /*code*/) {}

    HWND Handle;
    // The control's one event; empty for a control without a handler.
    std::function<void()> OnEvent;

  protected:
    void Raise() const {
        if (OnEvent)
            OnEvent();
    }
};

} // namespace tarvel
