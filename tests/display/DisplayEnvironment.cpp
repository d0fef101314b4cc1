// One X server with a window manager and one QApplication on it for every
// test of this program.
#include "XDisplay.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tarvel::test {
namespace {

class DisplayEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // Made after the test main has given up root; openbox keeps its
        // settings under this home too.
        Home = std::make_unique<TempDir>();
        std::filesystem::create_directories(Home->path() + "/Tarvel Updater");
        setenv("HOME", Home->path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", Home->path().c_str(), 1);
        Display = std::make_unique<XDisplay>();
        ASSERT_EQ(Display->Error(), "");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "display_tests";
        static char* argv[] = {name, nullptr};
        Application = std::make_unique<QApplication>(argc, argv);
        QApplication::setStyle(QStringLiteral("Windows"));
    }
    void TearDown() override {
        Application.reset();
        Display.reset();
        Home.reset();
    }

  private:
    std::unique_ptr<TempDir> Home;
    std::unique_ptr<XDisplay> Display;
    std::unique_ptr<QApplication> Application;
};

[[maybe_unused]] testing::Environment* const kDisplayEnvironment =
    testing::AddGlobalTestEnvironment(new DisplayEnvironment);

} // namespace
} // namespace tarvel::test
