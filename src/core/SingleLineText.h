// The rule that keeps INI files whole: every setting but the What's New
// text is one line. A line break in such a value would end its line in the
// file and start another, which a reader takes for keys or sections of
// their own.
#pragma once

#include "core/ProductSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// CR or LF, the characters that end a line in every file the tool writes.
bool IsLineBreak(char16_t c);
bool HoldsLineBreak(std::u16string_view text);

// The text before its first line break, as a single-line box keeps pasted
// text; the whole text without one.
std::u16string_view UpToLineBreak(std::u16string_view text);

// Where the first control character (below U+0020, tab aside) stands in a
// value given for a single-line setting; nothing when there is none.
std::optional<size_t> FindControlCharacter(std::u16string_view text);

// "CR", "LF", "TAB" or "U+001B": how a message names a control character.
std::u16string ControlCharacterName(char16_t c);

// Every text field of the settings that is kept on one line: all but
// Changes, in declaration order.
std::span<const SettingField> SingleLineFields();

// The name of a single-line field, which is also its key in the project
// file ("NewVersion"); empty for any other field.
std::u16string_view SingleLineFieldName(SettingField field);

// Why nothing was written: the field's value holds a line break (for
// Changes, one of the What's New lines). `where` names the file in the
// message: "\"update.txt\"", "the project file".
std::u16string LineBreakRefusal(SettingField field, std::u16string_view where);

// The first of `fields` whose value holds a line break.
std::optional<SettingField> FieldWithLineBreak(const TProductSettings& settings,
                                               std::span<const SettingField> fields);

} // namespace tarvel
