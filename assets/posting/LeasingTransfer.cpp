/*
 * Turns the leasing instalments of a period into payables, one at a time, and records each result
 * in the run's protocol and counters. PrenestSplatkyDoPZ first asks LeasingTransferRefusal, then
 * reads the instalments whose DokladPZ is empty, has LeasingPayable build each request and hands
 * it to MakeMarkedDocument with the mark for the instalment's row. A refused instalment does not
 * stop the loop; it only makes the final result false.
 */
#include "assets/posting/LeasingTransfer.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetTotals.h"
#include "assets/posting/AssetMarkedDocument.h"
#include "assets/posting/AssetPosting.h"
#include "assets/posting/AssetPostingDocuments.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

QString LeasingTransferRefusal(TdmJ &dm, const QString &rada, const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Období pro přenos není zadáno platnými daty.");
    // An empty series gets its own message, as the one below would name a blank. Single-entry
    // companies skip both series checks.
    if (!dm.Company().IsJU() && rada.isEmpty())
        return QStringLiteral("Chybná dokladová řada pro přenos do pohledávek a závazků: řada není zadána. Zadejte "
                              "řadu agendy Pohledávky a závazky v parametrech pro zpracování majetku v Nastavení firmy, "
                              "část Majetek.");
    if (!dm.Company().IsJU()) {
        const QString agenda =
            dm.dbS()
                ->SelectValue(QStringLiteral("SELECT Agenda FROM %1 WHERE Rada = ?").arg(GetSqlTableName(*AssetLedger(dm).taDoklRady)),
                              {rada})
                .toString();
        // If the lookup yields a null value, its string is empty and the series is refused here as
        // well.
        if (agenda != u"PZ")
            return QStringLiteral("Chybná dokladová řada %1 pro přenos do pohledávek a závazků: řada nepatří agendě "
                                  "Pohledávky a závazky. Opravte ji v parametrech pro zpracování majetku v Nastavení "
                                  "firmy, část Majetek.")
                .arg(rada);
    }
    if (const QString editing = AssetTablesInEdit(dm); !editing.isEmpty())
        return editing;
    if (IsEditing(*AssetAccounting(dm).taPZ))
        return QStringLiteral("V agendě Pohledávky a závazky není uložen záznam. Nejprve jej uložte.");
    return QString();
}

bool PrenestSplatkyDoPZ(TdmJ &dm, const QString &rada, TLeasingTransfer &run)
{
    // Asked before the run is touched, so a refusal leaves its counters and protocol as they were.
    if (const QString refusal = LeasingTransferRefusal(dm, rada, run.From, run.To); !refusal.isEmpty())
        throw Exception(refusal);
    TdmC &accounting = AssetAccounting(dm);
    const bool jednoduche = dm.Company().IsJU();
    // The counters start again at zero, but the protocol is appended to, so lines already in it
    // stay.
    run.Total = 0;
    run.Transferred = 0;
    run.Errors = 0;
    run.Protocol << QStringLiteral("Protokol o přenosu splátek leasingu do pohledávek a závazků") << QString();
    for (const auto &[s, leasing] : ReadLeasingInstalments(dm, run.From, run.To, "DokladPZ")) {
        ++run.Total;
        TDphKDatu rates;
        // This is the condition under which LeasingPayable uses the rates; otherwise they stay at
        // their defaults.
        if (s.ZpracovatDPH && jednoduche)
            FindDphKDatu(s.Datum, rates);
        const TLeasingPayable payable = LeasingPayable(s, leasing, rada, run.Dny, jednoduche, rates);
        QString chyba = payable.Chyba;
        if (chyba.isEmpty()) {
            TAssetMark mark;
            mark.Table = dm.taSplatKal;
            mark.Key = {{"InvCislo", s.InvCislo}, {"PorCislo", s.PorCislo}};
            // COALESCE makes NULL and an empty string count alike as not transferred.
            mark.Unposted = "COALESCE(DokladPZ, '') = ''";
            mark.DokladColumn = "DokladPZ";
            mark.Values = {{"DatumPZ", payable.DatumPZ}};
            // A structured binding cannot be captured by a lambda before C++20, hence the named
            // copy.
            const QString invCislo = s.InvCislo;
            const TAssetMarkedDocument made = MakeMarkedDocument(
                dm, mark, [&] { return CreatePZ(accounting, payable.Zadani); },
                [&dm, invCislo] { RecalcLeasingTotals(dm, invCislo); });
            if (made.State == TAssetMarkedDocument::Made) {
                run.Protocol << AssetProtocolTransferred(payable.Popis, made.Doklad);
                // A state that is neither Made nor Refused leaves chyba empty, so the instalment
                // counts in Total alone and gets no line.
                ++run.Transferred;
            } else if (made.State == TAssetMarkedDocument::Refused) {
                // one text for every refusal, with the creator's reason after it
                chyba = QStringLiteral("Není zadána částka, nebo nelze vytvořit záznam v pohledávkách a závazcích (%1)")
                            .arg(made.Zprava);
            }
        }
        // Zero amounts and creator refusals meet here, so each adds one line and one error.
        if (!chyba.isEmpty()) {
            run.Protocol << AssetProtocolFailed(payable.Popis, chyba);
            ++run.Errors;
        }
        // Calling an empty std::function would throw, so it is tested first; the step also follows
        // a failed instalment.
        if (run.Step)
            run.Step();
    }
    if (run.Transferred > 0)
        run.Protocol << QStringLiteral("Počet přenesených záznamů: %1").arg(run.Transferred);
    if (run.Errors > 0)
        run.Protocol << QStringLiteral("Počet nezaúčtovaných záznamů z důvodu chyby: %1").arg(run.Errors);
    // A period without instalments leaves just the heading in the protocol and counts as success.
    return run.Errors == 0;
}
