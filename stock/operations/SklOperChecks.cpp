/*
 * Checks the current header and the current item of a stock operation and adds a line to the
 * caller's list for what it finds. The four checks share one shape: they add nothing when no
 * company is open, note the list's length, run their tests through a common row helper and report
 * whether the list grew. The item checks also read the header table, so it must stand on the
 * item's own document when they run.
 */
#include "stock/operations/SklOperChecks.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

namespace {

// A record of a stock-operation table, with the look-ups its checks need.
class TSklOperCheck : public TRowCheck
{
public:
    TSklOperCheck(TdmS &dm, TFTable &table, TCheckList &list, const TField *field)
        : TRowCheck(table, list, field)
        , dm(dm)
    {}

    bool b(const char *name) const { return f(name)->AsBoolean(); }
    // Reads the header whatever table the check itself runs on, so an item can be compared with
    // its document.
    QString h(const char *name) const { return dm.taSklOperH->FieldByName(QLatin1String(name))->AsString(); }
    bool inTable(TTable &t, const char *key, const QString &value) const
    {
        return RowExists(t, {QLatin1String(key)}, {value});
    }
    bool card(const char *key, const QString &value) const
    {
        // A card is found by the record's own stock together with the key, so the same code in
        // another stock does not count.
        return RowExists(*dm.taCenik, {QStringLiteral("Sklad"), QLatin1String(key)}, {s("Sklad"), value});
    }

    TdmS &dm;
};

// Tells whether the items' accounts are to be checked. The stock method is read only once the
// company passes the first test, otherwise the answer is false at once.
bool sklOperMetodaA(TdmS &dm)
{
    if (!dm.Company().IsPU())
        return false;
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    return metoda == u"A";
}

// The cost centre, activity and job of a record, each against its list.
void sklOperCodes(TSklOperCheck &c, const char *stredisko, const char *vykon, const char *zakazka)
{
    // An empty code gives no line, only a filled one that its list lacks. The field names are
    // parameters because a transfer's item carries a second set of codes.
    TdmL &l = c.dm.dmL();
    if (c.forField(stredisko) && !c.s(stredisko).isEmpty() && !c.inTable(*l.taStred, "Stredisko", c.s(stredisko)))
        c.add(QStringLiteral("Středisko %1 není v seznamu středisek. Opravte středisko nebo jej doplňte do seznamu.")
                  .arg(c.s(stredisko)),
              stredisko);
    if (c.forField(vykon) && !c.s(vykon).isEmpty() && !c.inTable(*l.taVykony, "Vykon", c.s(vykon)))
        c.add(QStringLiteral("Výkon %1 není v seznamu výkonů. Opravte výkon nebo jej doplňte do seznamu.")
                  .arg(c.s(vykon)),
              vykon);
    if (c.forField(zakazka) && !c.s(zakazka).isEmpty() && !c.inTable(*l.taZakazky, "Zakazka", c.s(zakazka)))
        c.add(QStringLiteral("Zakázka %1 není v seznamu zakázek. Opravte zakázku nebo ji doplňte do seznamu.")
                  .arg(c.s(zakazka)),
              zakazka);
}

} // namespace

QString RadaPrevoduText()
{
    return QStringLiteral("Skladový převod lze pořídit jen v dokladové řadě převodů. Změňte dokladovou řadu.");
}

bool CheckSklOperHErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    // The list may already hold lines of earlier checks, so the result comes from comparing
    // lengths, not from the list being empty or not.
    const auto before = errors.size();
    TSklOperCheck c(dm, *dm.taSklOperH, errors, field);
    if (c.record()) {
        c.required("DokladS");
        c.required("KdyUskutUP");
        if (c.s("DokladS").isEmpty())
            c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                                 "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
                  "DokladS");
    }
    // The series check gets only a filled designation; an empty one is reported above.
    if (c.forField("DokladS") && !c.s("DokladS").isEmpty())
        CheckDokladRada(dm.dmL(), errors, *c.f("DokladS"), nullptr, true, QStringLiteral("SO"));
    if (c.b("Prevod")) {
        if (c.forField("Prevod") && !IsRadaPrevod(dm, c.s("DoklSRada")))
            c.add(RadaPrevoduText(), "Prevod");
        // The target stock is tested outside any field condition, so for a transfer this runs
        // whichever field is being checked. An empty stock is reported without a look-up.
        const QString sklad = c.s("Sklad");
        if (sklad.isEmpty() || !c.inTable(*dm.taSklady, "Sklad", sklad))
            c.add(QStringLiteral("Cílový sklad %1 převodu není vyplněn nebo neexistuje v seznamu skladů. Zadejte "
                                 "existující sklad")
                      .arg(sklad),
                  "Sklad");
    }
    return errors.size() > before;
}

bool CheckSklOperHWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TSklOperCheck c(dm, *dm.taSklOperH, warnings, field);
    sklOperCodes(c, "Stredisko", "Vykon", "Zakazka");
    const QString faktura = c.s("Faktura");
    if (c.forField("Faktura") && !faktura.isEmpty()) {
        QString rada, cislo;
        // Kind R is looked up among the VF invoices, and every other kind, an empty one included,
        // among the PF ones.
        const QString agenda = c.s("TypDokladu") == u"R" ? QStringLiteral("VF") : QStringLiteral("PF");
        if (!FindFakturaDoklad(dm, agenda, faktura, rada, cislo))
            c.add(QStringLiteral("Zadaný doklad neexistuje ve fakturaci. Vymažte jej nebo zadejte existující."),
                  "Faktura");
    }
    return warnings.size() > before;
}

bool CheckSklOperPErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = errors.size();
    TSklOperCheck c(dm, *dm.taSklOperP, errors, field);
    // Both accounts are required under this method. The deeper account check runs only on a filled
    // one, so an empty account is not reported by it as well.
    if (sklOperMetodaA(dm))
        for (const char *ucet : {"UcetMD", "UcetDal"}) {
            c.required(ucet);
            if (c.forField(ucet) && !c.s(ucet).isEmpty())
                CheckSkladovyUcet(dm, *c.f(ucet), errors);
        }
    const QString carovyKod = c.s("CarovyKod");
    if (c.forField("CarovyKod") && !carovyKod.isEmpty() && !c.card("CarovyKod", carovyKod))
        c.add(QStringLiteral("Čárový kód není v ceníku nebo neexistuje sklad. Opravte čárový kód, sklad nebo zadejte "
                             "čárový kód do ceníku."),
              "CarovyKod");
    const QString polozka = c.s("PolozkaSkladu");
    // A cleared flag counts as an error only once an item is chosen; a row still without its item
    // is reported by the item test below instead.
    if (c.forField("Odepisovat") && !c.b("Odepisovat") && !polozka.isEmpty())
        c.add(QStringLiteral("Vybraná položka skladu má nastaven příznak neodepisovat. Opravte příznak odepisovat v "
                             "ceníku nebo zadejte jinou položku."),
              "Odepisovat");
    if (c.forField("PolozkaSkladu") && (polozka.isEmpty() || !c.card("PolozkaSkladu", polozka)))
        c.add(QStringLiteral("Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte "
                             "položku do ceníku."),
              "PolozkaSkladu");
    // The direction is the header's, and the two tests below mirror each other: a receipt header
    // with an issue item gives the first line, an issue header with a receipt item the second, and
    // equal directions give none.
    const bool prijemDokladu = dm.taSklOperH->FieldByName(QStringLiteral("Prijem"))->AsBoolean();
    if (c.forField("Pohyb") && !c.b("Prijem") && prijemDokladu)
        c.add(QStringLiteral("U příjmového dokladu nelze zadat výdajový typ skladového pohybu. Změňte typ skladového "
                             "pohybu"),
              "Pohyb");
    if (c.forField("Pohyb") && c.b("Prijem") && !prijemDokladu)
        c.add(QStringLiteral("U výdajového dokladu nelze zadat příjmový typ skladového pohybu. Změňte typ skladového "
                             "pohybu"),
              "Pohyb");
    if (c.forField("Inventura") && c.b("Inventura") && !IsRadaInventura(dm, c.s("DoklSRada")))
        c.add(QStringLiteral("Skladovou inventuru lze pořídit jen v dokladové řadě inventur. Změňte dokladovou řadu."),
              "Inventura");
    // An inventory item needs no movement type, so both the requirement and the look-up in the
    // list are skipped for it.
    if (!c.b("Inventura")) {
        c.required("Pohyb");
        const QString pohyb = c.s("Pohyb");
        if (c.forField("Pohyb") && !pohyb.isEmpty() && !c.inTable(*dm.taTypyPoh, "TypPohybu", pohyb))
            c.add(QStringLiteral("Zadaný typ skladového pohybu neexistuje v seznamu typů skladových pohybů. Změňte typ "
                                 "skladového pohybu"),
                  "Pohyb");
    }
    if (c.forField("Prevod") && c.b("Prevod") && !IsRadaPrevod(dm, c.s("DoklSRada")))
        c.add(RadaPrevoduText(), "Prevod");
    // This asks the header's flag, where the test above asked the item's own. An item of a
    // transfer document is therefore held to these rules even if its own flag is not set.
    if (dm.taSklOperH->FieldByName(QStringLiteral("Prevod"))->AsBoolean()) {
        if (c.forField("Pohyb") && !IsTypPohybuShodny(dm, c.s("Pohyb"), false, true, false))
            c.add(QStringLiteral("Typ pohybu pro převod musí být převodový výdajový. Změňte typ pohybu"), "Pohyb");
        // In a transfer the header holds the receiving stock and the item the issuing one; if they
        // were equal, the goods would move from a stock to itself.
        if (c.forField("Sklad") && c.s("Sklad") == c.h("Sklad"))
            c.add(QStringLiteral("Výdejový sklad musí být jiný než sklad pro příjem. Změňte sklad výdeje."), "Sklad");
    }
    return errors.size() > before;
}

bool CheckSklOperPWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TSklOperCheck c(dm, *dm.taSklOperP, warnings, field);
    sklOperCodes(c, "Stredisko", "Vykon", "Zakazka");
    // The second set of codes is checked against the same lists, but only when the header is a
    // transfer; in other documents its content gives no warning.
    if (dm.taSklOperH->FieldByName(QStringLiteral("Prevod"))->AsBoolean())
        sklOperCodes(c, "StrediskoP", "VykonP", "ZakazkaP");
    return warnings.size() > before;
}
