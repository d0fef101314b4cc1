#include "app_win32/Win32Window.h"

#include "app_win32/TextWidth.h"
#include "app_win32/WideText.h"
#include "app_win32/Win32Button.h"
#include "app_win32/Win32CheckBox.h"
#include "app_win32/Win32DropDownList.h"
#include "app_win32/Win32Label.h"
#include "app_win32/Win32MultiLineBox.h"
#include "app_win32/Win32TextBox.h"
#include "core/Captions.h"
#include "platform/EditBox.h"
#include "platform/Error.h"
#include "platform/SystemShell.h"
#include "platform/TextUtil.h"
#include "platform/WindowsError.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tarvel {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// Without WS_CLIPCHILDREN: the window paints the inside of the group boxes,
// which draw only their frame and title.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Posted at an activation: the form's handler runs once the activation
// itself is over, so a message it shows does not interrupt it.
constexpr UINT kActivated = WM_APP + 1;
// Posted when the frame was made smaller than the smallest size: the window
// is set back to it once the change that made it smaller is over.
constexpr UINT kHoldMinimum = WM_APP + 2;
// The same size below the smallest given again within this time (in
// milliseconds) after it was set back is the window manager's last word.
constexpr ULONGLONG kInsistingWithin = 1000;
// The controls' identifiers: the row's index after this.
constexpr int kFirstControlId = 1000;
// How far a drop-down list's list reaches below the closed box, at 96 dpi.
constexpr int kDroppedListHeight = 160;
// A check box's box, the gap before its caption and the room of its focus
// frame, at 96 dpi.
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxGap = 4;
constexpr int kFocusMargin = 2;
// The least room kept around a box grown to its text, at 96 dpi.
constexpr int kRowGap = 2;
// The text colours of the link labels and of the introduction.
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kGreyTextColour = RGB(109, 109, 109);

// A read-only box without a scroll bar (the introduction) is read, not
// scrolled: all of its text must show.
bool ShowsWholeText(const LayoutRow& row) {
    return row.Kind == ControlKind::MultiLineBox && (row.Flags & FlagReadOnly) &&
           !(row.Flags & FlagVerticalScrollBar);
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void registerClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        // The program's icon (resource 1), in the title bar's size too.
        const HINSTANCE program = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(program, MAKEINTRESOURCEW(1));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    static_cast<void>(registered);
}

// The status bar's place in stackingOrder().
constexpr size_t kStatusBarSlot = SIZE_MAX;

// The window's children from the top of the z-order down, as the rows'
// indices (kStatusBarSlot for the status bar). Tab goes through the
// controls in this order: the focusable ones in tab order; a link ("?")
// stays in sight over a label grown to its caption and, taking no focus,
// may stand anywhere, so links go on top (the last row topmost); the group
// boxes go last, under the controls they hold, which paint over them.
std::vector<size_t> stackingOrder(std::span<const LayoutRow> rows) {
    const auto indexOf = [rows](const LayoutRow* row) {
        return static_cast<size_t>(row - rows.data());
    };
    const auto isLink = [rows](size_t i) { return rows[i].Kind == ControlKind::LinkLabel; };
    const auto isGroup = [rows](size_t i) { return rows[i].Kind == ControlKind::GroupBox; };
    std::vector<size_t> order;
    order.reserve(rows.size() + 1);
    for (size_t i = rows.size(); i-- > 0;)
        if (isLink(i))
            order.push_back(i);
    std::vector<bool> inChain(rows.size(), false);
    for (const LayoutRow* row : TabOrder()) {
        const size_t i = indexOf(row);
        inChain[i] = true;
        if (!isLink(i) && !isGroup(i))
            order.push_back(i);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (!inChain[i] && !isLink(i) && !isGroup(i))
            order.push_back(i);
    order.push_back(kStatusBarSlot);
    for (size_t i = 0; i < rows.size(); ++i)
        if (isGroup(i))
            order.push_back(i);
    return order;
}

[[noreturn]] void throwLastError(std::u16string message) {
    throw Exception(Error{std::move(message), LastSystemError()});
}

} // namespace

Win32Window::Win32Window(Dialogs& dialogs, Win32WindowSetup setup)
    : OwnShell(setup.ShellService ? nullptr : std::make_unique<SystemShell>()),
      Form(dialogs, setup.ShellService ? *setup.ShellService : *OwnShell, setup.AppFolder),
      Setup(std::move(setup)) {
    Density = Setup.Dpi > 0 ? Setup.Dpi : screenDpi();
    INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    Font = static_cast<HFONT>(CreateBoxFont(kFormFont.Family, Scaled(kFormFont.PixelHeight)));
    registerClass();
    RECT outer{0, 0, Scaled(kDesignClientSize.Width), Scaled(kDesignClientSize.Height)};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    const std::u16string title(kApplicationTitle);
    Window = CreateWindowExW(kExStyle, kWindowClass, Wide(title), kStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Window)
        throwLastError(u"Cannot create the main window.");
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    Form.Window = this;
    try {
        BuildControls();
        BuildStatusBar();
        BuildToolTips();
        BuildPopupMenu();
    } catch (...) {
        // The controls' objects go with this half-made window; their
        // windows must not outlive them.
        DestroyWindow(Window);
        Window = nullptr;
        if (Font)
            DeleteObject(Font);
        throw;
    }
    ArrangeTabOrder();
    Built = true;
    LayOutControls();
    CenterOnScreen();
    if (Setup.Created)
        Setup.Created(Window);
    Form.Create();
}

Win32Window::~Win32Window() {
    if (Window && IsWindow(Window)) {
        // The controls' objects go after their windows, which call them
        // until they are destroyed.
        Setup.QuitOnClose = false;
        DestroyWindow(Window);
    }
    if (Font)
        DeleteObject(Font);
}

int Win32Window::Scaled(int pixels) const {
    return MulDiv(pixels, Density, 96);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(wParam, lParam);
        return 0;
    case WM_SIZE:
        if (Built)
            LayOutControls();
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (HoldsMinimum(*reinterpret_cast<WINDOWPOS*>(lParam)))
            return 0;
        break;
    case kHoldMinimum:
        RestoreMinimum();
        return 0;
    case WM_GETMINMAXINFO: {
        const Size minimum = MinimumOuterSize();
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = POINT{minimum.Width, minimum.Height};
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(Window, focus))
                LastFocus = focus;
            return 0;
        }
        if (!HIWORD(wParam)) {
            PostMessageW(Window, kActivated, 0, 0);
            if (LastFocus && IsWindow(LastFocus))
                SetFocus(LastFocus);
            else if (HWND first = GetNextDlgTabItem(Window, nullptr, FALSE))
                SetFocus(first);
            return 0;
        }
        break;
    case kActivated:
        Form.Activate();
        return 0;
    case WM_CLOSE:
        if (Form.Close())
            DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        if (Setup.QuitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        const auto dc = reinterpret_cast<HDC>(wParam);
        if (IsLink(control)) {
            SetTextColor(dc, kLinkColour);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        const LRESULT brush = DefWindowProcW(Window, message, wParam, lParam);
        if (std::find(GreyTexts.begin(), GreyTexts.end(), control) != GreyTexts.end())
            SetTextColor(dc, kGreyTextColour);
        return brush;
    }
    case WM_SETCURSOR:
        if (IsLink(reinterpret_cast<HWND>(wParam))) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == ControlHandle("ComboApps") && Menu) {
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            // From the keyboard: below the list.
            if (x == -1 && y == -1) {
                RECT list{};
                GetWindowRect(reinterpret_cast<HWND>(wParam), &list);
                x = list.left;
                y = list.bottom;
            }
            Menu->Popup(x, y);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}

// Windows keeps a frame being dragged at the smallest size, but Wine's X11
// driver tells the window manager no limit for a resizable window: the
// window manager makes the X window smaller, and the window clamped here
// alone would lose its lower and right parts. Taken at the size it was
// given, the window is then set back to the smallest size by a change of
// its own, which Wine passes on to the window manager. A window manager
// that gives the same size again at once insists: it is not argued with.
bool Win32Window::HoldsMinimum(const WINDOWPOS& position) {
    if ((position.flags & SWP_NOSIZE) || IsIconic(Window) || IsZoomed(Window))
        return false;
    const Size minimum = MinimumOuterSize();
    if (position.cx >= minimum.Width && position.cy >= minimum.Height)
        return false;
    const Size given{position.cx, position.cy};
    const ULONGLONG now = GetTickCount64();
    if (given == HeldFrom && now - HeldAt < kInsistingWithin)
        return false;
    HeldFrom = given;
    HeldAt = now;
    PostMessageW(Window, kHoldMinimum, 0, 0);
    return true;
}

void Win32Window::RestoreMinimum() {
    if (IsIconic(Window) || IsZoomed(Window))
        return;
    RECT frame{};
    GetWindowRect(Window, &frame);
    const Size minimum = MinimumOuterSize();
    const int width = std::max<int>(frame.right - frame.left, minimum.Width);
    const int height = std::max<int>(frame.bottom - frame.top, minimum.Height);
    if (width == frame.right - frame.left && height == frame.bottom - frame.top)
        return;
    SetWindowPos(Window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Command(WPARAM wParam, LPARAM lParam) {
    const auto from = reinterpret_cast<HWND>(lParam);
    if (NativeControl* control = from ? ControlOf(from) : nullptr) {
        control->Notify(HIWORD(wParam));
        return;
    }
    // Enter, from the dialog keys: a focused push button is clicked, as in
    // a dialog; anything else ignores it, and Escape closes nothing.
    if (!from && LOWORD(wParam) == IDOK) {
        const HWND focus = GetFocus();
        if (ControlOf(focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                                 (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            SendMessageW(focus, BM_CLICK, 0, 0);
    }
}

NativeControl* Win32Window::ControlOf(HWND handle) const {
    if (!handle)
        return nullptr;
    for (const auto& control : Controls)
        if (control && control->Handle == handle)
            return control.get();
    return nullptr;
}

bool Win32Window::IsLink(HWND handle) const {
    const auto* label = dynamic_cast<const Win32Label*>(ControlOf(handle));
    return label && label->Link();
}

HWND Win32Window::ControlHandle(std::string_view name) const {
    if (name == "StatusBar1")
        return Bar ? Bar->Handle : nullptr;
    const std::span<const LayoutRow> rows = FormLayout();
    for (size_t i = 0; i < rows.size() && i < Controls.size(); ++i)
        if (rows[i].Name == name)
            return Controls[i]->Handle;
    return nullptr;
}

// Makes the control of a row, puts it in the form's slot and binds its
// event to the row's handler.
std::unique_ptr<NativeControl> Win32Window::MakeControl(const LayoutRow& row, size_t index) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD extended = 0;
    const wchar_t* className = L"STATIC";
    if (!(row.Flags & FlagHidden))
        style |= WS_VISIBLE;
    if (row.Flags & FlagDisabled)
        style |= WS_DISABLED;
    if (row.Tab != kNoTab && row.Kind != ControlKind::GroupBox)
        style |= WS_TABSTOP;
    switch (row.Kind) {
    case ControlKind::GroupBox:
        className = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
    // One line, as a label that does not wrap: a caption a pixel wider
    // than its place would otherwise lose its last word to a second line.
    case ControlKind::Label:
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
    case ControlKind::LinkLabel:
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;
        break;
    case ControlKind::TextBox:
        className = L"EDIT";
        extended |= WS_EX_CLIENTEDGE;
        style |= ES_LEFT | ES_AUTOHSCROLL;
        break;
    case ControlKind::MultiLineBox:
        // As tarvel.exe's hidden box, so both break the lines alike.
        className = L"EDIT";
        extended |= WS_EX_CLIENTEDGE;
        style |= ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (row.Flags & FlagReadOnly)
            style |= ES_READONLY;
        if (row.Flags & FlagVerticalScrollBar)
            style |= WS_VSCROLL;
        break;
    case ControlKind::CheckBox:
        className = L"BUTTON";
        style |= BS_AUTOCHECKBOX;
        break;
    case ControlKind::DropDownList:
        className = L"COMBOBOX";
        style |= WS_VSCROLL | ((row.Flags & FlagTypingAllowed) ? CBS_DROPDOWN | CBS_AUTOHSCROLL
                                                               : CBS_DROPDOWNLIST);
        break;
    case ControlKind::Button:
        className = L"BUTTON";
        style |= BS_PUSHBUTTON;
        break;
    }
    const std::u16string text(row.Kind == ControlKind::MultiLineBox ? WithCrLf(row.Text)
                                                                    : std::u16string(row.Text));
    const int height = Scaled(row.Geometry.Height) +
                       (row.Kind == ControlKind::DropDownList ? Scaled(kDroppedListHeight) : 0);
    HWND handle = CreateWindowExW(
        extended, className, row.Kind == ControlKind::DropDownList ? L"" : Wide(text), style,
        Scaled(row.Geometry.Left), Scaled(row.Geometry.Top), Scaled(row.Geometry.Width), height,
        Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
        GetModuleHandleW(nullptr), nullptr);
    Places[index] = Rect{Scaled(row.Geometry.Left), Scaled(row.Geometry.Top),
                         Scaled(row.Geometry.Width), height};
    if (!handle) {
        std::u16string message = u"Cannot create the control ";
        message.append(row.Name.begin(), row.Name.end());
        throwLastError(message + u".");
    }
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    if (row.Flags & FlagGreyText)
        GreyTexts.push_back(handle);

    const auto run = [this, handler = row.Event] { Form.Run(handler); };
    std::unique_ptr<NativeControl> made;
    switch (row.Kind) {
    case ControlKind::GroupBox:
        made = std::make_unique<NativeControl>(handle);
        break;
    case ControlKind::Label:
    case ControlKind::LinkLabel: {
        auto label = std::make_unique<Win32Label>(handle, row.Kind == ControlKind::LinkLabel);
        // A longer caption the program gives it later is fitted at once.
        label->CaptionChanged = [this, index] {
            FitLabel(index);
            LayOutControls();
        };
        Form.*std::get<Label * TForm1::*>(row.Slot) = label.get();
        made = std::move(label);
        break;
    }
    case ControlKind::TextBox: {
        auto box = std::make_unique<Win32TextBox>(handle);
        Form.*std::get<TextBox * TForm1::*>(row.Slot) = box.get();
        made = std::move(box);
        break;
    }
    case ControlKind::MultiLineBox: {
        auto box = std::make_unique<Win32MultiLineBox>(handle);
        Form.*std::get<MultiLineBox * TForm1::*>(row.Slot) = box.get();
        made = std::move(box);
        break;
    }
    case ControlKind::CheckBox: {
        auto box = std::make_unique<Win32CheckBox>(handle);
        Form.*std::get<CheckBox * TForm1::*>(row.Slot) = box.get();
        made = std::move(box);
        break;
    }
    case ControlKind::DropDownList: {
        auto list = std::make_unique<Win32DropDownList>(handle);
        for (std::u16string_view item : row.Items)
            list->AddItem(item);
        list->SetItemIndex(row.Selected);
        if (row.Flags & FlagTypingAllowed)
            SetWindowTextW(handle, Wide(text));
        // The closed box as high as its row: the selection field takes
        // what the frame leaves (measured again, the frame may follow it).
        const int wanted = Scaled(row.Geometry.Height);
        for (int attempt = 0; attempt < 3; ++attempt) {
            RECT closed{};
            GetWindowRect(handle, &closed);
            const auto field =
                static_cast<int>(SendMessageW(handle, CB_GETITEMHEIGHT, WPARAM(-1), 0));
            const int off = wanted - static_cast<int>(closed.bottom - closed.top);
            if (field <= 0 || off == 0)
                break;
            SendMessageW(handle, CB_SETITEMHEIGHT, WPARAM(-1), std::max(1, field + off));
        }
        Form.*std::get<DropDownList * TForm1::*>(row.Slot) = list.get();
        made = std::move(list);
        break;
    }
    case ControlKind::Button: {
        auto button = std::make_unique<Win32Button>(handle);
        Form.*std::get<Button * TForm1::*>(row.Slot) = button.get();
        made = std::move(button);
        break;
    }
    }
    if (row.Event)
        made->OnEvent = run;
    if (ShowsWholeText(row))
        made->OnEvent = [this, then = std::move(made->OnEvent)] {
            if (Built)
                LayOutControls();
            if (then)
                then();
        };
    return made;
}

// Made in their z-order: a new child goes under its siblings, so that
// ArrangeTabOrder then finds nearly all of them in place (each move of a
// hidden control costs as much as a layout pass's under Wine).
void Win32Window::BuildControls() {
    const std::span<const LayoutRow> rows = FormLayout();
    Controls.resize(rows.size());
    Places.assign(rows.size(), Rect{});
    CaptionWidths.assign(rows.size(), 0);
    for (size_t i : stackingOrder(rows)) {
        if (i == kStatusBarSlot)
            continue;
        Controls[i] = MakeControl(rows[i], i);
        FitLabel(i);
    }
}

// Labels and check boxes grow to their caption: the font grows a little
// faster with the density than the layout's lengths do.
void Win32Window::FitLabel(size_t index) {
    const NativeControl* control = Controls[index].get();
    // Wine's measure runs a few pixels short of its drawing at some sizes
    // (Tahoma at 14 pixels, 120 dpi): the caption as drawn counts, painted
    // aside when the measure comes within a character height of the row's
    // width (further off, the drawing cannot reach past the row).
    const int row = Scaled(FormLayout()[index].Geometry.Width);
    const int slack = Scaled(kFormFont.PixelHeight);
    if (dynamic_cast<const Win32Label*>(control)) {
        const int measured = TextWidth(control->Handle);
        const int drawn = measured + slack > row ? DrawnWidth(control->Handle) : 0;
        CaptionWidths[index] = std::max(measured, drawn) + Scaled(kFocusMargin);
    } else if (dynamic_cast<const Win32CheckBox*>(control)) {
        // The box, the gap after it and the caption; or what the control
        // says it needs (common controls 6), which knows its box's size and
        // gap at the display's density.
        const int reckoned = Scaled(kCheckBoxSize + kCheckBoxGap) + TextWidth(control->Handle);
        SIZE ideal{0, 0};
        SendMessageW(control->Handle, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        const int measured = std::max(reckoned, static_cast<int>(ideal.cx));
        const int drawn = measured + slack > row ? DrawnWidth(control->Handle) : 0;
        CaptionWidths[index] = std::max(measured, drawn) + Scaled(kFocusMargin);
    }
}

void Win32Window::BuildStatusBar() {
    Bar = std::make_unique<Win32StatusBar>(Window, Font, Density);
    if (!Bar->Handle)
        throwLastError(u"Cannot create the status bar.");
    Bar->OnMouseDown = [this](MouseButton button, int x) {
        Form.Run([this, button, x] { Form.StatusBar1MouseDown(button, x); });
    };
    Form.StatusBar1 = Bar.get();
}

void Win32Window::BuildToolTips() {
    Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    if (!Tips)
        return;
    SendMessageW(Tips, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    const std::span<const LayoutRow> rows = FormLayout();
    Hints.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Hint.empty())
            continue;
        Hints.emplace_back(rows[i].Hint);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Window;
        tool.uId = reinterpret_cast<UINT_PTR>(Controls[i]->Handle);
        tool.lpszText = const_cast<wchar_t*>(Wide(Hints.back()));
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Win32Window::BuildPopupMenu() {
    Menu = std::make_unique<Win32PopupMenu>(Window);
    for (const MenuRow& row : PopupMenuItems()) {
        Win32MenuItem& item = Menu->Add(row.Caption);
        item.OnClick = [this, handler = row.Event] { Form.Run(handler); };
        Form.*row.Slot = &item;
    }
    Form.PopupMenu1 = Menu.get();
}

// Tab goes through the controls in the order of the window's children
// (the z-order), as stackingOrder() gives it; only what is not in its place
// already is moved.
void Win32Window::ArrangeTabOrder() {
    HWND previous = HWND_TOP;
    for (size_t i : stackingOrder(FormLayout())) {
        const HWND handle = i == kStatusBarSlot ? Bar->Handle : Controls[i]->Handle;
        const HWND above = GetWindow(handle, GW_HWNDPREV);
        if (above != (previous == HWND_TOP ? nullptr : previous))
            SetWindowPos(handle, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = handle;
    }
}

void Win32Window::LayOutControls() {
    RECT client{};
    GetClientRect(Window, &client);
    const Size current{client.right - client.left, client.bottom - client.top};
    const Size designed{Scaled(kDesignClientSize.Width), Scaled(kDesignClientSize.Height)};
    const std::span<const LayoutRow> rows = FormLayout();
    // Each row's place in the window's client area; containers come first.
    std::vector<Rect> placed(rows.size());
    for (size_t i = 0; i < rows.size() && i < Controls.size(); ++i) {
        const LayoutRow& row = rows[i];
        Rect container{0, 0, current.Width, current.Height};
        Size containerDesigned = designed;
        if (!row.Container.empty()) {
            for (size_t c = 0; c < i; ++c)
                if (rows[c].Name == row.Container) {
                    container = placed[c];
                    containerDesigned = {Scaled(rows[c].Geometry.Width),
                                         Scaled(rows[c].Geometry.Height)};
                }
        }
        const Rect design{Scaled(row.Geometry.Left), Scaled(row.Geometry.Top),
                          Scaled(row.Geometry.Width), Scaled(row.Geometry.Height)};
        Rect place = AnchoredGeometry(design, row.Anchors, containerDesigned,
                                      {container.Width, container.Height});
        place.Left += container.Left;
        place.Top += container.Top;
        placed[i] = place;
    }
    // A link ("?") follows the caption beside it, which the font may have
    // made wider than its row, rather than covering its last characters.
    for (size_t i = 0; i < rows.size() && i < Controls.size(); ++i)
        if (rows[i].Kind == ControlKind::LinkLabel)
            placed[i].Left = std::max(placed[i].Left, CaptionEndBefore(rows, placed, i));
    for (size_t i = 0; i < rows.size() && i < Controls.size(); ++i) {
        const Rect& place = placed[i];
        int width = std::max(place.Width, CaptionWidths[i]);
        if (rows[i].Kind == ControlKind::CheckBox)
            width = std::min(width, RoomBeside(rows, placed, i));
        int height = place.Height;
        if (rows[i].Kind == ControlKind::DropDownList)
            height += Scaled(kDroppedListHeight);
        const Rect designed{place.Left, place.Top, width, height};
        const bool wholeText = ShowsWholeText(rows[i]);
        // A box that shows its whole text is measured at its width: it is
        // set to its designed size first only when the width changes.
        if (!wholeText || Places[i].Width != width)
            MoveControl(i, designed);
        if (!wholeText)
            continue;
        // Its lines as wrapped at the width just given: it grows into the
        // room below it, then into the margin above it.
        const int whole = WholeTextHeight(Controls[i]->Handle);
        if (whole <= height) {
            MoveControl(i, designed);
            continue;
        }
        const int below = RoomBelow(rows, placed, i);
        const int above = std::max(place.Top - ContainerTop(rows, placed, i) - Scaled(kRowGap), 0);
        const int grown = std::min(whole, below + above);
        const int raised = std::max(grown - below, 0);
        MoveControl(i, Rect{place.Left, place.Top - raised, width, grown});
    }
    // The status bar follows the client area's size only.
    if (Bar && current != BarLaidOutFor) {
        Bar->Resize();
        BarLaidOutFor = current;
    }
}

// Moves a control only when it is not where it was last put: at start-up
// nearly every control stands where it was made, and each move still costs
// its messages and an invalidation under Wine. Nothing else moves them.
void Win32Window::MoveControl(size_t index, const Rect& place) {
    if (Places[index] == place)
        return;
    SetWindowPos(Controls[index]->Handle, nullptr, place.Left, place.Top, place.Width, place.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Places[index] = place;
}

// The height a multi-line box needs to show all of its lines: Wine's Tahoma
// is wider than Windows' and wraps the introduction into a line more, and
// a box one pixel too low shows a line less, with nothing to scroll by.
int Win32Window::WholeTextHeight(HWND box) const {
    const auto lines = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    HDC dc = GetDC(box);
    if (!dc)
        return 0;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(dc, &metrics) != FALSE;
    if (old)
        SelectObject(dc, old);
    ReleaseDC(box, dc);
    if (!measured)
        return 0;
    RECT outer{};
    RECT client{};
    RECT text{};
    GetWindowRect(box, &outer);
    GetClientRect(box, &client);
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    // The frame, the room above the text and as much below it, the lines.
    const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
    const int inset = static_cast<int>(std::max<LONG>(text.top - client.top, 0));
    return frame + 2 * inset + lines * static_cast<int>(metrics.tmHeight);
}

// How high a control may grow downwards: up to the first control of its
// container below it, less a small gap, and within the container.
int Win32Window::RoomBelow(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                           size_t index) const {
    const Rect& self = placed[index];
    int room = INT_MAX;
    for (size_t other = 0; other < rows.size(); ++other) {
        const Rect& next = placed[other];
        if (rows[other].Name == rows[index].Container)
            room = std::min(room, next.Top + next.Height - Scaled(kRowGap) - self.Top);
        if (other == index || rows[other].Container != rows[index].Container ||
            next.Top < self.Top + self.Height)
            continue;
        const bool overlapping =
            next.Left < self.Left + self.Width && self.Left < next.Left + next.Width;
        if (overlapping)
            room = std::min(room, next.Top - Scaled(kRowGap) - self.Top);
    }
    return room;
}

// Where the captions of the labels and check boxes on a row's line and left
// of it end (their left edge when none reaches further).
int Win32Window::CaptionEndBefore(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                                  size_t index) const {
    const Rect& self = placed[index];
    int end = self.Left;
    for (size_t c = 0; c < rows.size(); ++c) {
        if (c == index || rows[c].Container != rows[index].Container || CaptionWidths[c] == 0 ||
            rows[c].Kind == ControlKind::LinkLabel)
            continue;
        const Rect& other = placed[c];
        const bool sameLine =
            other.Top < self.Top + self.Height && self.Top < other.Top + other.Height;
        if (sameLine && other.Left < self.Left)
            end = std::max(end, other.Left + CaptionWidths[c]);
    }
    return end;
}

// Where a row's container begins in the client area (0 for the window).
int Win32Window::ContainerTop(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                              size_t index) const {
    for (size_t c = 0; c < index; ++c)
        if (rows[c].Name == rows[index].Container)
            return placed[c].Top;
    return 0;
}

// A check box grown to its caption keeps within its container, and one
// drawn as wide as its row would hide what a later control of its container
// shows beside it on the same line ("App installed for All Users" reaches
// into "App is 64-bit"): it ends where that control begins.
int Win32Window::RoomBeside(std::span<const LayoutRow> rows, const std::vector<Rect>& placed,
                            size_t index) const {
    const Rect& self = placed[index];
    int room = INT_MAX;
    for (size_t c = 0; c < index; ++c)
        if (rows[c].Name == rows[index].Container)
            room = placed[c].Left + placed[c].Width - Scaled(kFocusMargin) - self.Left;
    for (size_t other = index + 1; other < rows.size(); ++other) {
        const Rect& next = placed[other];
        if (rows[other].Container != rows[index].Container || next.Left <= self.Left)
            continue;
        const bool sameLine =
            next.Top < self.Top + self.Height && self.Top < next.Top + next.Height;
        if (sameLine && next.Left < self.Left + room)
            room = next.Left - self.Left;
    }
    return room;
}

std::u16string Win32Window::Caption() const {
    return WindowText(Window);
}

void Win32Window::SetCaption(std::u16string_view caption) {
    const std::u16string text(caption);
    SetWindowTextW(Window, Wide(text));
}

int RunMessageLoop(HWND window) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsWindow(window) && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace tarvel
