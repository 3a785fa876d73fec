/*
 * Stores an accounting document together with the mark on the row it came from, so that neither
 * exists without the other. MakeMarkedDocument looks at the row, locks it, lets the caller's
 * function create the document, marks the row and commits; each return before the commit leaves
 * the unit of work undone. One SQL condition, key plus "not posted", serves both the first look
 * and the final update. The other functions prepare a run: they fetch the accounting modules or
 * throw, and name a register that still holds an unsaved record.
 */
#include "assets/posting/AssetMarkedDocument.h"

#include "assets/DataModJ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace {

// A value as the row's column stores it, converted as the table's field converts it.
QVariant amdStored(TFTable &table, const char *column, const QVariant &value)
{
    // A column the table does not know passes its value through unchanged. Lock key, WHERE and SET
    // values all go through here, so they match the stored form.
    const TField *field = table.FindField(QLatin1String(column));
    return field ? field->toStorage(value) : value;
}

// The row's record lock for the length of the write, as a window's edit takes it: the key is the row's
// primary key as its fields store it.
class TAssetRowLock
{
public:
    // The parts are joined in the order of the key given, so that order must be the primary key's:
    // "A1" and 3 become "A1;3". If LockRecord throws, the object was never built and its
    // destructor does not run.
    TAssetRowLock(TDatabase &db, TFTable &table, const std::vector<std::pair<const char *, QVariant>> &key)
        : m_hooks(db.LockHooks())
        , m_folder(GetTableFolder(table))
        , m_table(TDatabase::TableIdentifier(table.TableName()))
    {
        QStringList parts;
        for (const auto &[column, value] : key)
            parts << amdStored(table, column, value).toString();
        m_key = parts.join(QLatin1Char(';'));
        if (m_hooks.LockRecord)
            m_hooks.LockRecord(m_folder, m_table, m_key);
    }
    ~TAssetRowLock()
    {
        if (m_hooks.UnlockRecord)
            try {
                // An exception leaving a destructor would end the program.
                m_hooks.UnlockRecord(m_folder, m_table, m_key);
            } catch (...) {
                // a lock left behind is released with this station's session
            }
    }
    // A copy would release the same lock twice.
    TAssetRowLock(const TAssetRowLock &) = delete;
    TAssetRowLock &operator=(const TAssetRowLock &) = delete;

private:
    // Held by reference, so the hooks must outlive the lock.
    const TLockHooks &m_hooks;
    QString m_folder, m_table, m_key;
};

} // namespace

TAssetMarkedDocument MakeMarkedDocument(TdmJ &dm, const TAssetMark &mark, const std::function<TVytvorenyDoklad()> &create,
                                        const std::function<void()> &recount)
{
    // The state starts as Refused, so a return that sets only Zprava is a refusal.
    TAssetMarkedDocument result;
    TDatabase &db = *dm.dbS();
    TFTable &table = *mark.Table;
    QStringList where;
    QVariantList keyValues;
    for (const auto &[column, value] : mark.Key) {
        where << QLatin1String(column) + QStringLiteral(" = ?");
        keyValues << amdStored(table, column, value);
    }
    where << QLatin1Char('(') + QLatin1String(mark.Unposted) + QLatin1Char(')');
    // The brackets around Unposted keep an OR inside it from escaping the key comparison.
    const QString condition = where.join(QStringLiteral(" AND "));
    const QString sqlTable = GetSqlTableName(table);

    TUnitOfWork unit(db);
    // what the unit reads is the latest: a run of another station that posted the event is seen here
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(sqlTable, condition), keyValues).toInt() == 0) {
        result.State = TAssetMarkedDocument::Gone;
        return result;
    }
    // Built inside the try but needed until the function returns, so that the row stays locked
    // past the commit.
    std::optional<TAssetRowLock> lock;
    try {
        lock.emplace(db, table, mark.Key);
    } catch (const EDBEngineError &e) {
        QString user;
        // Only a lock conflict becomes a refusal; other database errors go on to the caller.
        if (!IsLockConflict(e, user))
            throw;
        result.Zprava = QStringLiteral("Záznam je blokován uživatelem : %1. Operaci nelze provést.").arg(user);
        return result;
    }
    // Runs inside the open unit, so its writes are undone with it.
    const TVytvorenyDoklad made = create();
    if (!made.Ok) {
        result.Zprava = made.Zprava;
        return result;
    }
    QStringList sets{QLatin1String(mark.DokladColumn) + QStringLiteral(" = ?")};
    QVariantList values{amdStored(table, mark.DokladColumn, made.Doklad)};
    for (const auto &[column, value] : mark.Values) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        values << amdStored(table, column, value);
    }
    sets << QStringLiteral("Zmeneno = ?") << QStringLiteral("UID = ?");
    values << amdStored(table, "Zmeneno", QDateTime::currentDateTime()) << dm.Context().UserId();
    // Placeholders are filled by position: the SET values first, then the key.
    const int changed = db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(sqlTable, sets.join(QStringLiteral(", ")), condition),
                                   values + keyValues);
    if (changed != 1) {
        // posted by another station since the look above: the unit takes this document away again
        result.State = TAssetMarkedDocument::Gone;
        return result;
    }
    // After the mark, so that the totals see the row as posted, and before the commit, so that
    // they are stored with it.
    if (recount)
        recount();
    unit.Commit();
    result.State = TAssetMarkedDocument::Made;
    result.Doklad = made.Doklad;
    return result;
}

TdmC &AssetAccounting(TdmJ &dm)
{
    // The cast gives null for a missing module and for one of another type; both end in the same
    // exception.
    auto *accounting = dynamic_cast<TdmC *>(dm.Company().Module(TCompanyModule::C));
    if (!accounting || !accounting->IsConnected())
        throw Exception(QStringLiteral("Účetní modul firmy není otevřen, majetek nelze zaúčtovat."));
    return *accounting;
}

TdmL &AssetLedger(TdmJ &dm)
{
    TdmL *ledger = dm.Ledger();
    if (!ledger || !ledger->IsConnected())
        throw Exception(QStringLiteral("Seznamy účetního modulu firmy nejsou otevřeny, majetek nelze zaúčtovat."));
    return *ledger;
}

QString AssetTablesInEdit(TdmJ &dm)
{
    const std::pair<const std::vector<TFTable *>, const QString &> registers[] = {
        {{dm.taMajetek, dm.taTechZhod, dm.taUcOdpisy, dm.taDanOdpisy, dm.taPolozkyMaj}, kCaptionMajetek},
        {{dm.taDrobMaj}, kCaptionDrobMaj},
        {{dm.taLeasing, dm.taSplatKal, dm.taDanNakl}, kCaptionLeasing},
    };
    // The first table found in edit decides the message, and a detail table is reported under its
    // register's caption.
    for (const auto &[tables, caption] : registers)
        for (const TFTable *table : tables)
            if (table && IsEditing(*table))
                return QStringLiteral("V agendě %1 není uložen záznam. Nejprve jej uložte.").arg(caption);
    return QString();
}
