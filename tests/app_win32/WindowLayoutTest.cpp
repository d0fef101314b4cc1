// The window as it opens at 96 dpi: every control on its row of the layout,
// the smallest size, how the places follow the window's size, the tab
// order, the panels, hints and font, and the layout at another density.
#include "Win32Fixture.h"

#include "form/FormLayout.h"

#include <commctrl.h>

#include <algorithm>

namespace tarvel {

// How a failed comparison shows a place.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}

} // namespace tarvel

namespace tarvel::test {
namespace {

using WindowLayout = Win32Fixture;

// A control's place in its parent's client area.
Rect placeOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Where a row stands in the window's client area at the designed size.
Rect designedPlace(const LayoutRow& row, int dpi = 96) {
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    Rect place{scaled(row.Geometry.Left), scaled(row.Geometry.Top), scaled(row.Geometry.Width),
               scaled(row.Geometry.Height)};
    // Each container's place and the place in it are scaled apart.
    if (!row.Container.empty()) {
        const LayoutRow* group = LayoutRowOf(row.Container);
        place.Left += scaled(group->Geometry.Left);
        place.Top += scaled(group->Geometry.Top);
    }
    return place;
}

// `anchoredOnly`: the rows that keep their place and size whatever the
// window's size, for a window the screen holds smaller than designed.
void expectOnTheirRows(const Win32Window& window, int dpi, bool anchoredOnly = false) {
    for (const LayoutRow& row : FormLayout()) {
        if (anchoredOnly && row.Anchors != kAnchorsDefault)
            continue;
        SCOPED_TRACE(std::string(row.Name));
        const Rect expected = designedPlace(row, dpi);
        const Rect actual = placeOf(window.ControlHandle(row.Name));
        // Labels and check boxes grow to their caption, never shrink below their row.
        const bool label = row.Kind == ControlKind::Label || row.Kind == ControlKind::LinkLabel ||
                           row.Kind == ControlKind::CheckBox;
        // Wine keeps a drop-down list at least as high as its font needs,
        // which at other densities is a little more than the row.
        if (row.Kind == ControlKind::DropDownList && dpi != 96) {
            EXPECT_EQ((Rect{actual.Left, actual.Top, actual.Width, 0}),
                      (Rect{expected.Left, expected.Top, expected.Width, 0}));
            EXPECT_GE(actual.Height, expected.Height);
            continue;
        }
        // A check box ends where a control beside it begins.
        if (row.Name == "CheckBox7") {
            const Rect beside = designedPlace(*LayoutRowOf("CheckBox8"), dpi);
            EXPECT_EQ((Rect{actual.Left, actual.Top, 0, actual.Height}),
                      (Rect{expected.Left, expected.Top, 0, expected.Height}));
            EXPECT_EQ(actual.Left + actual.Width, beside.Left);
            continue;
        }
        // The introduction grows to show all of its lines.
        if (row.Name == "Memo2") {
            EXPECT_EQ((Rect{actual.Left, 0, actual.Width, 0}),
                      (Rect{expected.Left, 0, expected.Width, 0}));
            EXPECT_LE(actual.Top, expected.Top);
            EXPECT_GE(actual.Top + actual.Height, expected.Top + expected.Height);
            continue;
        }
        if (!label) {
            EXPECT_EQ(actual, expected);
            continue;
        }
        // A link follows a caption beside it that the font made wider
        // than its row (CaptionsWhole checks where).
        if (row.Kind == ControlKind::LinkLabel)
            EXPECT_GE(actual.Left, expected.Left);
        else
            EXPECT_EQ(actual.Left, expected.Left);
        EXPECT_EQ(actual.Top, expected.Top);
        EXPECT_EQ(actual.Height, expected.Height);
        EXPECT_GE(actual.Width, expected.Width);
    }
}

TEST_F(WindowLayout, EveryControlStandsOnItsRowAt96Dpi) {
    Start();
    RECT client{};
    GetClientRect(Window->Handle(), &client);
    EXPECT_EQ(client.right, kDesignClientSize.Width);
    EXPECT_EQ(client.bottom, kDesignClientSize.Height);
    expectOnTheirRows(*Window, 96);
    // Docked along the bottom edge, full width.
    const Rect bar = placeOf(Control("StatusBar1"));
    EXPECT_EQ(bar.Left, 0);
    EXPECT_EQ(bar.Width, kDesignClientSize.Width);
    EXPECT_EQ(bar.Top + bar.Height, kDesignClientSize.Height);
}

TEST_F(WindowLayout, TheSmallestSizeIsTheDesignedClientAreaWithTheFrame) {
    Start();
    MINMAXINFO limits{};
    SendMessageW(Window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT outer{0, 0, kDesignClientSize.Width, kDesignClientSize.Height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(Window->Handle(), GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongW(Window->Handle(), GWL_EXSTYLE)));
    EXPECT_EQ(limits.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, outer.bottom - outer.top);
    // A size set below it is held at it.
    Window->SetWidth(300);
    Window->SetHeight(200);
    const WindowPlacement placement = Window->Placement();
    EXPECT_EQ(placement.Width, outer.right - outer.left);
    EXPECT_EQ(placement.Height, outer.bottom - outer.top);
}

// Under Wine's X11 driver the window manager may make the frame smaller
// than Windows would let it: the window sets itself back to the smallest
// size, keeping what is not too small, and shows its whole form again.
TEST_F(WindowLayout, AFrameMadeSmallerThanTheSmallestSizeIsSetBack) {
    Start();
    const Size minimum = Window->MinimumOuterSize();
    struct Case {
        const char* What;
        int Width, Height;
        Size Expected;
    };
    const Case cases[] = {
        {"too narrow and too low", 400, 300, minimum},
        {"too narrow", 500, minimum.Height + 30, {minimum.Width, minimum.Height + 30}},
        {"too low", minimum.Width + 20, 200, {minimum.Width + 20, minimum.Height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SetWindowPos(Window->Handle(), nullptr, 0, 0, c.Width, c.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ProcessMessages();
        const WindowPlacement placement = Window->Placement();
        EXPECT_EQ((Size{placement.Width, placement.Height}), c.Expected);
        // The status bar along the bottom edge, the buttons above it.
        RECT client{};
        GetClientRect(Window->Handle(), &client);
        const Rect bar = placeOf(Control("StatusBar1"));
        EXPECT_EQ(bar.Top + bar.Height, client.bottom);
        const Rect button = placeOf(Control("Button1"));
        EXPECT_EQ(button.Top, designedPlace(*LayoutRowOf("Button1")).Top +
                                  (c.Expected.Height - minimum.Height));
    }
}

// The lines a multi-line box shows whole, and how many it holds.
struct ShownLines {
    int Shown;
    int Held;
};

ShownLines shownLines(HWND box) {
    HDC dc = GetDC(box);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(box, dc);
    RECT text{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    RECT client{};
    GetClientRect(box, &client);
    const int height = std::min(text.bottom, client.bottom) - std::max(text.top, client.top);
    return {height / static_cast<int>(metrics.tmHeight),
            static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0))};
}

// The introduction has no scroll bar: Wine's Tahoma is wider than Windows',
// and in its row's height the box shows fewer lines than it holds. It
// grows, at every density and width, and stays clear of the product list.
TEST_F(WindowLayout, TheIntroductionShowsAllOfItsLines) {
    for (const int dpi : {96, 120, 144}) {
        for (const int wider : {0, 150}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, " << wider << " wider");
            Win32WindowSetup setup;
            setup.AppFolder = Tool.path16() + kSep16;
            setup.ShellService = &Shell;
            setup.Dpi = dpi;
            Win32Window window(Dialogs, setup);
            RECT frame{};
            GetWindowRect(window.Handle(), &frame);
            SetWindowPos(window.Handle(), nullptr, 0, 0, frame.right - frame.left + wider,
                         frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ProcessMessages();
            const HWND box = window.ControlHandle("Memo2");
            const ShownLines lines = shownLines(box);
            EXPECT_GE(lines.Held, 2) << "two paragraphs";
            EXPECT_GE(lines.Shown, lines.Held);
            EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
            const Rect intro = placeOf(box);
            EXPECT_GT(intro.Top, 0);
            for (const char* below : {"Button6", "ComboApps", "Label16"})
                EXPECT_LT(intro.Top + intro.Height, placeOf(window.ControlHandle(below)).Top)
                    << below;
        }
    }
}

TEST_F(WindowLayout, GrowingTheWindowStretchesAndMovesAsAnchored) {
    Start();
    const WindowPlacement before = Window->Placement();
    SetWindowPos(Window->Handle(), nullptr, 0, 0, before.Width + 100, before.Height + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    const auto moved = [&](std::string_view name) {
        Rect place = designedPlace(*LayoutRowOf(name));
        return place;
    };
    struct Expectation {
        const char* Name;
        int Left, Top, Width, Height; // what the growth adds
    };
    const Expectation cases[] = {
        {"GroupBox1", 0, 0, 0, 0},  {"GroupBox2", 0, 0, 100, 40}, {"GroupBox3", 0, 0, 0, 0},
        {"Memo1", 0, 0, 100, 40},   {"Edit6", 0, 0, 100, 0},      {"Edit4", 0, 0, 100, 0},
        {"Button7", 100, 0, 0, 0},  {"Button1", 0, 40, 0, 0},     {"ComboBox4", 0, 40, 0, 0},
        {"ComboBox5", 0, 40, 0, 0}, {"Edit1", 0, 0, 0, 0},        {"ComboBox2", 0, 0, 0, 0},
    };
    for (const Expectation& c : cases) {
        SCOPED_TRACE(c.Name);
        Rect expected = moved(c.Name);
        expected.Left += c.Left;
        expected.Top += c.Top;
        expected.Width += c.Width;
        expected.Height += c.Height;
        EXPECT_EQ(placeOf(Control(c.Name)), expected);
    }
    // The introduction widens (and its height follows its lines).
    const Rect intro = placeOf(Control("Memo2"));
    EXPECT_EQ(intro.Left, moved("Memo2").Left);
    EXPECT_EQ(intro.Width, moved("Memo2").Width + 100);
    const Rect bar = placeOf(Control("StatusBar1"));
    EXPECT_EQ(bar.Width, kDesignClientSize.Width + 100);
}

// What shows at a point is the topmost child there: each control stands
// over the group box that holds it, a link over a label grown to its caption.
TEST_F(WindowLayout, EveryControlShowsOverWhatItOverlaps) {
    Start();
    const HWND window = Window->Handle();
    for (const LayoutRow& row : FormLayout()) {
        if (row.Kind == ControlKind::GroupBox || (row.Flags & FlagHidden))
            continue;
        SCOPED_TRACE(std::string(row.Name));
        const HWND control = Control(row.Name);
        const Rect place = placeOf(control);
        const POINT middle{place.Left + place.Width / 2, place.Top + place.Height / 2};
        EXPECT_EQ(ChildWindowFromPointEx(window, middle, CWP_SKIPINVISIBLE), control);
    }
}

TEST_F(WindowLayout, TabGoesThroughTheControlsInTabOrder) {
    Start();
    std::vector<std::string_view> expected;
    for (const LayoutRow* row : TabOrder())
        if (!(row->Flags & (FlagDisabled | FlagHidden)))
            expected.push_back(row->Name);
    ASSERT_FALSE(expected.empty());
    std::vector<std::string_view> visited;
    HWND at = Control(expected.front());
    for (size_t i = 0; i < expected.size(); ++i) {
        for (const LayoutRow& row : FormLayout())
            if (Control(row.Name) == at)
                visited.push_back(row.Name);
        at = GetNextDlgTabItem(Window->Handle(), at, FALSE);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(at, Control(expected.front())) << "and round again";
}

TEST_F(WindowLayout, EnterAndEscapeCloseNothing) {
    Start();
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE})
        for (const char* name : {"Edit1", "Memo1", "ComboApps"}) {
            SetFocus(Control(name));
            MSG message{Control(name), WM_KEYDOWN, key, 0, 0, {}};
            if (!IsDialogMessageW(Window->Handle(), &message))
                DispatchMessageW(&message);
            ProcessMessages();
            EXPECT_TRUE(IsWindow(Window->Handle())) << name;
        }
    EXPECT_TRUE(Dialogs.Requests.empty()) << "nor asked whether to save";
}

TEST_F(WindowLayout, PanelsHintsAndFont) {
    Start();
    ASSERT_EQ(Form->StatusBar1->PanelCount(), 2);
    EXPECT_EQ(Form->StatusBar1->PanelText(0), StatusPanels()[0].Text);
    EXPECT_EQ(Form->StatusBar1->PanelText(1), u"Check for Updates        ");

    const auto hinted = std::count_if(FormLayout().begin(), FormLayout().end(),
                                      [](const LayoutRow& row) { return !row.Hint.empty(); });
    EXPECT_EQ(SendMessageW(Window->ToolTips(), TTM_GETTOOLCOUNT, 0, 0), hinted);

    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(Control("Edit1"), WM_GETFONT, 0, 0));
    ASSERT_TRUE(GetObjectW(handle, sizeof font, &font));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(font.lfFaceName)), u"Tahoma");
    EXPECT_EQ(font.lfHeight, -11);
}

// At 144 dpi every place, size and the font are half as large again.
TEST_F(WindowLayout, AnotherDensityScalesTheLayoutAndTheFont) {
    Win32WindowSetup setup;
    setup.AppFolder = Tool.path16() + kSep16;
    setup.ShellService = &Shell;
    setup.Dpi = 144;
    Win32Window window(Dialogs, setup);
    // The smallest size: the designed client area at this density, and the frame.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window.Handle(), GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongW(window.Handle(), GWL_EXSTYLE)));
    EXPECT_EQ(window.MinimumOuterSize().Width, 1032 + frame.right - frame.left);
    EXPECT_EQ(window.MinimumOuterSize().Height, 1028 + frame.bottom - frame.top);
    // Wine's screen (1024 x 768) holds the window smaller than designed.
    expectOnTheirRows(window, 144, true);
    LOGFONTW font{};
    const auto handle =
        reinterpret_cast<HFONT>(SendMessageW(window.ControlHandle("Edit1"), WM_GETFONT, 0, 0));
    ASSERT_TRUE(GetObjectW(handle, sizeof font, &font));
    EXPECT_EQ(font.lfHeight, -17);
}

} // namespace
} // namespace tarvel::test
