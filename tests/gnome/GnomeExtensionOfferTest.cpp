// Turning the extension on from the trust row, against a stand-in of the shell's own
// org.gnome.Shell.Extensions on a private bus, with the extension's files in a temporary place.
#include "backends/gnome/GnomeExtensionOffer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "FakeGnomeShell.h"

namespace zumi {
namespace {

using test::FakeGnomeShell;

class GnomeExtensionOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.isValid());
    // The only places the offer looks for the extension's files.
    qputenv("XDG_DATA_HOME", data_.filePath("home").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data_.filePath("system").toLocal8Bit());
    shell_ = std::make_unique<FakeGnomeShell>();
  }
  void TearDown() override {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  }

  void installFiles() {
    const QString folder = data_.filePath("system/gnome-shell/extensions/zumistrip@zumistrip");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile metadata(folder + "/metadata.json");
    ASSERT_TRUE(metadata.open(QIODevice::WriteOnly));
    metadata.write(R"({"uuid": "zumistrip@zumistrip"})");
  }

  // Runs the offer in a Wayland session; the texts it showed and whether it turned it on.
  std::pair<std::vector<std::string>, bool> offer() {
    std::vector<std::string> shown;
    GnomeExtensionOffer offer([&](const std::string& text) { shown.push_back(text); }, true);
    const bool enabled = offer.offer();
    return {shown, enabled};
  }

  QTemporaryDir data_;
  std::unique_ptr<FakeGnomeShell> shell_;
};

bool says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(GnomeExtensionOfferTest, AnInstalledExtensionThatIsOffIsExplainedOnceThenTurnedOn) {
  installFiles();
  shell_->serveShellExtensions(2);
  const auto [shown, enabled] = offer();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_TRUE(says(shown[0], "включит его сейчас"));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(shell_->requests(), std::vector<std::string>{"EnableExtension zumistrip@zumistrip"});
}

TEST_F(GnomeExtensionOfferTest, FilesTheRunningShellHasNotReadNeedANewLogIn) {
  installFiles();
  shell_->serveShellExtensions(std::nullopt);
  const auto [shown, enabled] = offer();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_TRUE(says(shown[0], "нового входа"));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(shell_->requests().empty());
}

TEST_F(GnomeExtensionOfferTest, WithoutTheFilesItSaysHowToInstall) {
  for (const bool shellRuns : {false, true}) {
    if (shellRuns) shell_->serveShellExtensions(std::nullopt);
    const auto [shown, enabled] = offer();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(says(shown[0], "apt install")) << shellRuns;
    EXPECT_FALSE(enabled);
  }
  EXPECT_TRUE(shell_->requests().empty());
}

}  // namespace
}  // namespace zumi
