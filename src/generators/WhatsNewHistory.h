// The What's New text kept as a history: a release's notes put on top of it,
// each version once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

struct NotesOnTop {
    std::u16string Text; // the merged text, lines separated by CR LF
    // Set when `notes` cannot be put on top: the line (from 1) of the first
    // text before its first version header, or 0 when it has no version
    // header at all. The text is then empty.
    std::optional<size_t> Refused;
};

// The version sections of `notes` (blank lines may stand before the first
// header, nothing else) on top of `history`, in their order, each as
// written; a section of `history` named by one of them goes, the rest stays
// as it was. Names match as the updater matches section names: trimmed and
// without regard to case, so "[ 2.0 ]" replaces "[2.0]" and "[v2]" "[V2]".
// Text of `history` before its first line starting with "[", which reaches
// no section, stays first, so that no section gains it.
NotesOnTop PutNotesOnTop(std::u16string_view history, std::u16string_view notes);

} // namespace tarvel
