// Every setting through the command line: `set` takes each key of the
// settings' rows, `show` gives it back, and the completion offers exactly
// those keys.
#include "TarvelFixture.h"

#include "core/SettingDescriptions.h"
#include "platform/Unicode.h"
#include "support/Staging.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace tarvel::test {
namespace {

using SettingsWalk = Tarvel;

// `show`'s KEY=VALUE lines.
std::map<std::string, std::string> shownValues(const std::string& out) {
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line) && !line.empty();)
        values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return values;
}

// A value of each setting unlike the one the project holds, as `set` takes
// it and `show` prints it.
std::string otherValue(const SettingDescription& setting, const std::string& held) {
    switch (setting.Type) {
    case SettingType::Flag:
        return held == "1" ? "0" : "1";
    case SettingType::Choice:
        return held == "0" ? "2" : "0";
    default:
        return setting.Field == SettingField::Language ? "English"
                                                       : "value of " + Utf16ToUtf8(setting.Key);
    }
}

TEST_F(SettingsWalk, SetTakesEveryKeyAndShowGivesItBack) {
    const std::string file = AppFile("Sample Editor.ini");
    const ProgramRun before = Run({"show", "--file", file});
    ASSERT_EQ(before.Status, 0) << before.Err;
    const std::map<std::string, std::string> held = shownValues(before.Out);
    std::map<std::string, std::string> wanted;
    std::vector<std::string> arguments{"set", "--file", file, "--tool-folder", Tool.path()};
    for (const SettingDescription& setting : kSettings) {
        if (setting.Type == SettingType::Lines)
            continue;
        const std::string key = Utf16ToUtf8(setting.Key);
        ASSERT_TRUE(held.contains(key)) << key << " is not shown";
        wanted[key] = otherValue(setting, held.at(key));
        arguments.push_back(key + "=" + wanted[key]);
    }
    wanted["Method"] = "2"; // so that GUID and Version are both written
    arguments.push_back("Method=2");
    const ProgramRun set = Run(arguments);
    ASSERT_EQ(set.Status, 0) << set.Err;

    const ProgramRun after = Run({"show", "--file", file});
    ASSERT_EQ(after.Status, 0) << after.Err;
    EXPECT_EQ(shownValues(after.Out), wanted);
}

TEST_F(SettingsWalk, TheCompletionOffersTheKeysSetTakes) {
    std::ifstream in(Staged(TARVEL_COMPLETION), std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const std::string start = "local keys=\"";
    const size_t at = script.find(start);
    ASSERT_NE(at, std::string::npos) << script;
    const size_t end = script.find('"', at + start.size());
    std::istringstream words(script.substr(at + start.size(), end - at - start.size()));
    std::vector<std::string> offered{std::istream_iterator<std::string>(words), {}};
    std::vector<std::string> keys;
    for (const SettingDescription& setting : kSettings)
        if (setting.Type != SettingType::Lines)
            keys.push_back(Utf16ToUtf8(setting.Key) + "=");
    EXPECT_EQ(offered, keys);
}

} // namespace
} // namespace tarvel::test
