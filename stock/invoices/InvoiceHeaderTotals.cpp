/*
 * Works out the money columns of an invoice header from the items stored under its series and
 * number. RetotalInvoiceHeader turns the header's settings into a TInvoiceTotalsInput, loads the
 * items with amounts computed under those settings, and passes both to WriteInvoiceTotals, which
 * runs ComputeInvoiceTotals and fills the header record. A caller can also run these steps one by
 * one, but should give the same input to the loading and the writing, because each item's VAT
 * already depends on it. The header dataset has to be in edit beforehand, and posting it is left
 * to the caller.
 */
#include "stock/invoices/InvoiceHeaderTotals.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/VatTypeMarks.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

// Keeps NULL apart from zero, so a missing VAT rate does not reach the totals as a rate of 0 %.
std::optional<double> optionalNumber(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

std::optional<double> optionalField(TFTable &t, const char *name)
{
    return optionalNumber(t.FieldByName(QLatin1String(name))->Value());
}

// An empty value clears the column to NULL instead of writing 0, the reverse of optionalNumber.
void writeColumn(TFTable &t, const char *name, const std::optional<double> &value)
{
    TField *f = t.FieldByName(QLatin1String(name));
    if (value)
        f->SetAsFloat(*value);
    else
        f->Clear();
}

TFTable &headerOf(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &itemsOf(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

// Declared ahead because WriteInvoiceTotals calls it before its body, which stands in the later
// unnamed namespace; within one source file both blocks are the same namespace.
void writeTotals(TFTable &h, TInvoiceSide side, const TInvoiceTotals &t);

} // namespace

// Reads the current record of h together with company settings and the marks of its VAT type.
// Fields that belong to the other side are not filled and keep the initial values of
// TInvoiceTotalsInput.
TInvoiceTotalsInput InvoiceTotalsInputOf(TdmS &dm, TInvoiceSide side, TFTable &h)
{
    const auto str = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
    const auto flag = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsBoolean(); };
    const auto number = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsFloat(); };
    TInvoiceTotalsInput in;
    in.side = side;
    in.hasVatDate = !h.FieldByName(QStringLiteral("DatumDPH"))->IsNull();
    in.sazbaDPHz = optionalField(h, "SazbaDPHz");
    in.sazbaDPHs = optionalField(h, "SazbaDPHs");
    in.souhrnyDoklad = flag("SouhrnyDoklad");
    in.cenySDPH = flag("CenySDPH");
    in.zaokrDPHUp = flag("ZaokrDPHUp");
    in.dphZaokMist = h.FieldByName(QStringLiteral("DPHZaokMist"))->AsInteger();
    in.upravDPHz = number("UpravDPHz");
    in.upravDPHs = number("UpravDPHs");
    // An invoice without a currency is kept in the company's own.
    const QString mena = str("Mena");
    // With a company currency of CZK, "EUR" counts as foreign, while "CZK" and an empty currency
    // do not.
    in.foreign = !mena.isEmpty() && mena != GetFirmaMena(dm);
    in.kurz = number("Kurz");
    in.kurzMn = h.FieldByName(QStringLiteral("KurzMn"))->AsInteger();
    in.convertsCurrencies = GetFirmaPouzitCiziMeny(dm);
    const TVatTypeMarks marks = ReadVatTypeMarks(*dm.dbS(), str("TypDPH"));
    in.typDPHEU = marks.EU;
    in.typDPHHasTaxLine = marks.TaxLine;
    // Both conditions are needed: without a VAT date the totals are not taken from the items' VAT,
    // whatever the company setting says.
    in.fromItems = in.hasVatDate && GetFirmaPocitatDPHZPol(dm);
    in.slovensko = GetFirmaDPHSlovensko(dm);
    if (side == TInvoiceSide::Received) {
        in.zaokrouhleni = number("Zaokrouhleni");
        bool cenyBezDPH = false;
        // Taken over only when the call returns true; otherwise in.cenyBezDPH stays as the
        // structure initialises it.
        if (IsSklParCenyBezDPH(dm, cenyBezDPH))
            in.cenyBezDPH = cenyBezDPH;
    } else {
        in.zaokCelkem = h.FieldByName(QStringLiteral("ZaokCelkem"))->AsInteger();
        in.kdyVyhotUD = h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDate();
        in.zpusobUhrady = str("ZpusobUhrady");
    }
    return in;
}

std::vector<TStoredInvoiceItem> StoredInvoiceItems(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &header,
                                                   const QString &rada, const QString &cislo)
{
    const bool received = side == TInvoiceSide::Received;
    // Both sides select the same 16 columns in the same order, and a column that only the other
    // side uses is replaced by NULL (index 7 for received, index 11 for issued). The loop reads by
    // position, so a column added or moved here must be matched by the indexes below.
    const QString sql =
        QStringLiteral("SELECT SazbaDPH, Zaloha, ZpracovatDPH, Mnozstvi, JednCena, JednCenaC, ProcSlevy, %1, "
                       "ZakladDPH, CelkemDPH, CelkemDPHC, %2, Odepsat, Klic, TypSazby, TypPolozky FROM %3 "
                       "WHERE DoklSRada = ? AND DoklSCislo = ? ORDER BY Klic")
            .arg(received ? QStringLiteral("NULL") : QStringLiteral("RecyklPopl"),
                 received ? QStringLiteral("Rozpustit") : QStringLiteral("NULL"),
                 GetSqlTableName(itemsOf(dm, side)));
    TSqlStatement st(*dm.dbS(), sql);
    st.bindAll({rada, cislo});
    const TItemVatSettings vat{header.cenySDPH, header.zaokrDPHUp, header.dphZaokMist, header.slovensko};
    std::vector<TStoredInvoiceItem> items;
    while (st.step()) {
        const auto col = [&st](int i) { return optionalNumber(st.column(i)); };
        TStoredInvoiceItem stored;
        stored.jednCena = col(4);
        stored.jednCenaC = col(5);
        // The stored values are kept as raw variants so that a NULL survives for a rebuild of the
        // item; the copies in totals further down turn NULL into 0 for summing.
        stored.zakladDPH = st.column(8);
        stored.celkemDPH = st.column(9);
        stored.celkemDPHC = st.column(10);
        stored.klic = st.column(13);
        stored.typSazby = st.column(14);
        stored.typPolozky = st.column(15);
        TInvoiceTotalsItem &item = stored.totals;
        item.sazbaDPH = col(0);
        item.zaloha = st.column(1).toBool();
        item.zpracovatDPH = st.column(2).toBool();
        // Amounts are computed again from quantity and unit price, once in own and once in foreign
        // currency. An issued item also takes its discount and RecyklPopl into account, and counts
        // as 0 when its routine gives no amount.
        if (received) {
            item.caCelkem = ReceivedItemAmount(col(3), col(4));
            item.caCelkemC = ReceivedItemAmount(col(3), col(5));
        } else {
            item.caCelkem = IssuedItemAmount(col(3), col(4), col(6), col(7)).value_or(0);
            item.caCelkemC = IssuedItemAmount(col(3), col(5), col(6), col(7)).value_or(0);
        }
        // Must follow the amount above, since the VAT is computed from caCelkem, the own-currency
        // amount.
        item.caDPH = ItemVat(vat, item.sazbaDPH, item.caCelkem);
        item.zakladDPH = col(8).value_or(0);
        item.celkemDPH = col(9).value_or(0);
        item.celkemDPHC = col(10).value_or(0);
        item.rozpustit = st.column(11).toBool();
        item.odepsat = st.column(12).toBool();
        items.push_back(std::move(stored));
    }
    return items;
}

// Items are looked up by the series and number now in the header record, so the header must
// already carry the pair its stored items have; otherwise the totals come from an empty or
// different set of items.
void RetotalInvoiceHeader(TdmS &dm, TInvoiceSide side)
{
    TFTable &h = headerOf(dm, side);
    const TInvoiceTotalsInput in = InvoiceTotalsInputOf(dm, side, h);
    WriteInvoiceTotals(dm, side, in,
                       StoredInvoiceItems(dm, side, in, h.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                          h.FieldByName(QStringLiteral("DoklSCislo"))->AsString()));
}

// The items should come from StoredInvoiceItems called with the same in. An empty list is still
// computed and written, so a header that has lost its last item does not keep its old totals.
void WriteInvoiceTotals(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &in,
                        const std::vector<TStoredInvoiceItem> &items)
{
    TFTable &h = headerOf(dm, side);
    std::vector<TInvoiceTotalsItem> totalsItems;
    totalsItems.reserve(items.size());
    for (const TStoredInvoiceItem &item : items)
        totalsItems.push_back(item.totals);
    const TInvoiceTotals t = ComputeInvoiceTotals(in, totalsItems);
    // The totals are written as a whole; the reactions to a typed amount stay out of it.
    WithoutFieldChanges(h, [&] { writeTotals(h, side, t); });
}

namespace {

void writeTotals(TFTable &h, TInvoiceSide side, const TInvoiceTotals &t)
{
    const bool received = side == TInvoiceSide::Received;
    // Each column is paired with its computed value as an optional, so a total without a value
    // ends as NULL through writeColumn. A new total common to both sides needs only a pair here.
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, std::optional<double>>>{
             {"ZaklDPHz", t.zaklDPHz},       {"DPHz", t.dphz},         {"ZaklDPHs", t.zaklDPHs},
             {"DPHs", t.dphs},               {"BezDane", t.bezDane},   {"Celkem", t.celkem},
             {"CelkemVlastni", t.celkemVlastni}, {"CelkemBezOzn", t.celkemBezOzn},
             {"ZakladDPHzJ", t.zakladDPHzJ}, {"DPHzJ", t.dphzJ},       {"ZakladDPHsJ", t.zakladDPHsJ},
             {"DPHsJ", t.dphsJ},             {"BezDaneJ", t.bezDaneJ}, {"ZaklDPHzC", t.zaklDPHzC},
             {"DPHzC", t.dphzC},             {"ZaklDPHsC", t.zaklDPHsC}, {"DPHsC", t.dphsC},
             {"BezDPHC", t.bezDPHC},         {"ZaklDPHzCJ", t.zaklDPHzCJ}, {"DPHzCJ", t.dphzCJ},
             {"ZaklDPHsCJ", t.zaklDPHsCJ},   {"DPHsCJ", t.dphsCJ},     {"Zalohy", t.zalohy},
             {"ZalohyVlastni", t.zalohyVlastni}, {"CelkemOdepsat", t.celkemOdepsat}})
        writeColumn(h, name, value);
    // Each side has one total of its own, written apart so that the other side's column is not
    // looked up in a table meant for this one.
    if (received)
        writeColumn(h, "CelkemRozpustit", t.celkemRozpustit);
    else
        writeColumn(h, "CelkemBezOznC", t.celkemBezOznC);
    // The item count is an integer that is written in every case, so it bypasses writeColumn,
    // which handles floats and NULL.
    h.FieldByName(QStringLiteral("PocetPolozek"))->SetAsInteger(t.pocetPolozek);
}

} // namespace
