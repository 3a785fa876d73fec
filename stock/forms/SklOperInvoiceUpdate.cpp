/*
 * Runs the regeneration of stock movements from invoices as a window command, and binds that
 * command to its slot. The run closes the invoice windows, works under a progress window, collects
 * messages and shows them at the end.
 */
#include "stock/forms/SklOperInvoiceUpdate.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockModule.h"
#include "stock/invoices/closing/SklOperRegeneration.h"

#include "ledger/forms/LedgerForms.h"

#include "app/QFAbs.h"
#include "app/dialogs/TfmMsgList.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TProgressWindow.h"

void AktualizujPohybyDleFaktur(TdmS &dm)
{
    const QString caption = QStringLiteral("Skladové operace");
    // the invoices are rewritten under them: their windows would show what is gone
    for (const char *className : {"TfmSVydaneDokl", "TfmSPrijateDokl"})
        if (TfmAbs *invoices = FindLForm(QString::fromLatin1(className)))
            invoices->Close();
    ProcessMessages();
    QStringList messages;
    {
        // The inner block destroys the progress window before the error list or the closing
        // message appears. It starts with a total of 0, so the callback sets the real total at
        // each step, and the result of Step goes back to the regeneration.
        TProgressWindow progress(QStringLiteral("Generování"), 0);
        AktualizujSklOperDleFaktur(dm, messages, [&progress](int position, int total) {
            progress.SetTotal(total);
            return progress.Step(position);
        });
    }
    if (!messages.isEmpty()) {
        int index = -1;
        ShowErrorList(QStringLiteral("Chyby v generování příjemek a výdejek"), messages, index);
    }
    ShowInfoMsg(caption, QStringLiteral("Synchronizace s fakturami je provedena.\r\rSpusťte údržbu dat."));
}

void RegisterSklOperInvoiceUpdate()
{
    TStockFormServices::AktualizaceDleFaktur = [](TForm &) {
        // The module is looked up at each call and not at registration, so the binding can be made
        // before a company is open.
        TdmS *dm = StockModule();
        if (!dm)
            throw Exception(QStringLiteral("Skladový datový modul není otevřen."));
        AktualizujPohybyDleFaktur(*dm);
    };
}

void UnregisterSklOperInvoiceUpdate()
{
    TStockFormServices::AktualizaceDleFaktur.Reset();
}
