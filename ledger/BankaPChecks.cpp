#include "ledger/BankaPChecks.h"

#include "ledger/Banka.h"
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

bool CheckBankaPErrors(TdmC &dm, TBankaRules &, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taBankaP, list, field, full);
    if (full) {
        if (c.record()) {
            c.required("Druh");
            c.required("KdyUcPripad");
            const TDataSet &t = *dm.taBankaP;
            if ((t.State() == dsEdit || t.State() == dsInsert) && !CurrentUser().HasRight(1020, 260) &&
                c.s("ZpusobUctovani") == u"A")
                c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo "
                                     "upravte uživatelská práva."),
                      "ZpusobUctovani");
        }
        for (const char *name : {"VarSym", "SpecSym", "KonSym"})
            c.digits(name);
        CheckDruhExists(c);
        CheckSmerPlatby(c);
        if (CurrentFirma()->IsPU()) {
            if (c.record() && c.s("ZpusobUctovani") == u"A") {
                c.required("UcetMD");
                c.required("UcetD");
            }
            CheckUcet(c, "UcetMD");
            CheckUcet(c, "UcetD");
        } else {
            CheckSloupec(c, CurrentFirma()->IsDomacnost());
        }
        CheckZpusobUctovani(c, QStringLiteral("ANP?"));
    }
    CheckVatErrors(c);
    return c.added();
}

bool CheckBankaPWarnings(TdmC &dm, TBankaRules &header, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen() || field)
        return false;
    TLineCheck c(*dm.dbS(), *dm.taBankaP, list, field, full);
    const QString dokladS = c.s("DokladS");
    const QString typPZ =
        dokladS.isEmpty()
            ? QString()
            : c.lookup(QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = ?"), {dokladS}).toString().trimmed();
    const bool zalohovy = !dokladS.isEmpty() && (typPZ == u"P" || typPZ == u"Z");
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (c.hasDatumDph()) {
        double z = 0, s = 0;
        if (GetSazbyDphKDatu(c.datumDph(), z, s)) {
            if (c.n("ESazbaDPHz") != z)
                c.add(QStringLiteral("Základní sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                      "ESazbaDPHz");
            if (c.n("ESazbaDPHs") != s)
                c.add(QStringLiteral("Snížená sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                      "ESazbaDPHs");
        }
    }
    QString msg;
    if (!zalohovy && CheckDruhDPH(dm.dmL(), c.s("Druh"), zpracovat, msg, c.datumDph()))
        c.add(msg, "DatumDPH");
    const TFirmaDph firma = FirmaDphOf(dm.dmL());
    const bool platba = c.s("SmerPlatby") == u"V";
    if (zpracovat && IsDPHMismatch(firma, true, platba, c.datumDph(), c.n("ZaklDPHz"), c.n("DPHz"), c.n("ESazbaDPHz"),
                                   c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHz"))), "DPHz");
    if (zpracovat && IsDPHMismatch(firma, false, platba, c.datumDph(), c.n("ZaklDPHs"), c.n("DPHs"), c.n("ESazbaDPHz"),
                                   c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHs"))), "DPHs");
    const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
    QString names;
    if (c.hasDatumDph() &&
        CheckDPHFieldsByTypDPH(dm.dmL(), c.s("TypDPH"),
                               {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"), value("DPHs"), value("BezDane")},
                               c.datumDph(), names))
        c.add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                             "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                  .arg(c.s("TypDPH"), names),
              "TypDPH");
    if (header.IsForeign() && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně "
                             "(pokud není viditelná, vyberte pohled s cizí měnou nebo upravte pohled F5)."),
              "Castka");
    if (!dokladS.isEmpty() && zpracovat && typPZ != u"P" && typPZ != u"Z")
        c.add(QStringLiteral("Nastaven příznak \"Zahrnout do zpracování DPH\" u úhrady pohledávky nebo závazku. "
                             "Zkontrolujte, zda není příznak zpracování DPH nastaven v uhrazovaném dokladu v záznamu "
                             "pohledávek a závazků nebo vystavených či přijatých faktur."),
              "ZpracovatDPH");
    if (dokladS.isEmpty() && zpracovat != c.hasDatumDph())
        c.add(QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných "
                             "plnění příznak nastavte, u záznamů bez DPH zrušte."),
              "ZpracovatDPH");
    if (full) {
        const bool zahranicni =
            c.lookup(QStringLiteral("SELECT COALESCE(Zahranicni, 0) FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
                .toInt() != 0;
        const double celkem = c.n("ZaklDPHz") + c.n("DPHz") + c.n("ZaklDPHs") + c.n("DPHs") + c.n("BezDane");
        if (c.hasDatumDph() && (c.n("ZaklDPHz") != 0 || c.n("ZaklDPHs") != 0) && !zahranicni &&
            IsCelkemMismatch(std::fabs(c.n("Castka")), std::fabs(celkem)))
            c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. "
                                 "Zkontrolujte zda chcete záznam takto ponechat."),
                  "CastkaVlastni");
        const TDataSet &t = *dm.taBankaP;
        if ((t.State() == dsEdit || t.State() == dsInsert) && c.n("Castka") == 0)
            c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
    }
    if (c.hasDatumDph() && std::fabs(c.n("CastkaVlastni")) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
        c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), "CastkaVlastni");
    return c.added();
}
