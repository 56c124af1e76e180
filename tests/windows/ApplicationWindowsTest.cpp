// Tests of telling an application's windows: by process id, else by app id against its name.
#include <gtest/gtest.h>

#include "windows/ApplicationWindows.h"

namespace zumi {
namespace {

// Checks the two ways a window is matched to an application: the app id comparison alone, through
// a table, and then the filtering of whole window lists, through parameterised cases. In the
// second part each WindowsCase supplies the windows, process id and optional name, and the ids
// that come back are compared with the expected list.
TEST(ApplicationAppId, NameAndItsDesktopAndClassForms) {
  struct Case {
    const char* appId;
    const char* name;
    bool matches;
  } cases[] = {
      {"code", "code", true},
      {"Code", "code", true},
      {"code-url-handler", "code", true},
      {"code.desktop", "code", true},
      {"code-url-handler.desktop", "code", true},
      {"code-insiders", "code-insiders", true},
      {"code-insiders", "code", false},
      {"code-oss", "code", false},
      {"vscode", "code", false},
      {"", "code", false},
      {"code", "", false},
      {"-url-handler", "", false},
      {".desktop", "", false},
      {"codeX", "code", false},
      {"foot", "code", false},
  };
  // The table accepts a difference in case and the endings "-url-handler" and ".desktop", also
  // both in that order. Other endings, such as "-oss", make another application. An empty name
  // matches nothing, even when the app id is just one of those endings.
  for (const Case& c : cases) {
    EXPECT_EQ(isApplicationAppId(c.appId, c.name), c.matches) << c.appId << " / " << c.name;
  }
}

// The name becomes part of the test's name, so it must be unique in the suite and hold only
// characters GoogleTest accepts there, hence "ByAppId" without spaces.
struct WindowsCase {
  const char* name;
  std::vector<LayerWindow> windows;
  int pid;
  std::optional<std::string> applicationName;
  std::vector<std::uint64_t> expected;
};

// The pid has no default, so each case states whether the window names its process; std::nullopt
// means it does not.
LayerWindow window(std::uint64_t id, std::optional<int> pid, std::string appId = "") {
  return {.id = id, .appId = std::move(appId), .pid = pid};
}

class WindowsOfApplication : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsOfApplication, KeepsTheApplicationsWindowsInOrder) {
  std::vector<std::uint64_t> ids;
  for (const LayerWindow& mine :
       windowsOfApplication(GetParam().windows, GetParam().pid, GetParam().applicationName)) {
    ids.push_back(mine.id);
  }
  // Vector equality checks order as well as membership: in "Mixed" the windows 3, 1, 2 must give
  // 3, 2, the order they came in and not sorted by id.
  EXPECT_EQ(ids, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsOfApplication,
    ::testing::Values(
        WindowsCase{"Mixed", {window(3, 10), window(1, 20), window(2, 10)}, 10, "code", {3, 2}},
        WindowsCase{"WindowWithoutProcessAndName",
                    {window(1, std::nullopt), window(2, 10)},
                    10,
                    std::nullopt,
                    {2}},
        WindowsCase{"NoneOfItsOwn", {window(1, 20)}, 10, "code", {}},
        // Zero and negative numbers are no process, whatever the windows say.
        WindowsCase{"ZeroPid", {window(1, 0)}, 0, std::nullopt, {}},
        WindowsCase{"NegativePid", {window(1, -1)}, -1, std::nullopt, {}},
        WindowsCase{"NoPidNoWindowsEvenByName", {window(1, std::nullopt, "code")}, 0, "code", {}},
        // A layer that tells no process: the app id names the application.
        WindowsCase{"ByAppId",
                    {window(1, std::nullopt, "foot"), window(2, std::nullopt, "Code"),
                     window(3, std::nullopt, "code-url-handler.desktop")},
                    10,
                    "code",
                    {2, 3}},
        // A window that names its process belongs to that process only.
        WindowsCase{"ProcessBeforeAppId",
                    {window(1, 20, "code"), window(2, 10, "foot"), window(3, std::nullopt, "code")},
                    10,
                    "code",
                    {2, 3}}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zumi
