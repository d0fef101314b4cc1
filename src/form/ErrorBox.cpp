/*
 * Turns an error escaping a handler into a message box under the application title: RunGuarded
 * catches the program's Exception, any std::exception and anything else, and each branch passes
 * its text to ShowErrorBox.
 */
#include "form/ErrorBox.h"

#include "platform/Error.h"
#include "platform/Unicode.h"

#include <exception>

namespace tarvel {

std::u16string ErrorBoxText(std::u16string description) {
    // Example: "Disk full" gains a stop, while "Done." and empty text stay as they are.
    if (!description.empty() && description.back() > u'.')
        description += u'.';
    return description;
}

void ShowErrorBox(Dialogs& dialogs, std::u16string description) {
    ShowError(dialogs, dialogs.ApplicationTitle(), ErrorBoxText(std::move(description)));
}

bool RunGuarded(Dialogs& dialogs, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const Exception& error) {
        ShowErrorBox(dialogs, error.message());
    } catch (const std::exception& error) {
        ShowErrorBox(dialogs, U16(error.what()));
    } catch (...) {
        // Letting anything pass into Qt's event loop would end the program.
        ShowErrorBox(dialogs, u"Unknown error");
    }
    return false;
}

} // namespace tarvel
