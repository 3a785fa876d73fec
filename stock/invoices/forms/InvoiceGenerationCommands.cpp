/*
 * Turns marked or current issued invoices into new documents in a series the user picks. Both menu
 * commands run the same routine; the type of the current invoice, not the command clicked, decides
 * what is made. The enabling done when the menu opens therefore has to agree with that type.
 */
#include "stock/invoices/forms/InvoiceGenerationCommands.h"

#include "stock/DataModS.h"
#include "stock/invoices/generation/InvoiceGeneration.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "app/dialogs/TfmMsgList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kGenCaption = QStringLiteral("Vydané faktury");

// Gives an empty type for a closed or empty header, which enables neither command.
QString genCurrentType(TfmSFaktury &form)
{
    TFTable &h = form.Header();
    return h.Active() && !h.IsEmpty() ? h.FieldByName(QStringLiteral("TypDokladu"))->AsString() : QString();
}

// The issued-invoice series of the type, one line each: the code padded to the code field's width,
// " ... " and the name; the chosen code, or empty.
QString chooseTargetSeries(TfmSFaktury &form, const QString &typ)
{
    QStringList codes, lines;
    // The type is bound as a parameter; the agenda is fixed to issued invoices.
    TSqlStatement st(*form.dmS().dbS(), QStringLiteral("SELECT Rada, Nazev FROM LDOKLADY WHERE Agenda = 'VF' AND "
                                                       "TypDokladu = ? ORDER BY Rada"));
    st.bindAll({typ});
    while (st.step()) {
        codes << st.column(0).toString().trimmed();
        // The negative width pads on the right: the code "A1" becomes "A1" and three spaces before
        // the separator. The code list keeps the unpadded value at the same index.
        lines << QStringLiteral("%1 ... %2").arg(codes.last(), -5).arg(st.column(1).toString());
    }
    int index = 0;
    // With no series for the type the dialog is not shown, and the caller gets the same empty
    // result as after a cancel.
    if (lines.isEmpty() ||
        ChooseFromMsgList(QStringLiteral("Vyberte dokladovou řadu pro vytvářené doklady"), lines, index) != mrOk ||
        index < 0 || index >= codes.size())
        return {};
    return codes.at(index);
}

void generate(TfmSFaktury &form)
{
    const QString typ = GeneratedInvoiceType(genCurrentType(form));
    if (typ.isEmpty())
        return;
    // The sources are read before the marks are cleared and the series is switched below;
    // afterwards the selection would be gone.
    const QStringList sources = form.MarkedOrCurrent();
    if (sources.isEmpty())
        return;
    const QString rada = chooseTargetSeries(form, typ);
    if (rada.isEmpty()) {
        ShowErrorMsg(kGenCaption, QStringLiteral("Nebyla vybrána řada, kam se má doklad přenést. Operace je přerušena."));
        return;
    }
    TFTable &h = form.Header();
    h.MarkedRows().Clear();
    // the new invoices are shown in their series, marked, the cursor on the first of them
    form.SelectRada(rada);
    TGeneratedInvoices made;
    {
        // The block ends the hourglass before the failure message can appear.
        HourglassScope hourglass;
        made = GenerateIssuedInvoices(form.dmS(), sources, rada, typ, QDate::currentDate());
        // Locating moves the cursor to each new invoice so that it can be marked. An invoice not
        // found in the shown rows is skipped.
        for (const QString &dokladS : made.Created)
            if (h.Locate(QStringLiteral("DokladS"), dokladS))
                h.MarkedRows().SetCurrentMarked(true);
        h.MarkedRows().First();
    }
    // Created invoices stay marked even when others failed; the failures are listed one per line.
    if (!made.Failures.isEmpty())
        ShowErrorMsg(kGenCaption, QStringLiteral("Chyba při generování faktur: ") + made.Failures.join(u'\n'));
}

} // namespace

void AddInvoiceGenerationCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    if (form.Received())
        return;
    TfmSFaktury *f = &form;
    QAction *faktura = add("miVytvoritFakturuDleZal", QStringLiteral("Vytvořit &fakturu podle zálohové faktury"),
                           QStringLiteral("Vytvořit konečné faktury podle aktuální nebo označených zálohových a "
                                          "proforma faktur"),
                           [f] { generate(*f); }, {});
    QAction *dobropis = add("miVytvoritDobropisDleFak", QStringLiteral("Vytvořit &dobropis podle faktury"),
                            QStringLiteral("Vytvořit dobropisy podle aktuální nebo označených faktur"),
                            [f] { generate(*f); }, {});
    // Both actions are refreshed from the menus that hold the first one, at each opening, because
    // the current invoice may have changed since.
    for (QObject *owner : faktura->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, faktura, dobropis] {
                const QString typ = genCurrentType(*f);
                faktura->setEnabled(typ == u"Z" || typ == u"P");
                dobropis->setEnabled(typ == u"F");
            });
}
