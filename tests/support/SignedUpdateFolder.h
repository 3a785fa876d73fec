#pragma once

#include <QByteArray>
#include <QString>

// A folder of updates signed as the update's publisher signs it, with a key pair of the test's own.
class SignedUpdateFolder
{
public:
    explicit SignedUpdateFolder(QString folder);

    const QString &Folder() const { return m_folder; }
    // The public key the program is to trust, in base64.
    const QString &PublicKey() const { return m_publicKey; }

    void Write(const QString &relPath, const QByteArray &content) const;
    // manifest.sha256 and manifest.sig for every file of the folder, with the given secret key or the
    // folder's own.
    void Sign(const QByteArray &secretKey = {}) const;
    // A secret key of another key pair.
    static QByteArray NewSecretKey(QString *publicKey = nullptr);

private:
    QString m_folder;
    QByteArray m_secretKey;
    QString m_publicKey;
};
