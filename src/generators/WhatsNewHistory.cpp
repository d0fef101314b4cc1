#include "generators/WhatsNewHistory.h"

#include "generators/WhatsNewSections.h"
#include "platform/CharUpper.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <vector>

namespace tarvel {

namespace {

using Lines = std::vector<std::u16string_view>;

bool isBlank(std::u16string_view line) {
    return Trim(line).empty();
}

// The name the updater finds a header's section by.
std::u16string sectionKey(std::u16string_view header) {
    return UpperCase(Trim(header.substr(1, header.size() - 2)));
}

// Lines from `first` up to (not including) `end`, less blank lines at the end.
void appendTrimmed(Lines& out, const Lines& lines, size_t first, size_t end) {
    while (end > first && isBlank(lines[end - 1]))
        --end;
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(first),
               lines.begin() + static_cast<std::ptrdiff_t>(end));
}

std::u16string joined(const Lines& lines) {
    std::u16string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += u"\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

NotesOnTop PutNotesOnTop(std::u16string_view history, std::u16string_view notes) {
    const Lines added = SplitLineViews(notes);
    size_t first = 0;
    while (first < added.size() && isBlank(added[first]))
        ++first;
    if (first == added.size())
        return {{}, 0};
    if (!IsVersionHeader(added[first]))
        return {{}, first + 1};
    std::vector<std::u16string> replaced;
    for (size_t i = first; i < added.size(); ++i)
        if (IsVersionHeader(added[i]))
            replaced.push_back(sectionKey(added[i]));

    // The history in blocks, each from a line starting with "[" up to the
    // next: a section, or text that reaches none and stays with it.
    const Lines old = SplitLineViews(history);
    std::vector<size_t> starts;
    for (size_t i = 0; i < old.size(); ++i)
        if (old[i].starts_with(u'['))
            starts.push_back(i);
    const size_t preamble = starts.empty() ? old.size() : starts.front();

    Lines merged;
    appendTrimmed(merged, old, 0, preamble);
    if (!merged.empty())
        merged.push_back(u"");
    appendTrimmed(merged, added, first, added.size());
    const size_t notesEnd = merged.size();
    bool lastKept = false;
    for (size_t b = 0; b < starts.size(); ++b) {
        const size_t begin = starts[b];
        const size_t end = b + 1 < starts.size() ? starts[b + 1] : old.size();
        const bool gone =
            IsVersionHeader(old[begin]) &&
            std::find(replaced.begin(), replaced.end(), sectionKey(old[begin])) != replaced.end();
        lastKept = !gone;
        if (gone)
            continue;
        if (merged.size() == notesEnd)
            merged.push_back(u"");
        merged.insert(merged.end(), old.begin() + static_cast<std::ptrdiff_t>(begin),
                      old.begin() + static_cast<std::ptrdiff_t>(end));
    }
    std::u16string text = joined(merged);
    // The history's last line break stays with its last lines.
    if (lastKept && !history.empty() && (history.back() == u'\n' || history.back() == u'\r'))
        text += u"\r\n";
    return {std::move(text), std::nullopt};
}

} // namespace tarvel
