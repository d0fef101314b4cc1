/*
 * Carries the program's messages to the console. ShowMessage sends each one to Out or Err by its
 * icon and counts the warnings and errors. It may keep warnings in Held until ReleaseWarnings
 * decides how the last one counts. The file and input dialogs are answered without asking; only
 * SaveFile returns something, the SaveAnswer set beforehand.
 */
#include "cli/ConsoleDialogs.h"

#include "platform/Error.h"
#include "platform/Unicode.h"

#include <ostream>

namespace tarvel::cli {

// CR LF becomes one "\n", a lone CR also becomes "\n", and LF is copied: "a\r\nb\rc" gives
// "a\nb\nc".
std::string ConsoleText(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    // A path in the message keeps its name's bytes.
    return FileNameToBytes(out);
}

MessageAnswer ConsoleDialogs::ShowMessage(const MessageRequest& request) {
    if (request.Buttons == MessageButtons::YesNo)
        throw Exception(u"A question cannot be asked on the command line: " + request.Text);
    const std::string text = ConsoleText(request.Text);
    switch (request.Icon) {
    case MessageIcon::Information:
        if (!Quiet)
            Out << text << '\n';
        break;
    case MessageIcon::Warning:
        // Held is checked before WarningsFail, so a held warning is counted only when
        // ReleaseWarnings prints it.
        if (HoldWarnings) {
            Held.push_back(text);
            break;
        }
        if (WarningsFail) {
            ++Errors;
            Err << "error: " << text << '\n';
            break;
        }
        ++Warnings;
        Err << "warning: " << text << '\n';
        break;
    case MessageIcon::Error:
    case MessageIcon::None:
    case MessageIcon::Question:
        // The plain messages are the generators' failures ("Error: Language
        // file not found.", "Cannot create folder: ...").
        ++Errors;
        Err << "error: " << text << '\n';
        break;
    }
    return MessageAnswer::Ok;
}

void ConsoleDialogs::ReleaseWarnings(bool lastStopped) {
    HoldWarnings = false;
    for (size_t i = 0; i < Held.size(); ++i) {
        // With lastStopped, only the final held warning counts as an error: three held give two
        // warnings and one error. An empty Held prints nothing.
        const bool stopped = lastStopped && i + 1 == Held.size();
        ++(stopped ? Errors : Warnings);
        Err << (stopped ? "error: " : "warning: ") << Held[i] << '\n';
    }
    Held.clear();
}

std::optional<std::u16string> ConsoleDialogs::OpenFile(const OpenFileRequest&) {
    return std::nullopt;
}

std::optional<std::u16string> ConsoleDialogs::SaveFile(const SaveFileRequest&) {
    return SaveAnswer;
}

std::optional<std::u16string> ConsoleDialogs::InputLine(const InputRequest&) {
    return std::nullopt;
}

} // namespace tarvel::cli
