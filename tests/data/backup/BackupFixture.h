#pragma once

#include "data/PrgParam.h"
#include "data/backup/ZalohaItems.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "tests/support/ScriptedMessages.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A program root in a temporary folder with both program-wide folders built and filled, this station
// "S1", and companies made on demand with a few rows of their own.
class BackupFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A company with its folders built and a bank account "<oznaceni>-účet" in its ledger.
    // companyFile: the company keeps the tables of its shared folders in one file.
    TBoFirma &makeCompany(const QString &oznaceni, bool sitova, bool companyFile = false);
    std::unique_ptr<TBoFirmy> loadFirmy();
    // Every row of every table of a folder, as text, table by table.
    static QMap<QString, QStringList> dump(const QString &folder);
    // The company folders and both program-wide folders, each dumped.
    QMap<QString, QMap<QString, QStringList>> dumpAll();
    // An archive of the items at name; the items stay owned by the fixture.
    bool backup(const QString &name, const QList<TArchivaceItem *> &items, bool indexes = true);
    TArchivaceItem *kindItem(int kind);
    TArchivaceItem *firmaItem(TBoFirma &firma);
    QString extractDir() const { return root.filePath(QStringLiteral("rozbaleno")); }

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<TCompanyObjects> objects;
    std::vector<std::unique_ptr<TBoFirma>> firmy;
    std::vector<std::unique_ptr<TArchivaceItem>> items;
    std::optional<ScriptedMessages> messages;
};
