#pragma once

#include <QString>

// Passwords are kept as salted Argon2id hashes in libsodium's text form, which carries the salt and the
// cost limits, so a hash made with other limits still verifies.
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &hash, const QString &password);
