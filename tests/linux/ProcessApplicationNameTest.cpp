// Tests of reading the application name a process runs under, from its installation.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "backends/linux/ProcessApplicationName.h"
#include "backends/posix/PosixBundles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zumi {
namespace {

// Only a non-empty string under that key of a top-level object counts. There is no falling back to
// nameShort, and an array that merely contains the word is no match. Text that does not parse
// gives nothing.
TEST(ProductJson, ApplicationName) {
  struct Case {
    const char* json;
    std::optional<std::string> name;
  } cases[] = {
      {R"({"applicationName":"code","nameShort":"Code"})", "code"},
      {R"({"applicationName":"code-insiders"})", "code-insiders"},
      {R"({"applicationName":""})", std::nullopt},
      {R"({"applicationName":7})", std::nullopt},
      {R"({"nameShort":"Code"})", std::nullopt},
      {R"(["applicationName"])", std::nullopt},
      {"{not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(applicationNameOfProduct(c.json), c.name) << c.json;
}

// A fake /proc whose process 42 runs `executable`.
class ProcessName : public ::testing::Test {
 protected:
  // The entry gets an exe link and nothing else, so the name has to be found from that link alone.
  // Call it once per test, as the link may not exist yet.
  void runs(const std::string& executable) {
    std::filesystem::create_directories(root.path() + "/proc/42");
    std::filesystem::create_symlink(executable, root.path() + "/proc/42/exe");
  }
  // The bundles object here looks at the real disk, so the files must be laid out as in an
  // installation. The execute permission is set separately because a file written through a stream
  // does not get it.
  void install(const std::string& directory, const std::string& product) {
    std::filesystem::create_directories(directory + "/resources/app");
    std::ofstream(directory + "/resources/app/product.json") << product;
    std::ofstream(directory + "/code") << "#!/bin/sh\n";
    std::filesystem::permissions(directory + "/code", std::filesystem::perms::owner_all);
  }
  fake::TempDir root;
  PosixBundles bundles;
};

TEST_F(ProcessName, TheInstallationsApplicationName) {
  install(root.path() + "/VSCode", R"({"applicationName":"code"})");
  runs(root.path() + "/VSCode/code");
  EXPECT_EQ(applicationNameOfProcess(42, bundles, root.path() + "/proc"), "code");
}

TEST_F(ProcessName, WithoutAnInstallationTheExecutablesName) {
  std::filesystem::create_directories(root.path() + "/bin");
  // No file foot is created: the name is the last part of the link's target. Process 43 has no
  // entry at all, and so no name.
  runs(root.path() + "/bin/foot");
  EXPECT_EQ(applicationNameOfProcess(42, bundles, root.path() + "/proc"), "foot");
  EXPECT_EQ(applicationNameOfProcess(43, bundles, root.path() + "/proc"), std::nullopt);
}

}  // namespace
}  // namespace zumi
