// The tool's modal interactions served by Qt: message boxes, the open and
// save file dialogs and the one-line input, owned by the window they are
// given.
#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tarvel {

class QtDialogs : public Dialogs {
  public:
    // The window that owns every dialog; none until it exists.
    void SetOwner(QWidget* owner) { Owner = owner; }

    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;
    std::optional<std::u16string> SaveFile(const SaveFileRequest& request) override;
    std::optional<std::u16string> InputLine(const InputRequest& request) override;
    // The owner's caption as it stands.
    std::u16string WindowCaption() const override;
    std::u16string ApplicationTitle() const override;

  private:
    QPointer<QWidget> Owner;
    // Where the open dialog shows when not told otherwise: where it last was.
    QString OpenFolder;
};

} // namespace tarvel
