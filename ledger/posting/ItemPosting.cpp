/*
 * Turns a document item into the engine calls that write it to the journal, and decides whether
 * the item is posted, unposted or left alone. PostItem picks the path: double-entry books send the
 * list from ItemDenikPostings to the engine call by call, other books send the single call from
 * ItemPenezniDenikPosting. The order of that list matters, because its first call replaces and the
 * VAT calls after it only add. AskKeepHandPosting has to run earlier, since PostItem shows no
 * question and reads the answer from KeepHandPosting.
 */
#include "ledger/posting/ItemPosting.h"

#include "ledger/posting/PostingEngine.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

QString caption(TItemAgenda agenda)
{
    switch (agenda) {
    case TItemAgenda::Pokladna:
        return QStringLiteral("Položky souhrnného pokladního dokladu");
    case TItemAgenda::Banka:
        return QStringLiteral("Položky bankovních výpisů");
    default:
        return QStringLiteral("Položky interních dokladů");
    }
}

QString agendaCode(TItemAgenda agenda)
{
    switch (agenda) {
    case TItemAgenda::Pokladna:
        return QStringLiteral("P");
    case TItemAgenda::Banka:
        return QStringLiteral("B");
    default:
        return QStringLiteral("ID");
    }
}

// A cash item keeps its own date even when that is invalid. The other agendas fall back to the
// header: a bank line without a date under a header issued on 31 March is posted under 31 March.
QDate kdyUcPripad(TItemAgenda agenda, const TPostingItem &item, const TPostingItemHeader &header)
{
    if (agenda != TItemAgenda::Pokladna && !item.KdyUcPripad.isValid())
        return header.KdyVystaveno;
    return item.KdyUcPripad;
}

// Fills the part that both kinds of engine call share. Key is built from the item as it stands
// now, while OldKey comes from the caller, so the two differ when a cash item was renumbered
// during the edit.
void fillLineData(TPostingLineData &d, TItemAgenda agenda, const TPostingItem &item, const TPostingItemHeader &header,
                  const TPostingKey &oldKey)
{
    d.OldKey = oldKey;
    d.Key = {item.DoklRada, item.DoklCislo, item.Klic};
    d.KdyUcPripad = kdyUcPripad(agenda, item, header);
    d.Agenda = agendaCode(agenda);
    d.Doklad = header.Doklad;
    d.DokladS = item.DokladS;
    d.TypDokladuS = item.TypDokladuS;
    d.DoklSRada = item.DoklSRada;
    d.DoklSCislo = item.DoklSCislo;
    d.VarSym = item.VarSym;
    d.Text = item.Text;
    d.Druh = item.Druh;
    d.SmerPlatby = item.SmerPlatby;
    d.Firma = item.Firma;
    d.Stredisko = item.Stredisko;
    d.Vykon = item.Vykon;
    d.Zakazka = item.Zakazka;
    d.Poznamka = item.Poznamka;
    d.Uhrada = false;
}

struct TVatTypeAccounts
{
    QString UcetDPHz, UcetDPHs, UcetProtiDPHz, UcetProtiDPHs;
};

// Gives four empty accounts when the type is not in LSDPH. An empty type is bound as NULL, which
// equals no row in SQL, so it ends the same way.
TVatTypeAccounts vatAccounts(TDatabase &db, const QString &typDph)
{
    TSqlStatement st(
        db, QStringLiteral("SELECT UcetDPHz, UcetDPHs, UcetProtiDPHz, UcetProtiDPHs FROM LSDPH WHERE TypDPH = ?"));
    st.bind(1, typDph.isEmpty() ? QVariant() : QVariant(typDph));
    if (!st.step())
        return {};
    return {st.column(0).toString(), st.column(1).toString(), st.column(2).toString(), st.column(3).toString()};
}

// The day itself counts: an advance with a VAT date of 30 April 2004 is posted as one plain call,
// one of 1 May 2004 is split.
const QDate kZalohyOd(2004, 5, 1);
} // namespace

// Builds the plain call first and returns it alone unless the item needs VAT lines; in that case
// the plain call serves as the template for the split.
std::vector<TPostToDenikArgs> ItemDenikPostings(TItemAgenda agenda, const TPostingItem &item,
                                                const TPostingItemHeader &header, const TPostingKey &oldKey,
                                                TPostingEngine &engine, bool batch)
{
    TPostToDenikArgs plain;
    fillLineData(plain, agenda, item, header, oldKey);
    plain.ParZnak = item.ParZnak;
    plain.Castka = item.CastkaVlastni;
    plain.ZpracovatDPH = item.ZpracovatDPH;
    plain.UcetMD = item.UcetMD;
    plain.UcetD = item.UcetD;
    plain.TypDPH = item.TypDPH;
    plain.DPHz = item.DPHz;
    plain.DPHs = item.DPHs;
    plain.Batch = batch;
    plain.ReplaceAll = true;
    plain.Poradi = 0;

    const bool zaloha = item.ZalohaUct && item.ZpracovatDPH && item.DatumDPH.isValid() && item.DatumDPH >= kZalohyOd;
    const bool eu = agenda == TItemAgenda::Pokladna && item.ZpracovatDPH && item.SmerPlatby == u"V" && item.EU;
    if (!zaloha && !eu)
        return {plain};

    // Set only once the split is certain, so a cash item posted plainly keeps the header's Doklad.
    // Series "PX" and number "0012" give "PX0012".
    if (zaloha && agenda == TItemAgenda::Pokladna)
        plain.Doklad = item.DoklRada + item.DoklCislo;
    // An item that is both an advance and EU VAT is split as an advance, because zaloha selects
    // the accounts.
    return VatSplitPostings(engine.Database(), engine.Settings(), plain, zaloha);
}

// The base line keeps the full amount and loses only its VAT fields. With Castka 1210, DPHz 210
// and DPHs 0 the result is two calls: 1210 under the order of plain, then 210 under order 1.
std::vector<TPostToDenikArgs> VatSplitPostings(TDatabase &db, const TPostingSettings &settings,
                                               const TPostToDenikArgs &plain, bool zaloha)
{
    TPostToDenikArgs base = plain;
    base.ZpracovatDPH = false;
    base.TypDPH.clear();
    base.DPHz = base.DPHs = 0;
    std::vector<TPostToDenikArgs> calls{base};
    const TVatTypeAccounts vat = vatAccounts(db, plain.TypDPH);
    const bool prijem = base.SmerPlatby == u"P";
    // Each VAT line is a copy of the base, so it carries the same keys, date and texts. ReplaceAll
    // must be off here, or the line would ask to replace those posted before it. For an advance
    // ucetProti is not used.
    const auto vatLine = [&](double amount, int poradi, const QString &ucetDph, const QString &ucetProti) {
        TPostToDenikArgs line = base;
        line.Castka = amount;
        line.ReplaceAll = false;
        line.Poradi = poradi;
        if (zaloha) {
            line.UcetMD = prijem ? settings.UcetZalohPrijate : ucetDph;
            line.UcetD = prijem ? ucetDph : settings.UcetZalohPoskytnute;
        } else {
            line.UcetMD = ucetProti;
            line.UcetD = ucetDph;
        }
        calls.push_back(line);
    };
    // The order number belongs to the rate, not to the position in the list: with only DPHs
    // filled, the single VAT line has order 2. Negative amounts get a line too.
    if (plain.DPHz != 0)
        vatLine(plain.DPHz, 1, vat.UcetDPHz, vat.UcetProtiDPHz);
    if (plain.DPHs != 0)
        vatLine(plain.DPHs, 2, vat.UcetDPHs, vat.UcetProtiDPHs);
    return calls;
}

TPostToPenezniDenikArgs ItemPenezniDenikPosting(TItemAgenda agenda, const TPostingItem &item,
                                                const TPostingItemHeader &header, const TPostingKey &oldKey, bool batch,
                                                const std::function<double(const QString &, double)> &vatToPost)
{
    TPostToPenezniDenikArgs p;
    fillLineData(p, agenda, item, header, oldKey);
    p.Sloupec = item.Sloupec;
    p.Celkem = item.CastkaVlastni;
    // Without a callback the two VAT amounts are added, so 210 and 15 give 225.
    p.DPH = vatToPost ? vatToPost(item.TypDPH, item.DPHz + item.DPHs) : item.DPHz + item.DPHs;
    p.Batch = batch;
    return p;
}

// Asks only about lines changed by hand: whether to post again when the method is still "A", or to
// cancel the posting when the edit moved it away from "A". In other cases it returns false without
// a box.
bool AskKeepHandPosting(const TPostingEngine &engine, const TItemPostingCall &c)
{
    if (!engine.Settings().FirmaOpen || c.Item.Uctovano != u"R")
        return false;
    QString question;
    if (c.Item.ZpusobUctovani == u"A")
        question = QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?");
    else if (c.Old && c.Old->ZpusobUctovani == u"A")
        question = QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zrušit účtování?");
    else
        return false;
    // The result is the reverse of the question: any answer but Yes means the lines stay.
    return ShowWarningMsg(caption(c.Agenda), question, MB_YESNO) != IDYES;
}

// Method "A" leads to posting; another method leads to unposting, but only if the old item had
// "A". The item in the call may be changed, so the caller reads Uctovano from it afterwards.
bool PostItem(TPostingEngine &engine, TItemPostingCall &c)
{
    if (!engine.Settings().FirmaOpen)
        return false;
    TPostingItem &item = c.Item;
    const bool keepHandLines = item.Uctovano == u"R" && c.KeepHandPosting;
    bool result = true;
    if (item.ZpusobUctovani == u"A") {
        if (keepHandLines)
            return true;
        // The old key matters when a cash item was renumbered in an interactive edit: moved from
        // number 5 to 7, it is posted with Key 7 and OldKey 5. A batch, a new item or another
        // agenda uses the current key for both.
        TPostingKey oldKey{item.DoklRada, item.DoklCislo, item.Klic};
        if (c.Agenda == TItemAgenda::Pokladna && !c.Batch && !c.Inserting && c.Old &&
            (c.Old->DoklRada != item.DoklRada || c.Old->DoklCislo != item.DoklCislo))
            oldKey = {c.Old->DoklRada, c.Old->DoklCislo, c.Old->Klic};
        TPostResult posted = TPostResult::Posted;
        if (engine.Settings().IsPU) {
            for (const TPostToDenikArgs &call : ItemDenikPostings(c.Agenda, item, c.Header, oldKey, engine, c.Batch)) {
                posted = engine.PostToDenik(call);
                // Stops at the first call that did not post. Calls already made stay in the
                // caller's unit of work, which has to be undone as a whole.
                if (posted != TPostResult::Posted)
                    break;
            }
        } else {
            posted = engine.PostToPenezniDenik(
                ItemPenezniDenikPosting(c.Agenda, item, c.Header, oldKey, c.Batch, c.VatToPost));
        }
        // Only Refused counts as failure, but the flag becomes "A" only for Posted. The flag is
        // set before the throw, so after a refusal during an edit the item already holds "N".
        result = posted != TPostResult::Refused;
        if (c.Editing)
            item.Uctovano = posted == TPostResult::Posted ? QStringLiteral("A") : QStringLiteral("N");
        if (!result && !c.Batch)
            throw EPostingRefused(PostingFailedText());
        return result;
    }
    if (!c.Old || c.Old->ZpusobUctovani != u"A" || keepHandLines)
        return true;
    // A cash item is looked up under the series and number it had before the edit, since its lines
    // were posted there; Klic is taken from the current item.
    const TPostingKey key = c.Agenda == TItemAgenda::Pokladna
                                ? TPostingKey{c.Old->DoklRada, c.Old->DoklCislo, item.Klic}
                                : TPostingKey{item.DoklRada, item.DoklCislo, item.Klic};
    result = engine.UnpostFromDenik(key, true, 0, true) != TPostResult::Refused;
    // Unlike the posting branch, a refusal here leaves the flag as it was, because the lines are
    // still in the journal.
    if (result && c.Editing)
        item.Uctovano = QStringLiteral("N");
    if (!result && !c.Batch)
        throw EPostingRefused(PostingFailedText());
    return result;
}
