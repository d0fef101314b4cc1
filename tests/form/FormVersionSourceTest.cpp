// The version box: one box for the GUID, the executable's version and the
// Updater.ini version, each remembered apart.
#include "FormFixture.h"

#include "platform/Unicode.h"
#include "support/WorkedExample.h"

namespace tarvel::test {
namespace {

class FormVersionSource : public FormFixture {
  protected:
    // Every test starts from a freshly created form.
    void SetUp() override { Create(); }
};

// A fresh form reads the version from the main executable, so the box cannot be typed in; Label8
// appears only for the GUID method.
TEST_F(FormVersionSource, StartsOnTheMainExecutableWithTheBoxDisabled) {
    EXPECT_EQ(Form->Method(), kMethodMainExecutable);
    EXPECT_FALSE(Edit("Edit2").IsEnabled);
    EXPECT_EQ(Text("Label2").Value, u"Version:");
    EXPECT_FALSE(Text("Label8").IsVisible);
}

// Edit2 serves both the GUID and the Updater.ini methods, and each keeps its own text in
// Form->GUID or Form->Version. Switching back restores the chosen method's text as a program
// change, so IsModified stays false.
TEST_F(FormVersionSource, GuidAndVersionSurviveSwitchingBackAndForth) {
    List("ComboBox1").Pick(kMethodRegistryGuid);
    EXPECT_TRUE(Edit("Edit2").IsEnabled);
    EXPECT_EQ(Text("Label2").Value, u"Product GUID:");
    EXPECT_TRUE(Text("Label8").IsVisible);
    Edit("Edit2").Type(u"{1234}");

    List("ComboBox1").Pick(kMethodUpdaterIni);
    EXPECT_FALSE(Text("Label8").IsVisible);
    EXPECT_EQ(Edit("Edit2").Value, u"");
    Edit("Edit2").Type(u"2.0");

    List("ComboBox1").Pick(kMethodRegistryGuid);
    EXPECT_EQ(Edit("Edit2").Value, u"{1234}");
    EXPECT_FALSE(Edit("Edit2").IsModified) << "the program changed the text";
    EXPECT_EQ(Form->GUID, u"{1234}");
    EXPECT_EQ(Form->Version, u"2.0");
}

TEST_F(FormVersionSource, TheMainExecutableShowsItsVersionAndKeepsTheOthers) {
    Form->GUID = u"{G}";
    Form->Version = u"3.1";
    // With these parameters the fixture file shows 2.0, and with -usefileversion it shows 2.0.1,
    // but only once the method is picked again. Neither the GUID nor the stored Version is
    // touched.
    Edit("Edit3").SetText(U16(PeFixture("pe32-plain.exe")));
    List("ComboBox1").Pick(kMethodMainExecutable);
    EXPECT_FALSE(Edit("Edit2").IsEnabled);
    EXPECT_EQ(Edit("Edit2").Value, u"2.0");
    Edit("Edit7").Type(u"-usefileversion");
    EXPECT_EQ(Edit("Edit2").Value, u"2.0") << "the parameters alone refresh nothing";
    List("ComboBox1").Pick(kMethodMainExecutable);
    EXPECT_EQ(Edit("Edit2").Value, u"2.0.1");
    EXPECT_EQ(Form->GUID, u"{G}");
    EXPECT_EQ(Form->Version, u"3.1");
}

TEST_F(FormVersionSource, WithNoMethodTheBoxIsOpenButForgetful) {
    List("ComboBox1").Pick(kMethodRegistryGuid);
    Edit("Edit2").Type(u"{G}");
    // With no method selected the box is enabled, Label8 is hidden, and Label2 keeps its last
    // caption; typing no longer reaches any remembered value, so GUID keeps "{G}".
    Form->ComboBox1->SetItemIndex(-1);
    Form->RefreshVersionSource();
    EXPECT_TRUE(Edit("Edit2").IsEnabled);
    EXPECT_FALSE(Text("Label8").IsVisible);
    EXPECT_EQ(Text("Label2").Value, u"Product GUID:");
    Edit("Edit2").Type(u"-typed");
    EXPECT_EQ(Form->GUID, u"{G}");
}

TEST_F(FormVersionSource, AChosenExecutableShowsItsVersion) {
    // Button3's open dialog fills Edit3 as a program change, not a user edit, and the version
    // appears at once.
    Dialogs.OpenAnswers.push_back(U16(PeFixture("pe32-plain.exe")));
    Push("Button3").Click();
    EXPECT_EQ(Edit("Edit3").Value, U16(PeFixture("pe32-plain.exe")));
    EXPECT_FALSE(Edit("Edit3").IsModified);
    EXPECT_EQ(Edit("Edit2").Value, u"2.0");
}

} // namespace
} // namespace tarvel::test
