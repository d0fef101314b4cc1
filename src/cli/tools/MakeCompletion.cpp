// Builds the bash completion of `tarvel` from its template: the keys `set`
// takes come from the settings' descriptions, so a new setting completes
// without anyone editing the script.
// Usage: MakeCompletion TEMPLATE OUTPUT
#include "core/SettingDescriptions.h"
#include "platform/Unicode.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeCompletion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        std::cerr << "MakeCompletion: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string keys;
    for (const tarvel::SettingDescription& setting : tarvel::kSettings)
        if (setting.Type != tarvel::SettingType::Lines)
            keys += (keys.empty() ? "" : " ") + tarvel::Utf16ToUtf8(setting.Key) + "=";
    const std::string placeholder = "@SETTING_KEYS@";
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) {
        std::cerr << "MakeCompletion: " << argv[1] << " has no " << placeholder << '\n';
        return 1;
    }
    std::string script = text;
    script.replace(at, placeholder.size(), keys);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << script;
    out.close();
    if (!out) {
        std::cerr << "MakeCompletion: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
