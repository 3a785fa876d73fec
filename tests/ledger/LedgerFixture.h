#pragma once

#include "data/DataModuleContext.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "ledger/DataModL.h"
#include "tests/support/FolderImage.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class TFTable;

// A ledger module of this process connected to the company folders under Root.
std::unique_ptr<TdmL> ConnectLedger(const TDataModuleContext &context, const QString &root);
// A document table with the designation split into series and number, keyed by both.
std::unique_ptr<TFTable> DocumentTable(TDatabase *database);

// The ledger module on the empty ledger tables of a company folder, with one company record, an open
// company of the given kind and a logged-on user "novak".
class LedgerFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void openFirma(const QString &typOrganizace, bool platDph);
    // Stores a row of Table's key past its rules unless one is there.
    void ensureRow(TFTable &table, const QString &keyField, const QString &key);
    void addRada(const QString &rada, const QString &agenda, const QString &pristiCislo, const QString &ucet = {});
    QString pristiCislo(const QString &rada);
    // Stores a row past the rules of the lists, as the installation data or a conversion would.
    void storeRow(const QString &tableName, const QVariantMap &values);
    void setFirmaDate(const QString &field, const QDate &date);
    void setFirmaSwitch(const char *field, bool on);
    // The standard texts, in the list's order.
    QStringList standardTexts();
    std::unique_ptr<TFTable> documentTable(TDatabase *database) { return DocumentTable(database); }
    // What the case's folders start from: the empty ledger tables with one company record, and what a
    // fixture built on this one adds.
    virtual std::vector<FolderImagePart> startingImage();

    std::unique_ptr<TestServerDatabase> serverDatabase; // first made, last gone
    QTemporaryDir dir;
    std::unique_ptr<TBoPrgParam> param;
    TDataModuleContext context;
    std::unique_ptr<TCompanyObjects> companies;
    std::unique_ptr<TdmL> dm;
    std::optional<ScriptedMessages> messages;
    // Each discrepancy window shown: its caption, then its lines.
    std::vector<QStringList> discrepancies;
};
