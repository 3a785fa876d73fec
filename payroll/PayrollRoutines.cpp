#include "payroll/PayrollRoutines.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

namespace {

bool isKeyViolation(const EDatabaseError &e)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&e);
    return engine && engine->HasCode(DbErrorCode::KeyViolation);
}

} // namespace

void PostWithoutBeforePost(TDataSet &dataSet)
{
    TStoreEvents events(dataSet);
    events.DetachTable(seBeforePost);
    const auto restore = qScopeGuard([&events] { events.AttachTable(); });
    if (auto *table = dynamic_cast<TFTable *>(&dataSet))
        PostWithoutConfirm(*table);
    else
        dataSet.Post();
}

void DeleteWithoutConfirm(TFTable &table)
{
    const bool confirm = table.ConfirmUsrDelete;
    table.ConfirmUsrDelete = false;
    const auto restore = qScopeGuard([&table, confirm] { table.ConfirmUsrDelete = confirm; });
    table.Delete();
}

void PostWithUniqueKey(TFTable &table, const QString &keyField)
{
    TField *key = table.FieldByName(keyField);
    const QString typed = key->AsString();
    const bool whole = key->DataType() == ftInteger || key->DataType() == ftSmallint;
    // The key violation is this routine's to answer, not the module's message.
    TStoreEvents events(table);
    events.DetachTable(seOnPostError);
    const auto restore = qScopeGuard([&events] { events.AttachTable(); });
    for (int n = 1; n <= 99; ++n) {
        if (n > 1) {
            if (whole)
                key->SetAsInteger(typed.toInt() + n);
            else
                key->SetAsString(typed + QString::number(n));
        }
        try {
            table.Post();
            return;
        } catch (const EDatabaseError &e) {
            if (!isKeyViolation(e))
                throw;
        }
    }
    key->SetAsString(typed);
    ShowErrorMsg(table.DisplayLabel.isEmpty() ? table.TableName() : table.DisplayLabel,
                 QStringLiteral("Záznam s klíčem %1 nelze uložit: klíč i jeho varianty %2 až %3 jsou již použity.")
                     .arg(typed, whole ? QString::number(typed.toInt() + 2) : typed + QStringLiteral("2"),
                          whole ? QString::number(typed.toInt() + 99) : typed + QStringLiteral("99")));
    throw EAbort();
}

double SelectAvg(TFTable &table, const QString &fieldName, const QString &sqlTail, const QVariantList &params)
{
    TDatabase *db = table.Database();
    if (!db)
        throw Exception(QStringLiteral("Tabulka %1 není připojena k datům.").arg(table.TableName()));
    QString sql = QStringLiteral("SELECT AVG(%1) FROM %2").arg(QuoteIdentifier(fieldName), GetSqlTableName(table));
    if (!sqlTail.isEmpty())
        sql += QLatin1Char(' ') + sqlTail;
    const QVariant value = db->SelectValue(sql, params);
    return value.isNull() ? 0.0 : value.toDouble();
}

int GetFormatDecimalsOrder(const QString &displayFormat)
{
    const int point = displayFormat.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : -int(displayFormat.mid(point + 1).count(QLatin1Char('0')));
}
