// Tests of the built catalog-sim: it runs in a temporary storage directory and the test
// checks the files it writes, its answers to creation requests and its clean-up.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "SimProcess.h"
#include "fakes/TempDir.h"

namespace catalogsim::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built simulator against a temporary storage directory and judges it from outside, by
// its files, exit status, log and processes. The fixture starts the process, polls for window
// records and exchanges creation requests and results through files. Since the simulator works at
// its own pace, tests wait for a state to appear and do not expect it at once. A typical test
// calls start, waits for a record, then acts and checks what follows.
double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// True for signed and unsigned integers; a number written as 1.0 counts as a float and is refused.
bool isWhole(const json& value) {
  return value.is_number_integer();
}

// Checks one registry record the way the application decodes it, and that it is fresh.
void expectValidRecord(const json& record, const std::string& id) {
  // Adds the window id to any failure below, because several records pass through this function.
  SCOPED_TRACE(id);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.value("id", ""), id);
  ASSERT_TRUE(isWhole(record["pid"]));
  EXPECT_GE(record["pid"].get<std::int64_t>(), 1);
  ASSERT_TRUE(record["time"].is_number());
  // Both times are in milliseconds since the epoch. A negative age would mean a record dated in
  // the future.
  const double age = nowMs() - record["time"].get<double>();
  EXPECT_GE(age, 0);
  EXPECT_LT(age, 30000);
  ASSERT_TRUE(record["target"].is_string());
  // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
  // The third slash requires an absolute path and no host.
  EXPECT_EQ(record["target"].get<std::string>().rfind("file:///", 0), 0u);
  // The agent is optional: a window without one leaves the key out, and that is still a valid
  // record.
  if (record.contains("agent")) {
    ASSERT_TRUE(record["agent"]["status"].is_string());
    static const std::set<std::string> kVocabulary = {"running", "waiting", "completed", "idle",
                                                      "stopped", "none",    "inactive"};
    EXPECT_TRUE(kVocabulary.contains(record["agent"]["status"].get<std::string>()));
  }
  const json& desktop = record["desktop"];
  ASSERT_TRUE(desktop.is_object());
  EXPECT_EQ(desktop["protocol"], 1);
  EXPECT_TRUE(desktop["menuBar"].is_boolean());
  EXPECT_TRUE(isWhole(desktop["labelLength"]));
  EXPECT_TRUE(desktop["focused"].is_boolean());
  ASSERT_TRUE(desktop["agentTime"].is_number());
  // Tighter than the 30 seconds allowed for the record itself: the agent time must be under 10
  // seconds old.
  EXPECT_LT(nowMs() - desktop["agentTime"].get<double>(), 10000);
  ASSERT_TRUE(desktop["projects"].is_array());
  for (const json& project : desktop["projects"]) {
    ASSERT_TRUE(project["folder"].is_string());
    ASSERT_TRUE(project["name"].is_string());
    // A listed project must really exist on disk, not just be named in the record.
    EXPECT_TRUE(fs::is_directory(project["folder"].get<std::string>()));
  }
  ASSERT_TRUE(desktop["creation"].is_object());
  EXPECT_EQ(desktop["creation"]["protocol"], 1);
  ASSERT_TRUE(desktop["creation"]["groups"].is_array());
  EXPECT_FALSE(desktop["creation"]["groups"].empty());
}

class SimProcessTest : public testing::Test {
 protected:
  void TearDown() override {
    // The log is printed before the process object goes, since it is read through that object, and
    // only for a failed test.
    if (HasFailure() && sim_) std::cout << "catalog-sim output:\n" << sim_->log();
    sim_.reset();
  }

  void start(const std::vector<std::string>& args) {
    // These defaults come first so that a test can override them: a later "--seconds" "1" wins
    // over this 120. The limit also ends a simulator that outlives its test.
    std::vector<std::string> all = {"--storage", storage_, "--seconds", "120"};
    all.insert(all.end(), args.begin(), args.end());
    sim_ = std::make_unique<SimProcess>(all, dir_.file("sim.log"));
  }

  std::string inStorage(const std::string& name) const { return storage_ + "/" + name; }

  std::optional<json> record(const std::string& id) const {
    return readJson(inStorage(id + ".json"));
  }

  // Waits for the record of `id` and returns it (null when it never came).
  json waitForRecord(const std::string& id) const {
    std::optional<json> found;
    // Assigns inside the condition, so the record that ended the wait is the one returned, without
    // a second read that might differ.
    eventually([&] { return (found = record(id)).has_value(); });
    // A null value fails the is_object check in expectValidRecord, which turns a timeout into a
    // readable failure.
    return found.value_or(json());
  }

  json request(const std::string& id, const std::string& parent, const std::string& name,
               const std::string& window = "win-1") const {
    // The window id is a parameter of its own so that a request can name a window other than the
    // one whose file it is written to.
    return {{"protocol", 1},    {"id", id},     {"windowID", window}, {"time", nowMs()},
            {"parent", parent}, {"name", name}, {"browse", false}};
  }

  // Writes a request into win-1's request file and waits for the result answering it.
  json exchange(const json& request) const {
    const std::string path = inStorage(".menubar-create-win-1.json");
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // before the rename. The rename then puts the file in place in one step, and the simulator
    // cannot read half a request.
    std::ofstream(path + ".tmp") << request.dump();
    fs::rename(path + ".tmp", path);
    std::optional<json> result;
    eventually([&] {
      result = readJson(path + ".result");
      // Compares ids because the result of an earlier request may still lie there; only the answer
      // to this one ends the wait.
      return result && result->value("id", "") == request["id"];
    });
    return result.value_or(json());
  }

  // Declared first because storage_ and root_ are built from it. Members are destroyed in reverse,
  // so the process is gone before its directory is.
  zumi::fake::TempDir dir_;
  std::string storage_ = dir_.file("storage");
  std::string root_ = dir_.file("projects");
  std::unique_ptr<SimProcess> sim_;
};

TEST_F(SimProcessTest, WritesFreshValidRecordsForEveryWindow) {
  // Two projects per window make the target a workspace file, not a project folder.
  start({"--windows", "3", "--projects-per-window", "2", "--focused", "2"});
  std::vector<std::string> focused;
  for (const std::string id : {"win-1", "win-2", "win-3"}) {
    const json written = waitForRecord(id);
    expectValidRecord(written, id);
    EXPECT_EQ(written["pid"], sim_->pid());
    EXPECT_EQ(written["desktop"]["projects"].size(), 2u);
    EXPECT_EQ(written["target"], "file://" + root_ + "/" + id + ".code-workspace");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/" + id + ".code-workspace"));
    if (written["desktop"]["focused"] == true) focused.push_back(id);
  }
  // Collected over all the records, so a second focused window would fail the test as well as a
  // missing one.
  EXPECT_EQ(focused, std::vector<std::string>{"win-2"});

  const std::optional<json> control = readJson(inStorage(".menubar-control.json"));
  ASSERT_TRUE(control);
  EXPECT_EQ((*control)["enabled"], true);
  EXPECT_TRUE((*control)["time"].is_number());

  // Polls until the time grows, which proves that the record is renewed and not written just once.
  const double first = waitForRecord("win-1").value("time", 0.0);
  EXPECT_TRUE(eventually([&] {
    std::optional<json> later = record("win-1");
    return later && later->value("time", 0.0) > first;
  })) << "the record is rewritten with a new time";
}

TEST_F(SimProcessTest, AnswersACreationRequestAndOpensTheProject) {
  start({});
  waitForRecord("win-1");
  // The test does not create this folder itself; it relies on the simulator to provide it.
  const std::string parent = root_ + "/Работа";
  const json result = exchange(request("REQ-1", parent, "Новый проект"));

  const std::string folder = parent + "/Новый проект";
  EXPECT_EQ(result, (json{{"id", "REQ-1"}, {"folder", folder}}));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(inStorage(".menubar-create-win-1.json"))) << "requests are left alone";

  // The window opened for the request gets the next number after the single window of the start.
  const json opened = waitForRecord("win-2");
  expectValidRecord(opened, "win-2");
  EXPECT_EQ(opened["desktop"]["projects"],
            (json::array({{{"folder", folder}, {"name", "Новый проект"}}})));
  EXPECT_EQ(opened["desktop"]["focused"], true);
  // With one project the target is its folder, and the UTF-8 bytes outside ASCII are
  // percent-encoded: "Р" becomes %D0%A0 and the space %20, while slashes stay.
  EXPECT_EQ(opened["target"],
            "file://" + root_ +
                "/%D0%A0%D0%B0%D0%B1%D0%BE%D1%82%D0%B0/"
                "%D0%9D%D0%BE%D0%B2%D1%8B%D0%B9%20%D0%BF%D1%80%D0%BE%D0%B5%D0%BA%D1%82");
  // The record of win-1 may be rewritten after that of win-2 appears, so this is awaited and not
  // checked at once.
  EXPECT_TRUE(eventually([&] {
    std::optional<json> first = record("win-1");
    return first && first->at("desktop").at("focused") == false;
  })) << "the new window takes the focus";
}

TEST_F(SimProcessTest, AnswersWithTheConfiguredError) {
  start({"--creation-error", "Каталог только для чтения"});
  waitForRecord("win-1");
  const json result = exchange(request("REQ-2", root_, "Отказ"));
  EXPECT_EQ(result, (json{{"id", "REQ-2"}, {"error", "Каталог только для чтения"}}));
  // A configured error must also keep the folder from being created.
  EXPECT_FALSE(fs::exists(root_ + "/Отказ"));
}

TEST_F(SimProcessTest, AnswersUnusableRequestsWithTheirReason) {
  start({});
  const json first = waitForRecord("win-1");
  // A folder that is sure to exist, taken from the simulator's own record.
  const std::string existing = first["desktop"]["projects"][0]["folder"];
  const std::string result = inStorage(".menubar-create-win-1.json.result");

  struct Case {
    json request;
    std::string fragment;
  };
  // The cases are a folder that already exists, a name that would leave its parent, a parent that
  // does not exist, and a window id that does not fit the request file. E-4 is written to win-1's
  // file but names win-7.
  const std::vector<Case> cases = {
      {request("E-1", fs::path(existing).parent_path(), fs::path(existing).filename()), existing},
      {request("E-2", root_, ".."), "«..»"},
      {request("E-3", root_ + "/missing", "x"), root_ + "/missing/x"},
      {request("E-4", root_, "x", "win-7"), "«win-7»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.dump());
    const json answer = exchange(c.request);
    EXPECT_EQ(answer.value("id", ""), c.request["id"]);
    EXPECT_FALSE(answer.contains("folder"));
    EXPECT_NE(answer.value("error", "").find(c.fragment), std::string::npos) << answer.dump();
    // Each case thus begins without a result file, and its answer has to be written anew.
    fs::remove(result);
  }
  // E-4 asked for exactly this folder, so its refusal must have come before any creation.
  EXPECT_FALSE(fs::exists(root_ + "/x"));
}

TEST_F(SimProcessTest, RemovesItsFilesAndWindowProcessesOnSigterm) {
  start({"--windows", "2", "--pid-per-window"});
  std::vector<pid_t> pids;
  for (const std::string id : {"win-1", "win-2"}) {
    const json written = waitForRecord(id);
    ASSERT_TRUE(isWhole(written["pid"])) << id;
    pids.push_back(written["pid"].get<pid_t>());
  }
  // One process per window means distinct pids, and the loop below shows that neither is the
  // simulator's own.
  EXPECT_NE(pids[0], pids[1]);
  for (pid_t pid : pids) {
    EXPECT_NE(pid, sim_->pid());
    // Signal 0 delivers nothing and only reports whether the process can be signalled.
    EXPECT_EQ(::kill(pid, 0), 0) << "the window's process lives";
  }
  // Written by the test, so it stands for a file the simulator does not own and must leave in
  // place.
  dir_.write("storage/.menubar-heartbeat.json", R"({"protocol":1})");
  // Opens a third window while running and leaves a result file, so the clean-up is tested on more
  // than the files of the start.
  const json answer = exchange(request("REQ-3", root_, "Третий"));
  ASSERT_EQ(answer.value("folder", ""), root_ + "/Третий");
  waitForRecord("win-3");

  // Zero shows that the signal was handled and led to a normal exit; death by the signal itself
  // would give -1.
  EXPECT_EQ(sim_->terminate(), 0);
  for (const char* gone :
       {"win-1.json", "win-2.json", "win-3.json", ".menubar-create-win-1.json.result"}) {
    EXPECT_FALSE(fs::exists(inStorage(gone))) << gone;
  }
  // Three files outlast the simulator: its control file, the foreign heartbeat and the request
  // that the test wrote.
  for (const char* kept :
       {".menubar-control.json", ".menubar-heartbeat.json", ".menubar-create-win-1.json"}) {
    EXPECT_TRUE(fs::exists(inStorage(kept))) << kept;
  }
  for (pid_t pid : pids) {
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    // ESRCH means that no such process exists, which rules out a mere lack of permission. An ended
    // but unreaped child would still accept signal 0, so the window processes must also have been
    // reaped.
    EXPECT_EQ(errno, ESRCH) << "window process " << pid << " has ended";
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(storage_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file is left: " << entry.path();
  }
}

TEST_F(SimProcessTest, ScenarioChangesWindowsAndTheControlFile) {
  // The events start at second 1, which leaves the three initial windows time to open before they
  // are changed.
  dir_.write("scenario.json", R"({"events": [
    {"at": 1, "do": "focus", "window": "win-2"},
    {"at": 1, "do": "agent", "window": "win-1", "status": "waiting"},
    {"at": 1, "do": "add-window", "window": "extra", "projects": ["Лира"]},
    {"at": 2, "do": "remove-window", "window": "win-3"},
    {"at": 2, "do": "control", "enabled": false, "labelLength": 6}
  ]})");
  start({"--windows", "3", "--scenario", dir_.file("scenario.json")});

  auto focusedIs = [&](const std::string& id, bool focused) {
    std::optional<json> r = record(id);
    return r && r->at("desktop").at("focused") == focused;
  };
  // The two flags live in separate files, written one after the other, so the test waits until
  // both agree.
  EXPECT_TRUE(eventually([&] { return focusedIs("win-2", true) && focusedIs("win-1", false); }));
  EXPECT_TRUE(eventually([&] {
    std::optional<json> r = record("win-1");
    // Compares the whole object: the event gave no folder, so no other key may appear beside the
    // status.
    return r && r->contains("agent") && r->at("agent") == json{{"status", "waiting"}};
  }));
  const json extra = waitForRecord("extra");
  expectValidRecord(extra, "extra");
  EXPECT_EQ(extra["desktop"]["projects"],
            (json::array({{{"folder", root_ + "/Лира"}, {"name", "Лира"}}})));
  EXPECT_TRUE(fs::is_directory(root_ + "/Лира"));
  // Removing a window must delete its record while the simulator keeps running, not just at the
  // end.
  EXPECT_TRUE(eventually([&] { return !fs::exists(inStorage("win-3.json")); }));
  EXPECT_TRUE(eventually([&] {
    std::optional<json> control = readJson(inStorage(".menubar-control.json"));
    return control && control->at("enabled") == false && control->value("labelLength", 0) == 6;
  }));
}

TEST_F(SimProcessTest, StopsAfterItsTimeAndCleansUp) {
  // Without control no control file may appear, whereas a normal run leaves one behind.
  start({"--seconds", "1", "--no-control"});
  EXPECT_EQ(sim_->waitForExit(), 0);
  EXPECT_NE(sim_->log().find("opened win-1"), std::string::npos);
  EXPECT_FALSE(fs::exists(inStorage("win-1.json")));
  EXPECT_FALSE(fs::exists(inStorage(".menubar-control.json")));
}

TEST_F(SimProcessTest, RefusesABadCommandLineOrScenario) {
  // Built directly, not through start, because start would add the --storage option whose absence
  // is tested.
  sim_ = std::make_unique<SimProcess>(std::vector<std::string>{"--windows", "2"},
                                      dir_.file("sim.log"));
  EXPECT_EQ(sim_->waitForExit(), 2);
  dir_.write("bad.json", R"({"events": [{"at": 0, "do": "explode"}]})");
  // The log path is used again, but it is truncated on opening, so the text checked below comes
  // from this run.
  start({"--scenario", dir_.file("bad.json")});
  EXPECT_EQ(sim_->waitForExit(), 2);
  EXPECT_NE(sim_->log().find("explode"), std::string::npos);
  // The storage directory itself must be missing, which holds only if the scenario is parsed
  // before anything is created.
  EXPECT_FALSE(fs::exists(storage_)) << "nothing is written before the scenario is accepted";
}

}  // namespace
}  // namespace catalogsim::test
