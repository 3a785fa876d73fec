#include "ledger/PartnerPZ.h"

#include "ledger/AmountText.h"

#include "platform/db/TDatabase.h"

namespace {

// A record written without its paid amounts has paid nothing yet.
const QString kUnpaid = QStringLiteral("COALESCE(CelkemVlastni,0)-COALESCE(UhrazVlastni,0)-COALESCE(ZalohyVlastni,0)");

double sum(TDatabase &db, const QString &expression, const QString &table, const QString &condition,
           const QVariantList &params)
{
    return db.SelectValue(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(expression, table, condition), params)
        .toDouble();
}

} // namespace

TPartnerPZSums ReadPartnerPZSums(TDatabase &db, const QString &cpzTable, const QString &firma, const QString &smer,
                                 const QDate &today)
{
    const QString partner = QStringLiteral("(Firma = ?) AND (SmerPlatby = ?)");
    TPartnerPZSums sums;
    sums.Celkem = sum(db, QStringLiteral("CelkemVlastni"), cpzTable, partner, {firma, smer});
    sums.Neuhrazene = sum(db, kUnpaid, cpzTable, partner, {firma, smer});
    sums.PoSplatnosti = sum(db, kUnpaid, cpzTable, partner + QStringLiteral(" AND (DatumSpl < ?)"),
                            {firma, smer, today});
    return sums;
}

QString PartnerPZCaption(const QString &smer, const TPartnerPZSums &sums, const QString &mena)
{
    const QString name = smer == QLatin1String("P") ? QStringLiteral("Pohledávky") : QStringLiteral("Závazky");
    return name + QStringLiteral(" (celkem: %1 neuhrazené: %2 po splatnosti: %3 %4)")
                      .arg(AmountText(sums.Celkem), AmountText(sums.Neuhrazene), AmountText(sums.PoSplatnosti), mena);
}

QString PartnerPZListSql(const QString &cpzTable)
{
    return QStringLiteral("SELECT KdyVystaveno,DokladS,Text,CelkemVlastni,(%1) AS CaKUhradeVlastni,StavUhrad FROM %2 "
                          "WHERE (Firma = :Firma) AND (SmerPlatby = :Smer) ORDER BY KdyVystaveno")
        .arg(kUnpaid, cpzTable);
}
