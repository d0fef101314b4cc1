// The worked examples of the answers table written through the platform's
// files and code page: the INI document's in UTF-8, update.txt's in code
// page 1252, without and with the lines for updaters up to 4.4.
#include "core/Captions.h"
#include "core/IniFiles.h"
#include "generators/UpdateTxt.h"
#include "platform/Unicode.h"
#include "support/AnsiPage.h"
#include "support/ScriptedDialogs.h"
#include "support/SystemAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tarvel::test {
namespace {

// Returns the unescaped Rest of the first answer of this kind whose first field equals name. If
// none matches, it records a failure and returns "", so the caller's comparison fails as well.
std::string answer(std::string_view kind, std::string_view name) {
    for (const SystemAnswer& a : SystemAnswersOf(kind))
        if (!a.Fields.empty() && a.Fields[0] == name)
            return Unescaped(a.Rest);
    ADD_FAILURE() << "no answer " << kind << " " << name;
    return {};
}

TEST(WorkedExampleAnswers, IniDocument) {
    TempDir dir;
    TMemIniFile ini(dir.file16("example.ini"), TextEncoding::Utf8);
    ini.WriteString(u"General", u"AppName", u"Sample Editor");
    ini.WriteBool(u"General", u"x64", false);
    ini.WriteInteger(u"Info", u"Method", 1);
    // The second AppName write replaces the value of the first, so the expected bytes hold "Demo"
    // only.
    ini.WriteString(u"General", u"AppName", u"Demo");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(dir.file("example.ini")), answer("ini", "example"));
}

TEST(WorkedExampleAnswers, UpdateTxt) {
    AnsiPage page(1252);
    // SupportOldVer selects whether the legacy lines are written, and with them which answer,
    // "legacy" or "plain", the bytes must match.
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy);
        TempDir dir;
        UpdateTxtRequest request;
        request.UpdateUrl = u"https://www.host.test/files/update.txt";
        request.NewVersion = u"1.1";
        request.DownloadLink = u"D";
        request.WhatsNewLines = {u"[1.1]", u"Added new features", u"Fixed some bugs", u"",
                                 u"[1.0]", u"Added new features", u"Fixed some bugs"};
        request.WhatsNewEmpty = false;
        request.SupportOldVer = legacy;
        request.WindowCaption = std::u16string(kMainWindowCaption);
        ScriptedDialogs dialogs;
        // The scripted save dialog answers with this path, so CreateUpdateTxt writes into the
        // temporary folder.
        dialogs.SaveAnswers.push_back(dir.file16("update.txt"));
        CreateUpdateTxt(request, dialogs);
        EXPECT_EQ(ReadBytes(dir.file("update.txt")), answer("update", legacy ? "legacy" : "plain"));
    }
}

} // namespace
} // namespace tarvel::test
