#pragma once

#include "closing/CompanyReopen.h"

#include <QString>

class TBoFirma;
class TBoFirmy;

// Makes the company of the new period as a whole copy of the data of the open company Open, with the
// designation Oznaceni in the folder Folder (made unique when a folder of that name exists), then has
// Reopen close the open company and open the new one. False with the company layer's reason in Error; when
// the old company was closed and the new one could not be opened, no company is open.
bool CreateNewPeriodCompany(TBoFirmy &firmy, const TBoFirma &open, const QString &oznaceni, const QString &folder,
                            const TCompanyReopen &reopen, QString &error);
