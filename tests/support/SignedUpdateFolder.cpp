#include "tests/support/SignedUpdateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

SignedUpdateFolder::SignedUpdateFolder(QString folder)
    : m_folder(std::move(folder))
{
    m_secretKey = NewSecretKey(&m_publicKey);
    QDir().mkpath(m_folder);
}

QByteArray SignedUpdateFolder::NewSecretKey(QString *publicKey)
{
    if (sodium_init() < 0)
        return {};
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    if (publicKey)
        *publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64());
    return QByteArray(reinterpret_cast<char *>(sk), sizeof sk);
}

void SignedUpdateFolder::Write(const QString &relPath, const QByteArray &content) const
{
    const QString path = QDir(m_folder).filePath(relPath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

void SignedUpdateFolder::Sign(const QByteArray &secretKey) const
{
    const QByteArray key = secretKey.isEmpty() ? m_secretKey : secretKey;
    QStringList files;
    QDirIterator it(m_folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(m_folder).relativeFilePath(it.next()));
    files.sort();
    QByteArray manifest;
    for (const QString &rel : files) {
        if (rel.startsWith(QStringLiteral("manifest.")))
            continue;
        QFile f(QDir(m_folder).filePath(rel));
        f.open(QIODevice::ReadOnly);
        manifest +=
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() + "  " + rel.toUtf8() + '\n';
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(manifest.constData()),
                         quint64(manifest.size()), reinterpret_cast<const unsigned char *>(key.constData()));
    Write(QStringLiteral("manifest.sha256"), manifest);
    Write(QStringLiteral("manifest.sig"), QByteArray(reinterpret_cast<char *>(sig), sizeof sig).toBase64());
}
