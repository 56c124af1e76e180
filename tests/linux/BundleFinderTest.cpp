// Tests of finding an executable's bundle, and of what the finder remembers between listings.
#include "backends/linux/BundleFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeBundles.h"
#include "TempDir.h"

namespace zumi {
namespace {

namespace fs = std::filesystem;

// Bundles as declared by the test, counting how often the disk would have been looked at.
class CountingBundles final : public Bundles {
 public:
  bool isBundle(const std::string& directory) override {
    ++looks;
    return declared.isBundle(directory);
  }
  std::optional<std::string> executable(const std::string& bundle) override {
    return declared.executable(bundle);
  }
  std::string ownVersion() override { return declared.ownVersion(); }

  fake::FakeBundles declared;
  int looks = 0;
};

class Finder : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle = fs::canonical(directory.path()).string() + "/vscode";
    fs::create_directories(bundle + "/bin");
    executable = bundle + "/code";
    std::ofstream(executable) << "one";
    std::ofstream(bundle + "/bin/tool") << "";
    bundles.declared.add(bundle, executable);
  }

  struct Answer {
    std::optional<std::string> bundle;
    int looks = 0;  // at the disk, to give it
  };
  Answer ask(const std::string& path) {
    const int before = bundles.looks;
    std::optional<std::string> found = finder.bundleOf(path);
    return Answer{std::move(found), bundles.looks - before};
  }

  // Puts a new file at `path` as an update does: written beside it, then renamed over it.
  static void replace(const std::string& path) {
    std::ofstream(path + ".new") << "two";
    fs::rename(path + ".new", path);
  }

  fake::TempDir directory;
  CountingBundles bundles;
  BundleFinder finder{bundles};
  std::string bundle;
  std::string executable;
};

TEST_F(Finder, FindsTheBundleOnlyForItsOwnExecutable) {
  EXPECT_EQ(finder.bundleOf(executable), bundle);
  EXPECT_EQ(finder.bundleOf(bundle + "/bin/tool"), std::nullopt);
  EXPECT_EQ(finder.bundleOf("relative/code"), std::nullopt);
  EXPECT_EQ(finder.bundleOf(directory.file("elsewhere")), std::nullopt);
}

TEST_F(Finder, RemembersAnAnswerWhileTheFileStaysTheSame) {
  ASSERT_EQ(finder.bundleOf(executable), bundle);
  finder.endListing();
  const Answer again = ask(executable);
  EXPECT_EQ(again.bundle, bundle);
  EXPECT_EQ(again.looks, 0);
}

TEST_F(Finder, LooksAgainWhenAnotherFileTakesThePath) {
  const std::string tool = bundle + "/bin/tool";
  ASSERT_EQ(finder.bundleOf(tool), std::nullopt);
  // An update makes the tool the bundle's executable.
  bundles.declared.executables[bundle] = tool;
  finder.endListing();
  EXPECT_EQ(finder.bundleOf(tool), std::nullopt) << "the same file keeps its answer";
  replace(tool);
  EXPECT_EQ(finder.bundleOf(tool), std::nullopt) << "an answer stands for the whole listing";
  finder.endListing();
  EXPECT_EQ(finder.bundleOf(tool), bundle);
}

TEST_F(Finder, ForgetsExecutablesNoLongerAskedAbout) {
  ASSERT_EQ(finder.bundleOf(executable), bundle);
  finder.endListing();  // asked about in this listing: kept
  finder.endListing();  // not asked about in this one: forgotten
  const Answer again = ask(executable);
  EXPECT_EQ(again.bundle, bundle);
  EXPECT_GT(again.looks, 0);
}

TEST_F(Finder, AnExecutableThatIsGoneIsNeverRemembered) {
  // The kernel still names the file a process runs after it was removed.
  const std::string gone = bundle + "/gone";
  EXPECT_EQ(finder.bundleOf(gone), std::nullopt);
  bundles.declared.executables[bundle] = gone;
  const Answer again = ask(gone);
  EXPECT_EQ(again.bundle, bundle);
  EXPECT_GT(again.looks, 0);
}

}  // namespace
}  // namespace zumi
