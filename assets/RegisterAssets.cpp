#include "assets/RegisterAssets.h"

#include "assets/DataModJ.h"
#include "assets/forms/TfmJZauctPruv.h"
#include "assets/settings/TfmJParametry.h"

#include "ledger/settings/FirmaPages.h"

#include "app/CommandRegistry.h"
#include "app/DataModuleFactories.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

void RegisterAssets()
{
    SetDataModuleFactory(TCompanyModule::J,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmJ>(context); });
    FirmaPageFactories().Register(QStringLiteral("TfmJParametry"),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmJParametry>()); });
    // the main menu's two items: posting ("0") and the transfer of leasing instalments ("1")
    RegisterCommand(QStringLiteral("OpenJZauctPruv"), [](const QString &argument) {
        try {
            OpenJZauctPruv(argument == u"1");
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            ShowErrorMsg(QString(), e.Message());
        }
    });
}

void UnregisterAssets()
{
    UnregisterCommand(QStringLiteral("OpenJZauctPruv"));
    SetDataModuleFactory(TCompanyModule::J, {});
    FirmaPageFactories().Unregister(QStringLiteral("TfmJParametry"));
}
