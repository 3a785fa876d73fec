/*
 * Runs two commands on the Intrastat records of a document, one that makes them and one that finds
 * them. The invoice and stock operation windows each have an adapter that reads the current header
 * record into a TIntraDocument, and the commands work from that value without knowing the window.
 * RegisterIntrastatCommands puts the adapters into the windows' service slots and
 * UnregisterIntrastatCommands empties them again.
 */
#include "stock/forms/IntrastatCommands.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmIntrastat.h"
#include "stock/forms/TfmSSetupIntra.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/MessageService.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <QVariantList>

namespace {

const QString kGenerovaniCaption = QStringLiteral("Generování záznamů");

QString textOf(TFTable &header, const char *name)
{
    return header.FieldByName(QLatin1String(name))->AsString();
}

bool hasRecord(TFTable &header)
{
    return header.Active() && !header.IsEmpty();
}

// Ends in Abort when there is no current header, so neither invoice command goes on with an empty
// document. The agenda is PF for a received invoice and VF for any other.
TIntraDocument invoiceDocument(TfmSFaktury &form)
{
    TFTable &header = form.Received() ? *form.dmS().taPrijateFaktH : *form.dmS().taVydaneFaktH;
    if (!hasRecord(header))
        Abort();
    return {form.Received() ? QStringLiteral("PF") : QStringLiteral("VF"), form.Received(), textOf(header, "DokladS"),
            header.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date()};
}

// One handler serves both commands, chosen by create. A form of another class or a window without
// a header record is left without a message.
void sklOperIntrastat(TForm &form, bool create)
{
    auto *window = dynamic_cast<TfmSklOper *>(&form);
    if (!window)
        return;
    TdmS &dm = window->dmS();
    TFTable &header = *dm.taSklOperH;
    if (!hasRecord(header))
        return;
    const QString typ = textOf(header, "TypDokladu");
    TIntraDocument document{QStringLiteral("SO"), typ == u"N", textOf(header, "DokladS"),
                            header.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date()};
    // Finding is decided before the type check below, so records can be looked up for a document
    // of any type, while making them needs N or R.
    if (!create) {
        FindIntrastatRecords(dm, document);
        return;
    }
    // only receipts and issues cross a border
    if (typ != u"N" && typ != u"R") {
        ShowInfoMsg(kGenerovaniCaption, QStringLiteral("Nebyly vygenerovány záznamy Intrastatu"));
        return;
    }
    CreateIntrastatRecords(dm, document, false);
}

} // namespace

void CreateIntrastatRecords(TdmS &dm, const TIntraDocument &document, bool sayCancelled)
{
    TIntraDefaults defaults;
    // Only a result of 1 counts as confirmed, so defaults is not used after any other way of
    // closing the dialog.
    const int confirmed =
        document.Arrival ? ShowSetupIntraDovoz(dm, defaults) : ShowSetupIntraVyvoz(dm, defaults);
    if (confirmed != 1) {
        if (sayCancelled)
            ShowInfoMsg(kGenerovaniCaption, QStringLiteral("Nebyly vygenerovány záznamy Intrastatu"));
        return;
    }
    // A refusal here is silent even when sayCancelled is true; that flag covers just the defaults
    // dialog.
    if (ShowInfoMsg(kGenerovaniCaption,
                    QStringLiteral("Chcete z dokladu vytvořit záznamy do Intrastatu. Původní záznamy budou přepsány"),
                    MB_YESNO) != IDYES)
        return;
    int made = 0;
    try {
        made = RegenerateIntrastatRecords(dm, document, defaults);
    } catch (const EAbort &) {
        // A quiet abort goes on to the caller instead of being shown in the error box below.
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(kGenerovaniCaption, e.Message());
        return;
    }
    if (made == 0)
        ShowInfoMsg(kGenerovaniCaption, QStringLiteral("Nejsou žádné záznamy k zápisu do Intrastatu"));
    else
        ShowInfoMsg(kGenerovaniCaption, QStringLiteral("Záznamy Intrastatu byly úspěšně vytvořeny"));
}

void FindIntrastatRecords(TdmS &dm, const TIntraDocument &document)
{
    TFTable &records = *dm.taIntra;
    // The keys are gathered first and the query goes out of scope with the inner block, before the
    // window is opened and its table moved.
    QVariantList keys;
    {
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT Klic FROM %1 WHERE Doklad = :doklad AND Source = :agenda AND Datum = :datum "
                                "ORDER BY Klic")
                     .arg(GetSqlTableName(records)));
        q.ParamByName(QStringLiteral("doklad")) = document.Doklad;
        q.ParamByName(QStringLiteral("agenda")) = document.Agenda;
        q.ParamByName(QStringLiteral("datum")) = document.Datum;
        for (q.Open(); !q.Eof(); q.Next())
            keys << q.Fields(0)->Value();
    }
    if (keys.isEmpty()) {
        ShowInfoMsg(QStringLiteral("Intrastat"), QStringLiteral("Záznamy Intrastau pro doklad nebyly nalezeny"));
        return;
    }
    TfmIntrastat *window = OpenIntrastat();
    if (!window)
        return;
    // Every record has to be on show before Locate runs, since a narrower node could hide some of
    // the keys.
    window->SelectAllNode();
    // ToggleCurrent flips a mark, so one left from earlier would be taken off instead of set.
    if (records.MarkedRows().Count() > 0)
        records.MarkedRows().Clear();
    for (const QVariant &key : keys)
        if (records.Locate(QStringLiteral("Klic"), key))
            records.MarkedRows().ToggleCurrent();
}

void RegisterIntrastatCommands()
{
    TStockFormServices::IntrastatZaznamy = sklOperIntrastat;
    TInvoiceFormLinks::FindIntrastat = [](TfmSFaktury &form) { FindIntrastatRecords(form.dmS(), invoiceDocument(form)); };
    TInvoiceFormLinks::CreateIntrastat = [](TfmSFaktury &form) {
        CreateIntrastatRecords(form.dmS(), invoiceDocument(form), true);
    };
}

// A slot added to the registration above has to be reset here as well.
void UnregisterIntrastatCommands()
{
    TStockFormServices::IntrastatZaznamy.Reset();
    TInvoiceFormLinks::FindIntrastat.Reset();
    TInvoiceFormLinks::CreateIntrastat.Reset();
}
