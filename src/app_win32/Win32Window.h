// The window on Win32: it makes TForm1's controls from the form's layout
// (EDIT, BUTTON, COMBOBOX, STATIC, the common controls' status bar and
// tooltips), places them on every resize at the display's density, gives
// the form the window's caption and placement, and runs each control's
// event through the form's handler. The logic is TForm1's (src/form).
#pragma once

#include "app_win32/NativeControl.h"
#include "app_win32/Win32PopupMenu.h"
#include "app_win32/Win32StatusBar.h"
#include "form/FormWindow.h"
#include "form/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct Win32WindowSetup {
    // The tool's own folder; the running program's folder when not given.
    std::optional<std::u16string> AppFolder;
    // What starts programs and opens addresses; the system's when not given.
    Shell* ShellService = nullptr;
    // Told of the window once it exists, before its creation handler runs
    // (which may already show messages): the dialogs take it as their owner.
    std::function<void(HWND window)> Created;
    // The density to lay out at; the display's when 0.
    int Dpi = 0;
    // Closing the window ends the thread's message loop (the program's
    // window; a test's window leaves the loop alone).
    bool QuitOnClose = false;
};

class Win32Window : public FormWindow {
  public:
    explicit Win32Window(Dialogs& dialogs, Win32WindowSetup setup = {});
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // FormWindow.
    std::u16string Caption() const override;
    void SetCaption(std::u16string_view caption) override;
    WindowPlacement Placement() const override;
    void Maximize() override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    Size PrimaryScreen() const override;

    // Shows the window (maximized when the stored placement said so).
    void Show(int command = SW_SHOWNORMAL);

    HWND Handle() const { return Window; }
    // The child window of a layout row by name (also "StatusBar1"); null
    // for none.
    HWND ControlHandle(std::string_view name) const;
    int Dpi() const { return Density; }
    // A length at 96 dpi at the window's density.
    int Scaled(int pixels) const;
    // The smallest outer size: the designed client area plus the frame.
    Size MinimumOuterSize() const;
    // The tooltip window of the hints.
    HWND ToolTips() const { return Tips; }

  private:
    std::unique_ptr<Shell> OwnShell;

  public:
    // The window's logic, with the controls made here in its slots.
    TForm1 Form;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void BuildControls();
    std::unique_ptr<NativeControl> MakeControl(const LayoutRow& row, size_t index);
    void BuildStatusBar();
    void BuildToolTips();
    void BuildPopupMenu();
    void ArrangeTabOrder();
    void LayOutControls();
    void MoveControl(size_t index, const Rect& place);
    void FitLabel(size_t index);
    int RoomBeside(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                   size_t index) const;
    int WholeTextHeight(HWND box) const;
    int RoomBelow(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                  size_t index) const;
    int CaptionEndBefore(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                         size_t index) const;
    int ContainerTop(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                     size_t index) const;
    void CenterOnScreen();
    bool HoldsMinimum(const WINDOWPOS& position);
    void RestoreMinimum();
    void Command(WPARAM wParam, LPARAM lParam);
    NativeControl* ControlOf(HWND handle) const;
    bool IsLink(HWND handle) const;
    RECT OuterRect() const;

    Win32WindowSetup Setup;
    int Density = 96;
    HWND Window = nullptr;
    HFONT Font = nullptr;
    HWND Tips = nullptr;
    // The control of each layout row, in the layout's order.
    std::vector<std::unique_ptr<NativeControl>> Controls;
    // Each row's width as its caption needs it (labels only), 0 for none.
    std::vector<int> CaptionWidths;
    // Where each control was last put, in the client area (a drop-down
    // list with its open list's height).
    std::vector<Rect> Places;
    // The controls whose text is grey.
    std::vector<HWND> GreyTexts;
    // The hints' texts, which the tooltips point into.
    std::vector<std::u16string> Hints;
    std::unique_ptr<Win32StatusBar> Bar;
    // The client area's size the status bar was last fitted to.
    Size BarLaidOutFor{-1, -1};
    std::unique_ptr<Win32PopupMenu> Menu;
    // Restored maximized before the window was first shown.
    bool StartMaximized = false;
    // The control that had the focus when the window was last deactivated.
    HWND LastFocus = nullptr;
    bool Built = false;
    // The last size below the smallest set back, and when.
    Size HeldFrom;
    ULONGLONG HeldAt = 0;
};

// Runs the thread's message loop until WM_QUIT, with the dialog keys of
// `window` (Tab and Shift+Tab in tab order, Enter and Escape kept from
// closing anything). Returns WM_QUIT's exit code.
int RunMessageLoop(HWND window);

} // namespace tarvel
