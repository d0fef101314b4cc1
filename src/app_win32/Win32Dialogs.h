// The tool's modal interactions served by the system: MessageBoxW, the
// common open and save dialogs and a one-line input dialog, all owned by
// the window they are given.
#pragma once

#include "platform/Dialogs.h"

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace tarvel {

class Win32Dialogs : public Dialogs {
  public:
    // The window that owns every dialog; none until it exists.
    void SetOwner(HWND owner) { Owner = owner; }

    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;
    std::optional<std::u16string> SaveFile(const SaveFileRequest& request) override;
    std::optional<std::u16string> InputLine(const InputRequest& request) override;
    // The owner's caption as it stands.
    std::u16string WindowCaption() const override;
    std::u16string ApplicationTitle() const override;

    // Nobody is there to answer (the window is only shown, for a picture or
    // a measurement): a message goes to standard error as "caption: text"
    // and is answered OK, or No; a file dialog or input is cancelled.
    bool Unattended = false;

  private:
    HWND Owner = nullptr;
    // Where the open dialog shows when not told otherwise: where it last was.
    std::u16string OpenFolder;
};

// The flags of the two file dialogs: only an existing file can be opened;
// the save dialog asks nothing about an existing file (the caller decides),
// hides the read-only box and can be resized.
inline constexpr DWORD kOpenFileFlags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
inline constexpr DWORD kSaveFileFlags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;

} // namespace tarvel
