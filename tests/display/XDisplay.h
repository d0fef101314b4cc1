// An X server of the tests' own (Xvfb) with a window manager (openbox) on
// it, for what the offscreen platform cannot show. Started once for the
// test program; DISPLAY points at it while it runs.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace tarvel::test {

class XDisplay {
  public:
    // Starts both and waits until the window manager has taken the screen;
    // Error() says what failed otherwise.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& Error() const { return Failure; }
    const std::string& Name() const { return DisplayName; }

  private:
    pid_t Server = -1;
    pid_t Manager = -1;
    std::string DisplayName;
    std::string Failure;
};

// The output of an X client tool (xprop, xdotool) run against the display.
std::string XTool(const std::string& tool, const std::vector<std::string>& arguments);

} // namespace tarvel::test
