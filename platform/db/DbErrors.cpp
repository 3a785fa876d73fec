/*
 * Builds the data layer's exceptions and their Czech messages. An engine error keeps its coded
 * entries and hands their texts, joined one per line, to the base class, so callers can test codes
 * while the message stays readable. The factories and EDataDamaged all end in the constructor that
 * takes a list.
 */
#include "platform/db/DbErrors.h"

#include <QDir>
#include <QLoggingCategory>

#include <algorithm>

namespace {
// Off unless asked for (QT_LOGGING_RULES="tovrel.db.debug=true"): the layer itself meets refused
// statements it handles (a parameter's type found by a second try), and a program whose standard error
// nobody reads must never wait on it.
Q_LOGGING_CATEGORY(refusedStatements, "tovrel.db", QtInfoMsg)

QString joinedMessages(const QList<TDBErrorEntry> &entries)
{
    QStringList texts;
    for (const TDBErrorEntry &e : entries)
        texts << e.Message;
    return texts.join(QLatin1Char('\n'));
}
} // namespace

QString EngineFailureText(const QString &reason, const QString &statement)
{
    // The statement reaches only the log; the returned text is the same with or without it.
    if (!statement.isEmpty())
        qCDebug(refusedStatements).noquote() << QStringLiteral("Databáze odmítla příkaz: %1\n%2").arg(reason, statement);
    return QStringLiteral("Chyba databáze: %1").arg(reason);
}

EDBEngineError::EDBEngineError(int errorCode, const QString &message)
    : EDBEngineError(QList<TDBErrorEntry>{{errorCode, message}})
{}

// The base class is initialised first, so the texts are joined before the list is moved into
// m_entries.
EDBEngineError::EDBEngineError(QList<TDBErrorEntry> entries)
    : EDatabaseError(joinedMessages(entries))
    , m_entries(std::move(entries))
{}

EDataDamaged::EDataDamaged(const QString &file)
    : EDBEngineError(
          DbErrorCode::EngineFailure,
          QStringLiteral("Data v souboru %1 jsou poškozena. Obnovte je ze zálohy.").arg(QDir::toNativeSeparators(file)))
    , m_file(file)
{}

bool EDBEngineError::HasCode(int errorCode) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [errorCode](const TDBErrorEntry &e) { return e.ErrorCode == errorCode; });
}

EDBEngineError EDBEngineError::recordLocked(const QString &table, const QString &userName)
{
    // Both values go in at one pass, so a "%2" inside a table name stays as it is.
    return EDBEngineError({{DbErrorCode::RecordLocked,
                            QStringLiteral("Záznam tabulky %1 je uzamčen jiným uživatelem: %2").arg(table, userName)}});
}

EDBEngineError EDBEngineError::recordDeleted(const QString &table)
{
    return EDBEngineError(DbErrorCode::RecordDeleted,
                          QStringLiteral("Záznam tabulky %1 mezitím změnil nebo smazal jiný uživatel.").arg(table));
}
