/*
 * Wraps Dialogs::ShowMessage in one-call helpers: each public function builds a MessageRequest
 * through one shared helper and chooses only the icon, and all but AskYesNo show a single OK
 * button and drop the answer.
 */
#include "platform/Dialogs.h"

namespace tarvel {

namespace {

MessageAnswer show(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text,
                   MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
    // The views are copied into owned strings because MessageRequest holds std::u16string fields.
    return dialogs.ShowMessage({std::u16string(caption), std::u16string(text), icon, buttons});
}

} // namespace

void ShowPlainMessage(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text) {
    show(dialogs, caption, text, MessageIcon::None);
}

void ShowInformation(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text) {
    show(dialogs, caption, text, MessageIcon::Information);
}

void ShowWarning(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text) {
    show(dialogs, caption, text, MessageIcon::Warning);
}

void ShowError(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text) {
    show(dialogs, caption, text, MessageIcon::Error);
}

bool AskYesNo(Dialogs& dialogs, std::u16string_view caption, std::u16string_view text) {
    // Any answer other than Yes, No included, gives false.
    return show(dialogs, caption, text, MessageIcon::Question, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

} // namespace tarvel
