/*
 * Runs the computation of a VAT return from start to finish over one work table. The table is
 * filled first, and the lines, group counts and sales list are then each read from it, so
 * collecting has to be complete before the rest. A step that is stopped ends the run at once, with
 * the earlier results left in place.
 */
#include "ledger/vat/VatReturnRun.h"

#include "ledger/DataModL.h"
#include "ledger/vat/VatTaxForms.h"

#include "lib/datasets/FDBTable.h"

bool ComputeVatReturn(TdmL &dm, const TVatPeriod &period, const QDate &today, TVatReturnComputation &result,
                      const TVatReturnProgress &progress, const QString &folder)
{
    const auto started = [&](TVatReturnStep step) {
        if (progress.StepStarted)
            progress.StepStarted(step);
    };
    result.Verze = GetVerzePriznani(period.Od);
    result.Groups = TSkZazPvList::Load(dm, result.Verze);
    result.Lines = InitRadkyPriznani(result.Verze);
    // Clears what an earlier run left, so a run that ends early shows no old sheets or table.
    result.Hlaseni.clear();
    result.Work.reset();
    TDatabase &db = *dm.dbS();
    std::unique_ptr<TFTable> work = CreateZazPvDPHTable(db, folder);
    if (!work)
        return false;
    // Stays valid after the move below, which hands over ownership but leaves the table object
    // where it is.
    TFTable &table = *work;
    result.Work = std::move(work);
    started(TVatReturnStep::Collecting);
    table.Open();
    TZazPvCollection what;
    what.Verze = result.Verze;
    what.Obdobi = period;
    what.DPHSlovensko = dm.FirmaDph().DPHSlovensko;
    const bool collected = CollectZazPvDPH(db, table, what, progress.Collecting);
    table.Close();
    if (!collected)
        return false;
    started(TVatReturnStep::Summing);
    if (!SumRadkyPriznani(db, table, result.Lines, progress.SummingStop))
        return false;
    started(TVatReturnStep::Counting);
    if (!CountSkZazPv(db, table, result.Groups, progress.Counting))
        return false;
    started(TVatReturnStep::SalesList);
    result.Hlaseni = BuildSouhrnneHlaseni(db, table, ReadVatFormCompany(dm, QString()), period, today);
    return true;
}
