// The project handlers and the launch messages, driven through the real
// window: what reaches the files, the dialogs and the shell.
#include "SessionFixture.h"

#include "app/TLinkLabel.h"
#include "app/TStatusBar.h"
#include "core/Captions.h"
#include "platform/Unicode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

// Starts the window in SetUp, so each test begins with it shown and the fixture's Dialogs and
// Shell still empty.
class Handlers : public SessionFixture {
  protected:
    void SetUp() override { Start(); }

    // Returns a copy of the recorded calls, taken at the moment of the call.
    std::vector<ShellCall> Calls() const { return Shell.Calls; }
};

TEST_F(Handlers, TestUpdaterWithoutTheFilesWarnsAndFocusesTheMainExecutable) {
    TempDir product;
    // Updater.exe is present but Updater.ini is not; one missing file is enough for the warning.
    product.write("Updater.exe", "x");
    Q(Form->Edit3)->setText(QString::fromStdString(product.file("app.exe")));
    // Focus is put on another box first, so hasFocus below proves the handler moved it to Edit3.
    Q(Form->Edit1)->setFocus();
    Q(Form->Button2)->click();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text,
              u"File \"Updater.exe\" or/and \"Updater.ini\" not found.\r\nClick the "
              u"\"Generate Updater.ini\" button.");
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kMainWindowCaption);
    EXPECT_TRUE(Q(Form->Edit3)->hasFocus());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Handlers, StatusBarWithoutTheOwnUpdaterTellsToReinstall) {
    // The tool folder has no Updater.exe, so the updater panel warns and starts nothing.
    QTest::mouseClick(Q(Form->StatusBar1), Qt::LeftButton, {}, QPoint(600, 5));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text,
              u"File Updater.exe is not found. Please reinstall the program.");
    EXPECT_EQ(Dialogs.Messages()[0].Caption, u"Tarvel Updater");
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Warning);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Handlers, SaveNewAndRemoveWorkOnTheProjectFolder) {
    Q(Form->Edit1)->setText(QStringLiteral("Tool"));
    Q(Form->Memo1)->setPlainText(QStringLiteral("notes"));
    // Save writes the settings file and a .txt companion holding Memo1's text, both named after
    // Edit1.
    Q(Form->Button6)->click();
    EXPECT_TRUE(std::filesystem::exists(ProjectFolder() + "/Tool.ini"));
    EXPECT_TRUE(std::filesystem::exists(ProjectFolder() + "/Tool.txt"));

    // Queued answer for the name prompt that New1 shows; the new product is added to the list and
    // selected.
    Dialogs.InputAnswers.push_back(u"Second");
    Q(Form->New1)->trigger();
    ASSERT_EQ(Q(Form->ComboApps)->count(), 2);
    EXPECT_EQ(Q(Form->ComboApps)->currentText(), QStringLiteral("Second"));

    // Yes answers the removal question, so messages[0] is that question and messages[1] the "Done"
    // that follows.
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Q(Form->Delete1)->trigger();
    EXPECT_FALSE(std::filesystem::exists(ProjectFolder() + "/Second.ini"));
    EXPECT_FALSE(std::filesystem::exists(ProjectFolder() + "/Second.txt"));
    EXPECT_EQ(Q(Form->ComboApps)->count(), 1);
    const auto messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, u"Done");
    EXPECT_EQ(messages[1].Caption, kApplicationTitle);

    Q(Form->OpenProjectFolder1)->trigger();
    ASSERT_FALSE(Calls().empty());
    // The project folder is opened as a folder, with empty parameters and working folder.
    EXPECT_EQ(Calls().back(), (ShellCall{ShellCall::Folder, U16(ProjectFolder()), u"", u""}));
}

TEST_F(Handlers, ChoosingAnotherProductAsksToSaveTheOneLeft) {
    // Starts with the UTF-8 byte order mark, as the saved projects do; saving Mine below then
    // makes two entries.
    Config.write("Tarvel Updater/App/Other.ini",
                 "\xEF\xBB\xBF[Info]\r\nName=Other\r\nNewVersion=9.9\r\n");
    Q(Form->Edit1)->setText(QStringLiteral("Mine"));
    Q(Form->Button6)->click();
    ASSERT_EQ(Q(Form->ComboApps)->count(), 2);
    const int other = Q(Form->ComboApps)->findText(QStringLiteral("Other"));
    ASSERT_GE(other, 0);

    Q(Form->Edit4)->setFocus();
    // The key is added to the box's existing text; the NewVersion=1.25 found in Mine.ini
    // afterwards shows that text was 1.2.
    QTest::keyClicks(Q(Form->Edit4), QStringLiteral("5"));
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Q(Form->ComboApps)->setFocus();
    Q(Form->ComboApps)->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    emit Q(Form->ComboApps)->activated(other);

    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Save changes for \"Mine\"?");
    EXPECT_EQ(Q(Form->Edit1)->text(), QStringLiteral("Other"));
    EXPECT_EQ(Q(Form->Edit4)->text(), QStringLiteral("9.9"));
    // After Yes, Mine was saved with the edit and Other was loaded in its place, so nothing is
    // left unsaved.
    EXPECT_FALSE(Form->HasUnsavedChanges());
    EXPECT_NE(ReadBytes(ProjectFolder() + "/Mine.ini").find("NewVersion=1.25\r\n"),
              std::string::npos);
}

TEST_F(Handlers, ANameThatLeavesTheProjectFolderIsRefused) {
    Q(Form->Edit1)->setText(QStringLiteral("../escape"));
    Q(Form->Button6)->click();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Warning);
    // The name would reach the folder above App; the save is refused with a warning, nothing is
    // written there, and the edits stay unsaved.
    EXPECT_FALSE(std::filesystem::exists(Config.path() + "/Tarvel Updater/escape.ini"));
    EXPECT_TRUE(Form->HasUnsavedChanges());
}

} // namespace
} // namespace tarvel::test
