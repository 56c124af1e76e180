// The command line: options, defaults, standalone and the paths that end start-up.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Checks how the command line turns into start-up values, a support directory or a request for a
// running instance. Tables drive startupValues and remoteRequest, one row per command line; the
// shorter tests call argument, contains and supportDirectory directly. An absent result differs in
// meaning between the tables: in Case the command line is refused, in RequestCase there is merely
// nothing to request.
const std::string kSupport = "/home/ana/.config";
// Begins with the value of kSupport, since startupValues is given that directory and builds the
// default below it; change both together.
const std::string kDefaultDirectory =
    "/home/ana/.config/Code/User/globalStorage/zumi.zumi-project-catalog/windows";

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<StartupValues> expected;  // absent: exit status 2
};

StartupValues values(std::string directory, std::string cli, bool standalone) {
  return {std::move(directory), std::move(cli), standalone};
}

TEST(CommandLine, DecidesStartupValues) {
  const std::string code(kDefaultLauncher);
  // Standalone is expected with --standalone or when no --storage value is found. A trailing
  // --storage counts as not given, while an empty or relative value is refused. In "storage
  // swallows the next option" the value is "--cli", which is not an absolute path. In "first
  // occurrence wins" the relative second value does no harm because it is not used.
  const std::vector<Case> cases = {
      {"no arguments", {"zumistrip"}, values(kDefaultDirectory, code, true)},
      {"storage", {"zumistrip", "--storage", "/tmp/s"}, values("/tmp/s", code, false)},
      {"storage with standalone after",
       {"zumistrip", "--storage", "/tmp/s", "--standalone"},
       values("/tmp/s", code, true)},
      {"standalone before storage",
       {"zumistrip", "--standalone", "--storage", "/tmp/s"},
       values("/tmp/s", code, true)},
      {"standalone alone", {"zumistrip", "--standalone"}, values(kDefaultDirectory, code, true)},
      {"storage last is absent", {"zumistrip", "--storage"}, values(kDefaultDirectory, code, true)},
      {"relative storage", {"zumistrip", "--storage", "rel/dir"}, std::nullopt},
      {"empty storage", {"zumistrip", "--storage", ""}, std::nullopt},
      {"bare cli name", {"zumistrip", "--storage", "/tmp/s", "--cli", "code"}, std::nullopt},
      {"storage swallows the next option", {"zumistrip", "--storage", "--cli"}, std::nullopt},
      {"cli",
       {"zumistrip", "--cli", "/opt/code/bin/code"},
       values(kDefaultDirectory, "/opt/code/bin/code", true)},
      {"first occurrence wins",
       {"zumistrip", "--storage", "/a", "--storage", "rel"},
       values("/a", code, false)},
      {"no prefix or equals form",
       {"zumistrip", "--storage=/a", "--stor", "/b"},
       values(kDefaultDirectory, code, true)},
      {"other arguments ignored",
       {"zumistrip", "-psn_0_1", "x"},
       values(kDefaultDirectory, code, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StartupValues> got = startupValues(c.arguments, kSupport);
    // Must be fatal: the comparisons below dereference `expected`, which is present only if this
    // holds.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->directory, c.expected->directory);
    EXPECT_EQ(got->cli, c.expected->cli);
    EXPECT_EQ(got->standalone, c.expected->standalone);
  }
}

TEST(CommandLine, ArgumentScansFromTheProgramPath) {
  // The scan includes element 0, so an option in the place of the program path is found.
  // remoteRequest differs, as the last row of its table shows.
  EXPECT_EQ(argument({"--cli", "/x"}, "--cli"), "/x");
  EXPECT_EQ(argument({"a", "--cli"}, "--cli"), std::nullopt);
  EXPECT_TRUE(contains({"a", "--standalone"}, "--standalone"));
  EXPECT_FALSE(contains({"a", "--standalone=1"}, "--standalone"));
}

TEST(CommandLine, SupportDirectoryFollowsXdg) {
  EXPECT_EQ(supportDirectory("/x/conf", "/home/a"), "/x/conf");
  EXPECT_EQ(supportDirectory(nullptr, "/home/a"), "/home/a/.config");
  // A relative value is ignored just like an unset or empty one, and the slash that ends the home
  // directory is not doubled.
  EXPECT_EQ(supportDirectory("relative", "/home/a/"), "/home/a/.config");
  EXPECT_EQ(supportDirectory("", "/home/a"), "/home/a/.config");
}

struct RequestCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<RemoteRequest> expected;
};

TEST(CommandLine, RequestsForTheRunningInstance) {
  // Folders come back normalised: "/work/api/" loses its final slash, and "../web/./src" taken
  // from "/home/ana/projects" becomes "/home/ana/web/src". An --open without a folder is still a
  // request, with an empty argument.
  const RequestCase cases[] = {
      {"none", {"zumistrip", "--storage", "/tmp/s"}, std::nullopt},
      {"the jump", {"zumistrip", "--next-waiting"}, RemoteRequest{"NextWaiting", ""}},
      {"beside other options",
       {"zumistrip", "--storage", "/tmp/s", "--next-waiting"},
       RemoteRequest{"NextWaiting", ""}},
      {"an absolute folder",
       {"zumistrip", "--open", "/work/api/"},
       RemoteRequest{"Open", "/work/api"}},
      {"a relative folder, from the working directory",
       {"zumistrip", "--open", "../web/./src"},
       RemoteRequest{"Open", "/home/ana/web/src"}},
      {"the first request wins",
       {"zumistrip", "--open", "/a", "--next-waiting"},
       RemoteRequest{"Open", "/a"}},
      {"open without a folder", {"zumistrip", "--open"}, RemoteRequest{"Open", ""}},
      {"the program's own path does not count", {"--next-waiting"}, std::nullopt},
  };
  for (const RequestCase& c : cases) {
    EXPECT_EQ(remoteRequest(c.arguments, "/home/ana/projects"), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zumi
