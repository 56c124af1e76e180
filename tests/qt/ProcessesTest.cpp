// Children started through the desktop's process service: their exit statuses arrive on the
// main loop, and none arrives once the service is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/qt/QtProcesses.h"

namespace zumi {
namespace {

ChildSpec shell(const std::string& script) {
  return ChildSpec{"/bin/sh", {"-c", script}, {"PATH=/usr/bin:/bin"}};
}

// Runs the main loop until `done` holds or five seconds have passed.
template <typename Done>
bool spinUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

TEST(QtProcesses, ExitStatusesArriveOnTheMainLoop) {
  struct Case {
    std::string script;
    int status;
  };
  const std::vector<Case> cases = {
      {"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 9},  // a signal's number stands for the status
  };
  QtProcesses processes;
  std::vector<std::optional<int>> statuses(cases.size());
  std::vector<bool> onMainThread(cases.size(), false);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ChildStart started = processes.start(shell(cases[i].script), [&, i](int status) {
      statuses[i] = status;
      onMainThread[i] = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_TRUE(started.started) << started.error;
  }
  ASSERT_TRUE(spinUntil([&] {
    for (const auto& status : statuses) {
      if (!status) return false;
    }
    return true;
  }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(statuses[i], cases[i].status) << cases[i].script;
    EXPECT_TRUE(onMainThread[i]) << cases[i].script;
  }
}

TEST(QtProcesses, NothingIsStartedOrReportedWhenTheExecutableIsMissing) {
  QtProcesses processes;
  bool reported = false;
  const ChildStart started =
      processes.start(ChildSpec{"/nonexistent/program", {}, {}}, [&](int) { reported = true; });
  EXPECT_FALSE(started.started);
  EXPECT_FALSE(started.error.empty());
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_FALSE(reported);
}

// Children that end while, and after, their service goes away: no report reaches a callback
// after that, whichever moment the waiting threads see the end in.
TEST(QtProcesses, ReportsStopWithTheService) {
  constexpr int kChildren = 8;
  int reports = 0;
  {
    QtProcesses processes;
    for (int i = 0; i < kChildren; ++i) {
      // The first ones are gone before the service, the others end around its destruction.
      const std::string script = i < kChildren / 2 ? "exit 0" : "sleep 0.0" + std::to_string(i);
      ASSERT_TRUE(processes.start(shell(script), [&](int) { ++reports; }).started);
    }
    QThread::msleep(50);
  }
  QThread::msleep(200);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace zumi
