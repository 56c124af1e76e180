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
#include "FakeRequests.h"
#include "FakeScheduler.h"
#include "FakeStatusBar.h"
#include "FakeTextMeasure.h"
#include "FakeUi.h"
#include "FakeWorkspace.h"
#include "TempDir.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixLocks.h"
#include "platform/Platform.h"

namespace zumi::fake {

// Owns one instance of each service and gathers them into the Platform that the code under test
// receives. The test scripts and inspects the same members directly. Time is shared: scheduler
// holds a reference to clock, so advancing the scheduler by 2 seconds moves clock by 2000 ms.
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
  PosixLocks locks;  // real: tests take the lock and see it released
  FakeRequests requests;
  // Not part of services(), so a test passes the directory on separately. Declared last, it is
  // destroyed before the other members.
  TempDir storage;

  // The services, handed to the controller.
  Platform services() {
    // Designated initialisers must follow the order in which Platform declares its fields, so a
    // new service goes in at the matching place.
    return Platform{.clock = clock,
                    .scheduler = scheduler,
                    .manager = files,
                    .processes = processes,
                    .application = application,
                    .workspace = workspace,
                    .statusBar = statusBar,
                    .textMeasure = textMeasure,
                    .ui = ui,
                    .defaults = defaults,
                    .accessibility = accessibility,
                    .bundles = bundles,
                    .notifications = notifications,
                    .locks = locks,
                    .requests = requests};
  }
};

}  // namespace zumi::fake
