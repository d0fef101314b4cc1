// The application-wide error box for errors no handler dealt with.
#include "FormFixture.h"

#include "core/Captions.h"
#include "form/ErrorBox.h"
#include "platform/Error.h"

#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace tarvel::test {
namespace {

// Name names the test, Description is the thrown text and Shown is the text the box must show.
struct FullStopCase {
    const char* Name;
    std::u16string_view Description;
    std::u16string_view Shown;
};

class ErrorBoxFullStop : public testing::TestWithParam<FullStopCase> {};

TEST_P(ErrorBoxFullStop, IsAddedOnlyAfterCharactersAboveTheDot) {
    ScriptedDialogs dialogs;
    const std::u16string description(GetParam().Description);
    // RunGuarded returns false when the call throws. The box then carries the application title,
    // the error icon and only an OK button.
    EXPECT_FALSE(RunGuarded(dialogs, [&] { throw Exception(description); }));
    const std::vector<MessageRequest> shown = dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, GetParam().Shown);
    EXPECT_EQ(shown[0].Caption, kApplicationTitle);
    EXPECT_EQ(shown[0].Icon, MessageIcon::Error);
    EXPECT_EQ(shown[0].Buttons, MessageButtons::Ok);
}

// A full stop is added after a letter or a digit but not after '.', '!', ')' or '"'. An empty
// description stays empty.
const FullStopCase kFullStopCases[] = {
    {"Letter", u"x", u"x."},
    {"FullStop", u"x.", u"x."},
    {"Exclamation", u"x!", u"x!"},
    {"Parenthesis", u"x)", u"x)"},
    {"DoubleQuote", u"x\"", u"x\""},
    {"Digit", u"I/O error 32", u"I/O error 32."},
    {"Empty", u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Descriptions, ErrorBoxFullStop, testing::ValuesIn(kFullStopCases),
                         [](const testing::TestParamInfo<FullStopCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ErrorBox, StandardErrorsShowTheirDescription) {
    ScriptedDialogs dialogs;
    // A standard exception's message is shown with a full stop added. A call that does not throw
    // returns true and adds no message.
    RunGuarded(dialogs, [] { throw std::runtime_error("Out of memory"); });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, u"Out of memory.");
    EXPECT_TRUE(RunGuarded(dialogs, [] {}));
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

// A dialog service whose open-file dialog fails, as a system dialog can.
class FailingOpenDialogs : public ScriptedDialogs {
  public:
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override {
        // The base call still records the request before the EInOutError with code 5 is thrown.
        ScriptedDialogs::OpenFile(request);
        throw EInOutError(u"File access denied", 5);
    }
};

// The queued empty answer is for the base class's record; the browse handler then meets the thrown
// error.
TEST(ErrorBox, AnErrorInAHandlerEndsItButKeepsWhatItChanged) {
    TempDir folder;
    FailingOpenDialogs dialogs;
    dialogs.OpenAnswers.push_back(std::nullopt);
    WindowSetup setup;
    setup.AppFolder = folder.path16() + u"/";
    MainWindow window(dialogs, setup);
    TForm1& form = window.Form;
    window.show();
    // The click on Button3 ends in the error box with the application title. SettingsChanged, set
    // before the throw, stays set, and typing afterwards still reaches Edit1.
    QTest::mouseClick(Q(form.Button3), Qt::LeftButton);
    const std::vector<MessageRequest> shown = dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, u"File access denied.");
    EXPECT_EQ(shown[0].Caption, kApplicationTitle);
    EXPECT_TRUE(form.SettingsChanged) << "set before the error";
    // The window goes on taking events.
    QTest::keyClicks(Q(form.Edit1), QStringLiteral("Product"));
    EXPECT_EQ(Q(form.Edit1)->text(), QStringLiteral("Product"));
}

} // namespace
} // namespace tarvel::test
