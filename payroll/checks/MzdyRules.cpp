// The rules of the monthly wage.
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/checks/PayrollRuleSets.h"
#include "payroll/checks/WageCalcInputs.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <optional>

namespace {

// The wage calculation's proposals, asked once per check and only by a rule that runs.
class TLazyMzdaProposals
{
public:
    explicit TLazyMzdaProposals(TPayrollRowCheck &c)
        : m_c(c)
    {}
    const TMzdaProposals &operator()()
    {
        if (!m_value)
            m_value = m_c.calc().MzdaProposals(m_c.dm());
        return *m_value;
    }

private:
    TPayrollRowCheck &m_c;
    std::optional<TMzdaProposals> m_value;
};

bool isMzdaMonthValid(const TPayrollRowCheck &c)
{
    return c.i("Mesic") >= 1 && c.i("Mesic") <= 12;
}

} // namespace

void MzdyErrorRules(TPayrollRowCheck &c)
{
    TdmM &dm = c.dm();
    c.requiredPrac();
    if (c.forField("Mesic") && c.i("Mesic") == 0)
        c.add(QStringLiteral("Vyplňte měsíc"), "Mesic");
    // A month past 12 has no length to hold the days against, nor legal parameters.
    if (c.forField("Mesic") && c.i("Mesic") != 0 && !isMzdaMonthValid(c))
        c.add(QStringLiteral("Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12."), "Mesic");
    if (c.forField("Rok") && c.i("Rok") == 0)
        c.add(QStringLiteral("Vyplňte rok"), "Rok");
    const QString prac = c.s("Prac");
    c.inList("Prac", *dm.taZamest, "Prac",
             QStringLiteral("Zkratka pracovníka není v seznamu zaměstnanců. Pracovníka vyberte ze seznamu (F12)."));
    // An existing wage of an employee removed since may still be changed.
    if (c.forField("Prac") && c.row().State() == dsInsert) {
        if (GetZamestVyrazen(dm, prac))
            c.add(QStringLiteral("Nelze pořídit mzdu pracovníkovi, který je vyřazen z evidence. Pokud mzdu chcete "
                                 "zpracovat, nastavte v personální kartě údaj \"Vyřazen\" na NE"),
                  "Prac");
        if (GetZamestPrehlOSSZ(dm, prac))
            c.add(QStringLiteral("Nelze pořídit mzdu pracovníkovi, který má nastaveno v personální kartě pracovníka "
                                 "\"Vystupovat v přehledech pro OSSZ\""),
                  "Prac");
    }
    if ((c.forField("Rok") || c.forField("Mesic")) && c.i("Rok") > 0 && isMzdaMonthValid(c)) {
        const QStringList missing = c.calc().MzdaProposals(dm).MissingLegal;
        if (!missing.isEmpty())
            c.add(QString::asprintf("Pro %d/%d chybí v programu zákonné parametry mezd (%s)", c.i("Mesic"), c.i("Rok"),
                                    qUtf8Printable(missing.join(QStringLiteral(", ")))),
                  "Rok");
    }
}

void MzdyWarningRules(TPayrollRowCheck &c)
{
    TdmM &dm = c.dm();
    TLazyMzdaProposals pr(c);
    const QString prac = c.s("Prac");
    const bool uzavrena = c.flag("Ukonceno");
    const QString zdrPoj = GetOdvodyZdrPoj(dm, c.s("Odvod"));
    const QString socPoj = GetOdvodySocPoj(dm, c.s("Odvod"));

    if (c.forOptional("CaDluh") && pr().CaDluh > 0)
        c.addOptional(QStringLiteral("Celková částka srážek je větší jako výplata pracovníka"), "CaDluh");
    if ((c.forField("NaUcet") || c.forOptional("CaDluh")) && pr().CaDluh > 0 && c.n("NaUcet") > 0)
        c.add(QStringLiteral("Snižte pracovníkovi mzdu na účet"), "NaUcet");
    if (c.forField("Odvod") && !uzavrena && c.s("Odvod") != GetZamestOdvod(dm, prac))
        c.add(QStringLiteral("Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka"), "Odvod");
    if (c.forField("ZaklZP") && zdrPoj != u"R" && pr().CaZaklZPPr != c.n("ZaklZP"))
        c.add(QStringLiteral("Nesouhlasí vypočtený základ zdravotního pojištění se zadaným"), "ZaklZP");
    if (c.forField("ZPZa") && zdrPoj != u"R" && pr().CaZPZaPr != c.n("ZPZa"))
        c.add(QStringLiteral("Nesouhlasí vypočtené zdravotní pojištění se zadaným"), "ZPZa");
    if (c.forField("NVZa") && pr().CaNVZaPr != c.n("NVZa"))
        c.add(QStringLiteral("Nesouhlasí odvod zdravotního pojištění odváděného při neplaceném volnu nebo neomluvené "
                             "nepřítomnosti se zadaným."),
              "NVZa");
    if (c.forField("NVDny") && pr().DnyNeplaceneNeomluvene != c.n("NVDny"))
        c.add(QStringLiteral("Nesouhlasí předpokládaný počet dnů pro neplacené volno (podle zadaní v části mzdy "
                             "\"Nepřítomnost\") se zadaným"),
              "NVDny");
    if (c.forField("ZaklSP") && socPoj != u"R" && pr().CaZaklSPPr != c.n("ZaklSP"))
        c.add(QStringLiteral("Nesouhlasí vypočtený základ sociálního pojištění se zadaným"), "ZaklSP");
    if (c.forField("SPZa") && socPoj != u"R" && pr().CaSPZaPr != c.n("SPZa"))
        c.add(QStringLiteral("Nesouhlasí vypočtené sociální pojištění se zadaným"), "SPZa");
    if (c.forField("Prohlaseni") && !uzavrena && c.flag("Prohlaseni") != GetZamestProhlaseni(dm, prac))
        c.add(QStringLiteral("Prohlášení k dani v měsíční mzdě se neshoduje s údajem v personální kartě pracovníka"),
              "Prohlaseni");
    if (c.forField("Dan") && pr().CaDanPr != c.n("Dan"))
        c.add(QStringLiteral("Nesouhlasí vypočtená daň se zadanou"), "Dan");
    if (c.forField("TypDan") && pr().CaTypDanPr != c.s("TypDan"))
        c.add(QStringLiteral("Nesouhlasí vypočtený typ daně se zadaným"), "TypDan");
    // A month outside 1 to 12 has no length; the error part reports it.
    const int days = DaysOfMonth(c.i("Rok"), c.i("Mesic"));
    if (c.forField("DnyVMes") && days > 0 && c.n("DnyVMes") > days)
        c.add(QStringLiteral("Počet dnů by neměl být větší, jak počet kalendářních dnů"), "DnyVMes");
    if ((c.forField("HodTarif") || c.forField("MesTarif")) && c.n("HodTarif") != 0 && c.n("MesTarif") != 0)
        c.add(QStringLiteral("Pracovník by měl mít zadán pouze jeden tarif"), "HodTarif");
    if (c.forField("Pojistovna") && zdrPoj != u"0") {
        const QString pojistovna = c.s("Pojistovna");
        if (!pojistovna.isEmpty() && !c.inTable(*dm.taPojist, "Pojistovna", pojistovna))
            c.add(QStringLiteral("Zkratka pojišťovny není v číselníku pojišťoven"), "Pojistovna");
        if (pojistovna.isEmpty())
            c.add(QStringLiteral("Zadejte zkratku pojišťovny"), "Pojistovna");
        if (!uzavrena && pojistovna != GetZamestPojistovna(dm, prac))
            c.add(QStringLiteral("Zkratka zdravotní pojišťovny ve mzdě se neshoduje s pojišťovnou v personální kartě "
                                 "pracovníka"),
                  "Pojistovna");
    }
    if (c.forField("Odvod")) {
        const QString odvod = c.trimmed("Odvod");
        if (odvod.isEmpty())
            c.add(QStringLiteral("Nevyplněná zkratka kategorií (odvodů)"), "Odvod");
        else if (!c.inTable(*dm.taOdvody, "Odvod", odvod))
            c.add(QStringLiteral("Zkratka kategorie není v seznamu kategorií (odvodů). Zkratku najdete na záložce "
                                 "\"Zařazení\" (Alt+A)"),
                  "Odvod");
    }
    if (c.forField("Prohlaseni") && !c.flag("Prohlaseni") &&
        (c.n("NezdCastky") > 0 || c.n("DanSleva") > 0 || c.n("DanZvyh") > 0))
        c.add(QStringLiteral("Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani"), "Prohlaseni");
    if (c.forField("TypDan") && !c.s("TypDan").isEmpty() && c.s("TypDan") != pr().CaTypDanPr)
        c.add(QStringLiteral("Typ daně by měl být shodný s předepsaným typem"), "TypDan");
    if (c.forOptional("CaCistaMzda") && pr().CaCistaMzda < 0)
        c.addOptional(QStringLiteral("Čistá mzda je záporná"), "CaCistaMzda");
    if (c.forOptional("CaVyplata") && pr().CaVyplata < 0)
        c.addOptional(QStringLiteral("Výplata by neměla být záporná"), "CaVyplata");
    if (c.forOptional("CaDobirka") && pr().CaDobirka < 0)
        c.addOptional(QStringLiteral("Dobírka by neměla být záporná"), "CaDobirka");
    const bool absences = c.forField("OmluvAbsence") || c.forField("VylouceneDoby");
    if (absences && days > 0 && c.n("OmluvAbsence") > days)
        c.add(QStringLiteral("Počet dnů Omluvené absence (záložka Pojistné, Alt+P) je větší jako maximální počet dnů "
                             "měsíce"),
              "OmluvAbsence");
    if (absences && days > 0 && c.n("VylouceneDoby") > days)
        c.add(QStringLiteral("Počet dnů Vyloučené doby (záložka Pojistné, Alt+P) je větší jako maximální počet dnů "
                             "měsíce"),
              "VylouceneDoby");
    if (c.forField("OmluvAbsence") && c.n("OmluvAbsence") < pr().OmlAbsPr)
        c.add(QStringLiteral("Počet dnů Omluvené absence (záložka Pojistné, Alt+P) je menší jako předpokládaný počet "
                             "dnů"),
              "OmluvAbsence");
    if (c.forField("VylouceneDoby") && c.n("VylouceneDoby") < pr().VylDobyPr)
        c.add(QStringLiteral("Vyloučené doby (záložka Pojistné, Alt+P) jsou menší jako předpokládaný počet dnů"),
              "VylouceneDoby");
    // The two account rules run whatever field is validated.
    if (!uzavrena && pr().CaVHotovosti != 0 && GetZamestMzdaNaUcet(dm, prac) && GetZamestNaUcet(dm, prac) == 0)
        c.add(QStringLiteral("Pracovník má v personální kartě nastaveno posílat celou mzdu na účet, v měsíční mzdě se "
                             "ale má část mzdy vyplatit v hotovosti"),
              "NaUcet");
    if (!uzavrena && pr().CaVHotovosti > 0 && c.n("NaUcet") != GetZamestNaUcet(dm, prac))
        c.add(QStringLiteral("Neshoduje se výše mzdy zasílané procovníkovi na účet s nastavenou výší v personální "
                             "kartě"),
              "NaUcet");
}
