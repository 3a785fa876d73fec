#pragma once

#include <QString>

// The company templates and example companies of the data image (DATAPRG/OBRAZY/UC) are most of the
// relations of a test's database, and the server's copy and drop of a database take time by their number,
// while only a test that makes a company reads them. A test that makes none gets a database without them.
// A test that makes a company on such a database fails, told that the template's tables are missing.

// Empties, in the server database Database that holds the tables of the data root Root, the tables of the
// templates under the root's DATAPRG/OBRAZY/UC of their storage and indexes. Nobody else may be connected
// to Database.
void LeaveOutCompanyTemplates(const QString &root, const QString &database);
