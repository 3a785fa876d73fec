/*
 * Adds the advance commands to an invoice window: one deducts a paid advance from the current
 * invoice, the other, for issued invoices, marks paid advance invoices that have no final invoice.
 * AddInvoiceAdvanceCommands registers them as actions that call the functions above it. Both
 * commands first store a header under edit and stop if that fails, then work on the window's own
 * header table.
 */
#include "stock/invoices/forms/InvoiceAdvanceCommands.h"

#include "stock/DataModS.h"
#include "stock/invoices/advances/InvoiceAdvances.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModC.h"
#include "ledger/DataSetStates.h"
#include "ledger/ZuctovaniZaloh.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QMenu>

namespace {

QString advCaption(TfmSFaktury &form)
{
    return form.Received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

void chooseAdvance(TfmSFaktury &form)
{
    TdmS &dm = form.dmS();
    TFTable &h = form.Header();
    if (!h.Active() || h.IsEmpty() || (IsEditing(h) && !TryPostDataSet(h)))
        return;
    const bool doubleEntry = dm.Company().IsPU();
    QString ucet;
    if (doubleEntry) {
        // issued invoices settle received advances, received invoices the advances paid
        ucet = LoadUctyZaloh(*dm.dbS(), form.Received() ? QStringLiteral("V") : QStringLiteral("P")).Ucet;
        // Double entry needs an account to select the advances by, so a missing one ends the
        // command; without double entry ucet stays empty and is passed on so.
        if (ucet.isEmpty()) {
            ShowErrorMsg(advCaption(form), QStringLiteral("V nastavení firmy není zadán účet pro zúčtování záloh."));
            return;
        }
    }
    QVariantList row;
    TdmC &c = form.dm();
    // A false result means that no payment was chosen, and the invoice gets no deduction.
    if (!SelectQueryRecord(QStringLiteral("Úhrady"), *dm.dbS(), PaidAdvancesSql(doubleEntry),
                           PaidAdvancesParams(h.FieldByName(QStringLiteral("Firma"))->AsString(), ucet),
                           {c.taPokladna, c.taBankaP, c.taBankaP, c.taIntDokl}, false, row))
        return;
    try {
        // This must be the same doubleEntry value that shaped the query, as it also tells
        // PaidAdvanceOfRow how to read the row.
        const TPaidAdvance payment = PaidAdvanceOfRow(row, doubleEntry);
        // Zero means nothing was deducted, which the user is told as a warning and not as an
        // error.
        if (DeductAdvance(dm, form.Received() ? TInvoiceSide::Received : TInvoiceSide::Issued, payment) == 0)
            ShowWarningMsg(advCaption(form),
                           QStringLiteral("Úhrada %1 nemá rozepsaný základ a DPH ani částku bez daně, na fakturu se "
                                          "nic neodečetlo a úhrada zůstala nespárovaná.")
                               .arg(payment.Doklad));
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(advCaption(form), e.Message());
    }
}

void markAdvancesWithoutFinal(TfmSFaktury &form)
{
    const QString caption = QStringLiteral("Vydané faktury");
    if (ShowQuestionMsg(caption,
                        QStringLiteral("Vyhledat uhrazené zálohové faktury, na které nebyly dosud vystaveny konečné "
                                       "faktury? Vyhledání může chvíli trvat."),
                        MB_YESNO) != IDYES)
        return;
    TFTable &h = form.Header();
    if (!h.Active() || (IsEditing(h) && !TryPostDataSet(h)))
        return;
    int count = 0;
    {
        // The inner block ends the hourglass before the closing message is shown.
        HourglassScope hourglass;
        const QStringList found = PaidAdvanceInvoicesWithoutFinal(form.dmS());
        TMarkedRows &marks = h.MarkedRows();
        marks.Clear();
        // the invoices the window shows in its series are marked; an empty list has nothing to return to
        const bool shown = !h.IsEmpty();
        // Locate moves the table's cursor, so the user's place is saved here and restored after
        // the loop.
        const TBookmark current = shown ? h.GetBookmark() : TBookmark();
        // Only invoices that can be located in the window's table are marked and counted: of five
        // found with three shown, the message says 3.
        for (const QString &dokladS : found)
            if (h.Locate(QStringLiteral("DokladS"), dokladS)) {
                marks.SetCurrentMarked(true);
                ++count;
            }
        if (shown)
            h.GotoBookmark(current);
    }
    ShowInfoMsg(caption, QStringLiteral("Dokončeno hledání zaplacených zálohových faktur bez konečných faktur. "
                                        "Nalezeno a označeno záznamů %1. Po označených záznamech se můžete "
                                        "pohybovat Alt+šipka nahoru a dolů.")
                             .arg(count));
}

} // namespace

void AddInvoiceAdvanceCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    // The actions run long after this call, so they hold the window's address and not the
    // reference parameter; the window must still exist whenever one of them runs.
    TfmSFaktury *f = &form;
    QAction *choose = add("miVybratZalohy", QStringLiteral("Vybrat uhrazené zálohy"),
                          QStringLiteral("Odečíst od faktury zaplacenou zálohu odběratele nebo dodavatele"),
                          [f] { chooseAdvance(*f); }, {});
    if (!form.Received())
        add("miOznacZFbezKF", QStringLiteral("Ozn&ačit nevyúčtované zálohové faktury"),
            QStringLiteral("Označit uhrazené zálohové faktury, ke kterým dosud nebyla vystavena konečná faktura"),
            [f] { markAdvancesWithoutFinal(*f); }, {});
    // only an invoice or a credit note with items takes a deduction
    for (QObject *owner : choose->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, choose] {
                // Checked each time the menu opens, as the current invoice may have changed since.
                // With no current record typ is empty, the type test fails and PocetPolozek is not
                // read.
                TFTable &h = f->Header();
                const QString typ = h.Active() && !h.IsEmpty() ? h.FieldByName(QStringLiteral("TypDokladu"))->AsString()
                                                               : QString();
                choose->setEnabled((typ == u"F" || typ == u"D") &&
                                   h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0);
            });
}
