#include "ledger/PokladnaChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentTable.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDatabase.h"

#include <cmath>

namespace {

const QString kRequired = QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");

void errorsOfFullCheck(TLineCheck &c)
{
    const bool household = CurrentFirma()->IsDomacnost();
    if (c.record()) {
        for (const char *name : {"KdyVystaveno", "KdyUcPripad", "Druh"})
            CheckRequiredField(*c.f(name), c.list(), c.count(), false);
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        if (c.editing() && !CurrentUser().HasRight(1010, 260) && c.s("ZpusobUctovani") == u"A")
            c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                                 "uživatelská práva."),
                  "ZpusobUctovani");
        if (c.s("Doklad").isEmpty())
            c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                                 "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
                  "Doklad");
    }
    CheckDigitsOnly(c, "VarSym");
    CheckDruhExists(c);
    const QString mode = c.s("ZpusobUctovani");
    if (c.forField("ZpusobUctovani") && (mode.isEmpty() || !QStringLiteral("ANPS?").contains(mode)))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
    CheckSmerPlatby(c);
    if (CurrentFirma()->IsPU()) {
        if (c.record() && mode == u"A") {
            CheckRequiredField(*c.f("UcetMD"), c.list(), c.count(), false);
            CheckRequiredField(*c.f("UcetD"), c.list(), c.count(), false);
        }
        CheckUcet(c, "UcetMD");
        CheckUcet(c, "UcetD");
        return;
    }
    if (c.forField("Sloupec") && !c.s("Druh").isEmpty() && c.kind("Sloupec").toString() != c.s("Sloupec"))
        c.add(household ? QStringLiteral("Skupina příjmů a výdajů neodpovídá zadanému druhu. Zadejte znovu druh příjmů "
                                         "a výdajů, skupina se nastaví automaticky.")
                        : QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu "
                                         "druhů, zadejte znovu druh účtování. Sloupec se nastaví automaticky."),
              "Sloupec");
}

void errorsOfSloupec(TLineCheck &c)
{
    if (CurrentFirma()->IsPU() || c.s("Sloupec").isEmpty())
        return;
    if (c.lookup(QStringLiteral("SELECT COUNT(*) FROM LSLOUPCE WHERE Sloupec = ?"), {c.s("Sloupec")}).toInt() > 0)
        return;
    c.add(
        CurrentFirma()->IsDomacnost()
            ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte do "
                             "seznamu skupin.")
            : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej vyberte ze seznamu.")
                  .arg(c.s("Sloupec")),
        "Sloupec");
}

} // namespace

bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taPokladna, list, field, full);
    if (c.full())
        errorsOfFullCheck(c);
    if (c.full())
        errorsOfSloupec(c);
    CheckVatErrors(c);
    return c.added();
}

bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taPokladna, list, field, full);
    const QString dokladS = c.s("DokladS");
    const QString typPZ =
        dokladS.isEmpty()
            ? QString()
            : c.lookup(QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = ?"), {dokladS}).toString();
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (c.record()) {
        if (c.hasDatumDph()) {
            double z = 0, s = 0;
            if (GetSazbyDphKDatu(c.datumDph(), z, s)) {
                if (c.n("ESazbaDPHz") != z)
                    c.add(
                        QStringLiteral("Základní sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                        "ESazbaDPHz");
                if (c.n("ESazbaDPHs") != s)
                    c.add(QStringLiteral("Snížená sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                          "ESazbaDPHs");
            }
        }
        QString msg;
        if (!(!dokladS.isEmpty() && (typPZ == u"P" || typPZ == u"Z")) &&
            CheckDruhDPH(dm.dmL(), c.s("Druh"), zpracovat, msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        const TFirmaDph firma = FirmaDphOf(dm.dmL());
        const bool platba = c.s("SmerPlatby") == u"V";
        if (zpracovat && IsDPHMismatch(firma, true, platba, c.datumDph(), c.n("ZaklDPHz"), c.n("DPHz"),
                                       c.n("ESazbaDPHz"), c.n("ESazbaDPHs")))
            c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHz"))), "DPHz");
        if (zpracovat && IsDPHMismatch(firma, false, platba, c.datumDph(), c.n("ZaklDPHs"), c.n("DPHs"),
                                       c.n("ESazbaDPHz"), c.n("ESazbaDPHs")))
            c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHs"))), "DPHs");
        QString text;
        const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
        if (c.hasDatumDph() && CheckDPHFieldsByTypDPH(dm.dmL(), c.s("TypDPH"),
                                                      {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"),
                                                       value("DPHs"), value("BezDane")},
                                                      c.datumDph(), text))
            c.add(
                QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                               "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                    .arg(c.s("TypDPH"), text),
                "TypDPH");
        if (!dokladS.isEmpty() && zpracovat && typPZ != u"P" && typPZ != u"Z")
            c.add(
                QStringLiteral("Nastaven příznak \"Zahrnout do zpracování DPH\" u úhrady pohledávky nebo závazku. "
                               "Zkontrolujte, zda není příznak zpracování DPH nastaven v uhrazovaném dokladu v záznamu "
                               "pohledávek a závazků nebo vystavených či přijatých faktur."),
                "ZpracovatDPH");
        if (dokladS.isEmpty() && !c.f("SlozenyDokl")->AsBoolean() && c.hasDatumDph() != zpracovat)
            c.add(QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných "
                                 "plnění příznak nastavte, u záznamů bez DPH zrušte."),
                  "ZpracovatDPH");
        if (c.hasDatumDph() && std::fabs(c.n("CastkaVlastni")) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
            c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), "CastkaVlastni");
    }
    if (!c.full())
        return c.added();
    const bool euPayout = zpracovat && c.s("SmerPlatby") == u"V" && c.f("Filler2")->AsBoolean();
    if (c.forField("Castka") && !euPayout && c.hasDatumDph() && (c.n("ZaklDPHz") != 0 || c.n("ZaklDPHs") != 0) &&
        c.lookup(QStringLiteral("SELECT COALESCE(Zahranicni, 0) FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
                .toInt() == 0) {
        const double celkem = c.n("ZaklDPHz") + c.n("DPHz") + c.n("ZaklDPHs") + c.n("DPHs") + c.n("BezDane");
        if (IsCelkemMismatch(std::fabs(celkem), std::fabs(c.n("Castka"))))
            c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. "
                                 "Zkontrolujte zda chcete záznam takto ponechat."),
                  "CastkaVlastni");
    }
    const QString mena =
        c.lookup(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {c.s("DoklRada")}).toString();
    const QString own = c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA"), {}).toString();
    if (!mena.isEmpty() && mena != own && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v "
                             "záložce Měna)."),
              "Castka");
    return c.added();
}
