// The rules of the payroll parameters and the payroll code lists.
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/checks/PayrollRuleSets.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollRoutines.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"

#include "data/CompanyContext.h"
#include "lib/util/CompanyId.h"
#include "platform/db/TField.h"

namespace {

const QString kPlankalMesicText = QStringLiteral("Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12.");
const QString kPlankalRokText = QStringLiteral("Chybně zadaný rok");

// A document series of the payroll parameters: the text for an empty series, or for one the ledger's
// series do not hold; these messages carry no field.
void checkParZprSeries(TPayrollRowCheck &c, const char *name, const QString &whenEmpty, const QString &whenUnknown)
{
    if (!c.forField(name))
        return;
    const QString rada = c.trimmed(name);
    if (rada.isEmpty())
        c.addWithoutField(whenEmpty);
    else if (!c.inTable(*c.ledger().taDoklRady, "Rada", c.s(name)))
        c.addWithoutField(whenUnknown);
}

bool firstLetterIn(const QString &value, const char *allowed)
{
    const QChar first = value.isEmpty() ? QLatin1Char(' ') : value.at(0);
    return QLatin1String(allowed).contains(first);
}

} // namespace

void MParZprErrorRules(TPayrollRowCheck &) {}

void MParZprWarningRules(TPayrollRowCheck &c)
{
    const int den = c.i("DenVyplaty");
    if (c.forField("DenVyplaty") && (den < 1 || den > 31))
        c.add(QStringLiteral("Den výplaty nemůže být %1. Zadejte den v rozsahu 1 až 31.").arg(FormatN(den)),
              "DenVyplaty");
    if (c.dm().Company().IsPU())
        checkParZprSeries(c, "DoklRadaU", QStringLiteral("Zadejte dokladovou řadu pro účtování měsíčních mezd"),
                          QStringLiteral("Dokladová řada pro účtování měsíčních mezd není v seznamu dokladových řad"));
    checkParZprSeries(c, "DoklRadaP", QStringLiteral("Zadejte dokladovou řadu pro přenos do pohledávek"),
                      QStringLiteral("Dokladová řada pro přenos mezd do pohledávek není v seznamu dokladových řad"));
    checkParZprSeries(c, "DoklRadaZ", QStringLiteral("Zadejte dokladovou řadu pro přenos do závazků"),
                      QStringLiteral("Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"));
    if ((c.forField("DoklRadaZ") || c.forField("DoklRadaP")) && c.s("DoklRadaP") == c.s("DoklRadaZ"))
        c.add(QStringLiteral("Dokladová řada pro pohledávky mezd musí být jiná jako dokladová řada pro závazky mezd"),
              "DoklRadaZ");
}

void MParUctErrorRules(TPayrollRowCheck &c)
{
    if (!IsParUctBezSymbolu(c.i("ID")))
        c.symbols("VarSym", "SpecSym", "KonSym");
    if (c.dm().Company().IsJU())
        CheckRequiredField(*c.f("Druh"), c.list(), c.count(), true);
    c.druh();
}

void MParUctWarningRules(TPayrollRowCheck &c)
{
    static const QStringList modes{"", "N", "A", "P", "AP", "PA"};
    for (const char *name : {"ZpAUMD", "ZpAUD"})
        if (c.forField(name) && !modes.contains(c.trimmed(name)))
            c.add(QStringLiteral("Chybně zadaná zkratka zpracování AU. Vyberte zkratku ze seznamu (F12)"), name);
}

void OdvodyErrorRules(TPayrollRowCheck &c)
{
    // These messages carry the field the check was asked about, none for the whole record.
    if (c.forField("ZdrPoj") && !firstLetterIn(c.s("ZdrPoj"), "0DMPR"))
        c.addOn(QStringLiteral("Zkratka zdravotního pojištění musí být pouze podle tabulky"), c.argument());
    if (c.forField("SocPoj") && !firstLetterIn(c.s("SocPoj"), "0DMPR"))
        c.addOn(QStringLiteral("Zkratka sociálního pojištění musí být pouze podle tabulky"), c.argument());
    if (c.forField("Nem") && !firstLetterIn(c.s("Nem"), "ANP"))
        c.addOn(QStringLiteral("Typ nemocenské účasti musí být pouze podle tabulky"), c.argument());
}

void OdvodyWarningRules(TPayrollRowCheck &c)
{
    c.required("Odvod", QStringLiteral("Nevyplněná zkratka kategorií (odvodů)"));
}

void SkladbyErrorRules(TPayrollRowCheck &c)
{
    if (!c.forField("DruhSkladby"))
        return;
    CheckKindAndType(c, QStringLiteral("Při použití druhu \"A\" může být typ \"N\", \"U\", \"O\", \"M\", \"P\", \"V\", "
                                       "\"E\", \"R\" nebo \"C\""));
}

void SkladbyWarningRules(TPayrollRowCheck &c)
{
    if (c.forField("ZapList") && c.flag("ZapList") && c.s("DruhSkladby") != u"A")
        c.add(QStringLiteral("Tisknout mzdovou složku v Potvrzení při změně zaměstnání (v zápočtovém listu) má "
                             "význam pouze u typu - Nepřítomnost (absence)"),
              "ZapList");
}

void PlankalErrorRules(TPayrollRowCheck &c)
{
    const int rok = c.i("Rok");
    const int mesic = c.i("Mesic");
    const bool mesicOk = mesic >= 1 && mesic <= 12;
    const bool rokOk = rok >= 1900 && rok <= 2050;
    // With a wrong year or month the days have nothing to be held against; those rules tell it.
    if (c.forField("KalDny") && mesicOk && rokOk) {
        const int days = DaysOfMonth(rok, mesic);
        const double kalDny = c.n("KalDny");
        if (kalDny < 1 || kalDny > days)
            c.add(QStringLiteral("Kalendářní dny mohou být v rozsahu 1 až %1 (dnů)").arg(days), "KalDny");
    }
    if (c.forField("Mesic") && !mesicOk)
        c.add(kPlankalMesicText, "Mesic");
    if (c.forField("Rok") && !rokOk)
        c.add(kPlankalRokText, "Rok");
}

void PlankalWarningRules(TPayrollRowCheck &) {}

void PojistErrorRules(TPayrollRowCheck &c)
{
    c.required("Pojistovna", QStringLiteral("Vyplňte zkratku zdravotní pojišťovny"));
    c.symbols("VarSym", "KonSym", "SpecSym");
    const QString ico = c.trimmed("ICO");
    if (c.forField("ICO") && !ico.isEmpty() && !IsValidICO(ico))
        c.add(QStringLiteral("Chybné IČO. Není splněna kontrola na modulo 11. Prověřte jej."), "ICO");
    c.bankCode();
}

void PojistWarningRules(TPayrollRowCheck &c)
{
    c.bankAccount();
}

void PracovErrorRules(TPayrollRowCheck &) {}
void PracovWarningRules(TPayrollRowCheck &) {}
void StavErrorRules(TPayrollRowCheck &) {}
void StavWarningRules(TPayrollRowCheck &) {}
