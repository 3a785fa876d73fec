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
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QScopedValueRollback>

namespace {

TFTable &batchHeaders(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &batchItems(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

std::optional<double> batchNumber(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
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

// Writes the stored items of the header in edit again from their prices: rate letter, line VAT and base
// (not on a summary document, not on advances; a received item without a rate keeps them), the VAT in
// the invoice's currency, the item type of a priced line and, on received items, empty flags as false.
void rewriteInvoiceItems(TdmS &dm, TInvoiceSide side, TFTable &h)
{
    const bool received = side == TInvoiceSide::Received;
    const TInvoiceTotalsInput in = InvoiceTotalsInputOf(dm, side, h);
    const TItemVatSettings vat{in.cenySDPH, in.zaokrDPHUp, in.dphZaokMist, in.slovensko};
    const QString items = GetSqlTableName(batchItems(dm, side));
    TDatabase &db = *dm.dbS();
    TSqlStatement st(db, QStringLiteral("SELECT Klic, SazbaDPH, Zaloha, Mnozstvi, JednCena, JednCenaC, ProcSlevy, %1, "
                                        "TypSazby, ZakladDPH, CelkemDPH, CelkemDPHC, TypPolozky FROM %2 "
                                        "WHERE DoklSRada = ? AND DoklSCislo = ? ORDER BY Klic")
                             .arg(received ? QStringLiteral("NULL") : QStringLiteral("RecyklPopl"), items));
    struct TRow
    {
        QVariant klic, typSazby, zakladDPH, celkemDPH, celkemDPHC, typPolozky;
    };
    std::vector<TRow> rows;
    const QVariant rada = h.FieldByName(QStringLiteral("DoklSRada"))->AsString();
    const QVariant cislo = h.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    st.bindAll({rada, cislo});
    while (st.step()) {
        const auto col = [&st](int i) { return batchNumber(st.column(i)); };
        const std::optional<double> rate = col(1);
        const bool zaloha = st.column(2).toBool();
        const std::optional<double> mnozstvi = col(3), jednCena = col(4), jednCenaC = col(5);
        const double caCelkem = received ? ReceivedItemAmount(mnozstvi, jednCena)
                                         : IssuedItemAmount(mnozstvi, jednCena, col(6), col(7)).value_or(0);
        const double caCelkemC = received ? ReceivedItemAmount(mnozstvi, jednCenaC)
                                          : IssuedItemAmount(mnozstvi, jednCenaC, col(6), col(7)).value_or(0);
        TRow row{st.column(0), rateLetter(in, rate, st.column(8)), st.column(9), st.column(10), st.column(11),
                 st.column(12)};
        if (in.foreign && jednCenaC)
            row.celkemDPHC = ItemVat(vat, rate, caCelkemC);
        if (!in.souhrnyDoklad && !zaloha && (!received || rate)) {
            const double dph = ItemVat(vat, rate, caCelkem);
            row.celkemDPH = dph;
            row.zakladDPH = in.cenySDPH ? caCelkem - dph : caCelkem;
        }
        if (row.typPolozky.toString().isEmpty() && jednCena)
            row.typPolozky = QStringLiteral("L");
        rows.push_back(row);
    }
    // the items' whole key, so that each write finds its row through the key's index
    const QString set = QStringLiteral("UPDATE %1 SET TypSazby = ?, ZakladDPH = ?, CelkemDPH = ?, CelkemDPHC = ?, "
                                       "TypPolozky = ?%2 WHERE DoklSRada = ? AND DoklSCislo = ? AND Klic = ?")
                            .arg(items, received ? QStringLiteral(
                                                       ", Zaloha = COALESCE(Zaloha, 0), Rozpustit = COALESCE(Rozpustit, 0), "
                                                       "ZpracovatDPH = COALESCE(ZpracovatDPH, 0), Odepsat = "
                                                       "COALESCE(Odepsat, 0), Stornovano = COALESCE(Stornovano, 0), "
                                                       "ZalohaProforma = COALESCE(ZalohaProforma, 0)")
                                                 : QString());
    for (const TRow &row : rows)
        db.ExecSQL(set, {row.typSazby, row.zakladDPH, row.celkemDPH, row.celkemDPHC, row.typPolozky, rada, cislo, row.klic});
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

// One invoice in its unit inside the run's: its items and header rebuilt, the header saved through its
// save (the journal lines, the receivable or payable and the module's steps with it).
void recountInvoice(TdmS &dm, TInvoiceSide side, const TInvoiceKey &key, bool repost,
                    const TInvoicePostingParams &params)
{
    TFTable &h = batchHeaders(dm, side);
    if (!h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{key.rada, key.cislo}))
        throw Exception(QStringLiteral("Doklad nebyl nalezen."));
    TInvoiceHeaderRules &rules = *dm.InvoiceHeaders(side == TInvoiceSide::Received);
    // "M" marks lines the program does not own: they are never posted again.
    const bool post = repost && dm.Company().IsPU() && h.FieldByName(QStringLiteral("Uctovano"))->AsString() != u"M";
    TUnitOfWork unit(*dm.dbS());
    try {
        h.Edit();
        WithoutFieldChanges(h, [&] {
            const auto nullToFalse = [&h](const char *name) {
                if (TField *f = h.FieldByName(QLatin1String(name)); f->IsNull())
                    f->SetAsBoolean(false);
            };
            nullToFalse("SouhrnyDoklad");
            // counted from the table, so that a stale item count is mended too
            if (RowExists(batchItems(dm, side), {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")},
                          {key.rada, key.cislo}))
                RebuildInvoiceHeader(dm, side);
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
                recountInvoice(dm, side, key, repost, params);
            } catch (const EAbort &) {
                lists.Errors << QStringLiteral("Doklad: %1").arg(key.doklad) << unchanged;
                return;
            } catch (const Exception &e) {
                lists.Errors << QStringLiteral("Doklad: %1 %2").arg(key.doklad, e.Message()) << unchanged;
                return;
            }
        }
        done = true;
    });
    return done;
}

} // namespace

void RebuildInvoiceHeader(TdmS &dm, TInvoiceSide side)
{
    TFTable &h = batchHeaders(dm, side);
    rewriteInvoiceItems(dm, side, h);
    RetotalInvoiceHeader(dm, side);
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
