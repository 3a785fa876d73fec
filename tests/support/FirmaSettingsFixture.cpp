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
#include "tests/support/CompanyImage.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPointer>

void FirmaSettingsFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
}

namespace {
void registerModules()
{
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
    RegisterAssets();
    RegisterOffice();
}

void unregisterModules()
{
    UnregisterOffice();
    UnregisterAssets();
    UnregisterPayroll();
    UnregisterStock();
    UnregisterLedger();
}

int createPekarna(const char *typ)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                    QStringLiteral("PEKARNA"), QString::fromLatin1(typ), QDate(2026, 1, 1), false,
                                    false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}
} // namespace

void FirmaSettingsFixture::inProgram(const char *typ, const std::function<void(TfmFirmaNastaveni &)> &body)
{
    // The first company of a root is a copy of one made once per program; another in the same root is
    // made as the wizard makes it.
    int copied = 0;
    if (!programRun) {
        const CompanyImage &image = CompanyImage::Of(
            QStringLiteral("settings ") + QLatin1String(typ), [typ](const QString &imageRoot) {
                ScriptedMessages quiet;
                registerModules();
                int id = 0;
                TStartUpHooks hooks;
                hooks.BeforeMessageLoop = [&] {
                    id = CompanyImage::OpenedOnce(createPekarna(typ));
                    return false;
                };
                EXPECT_EQ(RunProgram(imageRoot, {QStringLiteral("tovrel"), imageRoot}, true, hooks), 0);
                unregisterModules();
                return id;
            });
        image.CopyInto(programRoot, root.path());
        copied = image.FirmaId();
    }
    programRun = true;
    ScriptedMessages scripted;
    messages = &scripted;
    registerModules();
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
        for (int row = 0; row < model.rowCount(); ++row)
            discrepancies << model.Entry(row).Text;
        return TNesrovnalostiAnswer();
    };
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        firmaId = copied ? copied : createPekarna(typ);
        QString error;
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
    unregisterModules();
    TNesrovnalostiServices::Window.Reset();
    messages = nullptr;
}

std::unique_ptr<TBoFirma> FirmaSettingsFixture::storedFirma() const
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    return list.LoadFirma(firmaId);
}
