/*
 * Matches a table's header checksum against the passwords already typed, and prompts only when
 * none fits.
 */
#include "data/maintenance/TablePasswords.h"

#include "platform/sys/Exception.h"

TTablePasswords::TTablePasswords(TChecksum checksum, TPrompt prompt)
    : m_checksum(std::move(checksum))
    , m_prompt(std::move(prompt))
{}

bool TTablePasswords::PasswordFor(const QString &tableName, quint32 checksum, QString &password)
{
    password.clear();
    if (checksum == 0)
        return true; // not protected
    for (const Known &known : std::as_const(m_known))
        if (known.checksum == checksum) {
            password = known.password;
            return true;
        }
    for (;;) {
        QString typed;
        switch (m_prompt(tableName, typed)) {
        case TAnswer::Skip:
            return false;
        case TAnswer::End:
            // Abort raises EAbort, so control never falls through to the Password case.
            Abort();
        case TAnswer::Password:
            break;
        }
        // An empty or mismatched entry prompts again; only a match is remembered, for later tables
        // with the same checksum.
        if (!typed.isEmpty() && m_checksum(typed) == checksum) {
            m_known.append({typed, checksum});
            password = typed;
            return true;
        }
    }
}
