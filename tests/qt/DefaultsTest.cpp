// The user defaults in Qt's settings, under the test's temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "backends/qt/QtDefaults.h"

namespace zumi {
namespace {

// Writes settings through one `QtDefaults` and reads them back through the same or a new one,
// which shows that values reach the configuration file rather than staying in the object. Other
// tests write with `QSettings` or straight to the file, as a person or another program might, and
// check how the typed getters read the result. A getter gives an empty optional both for a missing
// value and for one it cannot interpret.
const std::string kKey = "NSStatusItem Preferred Position zumi.catalog.project-strip";

// The tests share one settings file, so it is emptied before and after each of them. `clear()`
// wipes whatever file the environment points at, which is why XDG_CONFIG_HOME must name a
// temporary directory.
class DefaultsFile : public ::testing::Test {
 protected:
  void SetUp() override { QSettings("Zumistrip", "zumistrip").clear(); }
  void TearDown() override { QSettings("Zumistrip", "zumistrip").clear(); }
};

TEST_F(DefaultsFile, ADoubleRoundTripsThroughTheConfigurationDirectory) {
  QtDefaults defaults;
  EXPECT_FALSE(defaults.has(kKey));
  // An absent key must be distinguishable from a stored 0.
  EXPECT_EQ(defaults.doubleValue(kKey), std::nullopt);
  defaults.setDouble(kKey, 60);
  EXPECT_TRUE(defaults.has(kKey));
  EXPECT_EQ(defaults.doubleValue(kKey), 60.0);
  // A second instance (a later run) reads the file the first one wrote.
  EXPECT_EQ(QtDefaults().doubleValue(kKey), 60.0);
  defaults.setDouble(kKey, 137.5);
  EXPECT_EQ(QtDefaults().doubleValue(kKey), 137.5);
  EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                            QStringLiteral("/Zumistrip/zumistrip.conf")));
}

TEST_F(DefaultsFile, AValueOfAnotherTypeCountsAsPresentButNotAsANumber) {
  QSettings("Zumistrip", "zumistrip").setValue(QString::fromStdString(kKey), "left");
  // Created after the text was stored, so `has` sees the key while the number getter finds nothing
  // it can convert.
  QtDefaults defaults;
  EXPECT_TRUE(defaults.has(kKey));
  EXPECT_EQ(defaults.doubleValue(kKey), std::nullopt);
}

TEST_F(DefaultsFile, AYesOrNoSettingRoundTripsAndReadsHandWrittenForms) {
  const std::string key = "zumi.catalog.agent-notifications";
  QtDefaults defaults;
  EXPECT_EQ(defaults.boolValue(key), std::nullopt);
  defaults.setBool(key, false);
  EXPECT_TRUE(defaults.has(key));
  EXPECT_EQ(QtDefaults().boolValue(key), false);
  defaults.setBool(key, true);
  EXPECT_EQ(QtDefaults().boolValue(key), true);

  struct Case {
    const char* written;
    std::optional<bool> read;
  };
  // Case does not matter, and 1 and 0 are accepted. Other text, including an empty string, counts
  // as no setting rather than as false.
  const Case cases[] = {{"true", true}, {"False", false},      {"1", true},
                        {"0", false},   {"yes", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    QSettings("Zumistrip", "zumistrip").setValue(QString::fromStdString(key), c.written);
    EXPECT_EQ(QtDefaults().boolValue(key), c.read) << c.written;
  }
}

// Another program (an editor, a script) rewrites the file: the next read sees what it wrote.
TEST_F(DefaultsFile, AChangeWrittenToTheFileByAnotherProgramIsReadAtOnce) {
  const std::string key = "zumi.catalog.agent-notifications";
  QtDefaults defaults;
  // Creates the file and its directory, which the plain `QFile` below would not do for the
  // directory.
  defaults.setBool(key, false);
  EXPECT_EQ(defaults.boolValue(key), false);
  const QString path =
      qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Zumistrip/zumistrip.conf");
  // The stored value is false at the start, so each write flips it and a remembered older value
  // would fail every time.
  for (const bool value : {true, false, true}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The key has no group, and `QSettings` keeps such keys under `[General]` in its INI files.
    file.write(value ? "[General]\nzumi.catalog.agent-notifications=true\n"
                     : "[General]\nzumi.catalog.agent-notifications=false\n");
    // Closing flushes the buffered bytes, so the text is in the file before the getter looks.
    file.close();
    EXPECT_EQ(defaults.boolValue(key), value);
  }
}

}  // namespace
}  // namespace zumi
