#include "tests/support/TestFileServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray Response(const QString &root, const QByteArray &request)
{
    const QList<QByteArray> parts = request.left(request.indexOf("\r\n")).split(' ');
    if (parts.size() < 2 || parts.at(0) != "GET")
        return "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const QString wanted = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(1))).mid(1).toLower();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QDir(root).relativeFilePath(file).toLower() != wanted)
            continue;
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray body = f.readAll();
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

void Serve(QTcpServer *server, const QString &root)
{
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [server, root] {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, root] {
                *buffer += socket->readAll();
                if (!buffer->contains("\r\n\r\n"))
                    return;
                socket->write(Response(root, *buffer));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace

TestFileServer::TestFileServer(QString root, std::optional<Tls> tls)
    : m_root(std::move(root))
    , m_https(tls.has_value())
{
    if (tls) {
        auto *ssl = new QSslServer;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls->Certificate);
        config.setPrivateKey(tls->Key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        m_server = ssl;
    } else {
        m_server = new QTcpServer;
    }
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    Serve(m_server, m_root);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
}

TestFileServer::~TestFileServer()
{
    m_thread.quit();
    m_thread.wait();
}

QString TestFileServer::Url() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

std::optional<TestFileServer::Tls> MakeTestCertificate(const QString &folder, QString *error)
{
    const QString cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
        return std::nullopt;
    }
    QFile c(cert), k(key);
    c.open(QIODevice::ReadOnly);
    k.open(QIODevice::ReadOnly);
    return TestFileServer::Tls{QSslCertificate(c.readAll()), QSslKey(k.readAll(), QSsl::Rsa)};
}
