// Projects through the real window: what loading puts into the controls, a
// hand-written project saved by the window against the store alone, and a
// refused save that must keep the user's edits.
#include "SessionFixture.h"
#include "support/WorkedExample.h"

#include "generators/LanguageList.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

// The UTF-8 byte order mark placed before every project body written by these tests.
constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Builds UTF-16LE bytes: the FF FE mark, then each code unit low byte first, so u"A" (0x0041)
// gives FF FE 41 00.
std::string utf16le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// SetUp only writes the English and German language files; each test starts the window itself
// through StartWith.
class ProjectLoad : public SessionFixture {
  protected:
    void SetUp() override {
        Tool.write("Languages/English.txt", "");
        Tool.write("Languages/German.txt", "");
    }

    std::string AppPath(std::string_view name) const {
        return ProjectFolder() + "/" + std::string(name);
    }
    void WriteProject(std::string_view name, std::string_view body) const {
        Config.write("Tarvel Updater/App/" + std::string(name),
                     std::string(kMark) + std::string(body));
    }
    // The user picks a product from the list.
    void Choose(const QString& name) {
        const int index = Q(Form->ComboApps)->findText(name);
        // On failure ASSERT_GE returns from this helper only; the test goes on after it.
        ASSERT_GE(index, 0);
        Q(Form->ComboApps)->setCurrentIndex(index);
        emit Q(Form->ComboApps)->activated(index);
    }
    // The window remembers the product at closing, so the next start
    // selects and loads it.
    void StartWith(std::u16string_view name) {
        // Opened with create set, so the key exists even on a first run; the start then reads Name
        // to select and load that product.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteString(u"Name", name);
        Start();
    }
};

TEST_F(ProjectLoad, WindowSavesAHandWrittenProjectAsTheStoreAloneDoes) {
    // Integers in each notation, a duplicate key, a second [Info] header, a
    // lower-case language, the older URL-parameter key, and a companion in
    // UTF-16 with bare LF breaks.
    const std::string body =
        "[Info]\r\nName=Hand\r\nMethod=0X0\r\nGUID={AB-12}\r\n"
        "NewVersion=1.0\r\nNewVersion=2.0\r\nUpdateFrequency=$3\r\n"
        "SmartMethod=x2\r\nRequireAdmin=+1\r\n64bit=0x1\r\n"
        "SupportOldVer=-1\r\nLanguage=german\r\n"
        "CheckUpdaterParam=&old=1\r\n"
        "[Other]\r\nKey=1\r\n"
        "[Info]\r\nUpdaterParameters=/x -usefileversion\r\nCheckUpdaterTitle=X1\r\n";
    // Bare LF breaks in UTF-16; the saved companion below has them as CR LF.
    const std::string companion = utf16le(u"Fixed\nAdded\n\n[1.0]\nFirst");
    WriteProject("Hand.ini", body);
    Config.write("Tarvel Updater/App/Hand.txt", companion);
    // The same bytes again in a separate folder, for the store functions to handle without the
    // window.
    Config.write("store/Hand.ini", std::string(kMark) + body);
    Config.write("store/Hand.txt", companion);

    // The store alone: read, put into the lists the window has, write.
    const std::u16string alone = U16(Config.file("store/Hand.ini"));
    TProductSettings settings = ReadProjectFile(alone);
    // The encoding found on reading is passed back to WriteCompanion, so the store's copy is
    // written in the encoding it was read in.
    const std::optional<CompanionText> text = ReadCompanion(alone, TextEncoding::Ansi);
    ASSERT_TRUE(text);
    settings.Changes = text->Text;
    // Maps the settings onto the language list the window has, so "german" comes out as the listed
    // "German".
    settings = AsListed(settings, ListLanguages(Tool.path16() + u"/"));
    WriteProjectFile(alone, settings);
    WriteCompanion(alone, settings.Changes, text->Encoding);

    // The window: loaded at start-up, then Save.
    StartWith(u"Hand");
    ASSERT_EQ(Q(Form->Edit1)->text(), QStringLiteral("Hand"));
    Q(Form->Button6)->click();

    // Byte for byte the same as the store's output, companion included.
    EXPECT_EQ(ReadBytes(AppPath("Hand.ini")), ReadBytes(Config.file("store/Hand.ini")));
    EXPECT_EQ(ReadBytes(AppPath("Hand.txt")), ReadBytes(Config.file("store/Hand.txt")));
    // And what they both wrote is what the file meant: the first of two keys
    // and of two sections counts.
    const std::string saved = ReadBytes(AppPath("Hand.ini"));
    // Each notation is written as a plain number: "0X0" as 0, "$3" as 3, "x2" as 2, "0x1" as 1,
    // and "-1" as 1. CheckUpdaterTitle=0 and an empty UpdaterParameters show the second [Info]
    // section was not read, and Version is written although the file had none.
    for (const char* line :
         {"Method=0\r\nGUID={AB-12}\r\nVersion=\r\n", "NewVersion=1.0\r\n", "Language=German\r\n",
          "UpdateFrequency=3\r\n", "SmartMethod=2\r\n", "64bit=1\r\n", "SupportOldVer=1\r\n",
          "CheckUpdaterTitle=0\r\n", "UpdaterParameters=\r\n", "URLParameters=&old=1\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    // The older key is written under its newer name, URLParameters, and not kept as well.
    EXPECT_EQ(saved.find("CheckUpdaterParam"), std::string::npos);
    EXPECT_EQ(ReadBytes(AppPath("Hand.txt")), utf16le(u"Fixed\r\nAdded\r\n\r\n[1.0]\r\nFirst"));
    // Neither loading nor saving showed a dialog.
    EXPECT_TRUE(Dialogs.Requests.empty());
}

TEST_F(ProjectLoad, LoadingFillsTheControlsAndLeavesNothingUnsaved) {
    const std::string exe = PeFixture("pe32-plain.exe");
    WriteProject("A.ini", "[Info]\r\nName=A\r\nMainExe=" + exe +
                              "\r\nMethod=1\r\nGUID={G}\r\nVersion=3.0\r\nLanguage=gERMAN\r\n"
                              "ReplaceMainExe=1\r\nUpdateFrequency=0\r\n");
    // Method 7 and SmartMethod 9 are beyond their lists and Klingon is not a listed language; none
    // of them selects anything.
    WriteProject("B.ini", "[Info]\r\nName=B\r\nMethod=7\r\nSmartMethod=9\r\nLanguage=Klingon\r\n");
    StartWith(u"A");
    EXPECT_EQ(Q(Form->Edit2)->text(), QStringLiteral("2.0"))
        << "the version box read the executable";
    EXPECT_FALSE(Q(Form->Edit2)->isEnabled());
    EXPECT_EQ(Form->GUID, u"{G}");
    EXPECT_EQ(Form->Version, u"3.0");
    // "gERMAN" is matched without regard to case and shown as the listed "German".
    EXPECT_EQ(Q(Form->ComboBox5)->currentText(), QStringLiteral("German"));
    EXPECT_TRUE(Q(Form->CheckBox6)->isChecked());
    // ReplaceMainExe=1 ticks CheckBox6; the flag A's file lacks leaves CheckBox7 unticked.
    EXPECT_FALSE(Q(Form->CheckBox7)->isChecked()) << "a missing flag reads unticked";
    EXPECT_EQ(Q(Form->ComboBox2)->currentIndex(), 0);
    EXPECT_FALSE(Form->HasUnsavedChanges());

    Choose(QStringLiteral("B"));
    EXPECT_EQ(Q(Form->Edit1)->text(), QStringLiteral("B"));
    EXPECT_EQ(Q(Form->ComboBox1)->currentIndex(), -1) << "an index the list lacks selects nothing";
    EXPECT_EQ(Q(Form->ComboBox3)->currentIndex(), -1);
    EXPECT_EQ(Q(Form->ComboBox5)->currentIndex(), -1);
    EXPECT_EQ(Q(Form->ComboBox2)->currentIndex(), 1) << "the default of a missing key";
    EXPECT_FALSE(Form->HasUnsavedChanges());
    EXPECT_TRUE(Dialogs.Requests.empty());
}

TEST_F(ProjectLoad, RefusedNameKeepsTheEditsWhenSwitchingAndClosing) {
    WriteProject("Other.ini", "[Info]\r\nName=Other\r\nNewVersion=9.9\r\n");
    // An empty name selects no product; the list holds only Other.
    StartWith(u"");
    ASSERT_EQ(Q(Form->ComboApps)->count(), 1);
    Q(Form->Edit1)->setFocus();
    QTest::keyClicks(Q(Form->Edit1), QStringLiteral("../Escape"));
    Q(Form->Edit4)->setFocus();
    Q(Form->Edit4)->selectAll();
    QTest::keyClicks(Q(Form->Edit4), QStringLiteral("5.0"));

    // Yes to saving before the switch; the save is refused with a warning, so Other is not loaded
    // and both edits stay.
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Choose(QStringLiteral("Other"));
    std::vector<MessageRequest> messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Text, u"Save changes for \"../Escape\"?");
    EXPECT_EQ(messages[1].Icon, MessageIcon::Warning);
    EXPECT_EQ(Q(Form->Edit1)->text(), QStringLiteral("../Escape"))
        << "the chosen product not loaded";
    EXPECT_EQ(Q(Form->Edit4)->text(), QStringLiteral("5.0"));
    // The list shows Other though the controls still hold the unsaved product, and focus goes to
    // the name box.
    EXPECT_EQ(Q(Form->ComboApps)->currentText(), QStringLiteral("Other"));
    EXPECT_TRUE(Q(Form->Edit1)->hasFocus());
    EXPECT_TRUE(Form->HasUnsavedChanges());

    Dialogs.Answers.push_back(MessageAnswer::Yes);
    // The close asks again (third message), Yes is refused again (fourth), and the close is
    // cancelled before the key is written.
    EXPECT_FALSE(Close()) << "closing does not go on";
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Dialogs.Messages().size(), 4u);
    EXPECT_EQ(Key()->ReadString(u"Name"), u"") << "nothing of the close was stored";

    // The next close asks again; answered No, the window closes.
    Dialogs.Answers.push_back(MessageAnswer::No);
    // Answered No, nothing is saved and the window closes, storing the typed name while no
    // Escape.ini was written.
    EXPECT_TRUE(Close());
    EXPECT_EQ(Dialogs.Messages().size(), 5u);
    EXPECT_EQ(Key()->ReadString(u"Name"), u"../Escape");
    EXPECT_FALSE(std::filesystem::exists(Config.path() + "/Tarvel Updater/Escape.ini"));
}

} // namespace
} // namespace tarvel::test
