#include "office/consumption/ConsumptionFigures.h"

#include "office/DataModK.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <algorithm>
#include <optional>

TReadingAmounts ReadingAmounts(const TReading &r)
{
    TReadingAmounts a;
    a.Spotrebovano = r.KonStav - r.PocStav;
    a.SpotrebovanoSnizena = r.KonStavSnizena - r.PocStavSnizena;
    a.Castka = r.Sazba * a.Spotrebovano;
    a.CastkaSnizena = r.SazbaSnizena * a.SpotrebovanoSnizena;
    a.CelkovaCastka = a.Castka + a.CastkaSnizena + r.Pausal;
    a.Rozdil = r.Zaloha - a.CelkovaCastka;
    return a;
}

void RebuildConsumptionType(TdmK &dm, const QString &spotreba)
{
    TDatabase &db = *dm.taSpotreby->Database();
    TSqlStatement readings(db, QStringLiteral("SELECT Datum, PocStav, KonStav, PocStavSnizena, KonStavSnizena, Sazba, "
                                              "SazbaSnizena, Zaloha FROM %1 WHERE Spotreba = ?")
                                   .arg(GetSqlTableName(*dm.taSpotreby)));
    readings.bind(1, spotreba);
    std::optional<double> poslStav, poslStavSniz;
    double zalohy = 0, celkem = 0, celkemSnizena = 0, odebrano = 0, odebranoSniz = 0;
    while (readings.step()) {
        TReading r;
        r.PocStav = readings.column(1).toDouble();
        r.KonStav = readings.column(2).toDouble();
        r.PocStavSnizena = readings.column(3).toDouble();
        r.KonStavSnizena = readings.column(4).toDouble();
        r.Sazba = readings.column(5).toDouble();
        r.SazbaSnizena = readings.column(6).toDouble();
        r.Zaloha = readings.column(7).toDouble();
        poslStav = std::max(poslStav.value_or(r.KonStav), r.KonStav);
        poslStavSniz = std::max(poslStavSniz.value_or(r.KonStavSnizena), r.KonStavSnizena);
        if (!dm.IsInSledovaneObdobi(readings.column(0).toDate()))
            continue;
        const TReadingAmounts a = ReadingAmounts(r);
        zalohy += r.Zaloha;
        celkem += a.Castka;
        celkemSnizena += a.CastkaSnizena;
        odebrano += a.Spotrebovano;
        odebranoSniz += a.SpotrebovanoSnizena;
    }
    TSqlStatement update(db, QStringLiteral("UPDATE %1 SET PoslStav = ?, PoslStavSniz = ?, CelkemZalohy = ?, Celkem = ?, "
                                            "CelkemSnizena = ?, CelkemOdebrano = ?, CelkemOdebranoSniz = ? "
                                            "WHERE Spotreba = ?")
                                 .arg(GetSqlTableName(*dm.taTypySP)));
    if (poslStav)
        update.bindAll({*poslStav, *poslStavSniz, zalohy, celkem, celkemSnizena, odebrano, odebranoSniz, spotreba});
    else
        update.bindAll({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), spotreba});
    update.exec();
}
