/*
 * Hooks change and text-entry handlers onto the fields of an invoice item and holds the pricing
 * rules that go with them. A chosen item, or a barcode that leads to one, copies its card into the
 * line; the fields set that way run their own handlers, so unit, quantity and price end in a fresh
 * VAT and VAT base. An issued quantity is also checked against free stock, and the posting kind
 * leads on to accounts and VAT type. A new exchange rate takes another path: the stored rows of
 * the whole document are updated straight in the database, past the current record and its
 * handlers.
 */
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/operations/Availability.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/rules/PriceList.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/MenyRules.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

// An empty field stays apart from zero: refreshVat stops on an empty price but calculates with a
// price of 0.
std::optional<double> itemNumber(const TField *f)
{
    if (f->IsNull())
        return std::nullopt;
    return f->AsFloat();
}

bool isFDJ(const QString &typ)
{
    return typ == u"F" || typ == u"D" || typ == u"J";
}

// The card's price at the header's price level: a dealer level (the parameters' prefix and 1 to 4),
// the retail price (MC, computed from the selling price when the card keeps none) or the selling price.
double priceOfLevel(const TCenikProdej &card, const QString &typCeny, const QString &dealerPrefix, double retail)
{
    // Two characters decide the level. With the prefix D, D3 gives CenaD3, while a level such as
    // 10, which issuedCard reads as a discount, matches no name and gets the plain selling price.
    const QString level = typCeny.left(2);
    const double dealer[] = {card.CenaD1, card.CenaD2, card.CenaD3, card.CenaD4};
    for (int i = 0; i < 4; ++i)
        if (level == dealerPrefix + QString::number(i + 1))
            return dealer[i];
    if (level == u"MC")
        return card.MC != 0 ? card.MC : retail;
    return card.ProdejniCena;
}

} // namespace

// The result is the price of one base unit; callers multiply it by ZaklJednVJedn. The computed
// retail price is used just for level MC on a card that holds no MC.
double IssuedPriceOfLevel(const TInvoiceReactionContext &c, const TCenikProdej &card)
{
    bool cenyBezDPH = false;
    IsSklParCenyBezDPH(c.dm, cenyBezDPH);
    const double retail =
        CenaPokladna(c.dm, card.ProdejniCena, card.ESazbaDPHp, card.PocetMistMC, card.ZaokrNahoruMC, cenyBezDPH);
    QString prefix;
    GetSklParOznDealerCeny(c.dm, prefix);
    return priceOfLevel(card, c.HStr("TypCeny"), prefix, retail);
}

// Codes H, P and D count as cash, but not when the second argument says Slovakia, whatever the
// code.
bool IsCashPaymentRule(const QString &zpusobUhrady, bool slovensko)
{
    return (zpusobUhrady == u"H" || zpusobUhrady == u"P" || zpusobUhrady == u"D") && !slovensko;
}

// The handlers capture this object and the destructor takes them off again, so both lists must
// stay in step. Quantity and unit factor share one handler because their product is what stock is
// checked against; price and discount need just the VAT recalculated.
TInvoiceItemReactions::TInvoiceItemReactions(TInvoiceReactionContext &context)
    : m_c(context)
{
    const auto onChange = [this](const char *name, void (TInvoiceItemReactions::*rule)()) {
        m_c.I(name)->OnChange = [this, rule](TField &) { (this->*rule)(); };
    };
    onChange("PolozkaSkladu", &TInvoiceItemReactions::PolozkaSkladuChange);
    onChange("CarovyKod", &TInvoiceItemReactions::CarovyKodChange);
    onChange("Jednotka", &TInvoiceItemReactions::JednotkaChange);
    onChange("Druh", &TInvoiceItemReactions::DruhChange);
    onChange("TypPolozky", &TInvoiceItemReactions::TypPolozkyChange);
    onChange("Zaloha", &TInvoiceItemReactions::ZalohaChange);
    onChange("TypDPH", &TInvoiceItemReactions::TypDPHChange);
    onChange("SazbaDPH", &TInvoiceItemReactions::SazbaDPHChange);
    onChange("ZakladDPH", &TInvoiceItemReactions::ZakladDPHChange);
    onChange("Mnozstvi", &TInvoiceItemReactions::QuantityChange);
    onChange("ZaklJednVJedn", &TInvoiceItemReactions::QuantityChange);
    onChange("JednCena", &TInvoiceItemReactions::PriceChange);
    onChange("ProcSlevy", &TInvoiceItemReactions::PriceChange);
    onChange("JednCenaC", &TInvoiceItemReactions::JednCenaCChange);
    m_c.I("JednCenaC")->OnSetText = PriceSetText;
    m_c.I("SazbaDPH")->OnSetText = FloatSetText;
    for (const char *name : {"Druh", "TypPolozky", "TypDPH"})
        m_c.I(name)->OnSetText = UpCaseText;
    if (m_c.received()) {
        onChange("Odepsat", &TInvoiceItemReactions::OdepsatChange);
    } else {
        m_c.I("JednCena")->OnSetText = PriceSetText;
        m_c.I("RecyklPopl")->OnSetText = FloatSetText;
    }
}

// The fields must not keep handlers that point to a destroyed object. The context has to outlive
// this one, with received() unchanged.
TInvoiceItemReactions::~TInvoiceItemReactions()
{
    for (const char *name : {"PolozkaSkladu", "CarovyKod", "Jednotka", "Druh", "TypPolozky", "Zaloha", "TypDPH",
                             "SazbaDPH", "ZakladDPH", "Mnozstvi", "ZaklJednVJedn", "JednCena", "ProcSlevy",
                             "JednCenaC"})
        m_c.I(name)->OnChange = nullptr;
    for (const char *name : {"JednCenaC", "SazbaDPH", "Druh", "TypPolozky", "TypDPH"})
        m_c.I(name)->OnSetText = nullptr;
    if (m_c.received()) {
        m_c.I("Odepsat")->OnChange = nullptr;
    } else {
        m_c.I("JednCena")->OnSetText = nullptr;
        m_c.I("RecyklPopl")->OnSetText = nullptr;
    }
}

// --- text entry

void TInvoiceItemReactions::PriceSetText(TField &field, const QString &text)
{
    // Prices keep six decimals, where FloatSetText keeps two: 0.1234567 becomes 0.123457. An empty
    // text clears the field instead of storing 0, and an empty price stops the VAT calculation.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        field.Clear();
    else if (!IsFloatText(trimmed))
        field.SetAsString(trimmed); // the field's own refusal of a text that is no number
    else
        field.SetAsFloat(static_cast<double>(RoundEx(-6, StrToFloatZero(trimmed))));
}

void TInvoiceItemReactions::FloatSetText(TField &field, const QString &text)
{
    // Used for the VAT rate and RecyklPopl: 21.456 becomes 21.46.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        field.Clear();
    else if (!IsFloatText(trimmed))
        field.SetAsString(trimmed);
    else
        field.SetAsFloat(static_cast<double>(RoundEx(-2, StrToFloatZero(trimmed))));
}

void TInvoiceItemReactions::UpCaseText(TField &field, const QString &text)
{
    // A text-entry handler replaces the field's own storing of the text, so it has to write the
    // field itself.
    field.SetAsString(text.toUpper());
}

// --- price-list item

void TInvoiceItemReactions::PolozkaSkladuChange()
{
    if (!m_c.FirmaOpen())
        return;
    if (m_c.received())
        receivedCard();
    else
        issuedCard();
    // Comes after the card because the kind is looked up by TypPolozky, which the card or its
    // absence has just set.
    kindOfType();
}

// The posting kind of the item's type, the header's kind by default.
void TInvoiceItemReactions::kindOfType()
{
    QString druh;
    GetSklParDruhPolozky(m_c.dm, m_c.received(), m_c.dm.Company().IsPU(), m_c.I("TypPolozky")->AsString(),
                         m_c.HStr("Druh"), druh);
    // Runs DruhChange, which brings the accounts and the VAT type of the new kind.
    m_c.I("Druh")->SetAsString(druh);
}

void TInvoiceItemReactions::receivedCard()
{
    // Set before the card is looked up, so an item missing from the price list gets a quantity of
    // 1 as well.
    m_c.I("Mnozstvi")->SetAsFloat(1);
    const QString sklad = m_c.I("Sklad")->AsString(), polozka = m_c.I("PolozkaSkladu")->AsString();
    TCenikPolozka card;
    // An item without a card becomes type L with no stock movement; its text and price stay as
    // they are.
    if (!GetCenikPolozka(m_c.dm, sklad, polozka, card)) {
        m_c.I("Odepsat")->SetAsBoolean(false);
        m_c.I("TypPolozky")->SetAsString(QStringLiteral("L"));
        return;
    }
    m_c.I("Text")->SetAsString(card.Nazev);
    // Must come before the price: JednotkaChange sets ZaklJednVJedn, which the price line reads. A
    // purchase price of 5 in a unit of 12 gives 60.
    m_c.I("Jednotka")->SetAsString(card.Jednotka);
    m_c.I("JednCena")->SetAsFloat(card.NakupniCena * m_c.I("ZaklJednVJedn")->AsFloat());
    m_c.I("Odepsat")->SetAsBoolean(card.GenerovatPohyb);
    m_c.I("TypPolozky")->SetAsString(card.TypPolozky);
    if (!m_c.H("DatumDPH")->IsNull())
        m_c.I("SazbaDPH")->SetAsFloat(card.ESazbaDPHn);
    if (!card.GenerovatPohyb) {
        // The card holds a ban, so its value is inverted. If the card gives no value, Rozpustit
        // stays off.
        const QVariant zakaz = m_c.CardValue(sklad, polozka, "ZakazRozpoctu");
        m_c.I("Rozpustit")->SetAsBoolean(zakaz.isValid() && !zakaz.toBool());
    }
}

void TInvoiceItemReactions::issuedCard()
{
    const QString typCeny = m_c.HStr("TypCeny");
    // A numeric price level is the discount in percent: 10 gives 10, while MC or an empty level
    // gives 0.
    m_c.I("ProcSlevy")->SetAsFloat(!typCeny.isEmpty() && IsFloatText(typCeny) ? StrToFloatZero(typCeny) : 0);
    const QString sklad = m_c.I("Sklad")->AsString(), polozka = m_c.I("PolozkaSkladu")->AsString();
    TCenikProdej card;
    if (!GetCenikPolozkaProdej(m_c.dm, sklad, polozka, card)) {
        m_c.I("Odepsat")->SetAsBoolean(false);
        m_c.I("TypPolozky")->SetAsString(QStringLiteral("L"));
        return;
    }
    m_c.I("Text")->SetAsString(card.Nazev);
    m_c.I("Jednotka")->SetAsString(card.Jednotka);
    m_c.I("Odepsat")->SetAsBoolean(card.GenerovatPohyb);
    m_c.I("TypPolozky")->SetAsString(card.TypPolozky);
    // Set after Jednotka and Odepsat, because the stock check run by this change reads the unit
    // factor and the flag.
    m_c.I("Mnozstvi")->SetAsFloat(1);
    // RecyklPopl has no change handler of its own. It and the VAT rate are set before JednCena, so
    // that the calculation started by the price takes both in.
    m_c.I("RecyklPopl")->SetAsFloat(m_c.CardValue(sklad, polozka, "CenaRecykl").toDouble());
    if (!m_c.H("DatumDPH")->IsNull())
        m_c.I("SazbaDPH")->SetAsFloat(card.ESazbaDPHp);
    // Read after Jednotka was written, so it is the factor of the card's unit.
    const double factor = m_c.I("ZaklJednVJedn")->AsFloat();
    m_c.I("JednCena")->SetAsFloat(factor * IssuedPriceOfLevel(m_c, card));
    if (m_c.Foreign())
        m_c.I("JednCenaC")->SetAsFloat(factor * card.ProdejniCena);
}

void TInvoiceItemReactions::CarovyKodChange()
{
    const QString kod = m_c.I("CarovyKod")->AsString();
    if (kod.isEmpty())
        return;
    // The search stays within the line's Sklad. If several items share the code, the first by
    // PolozkaSkladu is taken; an unknown code writes an empty item, and the item's change handler
    // runs for that too.
    const QVariant polozka = m_c.dm.dbS()->SelectValue(
        QStringLiteral("SELECT PolozkaSkladu FROM %1 WHERE Sklad = ? AND CarovyKod = ? ORDER BY PolozkaSkladu")
            .arg(GetSqlTableName(*m_c.dm.taCenik)),
        {m_c.I("Sklad")->AsString(), kod});
    m_c.I("PolozkaSkladu")->SetAsString(polozka.toString());
}

// --- unit and amounts

void TInvoiceItemReactions::JednotkaChange()
{
    // Moves the price to the new unit by going through the base unit. A price of 5 per piece
    // becomes 60 for a carton of 12; changing on to a pack of 6 gives 60 / 12 * 6 = 30.
    TCenikJednotky units;
    GetCenikJednotky(m_c.dm, m_c.I("Sklad")->AsString(), m_c.I("PolozkaSkladu")->AsString(), units);
    const QString jednotka = m_c.I("Jednotka")->AsString();
    // A unit that matches neither of the card's two, or matches one without a positive quantity,
    // counts as the base unit.
    double factor = 1;
    if (!jednotka.isEmpty() && jednotka == units.Jednotka1 && units.MnozstviJ1 > 0)
        factor = units.MnozstviJ1;
    else if (!jednotka.isEmpty() && jednotka == units.Jednotka2 && units.MnozstviJ2 > 0)
        factor = units.MnozstviJ2;
    TField *cena = m_c.I("JednCena");
    const double old = m_c.I("ZaklJednVJedn")->AsFloat();
    // The old factor is needed here, before it is overwritten below. An empty factor reads as 0,
    // and the test keeps it from being a divisor.
    if (!cena->IsNull() && old > 1)
        cena->SetAsFloat(cena->AsFloat() / old);
    // Runs QuantityChange, so an issued line is checked against stock in the new unit.
    m_c.I("ZaklJednVJedn")->SetAsFloat(factor);
    if (!cena->IsNull())
        cena->SetAsFloat(cena->AsFloat() * factor);
}

// Calculates the line amount from quantity and price, on an issued line also from discount and
// RecyklPopl, and derives VAT and base from that one amount. Without a price both columns keep
// what they hold.
void TInvoiceItemReactions::refreshVat()
{
    const std::optional<double> jednCena = itemNumber(m_c.I("JednCena"));
    if (!jednCena)
        return;
    const std::optional<double> mnozstvi = itemNumber(m_c.I("Mnozstvi"));
    const double caCelkem =
        m_c.received() ? ReceivedItemAmount(mnozstvi, jednCena)
                       : IssuedItemAmount(mnozstvi, jednCena, itemNumber(m_c.I("ProcSlevy")),
                                          itemNumber(m_c.I("RecyklPopl")))
                             .value_or(0);
    const TItemVatSettings vat{m_c.H("CenySDPH")->AsBoolean(), m_c.H("ZaokrDPHUp")->AsBoolean(),
                               m_c.H("DPHZaokMist")->AsInteger(), GetFirmaDPHSlovensko(m_c.dm)};
    const std::optional<double> sazba = itemNumber(m_c.I("SazbaDPH"));
    m_c.I("CelkemDPH")->SetAsFloat(ItemVat(vat, sazba, caCelkem));
    // Written last on purpose: on a SouhrnyDoklad this runs ZakladDPHChange, which calculates
    // CelkemDPH again from the base and replaces the value set above.
    m_c.I("ZakladDPH")->SetAsFloat(ItemVatBase(vat, sazba, caCelkem));
}

void TInvoiceItemReactions::QuantityChange()
{
    // Amounts come first. If the stock check then resets the quantity to 0, this handler runs
    // again and brings the amounts in line with it.
    refreshVat();
    if (!m_c.received())
        checkAvailability();
}

void TInvoiceItemReactions::PriceChange()
{
    refreshVat();
}

// An issued stock line may not take more than the card has free, unless the parameters allow sales
// into minus; a refused quantity becomes 0 and the edit stays open.
void TInvoiceItemReactions::checkAvailability()
{
    // The item rules hear of each new quantity before any test below can return, also on lines
    // that take nothing from stock.
    m_c.itemRules().QuantityTypedAnew();
    if (!isFDJ(m_c.HStr("TypDokladu")) || !m_c.I("Odepsat")->AsBoolean())
        return;
    // Compared in base units, as the card counts them: 3 cartons of 12 are 36. Zero and negative
    // quantities are not checked.
    const double quantity = m_c.I("Mnozstvi")->AsFloat() * m_c.I("ZaklJednVJedn")->AsFloat();
    if (quantity <= 0)
        return;
    TSklParZaznam par;
    GetSklParZaznam(m_c.dm, par);
    if (par.MinusProdej)
        return;
    const QString sklad = m_c.I("Sklad")->AsString(), polozka = m_c.I("PolozkaSkladu")->AsString();
    const QVariant free = m_c.CardValue(sklad, polozka, "Mnozstvi");
    // Without a card value there is nothing to compare with, so the quantity stands.
    if (!free.isValid())
        return;
    // Free stock is what the card holds less the blocked and the minimum quantity: 10 - 2 - 3 = 5.
    double limit = free.toDouble() - m_c.CardValue(sklad, polozka, "Blokace").toDouble() -
                   m_c.CardValue(sklad, polozka, "MinMnozstvi").toDouble();
    // A line that already exists gets its earlier quantity back: with 5 free and 4 on the line
    // before the edit, 9 is accepted and 10 refused.
    if (m_c.items.State() != dsInsert)
        limit += m_c.itemRules().OldValue("Mnozstvi").toDouble() * m_c.itemRules().OldValue("ZaklJednVJedn").toDouble();
    if (quantity <= limit)
        return;
    ShowErrorMsg(QStringLiteral("Ceník"), NedostupneMnozstviText(quantity));
    m_c.I("Mnozstvi")->SetAsFloat(0);
    // Must follow the reset to 0. That write runs this check again, which calls QuantityTypedAnew
    // and stops at the zero quantity; the refusal is recorded after that call and so remains the
    // last word.
    m_c.itemRules().RefuseQuantity(quantity);
}

void TInvoiceItemReactions::JednCenaCChange()
{
    // On a document in the company's own currency JednCenaC is not carried over into JednCena.
    if (!m_c.Foreign())
        return;
    double own = 0;
    QString msg;
    ConvertToVlastniMena(m_c.dm.dmL(), m_c.HStr("Mena"), m_c.H("KurzMn")->AsInteger(), m_c.HNum("Kurz"),
                         m_c.I("JednCenaC")->AsFloat(), own, msg);
    // Runs PriceChange, so VAT and base follow the converted price.
    m_c.I("JednCena")->SetAsFloat(own);
}

// --- posting kind, type, advance

void TInvoiceItemReactions::DruhChange()
{
    if (!m_c.FirmaOpen())
        return;
    const QString druh = m_c.I("Druh")->AsString();
    const QString typ = m_c.HStr("TypDokladu");
    const bool pu = m_c.dm.Company().IsPU();
    // A VAT type makes sense on a line once the header has a VAT date and the line a rate.
    const bool vatDateAndRate = !m_c.H("DatumDPH")->IsNull() && !m_c.I("SazbaDPH")->IsNull();
    if (m_c.received()) {
        if (pu && typ != u"Z" && !druh.isEmpty()) {
            // The kind gives the debit account and the header the credit one; the issued branch
            // below does the reverse.
            m_c.I("UcetMD")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetMD").toString());
            m_c.I("UcetDal")->SetAsString(m_c.HStr("UcetDal"));
        }
        if (vatDateAndRate)
            m_c.I("TypDPH")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "TypDPH").toString());
        return;
    }
    // An issued line without a kind, or on a document of type Z, keeps its accounts and VAT type.
    if (typ == u"Z" || druh.isEmpty())
        return;
    if (pu) {
        m_c.I("UcetDal")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "UcetD").toString());
        m_c.I("UcetMD")->SetAsString(m_c.HStr("UcetMD"));
    }
    const QString typDph = m_c.ListValue("LDRUHY", "Druh", druh, "TypDPH").toString();
    if (typDph.isEmpty())
        return;
    const bool zahranicni = m_c.ListValue("LSDPH", "TypDPH", typDph, "Zahranicni").toBool();
    // A type flagged Zahranicni is taken even without a VAT date or rate.
    if (vatDateAndRate || zahranicni)
        m_c.I("TypDPH")->SetAsString(typDph);
    // Has the last word on a foreign-currency document: a type not flagged Zahranicni gives way to
    // the header's type, also when it was set just above.
    if (!zahranicni && m_c.Foreign())
        m_c.I("TypDPH")->SetAsString(m_c.HStr("TypDPH"));
}

void TInvoiceItemReactions::TypPolozkyChange()
{
    kindOfType();
}

void TInvoiceItemReactions::ZalohaChange()
{
    if (!m_c.FirmaOpen())
        return;
    const bool old = m_c.itemRules().OldValue("Zaloha").toBool();
    const bool zaloha = m_c.I("Zaloha")->AsBoolean();
    // An advance on a received invoice is not spread, so the flag goes off as soon as the line
    // becomes one.
    if (m_c.received() && !old && zaloha)
        m_c.I("Rozpustit")->SetAsBoolean(false);
    // A line that stops being an advance gets back what an ordinary line would have: the kind of
    // its type, the card's VAT rate and, on a received invoice, the spreading flag.
    if (old && !zaloha) {
        kindOfType();
        const QString sklad = m_c.I("Sklad")->AsString(), polozka = m_c.I("PolozkaSkladu")->AsString();
        if (!polozka.isEmpty() && !m_c.H("DatumDPH")->IsNull()) {
            double sazba = 0;
            GetCenikSazbaDPH(m_c.dm, sklad, polozka, m_c.received(), sazba);
            m_c.I("SazbaDPH")->SetAsFloat(sazba);
        }
        if (m_c.received()) {
            // A stock line is not spread, a line with an item follows its card's ban, and a line
            // without an item is spread.
            bool rozpustit = true;
            if (m_c.I("Odepsat")->AsBoolean()) {
                rozpustit = false;
            } else if (!polozka.isEmpty()) {
                const QVariant zakaz = m_c.CardValue(sklad, polozka, "ZakazRozpoctu");
                rozpustit = zakaz.isValid() && !zakaz.toBool();
            }
            m_c.I("Rozpustit")->SetAsBoolean(rozpustit);
        }
    }
    // The old value moves along with the flag, so switching it several times within one edit
    // compares with the previous state and not with the one the edit began with.
    m_c.itemRules().SetOldValue("Zaloha", zaloha);
}

void TInvoiceItemReactions::OdepsatChange()
{
    // Only switches off; clearing Odepsat does not bring Rozpustit back.
    if (m_c.I("Zaloha")->AsBoolean() || m_c.I("Odepsat")->AsBoolean())
        m_c.I("Rozpustit")->SetAsBoolean(false);
}

// --- VAT

void TInvoiceItemReactions::TypDPHChange()
{
    if (!m_c.FirmaOpen())
        return;
    const QString typDph = m_c.I("TypDPH")->AsString();
    // The line is marked for VAT processing of its own only where its type differs from the
    // header's; an empty type or a company that does not pay VAT turns the mark off.
    m_c.I("ZpracovatDPH")->SetAsBoolean(m_c.dm.Company().PlatDPH() && !typDph.isEmpty() &&
                                         typDph != m_c.HStr("TypDPH"));
}

// Unlike refreshVat this does not look at CenySDPH, because the base handed in already excludes
// VAT.
double TInvoiceItemReactions::vatOnTop(double base) const
{
    return CalcDphFromZaklad(m_c.H("ZaokrDPHUp")->AsBoolean(), GetFirmaDPHSlovensko(m_c.dm), false,
                             m_c.I("SazbaDPH")->AsFloat(), base, m_c.H("DPHZaokMist")->AsInteger());
}

void TInvoiceItemReactions::SazbaDPHChange()
{
    TField *sazba = m_c.I("SazbaDPH");
    const bool vatDate = !m_c.H("DatumDPH")->IsNull();
    const QString typ = m_c.HStr("TypDokladu");
    // Fills the VAT type when the line gets its first rate, that is when it had none before. A
    // received invoice in a foreign currency is left out.
    if (m_c.itemRules().OldValue("SazbaDPH").isNull() && !sazba->IsNull() && vatDate &&
        (!m_c.received() || !m_c.Foreign())) {
        const QString druh = m_c.I("Druh")->AsString();
        const bool takesHeaderType = typ != u"Z" && (!m_c.received() || typ != u"P");
        if (druh.isEmpty() && takesHeaderType)
            m_c.I("TypDPH")->SetAsString(m_c.HStr("TypDPH"));
        if (!druh.isEmpty())
            m_c.I("TypDPH")->SetAsString(m_c.ListValue("LDRUHY", "Druh", druh, "TypDPH").toString());
        // The header's type replaces the kind's on an issued foreign-currency document unless the
        // kind's type is flagged Zahranicni.
        if (!m_c.received() && m_c.Foreign() &&
            !m_c.ListValue("LSDPH", "TypDPH", m_c.I("TypDPH")->AsString(), "Zahranicni").toBool())
            m_c.I("TypDPH")->SetAsString(m_c.HStr("TypDPH"));
    }
    // Without a VAT date or a rate the line has no VAT class. Clearing TypDPH runs TypDPHChange,
    // which turns off ZpracovatDPH as well.
    if (!vatDate || sazba->IsNull()) {
        m_c.I("TypSazby")->Clear();
        m_c.I("TypDPH")->Clear();
    } else {
        const double rate = sazba->AsFloat();
        TField *z = m_c.H("SazbaDPHz"), *s = m_c.H("SazbaDPHs");
        // The class is found by comparing with the header's two rates, SazbaDPHz first: with 21
        // and 12 in the header, a rate of 12 gives S. A rate that fits neither and is not 0 leaves
        // TypSazby unchanged.
        if (!z->IsNull() && rate == z->AsFloat())
            m_c.I("TypSazby")->SetAsString(QStringLiteral("Z"));
        else if (!s->IsNull() && rate == s->AsFloat())
            m_c.I("TypSazby")->SetAsString(QStringLiteral("S"));
        else if (rate == 0)
            m_c.I("TypSazby")->SetAsString(QStringLiteral("0"));
        // On a SouhrnyDoklad the VAT follows from the base, so a new rate recalculates it here
        // without the price.
        if (m_c.H("SouhrnyDoklad")->AsBoolean() && !m_c.I("ZakladDPH")->IsNull())
            m_c.I("CelkemDPH")->SetAsFloat(vatOnTop(m_c.I("ZakladDPH")->AsFloat()));
    }
    // Last resort for a received line that has a rate but still no VAT type after the steps above.
    if (m_c.received() && !sazba->IsNull() && m_c.I("TypDPH")->AsString().isEmpty() && !m_c.HStr("TypDPH").isEmpty())
        m_c.I("TypDPH")->SetAsString(m_c.HStr("TypDPH"));
}

void TInvoiceItemReactions::ZakladDPHChange()
{
    // Writing CelkemDPH starts nothing further, since this class hooks no handler onto it.
    if (m_c.H("SouhrnyDoklad")->AsBoolean() && !m_c.I("ZakladDPH")->IsNull())
        m_c.I("CelkemDPH")->SetAsFloat(vatOnTop(m_c.I("ZakladDPH")->AsFloat()));
}

// --- a new rate

void RepriceItemsForRate(TInvoiceReactionContext &context)
{
    context.headerRules.RepriceItemsWithSave();
}

// Recalculates ZakladDPH of all stored items of one document from their foreign price: amount,
// then VAT base, then conversion by the header's rate. 3 pieces at 10 with prices excluding VAT
// and a rate of 25 for 1 give 750. Other columns are not written, no field handlers run, and no
// transaction is opened here.
void WriteRepricedItems(TdmS &dm, TInvoiceSide side, const TDataSet &header, TFTable &items)
{
    const auto h = [&header](const char *name) { return header.FieldByName(QLatin1String(name)); };
    const bool received = side == TInvoiceSide::Received;
    TDatabase &db = *dm.dbS();
    const QString table = GetSqlTableName(items);
    const TItemVatSettings vat{h("CenySDPH")->AsBoolean(), h("ZaokrDPHUp")->AsBoolean(), h("DPHZaokMist")->AsInteger(),
                               GetFirmaDPHSlovensko(dm)};
    // The column order fixes the indexes used below, and the number of columns must match the 4
    // and 6 of the reading loop.
    const QString select = received ? QStringLiteral("SELECT Klic, Mnozstvi, JednCenaC, SazbaDPH FROM %1 "
                                                     "WHERE DoklSRada = ? AND DoklSCislo = ?")
                                    : QStringLiteral("SELECT Klic, Mnozstvi, JednCenaC, SazbaDPH, ProcSlevy, RecyklPopl "
                                                     "FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?");
    QList<QVariantList> rows;
    {
        // All rows are read before the first update, and the inner block ends the statement, so
        // the table is not changed while it is still being read.
        TSqlStatement st(db, select.arg(table));
        st.bindAll({h("DoklSRada")->AsString(), h("DoklSCislo")->AsString()});
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < (received ? 4 : 6); ++i)
                row.append(st.column(i));
            rows.append(row);
        }
    }
    const auto opt = [](const QVariant &v) { return v.isNull() ? std::optional<double>() : v.toDouble(); };
    for (const QVariantList &row : rows) {
        const double amountC = received ? ReceivedItemAmount(opt(row[1]), opt(row[2]))
                                        : IssuedItemAmount(opt(row[1]), opt(row[2]), opt(row[4]), opt(row[5]))
                                              .value_or(0);
        double own = 0;
        QString msg;
        if (!ConvertToVlastniMena(dm.dmL(), h("Mena")->AsString(), h("KurzMn")->AsInteger(), h("Kurz")->AsFloat(),
                                  ItemVatBase(vat, opt(row[3]), amountC), own, msg))
            continue; // a failed conversion leaves the base as it was
        // Rounding to hundredths comes after the conversion, so it applies to the amount in the
        // company's currency.
        db.ExecSQL(QStringLiteral("UPDATE %1 SET ZakladDPH = ? WHERE Klic = ?").arg(table),
                   {static_cast<double>(RoundEx(-2, own)), row[0]});
    }
}
