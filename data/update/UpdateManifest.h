#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The signed list of the SHA-256 sums of every file an update source offers. The operator signs the
// list (manifest.sha256, lines "sum  path" as sha256sum writes them) with an Ed25519 key; the program
// holds the public key and installs no file whose sum the verified list does not confirm.
class TUpdateManifest
{
public:
    inline static const QString ManifestName = QStringLiteral("manifest.sha256");
    inline static const QString SignatureName = QStringLiteral("manifest.sig");

    // signature: the detached signature in base64; publicKey: the raw 32-byte key in base64.
    // Throws with a message for the user when the signature does not hold or the list is malformed.
    static TUpdateManifest Verified(const QByteArray &manifest, const QByteArray &signature, const QString &publicKey);

    // Whether the file's content has the sum the list gives for path (relative to the source's top
    // folder, "/" between folders, letter case not significant). A path the list lacks fails.
    bool Confirms(const QString &path, const QString &fileName) const;

private:
    QHash<QString, QByteArray> m_sums; // lower-case path -> sum in hex
};

// The built-in public key of the update operator; the station configuration may name another.
QString DefaultUpdatePublicKey();
QByteArray FileSha256Hex(const QString &fileName);
