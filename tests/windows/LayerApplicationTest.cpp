// Tests of running applications whose windows are a fake window layer's: hidden and active
// states, unhiding, and activation with its settle wait.
#include <gtest/gtest.h>

#include <numeric>

#include "FakeRunningApplication.h"
#include "FakeWindowLayer.h"
#include "windows/LayerApplication.h"

namespace zumi {
namespace {

constexpr int kRunningEditorPid = 4242;

class Application : public ::testing::Test {
 protected:
  LayerApplication& editor() { return *static_cast<LayerApplication*>(applications.front().get()); }
  double waited() const { return std::accumulate(layer.waits.begin(), layer.waits.end(), 0.0); }

  fake::FakeWindowLayer layer;
  LayerAccessibility accessibility{layer};
  std::shared_ptr<fake::FakeRunningApplication> process =
      std::make_shared<fake::FakeRunningApplication>(kRunningEditorPid, "/opt/code");
  std::vector<std::shared_ptr<RunningApplication>> applications =
      withWindows({process}, accessibility);
};

TEST_F(Application, TheProcessAnswersForItself) {
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(editor().pid(), kRunningEditorPid);
  EXPECT_EQ(editor().bundlePath(), "/opt/code");
  EXPECT_FALSE(editor().isTerminated());
  process->terminated = true;
  EXPECT_TRUE(editor().isTerminated());
}

TEST_F(Application, HiddenAndActiveFollowItsWindows) {
  const struct {
    const char* name;
    std::vector<LayerWindow> windows;
    bool hidden;
    bool active;
  } cases[] = {
      {"no windows", {}, false, false},
      {"one shown, active", {{.id = 1, .pid = kRunningEditorPid, .active = true}}, false, true},
      {"another's window is active",
       {{.id = 1, .pid = kRunningEditorPid}, {.id = 2, .pid = 7, .active = true}},
       false,
       false},
      {"one of two minimised",
       {{.id = 1, .pid = kRunningEditorPid, .minimized = true},
        {.id = 2, .pid = kRunningEditorPid}},
       false,
       false},
      // A window just minimised can stay the active one until the desktop moves the focus.
      {"all minimised, one still active",
       {{.id = 1, .pid = kRunningEditorPid, .minimized = true, .active = true},
        {.id = 2, .pid = kRunningEditorPid, .minimized = true}},
       true,
       false},
  };
  for (const auto& c : cases) {
    layer.shown = c.windows;
    EXPECT_EQ(editor().isHidden(), c.hidden) << c.name;
    EXPECT_EQ(editor().isActive(), c.active) << c.name;
  }
  layer.status = LayerStatus::unreachable;  // a layer that cannot be read shows no windows
  EXPECT_FALSE(editor().isHidden());
  EXPECT_FALSE(editor().isActive());
}

TEST_F(Application, ActivateWaitsForTheApplicationsOwnActivationFirst) {
  layer.shown = {{.id = 1, .pid = kRunningEditorPid}, {.id = 2, .pid = kRunningEditorPid}};
  // The editor activates its second window itself while the first wait runs.
  layer.onWait = [this] {
    layer.shown[1].active = true;
    return true;
  };
  EXPECT_TRUE(editor().activate());
  EXPECT_TRUE(layer.requests.empty());
  EXPECT_EQ(layer.waits.size(), 1u);
  EXPECT_LE(layer.waits.front(), LayerApplication::kSettleSec);
}

TEST_F(Application, ActivateRequestsTheFirstWindowOnceTheSettleTimeHasPassed) {
  layer.shown = {{.id = 1, .pid = kRunningEditorPid, .minimized = true},
                 {.id = 2, .pid = kRunningEditorPid, .minimized = true},
                 {.id = 3, .pid = 7, .active = true}};
  accessibility.setMessagingTimeout(accessibility.applicationElement(kRunningEditorPid), 0.7);
  EXPECT_TRUE(editor().isHidden());
  EXPECT_TRUE(editor().unhide());
  EXPECT_EQ(layer.requests, (std::vector<fake::FakeWindowLayer::Request>{{"activate", 1, 0.7}}));
  // The waits together took the settle time, and the layer was waited on, not slept through.
  EXPECT_FALSE(layer.waits.empty());
  EXPECT_LE(waited(), LayerApplication::kSettleSec + 1e-9);
  EXPECT_TRUE(editor().isActive());
  EXPECT_FALSE(editor().isHidden());

  // Already active: nothing more is sent, and unhiding a shown application sends nothing.
  EXPECT_TRUE(editor().activate());
  EXPECT_TRUE(editor().unhide());
  EXPECT_EQ(layer.requests.size(), 1u);
}

TEST_F(Application, RequestsThatFailOrFindNothingAreRefused) {
  EXPECT_FALSE(editor().activate());  // no windows
  EXPECT_FALSE(editor().unhide());
  layer.shown = {{.id = 1, .pid = kRunningEditorPid, .minimized = true}};
  layer.honoured = false;
  EXPECT_TRUE(editor().activate());  // sent, though the desktop did nothing
  layer.status = LayerStatus::unreachable;
  EXPECT_FALSE(editor().activate());
  layer.status = LayerStatus::ok;
  process->terminated = true;
  EXPECT_FALSE(editor().activate());
  EXPECT_FALSE(editor().unhide());
  EXPECT_FALSE(editor().isActive());
  EXPECT_FALSE(editor().isHidden());
  EXPECT_EQ(layer.requests.size(), 1u);
}

}  // namespace
}  // namespace zumi
