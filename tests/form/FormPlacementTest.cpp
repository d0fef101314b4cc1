// The placement a start restores, and the correction that brings a window
// lying off the primary screen back: made with the window's outer size, so
// again once a frame that arrives after mapping is known.
#include "FormFixture.h"

#include "platform/TRegistry.h"
#include "store/RegistryState.h"

#include <optional>

namespace tarvel::test {
namespace {

struct Stored {
    std::optional<int32_t> Maximized, Left, Top, Width, Height;
};

class FormPlacement : public FormFixture {
  protected:
    void Store(const Stored& stored) {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        const std::pair<const char16_t*, std::optional<int32_t>> values[] = {
            {u"Maximized", stored.Maximized}, {u"Left", stored.Left},     {u"Top", stored.Top},
            {u"Width", stored.Width},         {u"Height", stored.Height},
        };
        for (const auto& [name, value] : values)
            if (value)
                registry.WriteInteger(name, *value);
    }

    // A start on a screen of this size.
    void StartOn(Size screen) {
        SetCommandLineArguments(std::vector<std::u16string>{});
        Form = std::make_unique<TForm1>(Dialogs, Shell, Tool.path16() + kSep16);
        Doubles = std::make_unique<FormDoubles>(*Form);
        Doubles->Window.Screen = screen;
        Form->Create();
    }

    // The window manager frames the window, as X11 does after mapping.
    void Framed(Size extra) {
        Doubles->Window.Frame(extra);
        Form->FrameKnown();
    }

    WindowDouble& Window() const { return Doubles->Window; }
};

// Stored left 335 on a 1024-pixel screen, no stored width: the client area
// (688) fits, the frame takes the window to 1025.
TEST_F(FormPlacement, AFrameThatTakesTheWindowPastTheScreenMovesItBack) {
    Store({0, 335, 20, std::nullopt, std::nullopt});
    StartOn({1024, 768});
    EXPECT_EQ(Window().Left, 335) << "688 pixels from 335 fit";
    Framed({2, 25});
    EXPECT_EQ(Window().Left, 10);
    EXPECT_EQ(Window().Top, 20);
    EXPECT_LE(Window().Placement().Left + Window().Placement().Width, 1024);
}

TEST_F(FormPlacement, AFrameThatStillFitsMovesNothing) {
    Store({0, 334, 20, std::nullopt, std::nullopt});
    StartOn({1024, 768});
    Framed({2, 25});
    EXPECT_EQ(Window().Left, 334) << "334 + 690 is exactly 1024";
}

TEST_F(FormPlacement, ALaterFrameDoesNotMoveAWindowTheStartDidNotPlace) {
    StartOn({1024, 768});
    Window().Left = 900;
    Framed({2, 25});
    EXPECT_EQ(Window().Left, 900);
}

struct ScreenCase {
    int32_t Left;
    int32_t Width;
    int32_t ExpectedLeft;
};

// A primary screen 1920 pixels wide.
TEST_F(FormPlacement, TheStoredPlaceIsCorrectedWithTheStoredOuterSize) {
    for (const ScreenCase& c :
         {ScreenCase{1300, 700, 10}, ScreenCase{1220, 700, 1220}, ScreenCase{-300, 700, -300}}) {
        SCOPED_TRACE(c.Left);
        Store({0, c.Left, 0, c.Width, 723});
        StartOn({1920, 1080});
        Framed({12, 38});
        EXPECT_EQ(Window().Left, c.ExpectedLeft);
        EXPECT_EQ(Window().Placement().Width, c.Width) << "the outer size asked for";
    }
}

TEST_F(FormPlacement, AMaximizedWindowIsNeitherPlacedNorCorrected) {
    Store({1, 5000, 5000, 100, 100});
    StartOn({1024, 768});
    Framed({2, 25});
    EXPECT_TRUE(Window().Maximized);
    EXPECT_EQ(Window().Left, 0);
}

TEST_F(FormPlacement, ClosingStoresTheOuterFrame) {
    StartOn({1920, 1080});
    Framed({2, 25});
    Window().Left = 40;
    Window().Top = 30;
    ASSERT_TRUE(Form->Close());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
    EXPECT_EQ(registry.ReadInteger(u"Left"), 40);
    EXPECT_EQ(registry.ReadInteger(u"Width"), 690);
    EXPECT_EQ(registry.ReadInteger(u"Height"), 710);
    EXPECT_EQ(registry.ReadInteger(u"Maximized"), 0);
}

} // namespace
} // namespace tarvel::test
