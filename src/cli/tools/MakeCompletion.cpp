// Builds the bash completion of `tarvel` from its template: the keys `set`
// and `new` take come from the settings' descriptions and the ids `--skip`
// takes from the checks, so a new setting or check completes without anyone
// editing the script.
// Usage: MakeCompletion TEMPLATE OUTPUT
#include "core/SettingDescriptions.h"
#include "generators/PublishChecks.h"
#include "platform/Unicode.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Puts `words` in the place of `placeholder`, which must be there once.
bool fill(std::string& script, const std::string& placeholder, const std::string& words) {
    const size_t at = script.find(placeholder);
    if (at == std::string::npos || script.find(placeholder, at + 1) != std::string::npos)
        return false;
    script.replace(at, placeholder.size(), words);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeCompletion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        std::cerr << "MakeCompletion: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string keys;
    for (const tarvel::SettingDescription& setting : tarvel::kSettings)
        if (setting.Type != tarvel::SettingType::Lines)
            keys += (keys.empty() ? "" : " ") + tarvel::Utf16ToUtf8(setting.Key) + "=";
    std::string ids;
    for (const tarvel::PublishCheck& check : tarvel::PublishCheckIds())
        ids += (ids.empty() ? "" : " ") + std::string(check.Id);
    for (const auto& [placeholder, words] :
         {std::pair<std::string, std::string>{"@SETTING_KEYS@", keys}, {"@CHECK_IDS@", ids}}) {
        if (!fill(script, placeholder, words)) {
            std::cerr << "MakeCompletion: " << argv[1] << " must hold " << placeholder << " once\n";
            return 1;
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << script;
    out.close();
    if (!out) {
        std::cerr << "MakeCompletion: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
