#include "assets/data/SplatKalRepeat.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetTotals.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

namespace {

QString repeatDateText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

bool leftOut(const QString &name)
{
    for (const char *key : {"InvCislo", "PorCislo", "Datum", "Zmeneno", "UID"})
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int highestPorCislo(TDatabase &db, const QString &table, const QString &invCislo)
{
    return db.SelectValue(QStringLiteral("SELECT COALESCE(MAX(PorCislo), 0) FROM %1 WHERE InvCislo = ?").arg(table),
                          {invCislo})
        .toInt();
}

} // namespace

TSplatKalVzor SplatKalVzorOf(const TFTable &splatKal)
{
    TSplatKalVzor vzor;
    vzor.InvCislo = splatKal.FieldByName(QStringLiteral("InvCislo"))->AsString();
    for (int i = 0; i < splatKal.FieldCount(); ++i) {
        const TField *field = splatKal.Fields(i);
        if (!field->Calculated() && !leftOut(field->FieldName()))
            vzor.Hodnoty.insert(field->FieldName(), field->Value());
    }
    return vzor;
}

QString CheckSplatKalRepeatDates(TdmJ &dm, const QList<QDate> &dates, const QDate &sourceDate)
{
    TdmL *ledger = dm.Ledger();
    if (!ledger || dates.isEmpty())
        return {};
    for (const QDate &datum : dates)
        if (!ledger->IsDateInZpracObdobi(datum))
            return QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (%1 - %2).\r\nZadejte "
                                  "znovu způsob a rozsah opakování záznamu.")
                .arg(repeatDateText(ledger->PeriodStart().date()), repeatDateText(ledger->PeriodEnd().date()));
    if (sourceDate.isValid() && ledger->IsInClosedObdobiDPH(dates.front(), dates.front()))
        return QStringLiteral("Datum některého záznamu je mimo zpracovávané období DPH (%1 - %2).\r\nZadejte znovu "
                              "způsob a rozsah opakování záznamu.")
            .arg(repeatDateText(ledger->FirmaDate(QStringLiteral("ObdobiDPHOd"))),
                 repeatDateText(ledger->FirmaDate(QStringLiteral("ObdobiDPHDo"))));
    return {};
}

TSplatKalCopies RepeatSplatKal(TdmJ &dm, const TSplatKalVzor &vzor, const QList<QDate> &dates,
                               const std::function<bool(int done)> &step)
{
    TSplatKalCopies result;
    TFTable &leasing = *dm.taLeasing;
    TFTable &splatKal = *dm.taSplatKal;
    try {
        dm.Company().RequireAppend(kEntityLeasing);
        LockAssetParent(leasing, splatKal, kCaptionLeasing);
    } catch (const EAbort &) {
        result.Refused = true;
        return result;
    }
    try {
        TDatabase &db = *dm.dbS();
        const QString table = GetSqlTableName(splatKal);
        QStringList columns{QStringLiteral("InvCislo"), QStringLiteral("PorCislo"), QStringLiteral("Datum"),
                            QStringLiteral("Zmeneno"), QStringLiteral("UID")};
        QVariantList values;
        for (auto it = vzor.Hodnoty.cbegin(); it != vzor.Hodnoty.cend(); ++it) {
            columns << it.key();
            values << it.value();
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(u','));
        QDateTime stamp = QDateTime::currentDateTime();
        stamp.setTime(QTime::fromMSecsSinceStartOfDay(stamp.time().msecsSinceStartOfDay()));
        const int user = dm.Context().UserId();

        TUnitOfWork unit(db);
        int done = 0;
        for (const QDate &datum : dates) {
            // a copy that fails takes back only itself; the run goes on with the next date
            try {
                TUnitOfWork copy(db, TUnitOfWork::Savepoint);
                const int porCislo = highestPorCislo(db, table, vzor.InvCislo) + 1;
                db.ExecSQL(insert, QVariantList{vzor.InvCislo, porCislo, datum, stamp, user} + values);
                copy.Commit();
                result.PorCisla << porCislo;
            } catch (const Exception &e) {
                result.Failures << repeatDateText(datum) + QStringLiteral(": ") + e.Message();
            }
            ++done;
            if (step && !step(done) && done < dates.size()) {
                result.Preruseno = true;
                break;
            }
        }
        RecalcLeasingTotals(dm, vzor.InvCislo);
        unit.Commit();
    } catch (...) {
        ReleaseAssetParent(leasing, splatKal);
        throw;
    }
    ReleaseAssetParent(leasing, splatKal);
    if (splatKal.Active() && splatKal.State() == dsBrowse)
        splatKal.Refresh();
    return result;
}
