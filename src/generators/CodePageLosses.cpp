/*
 * Finds which characters a code page would turn into '?'. Unrepresentable tests each character of
 * a text on its own. UpdateTxtCodePageLosses runs it over the version, the link and each What's
 * New line, and merges what the lines lose into one Changes entry.
 */
#include "generators/CodePageLosses.h"

#include "core/TextFiles.h"
#include "platform/CodePage.h"
#include "platform/TextUtil.h"

namespace tarvel {

namespace {

void addOnce(std::u16string& characters, std::u16string_view character) {
    if (characters.find(character) == std::u16string::npos)
        characters += character;
}

} // namespace

std::u16string Unrepresentable(std::u16string_view text, unsigned codePage) {
    std::u16string missing;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t units =
            IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        const std::u16string_view character = text.substr(i, units);
        i += units - 1;
        // Each character is converted by itself, so a '?' in the result belongs to it alone; a
        // literal '?' is skipped, as its own conversion always holds one.
        if (character == u"?" || Utf16ToAnsi(character, codePage).find('?') == std::string::npos)
            continue;
        addOnce(missing, character);
    }
    return missing;
}

std::vector<CodePageLoss> UpdateTxtCodePageLosses(std::u16string_view newVersion,
                                                  std::u16string_view downloadLink,
                                                  std::u16string_view whatsNew, unsigned codePage) {
    std::vector<CodePageLoss> losses;
    for (const auto& [field, text] : {std::pair{SettingField::NewVersion, newVersion},
                                      std::pair{SettingField::DownloadLink, downloadLink}}) {
        std::u16string missing = Unrepresentable(text, codePage);
        if (!missing.empty())
            losses.push_back({field, {}, std::move(missing)});
    }
    CodePageLoss changes{SettingField::Changes, {}, {}};
    const std::vector<std::u16string> lines = SplitLines(whatsNew);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string missing = Unrepresentable(lines[i], codePage);
        if (missing.empty())
            continue;
        // Lines are counted from 1, and this line's characters join those already found without
        // repeats.
        changes.Lines.push_back(i + 1);
        for (size_t j = 0; j < missing.size(); ++j) {
            const size_t units = IsHighSurrogate(missing[j]) && j + 1 < missing.size() ? 2 : 1;
            addOnce(changes.Characters, std::u16string_view(missing).substr(j, units));
            j += units - 1;
        }
    }
    if (!changes.Lines.empty())
        losses.push_back(std::move(changes));
    return losses;
}

} // namespace tarvel
