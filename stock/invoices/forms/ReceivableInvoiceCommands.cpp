/*
 * Connects the receivables window to the stock invoices through two function slots of
 * TInvoiceServices, filled by the registration. Opening goes through an invoice window and its
 * header table, while marking works directly on the stock module's issued-invoice table and needs
 * no window. That table is also the header of the issued invoices window, so both paths move the
 * same cursor.
 */
#include "stock/invoices/forms/ReceivableInvoiceCommands.h"

#include "stock/DataModS.h"
#include "stock/forms/StockModule.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataSetStates.h"
#include "ledger/InvoiceServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPZ.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TObjectTree.h"

bool OpenFakturaByDoklad(const QString &agenda, const QString &dokladS)
{
    QString className;
    if (agenda == u"PF")
        className = QStringLiteral("TfmSPrijateDokl");
    else if (agenda == u"VF")
        className = QStringLiteral("TfmSVydaneDokl");
    else
        return false;
    OpenLForm(className);
    auto *form = qobject_cast<TfmSFaktury *>(FindLForm(className));
    if (!form)
        return false;
    // All series: the invoice is found whatever series the window showed.
    if (QTreeWidgetItem *root = form->twNavig->FirstNode())
        form->twNavig->setCurrentItem(root);
    TFTable &header = form->Header();
    // An invoice the user is still editing and cannot save keeps the window on it.
    if (!header.Active() || IsEditing(header))
        return false;
    return header.Locate(QStringLiteral("DokladS"), dokladS);
}

bool PrenestOznaceniDoFakturace(const QString &caption, const QStringList &doklady)
{
    TdmS *stock = StockModule();
    // With no connected stock or nothing to mark, the call counts as done and leaves earlier marks
    // alone.
    if (!stock || !stock->IsConnected() || doklady.isEmpty())
        return true;
    TFTable &header = *stock->taVydaneFaktH;
    // A pending edit is posted before Locate leaves its row; if that fails, filter and marks stay
    // unchanged.
    if (!header.Active() || (IsEditing(header) && !TryPostDataSet(header)))
        return false;
    HourglassScope hourglass;
    header.SetFiltered(false);
    TMarkedRows &marks = header.MarkedRows();
    marks.Clear();
    for (const QString &dokladS : doklady) {
        // Marks set before a miss remain: for A, B, C with B missing, A stays marked and C is
        // never tried.
        if (!header.Locate(QStringLiteral("DokladS"), dokladS)) {
            ShowWarningMsg(caption, QStringLiteral("Nelze najít fakturu %1. Nastav ve fakturaci Vše a spusť znovu.")
                                        .arg(dokladS));
            return false;
        }
        // A repeated designation cancels itself: A, B, A leaves only B marked.
        marks.ToggleCurrent();
    }
    return true;
}

void RegisterReceivableInvoiceCommands()
{
    TInvoiceServices::OpenFaktura = [](const QString &agenda, const QString &dokladS) {
        // The result is dropped, so the slot's caller gets no sign of failure.
        OpenFakturaByDoklad(agenda, dokladS);
    };
    TInvoiceServices::PrenestOznaceni = [](TfmCPZ &form, const QStringList &doklady) {
        PrenestOznaceniDoFakturace(form.Caption(), doklady);
    };
}
