#include "ledger/forms/DruhySoucty.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QLocale>

namespace {

struct TSide
{
    double obrat = 0;
    double rozdil = 0;
    double obratRozpoctovany = 0;
    double rozpocet = 0;

    void add(double kindObrat, double kindRozpocet)
    {
        obrat += kindObrat;
        if (kindRozpocet == 0)
            return;
        rozdil += kindRozpocet - kindObrat;
        obratRozpoctovany += kindObrat;
        rozpocet += kindRozpocet;
    }
    double percent() const { return rozpocet != 0 ? obratRozpoctovany / rozpocet * 100 : 0; }
};

} // namespace

TDruhySoucty ComputeDruhySoucty(TdmL &dm)
{
    // A cursor of its own: the list's position stays where the user left it.
    TSqlStatement select(*dm.taDruhy->Database(),
                         QStringLiteral("SELECT d.SmerPlatby, COALESCE(d.Obrat, 0), COALESCE(d.Rozpocet, 0), "
                                        "COALESCE(s.Typ, '') FROM %1 d LEFT JOIN %2 s ON s.Sloupec = d.Sloupec")
                             .arg(GetSqlTableName(*dm.taDruhy), GetSqlTableName(*dm.taSloupce)));
    TSide prijmy, vydaje;
    while (select.step()) {
        const QString smer = select.column(0).toString();
        const QString typ = select.column(3).toString();
        if (typ == u"X")
            continue;
        if (smer == u"P")
            prijmy.add(select.column(1).toDouble(), select.column(2).toDouble());
        else if (smer == u"V")
            vydaje.add(select.column(1).toDouble(), select.column(2).toDouble());
    }
    TDruhySoucty result;
    result.Prijmy = prijmy.obrat;
    result.Vydaje = vydaje.obrat;
    result.RozdilPrijmu = prijmy.rozdil;
    result.RozdilVydaju = vydaje.rozdil;
    result.PlneniPrijmu = prijmy.percent();
    result.CerpaniVydaju = vydaje.percent();
    return result;
}

QString SledovaneObdobiText(const QDate &from, const QDate &to)
{
    const QLocale locale;
    const auto date = [&locale](const QDate &d) { return locale.toString(d, QLocale::ShortFormat); };
    if (!from.isValid() && !to.isValid())
        return QStringLiteral("za neomezené období");
    if (!to.isValid())
        return QStringLiteral("od ") + date(from);
    if (!from.isValid())
        return QStringLiteral("do ") + date(to);
    return QStringLiteral("za ") + date(from) + QStringLiteral(" - ") + date(to);
}
