// A whole run of the window: the question when closing and when switching
// products, the placement kept in the registry over a restart, the /A mode,
// and a start whose folder cannot be made, which the error box tells while
// the window stays usable.
#include "Win32Fixture.h"

#include "core/Captions.h"
#include "form/WindowTexts.h"
#include "platform/Unicode.h"
#include "platform/WindowsError.h"

namespace tarvel::test {
namespace {

using Session = Win32Fixture;

TEST_F(Session, ClosingWithoutChangesAsksNothingAndAfterTypingAsks) {
    Start();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Dialogs.Requests.empty());

    Start();
    Type("Edit1", u"Sample");
    Dialogs.Answers.push_back(MessageAnswer::No);
    ASSERT_TRUE(Close());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Save changes for \"Sample\"?");
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kMainWindowCaption);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Question);
    EXPECT_EQ(Dialogs.Messages()[0].Buttons, MessageButtons::YesNo);
    EXPECT_FALSE(PathExists(ProjectFile("Sample.ini"))) << "No saves nothing";
}

TEST_F(Session, ChoosingAnotherProductAsksToSaveTheOneLeft) {
    Start();
    Type("Edit1", u"First");
    Click("Button6");
    Form->Edit1->SetText(u"Second");
    Click("Button6");
    ASSERT_EQ(Form->ComboApps->Count(), 2);
    ASSERT_EQ(Form->ComboApps->Text(), u"Second");
    Type("Edit7", u"-changed");

    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Pick("ComboApps", Form->ComboApps->Item(0) == u"First" ? 0 : 1);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Save changes for \"Second\"?");
    EXPECT_EQ(TextOf("Edit1"), u"First");
    EXPECT_EQ(TextOf("Edit7"), u"") << "the other product's value";
    EXPECT_NE(ReadBytes(ProjectFile("Second.ini")).find("-changed"), std::string::npos);
    EXPECT_FALSE(Form->HasUnsavedChanges());
}

TEST_F(Session, ThePlacementComesBackAfterARestart) {
    Start();
    SetWindowPos(Window->Handle(), nullptr, 40, 30, 760, 730, SWP_NOZORDER);
    const WindowPlacement left = Window->Placement();
    ASSERT_TRUE(Close());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false)) << "closing creates the key";
    registry.CloseKey();

    Start();
    const WindowPlacement back = Window->Placement();
    EXPECT_EQ(back.Left, left.Left);
    EXPECT_EQ(back.Top, left.Top);
    EXPECT_EQ(back.Width, 760);
    EXPECT_EQ(back.Height, 730);
    EXPECT_FALSE(back.Maximized);
}

TEST_F(Session, AWindowLeftOffTheScreenComesBackOntoIt) {
    Start();
    const Size screen = Window->PrimaryScreen();
    SetWindowPos(Window->Handle(), nullptr, screen.Width + 500, screen.Height + 500, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(Close());
    Start();
    const WindowPlacement back = Window->Placement();
    EXPECT_LT(back.Left, screen.Width);
    EXPECT_LT(back.Top, screen.Height);
}

TEST_F(Session, ClosingMaximizedIsRestoredMaximized) {
    Start();
    ShowWindow(Window->Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(Window->Placement().Maximized);
    ASSERT_TRUE(Close());
    Start();
    EXPECT_TRUE(IsZoomed(Window->Handle()));
}

TEST_F(Session, SwitchAShowsItsMessageOnceAndDisablesTheTwoButtons) {
    Start({u"/a"});
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, kInstallerModeText);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);
    EXPECT_FALSE(IsWindowEnabled(Control("Button1")));
    EXPECT_FALSE(IsWindowEnabled(Control("Button2")));
    // Activated again: nothing more.
    SendMessageW(Window->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    ProcessMessages();
    Form->Activate();
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
}

TEST_F(Session, TheOwnUpdaterStartsSilentlyAtTheFirstActivation) {
    Tool.write("Updater.exe", "MZ");
    Start();
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].What, ShellCall::Start);
    EXPECT_EQ(Shell.Calls[0].Parameters, u"/S");
}

// The base folder is the installation's: without it the App folder cannot
// be made, the error box tells, and the window works with what it has.
TEST_F(Session, AFolderThatCannotBeMadeIsToldAndTheWindowStillWorks) {
    std::filesystem::remove_all(NativePath(Config.file("Tarvel Updater")));
    Start();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Invalid filename.");
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kApplicationTitle);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Error);
    ASSERT_TRUE(IsWindow(Window->Handle()));

    Type("Edit1", u"Sample");
    ClickLabel("Label11");
    ASSERT_EQ(Dialogs.Messages().size(), 2u) << "the help still shows";
    EXPECT_EQ(Dialogs.Messages()[1].Text, kMainExeHelpText);
}

// A save that fails is an error in the box, naming the file and the
// system's reason; the edits stay unsaved.
TEST_F(Session, ASaveThatCannotWriteIsToldAndKeepsTheEdits) {
    Start();
    std::filesystem::create_directories(NativePath(ProjectFolder()));
    // A folder where the project file would go.
    std::filesystem::create_directories(NativePath(ProjectFile("Sample.ini")));
    Type("Edit1", u"Sample");
    Click("Button6");
    ASSERT_FALSE(Dialogs.Messages().empty());
    const MessageRequest told = Dialogs.Messages().back();
    EXPECT_EQ(told.Icon, MessageIcon::Error);
    EXPECT_NE(told.Text.find(u"Sample.ini"), std::u16string::npos) << Utf16ToUtf8(told.Text);
    // The system's reason, in its own words.
    EXPECT_NE(told.Text.find(WindowsErrorMessage(ERROR_ACCESS_DENIED)), std::u16string::npos)
        << Utf16ToUtf8(told.Text);
    EXPECT_TRUE(Form->HasUnsavedChanges());
    ASSERT_TRUE(IsWindow(Window->Handle()));
}

} // namespace
} // namespace tarvel::test
