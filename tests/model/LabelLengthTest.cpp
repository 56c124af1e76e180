// The label length: the control file's, else the newest strip window's, clamped to 2..12.
#include "model/LabelLength.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "TestWindows.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::plainWindow;

// The time decides which window is newest and menuBar whether it is a strip window. The length is
// stored as given, out of range or not, so that the clamping is left to the code under test.
WindowEntry window(const char* id, bool menuBar, double time, std::int64_t labelLength) {
  WindowEntry result = desktopWindow(id, {}, menuBar);
  result.time = time;
  result.desktop->labelLength = labelLength;
  return result;
}

// Passing nullopt gives a control file that sets no length, which is not the same as having no
// control file; the cases cover both, and in both the windows decide.
std::optional<Control> control(std::optional<std::int64_t> labelLength) {
  return Control{.enabled = true, .time = 0, .labelLength = labelLength};
}

// An absent expected value means that nothing sets a length, so the current one is to be kept.
struct LengthCase {
  const char* name;
  std::optional<Control> control;
  std::vector<WindowEntry> windows;
  std::optional<std::int64_t> expected;
};

TEST(ChosenLabelLength, ControlFileThenNewestWindow) {
  WindowEntry newerPlain = plainWindow("p");
  // At 900 this is later than every other window in the table, so it would be chosen if windows
  // without a desktop part counted. The expected 7 comes from "b" at 200.
  newerPlain.time = 900;
  const LengthCase cases[] = {
      {"control 1 gives 2", control(1), {window("a", true, 100, 8)}, 2},
      {"control 40 gives 12", control(40), {}, 12},
      {"control 6 wins over the windows", control(6), {window("a", true, 100, 8)}, 6},
      {"control without a length: the window decides",
       control(std::nullopt),
       {window("a", true, 100, 8)},
       8},
      {"window 0 gives 2", std::nullopt, {window("a", true, 100, 0)}, 2},
      {"window 99 gives 12", std::nullopt, {window("a", true, 100, 99)}, 12},
      {"negative gives 2", std::nullopt, {window("a", true, 100, -5)}, 2},
      {"the newest strip window decides",
       std::nullopt,
       {window("old", true, 100, 5), window("new", true, 200, 8), window("mid", true, 150, 3)},
       8},
      {"strip windows before newer quiet ones",
       std::nullopt,
       {window("strip", true, 100, 5), window("quiet", false, 300, 9)},
       5},
      {"equal times keep the list order",
       std::nullopt,
       {window("first", true, 100, 5), window("second", true, 100, 7)},
       5},
      {"no strip window: the newest desktop window",
       std::nullopt,
       {window("a", false, 100, 5), window("b", false, 200, 7), newerPlain},
       7},
      {"no desktop window: keep", std::nullopt, {plainWindow("p")}, std::nullopt},
      {"no window: keep", std::nullopt, {}, std::nullopt},
      {"control without a length and no window: keep", control(std::nullopt), {}, std::nullopt},
  };
  // In the newest-strip row the times are 100, 200 and 150, so the middle entry decides with 8;
  // taking the first would give 5 and the last 3. At equal times the earlier entry wins, hence 5
  // rather than 7.
  for (const LengthCase& c : cases) {
    EXPECT_EQ(chosenLabelLength(c.control, c.windows), c.expected) << c.name;
  }
}

// Both bounds are themselves allowed, and the extreme 64-bit values must clamp without overflowing
// on the way.
TEST(ClampedLabelLength, Bounds) {
  EXPECT_EQ(clampedLabelLength(1), 2);
  EXPECT_EQ(clampedLabelLength(2), 2);
  EXPECT_EQ(clampedLabelLength(12), 12);
  EXPECT_EQ(clampedLabelLength(13), 12);
  EXPECT_EQ(clampedLabelLength(INT64_MIN), 2);
  EXPECT_EQ(clampedLabelLength(INT64_MAX), 12);
}

}  // namespace
}  // namespace zumi
