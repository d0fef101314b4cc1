// The help behind the blue "?" labels.
#include "FormFixture.h"

#include "app/TLinkLabel.h"
#include "core/Captions.h"
#include "platform/Unicode.h"

#include <QComboBox>
#include <QLineEdit>

namespace tarvel::test {
namespace {

// Label is the trace name, Member points to the label in TForm1 and Text is the exact help
// expected.
struct HelpCase {
    const char* Label;
    tarvel::Label* TForm1::*Member;
    std::u16string_view Text;
};

// The texts are compared exactly, so any change of wording in the form must be made here too.
const HelpCase kHelpCases[] = {
    {"Label11", &TForm1::Label11,
     u"Select the main executable file of your product (with extension .EXE). The Updater "
     u"files (\"Updater.exe\" and \"Updater.ini\") will be created in the folder where the "
     u"main executable file is located.\r\n\r\nIf you product does not have it (or the "
     u"extension is other than .EXE), then just select any file from the folder where you want "
     u"to store the updater files."},
    {"Label13", &TForm1::Label13,
     u"Specify how the updater receives the currently installed version of the product.\r\n"
     u"Recommended - from Main Executable (if it has version information) or Updater.ini"},
    {"Label8", &TForm1::Label8,
     u"Product GUID is a reference number used as an identifier of your product.\r\nExample: "
     u"{318020E9-4E14-DAB0-1CE4-2EE91C6FF5D0}\r\n\r\nHere is how to get it from some "
     u"installers:\r\n- Tarvel Installer: see the section \"General - Parameters\"\r\n- Inno "
     u"Setup: open script file and look for \"AppId=\"\r\n- NSIS: open script file and look "
     u"for \"!define MUI_PRODUCT\"\r\n\r\nIf you don't know the GUID of your product, then "
     u"select other method \"Get Currently Installed Version from\"."},
    {"Label12", &TForm1::Label12,
     u"If a user declines an update notification for two times, the updater may prompt to "
     u"turn off notification for current version  or prompt to open the Options dialog so "
     u"user can change the update frequency or disable it."},
};

using HelpTexts = FormFixture;

TEST_F(HelpTexts, EachLabelShowsItsTextWithTheWindowCaptionAndInformationIcon) {
    // Label8 is only there while the version comes from the registry GUID.
    UserPick(Q(Form->ComboBox1), kMethodRegistryGuid);
    // Clearing both marks after the pick lets the loop check that clicking help leaves nothing
    // unsaved.
    Form->SettingsChanged = false;
    Q(Form->Edit2)->setModified(false);
    for (const HelpCase& help : kHelpCases) {
        SCOPED_TRACE(help.Label);
        // Clearing Requests each round leaves only this click's message to count.
        Dialogs.Requests.clear();
        QLabel* label = Q(Form->*help.Member);
        ASSERT_TRUE(label->isVisible());
        // Each label must show the pointing-hand cursor before it is clicked.
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        const std::vector<MessageRequest> shown = Dialogs.Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Caption, kMainWindowCaption);
        EXPECT_EQ(shown[0].Icon, MessageIcon::Information);
        EXPECT_EQ(shown[0].Buttons, MessageButtons::Ok);
        EXPECT_EQ(shown[0].Text, help.Text) << Utf16ToUtf8(shown[0].Text);
        EXPECT_FALSE(Form->HasUnsavedChanges());
    }
}

// Label8 is hidden in a fresh window and stays hidden after a pick of the Updater.ini source.
TEST_F(HelpTexts, ProductGuidHelpIsOutOfReachUnderTheOtherSources) {
    EXPECT_TRUE(Q(Form->Label8)->isHidden());
    UserPick(Q(Form->ComboBox1), kMethodUpdaterIni);
    EXPECT_TRUE(Q(Form->Label8)->isHidden());
}

} // namespace
} // namespace tarvel::test
