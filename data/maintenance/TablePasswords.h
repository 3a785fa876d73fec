#pragma once

#include <QList>
#include <QString>

#include <functional>

// The passwords of protected tables of older data that the user typed in this program run, found by
// the checksum a table's header keeps, so that each password is asked for once. Our own engine has no
// protected tables; the import of older data is the caller. The passwords live in memory only and are
// never written or shown.
class TTablePasswords
{
public:
    using TChecksum = std::function<quint32(const QString &password)>;
    // The answer of a prompt: the password, or a skip of the table, or the end of the whole run.
    enum class TAnswer
    {
        Password,
        Skip,
        End
    };
    using TPrompt = std::function<TAnswer(const QString &tableName, QString &password)>;

    TTablePasswords(TChecksum checksum, TPrompt prompt);

    // The password whose checksum the table's header keeps: a known one, else asked for until the user
    // types one that matches or skips the table (false). Ending the run raises EAbort.
    bool PasswordFor(const QString &tableName, quint32 checksum, QString &password);
    int Count() const { return int(m_known.size()); }

private:
    struct Known
    {
        QString password;
        quint32 checksum = 0;
    };
    TChecksum m_checksum;
    TPrompt m_prompt;
    QList<Known> m_known;
};
