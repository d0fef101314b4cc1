// The one-line input of "New...": a modal dialog made from a template in
// memory, with the prompt, the box holding the initial text, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// The entered text, or nothing when cancelled.
std::optional<std::u16string> AskInputLine(HWND owner, std::u16string_view caption,
                                           std::u16string_view prompt, std::u16string_view initial);

// The dialog's controls, for tests that drive it.
inline constexpr int kInputPromptId = 100;
inline constexpr int kInputBoxId = 101;

} // namespace tarvel
