/*
 * Carries out the item commands of the invoice window: serial numbers, a price-list card from an
 * item, and items copied from a received invoice. The window's header and items tables hold the
 * current record, and every command reads its input from them. Serial numbers and copying first
 * post pending edits, because they refer to stored records, while the card command works on the
 * unsaved item. Menu openings refresh which actions are enabled, and the commands check their main
 * conditions again when run.
 */
#include "stock/invoices/forms/InvoiceItemCommands.h"

#include "stock/DataModS.h"
#include "stock/forms/SerialNumbersDialog.h"
#include "stock/invoices/ReceivedItemsCopy.h"
#include "stock/invoices/forms/TfmSFaktury.h"
#include "stock/rules/PriceListInsert.h"
#include "stock/serials/SerialEntry.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

#include <QAction>
#include <QMenu>

namespace {

QString itemText(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsString();
}

double itemNumber(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsFloat();
}

QString itemAgendaCaption(const TfmSFaktury &form)
{
    return form.Received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

// Both tables must be open and have a row; the commands read fields of the current records only
// after this test.
bool onItem(TfmSFaktury &form)
{
    TFTable &h = form.Header();
    TFTable &p = form.Items();
    return h.Active() && !h.IsEmpty() && p.Active() && !p.IsEmpty();
}

// The grid pointer is tested first, so a window without the grid counts as not focused.
bool itemsGridFocused(TfmSFaktury &form)
{
    return form.FDBGrid2 && form.FDBGrid2->hasFocus();
}

// The focus and row tests come first, so the item's fields are read only when there is a current
// item. The card and quantity conditions are the same as those the command applies.
bool serialsOffered(TfmSFaktury &form)
{
    return itemsGridFocused(form) && onItem(form) && !itemText(form.Items(), "PolozkaSkladu").trimmed().isEmpty() &&
           itemNumber(form.Items(), "Mnozstvi") > 0;
}

// Text made of spaces alone counts as missing. Unit, barcode and price are not required here.
bool cardFieldsFilled(TFTable &p)
{
    for (const char *name : {"Sklad", "PolozkaSkladu", "Text", "TypPolozky"})
        if (itemText(p, name).trimmed().isEmpty())
            return false;
    return true;
}

// The series of the agenda, by code and name; empty when none is chosen.
QString selectRadaAgendy(TdmS &dm, const QString &caption, const QString &agenda)
{
    TFTable &rady = *dm.dmL().taDoklRady;
    QVariantList row;
    // Only the table name is put into the SQL text; the agenda goes in as a parameter. The series
    // code has to stay the first column, since the result is read from position 0.
    if (!SelectQueryRecord(caption, *dm.dbS(),
                           QStringLiteral("SELECT Rada, Nazev FROM %1 WHERE Agenda = :Agenda ORDER BY Rada")
                               .arg(GetSqlTableName(rady)),
                           {{QStringLiteral("Agenda"), agenda}}, {&rady}, false, row))
        return {};
    return row.value(0).toString();
}

// A received invoice of the series, the newest first; empty when none is chosen.
QString selectPrijataFaktura(TdmS &dm, const QString &caption, const QString &rada)
{
    TFTable &faktury = *dm.taPrijateFaktH;
    QVariantList row;
    // DokladS must stay the first selected column: it is the value returned, and the caller splits
    // it into series and number.
    if (!SelectQueryRecord(caption, *dm.dbS(),
                           QStringLiteral("SELECT DokladS, KdyVyhotUD, VarSym, Druh, Text, CelkemVlastni FROM %1 "
                                          "WHERE DoklSRada = :Rada ORDER BY DokladS DESC")
                               .arg(GetSqlTableName(faktury)),
                           {{QStringLiteral("Rada"), rada}}, {&faktury}, false, row))
        return {};
    return row.value(0).toString();
}

} // namespace

void ZadaniVyrobnichCiselFaktury(TfmSFaktury &form)
{
    if (!onItem(form))
        return;
    // what the user typed is saved first, so that the numbers name a stored item
    if (IsEditing(form.Items()))
        form.Items().Post();
    TFTable &h = form.Header();
    TFTable &p = form.Items();
    // Tested after posting, so the values judged are those of the record as it stands then. A
    // blank card code or a quantity of zero or less ends the command without a message.
    if (itemText(p, "PolozkaSkladu").trimmed().isEmpty() || itemNumber(p, "Mnozstvi") <= 0)
        return;
    TVyrCislaPolozky polozka;
    // The direction follows the window: true for received invoices, false for issued ones.
    polozka.Prijem = form.Received();
    polozka.Sklad = itemText(p, "Sklad");
    polozka.PolozkaSkladu = itemText(p, "PolozkaSkladu");
    // The item's key, together with the agenda, series and number below, ties the serial numbers
    // to this one item. The key is read after the post above, when the item is already stored.
    polozka.KlicPol = p.FieldByName(QStringLiteral("Klic"))->AsInteger();
    polozka.Agenda = itemText(h, "Agenda");
    polozka.DoklRada = itemText(h, "DoklSRada");
    polozka.DoklCislo = itemText(h, "DoklSCislo");
    polozka.Datum = h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date();
    ZadaniVyrobnichCiselPolozky(form.dmS(), polozka,
                                PocetVyrobnichCisel(itemNumber(p, "Mnozstvi"), itemNumber(p, "ZaklJednVJedn")));
}

// Reads the item without posting it, then checks the required fields and that the card's key is
// free before inserting. Each way out after the first test tells the user the outcome.
void KartaCenikuZPolozky(TfmSFaktury &form)
{
    // the item as typed: an item naming a card that is not there yet cannot be saved before the card is
    if (!onItem(form))
        return;
    TFTable &h = form.Header();
    TFTable &p = form.Items();
    const QString caption = itemAgendaCaption(form);
    if (!cardFieldsFilled(p)) {
        ShowErrorMsg(caption, QStringLiteral("Nejsou vyplněny potřebné údaje pro zápis do ceníku."));
        return;
    }
    TdmS &dm = form.dmS();
    // Warehouse and item code together are the key, so the same code in another warehouse does not
    // block the new card.
    if (RowExists(*dm.taCenik, {QStringLiteral("Sklad"), QStringLiteral("PolozkaSkladu")},
                  {itemText(p, "Sklad"), itemText(p, "PolozkaSkladu")})) {
        ShowInfoMsg(caption, QStringLiteral("Položka již existuje v ceníku, změňte označení skladové položky."));
        return;
    }
    TNovaPolozkaCeniku karta;
    // The agenda and the partner come from the header, everything else from the item.
    karta.Agenda = itemText(h, "Agenda");
    karta.Sklad = itemText(p, "Sklad");
    karta.PolozkaSkladu = itemText(p, "PolozkaSkladu");
    karta.CarovyKod = itemText(p, "CarovyKod");
    karta.Nazev = itemText(p, "Text");
    karta.TypPolozky = itemText(p, "TypPolozky");
    karta.Jednotka = itemText(p, "Jednotka");
    // The item's unit price is taken as the purchase price on both sides, issued invoices
    // included.
    karta.NakupniCena = itemNumber(p, "JednCena");
    karta.SazbaDPHn = itemNumber(p, "SazbaDPH");
    // An item has one VAT rate, so the card gets it in both rate fields.
    karta.SazbaDPHp = karta.SazbaDPHn;
    karta.Firma = itemText(h, "Firma");
    karta.FirmaNazev = itemText(h, "FirmaNazev");
    QString error;
    // The reason is added on its own line only when the insert supplied one, so the message has no
    // empty line at its end.
    if (InsertCenikPolozka(dm, karta, error))
        ShowInfoMsg(caption, QStringLiteral("Položka byla vytvořena v ceníku"));
    else
        ShowErrorMsg(caption, QStringLiteral("Nepodařilo se zapsat do ceníku. Vytvořte skladovou položku ručně.") +
                                  (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
}

// Runs as a chain of choices: a received series, then an invoice of it, then the copy. Cancelling
// either choice ends the command with a message, and nothing is copied. Pending edits have been
// posted by then and stay stored.
void NacteniPolozekPrijateFaktury(TfmSFaktury &form)
{
    TFTable &h = form.Header();
    // Loading items applies to issued invoices alone, so the received window leaves here even if
    // the command is called directly.
    if (form.Received() || !h.Active() || h.IsEmpty())
        return;
    // the items join a stored invoice
    if (IsEditing(form.Items()))
        form.Items().Post();
    if (IsEditing(h))
        h.Post();
    TdmS &dm = form.dmS();
    const QString caption = itemAgendaCaption(form);
    const QString rada = selectRadaAgendy(dm, QStringLiteral("Vyberte řadu dokladů"), QStringLiteral("PF"));
    if (rada.isEmpty()) {
        ShowInfoMsg(caption, QStringLiteral("Nebyla vybrána řada přijatých faktur.\r\nOperace byla přerušena"));
        return;
    }
    const QString doklad =
        selectPrijataFaktura(dm, QStringLiteral("Vyberte přijatou fakturu pro přenos položek"), rada);
    if (doklad.isEmpty()) {
        ShowInfoMsg(caption, QStringLiteral("Nebyla vybrána přijatá faktura.\r\nOperace byla přerušena"));
        return;
    }
    QString dRada, dCislo;
    // The choice returns the whole document identifier, whereas the copy takes series and number
    // separately.
    SplitDoklad(dm.dmL(), doklad, dRada, dCislo);
    QString error;
    // The arguments name the source alone. The target is not passed, so the header should stay on
    // the intended invoice up to this call.
    if (!CopyPrijateFaktPDoVydane(dm, dRada, dCislo, error)) {
        ShowErrorMsg(caption, QStringLiteral("Přenos položek se nepodařil.\n") + error);
        return;
    }
    ShowInfoMsg(caption, QStringLiteral("Přenos položek byl proveden"));
}

void AddInvoiceItemCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    TfmSFaktury *f = &form;
    // The same command has a different action name and caption on each side, but one handler and
    // one shortcut, Ctrl+D.
    QAction *karta = add(form.Received() ? "miPrenosCenik" : "miCreateSklPol",
                         form.Received() ? QStringLiteral("Přenést do ceníku")
                                         : QStringLiteral("Vytvořit novou položku v ceníku"),
                         QStringLiteral("Vytvořit kartu ceníku z aktuální položky faktury"),
                         [f] { KartaCenikuZPolozky(*f); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction *vyrCis = add("miVyrCis", QStringLiteral("Zadání výrobních čísel"),
                          QStringLiteral("Zadání výrobních čísel položky"), [f] { ZadaniVyrobnichCiselFaktury(*f); },
                          {});
    // Stays null on received invoices, and the menu handler below tests it for that reason.
    QAction *nacteni = nullptr;
    if (!form.Received())
        nacteni = add("miNacteniPolozekPF", QStringLiteral("Načtení položek přijaté faktury"),
                      QStringLiteral("Přidat do faktury položky vybrané přijaté faktury"),
                      [f] { NacteniPolozekPrijateFaktury(*f); }, {});
    // One handler refreshes all the actions, attached to the menus that hold the card action.
    for (QObject *owner : karta->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, karta, vyrCis, nacteni] {
                // The field test comes last because it reads the current item, which exists only
                // if the test before it holds. Enabling reflects the moment the menu opened, so
                // the commands cannot rely on it alone.
                karta->setEnabled(itemsGridFocused(*f) && onItem(*f) && cardFieldsFilled(f->Items()));
                vyrCis->setEnabled(serialsOffered(*f));
                if (nacteni)
                    nacteni->setEnabled(itemsGridFocused(*f) && f->Header().Active() && !f->Header().IsEmpty());
            });
}
