// The real tarvel program run as a process, as a release pipeline runs it:
// a user with a configuration folder of their own, a tool folder with stub
// programs, and the worked example's project written by hand.
#pragma once

#include "support/AnsiPage.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvel::test {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// A run that should fail, and what it says on standard error.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string Says;
};

// The worked example: a product, its main executable, and a tool folder.
class Tarvel : public testing::Test {
  protected:
    TempDir Config;
    TempDir Tool;
    TempDir Product;
    ScopedRoamingFolder Roaming{Config.path()};
    ScopedEnv CodePage{kCodePageVariable, "1252"};

    void SetUp() override {
        Tool.write("Updater.exe", "updater stub");
        Tool.write("Downloader.exe", "downloader stub");
        Tool.write("Languages/English.txt",
                   "[Updater]\r\n0=Updates for <AppName>\r\n1=\r\n2=Close\r\n");
        Product.write("SampleEditor.exe", "MZ");
        WriteProject("Sample Editor.ini",
                     "[Info]\r\nName=Sample Editor\r\nAppEdition=Home\r\nMainExe=" +
                         Product.file("SampleEditor.exe") +
                         "\r\nMethod=1\r\nUpdateURL=Update.txt\r\nNewVersion=1.1\r\n"
                         "DownloadLink=D\r\nLanguage=English\r\nRequireAdmin=1\r\n64bit=0\r\n"
                         "SupportOldVer=0\r\nCheckUpdaterTitle=1\r\nAllowChangeUpdate=1\r\n"
                         "CheckUseDownloader=0\r\nReplaceMainExe=0\r\nAutoCheckForUpdate=1\r\n"
                         "UpdateFrequency=2\r\nAutoSilentUpdate=1\r\nCheckSmartNotification=1\r\n"
                         "SmartMethod=1\r\nUpdaterParameters=\r\nURLParameters=\r\n");
        Config.write("Tarvel Updater/App/Sample Editor.txt",
                     "[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n"
                     "[1.0]\r\nAdded new features\r\nFixed some bugs");
    }

    std::string AppFile(std::string_view name) const {
        return Config.file("Tarvel Updater/App/" + std::string(name));
    }
    void WriteProject(std::string_view name, const std::string& body) const {
        Config.write("Tarvel Updater/App/" + std::string(name), std::string(kMark) + body);
    }
    ProgramRun Run(std::vector<std::string> arguments) const {
        return RunProgram(TARVEL_CLI, std::move(arguments));
    }
    ProgramRun RunWithTool(std::vector<std::string> arguments) const {
        arguments.push_back("--tool-folder");
        arguments.push_back(Tool.path());
        return Run(std::move(arguments));
    }
};

} // namespace tarvel::test
