// A controller on the fake platform with a VS Code installed in a temporary directory and
// running, for the switching and detection scenarios.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuController.h"
#include "fakes/FakePlatform.h"
#include "fakes/FakeRunningApplication.h"
#include "fakes/RegistryFiles.h"
#include "fakes/TempDir.h"

namespace zumi {

class EditorFixture : public testing::Test {
 public:
  static constexpr int kEditorPid = 777;

  void SetUp() override {
    fp.processes.alive.insert(pid);
    root = std::filesystem::canonical(disk.path()).string();
    bundle = root + "/code";
    executable = bundle + "/code";
    cli = bundle + "/bin/code";
    writeFile(cli);
    writeFile(executable);
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    fp.bundles.add(bundle, executable);
    editor = std::make_shared<fake::FakeRunningApplication>(kEditorPid, bundle);
    editor->active = true;
    fp.workspace.applications = {editor};
    controller = std::make_unique<MenuController>(fp.services(), fp.storage.path(), cli, -1, false);
  }

  // Starts the controller again with VS Code's launcher at `path`.
  void startWithLauncher(const std::string& path) {
    cli = path;
    controller = std::make_unique<MenuController>(fp.services(), fp.storage.path(), cli, -1, false);
  }

  static void writeFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
  }

  // A project folder that exists on disk.
  std::string folder(const std::string& name) {
    const std::string path = root + "/projects/" + name;
    std::filesystem::create_directories(path);
    return path;
  }

  // A live registry record showing `projects`; its target is the first project's folder.
  nlohmann::json record(const std::string& id, const std::vector<fake::ProjectSpec>& projects,
                        bool focused = false) {
    nlohmann::json json = fake::windowRecord(id, pid, fp.clock.nowMs(), projects, focused);
    if (!projects.empty()) json["target"] = "file://" + projects.front().folder;
    return json;
  }
  void put(const std::string& id, const nlohmann::json& json) {
    fp.storage.write(id + ".json", json.dump());
  }
  void remove(const std::string& id) { std::filesystem::remove(fp.storage.file(id + ".json")); }
  nlohmann::json heartbeat() {
    return nlohmann::json::parse(fp.storage.read(".menubar-heartbeat.json"));
  }

  fake::FakePlatform fp;
  fake::TempDir disk;
  int pid = getpid();
  std::string root, bundle, executable, cli;
  std::shared_ptr<fake::FakeRunningApplication> editor;
  std::unique_ptr<MenuController> controller;
};

}  // namespace zumi
