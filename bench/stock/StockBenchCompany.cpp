/*
 * Builds a throwaway company in a temporary directory and lends its stock module to a callback.
 * The ledger and stock modules are registered before the program starts and unregistered in
 * reverse order after it ends. In between, the start-up hook creates and opens the company, sets
 * its defaults, runs the callback and closes the company.
 */
#include "StockBenchCompany.h"

#include "stock/DataModS.h"
#include "stock/RegisterStock.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "ledger/RegisterLedger.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QDate>
#include <QTemporaryDir>

void InNewStockCompany(const std::function<void(TdmS &)> &body)
{
    QTemporaryDir root;
    TestProgramRoot programRoot(root.path());
    ScriptedMessages scripted;
    RegisterLedger();
    RegisterStock();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int id = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                        QStringLiteral("PEKARNA"), QStringLiteral("P"), QDate(2026, 1, 1), false, false,
                                        error);
        // A failed creation skips the opening, and either failure aborts the process, so the
        // callback never runs without an open company.
        if (id <= 0 || !TryOpenFirmaById(id, error, true))
            qFatal("%s", qPrintable(error));
        TFirmaPruvServices::SetNovaFirmaDefaults();
        body(*StockModule());
        CloseFirma();
        return false;
    };
    RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks);
    UnregisterStock();
    UnregisterLedger();
}
