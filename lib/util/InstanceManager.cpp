#include "lib/util/InstanceManager.h"

#include "lib/util/VersionInfo.h"
#include "platform/sys/Exception.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// How long a second start waits for a first one that is still starting, and for its answer.
constexpr int kWaitMs = 5000;

} // namespace

TInstanceManager::TInstanceManager(QString instanceName, QObject *parent)
    : QObject(parent)
    , m_instanceName(std::move(instanceName))
{
    // Per user: the same version may run once in every user's session.
    m_serverName = m_instanceName + u'-' + QString::number(getuid());
    m_startLock = std::make_unique<QLockFile>(QDir::temp().filePath(m_serverName + QStringLiteral(".lock")));
}

TInstanceManager::~TInstanceManager() = default;

QString TInstanceManager::DefaultInstanceName()
{
    return QStringLiteral("TOVRELv") + ProgramVersionText();
}

QString TInstanceManager::CommandLineText(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &arg : arguments) {
        if (arg.isEmpty() || arg.contains(u' ') || arg.contains(u'"'))
            parts.append(u'"' + QString(arg).replace(u'"', QLatin1String("\\\"")) + u'"');
        else
            parts.append(arg);
    }
    return parts.join(u' ');
}

bool TInstanceManager::Start(const QString &commandLine)
{
    // The start lock orders two starts at the same moment: the one that holds it either finds a running
    // instance or becomes it, and lets go only when its server listens.
    if (!m_startLock->tryLock(kWaitMs))
        return false;
    bool goOn = true;
    try {
        switch (SendHandOver(commandLine)) {
        case HandOver::Accepted:
            goOn = false;
            break;
        case HandOver::Refused:
            m_isSoleInstance = false;
            break;
        case HandOver::NoInstance:
            Listen();
            break;
        }
    } catch (...) {
        m_startLock->unlock();
        throw;
    }
    m_startLock->unlock();
    return goOn;
}

TInstanceManager::HandOver TInstanceManager::SendHandOver(const QString &commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kWaitMs))
        return HandOver::NoInstance;

    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << quint32(0) << commandLine;
    socket.write(message);
    if (!socket.waitForBytesWritten(kWaitMs))
        return HandOver::Accepted;

    // An instance that does not answer still runs: this start ends, as it would without an answer.
    QDataStream in(&socket);
    qint32 answer = 1;
    for (;;) {
        in.startTransaction();
        QString root;
        in >> answer >> root;
        if (in.commitTransaction()) {
            m_runningDataRoot = root;
            break;
        }
        if (!socket.waitForReadyRead(kWaitMs)) {
            answer = 1;
            break;
        }
    }
    return answer > 0 ? HandOver::Accepted : HandOver::Refused;
}

void TInstanceManager::Listen()
{
    // A socket left by an instance that died is no running instance.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName))
        throw Exception(
            QStringLiteral("Nelze spustit ochranu proti druhému spuštění programu: %1").arg(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (m_server->hasPendingConnections())
            AcceptConnection();
    });
}

void TInstanceManager::AcceptConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto stream = std::make_shared<QDataStream>(socket);
    auto receive = [this, socket, stream] {
        quint32 data = 0;
        QString text;
        stream->startTransaction();
        *stream >> data >> text;
        if (!stream->commitTransaction())
            return;
        m_receivedCommandLine = text;
        m_receivedData = data;
        if (OnHandOver)
            OnHandOver();
        AcceptHandOver = 1;
        *stream << qint32(AcceptHandOver) << DataRoot;
        socket->flush();
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, receive);
    if (socket->bytesAvailable() > 0)
        receive();
}
