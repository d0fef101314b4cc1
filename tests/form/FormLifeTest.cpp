// The window's moments: creation, the first activation, closing.
#include "FormFixture.h"

#include "core/Captions.h"
#include "platform/TRegistry.h"
#include "platform/Unicode.h"
#include "store/RegistryState.h"
#include "support/Permissions.h"

namespace tarvel::test {
namespace {

using FormLife = FormFixture;

TEST_F(FormLife, CreationSetsTheCaptionTheIntroductionAndTheLanguages) {
    // The file names differ in case, and the list shows "english" exactly as spelled on disk.
    Tool.write("Languages/German.txt", "");
    Tool.write("Languages/english.txt", "");
    Create();
    EXPECT_EQ(Doubles->Window.Title, kMainWindowCaption);
    EXPECT_TRUE(Memo("Memo2").Value.starts_with(u"This tool will help you"));
    // The introduction's paragraphs are joined by CR LF.
    EXPECT_NE(Memo("Memo2").Value.find(u"is released.\r\nNote:"), std::u16string::npos);
    EXPECT_EQ(List("ComboBox5").Text(), u"english");
    EXPECT_FALSE(Form->HasUnsavedChanges());
    // Creating the window must ask the user nothing.
    EXPECT_TRUE(Dialogs.Requests.empty());
}

TEST_F(FormLife, OnlyTheFirstActivationRunsTheInstallerModeAndTheOwnUpdater) {
    // Updater.exe is written so that there is a tool's own updater for the first activation to
    // start.
    Tool.write("Updater.exe", "stub");
    Create({u"other", u"/a"});
    Form->Activate();
    Form->Activate();
    EXPECT_FALSE(Push("Button1").IsEnabled);
    EXPECT_FALSE(Push("Button2").IsEnabled);
    // The second Activate adds neither a message nor a shell call.
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kMainWindowCaption);
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Parameters, u"/S");
}

TEST_F(FormLife, ClosingAsksOnlyAfterAChangeAndSavesOnYes) {
    Create();
    // Without a change, Close succeeds and asks nothing.
    EXPECT_TRUE(Form->Close());
    EXPECT_TRUE(Dialogs.Requests.empty());

    Edit("Edit1").Type(u"Tool");
    // Answers are queued before the dialog they answer.
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(Form->Close());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Save changes for \"Tool\"?");
    // The save writes Tool.ini into the project folder and stores the name in the registry key.
    EXPECT_TRUE(std::filesystem::exists(NativePath(ProjectFile("Tool.ini"))));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
    EXPECT_EQ(registry.ReadString(u"Name"), u"Tool");
}

TEST_F(FormLife, ARefusedSaveKeepsTheWindowOpenAndNoClosesWithoutSaving) {
    Create();
    // "a/b" is a name the save refuses, so answering Yes leaves the window open with its change.
    Edit("Edit1").Type(u"a/b");
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    EXPECT_FALSE(Form->Close());
    EXPECT_TRUE(Form->HasUnsavedChanges());
    Dialogs.Answers.push_back(MessageAnswer::No);
    EXPECT_TRUE(Form->Close());
    // Answering No writes nothing, so the project folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(NativePath(ProjectFolder())));
}

TEST_F(FormLife, AnAppFolderThatCannotBeMadeEndsTheStartInTheErrorBox) {
    // With the Tarvel Updater folder gone, the app folder under it cannot be made.
    std::filesystem::remove_all(NativePath(Config.file("Tarvel Updater")));
    Create();
    const std::vector<MessageRequest> shown = Dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, u"Invalid filename.");
    EXPECT_EQ(shown[0].Caption, kApplicationTitle);
    EXPECT_EQ(Doubles->Window.Title, kMainWindowCaption) << "what came before stays";
    // ProjectFolder is left pointing at the Tarvel Updater folder itself.
    EXPECT_EQ(Form->ProjectFolder, Config.file16("Tarvel Updater"));
}

TEST_F(FormLife, AFailedSaveWhileClosingShowsTheErrorAndKeepsTheWindowOpen) {
    Create();
    const std::string file = ProjectFile("Tool.ini");
    // A Tool.ini is copied into the project folder and made read-only, so saving over it fails.
    Tool.write("old.ini", "[Info]\r\nName=Tool\r\n");
    std::filesystem::copy_file(NativePath(Tool.file("old.ini")), NativePath(file));
    MakeReadOnly(file);
    Edit("Edit1").Type(u"Tool");
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    EXPECT_FALSE(Form->Close());
    const std::vector<MessageRequest> shown = Dialogs.Messages();
    // The first message is the save question and the second is the error.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Caption, kApplicationTitle);
    EXPECT_EQ(shown[1].Icon, MessageIcon::Error);
    EXPECT_TRUE(shown[1].Text.starts_with(u"Cannot create file")) << Utf16ToUtf8(shown[1].Text);
    EXPECT_TRUE(Form->HasUnsavedChanges()) << "closing again asks again";
}

} // namespace
} // namespace tarvel::test
