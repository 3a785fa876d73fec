#pragma once

#include <QString>

class TBoFirmy;

// Makes the company of the new period as a whole copy of the open company's data, with the designation
// Oznaceni in the folder Folder (made unique when a folder of that name exists), then closes the open
// company and opens the new one. False with the company layer's reason in Error; when the old company
// was closed and the new one could not be opened, no company is open.
bool CreateNewPeriodCompany(TBoFirmy &firmy, const QString &oznaceni, const QString &folder, QString &error);
