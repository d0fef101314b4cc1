// The project handlers through the form: switching products with the save
// question, a new project, removing one, and the two files the buttons
// create from what the controls show.
#include "FormFixture.h"

#include "platform/Unicode.h"

#include <fstream>
#include <iterator>

namespace tarvel::test {
namespace {

// Reads the whole file as raw bytes, so the CRLF line ends the generators write stay in the string
// the tests search for; a file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FormProjects : public FormFixture {
  protected:
    // The language file carries the Updater.ini caption line with its <AppName> placeholder and is
    // written before Create(); UpdaterIniTicksTheImpliedDownloaderBeforeWriting later expects it
    // as "Updates for Sample", with the name filled in.
    void SetUp() override {
        Tool.write("Languages/English.txt", "[Updater]\r\n0=Updates for <AppName>\r\n");
        Create();
    }

    // Saves the window under a name, as the user does.
    void SaveAs(std::u16string_view name) {
        // Edit1 holds the project name and Button6 saves under it; as the first test's list check
        // shows, each save also adds the name to ComboApps.
        Edit("Edit1").SetText(name);
        Push("Button6").Click();
    }
};

TEST_F(FormProjects, SwitchingAsksAboutUnsavedChangesAndLoadsTheChosenProject) {
    Edit("Edit4").SetText(u"1.0");
    SaveAs(u"One");
    Edit("Edit4").SetText(u"2.0");
    Memo("Memo1").SetText(u"[2.0]\r\nFaster");
    SaveAs(u"Two");
    ASSERT_EQ(List("ComboApps").Items, (std::vector<std::u16string>{u"One", u"Two"}));

    // The window now shows "Two", and typing marks it changed, so picking entry 0 raises the save
    // question first; the queued No drops the edit, One's settings load, and the window counts as
    // unchanged.
    Edit("Edit4").Type(u"-beta");
    Dialogs.Answers.push_back(MessageAnswer::No);
    List("ComboApps").Pick(0);
    EXPECT_EQ(Dialogs.Messages().back().Text, u"Save changes for \"Two\"?");
    EXPECT_EQ(Edit("Edit1").Value, u"One");
    EXPECT_EQ(Edit("Edit4").Value, u"1.0");
    EXPECT_EQ(Memo("Memo1").Value, u"");
    EXPECT_FALSE(Form->HasUnsavedChanges());

    // Going back to Two shows only what was saved for it, which proves the No answer discarded
    // "-beta" rather than writing it.
    List("ComboApps").Pick(1);
    EXPECT_EQ(Edit("Edit4").Value, u"2.0") << "the dropped edit was not saved";
    EXPECT_EQ(Memo("Memo1").Value, u"[2.0]\r\nFaster");
}

TEST_F(FormProjects, NewSavesTheWindowUnderTheNameGiven) {
    // The input dialog supplies the name; New writes Fresh.ini into the project folder and selects
    // it in the list.
    Dialogs.InputAnswers.push_back(u"Fresh");
    Item("New1").Click();
    EXPECT_TRUE(std::filesystem::exists(NativePath(ProjectFile("Fresh.ini"))));
    EXPECT_EQ(List("ComboApps").Text(), u"Fresh");

    // Delete, confirmed with Yes, removes both the file and the list entry but leaves the edits as
    // they were.
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Item("Delete1").Click();
    EXPECT_FALSE(std::filesystem::exists(NativePath(ProjectFile("Fresh.ini"))));
    EXPECT_EQ(List("ComboApps").Count(), 0);
    EXPECT_EQ(Edit("Edit1").Value, u"Fresh") << "the window keeps what it shows";
}

TEST_F(FormProjects, UpdateTxtIsWrittenFromTheBoxsDisplayedLines) {
    Edit("Edit6").SetText(u"https://www.sample.test/update.txt");
    Memo("Memo1").SetText(u"[1.2]\r\nabcdefghij");
    // A memo width of 5 wraps the ten-letter line into two displayed lines, and the file numbers
    // those displayed lines (0=abcde, 1=fghij), not the memo's stored text lines.
    Memo("Memo1").Width = 5;
    Dialogs.SaveAnswers.push_back(Tool.file16("update.txt"));
    Push("Button4").Click();
    const std::string written = readFile(Tool.file("update.txt"));
    EXPECT_NE(written.find("[1.2]\r\n0=abcde\r\n1=fghij\r\n"), std::string::npos) << written;
    EXPECT_EQ(Dialogs.Requests.size(), 2u) << "the save dialog and the report";
}

TEST_F(FormProjects, UpdaterIniTicksTheImpliedDownloaderBeforeWriting) {
    Tool.write("Updater.exe", "updater");
    Tool.write("Downloader.exe", "downloader");
    Tool.write("product/app.exe", "MZ");
    Edit("Edit1").SetText(u"Sample");
    Edit("Edit3").SetText(Tool.file16("product/app.exe"));
    Edit("Edit6").SetText(u"https://www.sample.test/update.txt");
    // The Updater.ini method with CheckBox6 ticked implies the downloader. SettingsChanged is
    // cleared first, so the test can tell that Button1 itself ticks CheckBox2, counts that as a
    // change, and puts Downloader.exe beside app.exe.
    List("ComboBox1").Pick(kMethodUpdaterIni);
    Edit("Edit2").Type(u"1.0");
    Check("CheckBox6").Click();
    Form->SettingsChanged = false;
    Push("Button1").Click();
    EXPECT_TRUE(Check("CheckBox2").State);
    EXPECT_TRUE(Form->SettingsChanged) << "the tick is a change";
    const std::string ini = readFile(Tool.file("product/Updater.ini"));
    EXPECT_NE(ini.find("AppVersion=1.0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("CheckUseDownloader=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("0=Updates for Sample\r\n"), std::string::npos) << ini;
    EXPECT_TRUE(std::filesystem::exists(Tool.file("product/Downloader.exe")));
}

TEST_F(FormProjects, AWarningSendsTheFocusToTheBoxAtFault) {
    Edit("Edit1").SetText(u"Sample");
    // The fresh form's update address is the placeholder, so Button4 moves the focus to Edit6
    // exactly once; with the name cleared, Button1 sends it to Edit1.
    Push("Button4").Click();
    EXPECT_EQ(Edit("Edit6").Focused, 1) << "the placeholder address";
    Edit("Edit1").SetText(u"");
    Push("Button1").Click();
    EXPECT_EQ(Edit("Edit1").Focused, 1);
}

} // namespace
} // namespace tarvel::test
