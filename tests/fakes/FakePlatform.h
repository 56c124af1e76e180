// The whole fake platform in one bundle, with a real temporary storage directory and real files.
#pragma once

#include <memory>
#include <string>

#include "FakeAccessibility.h"
#include "FakeApplication.h"
#include "FakeBundles.h"
#include "FakeClock.h"
#include "FakeDefaults.h"
#include "FakeNotifications.h"
#include "FakeProcesses.h"
#include "FakeScheduler.h"
#include "FakeStatusBar.h"
#include "FakeTextMeasure.h"
#include "FakeUi.h"
#include "FakeWorkspace.h"
#include "TempDir.h"
#include "platform/Platform.h"
#include "platform/posix/PosixFiles.h"

namespace zumi::fake {

struct FakePlatform {
  FakeClock clock;
  FakeScheduler scheduler{clock};
  PosixFiles files;
  FakeProcesses processes;
  FakeApplication application;
  FakeWorkspace workspace;
  FakeStatusBar statusBar;
  FakeTextMeasure textMeasure;
  FakeUi ui;
  FakeDefaults defaults;
  FakeAccessibility accessibility;
  FakeBundles bundles;
  FakeNotifications notifications;
  TempDir storage;

  Platform bundle() {
    return Platform{clock,         scheduler, files,        processes, application,
                    workspace,     statusBar, textMeasure,  ui,        defaults,
                    accessibility, bundles,   notifications};
  }
};

}  // namespace zumi::fake
