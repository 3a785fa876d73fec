#include "closing/NewPeriodCompany.h"

#include "app/FirmaSwitch.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"

bool CreateNewPeriodCompany(TBoFirmy &firmy, const QString &oznaceni, const QString &folder, QString &error)
{
    const TBoFirma *open = CurrentFirma();
    if (!open) {
        error = QStringLiteral("Není otevřena žádná firma.");
        return false;
    }
    // With no list of tables the whole data of the company is copied.
    const int id = firmy.CreateFirmaFromOther(oznaceni, open->Nazev, true, folder, open->TypOrganizace,
                                              open->SitovaData, *open, {}, true, error);
    if (id < 0)
        return false;
    CloseFirma();
    return SwitchFirma(firmy.LoadFirma(id), &error, true);
}
