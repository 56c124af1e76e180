// Tests of accessibility over the EWMH layer with the stand-in VS Code.
//
// Its windows and titles, minimised state, focus, raising, windows that closed, and attributes
// outside the mapping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Children.h"
#include "FakeCodeDesktop.h"

namespace zumi::x11test {
namespace {

using FakeCodeWindows = FakeCodeDesktop;

TEST_F(FakeCodeWindows, ListsTheProcessWindowsWithTheirTitles) {
  std::vector<std::string> titles;
  for (const AXElement& window : windows()) {
    const AXCopyResult title = accessibility.copyAttribute(window, "AXTitle");
    EXPECT_EQ(title.code, kAXSuccess);
    // A value that is not a string is skipped, which then fails the match below for want of a
    // title. The match ignores order, as the test makes no claim about it.
    if (const auto* text = std::get_if<std::string>(&title.value)) titles.push_back(*text);
  }
  EXPECT_THAT(titles, ::testing::UnorderedElementsAre(kAlphaTitle, kBetaTitle));
}

TEST_F(FakeCodeWindows, AnotherProcessHasNoneOfTheWindowsAndNoFocusedWindow) {
  // The test process has opened no window here. Having none is a success with an empty list,
  // whereas having no focused window is an error code of its own, kAXErrorNoValue.
  const AXElement other = accessibility.applicationElement(::getpid());
  accessibility.setMessagingTimeout(other, kPatientTimeoutSec);
  const AXCopyResult windows = accessibility.copyAttribute(other, "AXWindows");
  EXPECT_EQ(windows.code, kAXSuccess);
  EXPECT_EQ(windows.value, AXValue(std::vector<AXElement>{}));
  EXPECT_EQ(accessibility.copyAttribute(other, "AXFocusedWindow").code, kAXErrorNoValue);
}

TEST_F(FakeCodeWindows, MinimisedWindowIsRestoredAndFocused) {
  EXPECT_EQ(minimized(alpha), false);
  ASSERT_TRUE(minimize(alpha));
  ASSERT_TRUE(waitUntil([this] { return minimized(alpha) == true; }));
  // Minimising one window must leave the state of the process's other window alone.
  EXPECT_EQ(minimized(beta), false);

  EXPECT_EQ(accessibility.setMinimizedFalse(alpha), kAXSuccess);
  // Both conditions sit in one predicate, so they must hold in the same poll: restored but
  // unfocused is not enough.
  EXPECT_TRUE(waitUntil([this] { return minimized(alpha) == false && focused() == alpha; }));
}

TEST_F(FakeCodeWindows, FocusedWindowFollowsRaise) {
  // Alpha comes twice so that the focus has to move whichever window holds it at the start: from
  // alpha, the second and third raises move it; from beta, all three do.
  for (const AXElement& window : {alpha, beta, alpha}) {
    EXPECT_EQ(accessibility.performRaise(window), kAXSuccess);
    EXPECT_TRUE(waitUntil([&] { return focused() == window; })) << hex(window);
  }
}

TEST_F(FakeCodeWindows, ClosedWindowIsAnInvalidElement) {
  ASSERT_TRUE(close(beta));
  // Closing is only a request to the window manager, so beta stays a valid element until the list
  // is down to alpha. Checking the codes before that could find the window still there.
  ASSERT_TRUE(waitUntil([this] { return windows() == std::vector<AXElement>{alpha}; }));
  EXPECT_EQ(accessibility.copyAttribute(beta, "AXMinimized").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.copyAttribute(beta, "AXTitle").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.setMinimizedFalse(beta), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(beta), kAXErrorInvalidUIElement);
  // Shows that the errors above belong to beta alone and that the layer still answers for the
  // remaining window.
  EXPECT_EQ(accessibility.copyAttribute(alpha, "AXMinimized").code, kAXSuccess);
}

TEST_F(FakeCodeWindows, WindowThatNeverExistedIsAnInvalidElement) {
  // Beta was a listed window before it closed; this id was never listed here, yet it must give the
  // same code.
  const AXElement unknown = LayerAccessibility::windowElement(0x7FFFFFF0);
  accessibility.setMessagingTimeout(unknown, kPatientTimeoutSec);
  EXPECT_EQ(accessibility.copyAttribute(unknown, "AXMinimized").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(unknown), kAXErrorInvalidUIElement);
}

TEST_F(FakeCodeWindows, AttributesOutsideTheMappingAreUnsupported) {
  // Attributes are tied to the element's kind: "AXTitle" is read from a window but unsupported on
  // an application, and "AXWindows" the reverse. The last three cases pair a supported attribute
  // with a zero pid, zero window id or zero element, where the element itself is what is refused.
  const struct {
    AXElement element;
    const char* attribute;
    int code;
  } cases[] = {
      {application(), "AXTitle", kAXErrorAttributeUnsupported},
      {application(), "AXMinimized", kAXErrorAttributeUnsupported},
      {alpha, "AXWindows", kAXErrorAttributeUnsupported},
      {alpha, "AXFocusedWindow", kAXErrorAttributeUnsupported},
      {alpha, "AXRole", kAXErrorAttributeUnsupported},
      {AXElement{}, "AXWindows", kAXErrorInvalidUIElement},
      {accessibility.applicationElement(0), "AXWindows", kAXErrorInvalidUIElement},
      {LayerAccessibility::windowElement(0), "AXTitle", kAXErrorInvalidUIElement},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(accessibility.copyAttribute(item.element, item.attribute).code, item.code)
        << item.attribute << " of " << item.element.kind << ":" << item.element.token;
  }
}

// The layer's table is kept by the server's events: reads in which nothing changed write nothing
// to the server, and a change is read once it is reported.
TEST_F(FakeCodeWindows, ReadsInWhichNothingChangedSendNothing) {
  // Expects both windows open and alpha not minimised, so it must not be run again after the
  // minimise below.
  const auto everyRead = [this] {
    EXPECT_TRUE(accessibility.isTrusted());
    EXPECT_EQ(windows().size(), 2u);
    EXPECT_TRUE(focused().has_value());
    EXPECT_EQ(minimized(alpha), false);
    EXPECT_EQ(accessibility.copyAttribute(beta, "AXTitle").value, AXValue(kBetaTitle));
  };
  everyRead();  // what the set-up left to read
  // Taken after one full round, so that reads still pending from the set-up are not counted
  // against the five rounds that follow.
  const std::uint64_t before = desktop.bytesWritten();
  for (int tick = 0; tick < 5; ++tick) everyRead();
  EXPECT_EQ(desktop.bytesWritten(), before);

  ASSERT_TRUE(minimize(alpha));
  EXPECT_TRUE(waitUntil([this] { return minimized(alpha) == true; }));
  // Shows that the counter does move; if it never did, the equality above would prove nothing.
  EXPECT_GT(desktop.bytesWritten(), before);
}

TEST_F(FakeCodeWindows, ElementsAreEqualByKindAndId) {
  // An element built anew from alpha's id equals alpha, so equality does not depend on where the
  // element came from. The last check reuses the same number as a pid, so only the kind differs.
  EXPECT_TRUE(accessibility.equal(
      alpha, LayerAccessibility::windowElement(static_cast<std::uint32_t>(alpha.token))));
  EXPECT_FALSE(accessibility.equal(alpha, beta));
  EXPECT_FALSE(
      accessibility.equal(accessibility.applicationElement(static_cast<int>(alpha.token)), alpha));
}

}  // namespace
}  // namespace zumi::x11test
