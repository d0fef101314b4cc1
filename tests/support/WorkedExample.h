// What the tests expect of the worked example, the product "Sample Editor"
// (edition "Home", main executable SampleEditor.exe without version
// information, automatic silent updates every week, smart notification 1)
// with an English language file of the strings 0 "Updates for <AppName>",
// 1 empty and 2 "Close".
#pragma once

#include "core/ProductSettings.h"
#include "support/Staging.h"

#include <string>
#include <string_view>
#include <utility>

namespace tarvel::test {

// The text opens with the UTF-8 byte order mark and ends every line with CRLF. [Updater] lists
// strings 0 and 2 only, since string 1 is empty, and string 0 has <AppName> already replaced by
// the product name.
inline constexpr std::string_view kWorkedUpdaterIni = "\xEF\xBB\xBF"
                                                      "[General]\r\n"
                                                      "AppName=Sample Editor\r\n"
                                                      "AppEdition=Home\r\n"
                                                      "AppVersion=\r\n"
                                                      "GUID=\r\n"
                                                      "MainExe=SampleEditor.exe\r\n"
                                                      "ReadMethod=1\r\n"
                                                      "UpdateURL=Update.txt\r\n"
                                                      "AllUsers=1\r\n"
                                                      "Admin=1\r\n"
                                                      "x64=0\r\n"
                                                      "CheckUpdaterTitle=1\r\n"
                                                      "AllowChangeUpdate=1\r\n"
                                                      "CheckUseDownloader=1\r\n"
                                                      "ReplaceMainExecutable=0\r\n"
                                                      "AutoCheckUpdate=1\r\n"
                                                      "UpdateFrequency=2\r\n"
                                                      "AutoSilentUpdate=1\r\n"
                                                      "CheckSmartNotification=1\r\n"
                                                      "UpdateSmartMethod=1\r\n"
                                                      "UpdaterParameters=\r\n"
                                                      "URLParameters=\r\n"
                                                      "\r\n"
                                                      "[Updater]\r\n"
                                                      "0=Updates for Sample Editor\r\n"
                                                      "2=Close\r\n"
                                                      "\r\n";

// The worked example's settings, for the main executable `mainExe`.
inline TProductSettings WorkedExampleSettings(std::u16string mainExe) {
    // The fields set here follow the matching keys of kWorkedUpdaterIni, e.g. UpdateFrequency=2
    // and UpdateSmartMethod=1 below.
    TProductSettings s;
    s.Name = u"Sample Editor";
    s.AppEdition = u"Home";
    // mainExe is taken by value and moved in, so a caller passing a temporary avoids a second
    // copy.
    s.MainExe = std::move(mainExe);
    // This matches the header's worked example, which takes its version from the main executable,
    // as ReadMethod=1 does in the ini.
    s.Method = kMethodMainExecutable;
    s.UpdateURL = u"Update.txt";
    s.RequireAdmin = true;
    s.Is64Bit = false;
    s.CheckUpdaterTitle = true;
    s.AllowChangeUpdate = true;
    s.AutoCheckForUpdate = true;
    s.AutoSilentUpdate = true;
    s.CheckSmartNotification = true;
    s.CheckUseDownloader = false;
    s.ReplaceMainExe = false;
    // This is the same number as UpdateFrequency=2 in kWorkedUpdaterIni, the example's weekly
    // schedule.
    s.UpdateFrequency = 2;
    s.SmartMethod = 1;
    // Names the English language file whose strings the ini's [Updater] section holds.
    s.Language = u"English";
    return s;
}

// One of the version-information fixtures of tests/data/pe.
inline std::string PeFixture(std::string_view name) {
    // Joins TestDataDir(), "/pe/" and the name: "plain.exe" gives <TestDataDir>/pe/plain.exe. The
    // path is not checked for existence here.
    return TestDataDir() + "/pe/" + std::string(name);
}

} // namespace tarvel::test
