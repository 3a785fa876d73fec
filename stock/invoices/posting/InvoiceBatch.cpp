#include "stock/invoices/posting/InvoiceBatch.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceHeaderTotals.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/posting/InvoicePosting.h"

#include "data/CompanyContext.h"
#include "data/PostingRoutines.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/PostingService.h"
#include "ledger/posting/JournalTotals.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

TFTable &batchHeaders(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &batchItems(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

// The rate letter of an item's rate under the header's rates; an unknown rate keeps the stored letter.
QVariant rateLetter(const TInvoiceTotalsInput &h, std::optional<double> rate, const QVariant &stored)
{
    if (!h.hasVatDate)
        return QVariant(QMetaType::fromType<QString>());
    const double r = rate.value_or(0);
    if (h.sazbaDPHz && r == *h.sazbaDPHz)
        return QStringLiteral("Z");
    if (h.sazbaDPHs && r == *h.sazbaDPHs)
        return QStringLiteral("S");
    if (r == 0)
        return QStringLiteral("0");
    return stored;
}

// Writes the stored items again from their prices: rate letter, line VAT and base (not on a summary
// document, not on advances; a received item without a rate keeps them), the VAT in the invoice's
// currency, the item type of a priced line and, on received items, empty flags as false. The items then
// hold what was written.
void rewriteInvoiceItems(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &in, const QVariant &rada,
                         const QVariant &cislo, std::vector<TStoredInvoiceItem> &items)
{
    const bool received = side == TInvoiceSide::Received;
    const TItemVatSettings vat{in.cenySDPH, in.zaokrDPHUp, in.dphZaokMist, in.slovensko};
    // the items' whole key, so that each write finds its row through the key's index
    const QString set = QStringLiteral("UPDATE %1 SET TypSazby = ?, ZakladDPH = ?, CelkemDPH = ?, CelkemDPHC = ?, "
                                       "TypPolozky = ?%2 WHERE DoklSRada = ? AND DoklSCislo = ? AND Klic = ?")
                            .arg(GetSqlTableName(batchItems(dm, side)),
                                 received ? QStringLiteral(
                                                ", Zaloha = COALESCE(Zaloha, 0), Rozpustit = COALESCE(Rozpustit, 0), "
                                                "ZpracovatDPH = COALESCE(ZpracovatDPH, 0), Odepsat = "
                                                "COALESCE(Odepsat, 0), Stornovano = COALESCE(Stornovano, 0), "
                                                "ZalohaProforma = COALESCE(ZalohaProforma, 0)")
                                          : QString());
    for (TStoredInvoiceItem &item : items) {
        TInvoiceTotalsItem &t = item.totals;
        item.typSazby = rateLetter(in, t.sazbaDPH, item.typSazby);
        if (in.foreign && item.jednCenaC) {
            t.celkemDPHC = ItemVat(vat, t.sazbaDPH, t.caCelkemC);
            item.celkemDPHC = t.celkemDPHC;
        }
        if (!in.souhrnyDoklad && !t.zaloha && (!received || t.sazbaDPH)) {
            t.celkemDPH = t.caDPH;
            t.zakladDPH = in.cenySDPH ? t.caCelkem - t.caDPH : t.caCelkem;
            item.zakladDPH = t.zakladDPH;
            item.celkemDPH = t.celkemDPH;
        }
        if (item.typPolozky.toString().isEmpty() && item.jednCena)
            item.typPolozky = QStringLiteral("L");
        dm.dbS()->ExecSQL(set, {item.typSazby, item.zakladDPH, item.celkemDPH, item.celkemDPHC, item.typPolozky, rada,
                                cislo, item.klic});
    }
}

struct TInvoiceKey
{
    QString rada, cislo, doklad;
};

std::vector<TInvoiceKey> invoiceKeys(TdmS &dm, TInvoiceSide side)
{
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT DoklSRada, DoklSCislo, DokladS FROM %1 ORDER BY DoklSRada, DoklSCislo")
                                    .arg(GetSqlTableName(batchHeaders(dm, side))));
    std::vector<TInvoiceKey> keys;
    while (st.step())
        keys.push_back({st.column(0).toString(), st.column(1).toString(), st.column(2).toString()});
    return keys;
}

// The engine that posts the pass's invoices again, none when the pass posts nothing or cannot post
// (each invoice's save then fails with its reason and its name).
TPostingEngine *passEngine(TdmS &dm, bool repost)
{
    if (!repost || !dm.Company().IsPU() || !dm.AccountingPosting)
        return nullptr;
    try {
        TPostingService *service = dm.AccountingPosting();
        return service ? &service->Engine() : nullptr;
    } catch (const Exception &) {
        return nullptr;
    }
}

// One invoice in its unit inside the run's: its items and header rebuilt, the header saved through its
// save (the journal lines, the receivable or payable and the module's steps with it). Its moves of the
// journal's totals join the pass's when it is saved, and are forgotten when it is not.
void recountInvoice(TdmS &dm, TInvoiceSide side, const TInvoiceKey &key, bool repost,
                    const TInvoicePostingParams &params, TPostingEngine *engine)
{
    TFTable &h = batchHeaders(dm, side);
    if (!h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{key.rada, key.cislo}))
        throw Exception(QStringLiteral("Doklad nebyl nalezen."));
    TInvoiceHeaderRules &rules = *dm.InvoiceHeaders(side == TInvoiceSide::Received);
    // "M" marks lines the program does not own: they are never posted again.
    const bool post = repost && dm.Company().IsPU() && h.FieldByName(QStringLiteral("Uctovano"))->AsString() != u"M";
    TUnitOfWork unit(*dm.dbS());
    std::optional<TJournalTotals::TGathering> totals;
    if (engine)
        totals.emplace(engine->Totals());
    try {
        h.Edit();
        WithoutFieldChanges(h, [&] {
            const auto nullToFalse = [&h](const char *name) {
                if (TField *f = h.FieldByName(QLatin1String(name)); f->IsNull())
                    f->SetAsBoolean(false);
            };
            nullToFalse("SouhrnyDoklad");
            // counted from the table, so that a stale item count is mended too
            RebuildInvoiceHeader(dm, side, TWithoutItems::Kept);
            if (side == TInvoiceSide::Issued) {
                const QString mena = h.FieldByName(QStringLiteral("Mena"))->AsString();
                if (!mena.isEmpty() && mena != GetFirmaMena(dm)) {
                    h.FieldByName(QStringLiteral("Zaokrouhleni"))->SetAsFloat(0);
                    h.FieldByName(QStringLiteral("ZaokCelkem"))->SetAsInteger(-2);
                }
            } else {
                for (const char *name : {"ZpracovatDPH", "DovozVyvoz", "Stornovano", "CenySDPH", "UhrazenoVse",
                                         "Ukonceno", "ZaokrDPHUp"})
                    nullToFalse(name);
            }
        });
        rules.SaveInOpenUnit(post, &params);
        if (totals) {
            QString context;
            totals->Flush(context);
        }
        unit.Commit();
    } catch (...) {
        if (h.State() == dsEdit)
            h.Cancel();
        throw;
    }
}

// One pass over the invoices of a side; false when it was stopped or an invoice failed.
bool recountPass(TdmS &dm, TUdrzbaItem &item, TInvoiceSide side, bool repost)
{
    const QString caption = side == TInvoiceSide::Received ? QStringLiteral("Přepočet součtů u přijatých faktur")
                                                           : QStringLiteral("Přepočet součtů u vydaných faktur");
    bool done = false;
    RunCheckPass(item, caption, [&](TCheckPassLists &lists) {
        const std::vector<TInvoiceKey> keys = invoiceKeys(dm, side);
        batchHeaders(dm, side).Refresh();
        // the company's and the stock parameters' part of every posting, read once for the pass
        const TInvoicePostingParams params = InvoicePostingParamsOf(dm, side);
        // the journal's totals and change time written once at the pass's end, not once an invoice;
        // nothing in the pass reads them
        TPostingEngine *engine = passEngine(dm, repost);
        std::optional<TJournalTotals::TGathering> totals;
        if (engine)
            totals.emplace(engine->Totals());
        const QString unchanged = QStringLiteral("Faktury zůstaly beze změny.");
        if (item.SetCheckTotal(caption, QString(), int(keys.size()))) {
            lists.Warnings << unchanged;
            return;
        }
        for (const TInvoiceKey &key : keys) {
            if (item.StepCheck(caption, key.doklad)) {
                lists.Warnings << unchanged;
                return;
            }
            try {
                recountInvoice(dm, side, key, repost, params, engine);
            } catch (const EAbort &) {
                lists.Errors << QStringLiteral("Doklad: %1").arg(key.doklad) << unchanged;
                return;
            } catch (const Exception &e) {
                lists.Errors << QStringLiteral("Doklad: %1 %2").arg(key.doklad, e.Message()) << unchanged;
                return;
            }
        }
        if (totals) {
            QString context;
            try {
                if (totals->Flush(context))
                    engine->StampJournalChange();
            } catch (const Exception &e) {
                lists.Errors << (context.isEmpty() ? e.Message() : context + QStringLiteral(": ") + e.Message())
                             << unchanged;
                return;
            }
        }
        done = true;
    });
    return done;
}

} // namespace

void RebuildInvoiceHeader(TdmS &dm, TInvoiceSide side, TWithoutItems withoutItems)
{
    TFTable &h = batchHeaders(dm, side);
    const TInvoiceTotalsInput in = InvoiceTotalsInputOf(dm, side, h);
    const QString rada = h.FieldByName(QStringLiteral("DoklSRada"))->AsString();
    const QString cislo = h.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    // the items read once: written again, then summed into the header
    std::vector<TStoredInvoiceItem> items = StoredInvoiceItems(dm, side, in, rada, cislo);
    if (items.empty() && withoutItems == TWithoutItems::Kept)
        return;
    rewriteInvoiceItems(dm, side, in, rada, cislo, items);
    WriteInvoiceTotals(dm, side, in, items);
}

void RecalcAndRepostInvoices(TdmS &dm, TUdrzbaItem &item, bool repost)
{
    {
        TUnitOfWork run(*dm.dbS());
        bool done = true;
        for (const TInvoiceSide side : {TInvoiceSide::Issued, TInvoiceSide::Received})
            if (!(done = item.IsStatusOk() && recountPass(dm, item, side, repost)))
                break;
        if (done)
            run.Commit();
    }
    for (const TInvoiceSide side : {TInvoiceSide::Issued, TInvoiceSide::Received}) {
        batchHeaders(dm, side).Refresh();
        batchItems(dm, side).Refresh();
    }
}
