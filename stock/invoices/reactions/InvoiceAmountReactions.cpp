/*
 * Keeps the amounts of an invoice header consistent while the user edits it. Handlers attached to
 * the header's fields react to a change by writing other fields, and those writes can fire further
 * handlers, so a new currency flows through the rate into the converted totals. Checks on
 * currency, side and item count end these chains and decide which total leads. In the company's
 * currency the own-currency totals are copied to the invoice ones, in a foreign currency the
 * conversion runs the other way. With items present, several changes rebuild the amounts from the
 * items instead.
 */
#include "stock/invoices/reactions/InvoiceAmountReactions.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/MenyRules.h"

#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

namespace {

// Cash rounding of issued invoices applies from the day the haléř coins went out of use.
const QDate kCashRoundingFrom(2003, 11, 1);

} // namespace

// Rounding is wired by side: on a received invoice Zaokrouhleni is typed and changes the total, on
// an issued one it is computed from the total and has no handler here. A field added here must
// also be cleared in the destructor.
TInvoiceAmountReactions::TInvoiceAmountReactions(TInvoiceReactionContext &context)
    : m_c(context)
{
    const auto onChange = [this](const char *name, void (TInvoiceAmountReactions::*rule)()) {
        // The handler copies this and rule because it outlives the constructor's local lambda.
        m_c.H(name)->OnChange = [this, rule](TField &) { (this->*rule)(); };
    };
    onChange("Mena", &TInvoiceAmountReactions::MenaChange);
    onChange("Kurz", &TInvoiceAmountReactions::KurzChange);
    onChange("KurzMn", &TInvoiceAmountReactions::KurzMnChange);
    onChange("Celkem", &TInvoiceAmountReactions::CelkemChange);
    onChange("Zalohy", &TInvoiceAmountReactions::ZalohyChange);
    onChange("CelkemVlastni", &TInvoiceAmountReactions::CelkemVlastniChange);
    onChange("ZalohyVlastni", &TInvoiceAmountReactions::ZalohyVlastniChange);
    onChange("ZaklDPHz", &TInvoiceAmountReactions::ZaklDPHzChange);
    onChange("ZaklDPHs", &TInvoiceAmountReactions::ZaklDPHsChange);
    onChange("CenySDPH", &TInvoiceAmountReactions::CenySDPHChange);
    if (m_c.received()) {
        onChange("Zaokrouhleni", &TInvoiceAmountReactions::ZaokrouhleniChange);
    } else {
        onChange("ZaokCelkem", &TInvoiceAmountReactions::ZaokCelkemChange);
        onChange("ZpusobUhrady", &TInvoiceAmountReactions::ZpusobUhradyChange);
    }
}

// The handlers hold a pointer to this object, so they are detached before it goes. The context and
// its fields must still exist at this point.
TInvoiceAmountReactions::~TInvoiceAmountReactions()
{
    for (const char *name : {"Mena", "Kurz", "KurzMn", "Celkem", "Zalohy", "CelkemVlastni", "ZalohyVlastni",
                             "ZaklDPHz", "ZaklDPHs", "CenySDPH"})
        m_c.H(name)->OnChange = nullptr;
    // The lists are named, not chosen by ?: – an initializer_list's array lives only as long as its full
    // expression, so a chosen temporary would be gone before the loop reads it.
    static constexpr const char *kReceived[] = {"Zaokrouhleni"};
    static constexpr const char *kIssued[] = {"ZaokCelkem", "ZpusobUhrady"};
    if (m_c.received()) {
        for (const char *name : kReceived)
            m_c.H(name)->OnChange = nullptr;
    } else {
        for (const char *name : kIssued)
            m_c.H(name)->OnChange = nullptr;
    }
}

// --- currency and rate

void TInvoiceAmountReactions::MenaChange()
{
    const QString mena = m_c.HStr("Mena");
    QString source = mena;
    // A currency flagged EMU takes its rate from the EUR row. Issued invoices do so only when
    // GetFirmaPrepMenyPomerem is off; otherwise they use the currency's own row.
    const bool emu = m_c.ListValue("LMENY", "Mena", mena, "EMU").toBool();
    if (emu && (m_c.received() || !GetFirmaPrepMenyPomerem(m_c.dm)))
        source = QStringLiteral("EUR");
    const QVariant kurz = m_c.ListValue("LMENY", "Mena", source, "Kurz");
    const QVariant mn = m_c.ListValue("LMENY", "Mena", source, "Mnozstvi");
    // A currency without a listed rate falls back to 1 for 1. Kurz and KurzMn have handlers of
    // their own, so these writes also convert the totals of a foreign invoice.
    m_c.H("Kurz")->SetAsFloat(kurz.isNull() ? 1 : kurz.toDouble());
    m_c.H("KurzMn")->SetAsInteger(mn.isNull() ? 1 : mn.toInt());
    if (m_c.received()) {
        m_c.H("KurzDPH")->SetAsFloat(m_c.HNum("Kurz"));
    } else if (m_c.Foreign()) {
        m_c.H("DovozVyvoz")->SetAsBoolean(true);
        // This write reaches ZaokCelkemChange, which rebuilds the totals if there are items.
        m_c.H("ZaokCelkem")->SetAsInteger(-2);
    } else {
        m_c.H("DovozVyvoz")->SetAsBoolean(false);
    }
}

// From (in the invoice currency) converted into To (in the company's); false after the conversion's
// warning, To unchanged.
bool TInvoiceAmountReactions::convert(const char *from, const char *to, bool roundToHundredths)
{
    double own = 0;
    QString msg;
    if (!ConvertToVlastniMena(m_c.dm.dmL(), m_c.HStr("Mena"), m_c.H("KurzMn")->AsInteger(), m_c.HNum("Kurz"),
                              m_c.HNum(from), own, msg)) {
        ShowWarningMsg(QString(), msg);
        return false;
    }
    // With rounding on, 1234.567 is stored as 1234.57; otherwise the converted value is stored as
    // it came.
    m_c.H(to)->SetAsFloat(roundToHundredths ? static_cast<double>(RoundEx(-2, own)) : own);
    return true;
}

void TInvoiceAmountReactions::KurzChange()
{
    if (!m_c.Foreign())
        return;
    // The second conversion is skipped once the first fails, so one bad rate gives one warning.
    // Returning here also keeps the items from being repriced with a rate that could not be used.
    if (!convert("Celkem", "CelkemVlastni", false) || !convert("Zalohy", "ZalohyVlastni", false)) {
        m_c.FocusBack(QStringLiteral("Kurz"));
        return;
    }
    if (m_c.H("PocetPolozek")->AsInteger() > 0)
        RepriceItemsForRate(m_c);
}

void TInvoiceAmountReactions::KurzMnChange()
{
    if (m_c.Foreign() && convert("Celkem", "CelkemVlastni", false))
        convert("Zalohy", "ZalohyVlastni", false);
}

// --- totals in either currency

void TInvoiceAmountReactions::amountInOwnCurrency(const char *from, const char *to, const char *box)
{
    // In the company's currency the copying runs from the own-currency field to this one, so
    // returning here stops the two handlers from calling each other endlessly.
    if (!m_c.Foreign())
        return;
    const bool hasItems = m_c.H("PocetPolozek")->AsInteger() > 0;
    if (!m_c.received() && hasItems)
        return; // the issued totals come from the items
    // Typed totals without items are rounded to hundredths; with items, which only a received
    // invoice reaches here, the converted value is kept unrounded.
    if (!convert(from, to, !hasItems))
        m_c.FocusBack(QString::fromLatin1(box));
}

void TInvoiceAmountReactions::CelkemChange()
{
    amountInOwnCurrency("Celkem", "CelkemVlastni", "Celkem");
}

void TInvoiceAmountReactions::ZalohyChange()
{
    amountInOwnCurrency("Zalohy", "ZalohyVlastni", "Zalohy");
}

// An unset date counts as before the limit, and 1 November 2003 itself already qualifies.
bool TInvoiceAmountReactions::cashRoundingDate() const
{
    const QDate vyhot = m_c.HDate("KdyVyhotUD");
    return vyhot.isValid() && vyhot >= kCashRoundingFrom;
}

void TInvoiceAmountReactions::CelkemVlastniChange()
{
    if (!m_c.Foreign())
        m_c.H("Celkem")->SetAsFloat(m_c.HNum("CelkemVlastni"));
    if (m_c.received())
        return;
    // Runs before the table total is read below, because spreading rewrites a base and its VAT,
    // and the rounding must be measured against the new amounts.
    if (!m_c.Foreign() && m_c.H("PocetPolozek")->AsInteger() == 0 && cashRoundingDate() &&
        NeedsCashRounding(m_c.HStr("ZpusobUhrady"), GetFirmaDPHSlovensko(m_c.dm), m_c.CelkemTabDPH()))
        spreadCashTotal();
    const double table = m_c.CelkemTabDPH();
    const double bezOzn = m_c.HNum("CelkemBezOzn");
    const bool none = m_c.Foreign() || (table == 0 && bezOzn == 0);
    // What the total holds beyond the VAT table and CelkemBezOzn is the rounding: a total of 1211
    // with a table of 1210.55 and nothing else gives 0.45. A foreign invoice, or one with both
    // parts zero, gets 0.
    m_c.H("Zaokrouhleni")->SetAsFloat(none ? 0 : static_cast<double>(RoundEx(-2, m_c.HNum("Celkem") - table - bezOzn)));
}

// A cash total typed on an issued invoice without items goes into the VAT column of the rate in use
// instead of becoming a rounding difference.
void TInvoiceAmountReactions::spreadCashTotal()
{
    double z = 0, s = 0;
    GetSazbyDph(m_c.HDate("DatumDPH"), z, s);
    const bool up = m_c.H("ZaokrDPHUp")->AsBoolean();
    const bool sk = GetFirmaDPHSlovensko(m_c.dm);
    const int order = m_c.H("DPHZaokMist")->AsInteger();
    const double celkem = m_c.HNum("CelkemVlastni") - m_c.HNum("CelkemBezOzn") - m_c.HNum("BezDane");
    // Writing a base below fires its handler, which would recalculate the VAT just derived from
    // the total. The flag makes vatOfBase return at once, and it is reset on an exception too, or
    // later edits of a base would no longer update the VAT.
    m_inCelkemVlastni = true;
    try {
        // DPHs is tried first, and only one rate absorbs the difference. With an own total of
        // 1300, BezDane 50, ZaklDPHz 100 and DPHz 21, the amount left is 1129; VAT is taken out of
        // it and the base is the remainder, so the two add up to 1129. If both VAT amounts are
        // zero, nothing is spread.
        if (m_c.HNum("DPHs") != 0) {
            const double amount = celkem - m_c.HNum("ZaklDPHz") - m_c.HNum("DPHz");
            const double dph = CalcDphFromCelkem(up, sk, false, s, amount, order);
            m_c.H("DPHs")->SetAsFloat(dph);
            m_c.H("ZaklDPHs")->SetAsFloat(amount - dph);
        } else if (m_c.HNum("DPHz") != 0) {
            const double amount = celkem - m_c.HNum("ZaklDPHs") - m_c.HNum("DPHs");
            const double dph = CalcDphFromCelkem(up, sk, false, z, amount, order);
            m_c.H("DPHz")->SetAsFloat(dph);
            m_c.H("ZaklDPHz")->SetAsFloat(amount - dph);
        }
    } catch (...) {
        m_inCelkemVlastni = false;
        throw;
    }
    m_inCelkemVlastni = false;
}

void TInvoiceAmountReactions::ZalohyVlastniChange()
{
    if (!m_c.Foreign())
        m_c.H("Zalohy")->SetAsFloat(m_c.HNum("ZalohyVlastni"));
}

// --- rounding

// The typed rounding of a received invoice replaces the previous one in its total.
void TInvoiceAmountReactions::ZaokrouhleniChange()
{
    // OldValue holds the rounding already included in the total. With 0.40 included in 1000 and
    // 0.10 typed, the first branch gives 1000 - 0.40 + 0.10 = 999.70.
    const double previous = m_c.headerRules.OldValue("Zaokrouhleni").toDouble();
    const double rounding = m_c.HNum("Zaokrouhleni");
    const double table = m_c.CelkemTabDPH();
    const bool foreign = m_c.Foreign();
    if (m_c.H("PocetPolozek")->AsInteger() > 0 || table == 0 || foreign) {
        const char *total = foreign ? "Celkem" : "CelkemVlastni";
        m_c.H(total)->SetAsFloat(m_c.HNum(total) - previous + rounding);
    } else {
        // Without items the total is built afresh, so the previous rounding is not subtracted. For
        // a TypDPH flagged EU the two bases and BezDane count without DPHz and DPHs: bases of 1000
        // and 200 with a rounding of 0.30 give 1200.30.
        bool eu = false;
        if (const QString typDph = m_c.HStr("TypDPH"); !typDph.isEmpty())
            eu = m_c.ListValue("LSDPH", "TypDPH", typDph, "EU").toBool();
        const double base = eu ? m_c.HNum("ZaklDPHz") + m_c.HNum("ZaklDPHs") + m_c.HNum("BezDane") : table;
        m_c.H("CelkemVlastni")->SetAsFloat(base + rounding);
    }
    // Stored last, since the old value is needed above; without it the next edit would subtract an
    // outdated rounding.
    m_c.headerRules.SetOldValue("Zaokrouhleni", rounding);
}

void TInvoiceAmountReactions::ZaokCelkemChange()
{
    if (m_c.H("PocetPolozek")->AsInteger() > 0)
        m_c.RebuildFromItems();
}

void TInvoiceAmountReactions::ZpusobUhradyChange()
{
    const bool cash = IsCashPaymentRule(m_c.HStr("ZpusobUhrady"), GetFirmaDPHSlovensko(m_c.dm));
    // Cash rounding needs all three: company currency, a cash payment method and a date from the
    // limit on. Otherwise the company's setting applies, so switching away from cash restores it.
    const int code = !m_c.Foreign() && cash && cashRoundingDate() ? -5 : GetFirmaZaokCelkem(m_c.dm);
    m_c.H("ZaokCelkem")->SetAsInteger(code);
}

// --- VAT

void TInvoiceAmountReactions::vatOfBase(const char *base, const char *vat, const char *rate)
{
    if (m_inCelkemVlastni)
        return;
    // Without a VAT date the VAT is cleared to null rather than set to zero.
    if (m_c.H("DatumDPH")->IsNull()) {
        m_c.H(vat)->Clear();
        return;
    }
    m_c.H(vat)->SetAsFloat(CalcDphFromZaklad(m_c.H("ZaokrDPHUp")->AsBoolean(), GetFirmaDPHSlovensko(m_c.dm), false,
                                             m_c.HNum(rate), m_c.HNum(base), m_c.H("DPHZaokMist")->AsInteger()));
}

void TInvoiceAmountReactions::ZaklDPHzChange()
{
    vatOfBase("ZaklDPHz", "DPHz", "SazbaDPHz");
}

void TInvoiceAmountReactions::ZaklDPHsChange()
{
    vatOfBase("ZaklDPHs", "DPHs", "SazbaDPHs");
}

void TInvoiceAmountReactions::CenySDPHChange()
{
    // Without items there is nothing to rebuild from, and the typed amounts stay.
    if (m_c.H("PocetPolozek")->AsInteger() > 0)
        m_c.RebuildFromItems();
}
