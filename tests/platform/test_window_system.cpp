// The choice of window system before Qt starts: X11 whenever a Wayland session also offers an X
// display, unless the user named a platform.
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {
// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvValue {
 public:
  EnvValue(const char* name, const std::optional<std::string>& value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvValue() {
    if (FOld) {
      setenv(FName, FOld->c_str(), 1);
    } else {
      unsetenv(FName);
    }
  }
  EnvValue(const EnvValue&) = delete;
  EnvValue& operator=(const EnvValue&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};
}  // namespace

TEST(WindowSystem, X11IsChosenOnlyWhenBothDisplaysAreOfferedAndNoPlatformIsNamed) {
  using V = std::optional<std::string>;
  const struct {
    const char* name;
    V platform, wayland, display;
    std::vector<std::string> args;
    bool chooses;
    V platformAfter;
  } cases[] = {
      {"Wayland session with Xwayland", {}, "wayland-0", ":0", {}, true, "xcb"},
      {"empty platform counts as none", "", "wayland-0", ":0", {}, true, "xcb"},
      {"Wayland without an X display", {}, "wayland-0", {}, {}, false, {}},
      {"empty DISPLAY is no X display", {}, "wayland-0", "", {}, false, {}},
      {"plain X11 session", {}, {}, ":0", {}, false, {}},
      {"platform named in the environment", "wayland", "wayland-0", ":0", {}, false, "wayland"},
      {"platform named on the command line", {}, "wayland-0", ":0", {"-platform", "wayland"}, false, {}},
      {"platform named with =", {}, "wayland-0", ":0", {"-platform=wayland"}, false, {}},
      {"other arguments", {}, "wayland-0", ":0", {"--x", "-platformx"}, true, "xcb"},
  };
  for (const auto& c : cases) {
    const EnvValue platform("QT_QPA_PLATFORM", c.platform);
    const EnvValue wayland("WAYLAND_DISPLAY", c.wayland);
    const EnvValue display("DISPLAY", c.display);
    std::vector<std::string> words = {"Settings"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(PreferX11(static_cast<int>(words.size()), argv.data()), c.chooses) << c.name;
    const char* after = std::getenv("QT_QPA_PLATFORM");
    const V expected = c.platformAfter ? c.platformAfter : c.platform;
    EXPECT_EQ(after ? V(after) : V(), expected) << c.name;
  }
}

// Whether the window system can be had is judged for the platform and display Qt will take:
// the last -platform (else QT_QPA_PLATFORM) and the last -display (else DISPLAY), as Qt reads them.
// (Displays :996 and :997 are served by no test session, which take them from :100 up.)
TEST(WindowSystem, TheProblemIsJudgedForThePlatformAndDisplayQtWillTake) {
  using V = std::optional<std::string>;
  const EnvValue session("XDG_SESSION_TYPE", {});
  const EnvValue wayland("WAYLAND_DISPLAY", {});
  const EnvValue display("DISPLAY", {});
  const std::string noDisplay = "cannot open display: DISPLAY is not set (and no -display given)";
  const struct {
    const char* name;
    V platform;
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {"no display for the default", {}, {}, noDisplay},
      {"offscreen in the environment", "offscreen", {}, ""},
      {"-platform over the environment", "offscreen", {"-platform", "xcb"}, noDisplay},
      {"the last -platform, offscreen", {}, {"-platform", "xcb", "-platform", "offscreen"}, ""},
      {"the last -platform, xcb", {}, {"-platform", "offscreen", "--platform", "xcb"}, noDisplay},
      {"-display naming nothing", {}, {"-display", ":997"}, "cannot open display ':997'"},
      {"the last -display", {}, {"-display", ":997", "--display", ":996"}, "cannot open display ':996'"},
  };
  for (const auto& c : cases) {
    const EnvValue platform("QT_QPA_PLATFORM", c.platform);
    std::vector<std::string> words = {"Settings"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(WindowSystemProblem(static_cast<int>(words.size()), argv.data()).toStdString(), c.problem) << c.name;
  }
}
