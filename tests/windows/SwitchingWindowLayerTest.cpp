// The window layer that stands for whichever backend serves now.
#include "windows/SwitchingWindowLayer.h"

#include <gtest/gtest.h>

#include "FakeWindowLayer.h"
#include "windows/LayerAccessibility.h"

namespace zumi {
namespace {

TEST(SwitchingWindowLayer, CallsGoToTheLayerInUseAndASwitchCountsAsAChange) {
  fake::FakeWindowLayer extension;
  fake::FakeWindowLayer ewmh;
  extension.shown = {{.id = 7, .appId = "code", .pid = 41, .title = "alpha", .minimized = true}};
  ewmh.shown = {{.id = 90, .appId = "code", .pid = 41, .title = "alpha"}};
  SwitchingWindowLayer layer(extension);
  int changes = 0;
  layer.setChangeHandler([&] { ++changes; });
  LayerAccessibility accessibility(layer);

  const AXElement editor = accessibility.applicationElement(41);
  EXPECT_EQ(accessibility.copyAttribute(editor, "AXWindows").value,
            AXValue(std::vector{LayerAccessibility::windowElement(7)}));
  EXPECT_EQ(accessibility.performRaise(LayerAccessibility::windowElement(7)), kAXSuccess);
  ASSERT_EQ(extension.requests.size(), 1U);
  extension.changed();
  EXPECT_EQ(changes, 1);

  // The extension went away: EWMH serves, and only it wakes the program.
  layer.use(ewmh);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(accessibility.copyAttribute(editor, "AXWindows").value,
            AXValue(std::vector{LayerAccessibility::windowElement(90)}));
  EXPECT_FALSE(extension.changed);
  ewmh.changed();
  EXPECT_EQ(changes, 3);
  ewmh.status = LayerStatus::unavailable;
  ewmh.explanation = "нет оконного менеджера";
  EXPECT_EQ(layer.availability().explanation, "нет оконного менеджера");
  EXPECT_EQ(layer.activate(90, 0.2), LayerStatus::unavailable);

  // Once the layer stands for another service, the elements of the old one are let go: the next
  // trust check says no, once.
  ewmh.status = LayerStatus::ok;
  accessibility.layerReplaced();
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_TRUE(accessibility.isTrusted());

  // Using the layer in use again is no change.
  layer.use(ewmh);
  EXPECT_EQ(changes, 3);
  layer.use(extension);
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(ewmh.changed);
}

}  // namespace
}  // namespace zumi
