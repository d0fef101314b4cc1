// The buttons, the link and the status bar that start the updater or open
// pages: each reaches the shell with what the window shows.
#include "FormFixture.h"

#include "app/TLinkLabel.h"
#include "app/TStatusBar.h"
#include "integration/WebLinks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

using LaunchWiring = FormFixture;

// The ShellCall expected for opening an address: kind and target set, the last two fields left
// empty.
ShellCall address(std::u16string target) {
    return {ShellCall::Address, std::move(target), {}, {}};
}

TEST_F(LaunchWiring, PagesOpenFromHelpMoreInfoAndOpen) {
    QTest::mouseClick(Q(Form->Button5), Qt::LeftButton);
    QTest::mouseClick(Q(Form->Label15), Qt::LeftButton);
    Q(Form->Edit6)->setText(QStringLiteral("https://www.sample.test/update.txt"));
    // Button7 opens whatever Edit6 holds, not a fixed page; the three calls are recorded in the
    // order of the clicks.
    QTest::mouseClick(Q(Form->Button7), Qt::LeftButton);
    EXPECT_EQ(Shell.Calls,
              (std::vector<ShellCall>{address(HelpPageUrl()), address(MoreInfoPageUrl()),
                                      address(u"https://www.sample.test/update.txt")}));
    EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(LaunchWiring, StatusBarPanelsOpenTheSiteOrStartTheOwnUpdater) {
    // The presses at x = 10 and x = 600 hit different panels: the first opens the product site,
    // the second starts this Updater.exe from the test folder.
    Folder.write("Updater.exe", "MZ");
    QTest::mousePress(Q(Form->StatusBar1), Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mousePress(Q(Form->StatusBar1), Qt::LeftButton, {}, QPoint(600, 9));
    // A right-button press on the updater panel starts nothing, which is why exactly two calls are
    // expected.
    QTest::mousePress(Q(Form->StatusBar1), Qt::RightButton, {}, QPoint(600, 9));
    ASSERT_EQ(Shell.Calls.size(), 2u);
    EXPECT_EQ(Shell.Calls[0], address(std::u16string(kProductSiteUrl)));
    EXPECT_EQ(Shell.Calls[1].What, ShellCall::Start);
    EXPECT_EQ(Shell.Calls[1].Parameters, u"");
}

TEST_F(LaunchWiring, TestUpdaterStartsTheProductsCopyWithTheTypedSwitch) {
    Folder.write("product/app.exe", "MZ");
    Folder.write("product/Updater.exe", "MZ");
    // Main executable, its updater and the updater's settings side by side: everything Button2
    // checks for before it starts anything.
    Folder.write("product/Updater.ini", "[General]\r\n");
    Q(Form->Edit3)->setText(QString::fromStdString(Folder.file("product/app.exe")));
    Q(Form->ComboBox4)->setFocus();
    // Selecting the current text first makes the typed keys replace it instead of being added to
    // it.
    Q(Form->ComboBox4)->lineEdit()->selectAll();
    QTest::keyClicks(Q(Form->ComboBox4)->lineEdit(), QStringLiteral("now /Init"));
    QTest::mouseClick(Q(Form->Button2), Qt::LeftButton);
    // The message count is streamed so a failure shows whether a dialog was shown instead of the
    // start.
    ASSERT_EQ(Shell.Calls.size(), 1u) << Dialogs.Messages().size();
    EXPECT_EQ(Shell.Calls[0].What, ShellCall::Start);
    EXPECT_EQ(Shell.Calls[0].Parameters, u"now /Init");
    EXPECT_EQ(Shell.Calls[0].WorkingFolder, Folder.file16("product"));
    // The working folder is the main executable's folder, and the form keeps that folder as
    // TargetFolder.
    EXPECT_EQ(Form->TargetFolder, Folder.file16("product"));
}

TEST_F(LaunchWiring, TestUpdaterWithoutTheFolderFocusesTheMainExecutable) {
    Q(Form->Edit3)->setText(QStringLiteral("/no/such/folder/app.exe"));
    // The folder does not exist: one message, no start, and focus goes to the box holding the bad
    // path.
    QTest::mouseClick(Q(Form->Button2), Qt::LeftButton);
    EXPECT_TRUE(Shell.Calls.empty());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Window->focusWidget(), Q(Form->Edit3));
}

} // namespace
} // namespace tarvel::test
