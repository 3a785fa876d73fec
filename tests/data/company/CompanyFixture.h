#pragma once

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A program root in a temporary folder with the shared program-wide tables built, this station "S1",
// and the company objects created as the start-up creates them.
class CompanyFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A company with a name, designation and folder, seen by the given stations.
    static void fill(TBoFirma &firma, const QString &oznaceni, bool sitova, const QStringList &stanice);
    int store(const QString &oznaceni, bool sitova, const QStringList &stanice);

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<TCompanyObjects> objects;
};
