// The GNOME tests' main: a private session bus of their own (a dbus-daemon started here and
// stopped at the end), so the stand-in extension never meets a real desktop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>

#include "PrivateSessionBus.h"

int main(int argc, char** argv) {
  zumi::test::PrivateSessionBus bus;
  if (!bus.started()) {
    std::fprintf(stderr, "no private session bus: dbus-daemon did not start\n");
    return 1;
  }
  int result = 0;
  {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
