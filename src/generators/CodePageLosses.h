// The characters update.txt cannot hold: it is written in the ANSI code
// page, where each character the page lacks becomes '?', so the updater
// would show another version, link or What's New text than the vendor's.
#pragma once

#include "core/ProductSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct CodePageLoss {
    SettingField Field;        // NewVersion, DownloadLink or Changes
    std::vector<size_t> Lines; // the What's New lines concerned, from 1
    std::u16string Characters; // each once, in the order they first appear
};

// The distinct characters of `text` that `codePage` turns into '?' (a pair
// of surrogates counts as one character; '?' itself is kept).
std::u16string Unrepresentable(std::u16string_view text, unsigned codePage);

// What update.txt would lose of the new version, the download link and the
// What's New text (by its lines, each line break ending one), in that order;
// nothing when the page holds them all.
std::vector<CodePageLoss> UpdateTxtCodePageLosses(std::u16string_view newVersion,
                                                  std::u16string_view downloadLink,
                                                  std::u16string_view whatsNew, unsigned codePage);

} // namespace tarvel
