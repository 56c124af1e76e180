// kwin-probe: what the KWin desktop tests ask of KWin itself.
//   kwin-probe run SCRIPT     loads the script into KWin, prints the one text it sends back
//                             (callDBus to org.zumistrip.KWinProbe, method "answer"), unloads it
//   kwin-probe screenshot OUT the whole workspace as KWin composes it, into the PNG file OUT
// Exit status 1 when KWin refused or did not answer within ten seconds.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <cstdio>

namespace {

// Performs one command against the running KWin and reports through the exit status. For a script
// it first becomes a bus service, then loads and starts the script and runs the event loop until
// answer() or the timer ends it. For a screenshot it hands KWin the write end of a pipe, reads raw
// pixels from the other end and uses the reply's metadata to turn them into an image.
constexpr int kTimeoutMs = 10000;

class Probe : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zumistrip.KWinProbe")

 public Q_SLOTS:
  Q_SCRIPTABLE void answer(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    // Set before leaving the loop: runScript() reports success only if an answer came.
    answered = true;
    QCoreApplication::exit(0);
  }

 public:
  bool answered = false;
};

int runScript(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  Probe probe;
  // Registered before the script is loaded, so its callDBus finds a receiver.
  if (!bus.registerObject("/", &probe, QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService("org.zumistrip.KWinProbe"))
    return 1;
  QDBusInterface scripting("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", bus);
  const QString name = "zumistrip-probe";
  // Clears a script left under this name, which could make the load fail; the reply does not
  // matter.
  scripting.call("unloadScript", name);
  const QDBusReply<int> id = scripting.call("loadScript", path, name);
  // Invalid means the call itself failed; a negative id is KWin's refusal.
  if (!id.isValid() || id.value() < 0) return 1;
  scripting.call("start");
  QTimer::singleShot(kTimeoutMs, [] { QCoreApplication::exit(1); });
  const int status = QCoreApplication::exec();
  scripting.call("unloadScript", name);
  return probe.answered ? status : 1;
}

int screenshot(const QString& out) {
  int pipe[2];
  if (::pipe(pipe) != 0) return 1;
  QDBusInterface shots("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                       QDBusConnection::sessionBus());
  // QDBusUnixFileDescriptor duplicates the descriptor, so our own write end must be closed after
  // the call; while it stays open, readAll() would not see the end of the data.
  const QDBusReply<QVariantMap> reply =
      shots.call("CaptureWorkspace", QVariantMap{{"native-resolution", true}},
                 QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1])));
  ::close(pipe[1]);
  if (!reply.isValid()) {
    std::fprintf(stderr, "kwin-probe: %s\n", qPrintable(reply.error().message()));
    ::close(pipe[0]);
    return 1;
  }
  QFile source;
  // From here the QFile owns the read end and closes it.
  if (!source.open(pipe[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return 1;
  const QByteArray data = source.readAll();
  const QVariantMap meta = reply.value();
  const int width = meta.value("width").toInt();
  const int height = meta.value("height").toInt();
  const int stride = meta.value("stride").toInt();
  const auto format = static_cast<QImage::Format>(meta.value("format").toInt());
  // QImage does not check the buffer's length. With a stride of 7680 and a height of 1080, at
  // least 8294400 bytes must have arrived.
  if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) return 1;
  // The image borrows the bytes of `data`, which must outlive it.
  const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                     format);
  return image.copy().save(out, "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && QString(argv[1]) == "run") return runScript(argv[2]);
  if (argc == 3 && QString(argv[1]) == "screenshot") return screenshot(argv[2]);
  // Wrong usage gives 2, apart from the 1 of a failed command.
  std::fprintf(stderr, "usage: kwin-probe run SCRIPT | kwin-probe screenshot OUT.png\n");
  return 2;
}

#include "KWinProbe.moc"
