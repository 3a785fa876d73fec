/*
 * Checks the signature over the raw bytes of the list first and only then parses it into a map
 * from path to sum, against which files are hashed later. A TUpdateManifest obtained from Verified
 * therefore holds only signed entries.
 */
#include "data/update/UpdateManifest.h"

#include "platform/sys/Exception.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

#include <sodium.h>

namespace {

const QString BadSignature =
    QStringLiteral("Seznam souborů aktualizace nemá platný podpis. Aktualizace nebyla provedena, nic nebylo změněno.");

} // namespace

TUpdateManifest TUpdateManifest::Verified(const QByteArray &manifest, const QByteArray &signature,
                                          const QString &publicKey)
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("Nelze inicializovat knihovnu pro ověření podpisu."));
    const QByteArray key = QByteArray::fromBase64(publicKey.trimmed().toLatin1());
    const QByteArray sig = QByteArray::fromBase64(signature.trimmed());
    // The verification reads a fixed number of bytes from the key and the signature, so both sizes
    // must be checked before the call.
    if (key.size() != crypto_sign_PUBLICKEYBYTES || sig.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                    reinterpret_cast<const unsigned char *>(manifest.constData()),
                                    quint64(manifest.size()),
                                    reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        throw Exception(BadSignature);

    TUpdateManifest result;
    for (const QByteArray &raw : manifest.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(' ');
        // A SHA-256 sum is 64 hex digits, so the first space must be at index 64; one malformed
        // line rejects the whole list.
        if (space != 64)
            throw Exception(BadSignature);
        // What follows the sum may be " *./Defs/A.txt": the trim, the "*" of binary mode and the
        // "./" go in this order, leaving the key "defs/a.txt". If a path occurs twice, the later
        // line wins.
        QByteArray path = line.mid(space).trimmed();
        if (path.startsWith('*'))
            path.remove(0, 1);
        if (path.startsWith("./"))
            path.remove(0, 2);
        result.m_sums.insert(QString::fromUtf8(path).toLower(), line.left(64).toLower());
    }
    return result;
}

bool TUpdateManifest::Confirms(const QString &path, const QString &fileName) const
{
    const auto it = m_sums.constFind(path.toLower());
    return it != m_sums.constEnd() && FileSha256Hex(fileName) == *it;
}

// An unreadable file gives an empty result, which equals no 64-digit sum, so Confirms fails for
// it. toHex writes lower case, matching the stored sums.
QByteArray FileSha256Hex(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QString DefaultUpdatePublicKey()
{
    return QStringLiteral("HjiavFNHLMqZ1BlPZk1Q+1aktdfoY6fpucforL6Fe9s=");
}
