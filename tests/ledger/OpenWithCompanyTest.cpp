/*
 * Starts the program on an empty temporary root and does its checks in the hook that runs before
 * the message loop. The hook creates a company, opens it, checks the connection and tables of the
 * L and C modules, closes the company and checks that tables are closed again. The ledger has to
 * be registered before RunProgram, because the hook looks both modules up by their key. Returning
 * false ends the run without a message loop, and the exit code is still expected to be 0.
 */
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/calculator/FirmaDphSettings.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TableList = std::initializer_list<TFTable *>;

// The program on a fresh root with the ledger registered as the program registers it: a company made
// by the company routines opens with the ledger module connected to its ledger folder.
TEST(LedgerWithCompany, OpeningACompanyOpensTheLedgerModule)
{
    QTemporaryDir root;
    TestProgramRoot programRoot(root.path());
    ASSERT_TRUE(root.isValid());
    ScriptedMessages messages;
    RegisterLedger();
    TStartUpHooks hooks;
    // The checks use EXPECT and explicit returns, because a gtest ASSERT returns without a value
    // and cannot be used in a lambda that returns bool.
    hooks.BeforeMessageLoop = [&] {
        // The cast gives null both for a missing module and for one of another class, so the hook
        // leaves before dm is used.
        auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
        EXPECT_NE(dm, nullptr);
        if (!dm)
            return false;
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int id =
            list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                             QStringLiteral("PEKARNA"), QStringLiteral("P"), QDate(2026, 1, 1), false, false, error);
        EXPECT_GT(id, 0) << error.toStdString();
        EXPECT_TRUE(TryOpenFirmaById(id, error, true)) << error.toStdString();
        EXPECT_TRUE(dm->IsConnected());
        EXPECT_TRUE(dm->taDoklRady->Active());
        EXPECT_TRUE(dm->taFirma->Active());
        EXPECT_TRUE(QDir::cleanPath(dm->SharedPath()).endsWith(QStringLiteral("/LDATA/S")));
        EXPECT_EQ(dm->TextPokladna, QStringLiteral("Pokladna"));
        EXPECT_NO_THROW(ReadFirmaDph());
        auto *dmC = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
        EXPECT_NE(dmC, nullptr);
        if (dmC) {
            EXPECT_TRUE(QDir::cleanPath(dmC->SharedPath()).endsWith(QStringLiteral("/CDATA/S")));
            for (TFTable *table : TableList{dmC->taPZ, dmC->taPZZ, dmC->taPokladna, dmC->taPokladnaSD, dmC->taIntDokl,
                                            dmC->taIntDoklSD, dmC->taBanka, dmC->taBankaP, dmC->taPrevPrik,
                                            dmC->taPrevPrikP, dmC->taDenik, dmC->taUzavOp, dmC->taPSSaldo})
                EXPECT_TRUE(table->Active()) << table->TableName().toStdString();
            EXPECT_FALSE(dmC->taDenikZO->Active());
            // one connection: a document, the ledger totals and the journal are one unit of work
            EXPECT_EQ(dmC->dbS(), dm->dbS());
        }
        // The module pointers are used again after this call: closing the company closes tables,
        // while the module objects stay.
        CloseFirma();
        EXPECT_FALSE(dm->taDoklRady->Active());
        if (dmC)
            EXPECT_FALSE(dmC->taDenik->Active());
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    UnregisterLedger();
}

} // namespace
