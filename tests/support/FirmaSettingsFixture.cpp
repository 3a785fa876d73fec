#include "tests/support/FirmaSettingsFixture.h"

#include "assets/RegisterAssets.h"
#include "ledger/RegisterLedger.h"
#include "office/RegisterOffice.h"
#include "payroll/RegisterPayroll.h"
#include "stock/RegisterStock.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPointer>

void FirmaSettingsFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
}

void FirmaSettingsFixture::inProgram(const char *typ, const std::function<void(TfmFirmaNastaveni &)> &body)
{
    ScriptedMessages scripted;
    messages = &scripted;
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
    RegisterAssets();
    RegisterOffice();
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
        for (int row = 0; row < model.rowCount(); ++row)
            discrepancies << model.Entry(row).Text;
        return TNesrovnalostiAnswer();
    };
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        firmaId = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                   QStringLiteral("PEKARNA"), QString::fromLatin1(typ), QDate(2026, 1, 1), false, false,
                                   error);
        EXPECT_GT(firmaId, 0) << error.toStdString();
        EXPECT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
        TFirmaPruvServices::SetNovaFirmaDefaults();
        if (beforeDialog)
            beforeDialog();
        OpenFirmaNastaveni();
        QPointer<TfmFirmaNastaveni> dialog = TfmFirmaNastaveni::Instance();
        EXPECT_TRUE(dialog);
        if (dialog) {
            try {
                body(*dialog);
            } catch (const Exception &e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
        }
        if (dialog) {
            scripted.Answer(IDNO);
            dialog->Close();
            QApplication::processEvents();
        }
        CloseFirma();
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    UnregisterOffice();
    UnregisterAssets();
    UnregisterPayroll();
    UnregisterStock();
    UnregisterLedger();
    TNesrovnalostiServices::Window.Reset();
    messages = nullptr;
}

std::unique_ptr<TBoFirma> FirmaSettingsFixture::storedFirma() const
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    return list.LoadFirma(firmaId);
}
