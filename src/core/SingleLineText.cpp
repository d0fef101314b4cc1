/*
 * Finds and names line breaks and control characters in values of single-line settings, and builds
 * the message that refuses a write when a value holds a break. A private table pairs each
 * single-line field with its name. SingleLineFields and SingleLineFieldName read that table, and
 * LineBreakRefusal falls back to the What's New wording for any field the table lacks.
 */
#include "core/SingleLineText.h"

#include <algorithm>
#include <vector>

namespace tarvel {

namespace {

using F = SettingField;

struct FieldName {
    SettingField Field;
    std::u16string_view Name;
};

// The single-line fields in declaration order.
constexpr FieldName kNames[] = {
    {F::Name, u"Name"},
    {F::AppEdition, u"AppEdition"},
    {F::MainExe, u"MainExe"},
    {F::GUID, u"GUID"},
    {F::Version, u"Version"},
    {F::UpdateURL, u"UpdateURL"},
    {F::NewVersion, u"NewVersion"},
    {F::DownloadLink, u"DownloadLink"},
    {F::Language, u"Language"},
    {F::UpdaterParameters, u"UpdaterParameters"},
    {F::URLParameters, u"URLParameters"},
};

} // namespace

bool IsLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

bool HoldsLineBreak(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), IsLineBreak);
}

std::u16string_view UpToLineBreak(std::u16string_view text) {
    const auto end = std::find_if(text.begin(), text.end(), IsLineBreak);
    return text.substr(0, static_cast<size_t>(end - text.begin()));
}

// Tab is the only character below U+0020 let through, so CR and LF count here too. For example,
// u"a\tb\x1B" gives 3.
std::optional<size_t> FindControlCharacter(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] < u' ' && text[i] != u'\t')
            return i;
    return std::nullopt;
}

std::u16string ControlCharacterName(char16_t c) {
    switch (c) {
    case u'\r':
        return u"CR";
    case u'\n':
        return u"LF";
    case u'\t':
        return u"TAB";
    default:
        break;
    }
    // The unit is always written as four hex digits, from the top nibble down. For example, 0x1B
    // gives 0, 0, 1 and B, which is "U+001B".
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string name = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        name += digits[(c >> shift) & 0xF];
    return name;
}

std::span<const SettingField> SingleLineFields() {
    // Built once, on the first call, and kept for the rest of the program. The span that is
    // returned therefore stays valid.
    static const std::vector<SettingField> fields = [] {
        std::vector<SettingField> all;
        for (const FieldName& entry : kNames)
            all.push_back(entry.Field);
        return all;
    }();
    return fields;
}

std::u16string_view SingleLineFieldName(SettingField field) {
    for (const FieldName& entry : kNames)
        if (entry.Field == field)
            return entry.Name;
    // Empty for every field missing from kNames, such as Changes or any flag.
    return {};
}

std::u16string LineBreakRefusal(SettingField field, std::u16string_view where) {
    const std::u16string_view name = SingleLineFieldName(field);
    // An empty name can only mean a field outside the table, so the message speaks of a What's New
    // line instead.
    return (name.empty() ? std::u16string(u"A What's New line") : std::u16string(name)) +
           u" holds a line break, which would turn into keys of its own in " +
           std::u16string(where) + u". Nothing was written; remove the line break first.";
}

std::optional<SettingField> FieldWithLineBreak(const TProductSettings& settings,
                                               std::span<const SettingField> fields) {
    for (SettingField field : fields) {
        const SettingMember member = MemberOf(field);
        // get_if yields null for members that are not text, such as flags and choices, so those
        // fields are skipped.
        const auto* text = std::get_if<std::u16string TProductSettings::*>(&member);
        if (text && HoldsLineBreak(settings.**text))
            return field;
    }
    return std::nullopt;
}

} // namespace tarvel
