/*
 * Runs the window for stock operations on top of the shared document frame, adding its own
 * columns, header editor, menu commands and field help. The header and item tables belong to the
 * stock data module; the window reads their current record to decide which groups show, which
 * commands are enabled and how rows are coloured. Moving to another header record re-runs the
 * transfer and posting rules, while changes to single fields feed an entry memory that later
 * supplies defaults for new rows. The constructor must build the header editor before it hooks up
 * defaults, because the hooks go onto the edits found there. Two free functions bring a window to
 * a given document, one for other windows to call and one shared with the invoice command.
 */
#include "stock/forms/TfmSklOper.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/forms/SklOperItemChoices.h"
#include "stock/forms/SklOperSerialNumbers.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockModule.h"
#include "stock/forms/TfmSObjednavky.h"
#include "stock/invoices/forms/InvoiceItemChoices.h"
#include "stock/invoices/forms/InvoiceItemStock.h"
#include "stock/invoices/forms/InvoicePartnerCommands.h"
#include "stock/operations/SklOperHeaderRules.h"
#include "stock/operations/SklOperTemplates.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/LedgerForms.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Describes the stock tables to the base frame, which receives this before the rest of the window
// is built. SourceOf keeps a reference to the stock module, so the module has to outlive the
// window. The series and number fields named here are the same pair that openSklOperDocument
// locates by.
TfmCDoklad::TSetup sklOperSetup(TdmS &stock)
{
    return TfmCDoklad::TSetup{
        .Header = stock.taSklOperH,
        .Items = stock.taSklOperP,
        .Agenda = QStringLiteral("SO"),
        .Entity = kEntitySklOper,
        .DateField = QStringLiteral("KdyUskutUP"),
        .Tabs = {{QStringLiteral("&Seznam"), -1},
                 {QStringLiteral("&Položky"), 0},
                 {QStringLiteral("Položky &všech dokladů"), 2}},
        .SourceOf = [&stock](const TFTable *table) { return stock.DataSourceOf(table); },
        .RadaField = QStringLiteral("DoklSRada"),
        .CisloField = QStringLiteral("DoklSCislo")};
}

const QString kSklOperCaption = QStringLiteral("Skladové operace");

} // namespace

TfmSklOper::TfmSklOper(TdmC &accounting, TdmS &stock, QWidget *parent)
    : TfmCDoklad(accounting, sklOperSetup(stock), parent)
    , m_stock(stock)
{
    setObjectName(QStringLiteral("fmSklOper"));
    SetCaption(kSklOperCaption);
    TabSet1->setToolTip(QStringLiteral("Záložku lze přepnout také poklepáním myší na tabulku nebo klávesou F7"));
    AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                 {"KdyUskutUP", "Datum", 75},
                                 {"Text", "Text", 200},
                                 {"CelkemVlastni", "Celkem", 90},
                                 {"Stredisko", "Středisko", 70},
                                 {"Vykon", "Výkon", 70},
                                 {"Zakazka", "Zakázka", 70},
                                 {"FirmaNazev", "Firma", 160}});
    // The warehouse heads the item: the card is found by warehouse and item code.
    AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                 {"PolozkaSkladu", "Položka", 100},
                                 {"Text", "Text", 200},
                                 {"Mnozstvi", "Množství", 75},
                                 {"Pohyb", "Pohyb", 50},
                                 {"Jednotka", "Jedn.", 45},
                                 {"JednCena", "Cena", 85},
                                 {"caCelkem", "Celkem", 90}});
    // Creates the groups that the transfer and posting rules show and hide; until then their
    // pointers are null and both rules return at once.
    buildHeaderEditor();
    // Has to follow buildHeaderEditor: it walks the edits already present in the detail panel, and
    // an edit added later would get no default handler.
    bindDefaults();

    AddCommand(
        "miChangeGrid", QStringLiteral("&Přepnout seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddCommandSeparator();
    AddCommand("miFaktura", QStringLiteral("Otevřít fakturu"), QStringLiteral("Otevřít fakturu, ze které doklad vznikl"),
               [this] { OpenFaktura(); });
    AddCommand("miOpenObjedn", QStringLiteral("Otevřít objednávku"),
               QStringLiteral("Otevřít objednávku, ze které doklad vznikl"), [this] { OpenObjednavka(); });
    AddCommand("miZapisFirmu", QStringLiteral("Přenést firmu do adresáře"),
               QStringLiteral("Založit v adresáři nový záznam s údaji firmy dokladu"), [this] { ZapisFirmu(); });
    AddCommand("miVyrCis", QStringLiteral("Zadání výrobních čísel"), QStringLiteral("Zadání výrobních čísel položky"),
               [this] { ZadaniVyrobnichCisel(*this); });
    AddCommandSeparator();
    AddCommand("miAktualizDleFakt", QStringLiteral("Aktualizace pohybů podle faktur"),
               QStringLiteral("Aktualizace skladových operací podle faktur"),
               [this] { TStockFormServices::AktualizaceDleFaktur(*this); });
    AddCommand("miInventura", QStringLiteral("Vytvoření inventury"), QStringLiteral("Vytvoření inventury"),
               [this] { TStockFormServices::VytvoreniInventury(*this); });
    // Finding and creating Intrastat records share one service; the last argument chooses, false
    // to find and true to create.
    AddCommand("miFindIntrastat", QStringLiteral("Nalezení záznamů Intrastatu"),
               QStringLiteral("Nalezení záznamů Intrastatu dokladu"),
               [this] { TStockFormServices::IntrastatZaznamy(*this, false); });
    AddCommand("miIntrastat", QStringLiteral("Vytvoření záznamů Intrastatu"),
               QStringLiteral("Vytvoření záznamů Intrastatu z dokladu"),
               [this] { TStockFormServices::IntrastatZaznamy(*this, true); });

    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

// Lets the frame finish its own creation first, then stops if the household check closes the
// window, so neither size nor rules are applied to a window that is going away. Otherwise both
// rules run once here to match the groups to the record the window opens on.
void TfmSklOper::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    if (CloseInHousehold(true))
        return;
    ApplyDefaultSize(230, 1040);
    applyTransferRule();
    applyPostingRule();
}

// Repeats the posting rule alone, since that one depends on the company's stock method; the
// transfer rule reads nothing but the current operation.
void TfmSklOper::OnFirmaSettingsChanged()
{
    TfmCDoklad::OnFirmaSettingsChanged();
    applyPostingRule();
}

// The household check comes before the base call here, unlike at creation, so a window that closes
// for the new company does not go through the frame's company change. Both rules then run again,
// as the company and the current record may both differ.
void TfmSklOper::OnFirmaChanged()
{
    if (CloseInHousehold(false))
        return;
    TfmCDoklad::OnFirmaChanged();
    applyTransferRule();
    applyPostingRule();
}

void TfmSklOper::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCDoklad::NotifyAfterScroll(dataSet);
    // The rules read header fields only, so moving between items leaves the groups as they are.
    if (&dataSet == &Header()) {
        applyTransferRule();
        applyPostingRule();
    }
}

// Passes each single-field change on to the entry memory, marked as a header or an item value. The
// two are kept apart by the flag because names such as Sklad and Text occur in both tables.
void TfmSklOper::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmCDoklad::NotifyDataChange(sender, field);
    // Without a field there is no single value to remember, so a notice about the record as a
    // whole ends here.
    if (!field)
        return;
    if (field->DataSet() == &Header())
        m_memory.Capture(*field, false);
    else if (field->DataSet() == &Items())
        m_memory.Capture(*field, true);
}

void TfmSklOper::LoadFromIni(TExIniFile &ini)
{
    TfmCDoklad::LoadFromIni(ini);
    // The memory is stored under the window's own ini section, and SaveToIni must use the same
    // section for the values to come back at the next start.
    m_memory.Load(ini, GetIniSection());
}

void TfmSklOper::SaveToIni(TExIniFile &ini)
{
    TfmCDoklad::SaveToIni(ini);
    m_memory.Save(ini, GetIniSection());
}

// Tries the possible helpers in order: the list of all documents' items gets a message, the item
// grid its stock choices, and whatever remains goes to the frame. Returning true means the request
// is dealt with, so the frame's helper is not started as well.
bool TfmSklOper::ExecFieldAssist()
{
    if (ActiveControl() == FDBGrid2 && Tab() == 2) {
        ShowInfoMsg(kSklOperCaption, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
        return true;
    }
    TField *field = GetActiveField();
    if (ActiveControl() == FDBGrid2 && field && field->DataSet() == &Items() && itemFieldAssist(*field))
        return true;
    return TfmCDoklad::ExecFieldAssist();
}

// Offers a choice from the stock card for the item's unit or price, or shows stock figures for its
// quantity. True means the field was handled here, even when the user picked nothing; false sends
// the request on to the frame. Unit and price need an item code first, as the card is looked up by
// warehouse and code.
bool TfmSklOper::itemFieldAssist(TField &field)
{
    TFTable &items = Items();
    const QString sklad = items.FieldByName(QStringLiteral("Sklad"))->AsString();
    const QString polozka = items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString();
    const auto set = [&items](const char *name, const QVariant &value) {
        // Opens the record for editing only when it is not being edited or inserted already, so a
        // choice made in a new row goes into that row. The value is left unposted.
        if (items.State() != dsEdit && items.State() != dsInsert)
            items.Edit();
        items.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    if (field.FieldName() == u"Jednotka" && !polozka.isEmpty()) {
        // An empty unit means nothing was chosen, and the item keeps the unit it has.
        if (const QString unit = ChooseJednotka(m_stock, sklad, polozka); !unit.isEmpty())
            set("Jednotka", unit);
        return true;
    }
    if (field.FieldName() == u"JednCena" && !polozka.isEmpty()) {
        // The item's own unit factor goes to the price chooser along with the card. A result of 0
        // counts as no choice, so a zero price cannot be entered this way.
        const double perUnit = items.FieldByName(QStringLiteral("ZaklJednVJedn"))->AsFloat();
        if (const double price = ChooseSklOperCena(m_stock, sklad, polozka, perUnit); price != 0)
            set("JednCena", price);
        return true;
    }
    // Stock figures are shown for items with Odepisovat set. For others the method falls through
    // to false and the quantity gets the frame's usual help.
    if (field.FieldName() == u"Mnozstvi" && items.FieldByName(QStringLiteral("Odepisovat"))->AsBoolean()) {
        ShowStavSkladu(m_stock, sklad, polozka);
        return true;
    }
    return false;
}

// Routes the default request of both grids and the header edits into fillDefault. The flag tells
// it which table the field belongs to: true for the item grid, false for the list and the edits in
// the detail panel.
void TfmSklOper::bindDefaults()
{
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { fillDefault(field, false); };
    FDBGrid2->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { fillDefault(field, true); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { fillDefault(field, false); };
}

// Looks for a default in turn: the entry memory, then for a header the stock rules, then the
// header's division fields. The first source that gives a value wins. No value at all leaves the
// field alone, while a value that is present but empty clears it, so the two cases must stay
// distinct.
void TfmSklOper::fillDefault(TField &field, bool item)
{
    QString onlySklad;
    if (item && field.FieldName().compare(QLatin1String("Sklad"), Qt::CaseInsensitive) == 0) {
        const QString table = GetSqlTableName(*m_stock.taSklady);
        // A company with exactly one warehouse has its code read and handed to the memory. With
        // two or more, onlySklad stays empty and a remembered code has to pass the existence test
        // below; a code just read from the table needs no such test.
        if (m_stock.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 1)
            onlySklad = m_stock.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(table)).toString();
    }
    std::optional<QVariant> value = m_memory.Default(field.FieldName(), item, onlySklad);
    // a warehouse remembered from elsewhere, or the first start's "00000", is offered only while it exists
    if (item && onlySklad.isEmpty() && value &&
        field.FieldName().compare(QLatin1String("Sklad"), Qt::CaseInsensitive) == 0 &&
        m_stock.dbS()
            ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sklad = ?").arg(GetSqlTableName(*m_stock.taSklady)),
                          {value->toString()})
                .toInt() == 0)
        return;
    // Header fields ask the stock module's rules when the memory has nothing. Items skip this step
    // and can still take their division from the header.
    if (!value && !item && m_stock.SklOperHeaders())
        value = m_stock.SklOperHeaders()->GetSklOperHDefaultValue(field);
    // Gives a new item the division of its document: with Stredisko 100 in the header, the item's
    // Stredisko becomes 100. A blank header field still counts as a found value, so it clears the
    // item's field instead of leaving it. Field names are compared without regard to case.
    if (!value && Header().Active())
        for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
            if (field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                value = Header().FieldByName(QLatin1String(name))->Value();
    if (!value)
        return;
    // Invalid, null and empty-string defaults all end as a cleared field, so no empty text is
    // stored in place of a null. A default equal to the present value is not written again.
    if (!value->isValid() || value->isNull() || (value->typeId() == QMetaType::QString && value->toString().isEmpty()))
        field.Clear();
    else if (*value != field.Value())
        field.SetValue(*value);
}

// Adds strike-out and red text to whatever colours the frame has set. The dataset stands on one
// record while the grid paints many rows, so flags of the current row are read directly and those
// of other rows through TestRecord at their position.
void TfmSklOper::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TfmCDoklad::DoGridCalcCellColor(grid, dataRow, selected, colors);
    if (&grid != FDBGrid1 && &grid != FDBGrid2)
        return;
    TFTable &rows = &grid == FDBGrid1 ? Header() : Items();
    if (!rows.Active() || rows.IsEmpty())
        return;
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    // A negative position has no record to look up, so such a row is treated as the current one
    // and reads the fields as they stand.
    const bool current = position < 0 || rows.BookmarkAt(position) == rows.GetBookmark();
    const auto flag = [](TFTable &table, const char *name) {
        // A table without the field counts as flag not set, so the same helper serves headers and
        // items.
        const TField *f = table.FindField(QLatin1String(name));
        return f && f->AsBoolean();
    };
    const bool stornovano = current ? flag(rows, "Stornovano") : rows.TestRecord(position, [&] { return flag(rows, "Stornovano"); });
    // Set before the early return below, so a cancelled row stays struck out even while selected.
    // Red text is skipped for selected rows, and for every row while a new header is being
    // inserted.
    colors.Font.setStrikeOut(stornovano);
    if (selected || Header().State() == dsInsert)
        return;
    // the items belong to the current document: its state colours them all
    const bool rozpracovano = &grid == FDBGrid2 || current
                                  ? flag(Header(), "Rozpracovano")
                                  : Header().TestRecord(position, [&] { return flag(Header(), "Rozpracovano"); });
    if (rozpracovano)
        colors.Text = QColor(Qt::red);
}

// The posting of method A is shown only where the company's stock is posted by it; an operation with items
// takes its mark from them.
void TfmSklOper::applyPostingRule()
{
    if (!m_uctovaniA)
        return;
    // The order of the tests matters: the company is asked for its accounting type only once one
    // is known to be open.
    m_uctovaniA->setVisible(IsFirmaOpen() && CurrentFirma()->IsPU() && GetMetodaSkladu() == u"A");
    // The mark can be edited by hand only while the operation has no items. With PocetPolozek 0
    // the field is enabled, with 3 it is disabled; with the header table closed it is enabled too.
    if (auto *uctovano = findChild<QWidget *>(QStringLiteral("fedUctovano")))
        uctovano->setEnabled(!Header().Active() || Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() <= 0);
}

// Swaps the partner group for the target warehouse by the Prevod flag, so exactly one of the two
// is shown. With the header table closed the groups keep their last state.
void TfmSklOper::applyTransferRule()
{
    if (!m_firma || !m_sklad || !Header().Active())
        return;
    const bool prevod = Header().FieldByName(QStringLiteral("Prevod"))->AsBoolean();
    m_firma->setVisible(!prevod);
    m_sklad->setVisible(prevod);
}

// Enables the window's commands from the current operation after the frame has set its own. With
// no current record the commands tied to the header are all disabled.
void TfmSklOper::UpdateMenuItems()
{
    TfmCDoklad::UpdateMenuItems();
    const bool active = Header().Active() && !Header().IsEmpty();
    // Blanks do not count as content: a Faktura holding just spaces leaves the invoice command
    // disabled.
    const auto filled = [&](const char *field) {
        return active && !Header().FieldByName(QLatin1String(field))->AsString().trimmed().isEmpty();
    };
    const auto set = [this](const char *name, bool enabled, bool visible = true) {
        // Commands are found by object name, so the names used below must match those given to
        // AddCommand in the constructor. A name that is not found is passed over silently.
        if (QAction *action = findChild<QAction *>(QLatin1String(name))) {
            action->setEnabled(enabled);
            action->setVisible(visible);
        }
    };
    // The Intrastat commands are hidden, not just disabled, unless the company record is open, has
    // the Intrastat field and has it switched on.
    const TField *setting =
        m_stock.dmL().taFirma->Active() ? m_stock.dmL().taFirma->FindField(QStringLiteral("Intrastat")) : nullptr;
    const bool intrastat = setting && setting->AsBoolean();
    set("miFaktura", filled("Faktura"));
    set("miOpenObjedn", filled("Objednavka"));
    // a firm goes to the address book while it has no code there yet but has an address
    set("miZapisFirmu", active && !filled("Firma") && filled("FirmaPSC"));
    set("miVyrCis", VyrobniCislaNabidnuta(*this));
    set("miFindIntrastat", active, intrastat);
    set("miIntrastat", active, intrastat);
}

namespace {

// Opens the window by its opener and stands on the document of Designation there, all series shown.
void openSklOperDocument(TdmS &dm, TfmCDoklad *form, TFTable &header, const QString &designation)
{
    // SplitDoklad fills these two from the designation; the search needs both, because a document
    // is identified here by its series together with its number.
    QString rada;
    QString cislo;
    SplitDoklad(dm.dmL(), designation, rada, cislo);
    // The first navigator node is selected before the search, so that a series chosen earlier does
    // not hide the wanted document from Locate. Without a window this step is skipped and the
    // search still runs on the table.
    if (form)
        if (QTreeWidgetItem *root = form->twNavig->FirstNode())
            form->twNavig->setCurrentItem(root);
    if (!header.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}))
        Messages().Show({MessageKind::Warning, kSklOperCaption,
                         QStringLiteral("Odpovídající doklad %1 nebyl nalezen.").arg(designation),
                         MB_OK | MB_ICONWARNING});
}

} // namespace

// Opens the window first and then looks it up by class name, since the opener hands back nothing
// to work with. If no such window is found, the call ends without a message.
void OpenSklOperAtDoklad(const QString &designation)
{
    OpenSklOper();
    if (auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper"))))
        openSklOperDocument(form->dmS(), form, form->Header(), designation);
}

// Picks the invoice side by the Prijem flag: a receipt leads to received invoices, any other
// operation to issued ones. The window class and the header table are chosen by the same flag and
// must stay paired, or the search would run in a table the opened window does not show.
void TfmSklOper::OpenFaktura()
{
    if (!Header().Active() || Header().IsEmpty())
        return;
    const QString faktura = Header().FieldByName(QStringLiteral("Faktura"))->AsString();
    const bool prijem = Header().FieldByName(QStringLiteral("Prijem"))->AsBoolean();
    const QString className = prijem ? QStringLiteral("TfmSPrijateDokl") : QStringLiteral("TfmSVydaneDokl");
    OpenLForm(className);
    openSklOperDocument(m_stock, qobject_cast<TfmCDoklad *>(FindLForm(className)),
                 prijem ? *m_stock.taPrijateFaktH : *m_stock.taVydaneFaktH, faktura);
}

void TfmSklOper::OpenObjednavka()
{
    if (!Header().Active() || Header().IsEmpty())
        return;
    OpenSObjednavkyAtDoklad(Header().FieldByName(QStringLiteral("Objednavka"))->AsString());
}

void TfmSklOper::ZapisFirmu()
{
    if (Header().Active() && !Header().IsEmpty())
        AddressFromDocument(m_stock, Header());
}

// Builds the groups of the header editor side by side, all bound to the header's data source. The
// object names matter beyond this method: the posting rule finds fedUctovano by name, and the loop
// at the end finds the read-only fields the same way.
void TfmSklOper::buildHeaderEditor()
{
    TDataSource *source = SourceOf(Header());
    const TStandardPage standard = AddStandardPage(DetailPanel());
    QWidget *detail = standard.Page;
    QHBoxLayout *outer = standard.Row;

    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Doklad "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladS", "DokladS"}, {"dbtCaTypDokladu", "caNazevOperace"}});
    left.Row(QStringLiteral("&Datum"), {{"fedDatum", "KdyUskutUP"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Check("fdbchkStornovano", QStringLiteral("Stornováno"), "Stornovano");
    left.Row(QStringLiteral("Členění"), {{"fedStred", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakaz", "Zakazka"}});
    left.Row(QStringLiteral("Objednávka"), {{"fedObjednavka", "Objednavka"}});
    left.Row(QStringLiteral("Faktura"), {{"fedFaktura", "Faktura"}});
    outer->addWidget(doklad, 3);

    // The partner and target warehouse groups get the same stretch of 3 and stand next to each
    // other, so when the transfer rule swaps them the row keeps its proportions.
    m_firma = EditorGroup(detail, QStringLiteral(" Firma "), "paFirma");
    TEditorRows partner(m_firma, source);
    partner.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}});
    partner.Row(QStringLiteral("Název"), {{"fedFirmaNazev", "FirmaNazev"}});
    partner.Row(QStringLiteral("Jméno"), {{"fedFirmaJmeno", "FirmaJmeno"}, {"fedFirmaOddeleni", "FirmaOddeleni"}});
    partner.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    partner.Row(QStringLiteral("PSČ, místo"), {{"fedFirmaPSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}});
    partner.Row(QStringLiteral("Stát"), {{"fedFirmaStat", "FirmaStat"}});
    outer->addWidget(m_firma, 3);

    m_sklad = EditorGroup(detail, QStringLiteral(" Cílový sklad "), "paSklad");
    TEditorRows target(m_sklad, source);
    target.Row(QStringLiteral("&Sklad"), {{"fedSklad", "Sklad"}});
    target.Row(QStringLiteral("Název"), {{"fedNazevSkl", "NazevSkladu"}});
    // Starts as for an operation that is not a transfer; the transfer rule shows this group once a
    // record says otherwise.
    m_sklad->hide();
    outer->addWidget(m_sklad, 3);

    // Kept as a member because its visibility depends on the company's stock method, which can
    // change while the window is open.
    m_uctovaniA = EditorGroup(detail, QStringLiteral(" Účtování "), "beUctovaniA");
    TEditorRows posting(m_uctovaniA, source);
    posting.Row(QStringLiteral("Účtováno"), {{"fedUctovano", "Uctovano"}, {"edUctovanoText", "CaUctovanoA"}});
    posting.Row(QStringLiteral("Datum"), {{"fdbDatumA", "DatumUctA"}});
    posting.Row(QStringLiteral("Doklad"), {{"fdbDokladA", "DokladUctA"}});
    outer->addWidget(m_uctovaniA, 2);

    QGroupBox *celkem = EditorGroup(detail, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("Celkem"), {{"fedCelkemVl", "CelkemVlastni"}});
    total.Row(QStringLiteral("Položek"), {{"fedPocetPol", "PocetPolozek"}});
    outer->addWidget(celkem, 2);
    // the posting document and its date are the stock posting's to write
    for (const char *name : {"fedCelkemVl", "fedPocetPol", "fedNazevSkl", "edUctovanoText", "fdbDatumA", "fdbDokladA"})
        if (auto *edit = findChild<QWidget *>(QLatin1String(name))) {
            // Besides being disabled, these fields are taken out of the focus order, so the
            // keyboard passes from one editable field to the next.
            edit->setEnabled(false);
            edit->setFocusPolicy(Qt::NoFocus);
        }
}

// Makes a template from whichever table is active: the item when the item table is, otherwise the
// operation. A closed or empty table gives an empty text.
QString TfmSklOper::GetVzorText() const
{
    const bool item = GetActiveDataSet() == &Items();
    const TFTable &table = item ? Items() : Header();
    if (!table.Active() || table.IsEmpty())
        return {};
    return BuildSklOperTemplate(m_stock, item);
}

// A new operation from a template goes into the series chosen in the navigator; an item template adds an
// item to the current operation.
void TfmSklOper::ApplyVzorText(const QString &text)
{
    if (!Header().Active())
        return;
    // A leading @ marks an item template. Such a text passes the series check below even with no
    // series selected, because it adds to an existing operation and needs no number of its own.
    const bool item = text.startsWith(u'@');
    if (!item && SelectedRada().isEmpty()) {
        ShowWarningMsg(kSklOperCaption, QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady "
                                                       "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        return;
    }
    // An item needs an operation to belong to, so with no header record an item template is
    // dropped without a message.
    if (item && Header().IsEmpty())
        return;
    // Pending edits are posted before the template adds records, items first and then the header.
    // If the items cannot be posted the header is not tried, and either failure leaves the
    // template unapplied.
    if ((::IsEditing(Items()) && !TryPostDataSet(Items())) || (::IsEditing(Header()) && !TryPostDataSet(Header())))
        return;
    // Starts after the checks, so the warning about the series appears under the normal cursor;
    // the wait cursor goes away when the method ends.
    HourglassScope hourglass;
    ApplySklOperTemplate(m_stock, text, QDate::currentDate());
}
