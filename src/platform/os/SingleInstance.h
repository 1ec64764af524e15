#pragma once
// One running program per user and name. The first process to take the lock
// file listens on a local socket of the same name; a later start finds the lock
// taken and is told to end; it may then ask the running one through the
// socket to bring its window to the front. A lock left by a process that died
// is taken over.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the instance's public name ("Zorv 2014"); the lock and the
    // socket are made per user from it.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one instance (it now listens); false when
    // another runs (nothing is asked of it: see activateRunning).
    bool tryRun();

    // Asks the instance that runs under this name to come to the front,
    // waiting a moment for one still starting; false when none answered.
    bool activateRunning();

    bool isPrimary() const { return primary_; }
    QString socketName() const { return socketName_; }

    // The socket's name for an instance name.
    static QString socketNameFor(const QString &name);

    // Asks the running instance to come to the front; false when none answered.
    static bool notifyRunning(const QString &socketName, int timeoutMs = 1000);

signals:
    // Another start asked this instance to show its window.
    void activationRequested();

private:
    void onNewConnection();

    QString socketName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
    bool primary_ = false;
};
