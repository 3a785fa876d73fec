#include "main/Registrations.h"

#include "app/DataFormFocus.h"
#include "app/FirmaSwitch.h"
#include "app/dataforms/ViewCommands.h"
#include "app/dialogs/TfmMsgList.h"
#include "assets/RegisterAssets.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/maintenance/UdrzbaModules.h"
#include "exchange/bank/ImportCommands.h"
#include "import/RegisterImport.h"
#include "closing/RegisterClosing.h"
#include "exchange/bank/RegisterPaymentOrderExport.h"
#include "exchange/csv/RegisterCsvWizards.h"
#include "exchange/datev/RegisterDatevExport.h"
#include "exchange/eshop/RegisterEShop.h"
#include "exchange/xml/InvoicePackCommands.h"
#include "exchange/xml/OrderPackCommands.h"
#include "ledger/RegisterLedger.h"
#include "ledger/vat/VatTaxForms.h"
#include "main/ReportFunctions.h"
#include "office/RegisterOffice.h"
#include "office/editor/forms/TskpEditors.h"
#include "office/forms/TfmKTiskopisy.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpType.h"
#include "payroll/RegisterPayroll.h"
#include "platform/sys/Exception.h"
#include "reports/framework/RegisterReportFramework.h"
#include "reports/providers/ReportProviders.h"
#include "stock/RegisterStock.h"

namespace {

// The discrepancy window over the lists of a record check; the answer names the chosen line by its row.
TNesrovnalostiAnswer showDiscrepancies(TNesrovnalostiModel &model)
{
    QStringList errors;
    QStringList warnings;
    for (int row = 0; row < model.rowCount(); ++row)
        (model.IsWarning(row) ? warnings : errors) << model.Entry(row).Text;
    int index = -1;
    bool isWarning = false;
    TNesrovnalostiAnswer answer;
    answer.Ok = ShowErrorWarningList(model.Caption(), &errors, &warnings, index, isWarning) == mrOk && index >= 0;
    answer.Index = answer.Ok ? (isWarning ? int(errors.size()) + index : index) : -1;
    return answer;
}

// Each data module by the name the maintenance knows it under; company modules exist while a company is open.
void registerUpkeep()
{
    TUdrzbaModules::Register(QStringLiteral("dmG"), UdrzbaModuleOf([]() -> TdmAbs * { return &dmG(); }));
    using M = TCompanyModule;
    for (const auto &[name, which] :
         {std::pair{"dmLsys", M::Lsys}, std::pair{"dmL", M::L}, std::pair{"dmC", M::C}, std::pair{"dmK", M::K},
          std::pair{"dmJ", M::J}, std::pair{"dmS", M::S}, std::pair{"dmM", M::M}})
        TUdrzbaModules::Register(QString::fromLatin1(name),
                                 UdrzbaModuleOf([which = which] { return dmG().CompanyModule(which); }));
}

} // namespace

void RegisterProgram()
{
    TNesrovnalostiServices::Window = showDiscrepancies;
    TNesrovnalostiServices::FocusField = FocusFieldControl;
    TNesrovnalostiServices::FocusOnDataForm = FocusOnDataForm;
    TDataFormServices::FindEditingDataForm = FindEditingDataForm;
    TUdrzbaModules::OpenFirma = [](qint32 firmaId, QString &message) {
        return TryOpenFirmaById(firmaId, message, false);
    };
    registerUpkeep();
    RegisterViewCommands();
    RegisterReportFramework();
    RegisterReportTypes();
    RegisterReportFunctions();
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
    RegisterAssets();
    RegisterOffice();
    RegisterClosing();
    // The VAT return hands its forms to the tax-form manager.
    VatTaxFormFromData = [](const QString &valueText) { CreateTskpFromData(valueText); };
    VatTskpsOfYear = [](int year) {
        QList<TVatTskpVzor> vzory;
        for (const int code : VatTskpCodesOfYear(year))
            if (const TTskp *tskp = FindBuiltInTskp(code))
                vzory.append({tskp->Nazev, code});
        return vzory;
    };
    VatTaxFormFromValues = [](int code, const QStringList &values) {
        const TTskp *tskp = FindBuiltInTskp(code);
        if (!tskp)
            throw Exception(QStringLiteral("Tiskopis %1 program nezná.").arg(code));
        CreateTskp(*tskp, values);
    };
    RegisterPaymentOrderExport();
    RegisterCsvWizards();
    RegisterInvoicePackCommands();
    RegisterOrderPackCommands();
    RegisterDatevExport();
    RegisterImportCommands();
    RegisterImport();
    RegisterEShop();
}
