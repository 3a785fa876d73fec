/*
 * Tests the codes of one document before payroll hands it to the accounting, and finds the two
 * accounting modules through the company of the payroll module. CheckPZDocument runs the single
 * checks one after another on shared lists, with errors and warnings kept apart. Bad codes only
 * add messages; an exception is thrown just where an accounting module or the list of banks is
 * needed and not open.
 */
#include "payroll/transfer/PZDocumentChecks.h"

#include "payroll/DataModM.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

void AddDigitsOnlyError(QStringList &list, const QString &text, int &count)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9') {
            // One message per text is enough: "12a4b" stops at "a" and raises the counter once. A
            // blank or a digit of another script fails too, since the range covers only the
            // characters 0 to 9.
            list << QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).");
            ++count;
            return;
        }
}

void AddDruhError(TdmL &ledger, QStringList &list, const QString &druh, int &count)
{
    if (druh.isEmpty() || RowExists(*ledger.taDruhy, {QStringLiteral("Druh")}, {druh}))
        return;
    list << QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(druh);
    ++count;
}

void AddUcetErrors(TdmL &ledger, QStringList &list, const QString &ucet, int &count)
{
    if (ucet.isEmpty())
        return;
    if (!RowExists(*ledger.taRozvrh, {QStringLiteral("Ucet")}, {ucet})) {
        list << QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                    .arg(ucet);
        ++count;
        // An account absent from the chart has no row for the query below, so it gets this one
        // message only.
        return;
    }
    // A null PocetAU counts as 0, so such an account passes as one without analytic accounts.
    const int pocetAU = ledger.dbS()
                            ->SelectValue(QStringLiteral("SELECT COALESCE(PocetAU, 0) FROM %1 WHERE Ucet = ?")
                                              .arg(GetSqlTableName(*ledger.taRozvrh)),
                                          {ucet})
                            .toInt();
    if (pocetAU != 0) {
        list << QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                               "analytické účty, použijte analytický účet.")
                    .arg(ucet);
        ++count;
    }
}

void AddBankAccountWarnings(TdmM &dm, QStringList &list, const QString &baUcet, const QString &kodBanky, int &count)
{
    // prefix and number each carry their own modulo-11 check
    if (!IsValidBankAccount(baUcet)) {
        list << QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.");
        ++count;
    }
    // The tests do not exclude each other: one account can collect a message here on top of the
    // modulo one, and another for its bank code.
    if (baUcet.contains(u'/')) {
        list << QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte "
                               "do samostatného údaje.");
        ++count;
    }
    if (!kodBanky.isEmpty()) {
        // Without the list of banks a code can be neither confirmed nor rejected, so this throws
        // and adds no warning. An empty code does not need the list.
        TFTable *banky = dm.Company().Banky();
        if (!banky)
            throw Exception(QStringLiteral("Kód banky nelze ověřit: seznam bank není otevřen."));
        if (!BankaExists(*banky, kodBanky)) {
            list << QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu bank.")
                        .arg(kodBanky);
            ++count;
        }
    }
}

bool CheckPZDocument(TdmM &dm, const TPZDocumentCodes &codes, QStringList &errors, int &errorCount,
                     QStringList &warnings, int &warningCount)
{
    const int before = int(errors.size() + warnings.size());
    if (!dm.Company().IsPU() && codes.Druh.isEmpty()) {
        errors << QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, zadejte ji.")
                      .arg(PayrollAccounting(dm).taPZ->FieldByName(QStringLiteral("Druh"))->DisplayLabel());
        ++errorCount;
    }
    AddDigitsOnlyError(errors, codes.VarSym, errorCount);
    AddDigitsOnlyError(errors, codes.SpecSym, errorCount);
    AddDigitsOnlyError(errors, codes.KonSym, errorCount);
    AddDruhError(PayrollLedger(dm), errors, codes.Druh, errorCount);
    AddBankAccountWarnings(dm, warnings, codes.BaUcet, codes.KodBanky, warningCount);
    // Only growth counts: lists that came in with three messages and leave with three still give
    // true.
    return int(errors.size() + warnings.size()) == before;
}

TdmL &PayrollLedger(TdmM &dm)
{
    // The cast gives null both for an absent module and for one of another type, so both end in
    // the exception.
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Mzdy nelze předat do účetnictví: seznamy účetnictví nejsou otevřeny."));
    return *ledger;
}

TdmC &PayrollAccounting(TdmM &dm)
{
    auto *accounting = dynamic_cast<TdmC *>(dm.Company().Module(TCompanyModule::C));
    if (!accounting)
        throw Exception(QStringLiteral("Mzdy nelze předat do účetnictví: účetní doklady nejsou otevřeny."));
    return *accounting;
}
