// Tests of listing running applications from a /proc tree that the test builds.
//
// Which processes count as applications, their bundles, their order, and when they count as
// terminated.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FakeBundles.h"
#include "TempDir.h"
#include "backends/linux/ProcRunningApplications.h"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string statLine(char state, int startTime) {
  // The pid and command are the same in every line. The listing still tells the processes apart,
  // because the pid comes from the name of the entry's directory.
  std::string line = "1 (code) "s + state;
  for (int field = 4; field < 22; ++field) line += " 0";
  return line + " " + std::to_string(startTime) + " 0\n";
}

// The bundle holds two files, but only code is declared as its executable, so helper stands for a
// program that lies in a bundle without being its application. The pid lists compared in the tests
// come from pidsOf, which checks the bundle path on the way.
class ProcListing : public ::testing::Test {
 protected:
  void SetUp() override {
    root = directory.file("proc");
    // Made canonical because pidsOf compares this text with the path the listing reports, and the
    // temporary directory may itself be reached through a link.
    bundle = fs::canonical(directory.path()).string() + "/vscode";
    fs::create_directories(root);
    fs::create_directories(bundle + "/bin");
    std::ofstream(bundle + "/code") << "";
    std::ofstream(bundle + "/helper") << "";
    bundles.add(bundle, bundle + "/code");
  }

  // A process entry; `executable` empty: no exe link, as for kernel threads.
  void process(int pid, const std::string& executable, const std::string& commandLine,
               const std::string& environment = "HOME=/home/u\0"s, char state = 'S') {
    // Call this once for a pid, or remove its entry first: the text files would be overwritten,
    // but creating the exe link throws when one exists.
    const std::string entry = root + "/" + std::to_string(pid);
    fs::create_directories(entry);
    // The start time is ten times the pid, so process 62 starts at 620. Tests that rewrite a stat
    // file use this to keep a process the same or to make it another one.
    std::ofstream(entry + "/stat") << statLine(state, pid * 10);
    std::ofstream(entry + "/cmdline") << commandLine;
    std::ofstream(entry + "/environ") << environment;
    // The target need not exist, which allows links to a path with the deleted mark.
    if (!executable.empty()) fs::create_symlink(executable, entry + "/exe");
    // The load line names whichever process was created last, not the highest pid: adding 20 after
    // 150 leaves it at 20.
    started(pid);
  }

  // The kernel's load line names the process created last.
  void started(int pid) {
    std::ofstream(root + "/loadavg") << "0.00 0.01 0.05 1/90 " << pid << "\n";
  }

  std::vector<int> pidsOf(const std::vector<std::shared_ptr<RunningApplication>>& applications) {
    std::vector<int> pids;
    for (const auto& application : applications) {
      // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
      EXPECT_EQ(application->bundlePath(), bundle);
      pids.push_back(application->pid());
    }
    return pids;
  }

  // A full walk, as a fresh listing makes it.
  std::vector<int> listedPids() { return pidsOf(runningApplications(bundles, root)); }

  // The process `pid` runs another executable now, as after exec (same start time).
  void exec(int pid, const std::string& executable, const std::string& commandLine) {
    // The stat file and the load line stay untouched, so neither shows that the program changed.
    // Only the exe link and the command line do.
    const std::string entry = root + "/" + std::to_string(pid);
    fs::remove(entry + "/exe");
    fs::create_symlink(executable, entry + "/exe");
    std::ofstream(entry + "/cmdline") << commandLine;
  }

  fake::TempDir directory;
  fake::FakeBundles bundles;
  std::string root;
  std::string bundle;
};

TEST_F(ProcListing, ListsOnlyMainProcessesOfBundleExecutablesInPidOrder) {
  // The entries are created out of order, and the expected order is numeric: sorted as text, 300
  // would come before 32. Left out are 26 as a helper, 27 as Node.js, 28 as not the bundle's
  // executable, 29 as outside any bundle, 30 as a zombie and 31 for having no exe link. 32 stays,
  // because the deleted mark is dropped before its bundle is looked up.
  process(300, bundle + "/code", bundle + "/code\0--window\0/p\0"s);
  process(25, bundle + "/code", bundle + "/code\0"s);
  process(26, bundle + "/code", bundle + "/code\0--type=renderer\0"s);
  process(27, bundle + "/code", bundle + "/code\0cli.js\0"s, "ELECTRON_RUN_AS_NODE=1\0"s);
  process(28, bundle + "/helper", bundle + "/helper\0"s);
  process(29, "/usr/bin/env", "/usr/bin/env\0"s);
  process(30, bundle + "/code", bundle + "/code\0"s, ""s, 'Z');
  process(31, "", "");
  process(32, bundle + "/code (deleted)", bundle + "/code\0"s);
  // Directories whose names are not pids, as the real /proc has too.
  fs::create_directories(root + "/self");
  fs::create_directories(root + "/sys");

  EXPECT_EQ(listedPids(), (std::vector<int>{25, 32, 300}));
}

TEST_F(ProcListing, ExecutableReachedThroughALinkedDirectoryFindsTheBundle) {
  const std::string link = directory.file("linked");
  fs::create_directory_symlink(bundle, link);
  // The exe link goes through the linked directory, yet pidsOf expects the real path of the
  // bundle, so the link has to be resolved on the way.
  process(40, link + "/code", link + "/code\0"s);
  EXPECT_EQ(listedPids(), std::vector<int>{40});
}

TEST_F(ProcListing, EntryWithoutStatOrCommandLineIsSkipped) {
  process(50, bundle + "/code", bundle + "/code\0"s);
  process(51, bundle + "/code", bundle + "/code\0"s);
  // A process can end while its entry is being read, so one missing file must drop that entry and
  // not fail the listing.
  fs::remove(root + "/50/stat");
  fs::remove(root + "/51/cmdline");
  EXPECT_EQ(listedPids(), std::vector<int>{});
}

TEST_F(ProcListing, TerminatedWhenTheEntryGoesTheProcessEndsOrThePidIsReused) {
  process(60, bundle + "/code", bundle + "/code\0"s);
  process(61, bundle + "/code", bundle + "/code\0"s);
  process(62, bundle + "/code", bundle + "/code\0"s);
  process(63, bundle + "/code", bundle + "/code\0"s);
  // The objects are made before the tree changes, so isTerminated has to look at the entry again
  // instead of answering from the listing.
  const auto applications = runningApplications(bundles, root);
  ASSERT_EQ(applications.size(), 4U);

  fs::remove_all(root + "/61");
  // The start time is still the 620 that process wrote, so only the state Z can tell that 62 has
  // ended.
  std::ofstream(root + "/62/stat") << statLine('Z', 620);
  // Here the state is fine and only the start time differs, 999 instead of 630.
  std::ofstream(root + "/63/stat") << statLine('S', 999);  // another process with the same pid

  EXPECT_FALSE(applications[0]->isTerminated());
  EXPECT_TRUE(applications[1]->isTerminated());
  EXPECT_TRUE(applications[2]->isTerminated());
  EXPECT_TRUE(applications[3]->isTerminated());
}

TEST_F(ProcListing, TerminatedApplicationIsNeitherActivatedNorUnhidden) {
  process(70, bundle + "/code", bundle + "/code\0"s);
  const auto applications = runningApplications(bundles, root);
  ASSERT_EQ(applications.size(), 1U);
  // The object outlives its process here. All four calls must then answer false.
  fs::remove_all(root + "/70");
  EXPECT_FALSE(applications[0]->activate());
  EXPECT_FALSE(applications[0]->unhide());
  EXPECT_FALSE(applications[0]->isActive());
  EXPECT_FALSE(applications[0]->isHidden());
}

// After each step the remembered list is compared with a full walk of the same tree, so no
// expected pids are written down. The steps build on one another: their order matters, and a step
// may only touch entries that earlier ones left behind.
TEST_F(ProcListing, RememberedListingEqualsAFullWalkWhileProcessesComeAndGo) {
  std::chrono::steady_clock::time_point now{};
  // The clock is the test's own variable, captured by reference, so time passes only where the
  // test adds to it.
  ProcApplicationList remembered(bundles, root, [&] { return now; });
  const std::string code = bundle + "/code";
  // Two steps write a new start time without touching the load line, so reuse of a known pid has
  // to be noticed from the stat file: 100 goes from 1000 to 4242, and 150 from 1500 to 5151. The
  // step that gives 100 to another editor relies on the one before having removed its entry.
  const struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"nothing runs", [] {}},
      {"other processes start",
       [&] {
         process(40, "/usr/bin/env", "/usr/bin/env\0"s);
         process(41, "", "");
       }},
      {"the editor starts", [&] { process(100, code, code + "\0"s); }},
      {"its helpers start",
       [&] {
         process(101, code, code + "\0--type=renderer\0"s);
         process(102, code, code + "\0cli.js\0"s, "ELECTRON_RUN_AS_NODE=1\0"s);
       }},
      {"a second editor", [&] { process(150, code, code + "\0"s); }},
      {"an editor below the first, after the pids wrapped",
       [&] { process(20, code, code + "\0"s); }},
      {"nothing changes", [] {}},
      {"the first editor ends", [&] { fs::remove_all(root + "/100"); }},
      {"another editor takes its pid", [&] { process(100, code, code + "\0"s); }},
      {"and that pid goes to a third editor between two looks",
       [&] { std::ofstream(root + "/100/stat") << statLine('S', 4242); }},
      {"an editor's pid goes to another program",
       [&] {
         std::ofstream(root + "/150/stat") << statLine('S', 5151);
         exec(150, "/usr/bin/env", "/usr/bin/env\0"s);
       }},
      {"an editor turns into a zombie",
       [&] { std::ofstream(root + "/20/stat") << statLine('Z', 200); }},
      {"an update replaces the editor's file",
       [&] { exec(100, code + " (deleted)", code + "\0"s); }},
      {"an editor execs another program", [&] { exec(100, "/usr/bin/env", "/usr/bin/env\0"s); }},
      {"everything ends",
       [&] {
         for (const int pid : {20, 40, 41, 100, 101, 102, 150})
           fs::remove_all(root + "/" + std::to_string(pid));
       }},
  };
  for (const Step& step : steps) {
    step.change();
    now += std::chrono::seconds(2);
    const auto applications = remembered.list();
    EXPECT_EQ(pidsOf(applications), listedPids()) << step.name;
    // This catches what the pid comparison cannot. When pid 100 passes from one editor to another,
    // both lists read the same, but an application object kept from the old process would report
    // itself terminated.
    for (const auto& application : applications) {
      EXPECT_FALSE(application->isTerminated()) << step.name << ": " << application->pid();
    }
  }
}

// /proc is listed again only when the load line names another newest process; without a
// readable load line it is listed every time.
TEST_F(ProcListing, PidsAreListedAgainOnlyWhenAProcessStarted) {
  std::chrono::steady_clock::time_point now{};
  ProcApplicationList remembered(bundles, root, [&] { return now; });
  const std::string code = bundle + "/code";
  process(100, code, code + "\0"s);
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{100});
  process(150, code, code + "\0"s);
  // process has just written 150 into the load line; putting 100 back makes it look as if nothing
  // started, so the entry of 150 goes unseen although it is there.
  started(100);  // as if 150 were not there yet
  now += std::chrono::seconds(2);
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{100});
  started(150);
  now += std::chrono::seconds(2);
  EXPECT_EQ(pidsOf(remembered.list()), (std::vector<int>{100, 150}));
  process(160, code, code + "\0"s);
  // Removed after process wrote it, so 160 can only be found by listing without the load line's
  // help.
  fs::remove(root + "/loadavg");
  now += std::chrono::seconds(2);
  EXPECT_EQ(pidsOf(remembered.list()), (std::vector<int>{100, 150, 160}));
}

TEST_F(ProcListing, AProcessThatBecomesTheEditorByExecIsFoundByTheNextFullWalk) {
  std::chrono::steady_clock::time_point now{};
  ProcApplicationList remembered(bundles, root, [&] { return now; });
  process(40, "/bin/sh", "/bin/sh\0"s);
  // Created after 40, so the load line names 300 from here on. The exec below does not change
  // that, and nothing but the time passed leads to another look at 40.
  process(300, bundle + "/code", bundle + "/code\0"s);
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{300});
  exec(40, bundle + "/code", bundle + "/code\0"s);
  // Advanced by exactly the interval, so a full walk has to be due once it is reached, not only
  // after it.
  now += ProcApplicationList::kFullWalkSec;
  EXPECT_EQ(pidsOf(remembered.list()), (std::vector<int>{40, 300}));
}

// A remembered "not an application" holds only for the process it was given to: a pid the kernel
// handed out since the last listing is looked at again, also after the pids wrapped, and so is a
// pid created while the last listing ran (after the newest process was read).
TEST_F(ProcListing, PidsHandedOutSinceTheLastListingAreLookedAtAgain) {
  const std::string code = bundle + "/code";
  const struct Case {
    const char* name;
    std::function<void()> before;  // the first listing sees pid 40 as a shell
    std::function<void()> after;   // pid 40 is the editor at the second
  } cases[] = {
      {"the pid goes to a new editor after the pids wrapped",
       [&] {
         process(40, "/bin/sh", "/bin/sh\0"s);
         process(300, "/usr/bin/env", "/usr/bin/env\0"s);
       },
       [&] {
         fs::remove_all(root + "/40");
         process(40, code, code + "\0"s);
       }},
      {"the pid was created during the listing and execs the editor",
       [&] {
         process(40, "/bin/sh", "/bin/sh\0"s);
         started(30);  // read before 40 was created
       },
       [&] {
         exec(40, code, code + "\0"s);
         started(41);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case clears the tree itself and starts with a
    // list that remembers nothing.
    fs::remove_all(root);
    fs::create_directories(root);
    std::chrono::steady_clock::time_point now{};
    ProcApplicationList remembered(bundles, root, [&] { return now; });
    c.before();
    EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{});
    c.after();
    now += std::chrono::seconds(2);
    EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{40});
  }
}

// A listing afresh trusts nothing remembered: a process that became the editor by exec since
// the last listing is found at once.
TEST_F(ProcListing, AListingAfreshFindsAnEditorThatAppearedByExec) {
  std::chrono::steady_clock::time_point now{};
  ProcApplicationList remembered(bundles, root, [&] { return now; });
  process(40, "/bin/sh", "/bin/sh\0"s);
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{});
  exec(40, bundle + "/code", bundle + "/code\0"s);
  // The clock has not moved and the load line still names 40, so the plain list keeps its answer
  // that 40 is no application. After listAfresh has found the editor, the plain list must return
  // it as well.
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{});
  EXPECT_EQ(pidsOf(remembered.listAfresh()), std::vector<int>{40});
  EXPECT_EQ(pidsOf(remembered.list()), std::vector<int>{40});
}

}  // namespace
}  // namespace zumi
