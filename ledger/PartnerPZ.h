#pragma once

#include <QDate>
#include <QString>

class TDatabase;

// The receivables (direction "P") or payables ("V") of one partner in the own currency: the total, what
// is left to pay and what of it is overdue. Amounts paid in an earlier period are not subtracted.
struct TPartnerPZSums
{
    double Celkem = 0;
    double Neuhrazene = 0;
    double PoSplatnosti = 0;
};

TPartnerPZSums ReadPartnerPZSums(TDatabase &db, const QString &cpzTable, const QString &firma, const QString &smer,
                                 const QDate &today);
// "Pohledávky (celkem: … neuhrazené: … po splatnosti: … Kč)", and the same for the payables.
QString PartnerPZCaption(const QString &smer, const TPartnerPZSums &sums, const QString &mena);
// The partner's records, oldest first, with the parameters Firma and Smer.
QString PartnerPZListSql(const QString &cpzTable);
