// The registry reader and the control file against a real temporary directory, with the fake
// process service deciding which pids live.
#include "protocol/WindowRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "../posix/TestFiles.h"
#include "backends/posix/PosixFiles.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProcesses.h"
#include "fakes/FreshRead.h"
#include "fakes/WatchedFiles.h"
#include "protocol/Decode.h"
#include "protocol/StorageFiles.h"

namespace zumi {
namespace {

using Json = nlohmann::json;
using testing::TempDir;
using testing::writeFile;

// Writes record files into a temporary directory, reads them back through the registry reader and
// compares the ids that survive. A record has to pass by name, size, decoding, age and pid before
// the fake process service is asked whether its process lives, and the tests count those questions
// as well as the results. Later tests keep one cache over several reads to check the byte budget,
// the files put off by it and agreement with a fresh read. The last group covers reading, decoding
// and encoding the control file.
constexpr double kNow = 1700000000000.0;
// The one pid the fixture declares alive. The hand-written JSON in the bad-files test repeats it
// as a literal, so change both together.
constexpr int kLivePid = 777;

// With the defaults a record is one second old and its process lives, so it is accepted; each test
// then spoils one property. The text ends in `}`, which the padding code relies on.
std::string record(const std::string& id, int pid = kLivePid, double time = kNow - 1000) {
  return Json{{"id", id}, {"pid", pid}, {"time", time}, {"target", "file:///" + id}}.dump();
}

std::vector<std::string> idsOf(const std::vector<WindowEntry>& windows) {
  std::vector<std::string> ids;
  for (const auto& window : windows) ids.push_back(window.id);
  return ids;
}

// The directory listing has no fixed order, so tests that are not about order sort before
// comparing.
std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Real files in a new temporary directory for each test, with faked processes and a time passed in
// by the test, so age and liveness do not depend on the machine.
class RegistryReader : public ::testing::Test {
 protected:
  RegistryReader() { processes.alive = {kLivePid}; }
  std::vector<WindowEntry> read(double now = kNow) {
    return fake::freshRead(files, processes, dir.path(), now);
  }
  void put(const std::string& name, const std::string& bytes) { writeFile(dir / name, bytes); }

  TempDir dir;
  PosixFiles files;
  fake::FakeProcesses processes;
};

TEST_F(RegistryReader, EmptyDirectoryGivesNothing) {
  EXPECT_TRUE(read().empty());
}

// A directory that does not exist gives the same empty answer as an empty one, not an error.
TEST_F(RegistryReader, MissingDirectoryGivesNothing) {
  EXPECT_TRUE(fake::freshRead(files, processes, dir / "missing", kNow).empty());
}

TEST_F(RegistryReader, ReadsEveryLiveRecordInListingOrder) {
  for (const char* id : {"a", "b", "c", "d", "e"}) put(std::string(id) + ".json", record(id));
  const auto windows = read();
  // The expected order is taken from a second listing rather than from the alphabet; nothing
  // changes the directory between the two.
  const auto names = files.list(dir.path());
  ASSERT_TRUE(names);
  std::vector<std::string> listed;
  // The ids are single letters, so `c.json` gives `c`.
  for (const auto& name : *names) listed.push_back(name.substr(0, 1));
  EXPECT_EQ(idsOf(windows), listed);
  EXPECT_EQ(windows[0].target, "file:///" + windows[0].id);
}

TEST_F(RegistryReader, OnlyNamesWithExactlyTheJsonExtensionAndNoLeadingDot) {
  // Each file below holds a valid record, so only its name can keep it out.
  put("good.json", record("good"));
  put(".hidden.json", record("hidden"));
  put(".menubar-control.json", record("control"));
  put("upper.JSON", record("upper"));
  put("mixed.Json", record("mixed"));
  put("backup.json.bak", record("backup"));
  put("json", record("bare"));
  put("nodot", record("nodot"));
  put("trailing.json ", record("trailing"));
  put("two.dots..json", record("twodots"));
  EXPECT_EQ(sorted(idsOf(read())), (std::vector<std::string>{"good", "twodots"}));
}

TEST(RegistryName, Table) {
  EXPECT_TRUE(isRegistryName("a.json"));
  EXPECT_TRUE(isRegistryName("a.b.json"));
  // Only the ending and the first character count, so a second dot before the extension does no
  // harm.
  EXPECT_TRUE(isRegistryName("a..json"));
  EXPECT_TRUE(isRegistryName("a b.json"));
  EXPECT_FALSE(isRegistryName(""));
  EXPECT_FALSE(isRegistryName(".json"));
  EXPECT_FALSE(isRegistryName(".a.json"));
  EXPECT_FALSE(isRegistryName("json"));
  EXPECT_FALSE(isRegistryName("a.JSON"));
  EXPECT_FALSE(isRegistryName("a.json.bak"));
  EXPECT_FALSE(isRegistryName("a.jsonx"));
  EXPECT_FALSE(isRegistryName("a.json~"));
  // The dot before the extension is required, not just the letters.
  EXPECT_FALSE(isRegistryName("ajson"));
}

TEST_F(RegistryReader, DirectoryNamedLikeARecordIsSkipped) {
  // The name passes the name check, but there is no file content to read; the entry must not stop
  // the rest from being read.
  std::filesystem::create_directory(dir / "d.json");
  put("good.json", record("good"));
  EXPECT_EQ(idsOf(read()), std::vector<std::string>{"good"});
}

TEST_F(RegistryReader, FifoNamedLikeARecordIsSkippedWithoutBlocking) {
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo((dir / "f.json").c_str(), 0644), 0);
  put("good.json", record("good"));
  ::alarm(10);  // a read that blocks ends the test program instead of hanging it
  const auto windows = read();
  ::alarm(0);
  EXPECT_EQ(idsOf(windows), std::vector<std::string>{"good"});
}

TEST_F(RegistryReader, SymbolicLinkToARecordIsFollowed) {
  // `real.txt` is not a registry name, so the record counts once, through the link. The dangling
  // link is skipped like an unreadable file.
  put("real.txt", record("linked"));
  std::filesystem::create_symlink(dir / "real.txt", dir / "link.json");
  std::filesystem::create_symlink(dir / "missing.txt", dir / "dangling.json");
  EXPECT_EQ(idsOf(read()), std::vector<std::string>{"linked"});
}

// A record counts while its age is at least 0 and below 30000 ms. An age of 29999.5 still passes
// and 30000 does not, while a date half a millisecond ahead is already the future, so times must
// not be rounded to whole milliseconds.
TEST_F(RegistryReader, Freshness) {
  put("age-0.json", record("age-0", kLivePid, kNow));
  put("age-29999.json", record("age-29999", kLivePid, kNow - 29999));
  put("age-29999.5.json", record("age-29999.5", kLivePid, kNow - 29999.5));
  put("age-30000.json", record("age-30000", kLivePid, kNow - 30000));
  put("age-40000.json", record("age-40000", kLivePid, kNow - 40000));
  put("future-1.json", record("future-1", kLivePid, kNow + 1));
  put("future-0.5.json", record("future-0.5", kLivePid, kNow + 0.5));
  EXPECT_EQ(sorted(idsOf(read())), (std::vector<std::string>{"age-0", "age-29999", "age-29999.5"}));
  // Records of the future and the stale ones cost no liveness question.
  EXPECT_EQ(processes.isAliveCalls(), 3u);
}

TEST_F(RegistryReader, PidBelowOneIsSkippedWithoutALivenessQuestion) {
  // The fake would answer yes for 0 and -1, so only the check on the pid itself keeps those
  // records out. POSIX `kill` takes such values as groups of processes, not as one process.
  processes.alive = {0, -1, kLivePid};
  put("zero.json", record("zero", 0));
  put("negative.json", record("negative", -1));
  put("lowest.json", record("lowest", INT32_MIN));
  EXPECT_TRUE(read().empty());
  EXPECT_TRUE(processes.aliveQueries.empty());
}

TEST_F(RegistryReader, DeadPidIsSkippedAndItsFileStays) {
  put("dead.json", record("dead", 999));
  put("live.json", record("live"));
  EXPECT_EQ(idsOf(read()), std::vector<std::string>{"live"});
  EXPECT_TRUE(std::filesystem::exists(dir / "dead.json"));
  // The reader leaves dead records alone: the file must keep its exact bytes, not merely exist.
  EXPECT_EQ(testing::readFile(dir / "dead.json"), record("dead", 999));
  // Both records are fresh and decode, so each costs one question.
  EXPECT_EQ(processes.isAliveCalls(), 2u);
  EXPECT_NE(std::find(processes.aliveQueries.begin(), processes.aliveQueries.end(), 999),
            processes.aliveQueries.end());
}

TEST_F(RegistryReader, BadFilesAmongGoodOnesAreSkipped) {
  put("a.json", record("a"));
  // Lacks the time but carries the live pid, so it is the decoding that must reject it.
  put("missing-key.json", R"({"id": "m", "pid": 777, "target": "t"})");
  put("not-json.json", "{{{");
  put("empty.json", "");
  put("array.json", "[]");
  // An incomplete `desktop` rejects the whole record; it is not dropped to save the rest.
  put("bad-desktop.json", Json{{"id", "bd"},
                               {"pid", kLivePid},
                               {"time", kNow - 1},
                               {"target", "t"},
                               {"desktop", {{"protocol", 1}}}}
                              .dump());
  put("z.json", record("z"));
  EXPECT_EQ(sorted(idsOf(read())), (std::vector<std::string>{"a", "z"}));
  // Nothing that failed to decode was asked about.
  EXPECT_EQ(processes.isAliveCalls(), 2u);
}

TEST_F(RegistryReader, OversizedFileIsSkipped) {
  std::string big = record("big");
  // Inserted before the closing brace, so the text stays valid JSON and only its size can exclude
  // it.
  big.insert(big.size() - 1, ", \"pad\": \"" + std::string(17 * 1024 * 1024, 'p') + "\"");
  put("big.json", big);
  put("small.json", record("small"));
  EXPECT_EQ(idsOf(read()), std::vector<std::string>{"small"});
}

TEST_F(RegistryReader, ChangesNothingInTheDirectory) {
  put("a.json", record("a"));
  put("dead.json", record("dead", 5));
  put("bad.json", "x");
  put(".menubar-heartbeat.json", "{}");
  // Compares the names present, with a dead, an undecodable and a hidden file among them.
  const auto before = sorted(*files.list(dir.path()));
  read();
  EXPECT_EQ(sorted(*files.list(dir.path())), before);
}

// A record of `size` bytes: `record(id)` padded with spaces.
std::string paddedRecord(const std::string& id, std::size_t size) {
  std::string bytes = record(id);
  // Spaces before the closing brace are legal in JSON, so the record still decodes. `size` must
  // not be below the plain record's length, because the subtraction is unsigned.
  bytes.insert(bytes.size() - 1, std::string(size - bytes.size(), ' '));
  return bytes;
}

TEST_F(RegistryReader, RecordFilesUpToTheLimitAreRead) {
  // The limit is inclusive: a file of exactly `kMaxRecordBytes` is read, and one byte more is
  // skipped.
  put("limit.json", paddedRecord("limit", kMaxRecordBytes));
  put("over.json", paddedRecord("over", kMaxRecordBytes + 1));
  put("small.json", record("small"));
  fake::WatchedFiles watched(files);
  EXPECT_EQ(sorted(idsOf(fake::freshRead(watched, processes, dir.path(), kNow))),
            (std::vector<std::string>{"limit", "small"}));
  // The total leaves no room for `over.json`, so none of its bytes may be read before it is
  // rejected.
  EXPECT_EQ(watched.bytesRead, kMaxRecordBytes + record("small").size());
}

// However many large files the directory holds, one read takes in at most its budget: the small
// records are read every time, and each large one within a few reads.
TEST_F(RegistryReader, OneReadStaysWithinItsBudget) {
  std::vector<std::string> small;
  std::set<std::string> large;
  for (int n = 0; n < 10; ++n) {
    const std::string id = "large-" + std::to_string(n);
    // Ten files of 900 KiB make 9000 KiB together, and the three small ones are added on top.
    put(id + ".json", paddedRecord(id, 900 * 1024));
    large.insert(id);
  }
  for (int n = 0; n < 3; ++n) {
    small.push_back("small-" + std::to_string(n));
    put(small.back() + ".json", record(small.back()));
  }
  fake::WatchedFiles watched(files);
  const fake::FakeClock clock(kNow);
  // Shared by all rounds: it carries what one read had to leave over into the next, which is how
  // the large files get their turn.
  RegistryCache cache;
  std::set<std::string> largeSeen;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // The budget holds for each read, so the count starts again in each round.
    watched.bytesRead = 0;
    std::vector<std::string> smallSeen;
    for (const std::string& id : idsOf(readWindows(watched, processes, dir.path(), clock, cache))) {
      if (large.contains(id)) {
        largeSeen.insert(id);
      } else {
        smallSeen.push_back(id);
      }
    }
    EXPECT_LE(watched.bytesRead, kReadBudgetBytes);
    EXPECT_EQ(sorted(smallSeen), small);
  }
  // A single round may miss large files, but the four together must have shown all ten.
  EXPECT_EQ(largeSeen, large);
}

// A file left over for the budget keeps the answer its bytes gave at the last read, until the
// budget lets it be read again.
TEST_F(RegistryReader, AFileLeftOverForTheBudgetKeepsItsLastAnswer) {
  // Fillers of the largest size kept, read first, which leave 64 KiB of the budget.
  const std::size_t fillers = kReadBudgetBytes / kMaxCachedBytes - 1;
  for (std::size_t n = 0; n < fillers; ++n) {
    put("filler-" + std::to_string(n) + ".json",
        paddedRecord("filler-" + std::to_string(n), kMaxCachedBytes));
  }
  put("grown.json", record("grown"));
  const fake::FakeClock clock(kNow);
  RegistryCache cache;
  // Each call performs a real read and updates the cache, so the number and order of the calls
  // below matter.
  const auto grownIds = [&] {
    std::vector<std::string> ids;
    for (const std::string& id : idsOf(readWindows(files, processes, dir.path(), clock, cache))) {
      if (!id.starts_with("filler-")) ids.push_back(id);
    }
    return ids;
  };
  EXPECT_EQ(grownIds(), std::vector<std::string>{"grown"});
  // Too large for the 64 KiB left. The new id tells an answer from the new bytes apart from the
  // remembered one.
  put("grown.json", paddedRecord("grown-large", 900 * 1024));
  EXPECT_EQ(grownIds(), std::vector<std::string>{"grown"});
  EXPECT_EQ(cache.deferred, std::vector<std::string>{"grown.json"});
  // A second read without room must not lose the remembered answer either.
  EXPECT_EQ(grownIds(), std::vector<std::string>{"grown"});
  // Frees 16 × 64 KiB = 1 MiB, which is enough for the 900 KiB file.
  for (std::size_t n = 0; n < 16; ++n) {
    std::filesystem::remove(dir / ("filler-" + std::to_string(n) + ".json"));
  }
  EXPECT_EQ(grownIds(), std::vector<std::string>{"grown-large"});
  EXPECT_TRUE(cache.deferred.empty());
}

// Freshness is judged once every file is read: records rewritten while the reader is at work,
// dated after the read began, still count; one dated after the read ended does not.
TEST_F(RegistryReader, ARecordWrittenDuringTheReadIsNotInTheFuture) {
  fake::FakeClock clock(kNow);
  // Dates both records with the clock's present time, so a rewrite after it has moved on gives
  // them a later date.
  const auto writeAll = [&] {
    put("a.json", record("a", kLivePid, clock.nowMs()));
    put("b.json", record("b", kLivePid, clock.nowMs()));
  };
  writeAll();
  // A minute ahead, while the reads move the clock by only a few seconds, so this record is still
  // in the future when the ages are judged.
  put("later.json", record("later", kLivePid, kNow + 60000));
  fake::WatchedFiles watched(files);
  // Whichever of `a` and `b` is read second is dated at least one second after kNow. Judged
  // against the start of the read it would be dropped as a future record.
  watched.afterRead = [&] {  // each read takes a second, and the writer rewrites every record
    clock.advanceSec(1);
    writeAll();
  };
  RegistryCache cache;
  EXPECT_EQ(sorted(idsOf(readWindows(watched, processes, dir.path(), clock, cache))),
            (std::vector<std::string>{"a", "b"}));
}

// The control file.

// A cache kept from read to read must never change the answer: after each change to the
// directory, the cached read equals a fresh one, and the cache holds just the files that read.
TEST_F(RegistryReader, KeptCacheGivesWhatAFreshReadGives) {
  // The steps build on each other and must keep their order. Swapping `a` for `z` keeps the file
  // size, so size alone cannot reveal the change. The trailing spaces of the too-large step are
  // legal JSON, so that record still counts though its bytes are not kept. The step that starts
  // process 4242 changes no file, so liveness has to be asked anew on each read.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first read",
       [&] {
         put("a.json", record("a"));
         put("b.json", record("b"));
       }},
      {"unchanged", [] {}},
      {"rewritten in place, same size", [&] { put("a.json", record("z")); }},
      {"no longer decodes", [&] { put("a.json", "{\"id\": "); }},
      {"decodes again", [&] { put("a.json", record("a")); }},
      {"removed", [&] { std::filesystem::remove(dir / "b.json"); }},
      {"too large to keep",
       [&] { put("a.json", record("a") + std::string(kMaxCachedBytes, ' ')); }},
      {"small again", [&] { put("a.json", record("y")); }},
      {"added with a dead pid", [&] { put("c.json", record("c", 4242)); }},
      {"its process starts", [&] { processes.alive.insert(4242); }},
      {"stale by time alone", [] {}},
      {"directory gone", [&] { std::filesystem::remove_all(dir.path()); }},
  };
  RegistryCache cache;
  fake::FakeClock clock(kNow);
  for (const auto& [step, change] : steps) {
    SCOPED_TRACE(step);
    change();
    // No file changes in this step. The records are dated kNow - 1000, so their age becomes
    // `kFreshnessMs` + 1000 and they all drop out.
    if (std::string(step) == "stale by time alone") clock.set(kNow + kFreshnessMs);
    const std::vector<WindowEntry> cached = readWindows(files, processes, dir.path(), clock, cache);
    // Both reads use the same clock value, so a difference can only come from the cache.
    EXPECT_EQ(cached, fake::freshRead(files, processes, dir.path(), clock.nowMs()));
    std::vector<std::string> kept;
    for (const auto& [name, decoded] : cache.files) kept.push_back(name);
    // Chosen by size alone: files that do not decode, have a dead pid or are stale must stay in
    // the cache too. Once the directory is gone the list is empty, and so must the cache be.
    std::vector<std::string> keepable;
    for (const std::string& name : files.list(dir.path()).value_or(std::vector<std::string>())) {
      if (files.read(dir / name).value_or("").size() <= kMaxCachedBytes) keepable.push_back(name);
    }
    EXPECT_EQ(sorted(kept), sorted(keepable));
  }
}

TEST(ControlFile, MissingIsAbsent) {
  TempDir dir;
  PosixFiles files;
  EXPECT_FALSE(readControl(files, dir.path()));
}

TEST(ControlFile, ReadsAndDecodes) {
  TempDir dir;
  PosixFiles files;
  writeFile(dir / ".menubar-control.json", R"({"enabled": true, "time": 3, "labelLength": 7})");
  // The fields are, in order, enabled, time and label length.
  EXPECT_EQ(readControl(files, dir.path()), (Control{true, 3, 7}));
}

TEST(ControlFile, UndecodableIsAbsentAndStays) {
  TempDir dir;
  PosixFiles files;
  // The other two keys are missing, so nothing is decoded, and the reader does not delete the
  // file.
  writeFile(dir / ".menubar-control.json", R"({"enabled": false})");
  EXPECT_FALSE(readControl(files, dir.path()));
  EXPECT_TRUE(std::filesystem::exists(dir / ".menubar-control.json"));
}

TEST(ControlFile, EncodedQuitCommand) {
  // The label length comes first here and the time second, the reverse of their order in
  // `Control`.
  const std::string text = encodeControl(6, 1700000000123.25);
  const Json control = Json::parse(text);
  ASSERT_TRUE(control.is_object());
  EXPECT_EQ(control.size(), 3u);
  EXPECT_EQ(control["enabled"], false);
  EXPECT_TRUE(control["labelLength"].is_number_integer());
  EXPECT_EQ(control["labelLength"], 6);
  EXPECT_TRUE(control["time"].is_number());
  EXPECT_EQ(control["time"].get<double>(), 1700000000123.25);
  EXPECT_EQ(text.find(' '), std::string::npos);  // compact
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // It reads back as a control file that switches the application off.
  EXPECT_EQ(decodeControl(text), (Control{false, 1700000000123.25, 6}));
}

TEST(ControlFile, EncodedWholeTimeStillDecodes) {
  // A time without a fraction must come back as the same double; 1.7e12 is the same value as the
  // argument.
  EXPECT_EQ(decodeControl(encodeControl(12, 1700000000000.0)), (Control{false, 1.7e12, 12}));
}

}  // namespace
}  // namespace zumi
