#include "ledger/PZPayments.h"

TPZPaymentsQuery PZPaymentsQuery(const QString &rada, const QString &cislo)
{
    return {QStringLiteral(
                "SELECT tBP.KdyUcPripad, tBP.Castka, tBH.Doklad, tBP.Klic FROM CBANKAP tBP LEFT OUTER JOIN CBANKA tBH "
                "ON tBP.DoklRada = tBH.DoklRada AND tBP.DoklCislo = tBH.DoklCislo "
                "WHERE tBP.DoklSRada = :rada AND tBP.DoklSCislo = :cislo UNION ALL "
                "SELECT KdyUcPripad, Castka, Doklad, CAST(0 AS INTEGER) FROM CPOKL "
                "WHERE DoklSRada = :rada AND DoklSCislo = :cislo UNION ALL "
                "SELECT tPP.KdyUcPripad, tPP.Castka, tPH.Doklad, tPP.Klic FROM CPOKLSD tPP LEFT OUTER JOIN CPOKL tPH "
                "ON tPP.DoklRada = tPH.DoklRada AND tPP.DoklCislo = tPH.DoklCislo "
                "WHERE tPP.DoklSRada = :rada AND tPP.DoklSCislo = :cislo UNION ALL "
                "SELECT KdyUcPripad, Castka, Doklad, CAST(0 AS INTEGER) FROM CINTDOKL "
                "WHERE DoklSRada = :rada AND DoklSCislo = :cislo UNION ALL "
                "SELECT tIP.KdyUcPripad, tIP.Castka, tIH.Doklad, tIP.Klic FROM CINTDOKLSD tIP LEFT OUTER JOIN "
                "CINTDOKL tIH ON tIP.DoklRada = tIH.DoklRada AND tIP.DoklCislo = tIH.DoklCislo "
                "WHERE tIP.DoklSRada = :rada AND tIP.DoklSCislo = :cislo UNION ALL "
                "SELECT KdyUcPripad, Celkem, Doklad, Klic FROM CDENIK "
                "WHERE DoklSRada = :rada AND DoklSCislo = :cislo AND Uhrada = 1 ORDER BY 1"),
            {{QStringLiteral("rada"), rada}, {QStringLiteral("cislo"), cislo}}};
}
