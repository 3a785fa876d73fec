#pragma once

#include "platform/sys/Exception.h"

#include <QList>

// Errors of the data layer. Engine errors carry a list of coded entries, as callers test codes
// (key violation, lock conflicts) rather than texts.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

namespace DbErrorCode {
constexpr int KeyViolation = 0x2601;  // 9729
constexpr int RecordLocked = 0x2801;  // a record lock held by another user
constexpr int FileLocked = 0x2802;    // table opened exclusively elsewhere
constexpr int TableInUse = 0x2807;    // table in use by another user
constexpr int RecordDeleted = 0x2204; // the record was deleted (or replaced) by another program meanwhile
constexpr int EngineFailure = 0x2101; // any other failure of the storage engine
} // namespace DbErrorCode

// The message of a statement the engine refused: the engine's reason, never the statement, which goes to
// the log for the developer.
QString EngineFailureText(const QString &reason, const QString &statement);

struct TDBErrorEntry
{
    int ErrorCode = 0;
    QString Message;
};

class EDBEngineError : public EDatabaseError
{
public:
    EDBEngineError(int errorCode, const QString &message);
    explicit EDBEngineError(QList<TDBErrorEntry> entries);

    int ErrorCount() const { return int(m_entries.size()); }
    const TDBErrorEntry &Errors(int index) const { return m_entries.at(index); }
    bool HasCode(int errorCode) const;

    // The lock message names the holder after its first ':' so that callers can read the user out.
    static EDBEngineError recordLocked(const QString &table, const QString &userName);
    static EDBEngineError recordDeleted(const QString &table);

private:
    QList<TDBErrorEntry> m_entries;
};

// A data file the engine finds damaged; File() names it.
class EDataDamaged : public EDBEngineError
{
public:
    // "Data v souboru <file> jsou poškozena. Obnovte je ze zálohy."
    explicit EDataDamaged(const QString &file);

    const QString &File() const { return m_file; }

private:
    QString m_file;
};
