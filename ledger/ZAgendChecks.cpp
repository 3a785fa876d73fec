/*
 * Checks the codes of a document requested by another agenda and returns the first fault as a
 * message for the user. It only reads: each code is looked up in its table, in a fixed order, and
 * the first failure ends the check. Series and date are required, accounts depend on a switch, and
 * the other codes may stay empty.
 */
#include "ledger/ZAgendChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

bool existsInCodeList(TDatabase &db, const char *table, const char *key, const QString &value)
{
    return RowExists(db, QString::fromLatin1(table), {QString::fromLatin1(key)}, {value});
}

} // namespace

QString CheckZadaniZAgend(TdmC &dm, const TZadaniZAgend &z)
{
    TDatabase &db = *dm.dbS();
    if (!existsInCodeList(db, "LDOKLADY", "Rada", z.Rada))
        return QStringLiteral("Neexistující dokladová řada %1 pro zaúčtování").arg(z.Rada);
    // An invalid date is refused before the period is asked about it.
    if (!z.Datum.isValid() || !dm.dmL().IsDateInZpracObdobi(z.Datum))
        return QStringLiteral("Datum %1 je mimo zpracovávané období").arg(z.Datum.toString(QStringLiteral("d.M.yyyy")));
    if (!z.Druh.isEmpty() && !existsInCodeList(db, "LDRUHY", "Druh", z.Druh))
        return QStringLiteral("Neexistující druh %1").arg(z.Druh);
    for (const QString &ucet : {z.UcetMD, z.UcetD}) {
        // With the switch off, the loop ends before the first account, so empty accounts pass.
        if (!z.Ucty)
            break;
        if (ucet.isEmpty() || !existsInCodeList(db, "LROZVRH", "Ucet", ucet))
            return QStringLiteral("Neexistující nebo nezadaný účet %1").arg(ucet);
        // The account exists by now, so the count is read from a real row, and NULL counts as 0.
        // With 221 having two analytic accounts the count is 2 and 221 is refused.
        if (db.SelectValue(QStringLiteral("SELECT COALESCE(PocetAU, 0) FROM LROZVRH WHERE Ucet = ?"), {ucet}).toInt() !=
            0)
            return QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                  "analytické účty, použijte analytický účet.")
                .arg(ucet);
    }
    if (!z.Stredisko.isEmpty() && !existsInCodeList(db, "LSTRED", "Stredisko", z.Stredisko))
        return QStringLiteral("Neexistující středisko %1").arg(z.Stredisko);
    if (!z.Vykon.isEmpty() && !existsInCodeList(db, "LVYKONY", "Vykon", z.Vykon))
        return QStringLiteral("Neexistující výkon %1").arg(z.Vykon);
    if (!z.Zakazka.isEmpty() && !existsInCodeList(db, "LZAKAZKY", "Zakazka", z.Zakazka))
        return QStringLiteral("Neexistující zakázka %1").arg(z.Zakazka);
    return QString();
}

