// A named connection to the session bus made on a helper thread, so that a bus that accepts but
// does not answer never holds up the main loop.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace zumi {

// Connects `name` to the session bus off the main thread; `done` runs later on the main loop
// with whether the connection is up, unless `context` is gone by then.
void connectSessionInBackground(const QString& name, QObject* context,
                                std::function<void(bool connected)> done);

}  // namespace zumi
