#pragma once

#include <QString>

#include <functional>

// Closes the open company and opens the company of the list with the id FirmaId: the program's shell does
// it, so that every module, window and menu follows. With StampLastUse the company's last use is recorded.
// False with the reason in Error when the company could not be opened (then none is open).
using TCompanyReopen = std::function<bool(int firmaId, bool stampLastUse, QString &error)>;
