/*
 * Turns an invoice's header and stored items into journal lines, or takes its lines out again.
 * PlanInvoicePosting first chooses between keeping, unposting and posting, and writes the outcome
 * into the header's Uctovano; RunInvoicePosting then carries the plan out. For that it reads the
 * header into one input, lets SQL sum the items by account, has InvoiceJournalCalls build the
 * calls from both and hands these to the posting service with the keys to clear. The items are
 * read from their table and not from memory, so they must be written before the plan is run. A
 * refusal by the service leaves as EPostingFailed.
 */
#include "stock/invoices/posting/InvoicePosting.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DataModL.h"
#include "ledger/PostingService.h"
#include "ledger/codelists/MenyRules.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

QString invoiceCaption(TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

// Throws both when no accounting callback is set and when the callback returns no service, so
// callers can use the reference without a test of their own.
TPostingService &posting(TdmS &dm)
{
    TPostingService *service = dm.AccountingPosting ? dm.AccountingPosting() : nullptr;
    if (!service)
        throw EPostingFailed(dm.dmL().TextDenik,
                             QStringLiteral("Účetní modul firmy není otevřen, faktura se nemůže zaúčtovat."));
    return *service;
}

void refused(TdmS &dm)
{
    throw EPostingFailed(dm.dmL().TextDenik, PostingFailedText());
}

// The MD and D accounts of a posting kind. An empty or unknown kind gives two empty strings and no
// error; roundingAccounts then falls back on the header's own accounts.
std::pair<QString, QString> druhAccounts(TdmS &dm, const QString &druh)
{
    if (druh.isEmpty())
        return {};
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT UcetMD, UcetD FROM LDRUHY WHERE Druh = ?"));
    st.bind(1, druh);
    if (!st.step())
        return {};
    return {st.column(0).toString(), st.column(1).toString()};
}

// An empty currency counts as the company's own and returns the amount as it is. Any other is
// converted at the header's Kurz and KurzMn; a failed conversion throws, so that no line is posted
// with the initial 0.
double ownAmount(TdmS &dm, const TDataSet &h, double amount)
{
    const QString mena = h.FieldByName(QStringLiteral("Mena"))->AsString();
    if (mena.isEmpty() || mena == GetFirmaMena(dm))
        return amount;
    double own = 0;
    QString msg;
    if (!ConvertToVlastniMena(dm.dmL(), mena, h.FieldByName(QStringLiteral("KurzMn"))->AsInteger(),
                              h.FieldByName(QStringLiteral("Kurz"))->AsFloat(), amount, own, msg))
        throw EPostingFailed(dm.dmL().TextDenik, msg);
    return own;
}

} // namespace

// Keep leaves the header untouched, while Unpost and Post change Uctovano, so the plan has to be
// made before the header is saved.
TInvoicePostingPlan PlanInvoicePosting(TdmS &dm, TInvoiceSide side, TDataSet &header, const QString &oldMethod,
                                       bool askHandEdited)
{
    const auto str = [&header](const char *name) { return header.FieldByName(QLatin1String(name))->AsString(); };
    TField *uctovano = header.FieldByName(QStringLiteral("Uctovano"));
    const QString typ = str("TypDokladu");
    if (typ == u"P" || typ == u"Z" || !dm.Company().IsPU())
        return TInvoicePostingPlan::Keep;
    const bool handEdited = uctovano->AsString() == u"R";
    // The invoice is not posted automatically now, so the previous method decides: from "A" to
    // another method there may be lines to take out, between two other methods there is nothing to
    // do.
    if (str("ZpusobUctovani") != u"A") {
        if (oldMethod != u"A")
            return TInvoicePostingPlan::Keep;
        // With askHandEdited false the condition is met before the message is reached: a run that
        // cannot ask keeps hand-edited lines and shows no dialog.
        if (handEdited && (!askHandEdited ||
                           ShowWarningMsg(invoiceCaption(side),
                                          QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, "
                                                         "zrušit účtování?"),
                                          MB_YESNO) != IDYES))
            return TInvoicePostingPlan::Keep;
        uctovano->SetAsString(QStringLiteral("N"));
        return TInvoicePostingPlan::Unpost;
    }
    if (handEdited && (!askHandEdited ||
                       ShowWarningMsg(invoiceCaption(side),
                                      QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, "
                                                     "zaúčtovat znovu?"),
                                      MB_YESNO) != IDYES))
        return TInvoicePostingPlan::Keep;
    uctovano->SetAsString(QStringLiteral("A"));
    return TInvoicePostingPlan::Post;
}

// Nothing read here depends on a single invoice, which is why a pass over many can read it once
// and hand it to each posting.
TInvoicePostingParams InvoicePostingParamsOf(TdmS &dm, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    TInvoicePostingParams params;
    params.Slovak = GetFirmaDPHSlovensko(dm);
    TSklParFaktury par;
    if (received ? GetSklParPF(dm, par) : GetSklParVF(dm, par)) {
        params.DruhZaokr = par.DruhZaokr;
        params.TextZaokr = par.TextZaokr;
    }
    // the texts as the single look-up reads them: empty when the parameters cannot be read
    QString textUD;
    GetSklParTexty(dm, received, textUD, params.ItemTexts);
    const auto [md, d] = druhAccounts(dm, params.DruhZaokr);
    // A rounding line replaces just one side of the header's account pair: MD on a received
    // invoice, D on an issued one. The other side stays the header's.
    params.UcetZaokr = received ? md : d;
    return params;
}

TInvoicePostingInput InvoicePostingInputOf(TdmS &dm, TInvoiceSide side, const TDataSet &h,
                                           const TInvoicePostingParams &params)
{
    const bool received = side == TInvoiceSide::Received;
    const auto str = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
    const auto num = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsFloat(); };
    // A null field becomes an invalid QDate, which HasDatumDPH below relies on.
    const auto date = [&h](const char *name) {
        const TField *f = h.FieldByName(QLatin1String(name));
        return f->IsNull() ? QDate() : f->AsDate();
    };
    TInvoicePostingInput in;
    in.Side = side;
    TPostingLineData &line = in.Line;
    line.Key = {str("DoklSRada"), str("DoklSCislo"), 0};
    // The lines carry no change of number; an earlier key is cleared through the list of removed
    // keys in RunInvoicePosting.
    line.OldKey = line.Key;
    line.KdyUcPripad = date("KdyUskutUP");
    line.Agenda = received ? QStringLiteral("PF") : QStringLiteral("VF");
    line.Doklad = str("DokladS");
    line.TypDokladuS = str("TypDokladu");
    line.VarSym = str("VarSym");
    line.ParZnak = str("ParZnak");
    line.SmerPlatby = str("SmerPlatby");
    line.Firma = str("Firma");
    line.Stredisko = str("Stredisko");
    line.Vykon = str("Vykon");
    line.Zakazka = str("Zakazka");
    line.Poznamka = str("Poznamka");
    line.InTransaction = true;
    in.Text = str("Text");
    in.Druh = str("Druh");
    in.UcetMD = str("UcetMD");
    in.UcetDal = str("UcetDal");
    in.TypDPH = str("TypDPH");
    in.ZpusobUhrady = str("ZpusobUhrady");
    in.KdyVyhotUD = date("KdyVyhotUD");
    in.HasDatumDPH = date("DatumDPH").isValid();
    in.ZpracovatDPH = h.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean();
    in.Slovak = params.Slovak;
    in.EU = !in.TypDPH.isEmpty() && IsTypDPHEU(dm, in.TypDPH);
    in.PocetPolozek = h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger();
    in.DPHz = num("DPHz");
    in.DPHs = num("DPHs");
    in.DPHzJ = num("DPHzJ");
    in.DPHsJ = num("DPHsJ");
    in.ZaklDPHz = num("ZaklDPHz");
    in.ZaklDPHs = num("ZaklDPHs");
    in.BezDane = num("BezDane");
    in.CelkemVlastni = num("CelkemVlastni");
    in.CelkemBezOzn = num("CelkemBezOzn");
    in.Zaokrouhleni = num("Zaokrouhleni");
    in.ZaokrouhleniVlastni = ownAmount(dm, h, in.Zaokrouhleni);
    in.CaCelkemTabDPH = in.ZaklDPHz + in.ZaklDPHs + in.DPHz + in.DPHs + in.BezDane;
    in.CaSumZakladDPH = in.ZaklDPHz + in.ZaklDPHs + in.BezDane;
    in.DruhZaokr = params.DruhZaokr;
    in.TextZaokr = params.TextZaokr;
    in.UcetZaokr = params.UcetZaokr;
    // Only the received branch of withoutItems reads this account, so an issued invoice is spared
    // the query.
    if (received)
        in.UcetMDDruhu = druhAccounts(dm, in.Druh).first;
    // The texts are captured by copy because params may be a temporary, as in RunInvoicePosting,
    // that is gone by the time the function is called.
    in.ItemTypeText = [texts = params.ItemTexts](const QString &typPolozky) {
        return SklParTextPolozky(texts, typPolozky);
    };
    return in;
}

std::vector<TInvoiceItemGroup> InvoiceItemGroups(TdmS &dm, TInvoiceSide side, const QString &rada,
                                                 const QString &cislo)
{
    TFTable &items = side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // The filter works on single items before they are summed: one with a base within 0.001 of
    // zero, or with none, is left out together with its VAT. An advance counts only when it has a
    // rate, so one of -1000 with a null SazbaDPH is skipped. A null Zaloha matches neither
    // condition.
    TSqlStatement st(*dm.dbS(),
                     QStringLiteral("SELECT UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby, SUM(ZakladDPH), "
                                    "SUM(CelkemDPH) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? "
                                    "AND ZakladDPH NOT BETWEEN -0.001 AND 0.001 "
                                    "AND (Zaloha = ? OR (Zaloha = ? AND SazbaDPH IS NOT NULL)) "
                                    "GROUP BY UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby")
                         .arg(GetSqlTableName(items)));
    st.bindAll({rada, cislo, false, true});
    std::vector<TInvoiceItemGroup> groups;
    while (st.step())
        groups.push_back({st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                          st.column(3).toString(), st.column(4).toString(), st.column(5).toString(),
                          st.column(6).toDouble(), st.column(7).toDouble()});
    return groups;
}

void RemoveInvoicePosting(TdmS &dm, const TPostingKey &key)
{
    if (posting(dm).UnpostFromDenik(key, true, 0, true) != TPostResult::Posted)
        refused(dm);
}

void RunInvoicePosting(TdmS &dm, TInvoiceSide side, TDataSet &header, TInvoicePostingPlan plan,
                       const TPostingKey &oldKey, const TInvoicePostingParams *params)
{
    if (plan == TInvoicePostingPlan::Keep)
        return;
    // Built for Unpost too, since the invoice's present key is taken from it.
    const TInvoicePostingInput in =
        InvoicePostingInputOf(dm, side, header, params ? *params : InvoicePostingParamsOf(dm, side));
    const TPostingKey &key = in.Line.Key;
    std::vector<TPostingKey> removed;
    // An invoice renumbered from 12 to 13 has the lines of both numbers removed; an empty old
    // series means there is no earlier key.
    if (!oldKey.Rada.isEmpty() && (oldKey.Rada != key.Rada || oldKey.Cislo != key.Cislo))
        removed.push_back(oldKey);
    removed.push_back(key);
    std::vector<TPostToDenikArgs> calls;
    // On Unpost the calls stay empty, so the same request below only removes.
    if (plan == TInvoicePostingPlan::Post) {
        const std::vector<TInvoiceItemGroup> groups =
            in.PocetPolozek > 0 ? InvoiceItemGroups(dm, side, key.Rada, key.Cislo) : std::vector<TInvoiceItemGroup>{};
        calls = InvoiceJournalCalls(in, groups);
    }
    // the old lines and the new in one posting: each account's totals move once
    if (posting(dm).RepostToDenik(removed, calls) != TPostResult::Posted)
        refused(dm);
}
