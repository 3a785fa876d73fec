/*
 * Works out the value a single named field of the invoice header or item would take by rule,
 * reading the record, the company settings and the lists and writing no field. Both entry
 * functions are a run of tests on the field name: the first rule that matches returns, and a name
 * without a match ends at the field's current value. An empty optional differs from an optional
 * holding a null QVariant: the first means no answer, the second answers with an empty value. Item
 * amounts and VAT go through the same calculation helpers as the item reactions.
 */
#include "stock/invoices/reactions/InvoiceDefaults.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/StockReaders.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModL.h"
#include "ledger/codelists/MenyRules.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

// An invalid date becomes a null QVariant, which counts as an answer (an empty date) and not as
// the missing answer of std::nullopt.
QVariant dateValue(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime())) : QVariant();
}

// From (in the invoice currency) in the company's; empty after the conversion's warning.
std::optional<QVariant> converted(const TInvoiceReactionContext &c, const char *from)
{
    double own = 0;
    QString msg;
    if (!ConvertToVlastniMena(c.dm.dmL(), c.HStr("Mena"), c.H("KurzMn")->AsInteger(), c.HNum("Kurz"), c.HNum(from), own,
                              msg)) {
        ShowWarningMsg(QString(), msg);
        return std::nullopt;
    }
    return own;
}

// Rounding direction and places come from the header, so the same rate and base can give different
// VAT on two documents.
double headerVat(const TInvoiceReactionContext &c, double rate, double base)
{
    return CalcDphFromZaklad(c.H("ZaokrDPHUp")->AsBoolean(), GetFirmaDPHSlovensko(c.dm), false, rate, base,
                             c.H("DPHZaokMist")->AsInteger());
}

} // namespace

std::optional<QVariant> InvoiceHeaderDefault(const TInvoiceReactionContext &c, const QString &field)
{
    // This comes before the current value is read, so without an open company even a field that
    // has no rule gives no value.
    if (!c.FirmaOpen())
        return std::nullopt;
    const bool received = c.received();
    const QString druh = c.HStr("Druh"), firma = c.HStr("Firma"), typ = c.HStr("TypDokladu");
    const QString kindType = c.ListValue("LDRUHY", "Druh", druh, "TypDPH").toString();
    // On an issued invoice the company must pay VAT and the posting kind must carry a VAT type; a
    // received one also needs a partner who pays VAT.
    const bool vatDue = c.dm.Company().PlatDPH() && !kindType.isEmpty() &&
                        (!received || c.ListValue("LADRESY", "Firma", firma, "PlatDPH").toBool());
    const QDate datumDph = c.HDate("DatumDPH");
    // Read before any rule is tried, so the name must belong to a field the header has.
    const QVariant current = c.H(field.toLatin1().constData())->Value();
    const auto is = [&field](const char *name) { return field == QLatin1String(name); };

    if (is("SazbaDPHz") || is("SazbaDPHs")) {
        // The rates depend on the VAT date; without one, or in a foreign currency, the answer is
        // no value and not 0.
        if (!datumDph.isValid() || c.Foreign())
            return std::nullopt;
        double z = 0, s = 0;
        GetSazbyDph(datumDph, z, s);
        return is("SazbaDPHz") ? z : s;
    }
    if (is("KdyVyhotUD"))
        return received ? dateValue(QDate::currentDate()) : current;
    // Due date is the issue date plus due days: 10 March and 14 days give 24 March. The company's
    // days apply unless a received invoice has a listed partner.
    if (is("DatumSpl")) {
        const QDate vyhot = c.HDate("KdyVyhotUD");
        if (!vyhot.isValid())
            return current;
        int days = GetFirmaSplatnostPohl(c.dm);
        // The count tells a partner missing from LADRESY, for whom the company's days stay, from a
        // listed one whose Splatnost is empty.
        if (received && !firma.isEmpty() &&
            c.dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LADRESY WHERE Firma = ?"), {firma}).toInt() > 0) {
            const QVariant partner = c.ListValue("LADRESY", "Firma", firma, "Splatnost");
            if (partner.isNull())
                return QVariant(); // the partner keeps no due days
            days = partner.toInt();
        }
        return dateValue(vyhot.addDays(days));
    }
    if (is("DatumDPH"))
        return vatDue && typ != u"Z" ? dateValue(c.HDate("KdyUskutUP")) : current;
    if (is("VarSym"))
        return received ? current : QVariant(InvoiceVarSym(c.HStr("DoklSCislo")));
    // On an issued invoice the partner's account is used when SmerPlatby P meets type D, or when
    // neither holds. Type F with SmerPlatby P therefore takes the company's account.
    if (is("BaUcet") || is("KodBanky") || is("SpecSym")) {
        const QString smer = c.HStr("SmerPlatby");
        const bool partners = received || (smer == u"P" && typ == u"D") || (smer != u"P" && typ != u"D");
        if (partners)
            return c.ListValue("LADRESY", "Firma", firma, field.toLatin1().constData()).toString();
        // the company's own bank data are those of its main account, as the partner's reaction gives them
        TdmL &dmL = c.dm.dmL();
        return is("BaUcet") ? GetUctFyBaUcet(dmL) : is("KodBanky") ? GetUctFyKodBanky(dmL) : GetUctFySpecSym(dmL);
    }
    if (is("TypDPH"))
        return datumDph.isValid() ? QVariant(kindType) : current;
    if (is("FirmaMisto"))
        return GetObecByPsc(c.HStr("FirmaPSC"));
    if (is("PrijemceMisto") && !received)
        return GetObecByPsc(c.HStr("PrijemcePSC"));
    // A currency flagged EMU is looked up as EUR, and a missing rate counts as 1. KurzDPH of an
    // issued invoice has no rule and keeps its value.
    if (is("Kurz") || (is("KurzDPH") && received)) {
        QString source = c.HStr("Mena");
        if (c.ListValue("LMENY", "Mena", source, "EMU").toBool())
            source = QStringLiteral("EUR");
        const QVariant kurz = c.ListValue("LMENY", "Mena", source, "Kurz");
        return kurz.isNull() ? 1.0 : kurz.toDouble();
    }
    if (is("DPHs") || is("DPHz")) {
        if (!datumDph.isValid())
            return 0.0;
        return is("DPHs") ? headerVat(c, c.HNum("SazbaDPHs"), c.HNum("ZaklDPHs"))
                          : headerVat(c, c.HNum("SazbaDPHz"), c.HNum("ZaklDPHz"));
    }
    // Three ways to the total: a foreign document converts Celkem, an issued one rounds the VAT
    // table's total by the header's code, and a received one adds up its own columns.
    if (is("CelkemVlastni")) {
        if (c.Foreign())
            return converted(c, "Celkem");
        if (!received)
            return static_cast<double>(RoundEx(c.H("ZaokCelkem")->AsInteger(), c.CelkemTabDPH()));
        const QString typDph = c.HStr("TypDPH");
        // With an EU type the VAT stays out of the total: bases 1000 and 200 with BezDane 50 give
        // 1250, whatever DPHz and DPHs hold.
        if (!typDph.isEmpty() && c.ListValue("LSDPH", "TypDPH", typDph, "EU").toBool())
            return c.HNum("ZaklDPHz") + c.HNum("ZaklDPHs") + c.HNum("BezDane");
        return c.CelkemTabDPH() + c.HNum("Zaokrouhleni");
    }
    if (is("ZalohyVlastni"))
        return c.Foreign() ? converted(c, "Zalohy") : std::nullopt;
    return current;
}

std::optional<QVariant> InvoiceItemDefault(const TInvoiceReactionContext &c, const QString &field)
{
    const bool received = c.received();
    const QVariant current = c.I(field.toLatin1().constData())->Value();
    const auto is = [&field](const char *name) { return field == QLatin1String(name); };
    // Keeps an empty field apart from a zero, because the amount helpers take optional numbers.
    const auto number = [&c](const char *name) {
        TField *f = c.I(name);
        return f->IsNull() ? std::optional<double>() : f->AsFloat();
    };
    const TItemVatSettings vat{c.H("CenySDPH")->AsBoolean(), c.H("ZaokrDPHUp")->AsBoolean(),
                               c.H("DPHZaokMist")->AsInteger(), GetFirmaDPHSlovensko(c.dm)};
    if (is("Mnozstvi"))
        return received ? current : QVariant(1.0);
    // The price level doubles as a discount: a TypCeny of 10 gives a ProcSlevy of 10.
    if (is("ProcSlevy")) {
        if (received)
            return current;
        const QString typCeny = c.HStr("TypCeny");
        return typCeny.isEmpty() ? QVariant() : QVariant(StrToFloatZero(typCeny));
    }
    // The item's own Sklad is not part of the condition; if several hold the item, the first in
    // order of Sklad supplies the rate.
    if (is("SazbaDPH") && !c.H("DatumDPH")->IsNull()) {
        const QString polozka = c.I("PolozkaSkladu")->AsString();
        if (polozka.isEmpty())
            return QVariant();
        return c.dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE PolozkaSkladu = ? ORDER BY Sklad")
                                           .arg(received ? QStringLiteral("ESazbaDPHn") : QStringLiteral("ESazbaDPHp"),
                                                GetSqlTableName(*c.dm.taCenik)),
                                       {polozka});
    }
    // The card's price is for one base unit: a price of 5 and a ZaklJednVJedn of 12 give 60. An
    // item without a card gets 0.
    if (is("JednCena")) {
        if (received || c.I("PolozkaSkladu")->AsString().isEmpty())
            return current;
        TCenikProdej card;
        const bool found =
            GetCenikPolozkaProdej(c.dm, c.I("Sklad")->AsString(), c.I("PolozkaSkladu")->AsString(), card);
        return c.I("ZaklJednVJedn")->AsFloat() * (found ? IssuedPriceOfLevel(c, card) : 0);
    }
    // Starts from the stored ZakladDPH, while the rule for ZakladDPH below starts again from
    // quantity and price.
    if (is("CelkemDPH")) {
        const std::optional<double> base = number("ZakladDPH");
        if (!base)
            return current;
        return CalcDphFromZaklad(vat.zaokrDPHUp, vat.slovensko, false, c.I("SazbaDPH")->AsFloat(), *base,
                                 vat.dphZaokMist);
    }
    if (is("ZakladDPH")) {
        const std::optional<double> jednCena = number("JednCena");
        if (!jednCena)
            return current;
        const double caCelkem = received ? ReceivedItemAmount(number("Mnozstvi"), jednCena)
                                         : IssuedItemAmount(number("Mnozstvi"), jednCena, number("ProcSlevy"),
                                                            number("RecyklPopl"))
                                               .value_or(0);
        return ItemVatBase(vat, number("SazbaDPH"), caCelkem);
    }
    return current;
}
