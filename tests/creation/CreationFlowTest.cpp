// The creation form and its request on the fake platform, with a real storage directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/MenuController.h"
#include "creation/CreationFormModel.h"
#include "fakes/FakePlatform.h"
#include "fakes/RegistryFiles.h"

namespace zumi {
namespace {

using fake::FakePlatform;
using fake::FakePopover;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// The expected texts are spelled out here, not taken from the program's constants, so a changed
// wording fails these tests.
const std::string kWaiting = "Создаю проект и открываю новое окно…";
const std::string kDisconnected = "Окно VS Code отключилось. Закройте форму и откройте заново.";
const std::string kInvalidName = "Укажите одно имя до 120 символов, без / и \\.";
const std::string kUnusableId =
    "Не удалось записать запрос: идентификатор окна VS Code не годится для имени файла.";
const std::string kNoParent = "Сначала выберите каталог «Куда».";
const std::string kTimeout =
    "Нет подтверждения. Проверьте каталог и окна VS Code перед повтором. Закройте форму и "
    "откройте заново.";

// Passes everything to the fake UI and notes the form's behaviour while the folder chooser is up.
class ChooserProbe final : public Ui {
 public:
  // Keeps a reference to the fake, which must outlive the probe.
  explicit ChooserProbe(fake::FakeUi& ui) : inner(ui) {}
  void alert(const std::string& text) override { inner.alert(text); }
  void popUpMenu(const MenuModel& menu, Button& button,
                 std::function<void(const MenuRow&)> chosen) override {
    inner.popUpMenu(menu, button, std::move(chosen));
  }
  std::unique_ptr<Popover> makePopover(const CreationForm& form, PopoverActions actions) override {
    return inner.makePopover(form, std::move(actions));
  }
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& prompt) override {
    // Sampled before passing the call on, so it is the behaviour the controller set ahead of
    // opening the chooser. Without a form there is nothing to sample.
    if (FakePopover* popover = inner.lastPopover()) behaviourDuringChooser = popover->behavior();
    return inner.chooseFolder(title, prompt);
  }

  fake::FakeUi& inner;
  // Stays empty until the chooser is opened over a form, so comparing it with a behaviour also
  // proves that the chooser was reached.
  std::optional<PopoverBehavior> behaviourDuringChooser;
};

class CreationFlow : public ::testing::Test {
 protected:
  // `platform()` runs in the initialiser list and uses `fp`, `store` and `probe`. Members are
  // initialised in the order of their declaration, so these three must stay declared before
  // `controller`. `pid` comes after it and may be used only in the body.
  CreationFlow() : probe(fp.ui), controller(platform(), store, "/usr/bin/code", -1, true) {
    controller.render();  // the strip, with "＋" alone
    fp.processes.alive.insert(pid);
  }

  // The fake platform's services with only the UI exchanged for the probe. Tests that build a
  // second controller call it again, and creating the existing directory again does nothing.
  Platform platform() {
    fs::create_directories(store);
    Platform services = fp.services();
    return Platform{.clock = services.clock,
                    .scheduler = services.scheduler,
                    .manager = services.manager,
                    .processes = services.processes,
                    .application = services.application,
                    .workspace = services.workspace,
                    .statusBar = services.statusBar,
                    .textMeasure = services.textMeasure,
                    .ui = probe,
                    .defaults = services.defaults,
                    .accessibility = services.accessibility,
                    .bundles = services.bundles,
                    .notifications = services.notifications,
                    .locks = services.locks,
                    .requests = services.requests};
  }

  // `store` is the "store" directory inside `fp.storage`, so this path and the "store/" prefix
  // used by the helpers below lead to the same files.
  std::string inStore(const std::string& name) const { return store + "/" + name; }

  // A live registry record `ageMs` old offering creation at `protocol` with `groups`.
  void writeWindow(const std::string& id, double ageMs, int protocol = 1,
                   Json groups = Json::array(), const std::string& fileName = "") {
    Json record = fake::windowRecord(id, pid, fp.clock.nowMs() - ageMs, {});
    record["desktop"]["creation"] = {{"protocol", protocol}, {"groups", groups}};
    // The file name can differ from the id, because some tested ids, such as "a/b", could not name
    // a registry file.
    writeFile(fileName.empty() ? id + ".json" : fileName, record.dump());
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    fp.storage.write("store/" + name, bytes);
  }
  bool existsInStore(const std::string& name) const {
    // `symlink_status` does not follow links, so a link whose target is missing still counts as
    // existing.
    return fs::exists(fs::symlink_status(inStore(name)));
  }
  Json readJson(const std::string& name) const {
    return Json::parse(fp.storage.read("store/" + name));
  }

  // The newest form, shown or closed. Tests also read it after closing, to see `shown` become
  // false.
  FakePopover& popover() {
    FakePopover* shown = fp.ui.lastPopover();
    EXPECT_NE(shown, nullptr);
    return *shown;
  }

  // Opens the form for window "W", chooses `parent` from the catalog and types `name`.
  void fillForm(const std::string& parent = "/cat/a", const std::string& name = "Новый") {
    writeWindow("W", 1000, 1,
                Json::array({{{"folder", "/cat/a"}, {"name", "A"}, {"children", Json::array()}}}));
    controller.showCreation();
    // Goes straight to the controller, past the chooser's menu, so a test can pass a folder that
    // the catalog does not list. The `false` says the folder was not browsed for on disk and ends
    // up as `browse` in the request.
    controller.chooseParent(parent, false);
    popover().name.value = name;
  }

  void submit() {
    ASSERT_TRUE(popover().actions.submit);
    // Runs the form's action itself, not a click on the button, so it submits even while the
    // button is disabled.
    popover().actions.submit();
  }

  // While a request waits for the extension's answer, the form stays open on clicks outside it.
  bool waitsForAnswer() { return popover().behavior() == PopoverBehavior::applicationDefined; }
  // The id of the request written for window "W".
  std::string requestId() const { return readJson(requestName)["id"]; }
  // Types `name` and submits the form; returns the request written for window "W".
  Json submitted(const std::string& name = "x") {
    popover().name.value = name;
    submit();
    // Gives a null value when the submission was refused. The file's existence is the only test,
    // so a request left by an earlier submission would be returned as if it were new.
    return existsInStore(requestName) ? readJson(requestName) : Json();
  }

  bool inputEnabled() {
    FakePopover& form = popover();
    // The chooser, the name field and the button must be switched together; with both checks
    // passed, one flag speaks for all three.
    EXPECT_EQ(form.parent.enabled, form.name.enabled);
    EXPECT_EQ(form.name.enabled, form.create.enabled);
    return form.create.enabled;
  }

  // These names hold for window "W" only. Tests with other ids build the name from the id.
  const std::string requestName = ".menubar-create-W.json";
  const std::string resultName = ".menubar-create-W.json.result";
  FakePlatform fp;
  std::string store = fp.storage.file("store");
  ChooserProbe probe;
  MenuController controller;
  int pid = static_cast<int>(::getpid());
};

TEST_F(CreationFlow, ShowOpensAFormForTheNewestWindowOfferingProtocolOne) {
  writeWindow("older", 2000, 1,
              Json::array({{{"folder", "/o"}, {"name", "O"}, {"children", Json::array()}}}));
  writeWindow("newer", 1000, 1,
              Json::array({{{"folder", "/n"}, {"name", "N"}, {"children", Json::array()}}}));
  // The newest record of the three, at 10 ms, but with protocol 2. It must be passed over for
  // "newer", at 1000 ms.
  writeWindow("protocol2", 10, 2);
  controller.showCreation();

  ASSERT_EQ(fp.ui.popovers.size(), 1u);
  FakePopover& form = popover();
  // The chooser offers the newer window's catalog, not the older one's.
  EXPECT_TRUE(fake::FakeUi::find(form.form.elements[2].menu.rows, "N"));
  EXPECT_FALSE(fake::FakeUi::find(form.form.elements[2].menu.rows, "O"));
  EXPECT_TRUE(form.shown);
  EXPECT_EQ(form.anchor, (Rect{6, 0, 22, 24}));  // the title rectangle starts at x 6
  EXPECT_EQ(form.behavior(), PopoverBehavior::transient);
  EXPECT_EQ(form.name.value, "");
  EXPECT_EQ(form.message.value, "Папка откроется в новом окне VS Code.");
  EXPECT_TRUE(form.create.enabled);
  // The controller speaks to this form's controls.
  controller.chooseParent("/n", false);
  // The chooser's title is the last part of the path, "n", and not the catalog's name for it, "N".
  // The message carries the whole path.
  EXPECT_EQ(form.parent.itemTitles.at(0), "n");
  EXPECT_EQ(form.message.value, "/n");
  form.name.value = "x";
  submit();
  // The request is addressed to the window whose catalog was offered: its id is in the file name
  // and in `windowID`.
  const Json request = readJson(".menubar-create-newer.json");
  EXPECT_EQ(request["windowID"], "newer");
  EXPECT_EQ(request["name"], "x");
  EXPECT_FALSE(inputEnabled());
}

TEST_F(CreationFlow, WithoutACellTheAnchorStartsAtTheBounds) {
  fp.statusBar.button()->cellTitleRect.reset();
  fp.statusBar.button()->boundsRect = Rect{3, 0, 120, 22};
  controller.showCreation();
  // Position and height come from the bounds, but the width is 22 and not the bounds' 120.
  EXPECT_EQ(popover().anchor, (Rect{3, 0, 22, 22}));
}

TEST_F(CreationFlow, WithoutAWindowTheFormStillOpensWithCreateDisabled) {
  // The only record has protocol 2, so no window offers creation and the form has none to send to.
  writeWindow("protocol2", 10, 2);
  controller.showCreation();
  EXPECT_EQ(popover().message.value,
            "Нет подключённого окна новой версии. Перезапустите окно VS Code.");
  EXPECT_FALSE(popover().create.enabled);

  // Return in the name field still submits, and the submission is refused.
  controller.chooseParent("/cat/a", false);
  popover().name.value = "x";
  submit();
  EXPECT_EQ(popover().message.value, kDisconnected);
  // A refused submission must not start the wait, or the form would be locked for an answer that
  // cannot come.
  EXPECT_FALSE(waitsForAnswer());
}

TEST_F(CreationFlow, NothingWithoutAStripOrButton) {
  // This controller was never rendered, so it has no strip to attach a form to. The fixture's
  // controller has one, and loses its button on the line after next. The empty list at the end
  // covers both calls.
  MenuController unrendered(platform(), store, "/usr/bin/code", -1, true);
  unrendered.showCreation();
  fp.statusBar.current->buttonView.reset();
  controller.showCreation();
  EXPECT_TRUE(fp.ui.popovers.empty());
}

TEST_F(CreationFlow, ShowTogglesAndEveryShowingStartsFresh) {
  fillForm();
  // Showing again while the form is open closes it and makes no second one; the third call builds
  // a new form.
  controller.showCreation();
  EXPECT_FALSE(popover().shown);
  EXPECT_EQ(fp.ui.popovers.size(), 1u);

  controller.showCreation();
  ASSERT_EQ(fp.ui.popovers.size(), 2u);
  EXPECT_TRUE(popover().shown);
  EXPECT_EQ(popover().name.value, "");
  // No parent is chosen in the new form.
  submitted("x");
  EXPECT_EQ(popover().message.value, kNoParent);
}

TEST_F(CreationFlow, ChoosingACatalogGroupShowsItInTheChooser) {
  const Json groups = Json::array(
      {{{"folder", "/cat/b"},
        {"name", "B"},
        {"children",
         Json::array({{{"folder", "/cat/b/b1"}, {"name", "B1"}, {"children", Json::array()}}})}}});
  writeWindow("W", 1000, 1, groups);
  controller.showCreation();
  const std::optional<MenuRow> b1 = fake::FakeUi::find(popover().form.elements[2].menu.rows, "B1");
  ASSERT_TRUE(b1);
  // Passes the row through the form's own action, which also tests the way from a menu row to the
  // controller.
  popover().actions.choose(*b1);

  EXPECT_EQ(popover().parent.itemTitles.at(0), "b1");
  EXPECT_EQ(popover().parent.selected, 0);
  // The title shows only "b1", so the tooltip and the message are where the full path can be read.
  EXPECT_EQ(popover().parent.toolTip, "/cat/b/b1");
  EXPECT_EQ(popover().message.value, "/cat/b/b1");
  const Json request = submitted();
  EXPECT_EQ(request["parent"], "/cat/b/b1");
  EXPECT_EQ(request["browse"], false);
}

TEST_F(CreationFlow, BrowsingThroughASymlinkStoresTheResolvedFolder) {
  fs::create_directories(fp.storage.file("real/target"));
  fs::create_directory_symlink(fp.storage.file("real"), fp.storage.file("link"));
  // Resolved by the test as well, so the comparison holds even when the temporary directory itself
  // lies behind a link.
  const std::string resolved = fs::canonical(fp.storage.file("real/target")).string();
  writeWindow("W", 1000);
  controller.showCreation();
  // The answer must be queued before the row is chosen, as the chooser is asked during that call.
  fp.ui.folderAnswers.push_back(fp.storage.file("link/target"));

  const std::optional<MenuRow> browse =
      fake::FakeUi::find(popover().form.elements[2].menu.rows, "Другая папка на диске…");
  ASSERT_TRUE(browse);
  popover().actions.choose(*browse);

  ASSERT_EQ(fp.ui.chooserRequests.size(), 1u);
  EXPECT_EQ(fp.ui.chooserRequests[0],
            (std::pair<std::string, std::string>{"Куда создать новый проект", "Выбрать"}));
  // A transient popover closes on a click outside it, and the chooser is outside. The form is
  // therefore held open for the chooser and made transient again afterwards.
  EXPECT_EQ(probe.behaviourDuringChooser, PopoverBehavior::applicationDefined);
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);
  EXPECT_EQ(popover().parent.itemTitles.at(0), "target");
  const Json request = submitted();
  // The chooser answered with link/target, but the request must name real/target, the folder
  // behind the link.
  EXPECT_EQ(request["parent"], resolved);
  EXPECT_EQ(request["browse"], true);
}

TEST_F(CreationFlow, ACancelledChooserChangesNothing) {
  fillForm("/cat/a");
  // An empty answer stands for a cancelled chooser.
  fp.ui.folderAnswers.push_back(std::nullopt);
  controller.browseCreationParent();
  EXPECT_EQ(probe.behaviourDuringChooser, PopoverBehavior::applicationDefined);
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);
  const Json request = submitted("Новый");
  // Both the folder chosen before and its `browse` flag survive the cancelled chooser.
  EXPECT_EQ(request["parent"], "/cat/a");
  EXPECT_EQ(request["browse"], false);
}

TEST_F(CreationFlow, SubmittingWritesTheRequestAndWaits) {
  fillForm("/cat/a", "  Новый проект \n");
  submit();

  ASSERT_TRUE(existsInStore(requestName));
  const Json request = readJson(requestName);
  EXPECT_TRUE(waitsForAnswer());
  // The seven keys are those checked below, so an added key fails here.
  EXPECT_EQ(request.size(), 7u);
  EXPECT_EQ(request["protocol"], 1);
  EXPECT_TRUE(std::regex_match(request["id"].get<std::string>(),
                               std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
  EXPECT_EQ(request["windowID"], "W");
  EXPECT_EQ(request["time"].get<double>(), fp.clock.nowMs());
  EXPECT_EQ(request["parent"], "/cat/a");
  // The spaces and the line break around the typed name are trimmed, and the space inside it
  // stays.
  EXPECT_EQ(request["name"], "Новый проект");
  EXPECT_EQ(request["browse"], false);

  EXPECT_FALSE(inputEnabled());
  EXPECT_EQ(popover().behavior(), PopoverBehavior::applicationDefined);
  EXPECT_EQ(popover().message.value, kWaiting);

  // A second Return while waiting changes nothing.
  const std::string first = fp.storage.read("store/" + requestName);
  // A rewritten request would carry a time one second later. Identical bytes therefore show that
  // the second Return wrote nothing.
  fp.clock.advanceSec(1);
  submit();
  EXPECT_EQ(fp.storage.read("store/" + requestName), first);
}

TEST_F(CreationFlow, InputErrorsAreShownAndNothingIsWritten) {
  writeWindow("W", 1000);
  controller.showCreation();
  // This name is invalid too, so two errors compete while no parent is chosen.
  popover().name.value = "a/b";
  submit();
  EXPECT_EQ(popover().message.value, kNoParent);  // the parent message wins

  controller.chooseParent("/cat/a", false);
  // In turn: blank once trimmed, a directory's own name for its parent, a control character, and a
  // byte that cannot occur in UTF-8.
  for (const std::string& name : std::vector<std::string>{"   ", "..", "a\tb", "a\xFF"}) {
    popover().name.value = name;
    submit();
    EXPECT_EQ(popover().message.value, kInvalidName) << name;
  }
  EXPECT_FALSE(waitsForAnswer());
  EXPECT_FALSE(existsInStore(requestName));
  EXPECT_TRUE(inputEnabled());
}

TEST_F(CreationFlow, AWindowGoneOrDowngradedAtSubmissionIsDisconnected) {
  fillForm();
  // No tick runs between this and `submit()`, so the refusal shows that the registry is read again
  // at submission.
  fs::remove(inStore("W.json"));
  submit();
  EXPECT_EQ(popover().message.value, kDisconnected);
  EXPECT_FALSE(existsInStore(requestName));

  writeWindow("W", 1000, 2);
  submit();
  EXPECT_EQ(popover().message.value, kDisconnected);
  EXPECT_FALSE(existsInStore(requestName));
  EXPECT_FALSE(waitsForAnswer());

  // Other fields may change: only the id and creation protocol 1 are tested.
  writeWindow("W", 500, 1, Json::array(), "renamed.json");
  fs::remove(inStore("W.json"));
  // The same form is submitted a third time: the two refusals left it usable, and the window is
  // recognised by its id although its file has another name.
  submit();
  EXPECT_TRUE(existsInStore(requestName));
}

TEST_F(CreationFlow, AHostileWindowIdCannotPlaceTheRequestOutsideTheStorage) {
  // With a directory named like the prefix, the id would lead two levels up, out of the storage.
  fs::create_directory(inStore(".menubar-create-"));
  writeWindow("/../../victim", 1000, 1, Json::array(), "hostile.json");
  controller.showCreation();
  ASSERT_TRUE(popover().create.enabled);  // the window offers creation
  controller.chooseParent("/cat/a", false);
  popover().name.value = "x";
  submit();

  EXPECT_EQ(popover().message.value, kUnusableId);
  EXPECT_FALSE(waitsForAnswer());
  // The path would be store/.menubar-create-/../../victim.json. The first ".." returns to store
  // and the second to its parent, which is the root of `fp.storage`, so the file would appear
  // here.
  EXPECT_FALSE(fp.storage.exists("victim.json"));
  EXPECT_TRUE(inputEnabled());
}

TEST_F(CreationFlow, WindowIdsAreFileNamesUpToTheLimit) {
  const struct {
    const char* label;
    std::string id;
    bool written;  // else the form says the id cannot name the request file
  } cases[] = {
      {"dot", ".", true},
      {"dot dot", "..", true},
      // ".menubar-create-" + id + ".json.result" is 255 bytes; the temporary file beside the
      // request must fit as well.
      {"longest id", std::string(227, 'x'), true},
      {"one byte too long", std::string(228, 'x'), false},
      {"slash", "a/b", false},
      {"NUL byte", std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the file count below sees only this case's files and no earlier
    // window can be picked for the form.
    fs::remove_all(store);
    fs::create_directories(store);
    // A controller of its own for each case, with nothing waiting.
    MenuController fresh(platform(), store, "/usr/bin/code", -1, true);
    fresh.render();
    writeWindow(c.id, 1000, 1, Json::array(), "window.json");
    fresh.showCreation();
    ASSERT_TRUE(popover().create.enabled) << c.label;
    fresh.chooseParent("/cat/a", false);
    popover().name.value = "x";
    // The helper works on the newest form, which here is the one opened by `fresh`.
    submit();
    const std::string requestFile = ".menubar-create-" + c.id + ".json";
    if (c.written) {
      EXPECT_EQ(popover().message.value, kWaiting) << c.label;
      EXPECT_TRUE(waitsForAnswer()) << c.label;
      EXPECT_EQ(readJson(requestFile)["windowID"], c.id) << c.label;
    } else {
      EXPECT_EQ(popover().message.value, kUnusableId) << c.label;
      EXPECT_FALSE(waitsForAnswer()) << c.label;
    }
    // Nothing but the registry file and, when written, the request is left in the directory.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(store)) {
      names.push_back(entry.path().filename().string());
    }
    // A temporary file left behind by the writing would raise the count.
    EXPECT_EQ(names.size(), c.written ? 2u : 1u) << c.label;
  }
}

TEST_F(CreationFlow, AWriteFailureShowsTheErrorAndLeavesTheFormUsable) {
  fillForm();
  fs::create_directory(inStore(requestName));  // a directory cannot be replaced by the file
  submit();
  // The message is the system's own text for the error.
  EXPECT_EQ(popover().message.value, std::strerror(EISDIR));
  EXPECT_FALSE(waitsForAnswer());
  EXPECT_TRUE(inputEnabled());
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);
}

TEST_F(CreationFlow, AParentThatIsNotUtf8IsReportedNotSent) {
  // The byte FF never occurs in UTF-8. The parent is set and the name is valid, so the submission
  // passes the form's checks and fails only when the request is composed.
  fillForm("/home/u/\xFF");
  submit();
  EXPECT_EQ(popover().message.value,
            "Не удалось составить запрос: путь к каталогу не в кодировке UTF-8.");
  EXPECT_FALSE(existsInStore(requestName));
  EXPECT_FALSE(waitsForAnswer());
  EXPECT_TRUE(inputEnabled());
}

TEST_F(CreationFlow, ASuccessfulResultClosesTheFormAndIsDeleted) {
  fillForm();
  submit();
  ASSERT_TRUE(waitsForAnswer());
  // The matching id ties the answer to the request; without an "error" it counts as success.
  writeFile(resultName, Json{{"id", requestId()}, {"folder", "/cat/a/Новый"}}.dump());
  controller.pollCreation();

  EXPECT_FALSE(waitsForAnswer());
  EXPECT_FALSE(popover().shown);
  EXPECT_FALSE(existsInStore(resultName));
  EXPECT_TRUE(existsInStore(requestName));  // an answered request stays
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);
}

TEST_F(CreationFlow, AnErrorResultIsShownAndTheFormCanSubmitAgain) {
  fillForm();
  submit();
  // Read now, because the second submission replaces the request file.
  const std::string firstId = requestId();
  writeFile(resultName, Json{{"id", firstId}, {"error", "Папка уже существует"}}.dump());
  controller.pollCreation();

  EXPECT_FALSE(waitsForAnswer());
  EXPECT_TRUE(popover().shown);
  EXPECT_EQ(popover().message.value, "Папка уже существует");
  EXPECT_TRUE(inputEnabled());
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);
  EXPECT_FALSE(existsInStore(resultName));

  popover().name.value = "Другое";
  submit();
  ASSERT_TRUE(waitsForAnswer());
  // A new id for each submission keeps an answer to the first request from being taken for one to
  // the second.
  EXPECT_NE(requestId(), firstId);
  EXPECT_EQ(readJson(requestName)["name"], "Другое");
}

TEST_F(CreationFlow, ResultsThatDoNotAnswerThisRequestAreLeftAlone) {
  fillForm();
  submit();
  // In turn: another request's id, JSON cut off in the middle, and the right id with an "error"
  // that is a number and not text.
  for (const std::string& bytes :
       std::vector<std::string>{Json{{"id", "ANOTHER"}}.dump(), std::string(R"({"id":)"),
                                Json{{"id", requestId()}, {"error", 3}}.dump()}) {
    writeFile(resultName, bytes);
    controller.pollCreation();
    EXPECT_TRUE(waitsForAnswer()) << bytes;
    // The file must stay byte for byte as it was, so none of the three is consumed.
    EXPECT_EQ(fp.storage.read("store/" + resultName), bytes);
    EXPECT_EQ(popover().message.value, kWaiting);
    EXPECT_FALSE(inputEnabled());
  }
}

TEST_F(CreationFlow, WithoutAResultTheRequestTimesOutAfterMoreThan35Seconds) {
  fillForm();
  submit();
  const std::string id = requestId();

  // Exactly 35 s is still in time; the limit is passed only by the millisecond added below.
  fp.clock.advanceSec(35);
  controller.pollCreation();
  EXPECT_TRUE(waitsForAnswer());
  EXPECT_TRUE(existsInStore(requestName));
  EXPECT_EQ(popover().message.value, kWaiting);

  fp.clock.advanceSec(0.001);
  controller.pollCreation();
  EXPECT_FALSE(waitsForAnswer());
  // Here the request is withdrawn, unlike an answered one, which stays in the directory.
  EXPECT_FALSE(existsInStore(requestName));
  EXPECT_EQ(popover().message.value, kTimeout);
  // Unlike after an error result, the form stays locked: its message asks to close it and open it
  // anew. Being transient again, it closes on a click outside.
  EXPECT_FALSE(inputEnabled());
  EXPECT_EQ(popover().behavior(), PopoverBehavior::transient);

  // A late answer is neither read nor removed.
  writeFile(resultName, Json{{"id", id}}.dump());
  // Nothing is waiting any more, so even a result with the right id is ignored.
  controller.pollCreation();
  EXPECT_TRUE(existsInStore(resultName));
  EXPECT_EQ(popover().message.value, kTimeout);
}

TEST_F(CreationFlow, APendingRequestKeepsTheFormFromReopening) {
  fillForm();
  submit();
  controller.showCreation();  // closes the shown form
  EXPECT_FALSE(popover().shown);
  // With the form closed this call would normally build a new one, but the request is still
  // waiting for its answer.
  controller.showCreation();
  EXPECT_EQ(fp.ui.popovers.size(), 1u);
  EXPECT_FALSE(popover().shown);

  writeFile(resultName, Json{{"id", requestId()}}.dump());
  // The answer is taken although the form is closed, and an id alone is enough. That ends the
  // wait, so the next showing opens a second form.
  controller.pollCreation();
  controller.showCreation();
  EXPECT_EQ(fp.ui.popovers.size(), 2u);
  EXPECT_TRUE(popover().shown);
}

}  // namespace
}  // namespace zumi
