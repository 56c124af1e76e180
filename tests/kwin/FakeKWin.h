// A stand-in for KWin's scripting service on the test's private session bus, run on a thread of
// its own, that plays the part of the loaded script when asked.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <mutex>
#include <vector>

class FakeKWin : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")

 public:
  FakeKWin();
  ~FakeKWin() override;

  // Takes org.kde.KWin on a connection of its own (named `connection`), or gives it up.
  bool appear(const QString& connection = "fake-kwin");
  void disappear();

  // As the script would: reports `windows` (JSON), asks for the next request.
  void report(const QString& windows);
  void askForRequest();

  // What was asked of it, in order: "load <path> <name>", "start", "unload <name>".
  QStringList calls() const;
  // The requests the program answered with: "<verb> <window>".
  QStringList requests() const;
  // The text of the script file at the time it was loaded.
  QString loadedText() const;
  // loadScript answers -1 (a script of that name is loaded) this many times first.
  void refuseLoads(int times);

 public Q_SLOTS:
  Q_SCRIPTABLE int loadScript(const QString& path, const QString& name);
  Q_SCRIPTABLE void start();
  Q_SCRIPTABLE bool unloadScript(const QString& name);

 private:
  void onThread(const std::function<void()>& work);
  void record(const QString& call);

  QThread thread_;
  QString connection_;
  mutable std::mutex mutex_;
  QStringList calls_;
  QStringList requests_;
  QString loadedText_;
  int refusals_ = 0;
};
