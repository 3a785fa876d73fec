/*
 * Tests the accounting module's lookup by variable symbol, the links it declares between items and
 * headers, and its confirmation switches. The links are checked twice: as written to the check
 * description, and as the maintenance uses them to search for items without a header. Rows are
 * inserted by SQL, past the rules of the module's tables.
 */
#include "AccountingFixture.h"


#include "data/maintenance/UdrzbaModules.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"

#include <QDir>

namespace {

using AccountingModule = AccountingFixture;

TEST_F(AccountingModule, AReceivableIsFoundByItsVariableSymbolOnlyWhenItIsTheOnlyOne)
{
    // Symbol 222 is shared by a document of series FV and one of FP, so the search has to count
    // across series.
    dmC->dbS()->ExecSQL(
        QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, VarSym) VALUES ('FV', '1', 'FV1', '111'), "
                       "('FV', '2', 'FV2', '222'), ('FP', '3', 'FP3', '222')"));
    struct Row
    {
        const char *varSym;
        int count;
        const char *dokladS;
    };
    for (const Row &row : {Row{"111", 1, "FV1"}, Row{"222", 2, ""}, Row{"333", 0, ""}}) {
        SCOPED_TRACE(row.varSym);
        QString dokladS;
        // The count is returned in each case, but the document is filled in only when it is 1; for
        // 0 and 2 it stays empty.
        EXPECT_EQ(dmC->FindPZByVarSym(QString::fromLatin1(row.varSym), dokladS), row.count);
        EXPECT_EQ(dokladS, QString::fromLatin1(row.dokladS));
    }
}

TEST_F(AccountingModule, TheCheckDescriptionLinksTheItemsToTheirHeaders)
{
    TExIniFile ini(QDir(dir.path()).filePath(QStringLiteral("OCHECK.INI")));
    dmC->WriteMasterDetails(ini);
    for (const auto &[detail, master] : {std::pair{"CPOKLSD", "CPOKL.DB"}, std::pair{"CINTDOKLSD", "CINTDOKL.DB"},
                                         std::pair{"CBANKAP", "CBANKA.DB"}, std::pair{"CPREPRP", "CPREPR.DB"}}) {
        SCOPED_TRACE(detail);
        const QString section = QString::fromLatin1(detail);
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("MASTER1"), QString()), QString::fromLatin1(master));
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("MFIELDS1"), QString()), QStringLiteral("DoklRada;DoklCislo"));
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("DFIELDS1"), QString()), QStringLiteral("DoklRada;DoklCislo"));
    }
}

// The maintenance finds voucher items without their voucher through the links the module declares.
TEST_F(AccountingModule, MaintenanceFindsItemsWithoutTheirHeaderByTheModulesLinks)
{
    TDatabase &db = *dmC->dbS();
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('PP', '1')"));
    // Item PP 1 has its header and PP 2 has none, so exactly one orphan is expected.
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic) VALUES ('PP', '1', 1), ('PP', '2', 1)"));
    // The module is fetched through a function, so a module that is not open can answer null and
    // then gives no links.
    const TUdrzbaModule upkeep = UdrzbaModuleOf([this]() -> TdmAbs * { return dmC.get(); });
    QList<TMasterDetailRelation> items;
    for (const TMasterDetailRelation &r : upkeep.Relations())
        if (r.Detail == QStringLiteral("CPOKLSD"))
            items << r;
    // The search below must run on this single link, or its count would mean something else.
    ASSERT_EQ(items.size(), 1);
    // The maintenance opens each data folder on its own.
    TDatabase folder(db.FolderOfSchema(db.SchemaFor(dmC->taPokladnaSD->DatabaseName())));
    TPendingOrphans pending;
    const TOrphanSearch found = FindOrphans(folder, items, false, pending, 1, {}, {});
    EXPECT_EQ(found.Found, 1);
    EXPECT_TRUE(UdrzbaModuleOf([]() -> TdmAbs * { return nullptr; }).Relations().isEmpty())
        << "a module not open has no links";
}

TEST_F(AccountingModule, TheWorkTableOfPaymentsNeverAsks)
{
    // Switches both questions on for the module; taPZZ must stay silent while taPokladna follows
    // the switch.
    dmC->SetConfirmUsr(true, true);
    EXPECT_FALSE(dmC->taPZZ->ConfirmUsrPost);
    EXPECT_FALSE(dmC->taPZZ->ConfirmUsrDelete);
    EXPECT_TRUE(dmC->taPokladna->ConfirmUsrPost);
}

} // namespace
