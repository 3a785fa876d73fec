/*
 * Keeps dependent fields in step while an order header or item is being edited. The constructor
 * binds a reaction to each source field, and a reaction may write another bound field, so changes
 * travel in chains: JednCenaC sets JednCena, whose own reaction counts the VAT. Conditions on the
 * currency keep the two header totals from driving each other in a circle, and IsRecalculating
 * silences the header while it takes the totals of its items. The order of writes inside a
 * reaction therefore matters. The two functions at the end supply field defaults, and some
 * reactions use them as well.
 */
#include "stock/orders/OrderReactions.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/StockReaders.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"
#include "stock/orders/OrderTotals.h"
#include "stock/reservations/Reservations.h"

#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/codelists/MenyRules.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"

TOrderReactions::TOrderReactions(TdmS &dm, TOrderHeaderRules &headers, TOrderItemRules &items)
    : m_dm(dm)
    , m_headers(headers)
    , m_items(items)
{
    bindHeader();
    bindItem();
}

TOrderReactions::~TOrderReactions()
{
    // Every field of both tables is cleared, not just the bound ones, because the reactions
    // capture this object and must not be called after it is gone.
    for (TFTable *table : {m_dm.taObjH, m_dm.taObjP})
        for (int i = 0; i < table->FieldCount(); ++i)
            table->Fields(i)->OnChange = nullptr;
}

TField *TOrderReactions::h(const char *name) const
{
    return m_dm.taObjH->FieldByName(QLatin1String(name));
}

TField *TOrderReactions::p(const char *name) const
{
    return m_dm.taObjP->FieldByName(QLatin1String(name));
}

bool TOrderReactions::foreign() const
{
    const QString mena = h("Mena")->AsString();
    // An order without a currency counts as one in the company's own currency.
    return !mena.isEmpty() && mena != GetFirmaMena(m_dm);
}

QVariant TOrderReactions::listValue(TFTable &list, const char *keyField, const QString &key, const char *field) const
{
    // An empty key gives a null value without asking the database; takeRate turns such a null into
    // a rate of 1. The key is bound as a parameter, whereas the table and column names go into the
    // text and must come from the program.
    if (key.isEmpty())
        return {};
    return m_dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(QLatin1String(field), GetSqlTableName(list), QLatin1String(keyField)),
                                   {key});
}

void TOrderReactions::bindHeader()
{
    // A change of either part of the rate converts the total again, since the rate is Kurz for
    // KurzMn units of the currency.
    const auto convert = [this] { m_headers.ConvertCelkem(); };
    BindFieldChanges(*m_dm.taObjH,
                     {{"DokladS", [this] { designationChanged(); }},
                      {"Datum", [this] { datumChanged(); }},
                      {"Celkem",
                       [this, convert] {
                           // the order's totals convert their own total
                           if (foreign() && !m_headers.IsRecalculating())
                               convert();
                       }},
                      {"Kurz", convert},
                      {"KurzMn", convert},
                      {"CelkemVlastni",
                       [this] {
                           // This mirrors the Celkem reaction under the opposite condition. In a
                           // foreign order Celkem leads and CelkemVlastni follows, in an
                           // own-currency order it is the other way round, so one change never
                           // comes back to its source.
                           if (!foreign())
                               h("Celkem")->SetAsFloat(h("CelkemVlastni")->AsFloat());
                       }},
                      {"Mena", [this] { RowSetKurz(*m_dm.dbS(), *m_dm.taObjH, h("Mena")->AsString()); }},
                      {"ZaklDPHz", [this] { zakladChanged("ZaklDPHz", "DPHz", "SazbaDPHz"); }},
                      {"ZaklDPHs", [this] { zakladChanged("ZaklDPHs", "DPHs", "SazbaDPHs"); }},
                      {"Firma", [this] { adresaChanged("Firma", "Firma", true); }},
                      {"Prijemce", [this] { adresaChanged("Prijemce", "Prijemce", false); }},
                      {"FirmaPSC",
                       [this] {
                           // The town is looked up from the postal code; an emptied code leaves
                           // the town as it is.
                           if (!h("FirmaPSC")->AsString().isEmpty())
                               h("FirmaMisto")->SetValue(GetObjHDefaultValue(m_dm, *h("FirmaMisto")));
                       }},
                      {"CenySDPH",
                       [this] {
                           // The setting changes how the items' amounts split into base and VAT,
                           // so the totals are counted again. Without items there is nothing to
                           // count from.
                           if (h("PocetPolozek")->AsInteger() > 0)
                               m_headers.Recalc();
                       }}});
}

void TOrderReactions::bindItem()
{
    // The handler counts from price and quantity. JednCenaC needs no VAT call of its own, because
    // it writes JednCena, which is bound to this one.
    const auto vat = [this] { m_items.CalcDph(); };
    BindFieldChanges(*m_dm.taObjP, {{"PolozkaSkladu", [this] { polozkaChanged(); }},
                                    {"CarovyKod", [this] { carovyKodChanged(); }},
                                    {"Jednotka", [this] { jednotkaChanged(); }},
                                    {"Mnozstvi", vat},
                                    {"ZaklJednVJedn", vat},
                                    {"JednCena", vat},
                                    {"JednCenaC", [this] { jednCenaCChanged(); }},
                                    {"Dodano", [this] {
                                         // The delivery state comes from the ordered and delivered
                                         // quantities, with the present state passed along.
                                         p("Stav")->SetAsString(StavDodani(p("Mnozstvi")->AsFloat(), p("Dodano")->AsFloat(),
                                                                           p("Stav")->AsString()));
                                     }}});
}

// --- header

// The designation split into series and number; the kind, agenda, a new order's currency and the rate
// follow the series. The stored items take a new designation with the order's save.
void TOrderReactions::designationChanged()
{
    TFTable &header = *m_dm.taObjH;
    TField &doklad = *h("DokladS");
    TField &rada = *h("DoklSRada");
    TField &cislo = *h("DoklSCislo");
    // DokladS is what the user edits. Its two parts are written first, as all the tests and
    // lookups below read them.
    SetRadaCisloFromDoklad(m_dm.dmL(), doklad, OrderCaption(), rada, cislo);
    const bool editing = header.State() == dsEdit;
    // For a stored order these are the designation its items still carry; for a new order both
    // stay empty, so any designation counts as changed.
    const QString editRada = editing ? m_headers.ItemsRada() : QString();
    const QString editCislo = editing ? m_headers.ItemsCislo() : QString();
    // a used designation: the next free number is offered; declined, the designation goes back
    const auto offered = [&](const QString &newCislo) {
        // An empty number means the offer was declined. With series OP and free number 0015 the
        // order becomes OP0015; declined, an order opened as OP0012 goes back to OP0012, and a new
        // order is left with an empty designation.
        if (!newCislo.isEmpty()) {
            cislo.SetAsString(newCislo);
            doklad.SetAsString(rada.AsString() + newCislo);
        } else {
            doklad.SetAsString(editRada + editCislo);
        }
    };
    QString newCislo;
    if (OfferNextFreeDoklIfChanged(rada, cislo, editRada, editCislo, OrderCaption(), newCislo)) {
        offered(newCislo);
        // The reaction ends here, so the kind, agenda and rate are not taken for a designation
        // that was just replaced.
        return;
    }
    TFTable &rady = *m_dm.dmL().taDoklRady;
    // Only a new order takes the currency of its series; a stored one keeps its own when it is
    // renamed.
    if (header.State() == dsInsert)
        h("Mena")->SetValue(listValue(rady, "Rada", rada.AsString(), "Mena"));
    if (editing && (rada.AsString() != editRada || cislo.AsString() != editCislo)) {
        if (ShowWarningMsg(OrderCaption(),
                           QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                          "označení dokladu?"),
                           MB_YESNO) != IDYES) {
            doklad.SetAsString(editRada + editCislo);
            return;
        }
        if (OfferNextFreeDokl(rada, cislo, OrderCaption(), newCislo)) {
            offered(newCislo);
            return;
        }
    }
    // These follow the questions above, so a refused designation has not yet changed the kind or
    // the agenda.
    h("TypDokladu")->SetValue(listValue(rady, "Rada", rada.AsString(), "TypDokladu"));
    h("Agenda")->SetValue(listValue(rady, "Rada", rada.AsString(), "Agenda"));
    // The rate comes last, because it is looked up by the currency that a new order has just
    // received from its series.
    takeRate();
}

// A currency of the euro zone takes the euro's rate unless the company converts by ratio.
void TOrderReactions::takeRate()
{
    TFTable &meny = *m_dm.dmL().taMeny;
    QString source = h("Mena")->AsString();
    // Only the row the rate is read from is switched to EUR; the order's Mena stays as it was.
    if (listValue(meny, "Mena", source, "EMU").toBool() && !GetFirmaPrepMenyPomerem(m_dm))
        source = QStringLiteral("EUR");
    const QVariant kurz = listValue(meny, "Mena", source, "Kurz");
    const QVariant mn = listValue(meny, "Mena", source, "Mnozstvi");
    // A missing currency or rate becomes 1 for 1 unit, so a conversion never divides by an empty
    // quantity.
    h("Kurz")->SetAsFloat(kurz.isNull() ? 1 : kurz.toDouble());
    h("KurzMn")->SetAsInteger(mn.isNull() ? 1 : mn.toInt());
}

void TOrderReactions::datumChanged()
{
    // A company that does not pay VAT, or an order without a date, has no rates, as the rates are
    // chosen by the date.
    if (!m_dm.Company().PlatDPH() || h("Datum")->IsNull()) {
        h("SazbaDPHz")->Clear();
        h("SazbaDPHs")->Clear();
        return;
    }
    // The default is read from the header's own Datum, which already holds the new date when this
    // reaction runs.
    h("SazbaDPHz")->SetValue(GetObjHDefaultValue(m_dm, *h("SazbaDPHz")));
    h("SazbaDPHs")->SetValue(GetObjHDefaultValue(m_dm, *h("SazbaDPHs")));
}

void TOrderReactions::zakladChanged(const char *zaklad, const char *dph, const char *sazba)
{
    // During a recount the VAT comes from the items together with the base; counting it here from
    // the base would overwrite it.
    if (m_headers.IsRecalculating())
        return;
    if (h("Datum")->IsNull()) {
        h(dph)->Clear();
        return;
    }
    // The VAT follows the order's own rounding settings, its direction and number of decimal
    // places. A base of 1000 at a rate of 21 gives 210.
    h(dph)->SetAsFloat(CalcDphFromZaklad(h("ZaokrDPHUp")->AsBoolean(), GetFirmaDPHSlovensko(m_dm), false,
                                         h(sazba)->AsFloat(), h(zaklad)->AsFloat(), h("DPHZaokMist")->AsInteger()));
}

void TOrderReactions::adresaChanged(const char *kod, const char *prefix, bool firma)
{
    // An emptied code keeps the address already in the order, so it can be typed or corrected by
    // hand.
    if (h(kod)->IsNull())
        return;
    const TAdresaFirmy a = GetAdresaFirmy(m_dm, h(kod)->AsString());
    const auto set = [&](const char *suffix, const QString &value) {
        // The field name is the prefix plus the suffix, so Firma and PSC make FirmaPSC. PSC has to
        // be set before Misto: the reaction on FirmaPSC fills the town from the postal code, and
        // the address's own town then replaces it.
        h(QByteArray(QByteArray(prefix) + suffix).constData())->SetAsString(value);
    };
    set("Nazev", a.Nazev);
    set("Oddeleni", a.Oddeleni);
    set("Jmeno", a.CeleJmeno);
    set("Ulice", a.Ulice);
    set("PSC", a.PSC);
    set("Misto", a.Misto);
    set("Stat", a.Stat);
    // The identification numbers are copied only for the company; the recipient takes just the
    // address.
    if (firma) {
        set("ICO", a.ICO);
        set("DIC", a.DIC);
    }
}

// --- item

// The card's name, unit, rate and reserving flag; a received order sells at the card's selling price,
// an issued one buys at its purchase price under the supplier's order number.
void TOrderReactions::polozkaChanged()
{
    const QString sklad = p("Sklad")->AsString(), polozka = p("PolozkaSkladu")->AsString();
    TCenikPolozka karta;
    // When no card is found the item keeps all its values, so an item without a card can be typed
    // freely.
    if (!GetCenikPolozka(m_dm, sklad, polozka, karta))
        return;
    const bool vydana = h("TypDokladu")->AsString() == u"V";
    p("Text")->SetAsString(karta.Nazev);
    if (vydana) {
        p("ObjCislo")->SetAsString(karta.ObjednCislo);
        p("JednCena")->SetAsFloat(karta.NakupniCena);
    } else {
        p("ObjCislo")->Clear();
        p("JednCena")->SetAsFloat(karta.ProdejniCena);
    }
    p("Jednotka")->SetAsString(karta.Jednotka);
    // Without an order date no rate applies. When the card's rate cannot be found, the item keeps
    // the one it had.
    double sazba = 0;
    if (h("Datum")->IsNull())
        p("SazbaDPH")->Clear();
    else if (GetCenikSazbaDPH(m_dm, sklad, polozka, vydana, sazba))
        p("SazbaDPH")->SetAsFloat(sazba);
    p("Rezervovat")->SetAsBoolean(karta.GenerovatPohyb);
}

void TOrderReactions::carovyKodChanged()
{
    const QString kod = p("CarovyKod")->AsString();
    if (kod.isEmpty())
        return;
    // MIN yields a single code when several cards in the warehouse share the bar code. Without a
    // match it is null, and PolozkaSkladu becomes empty. Writing PolozkaSkladu brings in the
    // card's values through its own reaction.
    p("PolozkaSkladu")
        ->SetAsString(m_dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT MIN(PolozkaSkladu) FROM %1 WHERE Sklad = ? AND CarovyKod = ?")
                                            .arg(GetSqlTableName(*m_dm.taCenik)),
                                        {p("Sklad")->AsString(), kod})
                          .toString());
}

// The price per unit follows the unit: back to the base unit, then times the new unit's base units.
void TOrderReactions::jednotkaChanged()
{
    TCenikJednotky jednotky;
    GetCenikJednotky(m_dm, p("Sklad")->AsString(), p("PolozkaSkladu")->AsString(), jednotky);
    const QString jednotka = p("Jednotka")->AsString();
    // A unit that is neither of the card's two alternative units, or one without a positive
    // quantity, counts as the base unit.
    double factor = 1;
    if (!jednotka.isEmpty() && jednotka == jednotky.Jednotka1 && jednotky.MnozstviJ1 > 0)
        factor = jednotky.MnozstviJ1;
    else if (!jednotka.isEmpty() && jednotka == jednotky.Jednotka2 && jednotky.MnozstviJ2 > 0)
        factor = jednotky.MnozstviJ2;
    double cena = p("JednCena")->AsFloat();
    // The old factor must be read before it is overwritten. A price of 120 for a unit of 12 is 10
    // for the base unit; changing to a unit of 6 makes it 60. A factor of 1 or less, including an
    // empty one, leaves the price undivided.
    const double old = p("ZaklJednVJedn")->AsFloat();
    if (old > 1)
        cena /= old;
    p("ZaklJednVJedn")->SetAsFloat(factor);
    p("JednCena")->SetAsFloat(cena * factor);
}

void TOrderReactions::jednCenaCChanged()
{
    if (!foreign())
        return;
    // The own price changes only when the conversion succeeds; otherwise a warning is shown and
    // the former price stays.
    double vlastni = 0;
    QString message;
    if (ConvertToVlastniMena(m_dm.dmL(), h("Mena")->AsString(), h("KurzMn")->AsInteger(), h("Kurz")->AsFloat(),
                             p("JednCenaC")->AsFloat(), vlastni, message))
        p("JednCena")->SetAsFloat(vlastni);
    else
        ShowWarningMsg(OrderCaption(), message);
}

// --- default values

QVariant GetObjHDefaultValue(TdmS &dm, const TField &field)
{
    TFTable &header = *dm.taObjH;
    const QString name = field.FieldName();
    if (name.compare(u"Datum", Qt::CaseInsensitive) == 0)
        return QDate::currentDate();
    if (name.compare(u"SazbaDPHz", Qt::CaseInsensitive) == 0 || name.compare(u"SazbaDPHs", Qt::CaseInsensitive) == 0) {
        // The null value leaves both rates empty for a company that does not pay VAT.
        if (!dm.Company().PlatDPH())
            return {};
        double z = 0, s = 0;
        GetSazbyDph(header.FieldByName(QStringLiteral("Datum"))->AsDateTime().date(), z, s);
        // One lookup returns both rates, and the last letter of the field's name picks between
        // them.
        return name.endsWith(u'z', Qt::CaseInsensitive) ? z : s;
    }
    if (name.compare(u"FirmaMisto", Qt::CaseInsensitive) == 0)
        return GetObecByPsc(header.FieldByName(QStringLiteral("FirmaPSC"))->AsString());
    // A field without a rule returns its present value, so setting the default back changes
    // nothing.
    return field.Value();
}

QVariant GetObjPDefaultValue(TdmS &dm, const TField &field)
{
    // These three fields are the ones newRecord also copies from the header; a change to one list
    // belongs in the other too.
    const QString name = field.FieldName();
    for (const char *inherited : {"Stredisko", "Vykon", "Zakazka"})
        if (name.compare(QLatin1String(inherited), Qt::CaseInsensitive) == 0)
            return dm.taObjH->FieldByName(name)->Value();
    return field.Value();
}
