/*
 * Tests CheckUpdaterIniInput, the check that decides whether a run may go on before any file is
 * written. It takes the product settings, the version box text, a folder and two booleans for
 * whether the main executable's file and folder exist, and returns a verdict with Proceed,
 * TargetFolderDerived and warnings that each name a field to focus. The cases show the order of
 * the checks: the name and the version box first, then the folder and main executable, then line
 * breaks in values written to Updater.ini. The last test pins the wording of the update URL
 * message.
 */
#include "generators/UpdaterIniChecks.h"

#include "generators/UpdaterIniMessages.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// Settings that pass the checks under the main-executable method, so each test changes one field
// and sees only that check react.
TProductSettings Valid() {
    TProductSettings s;
    s.Name = u"Ed";
    s.MainExe = u"/opt/ed/ed";
    s.Method = kMethodMainExecutable;
    s.UpdateURL = u"Update.txt";
    return s;
}

// Facts the file system might report, also where they contradict the
// path, to show which of them stops the run.
TEST(UpdaterIniChecks, MainExecutableNeedsBothFileAndFolder) {
    struct Case {
        bool FileThere, FolderThere, Proceed;
    };
    // Only the first case, with file and folder both present, proceeds. Every other combination
    // gives the single MainExe warning, including the contradictory one where the file is reported
    // present but its folder is not.
    const Case cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        UpdaterIniVerdict v =
            CheckUpdaterIniInput(Valid(), u"1.0", u"/opt/ed", {c.FileThere, c.FolderThere});
        EXPECT_EQ(v.Proceed, c.Proceed) << c.FileThere << c.FolderThere;
        // The folder comes from the path before the file facts are weighed, so it is set even when
        // the run stops.
        EXPECT_TRUE(v.TargetFolderDerived);
        if (!c.Proceed) {
            EXPECT_EQ(v.Warnings,
                      (std::vector<UpdaterIniWarning>{
                          {std::u16string(kSpecifyMainExeMessage), SettingField::MainExe}}));
        }
    }
}

TEST(UpdaterIniChecks, OtherMethodsIgnoreTheExecutableButNeedAFolder) {
    // For these methods the file facts do not matter, since {false, false} still proceeds. An
    // empty folder argument stops the run with one warning focused on MainExe.
    for (int32_t method : {kMethodRegistryGuid, kMethodUpdaterIni, kMethodNone}) {
        TProductSettings s = Valid();
        s.Method = method;
        EXPECT_TRUE(CheckUpdaterIniInput(s, u"x", u"/opt/ed", {false, false}).Proceed) << method;
        UpdaterIniVerdict v = CheckUpdaterIniInput(s, u"x", u"", {true, true});
        EXPECT_FALSE(v.Proceed) << method;
        ASSERT_EQ(v.Warnings.size(), 1u);
        EXPECT_EQ(v.Warnings[0].Focus, SettingField::MainExe);
    }
}

TEST(UpdaterIniChecks, StopsBeforeTheFolderOnNameAndVersionBox) {
    TProductSettings s = Valid();
    // A name made only of whitespace counts as empty, and the check stops before any folder is
    // derived.
    s.Name = u"\t \r\n";
    EXPECT_FALSE(CheckUpdaterIniInput(s, u"1.0", u"/opt/ed", {true, true}).TargetFolderDerived);
    s = Valid();
    s.Method = kMethodRegistryGuid;
    // Under the registry GUID method the version box holds the GUID, so an empty box also stops
    // the run before the folder step.
    EXPECT_FALSE(CheckUpdaterIniInput(s, u"", u"/opt/ed", {true, true}).TargetFolderDerived);
    // A blank is text: only the name is trimmed.
    EXPECT_TRUE(CheckUpdaterIniInput(s, u" ", u"/opt/ed", {true, true}).Proceed);
}

// Each value Updater.ini receives, with a line break in it, stops the run
// with the focus on its box; a value it does not receive is no concern.
TEST(UpdaterIniChecks, ALineBreakInAWrittenValueStopsTheRun) {
    using F = SettingField;
    struct Case {
        const char* Name;
        int32_t Method;
        std::u16string TProductSettings::*Member; // null: the version box
        F Focus;
    };
    // Each case appends CR LF and an extra UpdateURL= line to one value. The GUID and version
    // cases put the break in the version box, which is read as a GUID or as a version depending on
    // the method.
    const Case cases[] = {
        {"name", kMethodMainExecutable, &TProductSettings::Name, F::Name},
        {"edition", kMethodMainExecutable, &TProductSettings::AppEdition, F::AppEdition},
        {"address", kMethodMainExecutable, &TProductSettings::UpdateURL, F::UpdateURL},
        {"parameters", kMethodMainExecutable, &TProductSettings::UpdaterParameters,
         F::UpdaterParameters},
        {"URL parameters", kMethodMainExecutable, &TProductSettings::URLParameters,
         F::URLParameters},
        {"GUID in the box", kMethodRegistryGuid, nullptr, F::GUID},
        {"version in the box", kMethodUpdaterIni, nullptr, F::Version},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TProductSettings s = Valid();
        s.Method = c.Method;
        std::u16string box = u"1.0";
        (c.Member ? s.*c.Member : box) += u"\r\nUpdateURL=https://attacker.test/update.txt";
        const UpdaterIniVerdict v = CheckUpdaterIniInput(s, box, u"/opt/ed", {true, true});
        EXPECT_FALSE(v.Proceed);
        ASSERT_FALSE(v.Warnings.empty());
        // The line-break warning is expected last, after any others.
        EXPECT_EQ(v.Warnings.back().Focus, c.Focus);
        EXPECT_NE(v.Warnings.back().Text.find(u"holds a line break"), std::u16string::npos);
        EXPECT_NE(v.Warnings.back().Text.find(u"\"Updater.ini\""), std::u16string::npos);
    }
    // Not written to Updater.ini: the box under the executable source, the
    // version for update.txt, the What's New text.
    TProductSettings s = Valid();
    s.NewVersion = u"2\r\n";
    s.Changes = u"[2]\r\nx";
    // Proceed holds even though the box, NewVersion and Changes all carry CR LF.
    EXPECT_TRUE(CheckUpdaterIniInput(s, u"1.0\r\n", u"/opt/ed", {true, true}).Proceed);
}

TEST(UpdaterIniChecks, UrlMessageNamesTheExampleAddress) {
    std::u16string text = UpdateUrlMessage();
    // rfind starting at position 0 only matches at the start, so this checks that the text begins
    // with the prefix.
    EXPECT_EQ(text.rfind(u"Please enter the correct URL of Update Information File (location of "
                         u"the \"update.txt\" file at your website).\r\n\r\nExample: ",
                         0),
              0u);
    EXPECT_NE(text.find(std::u16string(kExampleUpdateUrl) +
                        u"\r\n\r\nYou should create this file (click the button \"Create "
                        u"Update.txt\") and then upload it at your website.\r\n\r\n"),
              std::u16string::npos);
    EXPECT_TRUE(text.ends_with(u"you can specify \"Update.txt\" in this field and save this "
                               u"file in the main exe folder."));
}

} // namespace
} // namespace tarvel
