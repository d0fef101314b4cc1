// Start-up and shutdown as a whole: the registry state, the projects and
// the first activation, through the real window.
#include "SessionFixture.h"

#include "app/TLinkLabel.h"
#include "platform/Unicode.h"
#include "support/LockHolder.h"

#include <chrono>
#include <functional>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tarvel::test {
namespace {

// Turns widget text into UTF-16 so it compares with the u"" literals used here.
std::u16string T(const QString& text) {
    return text.toStdU16String();
}

// Focus first, then key presses, so the text arrives as a user's typing and counts as an edit,
// unlike setText.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

using Session = SessionFixture;

TEST_F(Session, FirstStartListsNothingAndClosingCreatesTheKey) {
    std::filesystem::create_directories(ProjectFolder());
    // A project file exists before the first start, yet nothing is listed and no key is made until
    // the window closes.
    Config.write("Tarvel Updater/App/Old.ini", "\xEF\xBB\xBF[Info]\r\nName=Old\r\n");
    Start();
    EXPECT_EQ(Form->ComboApps->count(), 0);
    EXPECT_EQ(T(Form->Edit1->text()), u"");
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_FALSE(Key());

    ASSERT_TRUE(Close());
    auto key = Key();
    ASSERT_TRUE(key);
    // The first close writes an empty Name, Maximized 0 and the placement values.
    EXPECT_EQ(key->ReadString(u"Name"), u"");
    EXPECT_EQ(key->ReadInteger(u"Maximized"), 0);
    EXPECT_TRUE(key->ValueExists(u"Left"));
    EXPECT_TRUE(key->ValueExists(u"Height"));

    // The next start lists the project that was there all along.
    Start();
    ASSERT_EQ(Form->ComboApps->count(), 1);
    // The same file is listed once the key exists.
    EXPECT_EQ(T(Form->ComboApps->itemText(0)), u"Old");
}

TEST_F(Session, NamePlacementAndProjectComeBackAfterARestart) {
    Start();
    Type(Form->Edit1, "Sample Editor");
    Type(Form->Edit7, "-x");
    Form->CheckBox8->setChecked(true);
    Form->Memo1->setPlainText("[1.1]\nFixed");
    Form->Button6->click();
    EXPECT_FALSE(Form->HasUnsavedChanges());
    ASSERT_EQ(Form->ComboApps->count(), 1);
    EXPECT_EQ(Form->ComboApps->currentIndex(), 0);

    // Inside the primary screen, so that no correction moves it back.
    Form->move(30, 0);
    Form->resize(Form->width() + 20, Form->height() + 30);
    QApplication::processEvents();
    // Size and left edge are compared after the restart; the top is not.
    const QRect placed = Form->frameGeometry();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Dialogs.Messages().empty()); // saved: nothing to ask

    Start();
    EXPECT_EQ(T(Form->Edit1->text()), u"Sample Editor");
    EXPECT_EQ(T(Form->Edit7->text()), u"-x");
    EXPECT_TRUE(Form->CheckBox8->isChecked());
    EXPECT_EQ(T(Form->Memo1->toPlainText()), u"[1.1]\nFixed");
    EXPECT_EQ(Form->ComboApps->currentIndex(), 0);
    EXPECT_FALSE(Form->HasUnsavedChanges());
    EXPECT_EQ(Form->frameGeometry().size(), placed.size());
    EXPECT_EQ(Form->frameGeometry().left(), placed.left());
}

TEST_F(Session, ClosingMaximizedWritesMaximizedAlone) {
    Start();
    ASSERT_TRUE(Close());
    // The width stored by a normal close, to compare with the one left after a maximized close.
    const int32_t width = Key()->ReadInteger(u"Width");

    Start();
    Form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Close());
    auto key = Key();
    EXPECT_EQ(key->ReadInteger(u"Maximized"), 1);
    // Closing maximized writes Maximized as 1 and leaves the stored width as it was.
    EXPECT_EQ(key->ReadInteger(u"Width"), width);

    Start();
    EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
}

TEST_F(Session, StoredPlacementIsRestoredAndCorrectedAgainstThePrimaryScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int Left, Width;
        int ExpectedLeft;
    };
    // Exactly at the screen's right edge stays; one pixel beyond moves.
    const Case cases[] = {
        {screen.width() - 700, 700, screen.width() - 700},
        {screen.width() - 699, 700, 10},
    };
    for (const Case& c : cases) {
        {
            TRegistry registry;
            // Opened with create set and closed at the end of the block, before Start reads the
            // values.
            ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
            registry.WriteInteger(u"Maximized", 0);
            registry.WriteInteger(u"Left", c.Left);
            registry.WriteInteger(u"Top", 0);
            registry.WriteInteger(u"Width", c.Width);
            registry.WriteInteger(u"Height", 723);
        }
        Start();
        EXPECT_EQ(Form->frameGeometry().left(), c.ExpectedLeft) << c.Left;
        EXPECT_EQ(Form->frameGeometry().width(), c.Width);
        Form.reset();
    }
}

TEST_F(Session, ALeftWithoutTopRestoresTheLeftEdgeOnly) {
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteInteger(u"Maximized", 0);
        registry.WriteInteger(u"Left", 33);
        registry.WriteInteger(u"Width", 710);
        registry.WriteInteger(u"Height", 730);
    }
    Start();
    // Without Top the stored left edge and size are still used, and nothing is reported.
    EXPECT_EQ(Form->frameGeometry().left(), 33);
    EXPECT_EQ(Form->frameGeometry().width(), 710);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(Session, ClosingWithoutChangesAsksNothingAndAfterAChangeAsks) {
    Start();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Dialogs.Messages().empty());

    Start();
    Type(Form->Edit1, "Tool");
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    // Yes saves under the typed name, and the close stores that name in the key.
    ASSERT_TRUE(Close());
    const auto messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, u"Save changes for \"Tool\"?");
    // The question has the Question icon and Yes and No buttons.
    EXPECT_EQ(messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(messages[0].Buttons, MessageButtons::YesNo);
    EXPECT_TRUE(std::filesystem::exists(ProjectFolder() + "/Tool.ini"));
    EXPECT_EQ(Key()->ReadString(u"Name"), u"Tool");
}

TEST_F(Session, SwitchAIsShownOnceAndDisablesTheTwoButtons) {
    const std::u16string message =
        u"When using with Tarvel Installer, use the right section only to create \"update.txt\" "
        u"file.\r\n\r\nMake sure that the \"URL of Update Info File\" is the same as in the "
        u"Tarvel Installer project (the Updater section).";
    // The "/a" switch disables Button1 and Button2 and shows the message once, at the first
    // activation.
    Start({u"other", u"/a"});
    EXPECT_FALSE(Form->Button1->isEnabled());
    EXPECT_FALSE(Form->Button2->isEnabled());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, message);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);

    // A modal box closing and another activation run nothing again.
    Form->Label13->OnClick();
    Form->activateWindow();
    QApplication::processEvents();
    // Only one message more, the one the label's click shows: the later activation shows the
    // switch message again neither after the box closes nor after the window is activated again.
    EXPECT_EQ(Dialogs.Messages().size(), 2u);

    // "/AB" and "-A" are not that switch: the buttons stay enabled and no message is added.
    Start({u"/AB", u"-A"});
    EXPECT_TRUE(Form->Button1->isEnabled());
    EXPECT_EQ(Dialogs.Messages().size(), 2u);
}

TEST_F(Session, FirstActivationStartsTheOwnUpdaterSilentlyWhenPresent) {
    Start();
    EXPECT_TRUE(Shell.Calls.empty());
    Form.reset();
    // With Updater.exe in the tool folder the first activation starts it once, by bare name, with
    // /S and the tool folder as working folder.
    Tool.write("Updater.exe", "stub");
    Start();
    ASSERT_EQ(Shell.Calls.size(), 1u);
    EXPECT_EQ(Shell.Calls[0].Target, u"Updater.exe");
    EXPECT_EQ(Shell.Calls[0].Parameters, u"/S");
    EXPECT_EQ(Shell.Calls[0].WorkingFolder, Tool.path16());
}

TEST_F(Session, LegacyKeyIsImportedWhileNoProjectExists) {
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteString(u"Name", u"Legacy");
        registry.WriteString(u"MainExe", u"/opt/legacy/app");
        registry.WriteString(u"UpdateURL", u"https://legacy.test/update.txt");
        registry.WriteString(u"NewVersion", u"3.0");
        registry.WriteString(u"DownloadLink", u"https://legacy.test/setup.exe");
        registry.WriteString(u"Changes", u"[3.0]\nNew");
        // Method 2, UpdateFrequency 3 and SmartMethod 2 come back below as the indexes of
        // ComboBox1, ComboBox2 and ComboBox3.
        registry.WriteInteger(u"Method", 2);
        registry.WriteString(u"Version", u"2.9");
        registry.WriteString(u"GUID", u"{G}");
        for (const char16_t* flag :
             {u"RequireAdmin", u"64bit", u"CheckUpdaterTitle", u"AllowChangeUpdate",
              u"CheckUseDownloader", u"AutoCheckForUpdate"})
            registry.WriteBool(flag, true);
        registry.WriteInteger(u"UpdateFrequency", 3);
        registry.WriteBool(u"AutoSilentUpdate", true);
        registry.WriteBool(u"CheckSmartNotification", true);
        registry.WriteInteger(u"SmartMethod", 2);
        registry.WriteBool(u"ReplaceMainExe", true);
        registry.WriteString(u"UpdaterParameters", u"-p");
        registry.WriteString(u"CheckUpdaterParam", u"old");
        // Both parameter keys are set; Edit8 shows "new", so URLParameters wins over
        // CheckUpdaterParam.
        registry.WriteString(u"URLParameters", u"new");
        registry.WriteBool(u"SupportOldVer", false);
    }
    Start();
    EXPECT_EQ(T(Form->Edit1->text()), u"Legacy");
    EXPECT_EQ(T(Form->Edit2->text()), u"2.9"); // the version source was refreshed
    EXPECT_EQ(Form->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(Form->ComboBox2->currentIndex(), 3);
    EXPECT_EQ(Form->ComboBox3->currentIndex(), 2);
    EXPECT_TRUE(Form->CheckBox6->isChecked());
    EXPECT_FALSE(Form->CheckBox10->isChecked());
    EXPECT_EQ(T(Form->Edit8->text()), u"new");
    EXPECT_EQ(T(Form->Memo1->toPlainText()), u"[3.0]\nNew");
    // The imported values do not count as edits, so the close below asks nothing.
    EXPECT_FALSE(Form->HasUnsavedChanges());
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// Another instance (or anything else) holding the store's lock: the window
// opens at once with its remembered state, which needs no lock to read, and
// closing waits a few seconds at most, then says once that it could not
// save its state.
TEST_F(Session, AStoreLockedElsewhereHoldsNeitherTheStartNorTheCloseForLong) {
    Start();
    // The close stores this name in the key while the lock is still free.
    Form->Edit1->setText("Sample Editor"); // as a load does: nothing to save
    ASSERT_TRUE(Close());
    // Holds the store's lock file for the rest of the test, until Release.
    LockHolder holder(Config.path() + "/Oblenda/registry.reg.lock");
    ASSERT_TRUE(holder.held());

    using Clock = std::chrono::steady_clock;
    Clock::time_point started = Clock::now();
    Start();
    // The start reads the remembered state without waiting for the lock.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(T(Form->Edit1->text()), u"Sample Editor");
    EXPECT_TRUE(Dialogs.Messages().empty());

    Form->Edit1->setText("Other");
    started = Clock::now();
    EXPECT_TRUE(Close());
    // The close waits a few seconds at most and reports the lock once, with a warning.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(6));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Warning);
    EXPECT_NE(Dialogs.Messages()[0].Text.find(u"is locked by another program"),
              std::u16string::npos);

    holder.Release();
    // After the lock is released the key still has the name of the earlier close, not "Other".
    EXPECT_EQ(Key()->ReadString(u"Name"), u"Sample Editor") << "nothing half-written";
}

// A folder, a pipe or a link loop where the store's file belongs is told
// once, like a damaged store, moved aside, and the window goes on and keeps
// its state from then on.
TEST_F(Session, WhatCannotBeAStoreIsToldOnceAndTheWindowWorks) {
    const std::string store = Config.path() + "/Oblenda/registry.reg";
    struct Case {
        const char* Name;
        std::function<void()> Make;
    };
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directories(store); }},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }},
        {"link loop", [&] { std::filesystem::create_symlink("registry.reg", store); }},
    };
    std::filesystem::create_directories(Config.path() + "/Oblenda");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The folder is emptied for each case, so nothing moved aside by the case before is left
        // there.
        std::filesystem::remove_all(Config.path() + "/Oblenda");
        std::filesystem::create_directories(Config.path() + "/Oblenda");
        c.Make();
        // Cleared so each case counts only its own messages.
        Dialogs.Requests.clear();
        Start();
        EXPECT_TRUE(Form->isVisible());
        ASSERT_EQ(Dialogs.Messages().size(), 1u);
        EXPECT_NE(Dialogs.Messages()[0].Text.find(u"and was moved to"), std::u16string::npos)
            << Utf16ToUtf8(Dialogs.Messages()[0].Text);
        Form->Edit1->setText("Kept");
        ASSERT_TRUE(Close());
        // Still one message after the close: the store works again and saving the state reports
        // nothing.
        EXPECT_EQ(Dialogs.Messages().size(), 1u) << "told once";
        ASSERT_TRUE(Key());
        EXPECT_EQ(Key()->ReadString(u"Name"), u"Kept");
    }
}

// A project file whose name is not UTF-8 (a Latin-1 "é") is listed, loaded
// and removed as the very file it is.
TEST_F(Session, AProjectFileNamedInLatin1IsListedLoadedAndRemoved) {
    Start();
    ASSERT_TRUE(Close());
    // The file name holds the single Latin-1 byte E9, while the Name inside is UTF-8 "Café".
    Config.write("Tarvel Updater/App/Caf\xE9.ini",
                 "\xEF\xBB\xBF[Info]\r\nName=Caf\xC3\xA9\r\nNewVersion=3.0\r\n");
    Config.write("Tarvel Updater/App/Caf\xE9.txt", "[3.0]\r\nNew");
    Start();
    ASSERT_EQ(Form->ComboApps->count(), 1);
    // The listed name turns back into the file name's own bytes, E9 included.
    EXPECT_EQ(FileNameToBytes(T(Form->ComboApps->itemText(0))), "Caf\xE9");
    Form->ComboApps->setCurrentIndex(0);
    // Calls the signal directly, as a user's choice emits it, so the product is loaded.
    Form->ComboApps->activated(0);
    EXPECT_TRUE(Dialogs.Messages().empty()) << "no \"File not found\"";
    EXPECT_EQ(T(Form->Edit4->text()), u"3.0");
    EXPECT_EQ(T(Form->Memo1->toPlainText()), u"[3.0]\nNew");

    Dialogs.Answers.push_back(MessageAnswer::Yes);
    Form->Delete1->trigger();
    EXPECT_FALSE(PathExists(ProjectFolder() + "/Caf\xE9.ini"));
    // Removal deletes both files under their Latin-1 names.
    EXPECT_FALSE(PathExists(ProjectFolder() + "/Caf\xE9.txt"));
    EXPECT_EQ(Form->ComboApps->count(), 0);
}

TEST_F(Session, AppFolderFailureShowsTheErrorBoxAndTheWindowStillOpens) {
    // Without the base folder the App folder cannot be made: one error box is shown and the window
    // opens anyway.
    std::filesystem::remove_all(Config.path() + "/Tarvel Updater");
    Start();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Invalid filename.");
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(Form->isVisible());
}

} // namespace
} // namespace tarvel::test
