// Tests of window titles as the X server holds them.
//
// _NET_WM_NAME first, WM_NAME in ISO 8859-1 otherwise, bytes that are not UTF-8 read with
// replacement characters instead of failing, and a huge title cut at the layer's bound.
#include <gtest/gtest.h>

#include "Children.h"
#include "TestWindow.h"
#include "backends/x11/EwmhDesktop.h"
#include "windows/LayerAccessibility.h"

namespace zumi::x11test {
namespace {

struct TitleCase {
  const char* name;
  std::optional<std::string> netWmName;
  std::optional<std::string> wmName;
  std::string expected;
};

class WindowTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle, ReadsAsUtf8) {
  TestWindow window(GetParam().netWmName, GetParam().wmName);
  ASSERT_NE(window.id(), 0U);
  EwmhDesktop desktop;
  LayerAccessibility accessibility(desktop);
  const AXElement element = LayerAccessibility::windowElement(window.id());
  AXCopyResult title;
  // The window becomes an element once the window manager manages it.
  ASSERT_TRUE(waitUntil([&] {
    title = accessibility.copyAttribute(element, "AXTitle");
    return title.code == kAXSuccess;
  }));
  EXPECT_EQ(title.value, AXValue(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTitle,
    ::testing::Values(TitleCase{"NetWmName", "main.ts — проект", std::nullopt, "main.ts — проект"},
                      TitleCase{"NetWmNameWins", "new", "old", "new"},
                      TitleCase{"IllFormedNetWmName",
                                "ab\xFF\xFE"
                                "c — x\xC3",
                                std::nullopt, "ab\uFFFD\uFFFDc — x\uFFFD"},
                      TitleCase{"Latin1WmName", std::nullopt, "caf\xE9", "café"},
                      TitleCase{"NoTitle", std::nullopt, std::nullopt, ""},
                      // A title of a megabyte is read only up to the layer's bound.
                      TitleCase{"HugeTitleIsCut", std::string(1 << 20, 'x'), std::nullopt,
                                std::string(EwmhDesktop::kTitleBytes, 'x')}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zumi::x11test
