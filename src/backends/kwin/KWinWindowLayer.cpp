// The window layer through KWin's scripting over D-Bus.
#include "backends/kwin/KWinWindowLayer.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>

#include "backends/kwin/KWinScriptText.h"

namespace zumi {

namespace {

// Keeps a table of windows that a script inside KWin reports over the session bus, and hands
// window requests back to it. start() connects, listen() learns who owns KWin's name, and
// kwinOwnerChanged() exports the service and goes through load() and loaded() to get the script
// running. Reports then flow through report() into table_, while request() queues work that
// answer() pairs with the script's parked nextRequest call. Bus replies and signals arrive on the
// event loop, so the steps are chained by callbacks over the shared state_, waiting_ and
// requests_.
const QString kConnection = QStringLiteral("zumistrip-kwin");
constexpr const char* kKWinService = "org.kde.KWin";
constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScriptingInterface = "org.kde.kwin.Scripting";
// How long the script may take to go away when the program ends.
constexpr int kUnloadTimeoutMs = 1000;

// The opening of each explanation in availability(); it ends with a space because a sentence about
// the present cause is appended.
const std::string kNeeds =
    "Чтобы видеть окна VS Code в сеансе KDE Plasma и переключаться на них, Zumistrip загружает в "
    "KWin небольшой скрипт через D-Bus (org.kde.kwin.Scripting), который сообщает программе об "
    "окнах. ";

QDBusMessage scripting(const char* method) {
  return QDBusMessage::createMethodCall(kKWinService, kScriptingPath, kScriptingInterface, method);
}

}  // namespace

KWinWindowLayer::KWinWindowLayer() : connector_(QDBusConnection::SessionBus, kConnection) {
  idle_.setSingleShot(true);
  idle_.setInterval(kIdleAnswerMs);
  QObject::connect(&idle_, &QTimer::timeout, this, [this] { answerIdle(); });
  QObject::connect(&connector_, &QtBusConnector::connected, this, [this] { listen(); });
}

// The connection itself stays open: closing it could wait for another connection being made.
KWinWindowLayer::~KWinWindowLayer() {
  // While loading, KWin may have taken the script already although its answer has not arrived, so
  // the script is unloaded in that state too.
  if (state_ == State::loading || state_ == State::running) {
    QDBusMessage unload = scripting("unloadScript");
    unload << QString(kKWinScriptName);
    bus_.call(unload, QDBus::Block, kUnloadTimeoutMs);
  }
  if (exported_) {
    bus_.unregisterObject(kKWinWindowsPath);
    bus_.unregisterService(kKWinWindowsService);
  }
}

bool KWinWindowLayer::start() {
  if (!script_) script_ = std::make_unique<KWinScriptFile>(kwinScriptText());
  if (script_->path().isEmpty()) return false;
  if (connector_.isConnected()) {
    listen();
  } else {
    connector_.connectLater();
  }
  return true;
}

void KWinWindowLayer::listen() {
  // Both start() and the connector's signal lead here; a second watcher would make each owner
  // change reload the script twice. Without a script file there is nothing to load yet.
  if (watcher_ != nullptr || !script_) return;
  bus_ = *connector_.connection();
  // The watcher is made before the question is sent, so that an owner change between the two is
  // not missed.
  watcher_ =
      new QDBusServiceWatcher(kKWinService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  QObject::connect(
      watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
      [this](const QString&, const QString&, const QString& owner) { kwinOwnerChanged(owner); });
  // Asked without waiting; an owner change heard meanwhile is newer than the answer.
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  ask << QString(kKWinService);
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, this,
                   [this](QDBusPendingCallWatcher* done) {
                     done->deleteLater();
                     if (ownerKnown_) return;
                     const QDBusPendingReply<QString> reply = *done;
                     // The bus answers with an error when nobody owns the name; that becomes an
                     // empty owner, which leaves the layer idle until the watcher reports one.
                     kwinOwnerChanged(reply.isError() ? QString() : reply.value());
                   });
}

bool KWinWindowLayer::exportService() {
  if (exported_) return true;
  if (exportFailed_) return false;
  // The object comes before the name, so whoever sees the name on the bus finds the object behind
  // it. If the name cannot be had, the object is withdrawn again. A failure is remembered, and
  // availability() reports it.
  if (!bus_.registerObject(kKWinWindowsPath, this, QDBusConnection::ExportScriptableSlots)) {
    exportFailed_ = true;
    return false;
  }
  if (!bus_.registerService(kKWinWindowsService)) {
    bus_.unregisterObject(kKWinWindowsPath);
    exportFailed_ = true;
    return false;
  }
  exported_ = true;
  return true;
}

void KWinWindowLayer::setState(State state) {
  // serves() depends on state_, so its old value has to be taken before the assignment.
  const bool before = serves();
  state_ = state;
  servingMayHaveChanged(before);
}

void KWinWindowLayer::servingMayHaveChanged(bool before) {
  if (serves() != before && serving_) serving_();
}

void KWinWindowLayer::load() {
  setState(State::loading);
  QDBusMessage call = scripting("loadScript");
  call << script_->path() << QString(kKWinScriptName);
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, this,
                   [this](QDBusPendingCallWatcher* done) {
                     done->deleteLater();
                     const QDBusPendingReply<int> reply = *done;
                     if (reply.isError()) {
                       setState(State::refused);
                       return;
                     }
                     loaded(reply.value());
                   });
}

void KWinWindowLayer::loaded(int scriptId) {
  if (scriptId < 0) {
    // KWin holds a script of that name already, left by an earlier run that did not end
    // cleanly: it goes, and ours is loaded once more.
    if (retried_) {
      setState(State::refused);
      return;
    }
    // Allows one retry: a negative id leads to unload and load, and a second negative id in a row
    // ends in refused instead of looping. A successful load clears the flag, so a later load may
    // retry again.
    retried_ = true;
    QDBusMessage unload = scripting("unloadScript");
    unload << QString(kKWinScriptName);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(unload), this);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, this,
                     [this](QDBusPendingCallWatcher* done) {
                       done->deleteLater();
                       load();
                     });
    return;
  }
  retried_ = false;
  // The answer to "start" is not awaited. Running therefore means only that KWin accepted the
  // script; serves() also needs a first report.
  bus_.asyncCall(scripting("start"));
  setState(State::running);
}

void KWinWindowLayer::kwinOwnerChanged(const QString& owner) {
  ownerKnown_ = true;
  kwinOwner_ = owner;
  // The parked call and the queued requests were meant for the previous owner of the name, so they
  // are dropped before anything is loaded into the new one.
  waiting_.reset();
  idle_.stop();
  requests_.clear();
  if (owner.isEmpty() || !exportService()) {
    setState(State::idle);
    return;
  }
  load();
}

bool KWinWindowLayer::fromKWin() {
  // message() is meaningful only during a call from the bus, so calledFromDBus() is tested first.
  // The sender is compared by unique name, which is what kwinOwner_ holds.
  return calledFromDBus() && !kwinOwner_.isEmpty() && message().service() == kwinOwner_;
}

void KWinWindowLayer::report(const QString& windows) {
  if (!fromKWin()) return;
  const bool before = serves();
  bool changed = false;
  // A malformed report and one that changes nothing both stop here. The first valid report counts
  // as a change even when its list is empty, so serves() can turn true on a desktop without
  // windows.
  if (!table_.update(windows.toStdString(), &changed) || !changed) return;
  // Counted before the signal, because waitForChange() compares this number once the signal has
  // ended its loop.
  ++changes_;
  Q_EMIT tableChanged();
  if (changed_) changed_();
  servingMayHaveChanged(before);
}

QString KWinWindowLayer::nextRequest(QString& window) {
  if (!fromKWin()) return {};
  // With a delayed reply Qt does not send the return value or `window`; the answer goes out later
  // through the saved message. The timer is needed only if answer() found nothing queued.
  setDelayedReply(true);
  waiting_ = message();
  answer();
  if (waiting_) idle_.start();
  window.clear();
  return {};
}

// Called from both sides, when a request is queued and when the script asks, so whichever comes
// second completes the pair. One call takes one request: with two queued, the second waits for the
// script's next call.
void KWinWindowLayer::answer() {
  if (!waiting_ || requests_.empty()) return;
  const auto [verb, window] = requests_.front();
  requests_.pop_front();
  bus_.send(waiting_->createReply({verb, window}));
  waiting_.reset();
  idle_.stop();
}

void KWinWindowLayer::answerIdle() {
  if (!waiting_) return;
  // Two empty strings keep the reply's shape of verb and window while carrying no request.
  bus_.send(waiting_->createReply({QString(), QString()}));
  waiting_.reset();
}

LayerStatus KWinWindowLayer::request(const char* verb, std::uint64_t window) {
  if (state_ != State::running) return LayerStatus::unreachable;
  const std::optional<std::string> kwinId = table_.kwinId(window);
  if (!kwinId) return LayerStatus::noWindow;
  // Success means the request is queued, not that KWin has acted on it; this is why activate() and
  // unminimize() ignore their timeouts.
  requests_.emplace_back(QString(verb), QString::fromStdString(*kwinId));
  answer();
  return LayerStatus::ok;
}

LayerWindows KWinWindowLayer::windows() {
  if (state_ == State::running && table_.reported()) return table_.windows();
  return {.status = availability().status, .windows = {}};
}

LayerStatus KWinWindowLayer::activate(std::uint64_t window, double) {
  return request("activate", window);
}

LayerStatus KWinWindowLayer::unminimize(std::uint64_t window, double) {
  return request("unminimize", window);
}

bool KWinWindowLayer::waitForChange(double timeoutSec) {
  const std::uint64_t before = changes_;
  // Reports arrive on the event loop, so waiting has to run one; user input is held back
  // meanwhile. Other handlers still run inside this call. A timeout of 0.25 gives 250 ms.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(this, &KWinWindowLayer::tableChanged, &loop, &QEventLoop::quit);
  deadline.start(static_cast<int>(timeoutSec * 1000));
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return changes_ != before;
}

LayerAvailability KWinWindowLayer::availability() {
  if (state_ == State::running && table_.reported()) return {};
  if (exportFailed_ || !script_ || script_->path().isEmpty()) {
    return {LayerStatus::unavailable,
            kNeeds + "Сейчас сеансовая шина D-Bus недоступна или занята другой копией программы."};
  }
  // The order of the checks matters: kwinOwner_ is also empty before the bus has answered, so that
  // case must be told apart before an empty owner is taken to mean that KWin is absent.
  if (!ownerKnown_) {
    return {LayerStatus::unreachable, kNeeds + "Сеансовая шина D-Bus ещё не ответила."};
  }
  if (kwinOwner_.isEmpty()) {
    return {LayerStatus::unavailable, kNeeds + "Сейчас KWin на сеансовой шине не найден."};
  }
  if (state_ == State::refused) {
    return {LayerStatus::unavailable,
            kNeeds + "KWin отказался загрузить скрипт; проверьте, что скрипты KWin разрешены."};
  }
  return {LayerStatus::unreachable, kNeeds + "KWin ещё не прислал список окон."};
}

}  // namespace zumi
