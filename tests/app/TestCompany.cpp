/*
 * Creates a company for tests through TBoFirmy, with a fixed date so results do not depend on the
 * current day.
 */
#include "TestCompany.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"

#include <QDate>

#include <gtest/gtest.h>

int CreateTestFirma(const QString &name, const QString &folder, const QString &typOrganizace)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(name, name + QStringLiteral(" s.r.o."), true, folder, typOrganizace,
                                    QDate(2026, 1, 1), false, false, error);
    // EXPECT_GT does not end the test, so a non-positive id still reaches the caller.
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}
