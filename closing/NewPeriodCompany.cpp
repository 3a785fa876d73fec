#include "closing/NewPeriodCompany.h"

#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"

bool CreateNewPeriodCompany(TBoFirmy &firmy, const TBoFirma &open, const QString &oznaceni, const QString &folder,
                            const TCompanyReopen &reopen, QString &error)
{
    // With no list of tables the whole data of the company is copied.
    const int id = firmy.CreateFirmaFromOther(oznaceni, open.Nazev, true, folder, open.TypOrganizace, open.SitovaData,
                                              open, {}, true, error);
    if (id < 0)
        return false;
    return reopen(id, true, error);
}
