// The window as it opens: every control's caption, state, place and tab
// position, and how the places follow the window's size.
#include "FormFixture.h"

#include "app/TLinkLabel.h"
#include "app/TStatusBar.h"
#include "core/Captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tarvel::test {
namespace {

// The text the read-only introduction box Memo2 must show. Its single "\n" splits it into the two
// paragraphs that InitialStates counts as two text blocks.
const char16_t kIntroduction[] =
    u"This tool will help you to integrate the update feature into your product. To make it the "
    u"following files will be used: Updater.exe, Updater.ini, and update.txt. The \"Updater.exe\" "
    u"and \"Updater.ini\" files should be located in the same folder as the main executable file "
    u"of your app.The \"update.txt\" file should be uploaded at your website when a new version "
    u"is released.\nNote: if you use Tarvel Installer, then you don't have to create the "
    u"\"Updater.ini\" file. For more details, click Help.";

// How a control's design rectangle follows a change in its container's size, as applied by
// expectedPlace: Fixed stays put, Stretch grows both ways, StretchWidth grows only in width,
// KeepBottom moves down by the height change, KeepRight moves right by the width change.
enum Anchoring { Fixed, Stretch, StretchWidth, KeepBottom, KeepRight };

// One row of the expected layout: the object name, the parent's object name, the caption, the
// rectangle at the designed size in the parent's coordinates, and the anchoring.
struct Placed {
    // Matched against objectName through findChild, so each name must be unique within the window.
    const char* Name;
    const char* Container; // empty: the window
    // Compared with shownText, so it is whatever that function reads for the control's kind.
    const char16_t* Text;
    // Relative to the parent. Rows inside GroupBox2 are relative to the box at its own design size
    // of 336x374.
    QRect Design;
    Anchoring Anchors = Fixed;
};

// clang-format off
const Placed kPlaced[] = {
    {"Memo2", "", kIntroduction, {12, 8, 664, 57}, StretchWidth},
    {"Label16", "", u"Select Product:", {22, 83, 73, 13}},
    {"ComboApps", "", u"", {129, 80, 196, 21}},
    {"Button6", "", u"Save", {340, 79, 53, 23}},
    {"GroupBox1", "", u"Product Details", {12, 107, 314, 231}},
    {"GroupBox2", "", u"Update Info File", {340, 107, 336, 374}, Stretch},
    {"GroupBox3", "", u"Advanced Options", {12, 350, 313, 302}},
    {"CheckBox10", "", u"Add support for old versions (till 4.4)", {340, 489, 205, 17}, KeepBottom},
    {"Label15", "", u"More info...", {551, 490, 57, 13}, KeepBottom},
    {"Label17", "", u"Language:", {340, 516, 51, 13}, KeepBottom},
    {"ComboBox5", "", u"", {340, 535, 140, 21}, KeepBottom},
    {"Button1", "", u"Create \"Updater.ini\"", {340, 566, 140, 25}, KeepBottom},
    {"Button4", "", u"Create \"Update.txt\"", {504, 566, 136, 25}, KeepBottom},
    {"Button2", "", u"Test Updater", {340, 605, 101, 25}, KeepBottom},
    {"ComboBox4", "", u"Switches", {455, 607, 90, 21}, KeepBottom},
    {"Button5", "", u"Help", {565, 605, 75, 25}, KeepBottom},
    {"Label1", "GroupBox1", u"Name:", {14, 18, 31, 13}},
    {"Edit1", "GroupBox1", u"", {14, 36, 170, 21}},
    {"Label19", "GroupBox1", u"Edition (optional):", {208, 18, 85, 13}},
    {"Edit9", "GroupBox1", u"", {208, 36, 91, 21}},
    {"Label3", "GroupBox1", u"Main Executable File:", {14, 64, 101, 13}},
    {"Label11", "GroupBox1", u"?", {130, 64, 5, 13}},
    {"Edit3", "GroupBox1", u"", {12, 82, 253, 21}},
    {"Button3", "GroupBox1", u"...", {276, 81, 23, 23}},
    {"Label9", "GroupBox1", u"Get Currently Installed Version from:", {14, 112, 176, 13}},
    {"Label13", "GroupBox1", u"?", {195, 112, 5, 13}},
    {"ComboBox1", "GroupBox1", u"Main Executable File", {14, 130, 251, 21}},
    {"Label2", "GroupBox1", u"Version:", {14, 158, 39, 13}},
    {"Label8", "GroupBox1", u"?", {90, 158, 5, 13}},
    {"Edit2", "GroupBox1", u"", {14, 175, 251, 21}},
    {"CheckBox7", "GroupBox1", u"App installed for All Users", {14, 204, 228, 17}},
    {"CheckBox8", "GroupBox1", u"App is 64-bit", {188, 204, 77, 17}},
    {"Label7", "GroupBox2", u"URL of Update Info File (update.txt)", {14, 18, 175, 13}},
    {"Edit6", "GroupBox2", u"https://www.example-vendor.test/update.txt", {14, 36, 246, 21}, StretchWidth},
    {"Button7", "GroupBox2", u"Open", {269, 35, 53, 23}, KeepRight},
    {"Label4", "GroupBox2", u"New Version number:", {14, 64, 102, 13}},
    {"Edit4", "GroupBox2", u"1.2", {14, 82, 248, 21}, StretchWidth},
    {"Label5", "GroupBox2", u"New Version Download Link:", {14, 112, 134, 13}},
    {"Edit5", "GroupBox2", u"https://www.example-vendor.test/setup.exe", {14, 130, 248, 21}, StretchWidth},
    {"Label6", "GroupBox2", u"What's New? (optional)", {14, 158, 111, 13}},
    {"Label18", "GroupBox2", u"?", {136, 158, 5, 13}},
    {"Memo1", "GroupBox2", u"", {14, 175, 308, 188}, Stretch},
    {"CheckBox1", "GroupBox3", u"Product Name in Updater Title", {12, 18, 172, 17}},
    {"CheckBox4", "GroupBox3", u"Allow User to Change Update Options", {12, 41, 270, 17}},
    {"CheckBox2", "GroupBox3", u"Use Downloader", {12, 64, 97, 17}},
    {"CheckBox6", "GroupBox3", u"Update Main Executable only", {137, 64, 166, 17}},
    {"CheckBox5", "GroupBox3", u"Automatically Check for Updates:", {12, 89, 189, 17}},
    {"ComboBox2", "GroupBox3", u"Every Day", {32, 111, 152, 21}},
    {"CheckBox9", "GroupBox3", u"Install Updates Silently", {32, 136, 152, 17}},
    {"CheckBox3", "GroupBox3", u"Use Smart Notification:", {12, 160, 126, 17}},
    {"Label12", "GroupBox3", u"?", {144, 163, 5, 13}},
    {"ComboBox3", "GroupBox3", u"1. Prompt to turn off notification for current version", {12, 181, 281, 21}},
    {"Label10", "GroupBox3", u"Updater Parameters:", {12, 209, 101, 13}},
    {"Edit7", "GroupBox3", u"", {12, 226, 281, 21}},
    {"Label14", "GroupBox3", u"Pass Parameters to New Version URL:", {12, 255, 181, 13}},
    {"Edit8", "GroupBox3", u"", {12, 273, 281, 21}},
};
// clang-format on

QString shownText(QWidget* widget) {
    // Each known kind's visible caption is read in turn; check boxes and push buttons both go
    // through QAbstractButton. No expected caption is "<unknown kind>", so any other kind fails
    // the caption check by name.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return QStringLiteral("<unknown kind>");
}

// Computes where a control should be once its container has changed size by `delta`, by shifting
// or growing its design rectangle according to its anchoring. For example, Memo1 (Stretch,
// {14,175,308,188}) with a delta of (200,100) becomes {14,175,508,288}. Button5 (KeepBottom,
// {565,605,75,25}) with a delta of (150,90) keeps its size and moves to y 695.
QRect expectedPlace(const Placed& control, QSize delta) {
    QRect place = control.Design;
    switch (control.Anchors) {
    case Fixed:
        break;
    case Stretch:
        place.setSize(place.size() + delta);
        break;
    case StretchWidth:
        place.setWidth(place.width() + delta.width());
        break;
    case KeepBottom:
        place.translate(0, delta.height());
        break;
    case KeepRight:
        place.translate(delta.width(), 0);
        break;
    }
    return place;
}

class WindowLayout : public FormFixture {
  protected:
    // findChild searches all descendants, not only direct children, so names inside group boxes
    // are found too. It returns null when no widget has the name.
    QWidget* Find(const char* name) const {
        return Window->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Checks every control's place for the window's current size.
    void ExpectPlaces() const {
        // Zero right after opening; (150,90) after the enlarging test.
        const QSize windowDelta = Window->size() - MainWindow::kDesignClientSize;
        // GroupBox2's children are measured against the box's own change from its design size
        // 336x374, so each child is checked against the box as it actually stands.
        const QSize groupDelta = Find("GroupBox2")->size() - QSize(336, 374);
        for (const Placed& control : kPlaced) {
            SCOPED_TRACE(control.Name);
            QWidget* widget = Find(control.Name);
            ASSERT_NE(widget, nullptr);
            // Children of GroupBox1 and GroupBox3 take windowDelta, which moves none of them
            // because every row in those boxes is Fixed.
            const bool inGroupBox2 = std::string_view(control.Container) == "GroupBox2";
            const QRect expected = expectedPlace(control, inGroupBox2 ? groupDelta : windowDelta);
            // Only these two kinds get the looser check; every other widget must sit exactly at
            // its expected rectangle.
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)) {
                // Labels and check boxes grow to show their whole caption.
                EXPECT_EQ(widget->pos(), expected.topLeft());
                EXPECT_EQ(widget->height(), expected.height());
                // A grown caption may make the control wider than designed but never narrower, and
                // never narrower than its own size hint.
                EXPECT_GE(widget->width(), expected.width());
                EXPECT_GE(widget->width(), widget->sizeHint().width());
            } else {
                EXPECT_EQ(widget->geometry(), expected);
            }
        }
        // The status bar takes the bottom 19 pixels across the full width, whatever the window's
        // size.
        EXPECT_EQ(Q(Form->StatusBar1)->geometry(),
                  QRect(0, Window->height() - 19, Window->width(), 19));
    }
};

TEST_F(WindowLayout, EveryControlHasItsCaptionAndContainer) {
    EXPECT_EQ(Text(Window->windowTitle()), kMainWindowCaption);
    for (const Placed& control : kPlaced) {
        SCOPED_TRACE(control.Name);
        QWidget* widget = Find(control.Name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(Text(shownText(widget)), control.Text);
        // A Container of "" makes the window itself the expected parent; otherwise it is the named
        // group box.
        const QWidget* container = *control.Container ? Find(control.Container) : Window.get();
        EXPECT_EQ(widget->parentWidget(), container);
        // QFont::pixelSize gives -1 for a font sized in points, so this also requires each
        // control's font to be set in pixels.
        EXPECT_EQ(widget->font().pixelSize(), 11);
    }
}

TEST_F(WindowLayout, InitialStates) {
    for (const Placed& control : kPlaced) {
        SCOPED_TRACE(control.Name);
        QWidget* widget = Find(control.Name);
        const std::string_view name = control.Name;
        EXPECT_EQ(widget->isEnabled(), name != "Edit2");
        // isVisible is true only when a widget and all its ancestors are shown, so the other
        // controls passing also means the window is on screen.
        EXPECT_EQ(widget->isVisible(), name != "Label8");
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // Among the kPlaced controls, only CheckBox7 and CheckBox10 start ticked, and only
            // ComboBox4 can be typed into.
            EXPECT_EQ(box->isChecked(), name == "CheckBox7" || name == "CheckBox10");
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            EXPECT_EQ(combo->isEditable(), name == "ComboBox4");
        }
    }
    EXPECT_TRUE(Q(Form->Memo2)->isReadOnly());
    EXPECT_FALSE(Q(Form->Memo1)->isReadOnly());
    // The What's New box keeps its vertical scroll bar even while it is empty.
    EXPECT_EQ(Q(Form->Memo1)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // QTextDocument holds one block per paragraph, so the one "\n" in kIntroduction yields 2.
    EXPECT_EQ(Q(Form->Memo2)->document()->blockCount(), 2) << "two paragraphs";
}

TEST_F(WindowLayout, HintsAreTooltips) {
    // Edit1 is listed with an empty hint so the test also proves that a control without a hint has
    // no tooltip.
    const std::pair<const char*, const char16_t*> hints[] = {
        {"Memo2", u"Translate"},
        {"Button6", u"Save product details"},
        {"Edit3", u"Select the main executable file of the product"},
        {"Button3", u"Browse..."},
        {"CheckBox2", u"Automatically download a new version"},
        {"Edit1", u""},
    };
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(Text(Find(name)->toolTip()), hint) << name;
}

TEST_F(WindowLayout, ListsHoldTheirItemsAndSelections) {
    // Items are joined with '|', so an empty item shows as an empty field. ComboBox4's leading
    // empty item becomes the leading '|'.
    const auto itemsOf = [](const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items.join(u'|').toStdU16String();
    };
    EXPECT_EQ(itemsOf(Q(Form->ComboBox1)), u"Registry (by using Product GUID)|Main Executable File|"
                                           u"Updater.ini");
    // Index 1 is "Main Executable File", which matches ComboBox1's caption in kPlaced.
    EXPECT_EQ(Q(Form->ComboBox1)->currentIndex(), 1);
    EXPECT_EQ(itemsOf(Q(Form->ComboBox2)), u"on Windows Startup|Every Day|Every Week|Every Month");
    EXPECT_EQ(Q(Form->ComboBox2)->currentIndex(), 1);
    EXPECT_EQ(itemsOf(Q(Form->ComboBox3)),
              u"1. Prompt to turn off notification for current version|2. Prompt to open "
              u"Options dialog|3. Prompt #1 and #2|4. Automatically turn off notification for "
              u"current version");
    EXPECT_EQ(Q(Form->ComboBox3)->currentIndex(), 0);
    EXPECT_EQ(itemsOf(Q(Form->ComboBox4)), u"|/A|/S|/X|/F|/O|/Init|/Remove");
    // Nothing is selected even though items exist. ComboBox4's "Switches" caption is therefore its
    // editable text, since currentText of an editable combo box reads its line edit.
    EXPECT_EQ(Q(Form->ComboBox4)->currentIndex(), -1);
    EXPECT_EQ(Q(Form->ComboApps)->count(), 0);
}

TEST_F(WindowLayout, LinksAreBlueWithTheHandCursor) {
    for (const char* name : {"Label8", "Label11", "Label12", "Label13", "Label15", "Label18"}) {
        SCOPED_TRACE(name);
        // A plain QLabel gives null here, so every "?" and "More info..." label must be the link
        // type.
        auto* link = dynamic_cast<TLinkLabel*>(Find(name));
        ASSERT_NE(link, nullptr);
        // Exactly pure blue with a pointing hand, and left not underlined.
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(link->font().underline());
    }
    // Label16 is an ordinary label, which shows the cast does not accept every label.
    EXPECT_EQ(dynamic_cast<TLinkLabel*>(Find("Label16")), nullptr);
}

TEST_F(WindowLayout, StatusBarHasTheTwoPanels) {
    const std::vector<TStatusPanel>& panels = Q(Form->StatusBar1)->Panels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].Width, 520);
    EXPECT_EQ(panels[0].Alignment, Qt::AlignLeft);
    EXPECT_TRUE(panels[0].Text.starts_with(u"Copyright"));
    EXPECT_EQ(panels[1].Width, 128);
    EXPECT_EQ(panels[1].Alignment, Qt::AlignRight);
    // The trailing spaces are part of the panel's text and must be kept.
    EXPECT_EQ(panels[1].Text, u"Check for Updates        ");
    // The second panel starts where the first one's 520-pixel width ends.
    EXPECT_EQ(Q(Form->StatusBar1)->PanelRect(1).left(), 520);
    EXPECT_EQ(Q(Form->StatusBar1)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WindowLayout, ProductListHasItsContextMenu) {
    EXPECT_EQ(Q(Form->ComboApps)->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList captions;
    for (const QAction* action : Q(Form->PopupMenu1)->actions())
        captions << action->text();
    EXPECT_EQ(captions.join(u'|'), QStringLiteral("New...|Remove...|Open Project Folder"));
    // QList::value returns null past the end, so a menu with fewer than two actions fails here
    // instead of crashing. The second action must be Delete1 itself.
    EXPECT_EQ(Q(Form->PopupMenu1)->actions().value(1), Q(Form->Delete1));
}

TEST_F(WindowLayout, TabOrderRunsThroughTheGroupBoxes) {
    const char* const order[] = {
        "ComboApps",  "Edit1",     "Edit9",     "Edit3",     "Button3",   "ComboBox1", "Edit2",
        "CheckBox7",  "CheckBox8", "Edit6",     "Button7",   "Edit4",     "Edit5",     "Memo1",
        "CheckBox10", "Button1",   "Button4",   "Button2",   "ComboBox4", "Button5",   "CheckBox1",
        "CheckBox4",  "CheckBox2", "CheckBox6", "CheckBox5", "ComboBox2", "CheckBox9", "CheckBox3",
        "ComboBox3",  "Edit7",     "Edit8",     "Memo2",     "ComboBox5", "Button6",
    };
    // The walk starts at ComboApps; each following name must be the next named control in the
    // focus chain.
    QWidget* at = Find(order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        // Skip what the chain holds besides the controls, such as inner
        // line edits and scroll bars.
        QWidget* next = at->nextInFocusChain();
        // A named child of the current control is skipped as well, so a control's own parts never
        // stand in for the next control.
        while (next->objectName().isEmpty() || next->parentWidget() == at)
            next = next->nextInFocusChain();
        // The message names the previous control, so a failure shows where the chain went off
        // course.
        EXPECT_EQ(next->objectName().toStdString(), order[i]) << "after " << order[i - 1];
        at = next;
    }
}

// A label grows to its caption's width where the font needs more than the
// design, and no further.
TEST_F(WindowLayout, LabelsGrowToTheirCaptionAndNoFurther) {
    // Each label in kPlaced must be exactly the larger of its design width and its size hint. For
    // example, Label2 designed at 39 whose caption needs 45 must be 45; if it needs 30, it stays
    // 39.
    const auto expectFitted = [this] {
        for (const Placed& control : kPlaced) {
            auto* label = qobject_cast<QLabel*>(Find(control.Name));
            if (!label)
                continue;
            SCOPED_TRACE(control.Name);
            EXPECT_EQ(label->width(), std::max(control.Design.width(), label->sizeHint().width()));
        }
    };
    expectFitted();
    // The caption the version source gives is fitted at once, and again
    // when it goes back.
    UserPick(Q(Form->ComboBox1), 0);
    // The test stops here if the caption did not switch, because the fit check would otherwise
    // re-test the old text.
    ASSERT_EQ(Text(Q(Form->Label2)->text()), u"Product GUID:");
    expectFitted();
    UserPick(Q(Form->ComboBox1), 1);
    ASSERT_EQ(Text(Q(Form->Label2)->text()), u"Version:");
    expectFitted();
}

class WindowBeforeShowing : public SessionFixture {
  protected:
    // Builds a MainWindow of its own from Setup, so steps taken before show() can be checked.
    WindowBeforeShowing() {
        // The folder path ends with "/".
        Setup.AppFolder = Tool.path16() + u"/";
        Setup.ShellService = &Shell;
    }

    WindowSetup Setup;
};

// The introduction is laid out at the width it is shown with before the
// window is shown: showing leaves its lines as they are.
TEST_F(WindowBeforeShowing, TheIntroductionIsLaidOutAtItsWidth) {
    // Constructed but not yet shown.
    MainWindow window(Dialogs, Setup);
    const QTextBlock first = Q(window.Form.Memo2)->document()->firstBlock();
    ASSERT_TRUE(first.layout());
    const int lines = first.layout()->lineCount();
    // At least two lines means the first paragraph already wraps at the box's width before the
    // window appears.
    EXPECT_GE(lines, 2);
    window.show();
    // Waits until the window is actually exposed, so any relayout caused by showing has already
    // happened.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // `first` refers to the same document block, so this reads its layout as it stands after
    // showing.
    EXPECT_EQ(first.layout()->lineCount(), lines);
}

// A size restored before the window is shown places the controls at once,
// so that the project loaded next is laid out at its width.
TEST_F(WindowBeforeShowing, ARestoredSizePlacesTheControls) {
    MainWindow window(Dialogs, Setup);
    window.SetWidth(MainWindow::kDesignClientSize.width() + 200);
    window.SetHeight(MainWindow::kDesignClientSize.height() + 100);
    QPlainTextEdit* whatsNew = Q(window.Form.Memo1);
    // Memo1 stretches inside GroupBox2, which stretches with the window, so it grows by the full
    // 200x100.
    EXPECT_EQ(whatsNew->size(), QSize(308 + 200, 188 + 100));
    // Memo2 grows only in width, so the extra height does not reach it.
    EXPECT_EQ(Q(window.Form.Memo2)->width(), 664 + 200);
    // KeepBottom moves Button5 down by exactly the 100 extra pixels.
    EXPECT_EQ(Q(window.Form.Button5)->y(), 605 + 100);
    // The box has taken its width: its viewport fills it, less the frame and
    // the scroll bar.
    EXPECT_EQ(whatsNew->viewport()->width(),
              whatsNew->contentsRect().width() - whatsNew->verticalScrollBar()->sizeHint().width());
}

// Whatever frame the platform draws, the client area opens at the designed
// size (the frame under a real window manager is tested on an X server).
TEST_F(WindowLayout, OpensAtTheDesignedClientSize) {
    EXPECT_EQ(Window->size(), MainWindow::kDesignClientSize);
    ExpectPlaces();
}

// The window clamps each dimension separately. At 300x200 both fall back to the designed size; at
// 300x900 only the width falls back, to 688, while the larger height is kept.
TEST_F(WindowLayout, CannotBeMadeSmallerThanTheDesignedClientArea) {
    Window->resize(300, 200);
    // qWait(0) handles pending events, so the resize and the relayout it triggers are applied
    // before checking.
    QTest::qWait(0);
    EXPECT_EQ(Window->size(), MainWindow::kDesignClientSize);
    Window->resize(300, 900);
    QTest::qWait(0);
    EXPECT_EQ(Window->size(), QSize(688, 900));
    ExpectPlaces();
}

TEST_F(WindowLayout, EnlargingMovesAndGrowsTheAnchoredControls) {
    const QRect details = Find("GroupBox1")->geometry();
    const QRect advanced = Find("GroupBox3")->geometry();
    const QRect memo1 = Q(Form->Memo1)->geometry();
    const QRect button5 = Q(Form->Button5)->geometry();
    // Grows the window by 150x90 from the designed size, which gives the delta that ExpectPlaces
    // checks against.
    Window->resize(Window->width() + 150, Window->height() + 90);
    QTest::qWait(0);
    ExpectPlaces();
    // The two Fixed group boxes on the left keep exactly their opening geometry.
    EXPECT_EQ(Find("GroupBox1")->geometry(), details);
    EXPECT_EQ(Find("GroupBox3")->geometry(), advanced);
    // adjusted moves only the right and bottom edges, so Memo1 keeps its top-left and grows by the
    // same 150x90.
    EXPECT_EQ(Q(Form->Memo1)->geometry(), memo1.adjusted(0, 0, 150, 90));
    EXPECT_EQ(Q(Form->Button5)->geometry(), button5.translated(0, 90));
    // Button7 keeps its 14-pixel gap (336 - (269 + 53)) to GroupBox2's right side. QRect::right is
    // left + width - 1, hence the -1; at the design size this gives 321, which is 269 + 53 - 1.
    EXPECT_EQ(Q(Form->Button7)->geometry().right(),
              Find("GroupBox2")->width() - (336 - (269 + 53)) - 1);
}

} // namespace
} // namespace tarvel::test
