// The Dialogs of the command line: messages go to the console, questions are
// never asked, and the save dialog is answered by the -o option.
#pragma once

#include "platform/Dialogs.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::cli {

class ConsoleDialogs : public Dialogs {
  public:
    ConsoleDialogs(std::ostream& out, std::ostream& err) : Out(out), Err(err) {}

    // Information goes to standard output, everything else to standard
    // error; "warning: " marks what does not stop the run, "error: " what
    // fails it. Yes/No questions are a fault of the program, not of the
    // user: they raise.
    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;
    // The file named on the command line.
    std::optional<std::u16string> SaveFile(const SaveFileRequest& request) override;
    std::optional<std::u16string> InputLine(const InputRequest& request) override;

    std::optional<std::u16string> SaveAnswer;
    // Information is not shown (a dry run reports through its output).
    bool Quiet = false;
    // The operation stops at any warning it shows, and the run fails with
    // it: its warnings are errors here.
    bool WarningsFail = false;
    // Warnings are kept back until the run knows whether it goes on; then
    // ReleaseWarnings prints them, the last as the error that stopped it.
    bool HoldWarnings = false;
    void ReleaseWarnings(bool lastStopped);

    int Warnings = 0;
    int Errors = 0;

  private:
    std::ostream& Out;
    std::ostream& Err;
    std::vector<std::string> Held;
};

// A message's text for the console: its line breaks (CR LF, lone CR or LF)
// as "\n", in UTF-8.
std::string ConsoleText(std::u16string_view text);

} // namespace tarvel::cli
