#include "payroll/wages/HolidayAccount.h"

#include "payroll/DataModM.h"

#include "data/CompanyContext.h"
#include "data/RecordErrors.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <memory>

namespace {

TNahrDays daysOf(const QString &prac, int rok, const QString &typSkladby, double dny)
{
    TNahrDays days{prac, rok, 0, 0};
    const QString typ = typSkladby.trimmed();
    if (typ == QLatin1String("D"))
        days.Vybrana = dny;
    else if (typ == QLatin1String("P"))
        days.Proplacena = dny;
    return days;
}

// An account row another station holds in its edit is not changed under it: the change is refused
// naming the user, before anything is written.
void requireAccountFree(TdmM &dm, const TNahrDays &days)
{
    std::unique_ptr<TTable> clone = CreateTableClone(*dm.taZa2Dovol);
    clone->SetIndexName(QString());
    clone->SetIndexFieldNames(QString());
    clone->Open();
    if (!clone->FindKey({days.Prac, days.Rok})) {
        clone->Close();
        return;
    }
    try {
        clone->Edit();
        clone->Cancel();
    } catch (const EDBEngineError &e) {
        if (clone->State() == dsEdit)
            clone->Cancel();
        QString user;
        if (IsLockConflict(e, user))
            throw ERecordLocked(QStringLiteral("Záznam uzamčen uživatelem %1.").arg(user));
        throw;
    }
    clone->Close();
}

// Adds Sign × the days to the account; false when there is no account row.
bool addToAccount(TdmM &dm, const TNahrDays &days, int sign)
{
    if (days.Vybrana != 0 || days.Proplacena != 0)
        requireAccountFree(dm, days);
    return dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Vybrana = COALESCE(Vybrana, 0) + ?, "
                                            "Proplacena = COALESCE(Proplacena, 0) + ? WHERE Prac = ? AND Rok = ?")
                                 .arg(GetSqlTableName(*dm.taZa2Dovol)),
                             {sign * days.Vybrana, sign * days.Proplacena, days.Prac, days.Rok}) > 0;
}

} // namespace

TNahrDays NahrDaysOf(const TDataSet &nahr)
{
    const TField *dny = nahr.FieldByName(QStringLiteral("Dny"));
    return daysOf(nahr.FieldByName(QStringLiteral("Prac"))->AsString(),
                  nahr.FieldByName(QStringLiteral("Rok"))->AsInteger(),
                  nahr.FieldByName(QStringLiteral("TypSkladby"))->AsString(), dny->IsNull() ? 0.0 : dny->AsFloat());
}

void MoveHolidayAccount(TdmM &dm, const std::optional<TNahrDays> &before, const std::optional<TNahrDays> &after,
                        bool missingIsError)
{
    if (before && !addToAccount(dm, *before, -1) && missingIsError && (before->Vybrana != 0 || before->Proplacena != 0))
        throw Exception(QStringLiteral("Neexistuje nadřízený záznam - %1").arg(dm.Caption(dm.taZa2Dovol)));
    if (!after || addToAccount(dm, *after, 1))
        return;
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (Prac, Rok, Narok, Vybrana, Proplacena, UID) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(GetSqlTableName(*dm.taZa2Dovol)),
        {after->Prac, after->Rok, 20.0, after->Vybrana, after->Proplacena, dm.Company().User().Id()});
}

void ReturnWageHolidays(TdmM &dm, int klicMzdy)
{
    TQuery query(dm.dbS());
    query.SetSQL(QStringLiteral("SELECT Prac, Rok, TypSkladby, Dny FROM %1 WHERE KlicMzdy = :KlicMzdy")
                     .arg(GetSqlTableName(*dm.taMz2Nahr)));
    query.ParamByName(QStringLiteral("KlicMzdy")) = klicMzdy;
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        const TField *dny = query.FieldByName(QStringLiteral("Dny"));
        MoveHolidayAccount(dm,
                           daysOf(query.FieldByName(QStringLiteral("Prac"))->AsString(),
                                  query.FieldByName(QStringLiteral("Rok"))->AsInteger(),
                                  query.FieldByName(QStringLiteral("TypSkladby"))->AsString(),
                                  dny->IsNull() ? 0.0 : dny->AsFloat()),
                           std::nullopt, false);
    }
    query.Close();
}
