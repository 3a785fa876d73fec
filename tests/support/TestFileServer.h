#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

class QTcpServer;

// A web server on 127.0.0.1 for the tests: it serves the files of one folder (paths compared without
// regard to letter case) over HTTP, or over HTTPS with the certificate given, from a thread of its own
// so that a blocking client on the test's thread can reach it.
class TestFileServer
{
public:
    struct Tls
    {
        QSslCertificate Certificate;
        QSslKey Key;
    };

    explicit TestFileServer(QString root, std::optional<Tls> tls = std::nullopt);
    ~TestFileServer();

    quint16 Port() const { return m_port; }
    QString Url() const;

private:
    QString m_root;
    bool m_https;
    QThread m_thread;
    QTcpServer *m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
};

// A self-signed certificate for 127.0.0.1 made by the openssl tool into folder (cert.pem, key.pem).
std::optional<TestFileServer::Tls> MakeTestCertificate(const QString &folder, QString *error);
