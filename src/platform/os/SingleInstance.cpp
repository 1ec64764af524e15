#include "platform/os/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray kPedido = QByteArrayLiteral("ATIVAR\n");

QString PastaLocks()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    return pasta;
}

QString NomeLocal(const QString &name)
{
    // The public name (blanks and all) becomes a hash, with the user's name so
    // that two users never meet. The socket lives in the user's own runtime
    // folder (XDG_RUNTIME_DIR, private to the user), not under a name in the
    // shared temporary folder that another user could take first.
    const QByteArray chave = (name + QLatin1Char('|') + qEnvironmentVariable("USER")).toUtf8();
    return PastaLocks() + QStringLiteral("/zorv-")
           + QString::fromLatin1(QCryptographicHash::hash(chave, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), socketName_(NomeLocal(name))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

QString SingleInstance::socketNameFor(const QString &name)
{
    return NomeLocal(name);
}

bool SingleInstance::tryRun()
{
    if (primary_)
        return true;
    lock_ = std::make_unique<QLockFile>(socketName_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // only a dead owner makes a lock stale
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // Ours now; a socket file left by a dead owner is removed first.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    server_->listen(socketName_);
    primary_ = true;
    return true;
}

bool SingleInstance::activateRunning()
{
    if (primary_)
        return false;
    // The first instance may still be starting: give its socket a moment.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        if (notifyRunning(socketName_, 400))
            return true;
    }
    return false;
}

bool SingleInstance::notifyRunning(const QString &socketName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kPedido);
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return ok;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("ATIVAR"))
                emit activationRequested();
        });
    }
}
