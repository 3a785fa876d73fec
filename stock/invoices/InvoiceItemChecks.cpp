/*
 * Checks the current invoice item against its header, the code lists and the price list, and
 * appends the Czech messages to the caller's list. A TInvoiceItemCheck is built for one call and
 * handed to small check functions, which read item, header and database through it and add
 * messages to it. receivedErrors and issuedErrors decide which checks a side gets and in what
 * order the messages come. Both tables must already stand on the item and its header, since
 * nothing here moves them.
 */
#include "stock/invoices/InvoiceItemChecks.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemAmounts.h"

#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

// The invoice item's record check, which also reads its header.
class TInvoiceItemCheck : public TRowCheck
{
public:
    // The base is constructed before the members, so its table is picked from side itself;
    // received has no value yet at that point.
    TInvoiceItemCheck(TdmS &dm, TInvoiceSide side, TCheckList &list, TField *field)
        : TRowCheck(side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP, list, field)
        , dm(dm)
        , received(side == TInvoiceSide::Received)
        , header(received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    {}

    QString h(const char *name) const { return header.FieldByName(QLatin1String(name))->AsString(); }
    bool headerNull(const char *name) const { return header.FieldByName(QLatin1String(name))->IsNull(); }
    double hn(const char *name) const { return header.FieldByName(QLatin1String(name))->AsFloat(); }

    // The statement must select a count, and values fill its question marks in order.
    bool exists(const QString &sql, const QVariantList &values) const
    {
        return dm.dbS()->SelectValue(sql, values).toInt() > 0;
    }
    bool vatTypeExists(const QString &typ) const
    {
        return exists(QStringLiteral("SELECT COUNT(*) FROM LSDPH WHERE TypDPH = ?"), {typ});
    }
    bool vatTypeEU(const QString &typ) const
    {
        // An empty type counts as not EU without asking the database, and so does a type missing
        // from LSDPH. A header without a type therefore agrees with an item type that is not EU.
        return !typ.isEmpty() &&
               exists(QStringLiteral("SELECT COUNT(*) FROM LSDPH WHERE TypDPH = ? AND EU = ?"), {typ, true});
    }
    bool cardExists(const char *keyField) const
    {
        // A column name cannot be bound as a parameter, so keyField goes into the SQL text and
        // must be a fixed name from the code. The same name is used for the SCENIK column and the
        // item's field, and the card has to be found under the item's own Sklad.
        return exists(
            QStringLiteral("SELECT COUNT(*) FROM SCENIK WHERE Sklad = ? AND %1 = ?").arg(QLatin1String(keyField)),
            {s("Sklad"), s(keyField)});
    }

    TdmS &dm;
    // Must stay declared above header: members are initialized in declaration order, and header's
    // initializer reads this one.
    const bool received;
    TFTable &header;
};

const QString kP11 = QStringLiteral("Sazba DPH není v hlavičce dokladu. Sazba DPH může být pouze %1, %2, %3 ");

// Format's %2.0f: at least two places, no decimals.
QString rateText(double rate)
{
    return QString::asprintf("%2.0f", rate);
}

// The item's accounts when the invoice is posted automatically (double-entry books only).
void checkAccounts(TInvoiceItemCheck &c)
{
    const QString typ = c.h("TypDokladu");
    // The remaining checks need double-entry books and the header's ZpusobUctovani A. Documents of
    // type P or Z and items marked Zaloha leave here, whatever their accounts hold.
    if (!c.dm.Company().IsPU() || c.h("ZpusobUctovani") != u"A" || typ == u"P" || typ == u"Z" ||
        c.f("Zaloha")->AsBoolean())
        return;
    // An empty quantity or price is passed on as empty rather than as 0, so that the amount
    // functions apply their own rules for missing values.
    const std::optional<double> q =
        c.f("Mnozstvi")->IsNull() ? std::nullopt : std::optional(c.f("Mnozstvi")->AsFloat());
    const std::optional<double> cena =
        c.f("JednCena")->IsNull() ? std::nullopt : std::optional(c.f("JednCena")->AsFloat());
    // Uses the shared amount functions, so the decision rests on the rounded amount: 1 × 0.004
    // comes to 0.00 and needs no accounts. An issued item without a price has no amount and is
    // treated as 0 as well.
    const double amount =
        c.received ? ReceivedItemAmount(q, cena)
                   : IssuedItemAmount(q, cena, c.f("ProcSlevy")->AsFloat(), c.f("RecyklPopl")->AsFloat()).value_or(0);
    if (amount == 0)
        return;
    // A missing account is reported when the whole record is checked. While a single field is
    // checked an empty account stays without a message, because both loops below skip empty
    // values.
    if (c.record())
        for (const char *name : {"UcetMD", "UcetDal"})
            c.required(name);
    for (const char *name : {"UcetMD", "UcetDal"})
        if (c.forField(name) && !c.s(name).isEmpty() &&
            !c.exists(QStringLiteral("SELECT COUNT(*) FROM LROZVRH WHERE Ucet = ?"), {c.s(name)}))
            c.add(QStringLiteral("Zadaný účet neexistuje v účetním rozvrhu. Změňte účet."), name);
    for (const char *name : {"UcetMD", "UcetDal"}) {
        if (!c.forField(name) || c.s(name).isEmpty())
            continue;
        // An account missing from the chart counts as one with analytics.
        const QVariant pocetAU =
            c.dm.dbS()->SelectValue(QStringLiteral("SELECT PocetAU FROM LROZVRH WHERE Ucet = ?"), {c.s(name)});
        // Nothing but a stored PocetAU of 0 passes. An account that is not in LROZVRH thus gets
        // this message after the one from the loop above.
        if (!pocetAU.isValid() || pocetAU.isNull() || pocetAU.toInt() != 0)
            c.add(QStringLiteral("Použitý syntetický účet %1 v položce je bez analytiky. Změňte účet (lze zobrazit "
                                 "v pohledu - F5), zkontolujte v seznamu druhů účtování.")
                      .arg(c.s(name)),
                  name);
    }
}

void checkDruh(TInvoiceItemCheck &c)
{
    // An empty Druh passes. The two sides apply the same test and differ in the text alone; the
    // received one names the wrong value.
    if (!c.forField("Druh") || c.s("Druh").isEmpty() ||
        c.exists(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = ?"), {c.s("Druh")}))
        return;
    if (c.received)
        c.add(
            QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(c.s("Druh")),
            "Druh");
    else
        c.add(QStringLiteral("Zadaný druh neexistuje v seznamu druhů účtování. Změňte druh účtování."), "Druh");
}

void checkCarovyKod(TInvoiceItemCheck &c)
{
    // An empty bar code passes; a filled one must belong to a card in the item's Sklad, so a code
    // known under another Sklad is still reported.
    if (c.forField("CarovyKod") && !c.s("CarovyKod").isEmpty() && !c.cardExists("CarovyKod"))
        c.add(QStringLiteral("Čárový kód není v ceníku nebo neexistuje sklad. Opravte čárový kód, sklad nebo zadejte "
                             "čárový kód do ceníku."),
              "CarovyKod");
}

void checkCreditNoteQuantity(TInvoiceItemCheck &c)
{
    // A quantity of 0 passes on a document of type D; the message is for quantities above 0, such
    // as 2 where -2 is expected.
    if (c.h("TypDokladu") == u"D" && c.f("Mnozstvi")->AsFloat() > 0)
        c.add(QStringLiteral("Kladné množství u položky dobropisu. U typu dokladu D (dobropis) zadejte záporně "
                             "množství."),
              "Mnozstvi");
}

void checkPolozka(TInvoiceItemCheck &c)
{
    if (c.forField("PolozkaSkladu") && !c.s("PolozkaSkladu").isEmpty() && !c.cardExists("PolozkaSkladu"))
        c.add(QStringLiteral("Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte "
                             "položku do ceníku."),
              "PolozkaSkladu");
}

void checkAdvanceOnAdvanceInvoice(TInvoiceItemCheck &c)
{
    if (c.forField("Zaloha") && c.h("TypDokladu") == u"Z" && c.f("Zaloha")->AsBoolean())
        c.add(QStringLiteral("U zálohové faktury nesmí být zadána položka zálohy. Zrušte zatržení pole záloha"),
              "Zaloha");
}

void checkRateInHeader(TInvoiceItemCheck &c)
{
    // While the rate alone is being checked, the comparison waits until the item has a price. The
    // check of the whole record does not wait.
    const bool filter = c.record() || (c.forField("SazbaDPH") && !c.f("JednCena")->IsNull());
    // Without the header's VAT date there are no rates to hold the item to; receivedErrors has its
    // own message for a rate entered in that case. An empty rate passes here.
    if (!filter || c.headerNull("DatumDPH") || c.f("SazbaDPH")->IsNull())
        return;
    const double rate = c.f("SazbaDPH")->AsFloat();
    const double z = c.hn("SazbaDPHz"), s = c.hn("SazbaDPHs");
    // The rate must equal one of the header's two rates exactly, or be 0. With 21 and 12 in the
    // header, an item at 15 is reported and the text lists 21, 12 and 0.
    if (rate != z && rate != s && rate != 0)
        c.add(kP11.arg(rateText(z), rateText(s), rateText(0)), "SazbaDPH");
}

void checkVatTypeEU(TInvoiceItemCheck &c, const QString &text)
{
    const QString typ = c.s("TypDPH");
    // The two types must agree in both directions: an EU item type under a header type that is not
    // EU is reported just like the reverse. An empty item type passes.
    if (c.forField("TypDPH") && !typ.isEmpty() && c.vatTypeEU(typ) != c.vatTypeEU(c.h("TypDPH")))
        c.add(text, "TypDPH");
}

void checkVatTypeExists(TInvoiceItemCheck &c)
{
    // A type missing from LSDPH also counts as not EU in checkVatTypeEU, so under an EU header it
    // draws both messages.
    if (c.forField("TypDPH") && !c.s("TypDPH").isEmpty() && !c.vatTypeExists(c.s("TypDPH")))
        c.add(QStringLiteral("Zadaný typ DPH neexistuje v seznamu typů DPH. Změňte typ DPH"), "TypDPH");
}

// A summary document's items carry their own VAT date and VAT processing (VAT payers only).
void checkSummaryItem(TInvoiceItemCheck &c)
{
    // Items marked Zaloha are exempt even on a summary document.
    const bool applies = c.header.FieldByName(QStringLiteral("SouhrnyDoklad"))->AsBoolean() &&
                         c.dm.Company().PlatDPH() && !c.f("Zaloha")->AsBoolean();
    if (!applies)
        return;
    if (c.forField("DatumDPH") && c.f("DatumDPH")->IsNull())
        c.add(QStringLiteral("U souhrnného dokladu musí být vyplněno datum DPH"), "DatumDPH");
    if (c.forField("ZpracovatDPH") && !c.f("ZpracovatDPH")->AsBoolean())
        c.add(QStringLiteral("Položka souhrnného dokladu musí mít nastaven příznak zpracovat DPH"), "ZpracovatDPH");
}

const QString kP15 = QStringLiteral("Zadaný typ DPH u položky, která neobsahuje DPH. Zrušte typ DPH");
const QString kP16 = QStringLiteral("Není zadáný typ DPH u položky. Zadejte typ DPH");

void receivedErrors(TInvoiceItemCheck &c, bool allChecks)
{
    // The checks in this block do not concern VAT; a caller that wants the VAT checks alone passes
    // false and gets what follows.
    if (allChecks) {
        checkAccounts(c);
        checkDruh(c);
        checkCarovyKod(c);
        checkCreditNoteQuantity(c);
        checkPolozka(c);
        checkAdvanceOnAdvanceInvoice(c);
    }
    checkVatTypeEU(c, QStringLiteral("Typ DPH musí být také z EU jako typ DPH v hlavičce dokladu"));
    checkVatTypeExists(c);
    checkRateInHeader(c);
    checkSummaryItem(c);
    const bool noVatDate = c.headerNull("DatumDPH");
    // A rate of 0 is still a filled rate and is reported; the field has to be empty when the
    // header has no VAT date.
    if (c.forField("SazbaDPH") && noVatDate && !c.f("SazbaDPH")->IsNull())
        c.add(QStringLiteral("U nezdanitelných plnění nesmí být vyplněna zkratka DPH. Zrušte zkratku DPH"), "SazbaDPH");
    if (c.forField("TypDPH")) {
        // The VAT date decides which of the two messages can come, so they never appear together.
        // With a date, a type is demanded once the rate is filled, even with 0.
        if (noVatDate && !c.s("TypDPH").isEmpty())
            c.add(kP15, "TypDPH");
        else if (!noVatDate && c.s("TypDPH").isEmpty() && !c.f("SazbaDPH")->IsNull())
            c.add(kP16, "TypDPH");
    }
}

void issuedErrors(TInvoiceItemCheck &c, bool allChecks)
{
    if (allChecks) {
        checkPolozka(c);
        checkAccounts(c);
        checkDruh(c);
        checkCarovyKod(c);
        checkCreditNoteQuantity(c);
        checkAdvanceOnAdvanceInvoice(c);
    }
    checkRateInHeader(c);
    const bool partnerPays = !c.h("FirmaDIC").isEmpty();
    // Applies when the header names the partner's FirmaDIC and its VAT type is an EU one. An empty
    // rate and a rate of 0 pass, while 21 is reported even if the header lists it.
    if (c.forField("SazbaDPH") && partnerPays && c.vatTypeEU(c.h("TypDPH")) && !c.f("SazbaDPH")->IsNull() &&
        c.f("SazbaDPH")->AsFloat() != 0)
        c.add(QStringLiteral("Sazba daně na dokladu do EU pro plátce daně musí být 0 nebo nezadána"), "SazbaDPH");
    checkVatTypeEU(c, QStringLiteral("Typ DPH musí být také do EU jako typ DPH v hlavičce dokladu"));
    checkVatTypeExists(c);
    if (c.forField("TypDPH")) {
        const bool noVatDate = c.headerNull("DatumDPH");
        const QString mena = c.h("Mena");
        // An invoice without a currency counts as one in the company's own. In a foreign currency
        // an item may keep its VAT type although the header has no VAT date.
        const bool domestic = mena.isEmpty() || mena == GetFirmaMena(c.dm);
        // Unlike on the received side, a document of type Z may leave the VAT type empty here.
        if (noVatDate && !c.s("TypDPH").isEmpty() && domestic)
            c.add(kP15, "TypDPH");
        else if (!noVatDate && c.s("TypDPH").isEmpty() && !c.f("SazbaDPH")->IsNull() && c.h("TypDokladu") != u"Z")
            c.add(kP16, "TypDPH");
        checkSummaryItem(c);
    }
}

} // namespace

bool CheckInvoiceItemErrors(TdmS &dm, TInvoiceSide side, TCheckList &errors, TField *field, bool allChecks)
{
    TInvoiceItemCheck c(dm, side, errors, field);
    if (c.received)
        receivedErrors(c, allChecks);
    else
        issuedErrors(c, allChecks);
    return c.count() > 0;
}

bool CheckInvoiceItemWarnings(TdmS &dm, TInvoiceSide side, TCheckList &warnings, TField *field)
{
    TInvoiceItemCheck c(dm, side, warnings, field);
    // Documents of type D are left out because checkCreditNoteQuantity demands the very sign this
    // warns about. An item with a price of 0 may have any quantity.
    if (c.forField("Mnozstvi") && c.f("Mnozstvi")->AsFloat() <= 0 && c.f("JednCena")->AsFloat() != 0 &&
        c.h("TypDokladu") != u"D")
        c.add(QStringLiteral("Zadané množství je menší nebo rovné nule. Zkontrolujte, zda má mít položka nulové nebo "
                             "záporné množství."),
              "Mnozstvi");
    return c.count() > 0;
}

bool CheckInvoiceItem(TdmS &dm, TInvoiceSide side, TCheckLists &lists, TField *field)
{
    // True means that one of the lists received a message; the caller has to look at the lists to
    // learn whether it was an error or a warning.
    if (CheckInvoiceItemErrors(dm, side, lists.Errors, field, true))
        return true;
    return CheckInvoiceItemWarnings(dm, side, lists.Warnings, field);
}
