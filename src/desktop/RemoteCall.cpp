// The command-line verbs that ask the running instance over the session bus, then end.
#include "desktop/RemoteCall.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "backends/qt/QtProgramBus.h"

namespace zumi {

namespace {

// The call's own bound; the whole command ends after the longer one whatever the bus does.
constexpr int kCallTimeoutMs = 2000;
constexpr unsigned kWholeCommandSec = 4;

void outOfTime(int) {
  static const char kMessage[] = "zumistrip: the session bus did not answer\n";
  const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)ignored;
  _exit(kExitNoInstance);
}

// The program prints only its own line; Qt's diagnostics are silenced.
void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

std::string workingDirectory() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? "/" : path.string();
}

int askRunningInstance(const RemoteRequest& request) {
  if (request.method == "Open" && request.folder.empty()) {
    std::fprintf(stderr, "zumistrip: --open needs a folder\n");
    return kExitBadPath;
  }
  std::signal(SIGALRM, outOfTime);
  alarm(kWholeCommandSec);
  qInstallMessageHandler(silence);
  char name[] = "zumistrip";
  int qtArgc = 1;
  char* qtArgv[] = {name, nullptr};
  QCoreApplication application(qtArgc, qtArgv);
  QString error;
  const CallOutcome outcome =
      callRunningInstance(QString::fromStdString(request.method),
                          QString::fromStdString(request.folder), kCallTimeoutMs, error);
  switch (outcome) {
    case CallOutcome::asked:
      return 0;
    case CallOutcome::noInstance:
      std::fprintf(stderr,
                   "zumistrip: no running instance to ask (nothing serves %s on the session bus)\n",
                   kProgramBusName);
      return kExitNoInstance;
    case CallOutcome::failed:
      std::fprintf(stderr, "zumistrip: the running instance did not answer: %s\n",
                   error.toLocal8Bit().constData());
      return kExitNoInstance;
  }
  return kExitNoInstance;
}

}  // namespace zumi
