#include "tests/support/StockStationChild.h"

#include "stock/forms/StockModule.h"
#include "tests/support/ScriptedMessages.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "ledger/RegisterLedger.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "stock/DataModS.h"
#include "stock/RegisterStock.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace StockStationChild {

QStringList Given(const char *variable, int parts)
{
    const QStringList given = qEnvironmentVariable(variable).split(QLatin1Char(';'));
    if (given.size() != parts)
        return {};
    if (const QString server = TDatabase::ServerOf(given.at(0)); !server.isEmpty())
        TDatabase::SetServer(given.at(0), server);
    return given;
}

int Run(const QStringList &given, ScriptedMessages &scripted, Turn turn, const std::function<void(TdmS &)> &work)
{
    scripted.Answer(IDNO);
    RegisterLedger();
    RegisterStock();
    const auto station = [&] {
        QString error;
        if (!TryOpenFirmaById(given.at(1).toInt(), error, true)) {
            ADD_FAILURE() << error.toStdString();
            return;
        }
        TdmS &dm = *StockModule();
        dm.SetConfirmUsr(false, false);
        work(dm);
        CloseFirma();
    };
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        if (turn == Turn::BeforeTheLoop) {
            station();
            return false;
        }
        QTimer::singleShot(0, [&] {
            station();
            MainForm()->Close();
        });
        return true;
    };
    const int result = RunProgram(given.at(0), {QStringLiteral("tovrel"), given.at(0)}, true, hooks);
    UnregisterStock();
    UnregisterLedger();
    return result;
}

} // namespace StockStationChild
