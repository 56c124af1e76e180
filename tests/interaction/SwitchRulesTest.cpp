// The pure rules of window switching: the record chosen, the target path, the throttle, the
// child's environment, the diagnostics keys and the attempt id.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "WindowEntries.h"
#include "interaction/ChildEnvironment.h"
#include "interaction/FileUrl.h"
#include "interaction/SwitchDiagnostics.h"
#include "interaction/SwitchMessages.h"
#include "interaction/SwitchThrottle.h"
#include "interaction/WindowChoice.h"

namespace zumi {
namespace {

// Every project gets the same name, so a test can tell windows apart by folder, id and focus but
// not by project name.
WindowEntry window(std::string id, const std::vector<std::string>& folders, bool focused) {
  std::vector<Project> projects;
  for (const std::string& folder : folders) projects.push_back({folder, "name"});
  return fake::windowEntry(
      {.id = std::move(id), .focused = focused, .projects = std::move(projects)});
}

WindowEntry withoutDesktop(std::string id) {
  return fake::windowEntry({.id = std::move(id), .desktop = false});
}

// Reduces the choice to an id, so a failed expectation prints a short string, and nullopt stands
// for no window found.
std::optional<std::string> chosenId(const std::vector<WindowEntry>& windows,
                                    const std::string& folder) {
  std::optional<WindowEntry> chosen = chooseWindow(windows, folder);
  if (!chosen) return std::nullopt;
  return chosen->id;
}

// Focus decides only among records that list the folder. For "/p/a" the candidates are w1, w2 and
// w3, and the focused w3 wins over the earlier two; w4 is focused as well but lists only "/p/c".
// For "/p/b" the match is the first of w2's two folders, with no focus needed.
TEST(ChooseWindow, FocusedRecordFirstOtherwiseReaderOrder) {
  const std::vector<WindowEntry> windows = {
      window("w1", {"/p/a"}, false),
      window("w2", {"/p/b", "/p/a"}, false),
      window("w3", {"/p/a"}, true),
      window("w4", {"/p/c"}, true),
  };
  EXPECT_EQ(chosenId(windows, "/p/a"), "w3");
  EXPECT_EQ(chosenId(windows, "/p/b"), "w2");
  EXPECT_EQ(chosenId(windows, "/p/c"), "w4");

  // w1 comes first but does not list the folder, so the first match in list order is w2.
  const std::vector<WindowEntry> unfocused = {
      window("w1", {"/p/x"}, false), window("w2", {"/p/a"}, false), window("w3", {"/p/a"}, false)};
  EXPECT_EQ(chosenId(unfocused, "/p/a"), "w2");

  // Two focused matches are a tie, and list order settles it.
  const std::vector<WindowEntry> bothFocused = {window("w1", {"/p/a"}, true),
                                                window("w2", {"/p/a"}, true)};
  EXPECT_EQ(chosenId(bothFocused, "/p/a"), "w1");
}

// The agent's folder and the target both point at "/p/a" and the record is focused, yet its
// project list is empty, so it must not be chosen.
TEST(ChooseWindow, OnlyListedProjectFoldersCount) {
  WindowEntry agentOnly = window("w1", {}, true);
  agentOnly.agent = Agent{"running", std::string("/p/a")};
  agentOnly.target = "file:///p/a";
  const std::vector<WindowEntry> windows = {agentOnly, withoutDesktop("w2"),
                                            window("w3", {"/p/a/"}, false)};
  EXPECT_EQ(chosenId(windows, "/p/a"), std::nullopt);  // no trailing-slash normalisation
  EXPECT_EQ(chosenId(windows, "/p/a/"), "w3");
  EXPECT_EQ(chosenId(windows, "/P/A/"), std::nullopt);  // case-sensitive
}

// The record spells é as e plus a combining accent (CC 81), the request as one precomposed
// character (C3 A9). The bytes differ, so a plain string comparison would miss the window.
TEST(ChooseWindow, CanonicallyEquivalentFoldersAreEqual) {
  const std::vector<WindowEntry> windows = {window("w1", {"/p/Cafe\xCC\x81"}, false)};
  EXPECT_EQ(chosenId(windows, "/p/Caf\xC3\xA9"), "w1");
}

// A nullopt path means the URL must be refused. PrintTo makes GoogleTest show the case name in
// place of a byte dump of the struct.
struct UrlCase {
  const char* name;
  const char* url;
  std::optional<std::string> path;
  friend void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.name; }
};

class FileUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTest, GivesThePathOfLocalFileUrlsOnly) {
  EXPECT_EQ(filePathFromUrl(GetParam().url), GetParam().path);
}

// The order of cutting and decoding matters: in PercentDecoded, %23 becomes a # that stays in the
// path, while the literal # in QueryAndFragmentAreNotPath ends it. Decoding first would cut the
// file name short. A trailing slash is dropped except for the root, which would otherwise become
// empty. The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Urls, FileUrlTest,
    testing::Values(
        UrlCase{"EmptyHost", "file:///home/u/project", "/home/u/project"},
        UrlCase{"Localhost", "file://localhost/home/u/project", "/home/u/project"},
        UrlCase{"LocalhostAnyCase", "file://LocalHost/x", "/x"},
        UrlCase{"SchemeAnyCase", "FILE:///x", "/x"}, UrlCase{"NoAuthority", "file:/x/y", "/x/y"},
        UrlCase{"PercentDecoded", "file:///home/u/My%20Project/%D0%9A%23.code-workspace",
                "/home/u/My Project/К#.code-workspace"},
        UrlCase{"TrailingSlashDropped", "file:///home/u/project/", "/home/u/project"},
        UrlCase{"Root", "file:///", "/"},
        UrlCase{"QueryAndFragmentAreNotPath", "file:///x/y?a=1#frag", "/x/y"},
        UrlCase{"Untitled", "untitled:Untitled-1", std::nullopt},
        UrlCase{"RemoteScheme", "vscode-remote://ssh-remote+host/home/u", std::nullopt},
        UrlCase{"OtherHost", "file://server/share/x", std::nullopt},
        UrlCase{"UserInHost", "file://me@localhost/x", std::nullopt},
        UrlCase{"PortInHost", "file://localhost:8080/x", std::nullopt},
        UrlCase{"HostWithoutPath", "file://localhost", std::nullopt},
        UrlCase{"RelativePath", "file:x/y", std::nullopt},
        UrlCase{"NoScheme", "/home/u/project", std::nullopt}, UrlCase{"Empty", "", std::nullopt},
        UrlCase{"LeadingSpace", " file:///x", std::nullopt},
        UrlCase{"BrokenEscape", "file:///x%2", std::nullopt},
        UrlCase{"NonHexEscape", "file:///x%zz", std::nullopt},
        UrlCase{"EncodedNul", "file:///x%00y", std::nullopt}),
    [](const testing::TestParamInfo<UrlCase>& c) { return std::string(c.param.name); });

// The limit itself still throttles: 700 ms after the start is held back, 700.5 ms is not. At
// 1.7e12 a double still holds half a millisecond exactly, so the comparison is not blurred by
// rounding. Minus infinity as the last start makes the elapsed time infinite, so a first switch
// passes.
TEST(SwitchThrottle, OnlyMoreThanSevenHundredMillisecondsPass) {
  const double start = 1.7e12;
  EXPECT_TRUE(switchThrottled(start, start));
  EXPECT_TRUE(switchThrottled(start + 500, start));
  EXPECT_TRUE(switchThrottled(start + 700, start));
  EXPECT_FALSE(switchThrottled(start + 700.5, start));
  EXPECT_FALSE(switchThrottled(start, -std::numeric_limits<double>::infinity()));
}

// Elapsed time is negative here. A bare "not more than 700" test would hold switches back until
// the clock caught up again, a full hour in the first case.
TEST(SwitchThrottle, ClockThatWentBackHoldsNothingBack) {
  const double start = 1.7e12;
  EXPECT_FALSE(switchThrottled(start - 3600 * 1000.0, start));
  EXPECT_FALSE(switchThrottled(start - 1, start));
}

// Variables are matched by their whole name, not by prefix or substring: the _EXTRA variable
// stays, and so does X, whose value merely contains a dropped name. An entry that is the bare name
// without "=" is dropped too. The empty entry survives, and the order of the rest is unchanged.
TEST(ChildEnvironment, DropsTheTwoVariablesAndKeepsTheRest) {
  const std::vector<std::string> own = {
      "HOME=/home/u",
      "VSCODE_IPC_HOOK_CLI=/run/user/1000/vscode-ipc.sock",
      "PATH=/usr/bin",
      "ELECTRON_RUN_AS_NODE=1",
      "VSCODE_IPC_HOOK_CLI_EXTRA=kept",
      "ELECTRON_RUN_AS_NODE",
      "X=ELECTRON_RUN_AS_NODE=1",
      "",
  };
  const std::vector<std::string> expected = {
      "HOME=/home/u",
      "PATH=/usr/bin",
      "VSCODE_IPC_HOOK_CLI_EXTRA=kept",
      "X=ELECTRON_RUN_AS_NODE=1",
      "",
  };
  EXPECT_EQ(childEnvironment(own), expected);
}

// The stage names the step being worked on, so a record left behind by a failure shows where it
// stopped. switchStart sets "resolve-window", and addChosenWindow moves the same record on to
// "validate-target".
TEST(SwitchDiagnostics, StartAndChosenWindow) {
  nlohmann::json record = switchStart("ID-1", 1234.5, "/p/a");
  EXPECT_EQ(
      record,
      nlohmann::json(
          {{"id", "ID-1"}, {"time", 1234.5}, {"folder", "/p/a"}, {"stage", "resolve-window"}}));
  WindowEntry chosen = window("w7", {"/p/a"}, false);
  // An odd pid and a target that is not a file are copied as they are; judging the target belongs
  // to a later step.
  chosen.pid = -5;
  chosen.target = "untitled:Untitled-1";
  addChosenWindow(record, chosen);
  EXPECT_EQ(record["windowID"], "w7");
  EXPECT_EQ(record["windowPID"], -5);
  EXPECT_EQ(record["target"], "untitled:Untitled-1");
  EXPECT_EQ(record["stage"], "validate-target");
}

// The number 1 does not match the text "1", and a record without an id gives false instead of
// throwing.
TEST(SwitchDiagnostics, SameAttemptOnlyWithTheSameTextId) {
  EXPECT_TRUE(isSameAttempt({{"id", "A"}}, "A"));
  EXPECT_FALSE(isSameAttempt({{"id", "B"}}, "A"));
  EXPECT_FALSE(isSameAttempt({{"id", 1}}, "1"));
  EXPECT_FALSE(isSameAttempt(nlohmann::json::object(), "A"));
}

// The lookup goes by window id, not by folder: w3 lists the same folder as the focused w1 but
// still reports no focus. w2, which has no desktop part, counts as registered and not focused, and
// an id that is no longer listed gives false for both keys.
TEST(SwitchDiagnostics, FollowUpLooksUpTheChosenRecord) {
  WindowEntry noDesktop = withoutDesktop("w2");
  const std::vector<WindowEntry> windows = {window("w1", {"/p/a"}, true), noDesktop,
                                            window("w3", {"/p/a"}, false)};
  const auto keys = [&](const std::string& id) {
    return followUpKeys(windows, id, true, false, 99.5);
  };
  EXPECT_EQ(keys("w1"), nlohmann::json({{"windowStillRegistered", true},
                                        {"selectedWindowFocused", true},
                                        {"editorActive", true},
                                        {"editorHidden", false},
                                        {"checkedAt", 99.5}}));
  EXPECT_EQ(keys("w2")["selectedWindowFocused"], false);
  EXPECT_EQ(keys("w2")["windowStillRegistered"], true);
  EXPECT_EQ(keys("w3")["selectedWindowFocused"], false);
  EXPECT_EQ(keys("gone")["windowStillRegistered"], false);
  EXPECT_EQ(keys("gone")["selectedWindowFocused"], false);
}

// The status is printed with its sign, so a negative code reaches the message unchanged.
TEST(SwitchMessages, CarryTheErrorAndTheStatus) {
  EXPECT_EQ(startFailedMessage("No such file"), "Не удалось запустить VS Code: No such file");
  EXPECT_EQ(switchFailedMessage(1), "Не удалось переключить окно VS Code (код 1).");
  EXPECT_EQ(switchFailedMessage(-9), "Не удалось переключить окно VS Code (код -9).");
}

}  // namespace
}  // namespace zumi
