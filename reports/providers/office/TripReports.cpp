#include "reports/providers/office/TripReports.h"

#include "lib/datasets/FDBTable.h"
#include "office/DataModK.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// Every trip with its vehicle as one relation whose columns every condition may name: the trip's own
// columns, then the vehicle's, those of a name the trip has too under "Auto" + the name.
TSqlText tripRows(const TrppInfo &info, TdmK &dm)
{
    QStringList trip;
    for (const TFieldDef &column : dm.taJizdy->FieldDefs().list())
        trip << column.Name.toLower();
    QStringList columns{QStringLiteral("t1.*")};
    for (const TFieldDef &column : dm.taAuta->FieldDefs().list()) {
        if (column.Name.compare(QLatin1String("Vozidlo"), Qt::CaseInsensitive) == 0)
            continue;
        columns << QStringLiteral("t2.") + column.Name + QStringLiteral(" AS ") +
                       (trip.contains(column.Name.toLower()) ? QStringLiteral("Auto") + column.Name : column.Name);
    }
    return Sql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
               AgendaTable(info, QStringLiteral("KJIZDY")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("KAUTA")) + QStringLiteral(" t2 ON (t1.Vozidlo=t2.Vozidlo)"));
}

// The vehicle chosen in the log's tree: the condition on it and the line of the selection text.
TSqlText chosenVehicle(TdmK &dm, QString &description)
{
    const QString vozidlo = SelectedVozidlo(dm);
    if (vozidlo.isEmpty())
        return {};
    description += QStringLiteral("\r\nVozidlo - %1 ").arg(vozidlo);
    TSqlText condition = Sql(QStringLiteral("(Vozidlo="));
    return condition.append(SqlParam(vozidlo)).append(QStringLiteral(")"));
}

TSqlText tripKind(TTripReport kind)
{
    switch (kind) {
    case TTripReport::Business: {
        TSqlText business = Sql(QStringLiteral("((Soukrome IS NULL)OR(Soukrome="));
        return business.append(SqlParam(false)).append(QStringLiteral("))"));
    }
    case TTripReport::Private: {
        TSqlText privateTrips = Sql(QStringLiteral("(Soukrome="));
        return privateTrips.append(SqlParam(true)).append(QStringLiteral(")"));
    }
    case TTripReport::All:
        break;
    }
    return {};
}

} // namespace

bool PrepareTripReport(TrppInfo &info, const TAgendaChecksContext &context, TTripReport kind)
{
    TdmK &dm = CheckedOffice(context);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TSqlText range = ApplyReportParamFilter(info, query);
    const TSqlText condition =
        JoinCondition(JoinCondition(chosenVehicle(dm, info.PodminkaVyberu), QStringLiteral("and"), range),
                      QStringLiteral("and"), tripKind(kind));
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(tripRows(info, dm)).append(QStringLiteral(") t1")).append(WhereClause(condition));
    sql.append(QStringLiteral(" ORDER BY Vozidlo, Datum, KonStavTachometru"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}
