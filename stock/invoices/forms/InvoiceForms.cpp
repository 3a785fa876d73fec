/*
 * Registers the two invoice windows from one table of class name, side and restore order. Each
 * entry gets a factory in the form dispatcher and an agenda action that opens the window through
 * that dispatcher by the same class name. Unregistering walks the same table, so the names match
 * on both ways.
 */
#include "stock/invoices/forms/InvoiceForms.h"

#include "stock/DataModS.h"
#include "stock/forms/StockModule.h"
#include "stock/invoices/forms/ReceivableInvoiceCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"

#include "app/AgendaRegistry.h"
#include "data/DataModG.h"
#include "platform/sys/Exception.h"
#include "lib/util/FSysUtils.h"

namespace {

const struct
{
    const char *ClassName;
    TInvoiceSide Side;
    int RestoreOrder;
} kInvoiceForms[] = {
    {"TfmSPrijateDokl", TInvoiceSide::Received, 200},
    {"TfmSVydaneDokl", TInvoiceSide::Issued, 201},
};

// The invoices are the stock module's tables; the window's frame posts through the accounting module of
// the same company.
FormPtr<TfmAbs> makeInvoiceForm(TInvoiceSide side)
{
    // The cast gives null for an absent module as well as for one of another type, so the test
    // below covers both.
    auto *accounting = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    TdmS *stock = StockModule();
    if (!accounting || !accounting->IsConnected() || !stock || !stock->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    if (side == TInvoiceSide::Received)
        return TForm::Create<TfmSPrijateDokl>(*accounting, *stock);
    return TForm::Create<TfmSVydaneDokl>(*accounting, *stock);
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void openFromMenu(const QString &className)
{
    try {
        // EAbort has its own empty handler ahead of Exception, so an aborted opening ends without
        // a message.
        OpenLForm(className);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

void RegisterInvoiceForms()
{
    for (const auto &form : kInvoiceForms) {
        const QString className = QString::fromLatin1(form.ClassName);
        const TInvoiceSide side = form.Side;
        // The side is captured by value because the factory runs after the loop variable is gone.
        // The module passed in is not used.
        RegisterLedgerForm(className, [side](TdmL &) { return makeInvoiceForm(side); });
        RegisterAgenda(
            className, [className] { openFromMenu(className); }, TRestorePlace{form.RestoreOrder, true, true});
    }
    RegisterReceivableInvoiceCommands();
}

void UnregisterInvoiceForms()
{
    for (const auto &form : kInvoiceForms) {
        const QString className = QString::fromLatin1(form.ClassName);
        UnregisterAgenda(className);
        UnregisterLedgerForm(className);
    }
}
