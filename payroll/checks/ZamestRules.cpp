// The rules of the employee card and its eight child tables.
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/checks/PayrollRuleSets.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

const QString kAbsenceTypes = QStringLiteral("Typ skladby u nepřítomnosti může být pouze \"N\", \"U\", \"O\", \"M\", "
                                             "\"P\", \"E\", \"R\", \"C\" nebo \"D\"");

// The health-insurance code of a category: empty for an empty category or one not in the list.
QString zdrPojOfCategory(TPayrollRowCheck &c, const QString &odvod)
{
    return GetOdvodyZdrPoj(c.dm(), odvod);
}

} // namespace

void ZamestErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    c.symbols("VarSym", "SpecSym", "KonSym");
}

void ZamestWarningRules(TPayrollRowCheck &c)
{
    TdmM &dm = c.dm();
    c.required("KrestniJmeno", QStringLiteral("Zadejte křestní jméno pracovníka"));
    c.required("Prijmeni", QStringLiteral("Zadejte přijmení pracovníka"));
    c.inList("RodinnyStav", *dm.taStav, "Stav", QStringLiteral("Zkratka stavu není v číselníku rodinných stavů"));
    c.required("RodinnyStav", QStringLiteral("Vyplňte zkratku rodinného stavu"));
    c.required("PracPravVztah",
               QStringLiteral("Vyplňte zkratku pracovněprávního vztahu, záložka Pracovní poměr (Alt+P)"));
    const QString vztah = c.s("PracPravVztah");
    if (c.forField("PracPravVztah") && vztah != u"P" && vztah != u"M")
        c.add(QStringLiteral("Zkratka pracovněprávního vztahu může být P nebo M"), "PracPravVztah");
    if (c.forField("Pojistovna") && zdrPojOfCategory(c, c.s("Odvod")) != u"0") {
        const QString pojistovna = c.s("Pojistovna");
        if (!pojistovna.trimmed().isEmpty() && !c.inTable(*dm.taPojist, "Pojistovna", pojistovna))
            c.add(QStringLiteral("Zkratka zdravotní pojišťovny není v číselníku pojišťoven. Zkratka pojišťovny je na "
                                 "záložce \"Zařazení\" (Alt+A)"),
                  "Pojistovna");
        if (pojistovna.trimmed().isEmpty())
            c.add(QStringLiteral("Zadejte zkratku pojišťovny. Zkratka pojišťovny je na záložce \"Zařazení\" (Alt+A)"),
                  "Pojistovna");
    }
    if (c.forField("Odvod")) {
        const QString odvod = c.trimmed("Odvod");
        if (!odvod.isEmpty() && !c.inTable(*dm.taOdvody, "Odvod", odvod))
            c.add(QStringLiteral("Zkratka kategorie není v seznamu kategorií (odvodů). Zkratku najdete na záložce "
                                 "\"Zařazení\" (Alt+A)"),
                  "Odvod");
        if (odvod.isEmpty())
            c.add(QStringLiteral("Nevyplněná zkratka kategorií (odvodů)"), "Odvod");
    }
    c.inList("Funkce", *dm.taFunkce, "Funkce", QStringLiteral("Zkratka funkce není v číselníku"));
    c.inList("Pracoviste", *dm.taPracov, "Pracoviste", QStringLiteral("Zkratka pracoviště není v číselníku"));
    c.inList("Vzdelani", *dm.taVzdel, "Vzdelani", QStringLiteral("Zkratka vzdělání není v číselníku"));
    if ((c.forField("DatumUkonceni") || c.forField("DatumNastupu")) && c.hasDate("DatumUkonceni") &&
        c.hasDate("DatumNastupu") && c.date("DatumUkonceni") < c.date("DatumNastupu"))
        c.add(QStringLiteral("Datum ukončení je dřívější jak datum nástupu do pracovního poměru"), "DatumUkonceni");
    if (c.forField("TydUvazDnu")) {
        if (c.n("TydUvazDnu") <= 0)
            c.add(QStringLiteral("Zadejte denní úvazek"), "TydUvazDnu");
        if (c.n("TydUvazDnu") > 7)
            c.add(QStringLiteral("Týdenní úvazek nemůže být větší jako 7 dnů"), "TydUvazDnu");
    }
    if (c.forField("TydUvazHod") && c.n("TydUvazHod") <= 0)
        c.add(QStringLiteral("Zadejte hodinový úvazek"), "TydUvazHod");
    const QString trida = c.s("Trida");
    if (c.forField("Trida") && !trida.isEmpty() && trida != u"00" && !c.inTable(*dm.taPlTridy, "Trida", trida))
        c.add(QStringLiteral("Zkratka platové třídy není v číselníku"), "Trida");
    c.bankAccount();
    c.bankCode();
    if ((c.forField("BaUcet") || c.forField("MzdaNaUcet")) && c.flag("MzdaNaUcet") && c.trimmed("BaUcet").isEmpty())
        c.add(QStringLiteral("Pokud chcete posílat mzdu na účet, vyplňte bankovní účet"), "BaUcet");
    if (c.forField("HodTarif") || c.forField("MesTarif")) {
        const bool hod = c.n("HodTarif") != 0;
        const bool mes = c.n("MesTarif") != 0;
        if (hod && mes)
            c.add(QStringLiteral("Pracovník by měl mít zadán pouze jeden tarif"), "HodTarif");
        if (!hod && !mes)
            c.add(QStringLiteral("Vyplňte hodinový nebo měsíční platový tarif"), "HodTarif");
    }
    if (c.forField("PrumVydelek") && c.n("PrumVydelek") == 0)
        c.add(QStringLiteral("Zadejte pracovníkovi průměrný výdělek (průměr pro výpočet náhrad a příplatků), záložka "
                             "Pracovní poměr (Alt+P)"),
              "PrumVydelek");
}

void OpSlozErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    c.druh();
    if (c.forField("DruhSkladby"))
        CheckKindAndType(c, QStringLiteral("Při použití druhu \"A\" může být typ \"N\", \"U\", \"O\", \"M\", \"P\", "
                                           "\"E\", \"R\", \"C\" nebo \"D\""));
}

void OpSlozWarningRules(TPayrollRowCheck &c)
{
    c.ucty();
    c.inList("Skladba", *c.dm().taSkladby, "Skladba", QStringLiteral("Zkratka skladby není v číselníku"));
    if (c.forField("Sazba") && c.s("DruhSkladby") == u"N" && c.n("Sazba") != 0)
        c.add(QStringLiteral("Pro náhrady nevyplňujte údaj sazba"), "Sazba");
    if (c.forField("Sazba") && c.s("TypSkladby").startsWith(QLatin1Char('S')) && c.n("Sazba") > 0)
        c.add(QStringLiteral("U pokut a sankcí zadejte částku záporně"), "Sazba");
}

void NeschErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    c.inList("Skladba", *c.dm().taSkladby, "Skladba", QStringLiteral("Zkratka skladby není v číselníku"));
    if (c.forField("Skladba") && GetSkladbyDruhSkladby(c.dm(), c.s("Skladba")) != u"A")
        c.add(QStringLiteral("V archivu nepřítomností musí být skladba pouze typu \"Nepřítomnost\""), "Skladba");
    if (c.forField("TypSkladby") && IsChybnyTypA(QStringLiteral("A"), c.s("TypSkladby")))
        c.add(kAbsenceTypes, "TypSkladby");
}

void NeschWarningRules(TPayrollRowCheck &) {}

void ArMzErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    const int mesic = c.i("Mesic");
    if (c.forField("Mesic") && (mesic < 1 || mesic > 12))
        c.add(QStringLiteral("Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12."), "Mesic");
    const int rok = c.i("Rok");
    if (c.forField("Rok") && (rok < 1990 || rok > 2050))
        c.add(QStringLiteral("Chybně zadaný rok"), "Rok");
}

void ArMzWarningRules(TPayrollRowCheck &) {}

void OpNezdCErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    CheckNezdCTyp(c);
    if (c.forField("Rok") && c.i("Rok") == 0)
        c.add(QStringLiteral("Vyplňte rok"), "Rok");
}

void OpNezdCWarningRules(TPayrollRowCheck &c)
{
    if (!c.forField("MesCastka"))
        return;
    const double mesicni = c.n("MesCastka");
    if (!c.dm().taZamest->FieldByName(QStringLiteral("Prohlaseni"))->AsBoolean() && mesicni != 0)
        c.add(QStringLiteral("Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani"), "MesCastka");
    if (c.record() && c.n("RocCastka") != 0 && mesicni != 0)
        c.add(QStringLiteral("Vyplněná roční odčitatelná částka se promítne ve výpočtu daně z příjmů fyzických osob ze "
                             "závislé činnosti při ročním zúčtování daně. Roční odčitatelnou částku nezadávejte u "
                             "měsíčních odčitatelných částek, které do vyúčtování vstupují z měsíčních mezd. Pokud "
                             "vyplníte roční odčitatelnou částku, tato se znovu přičte ke všem měsíčním částkám."),
              "RocCastka");
}

void OpSrErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
    c.symbols("VarSym", "SpecSym", "KonSym");
    c.druh();
}

void OpSrWarningRules(TPayrollRowCheck &c)
{
    c.ucty();
    c.inList("Firma", *c.ledger().taAdresy, "Firma", QStringLiteral("Zkratka firmy by měla být v seznamu firem"));
    if ((c.forField("PlatnostDo") || c.forField("PlatnostOd")) && c.hasDate("PlatnostOd") && c.hasDate("PlatnostDo") &&
        c.date("PlatnostDo") < c.date("PlatnostOd"))
        c.add(QStringLiteral("Datum začátku platnosti je větší jako datum ukončení"), "PlatnostDo");
    c.bankAccount();
    c.bankCode();
}

void DetiErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
}

void DetiWarningRules(TPayrollRowCheck &c)
{
    c.required("RC", QStringLiteral("Rodné číslo by mělo být vyplněno"));
    if (c.forField("Narozeni") && !c.hasDate("Narozeni"))
        c.add(QStringLiteral("Datum narození by mělo být vyplněno"), "Narozeni");
}

void DovolErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
}

void DovolWarningRules(TPayrollRowCheck &c)
{
    if (c.forField("Narok") && c.n("Narok") <= 0)
        c.add(QStringLiteral("Nárok na dovolenou by měl být větší jak 0"), "Narok");
    if (c.forField("Rok") && c.i("Rok") <= 0)
        c.add(QStringLiteral("Vyplňte rok"), "Rok");
}

void PrijmErrorRules(TPayrollRowCheck &c)
{
    c.requiredPrac();
}

void PrijmWarningRules(TPayrollRowCheck &c)
{
    c.required("Prijmeni", QStringLiteral("Příjmení by mělo být vyplněno"));
}
