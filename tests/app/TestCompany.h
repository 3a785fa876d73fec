#pragma once

#include <QString>

// Creates a company named name (full name: name + " s.r.o.") in folder from the empty data image of
// the running program; the new company's id, or -1 with a test failure.
int CreateTestFirma(const QString &name, const QString &folder, const QString &typOrganizace = QStringLiteral("P"));
