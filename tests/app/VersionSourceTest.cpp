// The version box: one shared box for the product GUID, the executable's
// version and the Updater.ini version, each remembered apart.
#include "FormFixture.h"
#include "support/WorkedExample.h"

#include "app/TLinkLabel.h"
#include "platform/Error.h"
#include "platform/Unicode.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

using VersionSource = FormFixture;

// A freshly started form is on the main-executable method. The version box is then disabled for
// the user, the label reads "Version:", and Label8 stays hidden.
TEST_F(VersionSource, StartsOnTheMainExecutableWithTheBoxDisabled) {
    EXPECT_EQ(Form->Method(), kMethodMainExecutable);
    EXPECT_FALSE(Q(Form->Edit2)->isEnabled());
    EXPECT_EQ(Text(Q(Form->Label2)->text()), u"Version:");
    EXPECT_TRUE(Q(Form->Label8)->isHidden());
}

// Each method keeps its own value. Text typed under the registry-GUID method ends in Form->GUID,
// and text typed under the Updater.ini method ends in Form->Version. Picking a method again shows
// the value remembered for it. Label8 is visible only under the GUID method.
TEST_F(VersionSource, GuidAndVersionSurviveSwitchingBackAndForth) {
    UserPick(Q(Form->ComboBox1), kMethodRegistryGuid);
    EXPECT_TRUE(Q(Form->Edit2)->isEnabled());
    EXPECT_EQ(Text(Q(Form->Label2)->text()), u"Product GUID:");
    EXPECT_TRUE(Q(Form->Label8)->isVisible());
    QTest::keyClicks(Q(Form->Edit2), QStringLiteral("{1234}"));

    UserPick(Q(Form->ComboBox1), kMethodUpdaterIni);
    EXPECT_EQ(Text(Q(Form->Label2)->text()), u"Version:");
    EXPECT_TRUE(Q(Form->Label8)->isHidden());
    // Version was never set, so the Updater.ini method starts with an empty box; the "{1234}"
    // typed under the GUID method does not carry over.
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"");
    QTest::keyClicks(Q(Form->Edit2), QStringLiteral("2.0"));

    UserPick(Q(Form->ComboBox1), kMethodRegistryGuid);
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"{1234}");
    EXPECT_TRUE(Q(Form->Label8)->isVisible());
    // Restoring a remembered value is done by the program, so isModified stays false and a switch
    // alone does not count as a user's edit of the box.
    EXPECT_FALSE(Q(Form->Edit2)->isModified()) << "the program changed the text";

    UserPick(Q(Form->ComboBox1), kMethodUpdaterIni);
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"2.0");
    EXPECT_EQ(Form->GUID, u"{1234}");
    EXPECT_EQ(Form->Version, u"2.0");
}

TEST_F(VersionSource, MainExecutableShowsItsVersionAndKeepsTheOthers) {
    Form->GUID = u"{G}";
    Form->Version = u"3.1";
    // The index is set by program and RefreshVersionSource is called explicitly, so the box shows
    // Version ("3.1") before the user's pick below.
    Q(Form->ComboBox1)->setCurrentIndex(kMethodUpdaterIni);
    Form->RefreshVersionSource();
    ASSERT_EQ(Text(Q(Form->Edit2)->text()), u"3.1");

    UserPick(Q(Form->ComboBox1), kMethodMainExecutable);
    EXPECT_FALSE(Q(Form->Edit2)->isEnabled());
    EXPECT_EQ(Text(Q(Form->Label2)->text()), u"Version:");
    // No file is chosen, so there is no version and no message.
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"");
    EXPECT_TRUE(Dialogs.Requests.empty());
    EXPECT_EQ(Form->GUID, u"{G}");
    EXPECT_EQ(Form->Version, u"3.1");
    // The main-executable method displays the executable's version without writing it into GUID or
    // Version, yet the user's pick still sets SettingsChanged.
    EXPECT_TRUE(Form->SettingsChanged);
}

// With no method selected (index -1), the box is enabled and labelled for the GUID and shows
// GUID's value. Typing into it afterwards writes to neither GUID nor Version.
TEST_F(VersionSource, WithNoMethodTheBoxIsOpenButForgetful) {
    Q(Form->ComboBox1)->setCurrentIndex(kMethodRegistryGuid);
    Form->GUID = u"{G}";
    Form->RefreshVersionSource();
    Q(Form->ComboBox1)->setCurrentIndex(-1);
    Form->RefreshVersionSource();
    EXPECT_TRUE(Q(Form->Edit2)->isEnabled());
    EXPECT_TRUE(Q(Form->Label8)->isHidden());
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"{G}");
    EXPECT_EQ(Text(Q(Form->Label2)->text()), u"Product GUID:");

    QTest::keyClicks(Q(Form->Edit2), QStringLiteral("-typed"));
    EXPECT_EQ(Form->GUID, u"{G}");
    EXPECT_EQ(Form->Version, u"");
}

// The browse button: where the dialog opens, and what a chosen file does.
class Browse : public FormFixture {
  protected:
    // Walks the recorded dialog requests from newest to oldest and returns the most recent
    // open-file request. If there is none, it records a test failure and returns a default request
    // so the test can go on.
    OpenFileRequest LastOpenRequest() const {
        for (auto it = Dialogs.Requests.rbegin(); it != Dialogs.Requests.rend(); ++it)
            if (const auto* open = std::get_if<OpenFileRequest>(&*it))
                return *open;
        ADD_FAILURE() << "no open-file dialog";
        return {};
    }
};

TEST_F(Browse, OpensInTheFolderOfAnExistingMainExecutable) {
    Folder.write("product/app.exe", "MZ");
    Q(Form->Edit3)->setText(QString::fromStdString(Folder.file("product/app.exe")));
    // A nullopt answer cancels the dialog, so only the folder the request opened in is checked.
    Dialogs.OpenAnswers.push_back(std::nullopt);
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(LastOpenRequest().InitialFolder, Folder.file16("product"));
}

// For a file directly in the root folder, the parent folder is "/" with its separator kept, not
// the empty string.
TEST_F(Browse, AFileInTheRootFolderOpensTheRootWithItsSeparator) {
    Q(Form->Edit3)->setText(QStringLiteral("/app.exe"));
    Dialogs.OpenAnswers.push_back(std::nullopt);
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(LastOpenRequest().InitialFolder, u"/");
}

TEST_F(Browse, AMissingFolderOrEmptyPathKeepsTheDialogsOwnFolder) {
    // Each case yields an empty initial folder, leaving the dialog to choose its own: an empty
    // path, a path whose folder does not exist, and a bare name with no folder.
    for (const char* mainExe : {"", "/no/such/folder/app.exe", "app.exe"}) {
        SCOPED_TRACE(mainExe);
        Q(Form->Edit3)->setText(QString::fromUtf8(mainExe));
        Dialogs.OpenAnswers.push_back(std::nullopt);
        QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
        EXPECT_EQ(LastOpenRequest().InitialFolder, u"");
    }
}

// The chosen path replaces the typed "typed" text. It is set by program, so isModified is false,
// yet SettingsChanged is set. The file is not an executable, so no version is shown and no message
// is raised.
TEST_F(Browse, AChosenFileBecomesTheMainExecutable) {
    Folder.write("bin/tool", "not an executable");
    Dialogs.OpenAnswers.push_back(Folder.file16("bin/tool"));
    QTest::keyClicks(Q(Form->Edit3), QStringLiteral("typed"));
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Text(Q(Form->Edit3)->text()), Folder.file16("bin/tool"));
    EXPECT_FALSE(Q(Form->Edit3)->isModified());
    EXPECT_TRUE(Form->SettingsChanged);
    // Without version information the box stays empty, without a message.
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"");
    EXPECT_EQ(Dialogs.Messages().size(), 0u);
}

TEST_F(Browse, UnderAnotherMethodTheChosenFileLeavesTheBoxAlone) {
    Form->Version = u"4.0";
    Q(Form->ComboBox1)->setCurrentIndex(kMethodUpdaterIni);
    Form->RefreshVersionSource();
    Dialogs.OpenAnswers.push_back(Folder.file16("any"));
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"4.0");
}

// Dialog answers are UTF-16 paths, so the executable fixture's path is converted once here.
std::u16string PeFixture16(const char* name) {
    return U16(PeFixture(name));
}

// The displayed version follows the parameters in Edit7. The same executable shows "2.0" first and
// "2.0.1" after "-usefileversion" is typed and the file is browsed again.
TEST_F(Browse, AChosenExecutableShowsItsVersionAsTheParametersAsk) {
    Dialogs.OpenAnswers.push_back(PeFixture16("pe32-plain.exe"));
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"2.0");

    // Changing the parameters alone leaves the box until the next refresh.
    QTest::keyClicks(Q(Form->Edit7), QStringLiteral("-usefileversion"));
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"2.0");
    Dialogs.OpenAnswers.push_back(PeFixture16("pe32-plain.exe"));
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"2.0.1");
}

TEST_F(VersionSource, SwitchingToTheMainExecutableReadsTheTypedPath) {
    Q(Form->ComboBox1)->setCurrentIndex(kMethodUpdaterIni);
    Form->RefreshVersionSource();
    // setText on the path box alone leaves the version box empty. Only picking the main-executable
    // method reads that path and shows the version.
    Q(Form->Edit3)->setText(QString::fromStdU16String(PeFixture16("two-translations.exe")));
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"") << "typing a path refreshes nothing";
    UserPick(Q(Form->ComboBox1), kMethodMainExecutable);
    // The table of the first translation, not the first table.
    EXPECT_EQ(Text(Q(Form->Edit2)->text()), u"1.2.3.4");
}

} // namespace
} // namespace tarvel::test
