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
    CheckVatRates(c);
    QString msg;
    if (!zalohovy && CheckDruhDPH(dm.dmL(), c.s("Druh"), zpracovat, msg, c.datumDph()))
        c.add(msg, "DatumDPH");
    CheckVatAgainstBases(c, dm.dmL(), c.s("SmerPlatby") == u"V");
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
        if (IsTotalMismatch(c, c.n("Castka")))
            c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. "
                                 "Zkontrolujte zda chcete záznam takto ponechat."),
                  "CastkaVlastni");
        const TDataSet &t = *dm.taBankaP;
        if ((t.State() == dsEdit || t.State() == dsInsert) && c.n("Castka") == 0)
            c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
    }
    CheckTotalBelowVat(c, "CastkaVlastni");
    return c.added();
}
