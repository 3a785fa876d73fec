/*
 * Turns a password into a hash text and checks a password against such a text, both through
 * libsodium, which each of the two functions initialises first.
 */
#include "data/rights/PasswordHash.h"

#include "platform/sys/Exception.h"

#include <sodium.h>

namespace {

void EnsureSodium()
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("PasswordHash: libsodium nelze inicializovat"));
}

} // namespace

QString HashPassword(const QString &password)
{
    EnsureSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("Na výpočet otisku hesla nestačí paměť."));
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString &hash, const QString &password)
{
    EnsureSodium();
    const QByteArray stored = hash.toLatin1();
    // crypto_pwhash_STRBYTES counts the terminating zero, so a usable text is at least one byte
    // shorter.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // Has to be the same encoding as in HashPassword, or passwords with non-ASCII letters would
    // stop matching.
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}
