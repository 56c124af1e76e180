// Paths in the storage directory.
#include "protocol/StorageFiles.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Checks that a slash is added only when the directory does not already end in one, so `/a/b`,
// `/a/b/` and the root each give a single separator.
TEST(PathIn, JoinsWithOneSlash) {
  EXPECT_EQ(pathIn("/a/b", kControlFile), "/a/b/.menubar-control.json");
  EXPECT_EQ(pathIn("/a/b/", kHeartbeatFile), "/a/b/.menubar-heartbeat.json");
  EXPECT_EQ(pathIn("/", kLockFile), "/.menubar.lock");
  EXPECT_EQ(pathIn("/a", "w.json"), "/a/w.json");
  // The name is put together first; `pathIn` only joins it to the directory.
  EXPECT_EQ(
      pathIn("/a", std::string(kCreateRequestPrefix) + "w1.json" + std::string(kResultSuffix)),
      "/a/.menubar-create-w1.json.result");
}

}  // namespace
}  // namespace zumi
