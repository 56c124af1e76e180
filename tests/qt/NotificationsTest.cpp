// Notices on the freedesktop notification service: the Notify arguments a notice becomes, and a
// program without a session bus that is told each notice failed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "backends/qt/QtNotifications.h"

namespace zumi {
namespace {

// The arguments are the fields that decide hints and expiry; the rest is fixed. The key is "/p/a",
// so a test that needs a second, distinct notice has to change it.
Notice notice(bool persistent, std::string category, std::string soundName) {
  Notice result;
  result.key = "/p/a";
  result.appName = "Zumistrip";
  result.summary = "a";
  result.body = "b";
  result.actions = {{"default", "Открыть"}, {"mute", "Не уведомлять"}};
  result.category = std::move(category);
  result.desktopEntry = "zumistrip";
  result.soundName = std::move(soundName);
  result.persistent = persistent;
  return result;
}

TEST(NotifyArguments, HintsActionsAndExpiry) {
  const Notice waiting = notice(true, "im.received", "message-new-instant");
  const QVariantMap hints = noticeHints(waiting);
  EXPECT_EQ(hints.value("category").toString(), "im.received");
  EXPECT_EQ(hints.value("desktop-entry").toString(), "zumistrip");
  EXPECT_EQ(hints.value("sound-name").toString(), "message-new-instant");
  // Presence is checked first because value() on a missing key gives an invalid QVariant, whose
  // toBool() is false as well. The type is checked too, since D-Bus sends a variant together with
  // its type.
  ASSERT_TRUE(hints.contains("transient"));
  EXPECT_EQ(hints.value("transient").typeId(), QMetaType::Bool);
  EXPECT_FALSE(hints.value("transient").toBool());
  // In the notification protocol 0 means the notice never expires and -1 leaves the time to the
  // server.
  EXPECT_EQ(noticeExpiry(waiting), 0);
  // The pairs are flattened into one list, each identifier followed by its label, which is the
  // form Notify takes.
  EXPECT_EQ(noticeActions(waiting), (QStringList{"default", "Открыть", "mute", "Не уведомлять"}));

  // Empty fields send no hint; the server's own expiry applies.
  const Notice stopped = notice(false, "", "");
  // Comparing the whole key list also shows that a notice that is not persistent carries no
  // "transient" hint at all, rather than one set to true.
  EXPECT_EQ(noticeHints(stopped).keys(), QStringList{"desktop-entry"});
  EXPECT_EQ(noticeExpiry(stopped), -1);
}

// DBUS_SESSION_BUS_ADDRESS set for one test, and restored after it.
class NoSessionBus : public ::testing::Test {
 protected:
  // saved_ stays empty when the variable was not set, so that TearDown can tell "unset" from "set
  // to an empty value" and remove it again.
  void SetUp() override {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
      saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // Nothing creates "no-bus" in the fresh temporary directory, so there is no socket to connect
    // to. This runs before the test body constructs QtNotifications.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QByteArray("unix:path=") + dir_.filePath("no-bus").toLocal8Bit());
  }
  void TearDown() override {
    if (saved_) {
      qputenv("DBUS_SESSION_BUS_ADDRESS", *saved_);
    } else {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  QTemporaryDir dir_;
  std::optional<QByteArray> saved_;
};

TEST_F(NoSessionBus, EveryPostIsReportedAsFailedAndNothingElseHappens) {
  QtNotifications notifications;
  std::vector<std::uint64_t> failed;
  int other = 0;
  notifications.observe(
      {.replied =
           [&](std::uint64_t token, std::optional<std::uint32_t> id, const std::string&) {
             // A reply with an id would mean a server took the notice, so it counts among the
             // events that must not happen.
             if (id) ++other;
             failed.push_back(token);
           },
       .overdue = [&](std::uint64_t) { ++other; },
       .actionInvoked = [&](std::uint32_t, const std::string&, const std::string&) { ++other; },
       .closed = [&](std::uint32_t, const std::string&) { ++other; },
       .ownerChanged = [&](const std::string&) { ++other; }});
  notifications.post(1, notice(true, "im.received", ""), 0);
  Notice second = notice(false, "", "");
  second.key = "/p/b";
  notifications.post(2, second, 7);
  notifications.close(7);
  // The test runs no event loop, so both failures must have been reported by the time these calls
  // returned, once each and in posting order. close(7) adds no event of its own.
  EXPECT_EQ(failed, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace zumi
