#include "app/MainWindow.h"

#include "app/PendingWidth.h"
#include "app/QtButton.h"
#include "app/QtCheckBox.h"
#include "app/QtDropDownList.h"
#include "app/QtLabel.h"
#include "app/QtMenuItem.h"
#include "app/QtMultiLineBox.h"
#include "app/QtPopupMenu.h"
#include "app/QtTextBox.h"
#include "app/TLinkLabel.h"
#include "app/TStatusBar.h"
#include "app/WindowFont.h"
#include "core/Captions.h"
#include "integration/OwnUpdater.h"
#include "platform/SystemShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tarvel {

namespace {

QString Q(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text));
}

QRect toQRect(const Rect& rect) {
    return QRect(rect.Left, rect.Top, rect.Width, rect.Height);
}

// A label or check box is as wide as its caption needs, never narrower than
// designed: this font's advances, and Qt's check-box indicator, run a few
// pixels wider than the ones the layout was measured with.
QRect fitLabel(QWidget* widget, QRect place) {
    if (const auto* label = dynamic_cast<const QtLabel*>(widget))
        place.setWidth(std::max(place.width(), label->CaptionWidth()));
    else if (qobject_cast<QCheckBox*>(widget))
        place.setWidth(std::max(place.width(), widget->sizeHint().width()));
    return place;
}

// Placing a widget that is not yet shown queues a resize event even for its
// own size; a multi-line box would lay its text out again for it.
void place(QWidget* widget, const QRect& geometry) {
    if (widget->geometry() != geometry)
        widget->setGeometry(geometry);
}

MouseButton pressed(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Other;
    }
}

} // namespace

MainWindow::MainWindow(Dialogs& dialogs, WindowSetup setup)
    : OwnShell(setup.ShellService ? nullptr : std::make_unique<SystemShell>()),
      Form(dialogs, setup.ShellService ? *setup.ShellService : *OwnShell, setup.AppFolder),
      Setup(std::move(setup)) {
    setFont(WindowFont());
    setWindowTitle(Q(kApplicationTitle));
    Form.Window = this;
    // A text box lays out its document in the application's font before it
    // takes the box's own: made while the application's font is the
    // window's, the boxes load one font rather than two (and Qt works out
    // the fallbacks of one). Messages and dialogs keep the application's.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font());
    BuildControls();
    BuildStatusBar();
    BuildPopupMenu();
    QApplication::setFont(applicationFont);
    setMinimumSize(kDesignClientSize);
    resize(kDesignClientSize);
    LayOutHidden();
    CenterOnScreen();
    if (Setup.Created)
        Setup.Created(*this);
    Form.Create();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::WidgetOf(std::string_view name) const {
    const std::span<const LayoutRow> rows = FormLayout();
    for (size_t i = 0; i < rows.size() && i < Widgets.size(); ++i)
        if (rows[i].Name == name)
            return Widgets[i];
    return nullptr;
}

QWidget* MainWindow::Container(std::string_view name) const {
    if (name.empty())
        return const_cast<MainWindow*>(this);
    return WidgetOf(name);
}

// Makes the control of a row, puts it in the form's slot and binds its
// event to the row's handler.
QWidget* MainWindow::MakeControl(const LayoutRow& row, QWidget* parent) {
    const auto run = [this, handler = row.Event] { Form.Run(handler); };
    const bool bound = row.Event != nullptr;
    switch (row.Kind) {
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(parent);
        group->setTitle(Q(row.Text));
        return group;
    }
    case ControlKind::Label:
    case ControlKind::LinkLabel: {
        QtLabel* label =
            row.Kind == ControlKind::LinkLabel ? new TLinkLabel(parent) : new QtLabel(parent);
        label->SetCaption(row.Text);
        // A longer caption the program gives it later is fitted at once.
        label->CaptionChanged = [this] { LayOutControls(); };
        if (auto* link = dynamic_cast<TLinkLabel*>(label); link && bound)
            link->OnClick = run;
        Form.*std::get<Label * TForm1::*>(row.Slot) = label;
        return label;
    }
    case ControlKind::TextBox: {
        auto* box = new QtTextBox(parent);
        box->setText(Q(row.Text));
        if (bound)
            connect(box, &QLineEdit::textChanged, this, run);
        Form.*std::get<TextBox * TForm1::*>(row.Slot) = box;
        return box;
    }
    case ControlKind::MultiLineBox: {
        auto* box = new QtMultiLineBox(parent, row.Flags & FlagReadOnly, row.Flags & FlagGreyText,
                                       row.Flags & FlagVerticalScrollBar);
        box->SetText(row.Text);
        if (bound)
            connect(box, &QPlainTextEdit::textChanged, this, run);
        Form.*std::get<MultiLineBox * TForm1::*>(row.Slot) = box;
        return box;
    }
    case ControlKind::CheckBox: {
        auto* box = new QtCheckBox(parent);
        box->setText(Q(row.Text));
        if (bound)
            connect(box, &QCheckBox::toggled, this, run);
        Form.*std::get<CheckBox * TForm1::*>(row.Slot) = box;
        return box;
    }
    case ControlKind::DropDownList: {
        auto* list = new QtDropDownList(parent, row.Flags & FlagTypingAllowed);
        for (std::u16string_view item : row.Items)
            list->AddItem(item);
        list->setCurrentIndex(row.Selected);
        if (list->isEditable())
            list->setEditText(Q(row.Text));
        // The user's pick only: the program's selections raise nothing.
        if (bound)
            connect(list, &QComboBox::activated, this, run);
        Form.*std::get<DropDownList * TForm1::*>(row.Slot) = list;
        return list;
    }
    case ControlKind::Button: {
        auto* button = new QtButton(parent);
        button->setText(Q(row.Text));
        if (bound)
            connect(button, &QPushButton::clicked, this, run);
        Form.*std::get<Button * TForm1::*>(row.Slot) = button;
        return button;
    }
    }
    return nullptr;
}

void MainWindow::BuildControls() {
    for (const LayoutRow& row : FormLayout()) {
        QWidget* widget = MakeControl(row, Container(row.Container));
        Widgets.push_back(widget);
        widget->setObjectName(
            QString::fromLatin1(row.Name.data(), static_cast<qsizetype>(row.Name.size())));
        if (row.Flags & FlagDisabled)
            widget->setEnabled(false);
        if (!row.Hint.empty())
            widget->setToolTip(Q(row.Hint));
        widget->setGeometry(fitLabel(widget, toQRect(row.Geometry)));
        if (row.Flags & FlagHidden)
            widget->hide();
    }
    const std::vector<const LayoutRow*> chain = TabOrder();
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(WidgetOf(chain[i - 1]->Name), WidgetOf(chain[i]->Name));
}

void MainWindow::BuildStatusBar() {
    auto* bar = new TStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    std::vector<TStatusPanel> panels;
    for (const StatusPanel& panel : StatusPanels())
        panels.push_back({panel.Width,
                          panel.Alignment == PanelAlignment::Right ? Qt::AlignRight : Qt::AlignLeft,
                          std::u16string(panel.Text)});
    bar->SetPanels(std::move(panels));
    bar->OnMouseDown = [this](Qt::MouseButton button, int x) {
        Form.Run([this, button, x] { Form.StatusBar1MouseDown(pressed(button), x); });
    };
    Form.StatusBar1 = bar;
}

void MainWindow::BuildPopupMenu() {
    auto* menu = new QtPopupMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuRow& row : PopupMenuItems()) {
        auto* item = new QtMenuItem(Q(row.Caption), menu);
        item->setObjectName(
            QString::fromLatin1(row.Name.data(), static_cast<qsizetype>(row.Name.size())));
        menu->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, handler = row.Event] { Form.Run(handler); });
        Form.*row.Slot = item;
    }
    Form.PopupMenu1 = menu;
    QWidget* products = WidgetOf("ComboApps");
    products->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(products, &QWidget::customContextMenuRequested, this, [menu, products](QPoint at) {
        const QPoint global = products->mapToGlobal(at);
        menu->Popup(global.x(), global.y());
    });
}

void MainWindow::LayOutControls() {
    const std::span<const LayoutRow> rows = FormLayout();
    for (size_t i = 0; i < rows.size() && i < Widgets.size(); ++i) {
        const LayoutRow& row = rows[i];
        const LayoutRow* containerRow =
            row.Container.empty() ? nullptr : LayoutRowOf(row.Container);
        const Size designed =
            containerRow ? Size{containerRow->Geometry.Width, containerRow->Geometry.Height}
                         : tarvel::kDesignClientSize;
        const QSize current = Container(row.Container)->size();
        const Rect anchored = AnchoredGeometry(row.Geometry, row.Anchors, designed,
                                               Size{current.width(), current.height()});
        place(Widgets[i], fitLabel(Widgets[i], toQRect(anchored)));
    }
    if (auto* bar = dynamic_cast<TStatusBar*>(Form.StatusBar1))
        place(bar, QRect(0, height() - kStatusBarHeight, width(), kStatusBarHeight));
}

// The window gets no resize event while hidden, nor do its boxes: the text
// the creation handler puts into them is laid out once, at the width they
// are placed at, rather than at their default width and again when shown.
void MainWindow::ApplyBoxWidths() {
    for (QWidget* widget : Widgets)
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
            ApplyPendingWidth(box);
}

std::u16string MainWindow::Caption() const {
    return windowTitle().toStdU16String();
}

void MainWindow::SetCaption(std::u16string_view caption) {
    setWindowTitle(Q(caption));
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(event);
        Form.Activate();
        return handled;
    }
    return QWidget::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (RestoredOuterSize && isVisible() && event->size() != RestoredClientSize)
        RestoredOuterSize.reset();
    LayOutControls();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (Form.Close())
        event->accept();
    else
        event->ignore();
}

} // namespace tarvel
