/*
 * Asks for a stock movement type through a record list filled by a query on the movement types
 * table. The three flags must match exactly, so a false argument leaves out types that have that
 * flag instead of ignoring it.
 */
#include "stock/forms/TypPohybuChoice.h"

#include "stock/DataModS.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"

#include <QVariantMap>

bool SelectTypPohybu(TdmS &dm, const QString &caption, bool prijem, bool prevod, bool pocStav, QString &typPohybu)
{
    // Cleared before the query, so a caller's old code does not survive a cancelled choice.
    typPohybu.clear();
    TFTable &t = *dm.taTypyPoh;
    const auto column = [](const char *name) { return QuoteIdentifier(QString::fromLatin1(name)); };
    // an unset flag counts as false, as the movement type's own rules read it
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE COALESCE(%4, :Ne) = :Prijem AND "
                                       "COALESCE(%5, :Ne) = :Prevod AND COALESCE(%6, :Ne) = :PocStav ORDER BY %1")
                            .arg(column("TypPohybu"), column("Nazev"), GetSqlTableName(t), column("Prijem"),
                                 column("Prevod"), column("PocStav"));
    const QVariantMap params{{QStringLiteral("Ne"), false},
                             {QStringLiteral("Prijem"), prijem},
                             {QStringLiteral("Prevod"), prevod},
                             {QStringLiteral("PocStav"), pocStav}};
    QVariantList row;
    if (!SelectQueryRecord(caption, *t.Database(), sql, params, {&t}, false, row))
        return false;
    // Column 0 is TypPohybu, by its place in the SELECT; Nazev is there for the list only.
    typPohybu = row.value(0).toString();
    return true;
}
