// The rules of the eight item tables of the monthly wage.
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/checks/PayrollRuleSets.h"
#include "payroll/checks/WageCalcInputs.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"

#include "ledger/DataModL.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

const QString kSkladbaNotListed = QStringLiteral("Skladba musí být v číselníku skladeb");

// A field of the wage the item belongs to (its master record).
TField *wageField(TPayrollRowCheck &c, const char *name)
{
    return c.dm().taMzdy->FieldByName(QLatin1String(name));
}

// The component chosen in Skladba must be of the table's kind, else the message names the kind of the
// chosen one and the page of the wage it belongs on (an empty or unknown code: two empty captions).
void skladbaOfKind(TPayrollRowCheck &c, const char *kind)
{
    const QString skladba = c.s("Skladba");
    if (c.forField("Skladba") && GetSkladbyDruhSkladby(c.dm(), skladba) != QLatin1String(kind))
        c.add(c.calc().ChybaDruhuMzdy(c.dm(), skladba), "Skladba");
}

void typStartsWith(TPayrollRowCheck &c, const char *allowed, const QString &text)
{
    const QString typ = c.s("TypSkladby");
    if (c.forField("TypSkladby") && (typ.isEmpty() || !QLatin1String(allowed).contains(typ.at(0))))
        c.add(text, "TypSkladby");
}

// An item of a wage component of one kind: it belongs to a wage, its component is listed and of the
// kind, and its type one of the kind's.
void componentItem(TPayrollRowCheck &c, const char *kind, const char *types, const QString &typeText)
{
    c.klicMzdy();
    c.inList("Skladba", *c.dm().taSkladby, "Skladba", kSkladbaNotListed);
    skladbaOfKind(c, kind);
    typStartsWith(c, types, typeText);
}

void checkPrumVydelek(TPayrollRowCheck &c)
{
    if (c.forField("PrumVydelek") && c.n("PrumVydelek") == 0)
        c.add(QStringLiteral("Vyplňte průměrný výdělek"), "PrumVydelek");
}

} // namespace

void SrazkyErrorRules(TPayrollRowCheck &c)
{
    c.klicMzdy();
    c.symbols("VarSym", "SpecSym", "KonSym");
    c.druh();
}

void SrazkyWarningRules(TPayrollRowCheck &c)
{
    c.ucty();
    c.inList("Firma", *c.ledger().taAdresy, "Firma", QStringLiteral("Zadaná firma není v adresáři firem"));
    c.bankAccount();
    c.bankCode();
}

void NeodprErrorRules(TPayrollRowCheck &c)
{
    c.klicMzdy();
    c.inList("Skladba", *c.dm().taSkladby, "Skladba", QStringLiteral("Zkratka skladby není v číselníku"));
    skladbaOfKind(c, "A");
    if (c.forField("TypSkladby") && IsChybnyTypA(QStringLiteral("A"), c.s("TypSkladby")))
        c.add(QStringLiteral("Typ skladby u nepřítomnosti může být pouze \"N\", \"U\", \"O\", \"M\", \"P\", \"E\", "
                             "\"R\", \"C\" nebo \"D\""),
              "TypSkladby");
    c.symbols("VarSym", "SpecSym", "KonSym");
    c.druh();
    if (c.forField("Castka") && c.dm().taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean() &&
        c.n("Castka") != 0)
        c.add(QStringLiteral("U malé organizace nezadávejte částku"), "Castka");
}

void NeodprWarningRules(TPayrollRowCheck &c)
{
    TdmM &dm = c.dm();
    c.ucty();
    if (dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean())
        return;
    const QString prac = wageField(c, "Prac")->AsString();
    const double uvazek = GetZamestDenniUvazek(dm, prac);
    if (c.forField("HodZac") && c.n("HodZac") > uvazek)
        c.add(QStringLiteral("Počet hodin na začátku nepřítomnosti je větší jako pracovní úvazek zaměstnance"),
              "HodZac");
    if (c.forField("HodKon") && c.n("HodKon") > uvazek)
        c.add(QStringLiteral("Počet hodin na konci nepřítomnosti je větší jako pracovní úvazek zaměstnance"), "HodKon");
    if (c.forField("DnyOCR") && c.n("DnyOCR") != GetStavDnyOCR(dm, GetZamestRodinnyStav(dm, prac)))
        c.add(QStringLiteral("Počet dnů pro OČR nesouhlasí s předpokládaným počtem dnů"), "DnyOCR");
    const bool od = c.hasDate("DatumOd");
    const bool doDne = c.hasDate("DatumDo");
    if (c.forField("DatumOd")) {
        if (!od && doDne)
            c.add(QStringLiteral("Vyplňte začátek nepřítomnosti"), "DatumOd");
        if (od && doDne &&
            (c.date("DatumOd").month() != c.date("DatumDo").month() ||
             c.date("DatumOd").year() != c.date("DatumDo").year()))
            c.add(QStringLiteral("Začátek a konec nepřítomnosti musí být ve stejném měsíci"), "DatumOd");
        if (od && doDne && c.date("DatumDo") < c.date("DatumOd"))
            c.add(QStringLiteral("Konec nepřítomnosti je mladšího data nez začátek"), "DatumOd");
    }
    if (c.forField("DatumDo") && od && !doDne)
        c.add(QStringLiteral("Vyplňte konec nepřítomnosti"), "DatumDo");
    const double dnyOdDo = od && doDne ? c.date("DatumOd").daysTo(c.date("DatumDo")) + 1 : 0;
    if (c.forField("Dny") && c.n("Dny") != dnyOdDo)
        c.add(QStringLiteral("Počet dnů pro OSSZ nesouhlasí s předpokládaným počtem dnů"), "Dny");
    if (c.forField("Castka") && c.calc().NeodprCastkaPr(dm) != c.n("Castka"))
        c.add(QStringLiteral("Vypčtená částka nemocenské dávky nesouhlasí se zadanou"), "Castka");
}

void DavkyErrorRules(TPayrollRowCheck &c)
{
    c.klicMzdy();
    c.inList("Skladba", *c.dm().taSkladby, "Skladba", QStringLiteral("Zkratka skladby není v číselníku"));
    c.druh();
}

void DavkyWarningRules(TPayrollRowCheck &c)
{
    c.ucty();
    c.required("Nazev", QStringLiteral("Název dávky by měl být vyplněn"));
}

void NezdCErrorRules(TPayrollRowCheck &c)
{
    c.klicMzdy();
    CheckNezdCTyp(c);
}

void NezdCWarningRules(TPayrollRowCheck &c)
{
    if (!c.forField("Castka"))
        return;
    const double castka = c.n("Castka");
    if (!wageField(c, "Prohlaseni")->AsBoolean()) {
        if (castka != 0)
            c.add(QStringLiteral("Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani"), "Castka");
        return;
    }
    const QString typ = c.s("Typ");
    static const QStringList monthly{"Z", "N", "C", "P", "T", "S"};
    const bool child = typ == u"D";
    if (!child && !monthly.contains(typ))
        return;
    const int rok = wageField(c, "Rok")->AsInteger();
    const double expected = c.calc().MesicniNezdCastka(c.dm(), typ, rok);
    if (castka == expected || (child && castka == 2 * expected))
        return;
    const QString mena = LoadFirmaMena(*c.ledger().dbS());
    c.add(QStringLiteral("Pro rok %1 je pro %2 nastavena v parametrech částka %3 %4")
              .arg(rok)
              .arg(c.calc().NezdCTypNazev(typ), FormatN(expected), mena),
          "Castka");
}

void VykazErrorRules(TPayrollRowCheck &c)
{
    c.klicMzdy();
}

void VykazWarningRules(TPayrollRowCheck &c)
{
    c.inList("Prace", *c.dm().taPrace, "Prace", QStringLiteral("Zkratka práce není v číselníku"));
    if (c.forField("Datum") && !c.hasDate("Datum"))
        c.add(QStringLiteral("Datum není zadáno"), "Datum");
}

void PriplErrorRules(TPayrollRowCheck &c)
{
    componentItem(c, "P", "PC", QStringLiteral("Typ musí být platný pro příplatky"));
}

void PriplWarningRules(TPayrollRowCheck &c)
{
    checkPrumVydelek(c);
}

void NahrErrorRules(TPayrollRowCheck &c)
{
    componentItem(c, "N", "DPSO", QStringLiteral("Typ musí být platný pro náhrady"));
    checkPrumVydelek(c);
}

void NahrWarningRules(TPayrollRowCheck &c)
{
    TdmM &dm = c.dm();
    checkPrumVydelek(c);
    if (c.forField("Celkem") && c.n("Celkem") == 0 && c.n("Hod") != 0)
        c.add(QStringLiteral("Vyplňte celkovou částku za náhrady."), "Celkem");
    // The holiday balance, whatever field is validated, while the compensation is being changed.
    const TDataSetState state = c.row().State();
    if (state != dsEdit && state != dsInsert)
        return;
    const QString prac = wageField(c, "Prac")->AsString();
    const int rok = wageField(c, "Rok")->AsInteger();
    QVariantMap dovolena;
    GetDovolInfo(dm, prac, rok, dovolena);
    const double zustatek = dovolena.value(QStringLiteral("Narok")).toDouble() +
                            dovolena.value(QStringLiteral("ZMinRoku")).toDouble() + c.calc().PuvodniNahradaDny(dm) -
                            c.calc().SumDovolenaDoMesice(dm, prac, rok, 12) - c.n("Dny");
    if (zustatek < 0)
        c.add(QStringLiteral("Pracovník čerpá více dovolené, než na jakou má nárok"), "Dny");
}

void SlozkyErrorRules(TPayrollRowCheck &c)
{
    componentItem(c, "S", "POS", QStringLiteral("Typ musí být platný pro složky"));
}

void SlozkyWarningRules(TPayrollRowCheck &c)
{
    if (!c.forField("Celkem"))
        return;
    const QString typ = c.s("TypSkladby");
    const double celkem = c.n("Celkem");
    if (typ == u"P") {
        const double expected = c.calc().SlozkaCastka(typ, c.n("Zaklad"), c.n("Sazba"));
        if (celkem != expected)
            c.add(QStringLiteral("Předpokládaná celková částka je %1. Stávající částka je %2.")
                      .arg(FormatN(expected), FormatN(celkem)),
                  "Celkem");
    }
    if (typ.startsWith(QLatin1Char('S')) && celkem > 0)
        c.add(QStringLiteral("U pokut a sankcí zadejte částku záporně"), "Celkem");
}
