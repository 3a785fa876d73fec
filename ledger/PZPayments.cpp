#include "ledger/PZPayments.h"

#include <QStringList>

QString PZPaymentRecordsSql(TPZPaymentKind kind)
{
    switch (kind) {
    case TPZPaymentKind::Pokladna:
        // the cash desk's money is in its series' currency
        return QStringLiteral(
            "SELECT h.DoklSRada, h.DoklSCislo, h.SmerPlatby, h.KdyUcPripad AS Datum, h.KdyUcPripad, "
            "h.Castka AS Castka, r.Mena, CAST(0 AS REAL) AS CastkaCizi, CAST(NULL AS TEXT) AS MenaCizi, "
            "CAST(0 AS INTEGER) AS Cizi, h.CastkaVlastni AS CastkaVlastni, h.Doklad, "
            "CAST(0 AS INTEGER) AS Klic FROM CPOKL h LEFT JOIN LDOKLADY r ON r.Rada = h.DoklRada");
    case TPZPaymentKind::PokladnaPolozky:
        return QStringLiteral(
            "SELECT i.DoklSRada, i.DoklSCislo, i.SmerPlatby, i.KdyUcPripad AS Datum, i.KdyUcPripad, "
            "i.Castka AS Castka, r.Mena, CAST(0 AS REAL) AS CastkaCizi, CAST(NULL AS TEXT) AS MenaCizi, "
            "CAST(0 AS INTEGER) AS Cizi, i.CastkaVlastni AS CastkaVlastni, h.Doklad, i.Klic "
            "FROM CPOKLSD i JOIN CPOKL h ON h.DoklRada = i.DoklRada AND h.DoklCislo = i.DoklCislo "
            "LEFT JOIN LDOKLADY r ON r.Rada = h.DoklRada");
    case TPZPaymentKind::BankaP:
        // the account's money is in its series' currency, a line may also name a foreign amount
        return QStringLiteral(
            "SELECT p.DoklSRada, p.DoklSCislo, p.SmerPlatby, COALESCE(p.KdyUcPripad, b.KdyVystaveno) AS Datum, "
            "p.KdyUcPripad, p.Castka AS Castka, r.Mena, p.CastkaCizi AS CastkaCizi, "
            "p.MenaCizi, CAST(1 AS INTEGER) AS Cizi, p.CastkaVlastni AS CastkaVlastni, b.Doklad, p.Klic "
            "FROM CBANKAP p JOIN CBANKA b ON b.DoklRada = p.DoklRada AND b.DoklCislo = p.DoklCislo "
            "LEFT JOIN LDOKLADY r ON r.Rada = p.DoklRada");
    case TPZPaymentKind::IntDokl:
        return QStringLiteral(
            "SELECT h.DoklSRada, h.DoklSCislo, h.SmerPlatby, h.KdyUcPripad AS Datum, h.KdyUcPripad, "
            "h.Castka AS Castka, h.Mena, CAST(0 AS REAL) AS CastkaCizi, CAST(NULL AS TEXT) AS MenaCizi, "
            "CAST(0 AS INTEGER) AS Cizi, h.CastkaVlastni AS CastkaVlastni, h.Doklad, "
            "CAST(0 AS INTEGER) AS Klic FROM CINTDOKL h");
    case TPZPaymentKind::IntDoklPolozky:
        // an item's money is in its document's currency
        return QStringLiteral(
            "SELECT i.DoklSRada, i.DoklSCislo, i.SmerPlatby, i.KdyUcPripad AS Datum, i.KdyUcPripad, "
            "i.Castka AS Castka, h.Mena, CAST(0 AS REAL) AS CastkaCizi, CAST(NULL AS TEXT) AS MenaCizi, "
            "CAST(0 AS INTEGER) AS Cizi, i.CastkaVlastni AS CastkaVlastni, h.Doklad, i.Klic "
            "FROM CINTDOKLSD i JOIN CINTDOKL h ON h.DoklRada = i.DoklRada AND h.DoklCislo = i.DoklCislo");
    case TPZPaymentKind::Denik:
        // a journal line is in the company's currency
        return QStringLiteral(
            "SELECT DoklSRada, DoklSCislo, SmerPlatby, KdyUcPripad AS Datum, KdyUcPripad, "
            "Celkem AS Castka, CAST(NULL AS TEXT) AS Mena, CAST(0 AS REAL) AS CastkaCizi, "
            "CAST(NULL AS TEXT) AS MenaCizi, CAST(0 AS INTEGER) AS Cizi, Celkem AS CastkaVlastni, "
            "Doklad, Klic FROM CDENIK WHERE Uhrada = 1");
    }
    return {};
}

TPZPaymentsQuery PZPaymentsQuery(const QString &rada, const QString &cislo)
{
    QStringList kinds;
    for (const TPZPaymentKind kind : kPZPaymentKinds)
        kinds << PZPaymentRecordsSql(kind);
    return {QStringLiteral("SELECT KdyUcPripad, Castka, Doklad, Klic FROM (%1) u "
                           "WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY 1")
                .arg(kinds.join(QStringLiteral(" UNION ALL "))),
            {{QStringLiteral("rada"), rada}, {QStringLiteral("cislo"), cislo}}};
}
