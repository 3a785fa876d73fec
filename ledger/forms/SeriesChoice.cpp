#include "ledger/forms/SeriesChoice.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"

#include <QStringList>

QString SelectDoklRadaCaption(const QString &captionSuffix, const QString &agenda, const QString &typDokladu)
{
    const QString caption = QStringLiteral("Vyberte dokladovou řadu");
    if (agenda.isEmpty() && typDokladu.isEmpty())
        return caption;
    return caption + u' ' + captionSuffix;
}

bool SelectDoklRada(TdmL &dm, const QString &captionSuffix, const QString &agenda, QString &rada,
                    const QString &typDokladu)
{
    rada.clear();
    TFTable &t = *dm.taDoklRady;
    QString sql =
        QStringLiteral("SELECT %1,%2 FROM %3")
            .arg(QuoteIdentifier(QStringLiteral("Rada")), QuoteIdentifier(QStringLiteral("Nazev")), GetSqlTableName(t));
    QStringList where;
    QVariantMap params;
    if (!agenda.isEmpty()) {
        where << QuoteIdentifier(QStringLiteral("Agenda")) + QStringLiteral(" = :Agenda");
        params.insert(QStringLiteral("Agenda"), agenda);
    }
    if (!typDokladu.isEmpty()) {
        where << QuoteIdentifier(QStringLiteral("TypDokladu")) + QStringLiteral(" = :TypDokladu");
        params.insert(QStringLiteral("TypDokladu"), typDokladu);
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + QuoteIdentifier(QStringLiteral("Rada"));
    QVariantList row;
    if (!SelectQueryRecord(SelectDoklRadaCaption(captionSuffix, agenda, typDokladu), *t.Database(), sql, params, {&t},
                           false, row))
        return false;
    rada = row.value(0).toString();
    return true;
}
