// Whether the session bus answers within a deadline.
#pragma once

namespace zumi {

// Connects to the session bus named by DBUS_SESSION_BUS_ADDRESS and says hello, waiting at most
// `timeoutMs`; true when the bus answered in time. Without the variable there is no bus to wait
// for: false. The connection is closed again.
bool sessionBusAnswers(int timeoutMs);

}  // namespace zumi
