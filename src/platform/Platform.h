// The bundle of platform services handed to the controller.
#pragma once

#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Bundles.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/Notifications.h"
#include "platform/Processes.h"
#include "platform/Requests.h"
#include "platform/Scheduler.h"
#include "platform/StatusBar.h"
#include "platform/TextMeasure.h"
#include "platform/Ui.h"
#include "platform/Workspace.h"

namespace zumi {

// Built with designated initialisers, so that a new service is one more line.
struct Platform {
  Clock& clock;
  Scheduler& scheduler;
  Files& manager;
  Processes& processes;
  Application& application;
  Workspace& workspace;
  StatusBar& statusBar;
  TextMeasure& textMeasure;
  Ui& ui;
  Defaults& defaults;
  Accessibility& accessibility;
  Bundles& bundles;
  Notifications& notifications;
  Locks& locks;
  Requests& requests;
};

}  // namespace zumi
