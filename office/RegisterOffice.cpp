#include "office/RegisterOffice.h"

#include "office/DataModK.h"
#include "office/forms/OfficeForms.h"
#include "office/forms/TfmKTiskopisy.h"
#include "office/forms/IncomeTaxReturnCommand.h"
#include "office/settings/TfmLFirmaKancelar.h"

#include "ledger/settings/FirmaPages.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/DataModuleFactories.h"

void RegisterOffice()
{
    SetDataModuleFactory(TCompanyModule::K,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmK>(context); });
    FirmaPageFactories().Register(QStringLiteral("TfmLFirmaKancelar"),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaKancelar>()); });
    RegisterAgenda(
        QStringLiteral("TfmKTiskopisy"), [] { OpenKTiskopisy(); }, TRestorePlace{101});
    RegisterCommand(QStringLiteral("GenerateIncomeTaxReturn"), [](const QString &) { GenerateIncomeTaxReturn(); });
    RegisterOfficeForms();
}

void UnregisterOffice()
{
    SetDataModuleFactory(TCompanyModule::K, {});
    FirmaPageFactories().Unregister(QStringLiteral("TfmLFirmaKancelar"));
    UnregisterAgenda(QStringLiteral("TfmKTiskopisy"));
    UnregisterCommand(QStringLiteral("GenerateIncomeTaxReturn"));
    UnregisterOfficeForms();
}
