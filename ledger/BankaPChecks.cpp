#include "ledger/BankaPChecks.h"

#include "ledger/Banka.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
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
    CheckVatRates(c);
    CheckKindVat(c, dm.dmL());
    CheckVatAgainstBases(c, dm.dmL(), c.s("SmerPlatby") == u"V");
    if (header.IsForeign() && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně "
                             "(pokud není viditelná, vyberte pohled s cizí měnou nebo upravte pohled F5)."),
              "Castka");
    CheckPaymentVatFlag(c, false);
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
