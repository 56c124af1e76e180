// The private session bus of the desktop assembly tests.
#pragma once

#include <QtGlobal>

namespace zumi::test {

// The process id of the bus's dbus-daemon, for tests that stop and continue it.
extern qint64 sessionBusProcess;

}  // namespace zumi::test
