/*
 * Adds the invoice window's commands on the current invoice and carries out those that need more
 * than a single call. The same code serves received and issued invoices, with form.Received()
 * choosing the header table, the captions and the action names. Each command added directly here
 * is wrapped so that it does nothing without a current invoice. Three of the actions are kept, and
 * a menu that holds them enables or disables them by the header's fields each time it is about to
 * open.
 */
#include "stock/invoices/forms/InvoiceStockCommands.h"

#include "stock/DataModS.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/forms/InvoiceItemCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DataModC.h"
#include "ledger/forms/AccountingForms.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

TSlot<void(TfmSFaktury &, const QString &)> TInvoiceFormLinks::OpenSklOper{"TInvoiceFormLinks::OpenSklOper"};
TSlot<void(TfmSFaktury &, const QString &)> TInvoiceFormLinks::OpenObjednavka{"TInvoiceFormLinks::OpenObjednavka"};
TSlot<void(TfmSFaktury &)> TInvoiceFormLinks::FindIntrastat{"TInvoiceFormLinks::FindIntrastat"};
TSlot<void(TfmSFaktury &)> TInvoiceFormLinks::CreateIntrastat{"TInvoiceFormLinks::CreateIntrastat"};

namespace {

// Gives the live table, not a copy, so the helpers below read whatever record it stands on at that
// moment.
TFTable &invoiceHeader(TfmSFaktury &form)
{
    return form.Received() ? *form.dmS().taPrijateFaktH : *form.dmS().taVydaneFaktH;
}

QString agendaCaption(TfmSFaktury &form)
{
    return form.Received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

// A closed table counts as having no invoice, just like an empty one; Active is tested first, so
// IsEmpty is asked only of an open table.
bool hasInvoice(TfmSFaktury &form)
{
    TFTable &h = invoiceHeader(form);
    return h.Active() && !h.IsEmpty();
}

// Reads the current record, so callers make sure with hasInvoice that there is one.
QString headerText(TfmSFaktury &form, const char *name)
{
    return invoiceHeader(form).FieldByName(QLatin1String(name))->AsString();
}

// Only the states A and R count as posted; any other value, an empty one included, ends in the
// warning and the journal is not opened.
void openPosting(TfmSFaktury &form)
{
    const QString uctovano = headerText(form, "Uctovano");
    if (uctovano != u"A" && uctovano != u"R") {
        ShowWarningMsg(agendaCaption(form), QStringLiteral("Nelze otevřít zaúčtování. Doklad nebyl dosud zaúčtován."));
        return;
    }
    ShowDokladVDeniku(agendaCaption(form), headerText(form, "DoklSRada"), headerText(form, "DoklSCislo"), 0);
}

// The series and number are read before the other agenda opens, so the search uses the invoice the
// user started from. One warning covers three cases: no table, a closed table, and no record in
// which both fields match.
void openReceivable(TfmSFaktury &form)
{
    const QString rada = headerText(form, "DoklSRada"), cislo = headerText(form, "DoklSCislo");
    OpenCPZ();
    TFTable *pz = form.dm().taPZ;
    if (!pz || !pz->Active() ||
        !pz->Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}))
        ShowWarningMsg(agendaCaption(form), QStringLiteral("V agendě %1 není odpovídající záznam")
                                                .arg(QStringLiteral("Pohledávky a závazky")));
}

// The partner's receivables past their due date that are not paid.
void paymentDiscipline(TfmSFaktury &form)
{
    // A row of 1000 with 300 in Uhrazeno and nothing in Zalohy adds 700; COALESCE turns the
    // missing amount into 0, without which the whole row would drop out of the sum. A row paid in
    // full adds 0 and so needs no condition of its own. The comparison is strict, so a row due
    // today is not counted yet. When no row matches, SUM gives NULL, which converts to 0, and the
    // message shows 0,00.
    TdmS &dm = form.dmS();
    const double dluh =
        dm.dbS()
            ->SelectValue(QStringLiteral("SELECT SUM(Celkem - COALESCE(Uhrazeno, 0) - COALESCE(Zalohy, 0)) FROM %1 "
                                         "WHERE Firma = ? AND SmerPlatby = ? AND DatumSpl < ?")
                              .arg(GetSqlTableName(*form.dm().taPZ)),
                          {headerText(form, "Firma"), QStringLiteral("P"), QDate::currentDate()})
            .toDouble();
    ShowWarningMsg(form.Caption(),
                   QStringLiteral("Vybraná firma má dluh %1").arg(QLocale(QLocale::Czech).toString(dluh, 'f', 2)));
}

// The commands whose state follows the current invoice, updated whenever the functions menu opens.
struct TStates
{
    // The pointers are filled while the commands are being added; update uses all three without
    // testing them, so each must be set before the menu can open.
    QAction *Ukonceni = nullptr, *Skladovy = nullptr, *Objednavka = nullptr;
};

// The fields are read only when there is an invoice, because each condition starts with that test.
// Closing needs a document type accepted by IsTypDokladuFDJ and an invoice not closed yet; the
// other two commands need the number of the document they are to open.
void update(TfmSFaktury &form, const TStates &s)
{
    const bool invoice = hasInvoice(form);
    s.Ukonceni->setEnabled(invoice && IsTypDokladuFDJ(headerText(form, "TypDokladu")) &&
                           !invoiceHeader(form).FieldByName(QStringLiteral("Ukonceno"))->AsBoolean());
    s.Skladovy->setEnabled(invoice && !headerText(form, "DokladSkladu").isEmpty());
    s.Objednavka->setEnabled(invoice && !headerText(form, "Objednavka").isEmpty());
}

} // namespace

void AddInvoiceStockCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    TfmSFaktury *f = &form;
    // every command acts on the current invoice; without one there is nothing to act on
    const auto onInvoice = [f](std::function<void(TfmSFaktury &)> run) {
        // The test runs when the command is started, not when it is added, because a shortcut can
        // start it without the menu having opened and refreshed the states.
        return [f, run] {
            if (hasInvoice(*f))
                run(*f);
        };
    };
    // Posting and unposting are one form method told apart by the letter: A posts, N takes the
    // posting back.
    add("miZauctovat", QStringLiteral("&Zaúčtovat"), QStringLiteral("Zaúčtovat doklad do deníku"),
        onInvoice([](TfmSFaktury &form) { form.Zauctovat(false, QStringLiteral("A")); }), {});
    add("miZrusZauct", QStringLiteral("Z&rušit zaúčtování"), QStringLiteral("Zrušit zaúčtování dokladu"),
        onInvoice([](TfmSFaktury &form) { form.Zauctovat(false, QStringLiteral("N")); }), {});
    add("miOtevriZauct", QStringLiteral("&Otevřít zaúčtování"), QStringLiteral("Otevřít deník se zaúčtováním dokladu"),
        onInvoice(openPosting), QKeySequence(Qt::CTRL | Qt::Key_F7));
    add("miOtevriPZ", QStringLiteral("O&tevřít závazky a pohledávky"),
        QStringLiteral("Otevřít pohledávku nebo závazek dokladu"), onInvoice(openReceivable),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
    // The struct must be complete before the connection at the end of this method, which takes a
    // copy of it.
    TStates states;
    states.Skladovy = add(
        form.Received() ? "miPrijemka" : "miVydejka",
        form.Received() ? QStringLiteral("Otevřít skladovou příjemku") : QStringLiteral("Otevřít skladovou výdejku"),
        QStringLiteral("Otevřít skladový doklad faktury"),
        onInvoice([](TfmSFaktury &form) { TInvoiceFormLinks::OpenSklOper(form, headerText(form, "DokladSkladu")); }),
        {});
    states.Objednavka = add(
        "miOpenObjedn", QStringLiteral("Otevřít objednávku"), QStringLiteral("Otevřít objednávku faktury"),
        onInvoice([](TfmSFaktury &form) { TInvoiceFormLinks::OpenObjednavka(form, headerText(form, "Objednavka")); }),
        {});
    states.Ukonceni = add("miUkonceni", QStringLiteral("Ukončit doklad"),
                          form.Received() ? QStringLiteral("Ukončit doklad a vytvořit skladovou příjemku")
                                          : QStringLiteral("Ukončit doklad a vytvořit skladovou výdejku"),
                          onInvoice([](TfmSFaktury &form) {
                              // CloseFaktura is given the data module and not the window, so it
                              // has to be told which side's invoice to close.
                              CloseFaktura(form.dmS(), form.Received() ? TInvoiceSide::Received
                                                                       : TInvoiceSide::Issued);
                          }),
                          QKeySequence(Qt::CTRL | Qt::Key_F9));
    // This action is not kept: it needs nothing beyond a current invoice, which the wrapper
    // checks.
    if (!form.Received())
        add("miKazenPlateb", QStringLiteral("Platební &kázeň firmy"),
            QStringLiteral("Dluh odběratele po splatnosti"), onInvoice(paymentDiscipline), {});
    AddInvoiceItemCommands(form, add);
    add("miFindIntrastat", QStringLiteral("Nalezení záznamů Intrastatu"),
        QStringLiteral("Označit záznamy Intrastatu dokladu"),
        onInvoice([](TfmSFaktury &form) { TInvoiceFormLinks::FindIntrastat(form); }), {});
    add("miCreateIntrastat", QStringLiteral("Vytvoření záznamů Intrastatu"),
        QStringLiteral("Vytvořit záznamy Intrastatu z dokladu"),
        onInvoice([](TfmSFaktury &form) { TInvoiceFormLinks::CreateIntrastat(form); }), {});
    // Add returns only the action, so the menu is found through the objects the action was put
    // into. One action is enough to find it, and update then sets all three. The connection ends
    // with the form, and the states are captured by value because the local struct is gone by the
    // time a menu opens.
    for (QObject *owner : states.Ukonceni->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, states] { update(*f, states); });
}
