// Every setting through the command line: `set` and `new` take each key of
// the settings' rows and `show` gives it back, their help explains each key
// and its list values as the row does, and the completion offers exactly
// those keys (and the checks' ids).
#include "TarvelFixture.h"

#include "core/SettingDescriptions.h"
#include "generators/PublishChecks.h"
#include "platform/Unicode.h"
#include "support/Skip.h"
#include "support/Staging.h"

#include <filesystem>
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

// Every key with a value other than the one `show` printed, as KEY=VALUE
// operands, and what `show` should print afterwards.
std::vector<std::string> otherValues(const std::map<std::string, std::string>& held,
                                     std::map<std::string, std::string>& wanted) {
    std::vector<std::string> assignments;
    for (const SettingDescription& setting : kSettings) {
        if (setting.Type == SettingType::Lines)
            continue;
        const std::string key = Utf16ToUtf8(setting.Key);
        EXPECT_TRUE(held.contains(key)) << key << " is not shown";
        wanted[key] = otherValue(setting, held.contains(key) ? held.at(key) : "");
        assignments.push_back(key + "=" + wanted[key]);
    }
    wanted["Method"] = "2"; // so that GUID and Version are both written
    assignments.push_back("Method=2");
    return assignments;
}

TEST_F(SettingsWalk, SetTakesEveryKeyAndShowGivesItBack) {
    const std::string file = AppFile("Sample Editor.ini");
    const ProgramRun before = Run({"show", "--file", file});
    ASSERT_EQ(before.Status, 0) << before.Err;
    std::map<std::string, std::string> wanted;
    std::vector<std::string> arguments{"set", "--file", file, "--tool-folder", Tool.path()};
    for (std::string& assignment : otherValues(shownValues(before.Out), wanted))
        arguments.push_back(std::move(assignment));
    const ProgramRun set = Run(arguments);
    ASSERT_EQ(set.Status, 0) << set.Err;

    const ProgramRun after = Run({"show", "--file", file});
    ASSERT_EQ(after.Status, 0) << after.Err;
    EXPECT_EQ(shownValues(after.Out), wanted);
}

TEST_F(SettingsWalk, NewTakesEveryKeyOverTheFreshValues) {
    const std::string file = Product.file("Fresh.ini");
    const ProgramRun fresh = RunWithTool({"new", "--file", file});
    ASSERT_EQ(fresh.Status, 0) << fresh.Err;
    const ProgramRun shown = Run({"show", "--file", file});
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    std::filesystem::remove(file);

    std::map<std::string, std::string> wanted;
    std::vector<std::string> arguments{"new", "--file", file, "--tool-folder", Tool.path()};
    for (std::string& assignment : otherValues(shownValues(shown.Out), wanted))
        arguments.push_back(std::move(assignment));
    const ProgramRun made = Run(arguments);
    ASSERT_EQ(made.Status, 0) << made.Err;

    const ProgramRun after = Run({"show", "--file", file});
    ASSERT_EQ(after.Status, 0) << after.Err;
    EXPECT_EQ(shownValues(after.Out), wanted);
}

// A key of the help's "keys" section: its description and its list's
// values, each with the help's line breaks undone.
struct HelpKey {
    std::string Key;
    std::string Meaning;
    std::vector<std::string> Values;
    bool operator==(const HelpKey&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HelpKey& key) {
    out << key.Key << ": " << key.Meaning;
    for (size_t i = 0; i < key.Values.size(); ++i)
        out << " [" << i << "] " << key.Values[i];
    return out;
}

void appendWords(std::string& text, std::string_view words) {
    text += (text.empty() ? "" : " ") + std::string(words);
}

// The entries under "keys": "  KEY   description" (the description on the
// next lines, 24 columns in, when the key is long), a list's values 26
// columns in as "N  value", their continuations 29 columns in.
std::vector<HelpKey> helpKeys(const std::string& help) {
    std::vector<HelpKey> keys;
    const size_t start = help.find("\nkeys (");
    if (start == std::string::npos)
        return keys;
    std::istringstream lines(help.substr(help.find(":\n", start) + 2));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        const size_t indent = line.find_first_not_of(' ');
        const std::string_view text = std::string_view(line).substr(indent);
        if (indent == 2) {
            const size_t end = text.find(' ');
            HelpKey key{std::string(text.substr(0, end)), "", {}};
            if (end != std::string_view::npos)
                key.Meaning = std::string(text.substr(text.find_first_not_of(' ', end)));
            keys.push_back(key);
        } else if (keys.empty()) {
            ADD_FAILURE() << "a line before the first key: " << line;
        } else if (indent == 24) {
            appendWords(keys.back().Meaning, text);
        } else if (indent == 26) {
            const size_t gap = text.find("  ");
            EXPECT_EQ(text.substr(0, gap), std::to_string(keys.back().Values.size())) << line;
            keys.back().Values.emplace_back(text.substr(gap + 2));
        } else if (indent == 29 && !keys.back().Values.empty()) {
            appendWords(keys.back().Values.back(), text);
        } else {
            ADD_FAILURE() << "a line of the keys out of place: " << line;
        }
    }
    return keys;
}

TEST_F(SettingsWalk, NewAndSetHelpExplainEveryKeyAsItsRowDoes) {
    std::vector<HelpKey> rows;
    for (const SettingDescription& setting : kSettings) {
        if (setting.Type == SettingType::Lines)
            continue;
        HelpKey key{Utf16ToUtf8(setting.Key), std::string(setting.Meaning), {}};
        for (std::u16string_view item : setting.Items)
            key.Values.push_back(Utf16ToUtf8(item));
        rows.push_back(key);
    }
    for (const char* command : {"new", "set"}) {
        SCOPED_TRACE(command);
        const ProgramRun help = Run({"help", command});
        ASSERT_EQ(help.Status, 0) << help.Err;
        EXPECT_EQ(helpKeys(help.Out), rows) << help.Out;
    }
}

// What the completion offers for the words typed, the last one being
// completed, as bash with bash-completion computes it.
std::vector<std::string> completions(const std::vector<std::string>& words) {
    const std::string script =
        "source /usr/share/bash-completion/bash_completion && source \"$1\" || exit 3\n"
        "shift\n"
        "COMP_WORDS=(\"$@\")\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
        "COMP_POINT=${#COMP_LINE}\n"
        // compopt complains outside a real completion; what it sets is not
        // asked here.
        "_tarvel 2>/dev/null\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    std::vector<std::string> arguments{"--norc", "--noprofile", "-c",
                                       script,   "bash",        Staged(TARVEL_COMPLETION)};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const ProgramRun run = RunProgram("/bin/bash", arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::istringstream lines(run.Out);
    std::vector<std::string> offered;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            offered.push_back(line);
    return offered;
}

TEST_F(SettingsWalk, TheCompletionOffersTheKeysAndTheChecks) {
    TARVEL_SKIP_ON_WINDOWS("bash completion comes with the Linux program; tarvel.exe has none");
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is needed";
    std::vector<std::string> keys;
    for (const SettingDescription& setting : kSettings)
        if (setting.Type != SettingType::Lines)
            keys.push_back(Utf16ToUtf8(setting.Key) + "=");
    EXPECT_EQ(completions({"tarvel", "set", "Sample Editor", ""}), keys);
    EXPECT_EQ(completions({"tarvel", "new", "--file", "x.ini", ""}), keys);
    EXPECT_EQ(completions({"tarvel", "set", "Sample Editor", "Smart"}),
              std::vector<std::string>{"SmartMethod="});

    std::vector<std::string> ids;
    for (const PublishCheck& check : PublishCheckIds())
        ids.push_back(check.Id);
    EXPECT_EQ(completions({"tarvel", "check", "Sample Editor", "--skip", ""}), ids);
}

} // namespace
} // namespace tarvel::test
