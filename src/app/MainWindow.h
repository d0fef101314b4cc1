// The window on Qt Widgets: it makes TForm1's controls from the form's
// layout, places them on every resize, gives the form the window's caption
// and placement, and runs each event through the form's handler. The logic
// is TForm1's (src/form); nothing here decides anything about settings.
#pragma once

#include "form/FormWindow.h"
#include "form/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGroupBox;

namespace tarvel {

struct WindowSetup {
    // The tool's own folder; the running program's folder when not given.
    std::optional<std::u16string> AppFolder;
    // What starts programs and opens addresses; the system's when not given.
    Shell* ShellService = nullptr;
    // Told of the window once it exists, before its creation handler runs
    // (which may already show messages): the dialogs take it as their owner.
    std::function<void(QWidget& window)> Created;
};

class MainWindow : public QWidget, public FormWindow {
  public:
    static constexpr QSize kDesignClientSize{tarvel::kDesignClientSize.Width,
                                             tarvel::kDesignClientSize.Height};

    explicit MainWindow(Dialogs& dialogs, WindowSetup setup = {});
    ~MainWindow() override;

    // FormWindow.
    std::u16string Caption() const override;
    void SetCaption(std::u16string_view caption) override;
    WindowPlacement Placement() const override;
    void Maximize() override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    Size PrimaryScreen() const override;

    // The outer size restored before the window was first shown, applied
    // once its frame is known.
    std::optional<QSize> RestoredOuterSize;
    // The client size last asked for on its behalf: a resize to anything
    // else (the user's, the window manager's) ends the wait for the frame.
    QSize RestoredClientSize;

  private:
    std::unique_ptr<Shell> OwnShell;

  public:
    // The window's logic, with the controls made here in its slots.
    TForm1 Form;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    QWidget* MakeControl(const LayoutRow& row, QWidget* parent);
    void BuildStatusBar();
    void BuildPopupMenu();
    void LayOutControls();
    void ApplyBoxWidths();
    void LayOutHidden();
    void ApplyRestoredOuterSize();
    void CenterOnScreen();
    QWidget* Container(std::string_view name) const;
    QWidget* WidgetOf(std::string_view name) const;

    WindowSetup Setup;
    // The widget of each layout row, in the layout's order.
    std::vector<QWidget*> Widgets;
    // The frame has been seen once, so the form knows the outer size.
    bool FrameSeen = false;
};

} // namespace tarvel
