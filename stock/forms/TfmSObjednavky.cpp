/*
 * Puts the window for issued and received orders on top of the shared document form: a setup
 * record names the tables, tabs and key fields, and the constructor adds grid columns, the header
 * editor, the texts page and the commands. The tables belong to the stock data module, so the
 * window, its commands and the order rules all work on the same current record, and code that
 * walks or searches the header moves what the user sees. Dataset notifications go to the base
 * class first and then reload the order texts, which happens only while their page is shown.
 * Company settings are applied on creation and again on each company or settings change. Commands
 * that leave the current row save pending edits first or return to the row afterwards.
 */
#include "stock/forms/TfmSObjednavky.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/WarehouseNavigator.h"
#include "stock/operations/StockLookups.h"
#include "stock/forms/OrderExchangeServices.h"
#include "stock/invoices/forms/InvoiceItemChoices.h"
#include "stock/invoices/forms/InvoiceItemStock.h"
#include "stock/invoices/forms/InvoicePartnerCommands.h"
#include "stock/invoices/forms/InvoiceTextsPage.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderMissingStock.h"
#include "stock/orders/OrderStateRecount.h"
#include "stock/orders/OrderTemplates.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/LedgerForms.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "data/DataModLsys.h"
#include "platform/ui/Hourglass.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// Constructed with its own qualified name. OdeslaniObjednavek calls it with this window and the
// DokladS designations of the orders to send.
TSlot<void(TfmSObjednavky &, const QStringList &)> TOrderExchangeServices::SendPacks{
    "TOrderExchangeServices::SendPacks"};
TSlot<void(TfmSObjednavky &)> TOrderExchangeServices::ImportPack{"TOrderExchangeServices::ImportPack"};

namespace {

// Describes the order agenda to the base form. The lambda in SourceOf keeps a reference to the
// stock module, so that module has to outlive the form holding this setup. Orders have no separate
// VAT date, therefore Datum serves both as the document date and as the VAT date.
TfmCDoklad::TSetup objednavkySetup(TdmS &stock)
{
    return TfmCDoklad::TSetup{
        .Header = stock.taObjH,
        .Items = stock.taObjP,
        .Agenda = QStringLiteral("O"),
        .Entity = kEntityObjednavky,
        .DateField = QStringLiteral("Datum"),
        .Tabs = {{QStringLiteral("&Seznam"), -1},
                 {QStringLiteral("&Položky"), 0},
                 {QStringLiteral("Položky &všech dokladů"), 2},
                 {QStringLiteral("&Texty"), TfmCDoklad::FormPageView}},
        .SourceOf = [&stock](const TFTable *table) { return stock.DataSourceOf(table); },
        .RadaField = QStringLiteral("DoklSRada"),
        .CisloField = QStringLiteral("DoklSCislo"),
        .VatDateField = QStringLiteral("Datum")};
}

const QString kObjednavkyCaption = QStringLiteral("Vystavené a přijaté objednávky");

// A fulfilled order or item silver, a partly fulfilled one light grey.
QColor stavColour(const QString &stav)
{
    // Any other state, an empty one included, falls through to an invalid colour, which colourRows
    // takes as a sign to leave the background alone.
    if (stav == u"V")
        return QColor(0xC0, 0xC0, 0xC0);
    if (stav == u"C")
        return QColor(0xF0, 0xF0, 0xF0);
    return {};
}

// The text a grid shows of the row's field; empty when the grid does not show it.
QString cellText(TFDBGrid &grid, int row, const TField *field)
{
    // Works from the grid's model rather than the field's value, because the dataset stands on one
    // current record while painting needs the text of whichever row is being drawn. A null field
    // gives column -1 and so an empty text.
    const TDataSetModel *model = grid.DataModel();
    const int column = field ? model->ColumnOf(field) : -1;
    return column < 0 ? QString() : model->index(row, column).data().toString();
}

// Stands on the document of Designation in Header, all series shown in the window of the form.
void locateDocument(TdmS &dm, TfmCDoklad *form, TFTable &header, const QString &designation)
{
    // Series and number are searched separately, since the header is keyed by the two fields. The
    // root of the navigator is chosen before Locate, so that the search is not confined to the
    // series selected until then. A null form skips only that step. When nothing is found the
    // window stays on all series and a warning names the designation.
    QString rada;
    QString cislo;
    SplitDoklad(dm.dmL(), designation, rada, cislo);
    if (form)
        if (QTreeWidgetItem *root = form->twNavig->FirstNode())
            form->twNavig->setCurrentItem(root);
    if (!header.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}))
        Messages().Show({MessageKind::Warning, OrderCaption(),
                         QStringLiteral("Odpovídající doklad %1 nebyl nalezen.").arg(designation),
                         MB_OK | MB_ICONWARNING});
}

} // namespace

// The base class receives the complete setup before this body runs, so the grids and panels used
// below already exist. Everything that depends on the open company waits for OnDbFormCreate.
TfmSObjednavky::TfmSObjednavky(TdmC &accounting, TdmS &stock, QWidget *parent)
    : TfmCDoklad(accounting, objednavkySetup(stock), parent)
    , m_stock(stock)
{
    setObjectName(QStringLiteral("fmSObjednavky"));
    SetCaption(kObjednavkyCaption);
    TabSet1->setToolTip(QStringLiteral("Záložku lze přepnout také poklepáním myší na tabulku nebo klávesou F7"));
    AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                 {"Datum", "Datum", 75},
                                 {"DatumDodani", "Dodání", 75},
                                 {"Text", "Text", 200},
                                 {"Stav", "Stav", 40},
                                 {"Rozpracovano", "Rozpracováno", 80},
                                 {"CelkemVlastni", "Celkem", 90},
                                 {"FirmaNazev", "Firma", 160},
                                 {"Faktura", "Faktura", 90},
                                 {"Stredisko", "Středisko", 70},
                                 {"Zakazka", "Zakázka", 70}});
    AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                 {"PolozkaSkladu", "Položka", 100},
                                 {"Text", "Text", 200},
                                 {"Mnozstvi", "Množství", 75},
                                 {"Jednotka", "Jedn.", 45},
                                 {"JednCena", "Cena", 85},
                                 {"SazbaDPH", "DPH %", 50},
                                 {"CaCelkem", "Celkem", 90},
                                 {"Dodano", "Dodáno", 75},
                                 {"Stav", "Stav", 40}});
    buildHeaderEditor();
    buildTextsPage();

    // The names given to the commands are also the keys by which UpdateMenuItems finds their
    // actions. A command renamed here but not there is passed over silently and no longer follows
    // the current row.
    AddCommand(
        "miChangeGrid", QStringLiteral("&Přepnout seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu  dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddCommandSeparator();
    AddCommand("miPrenosFirmy", QStringLiteral("Přenést firmu do adresáře"),
               QStringLiteral("Přenést firmu objednávky do adresáře"), [this] { PrenosFirmy(); });
    AddCommand("miStavObj", QStringLiteral("Přepočet stavu objednávky"),
               QStringLiteral("Přepočet stavu objednávek podle jejich položek"), [this] { PrepocetStavu(); });
    AddCommand("miTestVyrizeni", QStringLiteral("Zobrazit chybějící skladové položky"),
               QStringLiteral("Položky přijaté objednávky, které nejsou skladem"), [this] { ChybejiciPolozky(); });
    AddCommand("miObjOdeslat", QStringLiteral("Odeslání objednávky"),
               QStringLiteral("Odeslat označené objednávky e-mailem jako XML"), [this] { OdeslaniObjednavek(); });
    AddCommand("miImportObjednavky", QStringLiteral("Import objednávky"),
               QStringLiteral("Importovat objednávky zákazníka z XML"),
               [this] { TOrderExchangeServices::ImportPack(*this); });
    AddCommand("miOtevriFakturu", QStringLiteral("Otevřít fakturu"),
               QStringLiteral("Otevřít fakturu vytvořenou z objednávky"), [this] { OpenFaktura(); });

    resize(1040, 720);
    // The two widths add up to the window's 1040: 170 for the left part and 870 for the right.
    Splitter2->setSizes({170, 870});
}

// Takes back the link made in OnDbFormCreate. The rules object belongs to the stock module and
// lives on after the window, so it must not go on treating the window as present.
TfmSObjednavky::~TfmSObjednavky()
{
    if (m_stock.OrderHeaders())
        m_stock.OrderHeaders()->LinkWindow(false);
}

// When CloseInHousehold reports true the window is on its way out and the remaining setup is
// skipped. colourRows belongs here, where it runs once: each call wraps the handler already in the
// grid, so repeated calls would pile up layers of painting.
void TfmSObjednavky::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    if (CloseInHousehold(true))
        return;
    if (m_stock.OrderHeaders())
        m_stock.OrderHeaders()->LinkWindow(true);
    ApplyDefaultSize(230, 1040);
    colourRows();
    applyCompanySettings();
}

// The page gets functions instead of pointers for the typed texts and the Lsys module, so both are
// looked up at the time of use. The rules may be absent, which the first function reports as null,
// and the company's module may be a different one after a company change.
void TfmSObjednavky::buildTextsPage()
{
    m_texts = new TInvoiceTextsPage(
        Header(),
        [this]() -> TTypedTexts * {
            TOrderHeaderRules *rules = m_stock.OrderHeaders();
            return rules ? &rules->TypedTexts() : nullptr;
        },
        [this] { return m_stock.Company().Lsys(); }, DefaultOrderTexts, FormPage());
    auto *layout = new QVBoxLayout(FormPage());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_texts);
}

// A new order starts with the company's texts of orders.
void TfmSObjednavky::NotifyAfterInsert(TDataSet &dataSet)
{
    // The base class prepares the new record first. Inserted items arrive here too, and the
    // comparison with the header keeps them from resetting the texts of the order they belong to.
    TfmCDoklad::NotifyAfterInsert(dataSet);
    if (&dataSet == &Header())
        m_texts->SetDefaultTexts(*m_stock.dmL().taFirma);
}

void TfmSObjednavky::NotifyAfterScroll(TDataSet &dataSet)
{
    // Moving through items does not touch the texts, because they belong to the header alone.
    TfmCDoklad::NotifyAfterScroll(dataSet);
    if (&dataSet == &Header())
        loadTexts();
}

// A saved or cancelled order shows its stored texts again.
void TfmSObjednavky::NotifyStateChange(TDataSource &sender)
{
    // Only the return to browsing reloads. Entering edit or insert also changes the state, and a
    // reload at that moment could replace texts the user is typing.
    TfmCDoklad::NotifyStateChange(sender);
    if (sender.DataSet() == &Header() && Header().State() == dsBrowse)
        loadTexts();
}

void TfmSObjednavky::OnFormPageShown()
{
    // Moves made while the page was hidden loaded nothing, so the page may still hold the texts of
    // an earlier order and has to be loaded before it takes the cursor.
    loadTexts();
    m_texts->meTextNad->setFocus();
}

// Makes a template of whatever is active, the item or the whole order. An item carries no texts,
// so they stay empty for it.
QString TfmSObjednavky::GetVzorText() const
{
    const bool item = GetActiveDataSet() == &Items();
    const TFTable &table = item ? Items() : Header();
    if (!table.Active() || table.IsEmpty())
        return {};
    TInvoiceTexts texts;
    if (!item) {
        // While the order is being edited the texts typed so far take precedence, as the store
        // does not have them yet. Otherwise the stored ones are read, and without an Lsys module
        // the template is built with empty texts.
        const TOrderHeaderRules *rules = m_stock.OrderHeaders();
        if (rules && rules->TypedTexts().Typed() && ::IsEditing(Header()))
            texts = *rules->TypedTexts().Typed();
        else if (TdmLsys *lsys = m_stock.Company().Lsys())
            texts = ReadInvoiceTexts(*lsys, Header());
    }
    return BuildOrderTemplate(m_stock, item, texts);
}

// A new order from a template goes into the series chosen in the navigator; an item template adds an
// item to the current order.
void TfmSObjednavky::ApplyVzorText(const QString &text)
{
    if (!Header().Active())
        return;
    // A leading @ marks an item template; any other text is taken as a template of a whole order.
    // Only the latter needs a chosen series, because an item joins the order that is already
    // current.
    const bool item = text.startsWith(u'@');
    if (!item && SelectedRada().isEmpty()) {
        ShowWarningMsg(OrderCaption(), QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady "
                                                      "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        return;
    }
    // An item needs an order to belong to, so an empty header table ends the command without a
    // message.
    if (item && Header().IsEmpty())
        return;
    // Pending edits are saved before the template creates a record of its own. Items go first, and
    // if they cannot be saved the header is not tried and the template is not applied.
    if ((::IsEditing(Items()) && !TryPostDataSet(Items())) || (::IsEditing(Header()) && !TryPostDataSet(Header())))
        return;
    HourglassScope hourglass;
    // The template is applied as of today, not with the date of the order it was made from. The
    // texts are then reloaded so that an open texts page shows the order as it is now.
    ApplyOrderTemplate(m_stock, text, QDate::currentDate());
    loadTexts();
}

QString TfmSObjednavky::GetDefaultVzorName() const
{
    // The suggestion is used as a file name, so characters a file name cannot hold are removed.
    // The prefix tells item templates apart from order templates having the same text.
    if (GetActiveDataSet() == &Items())
        return RemoveInvalidFileChars(QStringLiteral("položka ") +
                                      Items().FieldByName(QStringLiteral("Text"))->AsString());
    return RemoveInvalidFileChars(Header().FieldByName(QStringLiteral("Text"))->AsString());
}

// The texts are read from the store only while their page is shown.
void TfmSObjednavky::loadTexts()
{
    // The test of m_texts allows a call made before buildTextsPage has created the page.
    if (m_texts && FormPageShown())
        m_texts->Load();
}

void TfmSObjednavky::OnFirmaChanged()
{
    // If the window closes for the new company, neither the base class nor the currency tab is
    // brought up to date.
    if (CloseInHousehold(false))
        return;
    TfmCDoklad::OnFirmaChanged();
    applyCompanySettings();
}

void TfmSObjednavky::OnFirmaSettingsChanged()
{
    TfmCDoklad::OnFirmaSettingsChanged();
    applyCompanySettings();
}

bool TfmSObjednavky::ExecFieldAssist()
{
    // The third tab lists the items of all documents and offers no choices. Returning true marks
    // the key as handled, so the base class does not open a navigator after the message.
    if (ActiveControl() == FDBGrid2 && Tab() == 2) {
        ShowInfoMsg(QStringLiteral("Objednávky"), QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
        return true;
    }
    // The item's own choices are tried first. A false result, such as for a field without one or
    // an item without a card, passes the key on to the base class.
    TField *field = GetActiveField();
    if (ActiveControl() == FDBGrid2 && field && field->DataSet() == &Items() && itemFieldAssist(*field))
        return true;
    return TfmCDoklad::ExecFieldAssist();
}

// The unit and the price of an item from its card, and the card's stock figures; false when the field has
// no choice of its own or the item names no card.
bool TfmSObjednavky::itemFieldAssist(TField &field)
{
    TFTable &items = Items();
    const QString sklad = items.FieldByName(QStringLiteral("Sklad"))->AsString();
    const QString polozka = items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString();
    if (polozka.isEmpty())
        return false;
    // Switches the item to editing only when there is a value to write, so that a cancelled choice
    // leaves the record untouched. A record already being edited or inserted keeps its state and
    // its other unsaved values.
    const auto set = [&items](const char *name, const QVariant &value) {
        if (items.State() != dsEdit && items.State() != dsInsert)
            items.Edit();
        items.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    // True is returned even when nothing was chosen, because the key has been dealt with and the
    // general assist should not open a second choice.
    if (field.FieldName() == u"Jednotka") {
        if (const QString unit = ChooseJednotka(m_stock, sklad, polozka); !unit.isEmpty())
            set("Jednotka", unit);
        return true;
    }
    if (field.FieldName() == u"JednCena") {
        const double perUnit = items.FieldByName(QStringLiteral("ZaklJednVJedn"))->AsFloat();
        // Zero stands for no choice, so a price of 0 coming from the list is not written and the
        // item keeps the price it had.
        if (const double price = ChooseObjednavkaCena(m_stock, sklad, polozka, perUnit); price != 0)
            set("JednCena", price);
        return true;
    }
    // For the quantity the stock figures are only shown; the item is not changed.
    if (field.FieldName() == u"Mnozstvi") {
        ShowStavSkladu(m_stock, sklad, polozka);
        return true;
    }
    return false;
}

void TfmSObjednavky::colourRows()
{
    // Wraps the handler the grid already has. The copy kept in base runs first, so the order
    // colours are laid over whatever it set and its other effects are kept.
    const auto paint = [this](TFDBGrid *grid, bool header) {
        auto base = grid->OnCalcCellColor;
        grid->OnCalcCellColor = [this, base, header](TFDBGrid &g, int col, int row, QStyle::State state,
                                                     bool &highlighted, bool marked, TCellColors &colors) {
            if (base)
                base(g, col, row, state, highlighted, marked, colors);
            // Selected cells keep the selection colours; otherwise a fulfilled order under the
            // cursor would look like any other silver row.
            if (state & QStyle::State_Selected)
                return;
            TDataSet *data = g.DataModel()->DataSet();
            if (!data || !data->Active())
                return;
            // The state is read as the text displayed in the row, so the colouring depends on the
            // Stav column staying in both grids. Without the column the text is empty and the row
            // remains uncoloured.
            if (const QColor colour = stavColour(cellText(g, row, data->FindField(QStringLiteral("Stav"))));
                colour.isValid())
                colors.Background = colour;
            // an order still being worked on, not while a new one is entered
            if (!header || Header().State() == dsInsert)
                return;
            // The cell holds display text and not a boolean, so it is compared with the text the
            // field itself shows for true. This keeps working if the wording of that display
            // changes.
            const TField *rozpracovano = data->FindField(QStringLiteral("Rozpracovano"));
            if (rozpracovano && cellText(g, row, rozpracovano) == rozpracovano->DisplayTextOf(true))
                colors.Text = Qt::red;
        };
    };
    paint(FDBGrid1, true);
    paint(FDBGrid2, false);
}

// Gives an empty text when no single series is selected, which callers have to tell apart from the
// types V and O.
QString TfmSObjednavky::SelectedTypDokladu() const
{
    const QString rada = SelectedRada();
    return rada.isEmpty() ? QString() : TypDokladuRady(m_stock, rada);
}

void TfmSObjednavky::UpdateMenuItems()
{
    TfmCDoklad::UpdateMenuItems();
    const bool active = Header().Active() && !Header().IsEmpty();
    // Yields an empty text when there is no current order, so conditions built on it turn out
    // false without a check of their own.
    const auto text = [&](const char *field) {
        return active ? Header().FieldByName(QLatin1String(field))->AsString().trimmed() : QString();
    };
    // Applies the rules below, skipping names without an action. The address command appears only
    // for a firm typed by hand: an empty Firma with FirmaPSC 110 00 shows it, a filled Firma hides
    // it. With no series selected the type is empty, so sending is allowed for a current order
    // because the type is not O, while import is disabled because it requires O.
    const auto set = [this](const char *name, bool enabled, bool visible = true) {
        if (QAction *action = findChild<QAction *>(QLatin1String(name))) {
            action->setEnabled(enabled);
            action->setVisible(visible);
        }
    };
    set("miPrenosFirmy", active, active && text("Firma").isEmpty() && !text("FirmaPSC").isEmpty());
    set("miStavObj", active, false);
    set("miOtevriFakturu", !text("Faktura").isEmpty());
    set("miTestVyrizeni", text("TypDokladu") == u"O");
    set("miObjOdeslat", active && SelectedTypDokladu() != u"O");
    set("miImportObjednavky", SelectedTypDokladu() == u"O");
}

void TfmSObjednavky::OpenFaktura()
{
    if (!Header().Active() || Header().IsEmpty())
        return;
    // The invoice designation and the type are read before the other window opens, so nothing that
    // happens on opening can change which invoice is looked for.
    const QString faktura = Header().FieldByName(QStringLiteral("Faktura"))->AsString();
    // an issued order was invoiced by the supplier, a received one by the firm
    const bool vydana = Header().FieldByName(QStringLiteral("TypDokladu"))->AsString() == u"V";
    const QString className = vydana ? QStringLiteral("TfmSPrijateDokl") : QStringLiteral("TfmSVydaneDokl");
    // The window has to be open before the search, since locateDocument switches its navigator to
    // all series. The table searched matches the window: type V leads to the received invoices,
    // any other type to the issued ones.
    OpenLForm(className);
    locateDocument(m_stock, qobject_cast<TfmCDoklad *>(FindLForm(className)),
                   vydana ? *m_stock.taPrijateFaktH : *m_stock.taVydaneFaktH, faktura);
}

void TfmSObjednavky::PrenosFirmy()
{
    if (Header().Active() && !Header().IsEmpty())
        AddressFromDocument(m_stock, Header());
}

void TfmSObjednavky::PrepocetStavu()
{
    const int answer = ShowQuestionMsg(
        OrderCaption(),
        QStringLiteral("Přepočet stavu objednávky.\nChcete aktualizovat všechny objednávky nebo jen aktuální "
                       "objednávku?\n\nAno, budou aktualizovány všechny objednávky\nNe, bude aktualizována aktuální "
                       "objednávka\nStorno, operace bude přerušena"),
        MB_YESNOCANCEL);
    // Anything except a clear yes or no counts as an interruption, and no order has been touched
    // at that point.
    if (answer != IDYES && answer != IDNO) {
        ShowErrorMsg(OrderCaption(), QStringLiteral("Operace byla přerušena uživatelem"));
        return;
    }
    // Stays false when the single order is requested but there is none, so that case ends with the
    // same message as a failed recount.
    bool done = false;
    if (answer == IDYES)
        done = RecountOrderStates(m_stock);
    else if (Header().Active() && !Header().IsEmpty()) {
        // Works on the current header record and saves it here afterwards. Success is reported
        // only if both the recount and the save succeed.
        done = m_stock.OrderHeaders()->RecountStav();
        if (done)
            done = TryPostDataSet(Header());
    }
    if (done)
        ShowInfoMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek proběhl úspěšně"));
    else
        ShowErrorMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek skončil s chybou. Opakujte později."));
}

void TfmSObjednavky::ChybejiciPolozky()
{
    if (!Header().Active() || Header().IsEmpty())
        return;
    // The designation serves just the title of the list. The query itself is bound to series and
    // number, the two parts of the order's key.
    const QString dokladS = Header().FieldByName(QStringLiteral("DokladS"))->AsString();
    QVariantList row;
    if (!SelectQueryRecord(
            QStringLiteral("Položky přijaté objednávky %1, které nejsou aktuálně skladem").arg(dokladS), *m_stock.dbS(),
            MissingStockSql(m_stock),
            {{QStringLiteral("rada"), Header().FieldByName(QStringLiteral("DoklSRada"))->AsString()},
             {QStringLiteral("cislo"), Header().FieldByName(QStringLiteral("DoklSCislo"))->AsString()}},
            {m_stock.taObjP, m_stock.taCenik}, true, row))
        return;
    const bool wasOpen = OpenSCenik();
    if (!wasOpen)
        return; // a list opened now stands on its first card
    // An empty selection in the navigator removes the limit to one warehouse group before the
    // search, since the chosen item may lie outside the group shown so far.
    if (auto *cenik = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik"))))
        cenik->Navigator().Select(QString());
    // The first two columns of the selected row are taken as warehouse and item, so the query in
    // MissingStockSql has to keep them in that order.
    m_stock.taCenik->Locate(QStringLiteral("Sklad;PolozkaSkladu"), QVariantList{row.value(0), row.value(1)});
}

void TfmSObjednavky::OdeslaniObjednavek()
{
    // An order still being edited is saved before it is sent, so the pack does not lag behind the
    // screen. If the save fails nothing is sent.
    if (!Header().Active() || Header().IsEmpty() || (::IsEditing(Header()) && !TryPostDataSet(Header())))
        return;
    QStringList doklady;
    TMarkedRows &marks = Header().MarkedRows();
    // Marked orders take precedence over the current one. With three rows marked the list holds
    // those three, and the current order is among them only if it is marked too; with no marks it
    // is the sole entry.
    if (marks.Count() == 0) {
        doklady << Header().FieldByName(QStringLiteral("DokladS"))->AsString();
    } else {
        // Walking the marks moves the header from order to order, so the user's place is kept in a
        // bookmark and restored before sending starts.
        const TBookmark current = Header().GetBookmark();
        for (bool more = marks.First(); more; more = marks.Next())
            doklady << Header().FieldByName(QStringLiteral("DokladS"))->AsString();
        Header().GotoBookmark(current);
    }
    TOrderExchangeServices::SendPacks(*this, doklady);
}

void OpenSObjednavkyAtDoklad(const QString &designation)
{
    OpenSObjednavky();
    // The window is looked up by class name after opening. If none is there, for instance because
    // it closed itself at once, the call ends quietly.
    if (auto *form = qobject_cast<TfmSObjednavky *>(FindSForm(QStringLiteral("TfmSObjednavky"))))
        locateDocument(form->dmS(), form, form->Header(), designation);
}

// Lays out three groups of equal width: the order, the addresses and the amounts. Each entry pairs
// a widget name with the field it edits. The names matter beyond this method, because ShowAdresa,
// ShowMena and the loop at the end find the widgets by them.
void TfmSObjednavky::buildHeaderEditor()
{
    TDataSource *source = SourceOf(Header());
    const TStandardPage standard = AddStandardPage(DetailPanel());
    QWidget *detail = standard.Page;
    QHBoxLayout *outer = standard.Row;

    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Objednávka "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladS", "DokladS"}, {"dbtCaNazevDokladu", "CaNazevDokladu"}});
    left.Row(QStringLiteral("Vyst."), {{"fedDatum", "Datum"}});
    left.Row(QStringLiteral("Dodání"), {{"fedDatumDodani", "DatumDodani"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral(" Stav "), {{"FDBStav", "Stav"}, {"FDBEdit1", "CaStavNazev"}});
    left.Row(QStringLiteral("Var.sym"), {{"fedVarSym", "VarSym"}});
    left.Row(QStringLiteral("Doprava"), {{"fedZpDopravy", "ZpusobDopravy"}});
    left.Row(QStringLiteral("Zp.úhr."), {{"fedZpusUhrady", "ZpusobUhrady"}, {"fedNazevZpUhrady", "CaNazevZpUhrady"}});
    left.Row(QStringLiteral("Čl&enění"), {{"fedStred", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakaz", "Zakazka"}});
    left.Row(QStringLiteral("Faktura"), {{"fedFaktura", "Faktura"}});
    left.Row(QStringLiteral("Zdroj dokladu"), {{"edPuvod", "caSourceName"}});
    left.Check("FDBCheckBox2", QStringLiteral("Rozpracováno"), "Rozpracovano");
    left.Check("FDBCheckBox1", QStringLiteral("Aktualizovat ceník"), "Rezervovat");
    left.Check("fdbchkStornovano", QStringLiteral("Stornováno"), "Stornovano");
    outer->addWidget(doklad, 3);

    // the buyer and, on its own tab, the recipient the goods go to
    QGroupBox *adresa = EditorGroup(detail, QString(), "gbAdresa");
    auto *adresaLayout = new QVBoxLayout(adresa);
    adresaLayout->setContentsMargins(0, 0, 0, 0);
    adresaLayout->setSpacing(0);
    TabSetAdresa = new TTabSet(adresa);
    TabSetAdresa->setObjectName(QStringLiteral("TabSetAdresa"));
    TabSetAdresa->setDrawBase(false);
    TabSetAdresa->addTab(QStringLiteral("Firma"));
    TabSetAdresa->addTab(QStringLiteral("Příjemce"));
    adresaLayout->addWidget(TabSetAdresa);
    auto *paAdrMain = new QWidget(adresa);
    paAdrMain->setObjectName(QStringLiteral("paAdrMain"));
    adresaLayout->addWidget(paAdrMain);
    TEditorRows partner(paAdrMain, source);
    partner.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}});
    partner.Row(QStringLiteral("Název"), {{"fedFirmaNazev", "FirmaNazev"}});
    partner.Row(QStringLiteral("Odděl."), {{"fedFirmaOddeleni", "FirmaOddeleni"}});
    partner.Row(QStringLiteral("Jméno"), {{"fedFirmaJmeno", "FirmaJmeno"}});
    partner.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    partner.Row(QStringLiteral("Místo"), {{"fedFirmaPSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}, {"fedFirmaStat", "FirmaStat"}});
    partner.Row(QStringLiteral("&IČO/DIČ"), {{"fedFirmaICO", "FirmaICO"}, {"fedFirmaDIC", "FirmaDIC"}});
    auto *paAdrDoruc = new QWidget(adresa);
    paAdrDoruc->setObjectName(QStringLiteral("paAdrDoruc"));
    adresaLayout->addWidget(paAdrDoruc);
    TEditorRows recipient(paAdrDoruc, source);
    recipient.Row(QStringLiteral("&Firma"), {{"edPrijemce", "Prijemce"}});
    recipient.Row(QStringLiteral("Název"), {{"edPrijemceNazev", "PrijemceNazev"}});
    recipient.Row(QStringLiteral("Odděl."), {{"edPrijemceOddeleni", "PrijemceOddeleni"}});
    recipient.Row(QStringLiteral("Jméno"), {{"edPrijemceJmeno", "PrijemceJmeno"}});
    recipient.Row(QStringLiteral("Ulice"), {{"edPrijemceUlice", "PrijemceUlice"}});
    recipient.Row(QStringLiteral("Místo"), {{"edPrijemcePSC", "PrijemcePSC"}, {"edPrijemceMisto", "PrijemceMisto"}, {"edPrijemceStat", "PrijemceStat"}});
    // The tab bar starts on its first tab, so the recipient's page is hidden to agree with it.
    paAdrDoruc->hide();
    adresaLayout->addStretch();
    // Connected only after both tabs and both pages exist. Adding the first tab to an empty bar
    // already signals a change, and ShowAdresa would then look for pages that have not been
    // created.
    connect(TabSetAdresa, &QTabBar::currentChanged, this, [this](int tab) { ShowAdresa(tab == 1); });
    outer->addWidget(adresa, 3);

    // the VAT and, where the company uses foreign currencies, the currency
    QGroupBox *castky = EditorGroup(detail, QString(), "gbCastky");
    auto *castkyLayout = new QVBoxLayout(castky);
    castkyLayout->setContentsMargins(0, 0, 0, 0);
    castkyLayout->setSpacing(0);
    TabSetDPH = new TTabSet(castky);
    TabSetDPH->setObjectName(QStringLiteral("TabSetDPH"));
    TabSetDPH->setDrawBase(false);
    // Just the VAT tab is added here; applyCompanySettings adds the currency tab at index 1 when
    // the company needs it.
    TabSetDPH->addTab(QStringLiteral("&DPH"));
    castkyLayout->addWidget(TabSetDPH);
    auto *paDPH = new QWidget(castky);
    paDPH->setObjectName(QStringLiteral("paDPH"));
    castkyLayout->addWidget(paDPH);
    TEditorRows vat(paDPH, source);
    vat.Headings({QStringLiteral("Sazba"), QStringLiteral("Základ"), QStringLiteral("DPH")});
    vat.Cells(QStringLiteral("Základní"), {{"dbtCaOznDPHz", "CaOznDPHz"}, {"fedZaklDPHz", "ZaklDPHz"}, {"fedDPHz", "DPHz"}});
    vat.Cells(QStringLiteral("Snížená"), {{"dbtCaOznDPHs", "CaOznDPHs"}, {"fedZaklDPHs", "ZaklDPHs"}, {"fedDPHs", "DPHs"}});
    vat.Cells(QStringLiteral("Bez daně"), {{"dbtCaOznDPH0", "CaOznDPH0"}, {"fedBezDane", "BezDane"}});
    vat.Row(QStringLiteral("Celkem"), {{"fedCelkemTabDPH", "CaCelkemTabDPH"}});
    vat.Check("fdbchkCenySD", QStringLiteral("v cenách s DPH"), "CenySDPH");
    auto *paMena = new QWidget(castky);
    paMena->setObjectName(QStringLiteral("paMena"));
    castkyLayout->addWidget(paMena);
    TEditorRows currency(paMena, source);
    currency.Row(QStringLiteral("M&ěna"), {{"fedMena", "Mena"}});
    const QList<QWidget *> kurz = currency.Row(QStringLiteral("Kurz"), {{"fedKurz", "Kurz"}, {"dbtMnoz", "CaKurzMnTxt"}});
    currency.Row(QStringLiteral("Celkem"), {{"fedCelkem", "Celkem"}});
    // The label of the rate is recognised as the one whose buddy is the first widget of that row.
    // It is kept because its wording depends on the company; if no label matches, laKurz remains
    // unset and applyCompanySettings leaves it out.
    if (!kurz.isEmpty())
        for (QLabel *label : paMena->findChildren<QLabel *>())
            if (label->buddy() == kurz.first()) {
                laKurz = label;
                laKurz->setObjectName(QStringLiteral("laKurz"));
            }
    paMena->hide();
    castkyLayout->addStretch();
    // Connected after the first tab was added, for the same reason as the address tabs. Index 1
    // means currency.
    connect(TabSetDPH, &QTabBar::currentChanged, this, [this](int tab) { ShowMena(tab == 1); });

    // The sums sit outside both panels, so they remain visible whichever of the two is shown.
    QWidget *totalsRow = new QWidget(castky);
    castkyLayout->addWidget(totalsRow);
    TEditorRows sums(totalsRow, source);
    sums.Row(QStringLiteral("bez daně"), {{"fedCaZaklad", "CaSumZakladDPH"}});
    sums.Row(QStringLiteral("Celkem"), {{"fedCelkemVl", "CelkemVlastni"}});
    sums.Row(QStringLiteral("Položek"), {{"dbtPocetPol", "CaPocetPolozek"}, {"dbTMenaFirmy", "CaMenaFirmy"}});
    outer->addWidget(castky, 3);
    // These widgets show names, totals and other derived values, so they are disabled and left out
    // of the tab order. The loop must follow the creation of all rows, since a name not found is
    // skipped without notice.
    for (const char *name : {"fedCelkemVl", "dbtPocetPol", "dbTMenaFirmy", "dbtCaNazevDokladu", "FDBEdit1",
                             "fedNazevZpUhrady", "fedCaZaklad", "fedCelkemTabDPH", "edPuvod", "dbtMnoz",
                             "dbtCaOznDPHz", "dbtCaOznDPHs", "dbtCaOznDPH0"})
        if (auto *edit = findChild<QWidget *>(QLatin1String(name))) {
            edit->setEnabled(false);
            edit->setFocusPolicy(Qt::NoFocus);
        }
}

// The buyer's page or the recipient's, the cursor in its code.
void TfmSObjednavky::ShowAdresa(bool prijemce)
{
    // The tab and the page are kept in step by letting the tab lead. ShowAdresa(true) on tab 0
    // sets index 1, the change calls ShowAdresa(true) again, and that inner call finds the index
    // right and swaps the pages. The outer call then returns so the work is not done twice.
    if (TabSetAdresa->currentIndex() != (prijemce ? 1 : 0)) {
        TabSetAdresa->setCurrentIndex(prijemce ? 1 : 0); // comes back here through the tab's change
        return;
    }
    auto *main = findChild<QWidget *>(QStringLiteral("paAdrMain"));
    auto *doruc = findChild<QWidget *>(QStringLiteral("paAdrDoruc"));
    main->setVisible(!prijemce);
    doruc->setVisible(prijemce);
    // The cursor is moved only in a visible window; before that there is no user whose place it
    // could follow.
    if (auto *code = findChild<QWidget *>(prijemce ? QStringLiteral("edPrijemce") : QStringLiteral("fedFirma"));
        code && isVisible())
        code->setFocus();
}

// The VAT panel, or the currency panel where the company uses foreign currencies; the cursor leaves the
// panel that goes.
void TfmSObjednavky::ShowMena(bool mena)
{
    // A request for the currency panel is turned into one for the VAT panel when the company has
    // no foreign currencies, so the hidden fields cannot be reached this way.
    mena = mena && GetFirmaPouzitCiziMeny(m_stock);
    auto *paDPH = findChild<QWidget *>(QStringLiteral("paDPH"));
    auto *paMena = findChild<QWidget *>(QStringLiteral("paMena"));
    // The focused widget is determined before the panels change, because hiding a panel makes Qt
    // move the focus out of it. With mena true the VAT panel goes: a cursor in fedDPHz moves to
    // fedMena, while one in the order's text stays where it is.
    QWidget *focused = focusWidget();
    const bool focusLeaves = focused && (mena ? paDPH : paMena)->isAncestorOf(focused);
    paDPH->setVisible(!mena);
    paMena->setVisible(mena);
    if (focusLeaves)
        if (auto *first = findChild<QWidget *>(mena ? QStringLiteral("fedMena") : QStringLiteral("fedZaklDPHz")))
            first->setFocus();
}

// The currency tab where the company uses foreign currencies, its rate named by how the company converts.
void TfmSObjednavky::applyCompanySettings()
{
    // The settings can be read only with a company open and the stock connected. Otherwise the
    // tabs stay as they are until the next company or settings change.
    if (!IsFirmaOpen() || !m_stock.IsConnected())
        return;
    const bool foreign = GetFirmaPouzitCiziMeny(m_stock);
    // The tab count makes the method repeatable. With foreign currencies a count of 1 gains the
    // tab and a count of 2 is left alone, so repeated settings changes do not add a second
    // currency tab.
    if (foreign && TabSetDPH->count() == 1)
        TabSetDPH->addTab(QStringLiteral("&Měna"));
    else if (!foreign && TabSetDPH->count() > 1)
        TabSetDPH->removeTab(1);
    // A single tab offers no choice, so the bar is hidden when only VAT remains.
    TabSetDPH->setVisible(foreign);
    // Setting the index signals only if it really changes. If the VAT tab was current already
    // nothing would be called, so ShowMena follows explicitly to put the panels in order in both
    // cases.
    TabSetDPH->setCurrentIndex(0);
    ShowMena(false);
    if (laKurz)
        laKurz->setText(GetFirmaPrepMenyPomerem(m_stock) ? QStringLiteral("Kurz") : QStringLiteral("Kurz Eura"));
}
