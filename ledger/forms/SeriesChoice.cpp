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

namespace {

bool selectRadaOf(TdmL &dm, const QString &caption, const QStringList &agendas, const QString &typDokladu,
                  QString &rada)
{
    rada.clear();
    TFTable &t = *dm.taDoklRady;
    QString sql =
        QStringLiteral("SELECT %1,%2 FROM %3")
            .arg(QuoteIdentifier(QStringLiteral("Rada")), QuoteIdentifier(QStringLiteral("Nazev")), GetSqlTableName(t));
    QStringList where;
    QVariantMap params;
    QStringList anyAgenda;
    for (const QString &agenda : agendas) {
        const QString name = QStringLiteral("Agenda%1").arg(anyAgenda.size());
        anyAgenda << QuoteIdentifier(QStringLiteral("Agenda")) + QStringLiteral(" = :") + name;
        params.insert(name, agenda);
    }
    if (!anyAgenda.isEmpty())
        where << u'(' + anyAgenda.join(QStringLiteral(" OR ")) + u')';
    if (!typDokladu.isEmpty()) {
        where << QuoteIdentifier(QStringLiteral("TypDokladu")) + QStringLiteral(" = :TypDokladu");
        params.insert(QStringLiteral("TypDokladu"), typDokladu);
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + QuoteIdentifier(QStringLiteral("Rada"));
    QVariantList row;
    if (!SelectQueryRecord(caption, *t.Database(), sql, params, {&t}, false, row))
        return false;
    rada = row.value(0).toString();
    return true;
}

} // namespace

bool SelectDoklRada(TdmL &dm, const QString &captionSuffix, const QString &agenda, QString &rada,
                    const QString &typDokladu)
{
    return selectRadaOf(dm, SelectDoklRadaCaption(captionSuffix, agenda, typDokladu),
                        agenda.isEmpty() ? QStringList() : QStringList{agenda}, typDokladu, rada);
}

bool SelectDoklRadaOfAgendas(TdmL &dm, const QStringList &agendas, QString &rada)
{
    return selectRadaOf(dm, SelectDoklRadaCaption({}, {}, {}), agendas, {}, rada);
}
