// Finding the VS Code bundle from the launcher path, and the running VS Code, on real
// directories with symbolic links.
#include "interaction/EditorLookup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fakes/FakeBundles.h"
#include "fakes/FakeRunningApplication.h"
#include "fakes/TempDir.h"

namespace zumi {
namespace {

namespace fs = std::filesystem;

// Files that only resolve symbolic links, through the file system; nothing else is asked here.
class ResolvingFiles final : public Files {
 public:
  std::optional<std::vector<std::string>> list(const std::string&) override { return {}; }
  std::optional<std::string> read(const std::string&) override { return {}; }
  std::optional<std::string> readAtMost(const std::string&, std::size_t) override { return {}; }
  // The file operations that the lookup does not need fail or return nothing, so a test would
  // notice if it came to depend on one of them.
  Status writeAtomic(const std::string&, std::string_view) override {
    return Status::failure("read-only");
  }
  bool remove(const std::string&) override { return false; }
  Status createDirectories(const std::string&) override { return Status::failure("read-only"); }
  bool exists(const std::string&) override { return false; }
  bool isExecutable(const std::string&) override { return false; }
  std::string resolveSymlinks(const std::string& path) override {
    std::error_code error;
    // canonical needs the path to exist. On an error the path is handed back unchanged, and the
    // lookup then works with it as given.
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
  }
};

class EditorLookupTest : public testing::Test {
 protected:
  void SetUp() override {
    // The temporary directory may itself lie behind a link, as /var does on macOS. Without
    // resolving it first, the expected paths would differ from the resolved ones.
    root = ResolvingFiles().resolveSymlinks(dir.path());
    macApp = root + "/Applications/Visual Studio Code.app";
    macLauncher = macApp + "/Contents/Resources/app/bin/code";
    linuxApp = root + "/usr/share/code";
    linuxLauncher = linuxApp + "/bin/code";
    // The launchers are real files because links to them can be resolved only if they exist. The
    // two layouts differ in depth: the bundle is five levels above the first launcher and two
    // above the second.
    makeFile(macLauncher);
    makeFile(linuxLauncher);
    bundles.add(macApp);
    bundles.add(linuxApp);
  }

  static void makeFile(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
  }
  void link(const std::string& target, const std::string& at) {
    fs::create_directories(fs::path(at).parent_path());
    fs::create_symlink(target, at);
  }
  std::string bundleOf(const std::string& cli) { return editorBundle(files, bundles, cli); }

  fake::TempDir dir;
  ResolvingFiles files;
  fake::FakeBundles bundles;
  std::string root, macApp, macLauncher, linuxApp, linuxLauncher;
};

TEST_F(EditorLookupTest, LauncherInsideTheBundle) {
  EXPECT_EQ(bundleOf(macLauncher), macApp);
  EXPECT_EQ(bundleOf(linuxLauncher), linuxApp);
}

// The parents of a link are not the bundle, so walking up from the link itself would miss it.
TEST_F(EditorLookupTest, LinksAreResolvedBeforeTheWalk) {
  link(macLauncher, root + "/usr/local/bin/code");
  EXPECT_EQ(bundleOf(root + "/usr/local/bin/code"), macApp);
  // A relative target counts from the link's own directory: usr/bin plus ../share/code/bin/code
  // gives usr/share/code/bin/code.
  link("../share/code/bin/code", root + "/usr/bin/code");
  EXPECT_EQ(bundleOf(root + "/usr/bin/code"), linuxApp);
  // Here the link is a directory in the middle of the path, not the launcher itself.
  link(macApp + "/Contents", root + "/contents-link");
  EXPECT_EQ(bundleOf(root + "/contents-link/Resources/app/bin/code"), macApp);
}

// "/" is the answer when no bundle is found. Relative and empty paths must end there too, and not
// loop.
TEST_F(EditorLookupTest, LauncherOutsideAnyBundleEndsAtTheRoot) {
  makeFile(root + "/opt/tools/code");
  EXPECT_EQ(bundleOf(root + "/opt/tools/code"), "/");
  EXPECT_EQ(bundleOf("relative/code"), "/");
  EXPECT_EQ(bundleOf(""), "/");
}

TEST_F(EditorLookupTest, PathThatCannotBeResolvedIsWalkedAsGiven) {
  bundles.add("/missing/Code.app");
  EXPECT_EQ(bundleOf("/missing/Code.app/Contents/Resources/app/bin/code"), "/missing/Code.app");
}

// "/" is its own parent, and a name without a slash goes to "/" as well, so repeated steps upwards
// come to an end. A trailing slash is dropped before the last component: "/a/b/" gives "/a".
TEST(ParentPath, RemovesTheLastComponent) {
  EXPECT_EQ(parentPath("/a/b/c"), "/a/b");
  EXPECT_EQ(parentPath("/a/b/"), "/a");
  EXPECT_EQ(parentPath("/a"), "/");
  EXPECT_EQ(parentPath("/"), "/");
  EXPECT_EQ(parentPath("a"), "/");
  EXPECT_EQ(parentPath(""), "/");
}

// The entries before the match cover each reason to pass one over: null, another bundle, no bundle
// path, and already terminated. Two live ones then match, and the earlier in the list, 13, wins.
TEST_F(EditorLookupTest, RunningEditorIsTheFirstLiveOneOfTheBundle) {
  auto other = std::make_shared<fake::FakeRunningApplication>(10, root + "/Other.app");
  auto noBundle = std::make_shared<fake::FakeRunningApplication>(11, std::nullopt);
  auto ended = std::make_shared<fake::FakeRunningApplication>(12, macApp);
  ended->terminated = true;
  auto editor = std::make_shared<fake::FakeRunningApplication>(13, macApp);
  auto second = std::make_shared<fake::FakeRunningApplication>(14, macApp);
  const std::vector<std::shared_ptr<RunningApplication>> running = {nullptr, other,  noBundle,
                                                                    ended,   editor, second};
  EXPECT_EQ(findRunningEditor(running, macApp, files), editor);
  EXPECT_EQ(findRunningEditor(running, linuxApp, files), nullptr);
  EXPECT_EQ(findRunningEditor({}, macApp, files), nullptr);
}

TEST_F(EditorLookupTest, RunningEditorBundleLinksAreResolved) {
  link(linuxApp, root + "/opt/code-link");
  // The application reports a link with a trailing slash, so comparing the text alone would not
  // find it.
  auto editor = std::make_shared<fake::FakeRunningApplication>(20, root + "/opt/code-link/");
  EXPECT_EQ(findRunningEditor({editor}, linuxApp, files), editor);
}

}  // namespace
}  // namespace zumi
