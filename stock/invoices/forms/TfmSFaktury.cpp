#include "stock/invoices/forms/TfmSFaktury.h"

#include "stock/FirmaGetters.h"
#include "lib/controls/FLabel.h"
#include "stock/StockReaders.h"

#include "stock/invoices/forms/InvoiceItemChoices.h"
#include "stock/invoices/forms/InvoiceTextsPage.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceTemplates.h"
#include "stock/invoices/forms/InvoiceKeyFlow.h"
#include "stock/invoices/forms/InvoicePartnerGroup.h"
#include "stock/invoices/forms/InvoiceItemStock.h"

#include "stock/invoices/forms/InvoiceExchangeServices.h"

#include "stock/DataModS.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/forms/InvoiceFlowCommands.h"
#include "stock/invoices/forms/InvoiceTableCommands.h"
#include "stock/invoices/reactions/InvoiceDefaults.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "app/dataforms/FieldCalculator.h"
#include "app/dialogs/TfmRecordList.h"
#include "app/dialogs/TfmSelect.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/DataSetStates.h"
#include "ledger/EditRoutines.h"
#include "ledger/FieldRoutines.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/LocateEx.h"
#include "platform/ui/TTabSet.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/Hourglass.h"
#include "data/DataModLsys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The amounts of an invoice typed by hand when it has no items.
const char *const kInvoiceAmountFields[] = {"ZalohyVlastni", "Zalohy",   "Celkem", "CelkemVlastni", "ZaklDPHz",
                                            "DPHz",          "ZaklDPHs", "DPHs",   "BezDane"};

TfmCDoklad::TSetup invoiceSetup(TdmS &stock, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    return TfmCDoklad::TSetup{
        .Header = received ? stock.taPrijateFaktH : stock.taVydaneFaktH,
        .Items = received ? stock.taPrijateFaktP : stock.taVydaneFaktP,
        .Agenda = received ? QStringLiteral("PF") : QStringLiteral("VF"),
        .Entity = received ? 2030 : 2040,
        .WorkTable = received ? QStringLiteral("ZauctPF.DB") : QStringLiteral("ZauctVF.DB"),
        // the issue date leads: its reaction dates the supply (and an issued invoice's due date)
        .DateField = QStringLiteral("KdyVyhotUD"),
        .Tabs = received ? QList<TfmCDoklad::TRowTab>{{QStringLiteral("&Seznam"), -1},
                                                       {QStringLiteral("&Položky"), 0},
                                                       {QStringLiteral("Položky &všech dokladů"), 2}}
                         : QList<TfmCDoklad::TRowTab>{{QStringLiteral("&Seznam"), -1},
                                                       {QStringLiteral("&Položky"), 0},
                                                       {QStringLiteral("&Texty"), TfmCDoklad::FormPageView},
                                                       {QStringLiteral("Položky &všech dokladů"), 2}},
        .SourceOf = [&stock](const TFTable *table) { return stock.DataSourceOf(table); },
        .RadaField = QStringLiteral("DoklSRada"),
        .CisloField = QStringLiteral("DoklSCislo")};
}

} // namespace

TfmSFaktury::TfmSFaktury(TdmC &accounting, TdmS &stock, TInvoiceSide side, QWidget *parent)
    : TfmCDoklad(accounting, invoiceSetup(stock, side), parent)
    , m_stock(stock)
    , m_side(side)
    , m_memory(side)
{
    setObjectName(Received() ? QStringLiteral("fmSPrijateDokl") : QStringLiteral("fmSVydaneDokl"));
    SetCaption(Received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vystavené faktury"));
    TabSet1->setToolTip(QStringLiteral("Záložku lze přepnout také poklepáním myší na tabulku nebo klávesou F7"));

    if (Received())
        AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                     {"KdyUskutUP", "Uskutečněno", 75},
                                     {"Druh", "Druh", 50},
                                     {"Text", "Text", 180},
                                     {"CelkemVlastni", "Celkem", 90},
                                     {"Poznamka", "Poznámka", 120}});
    else
        AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                     {"KdyVyhotUD", "Vystaveno", 75},
                                     {"Druh", "Druh", 50},
                                     {"Text", "Text", 180},
                                     {"FirmaNazev", "Odběratel", 160},
                                     {"Celkem", "Celkem", 90}});
    // Only an issued invoice gives a discount on its items.
    if (Received())
        AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                     {"PolozkaSkladu", "Položka", 90},
                                     {"Text", "Text", 180},
                                     {"Mnozstvi", "Množství", 70},
                                     {"Jednotka", "Jedn.", 45},
                                     {"JednCena", "Cena", 80},
                                     {"SazbaDPH", "DPH %", 50},
                                     {"ZakladDPH", "Bez DPH", 85},
                                     {"CelkemDPH", "DPH", 75},
                                     {"Druh", "Druh", 50}});
    else
        AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                     {"PolozkaSkladu", "Položka", 90},
                                     {"Text", "Text", 180},
                                     {"Mnozstvi", "Množství", 70},
                                     {"Jednotka", "Jedn.", 45},
                                     {"JednCena", "Cena", 80},
                                     {"ProcSlevy", "Sleva %", 55},
                                     {"SazbaDPH", "DPH %", 50},
                                     {"ZakladDPH", "Bez DPH", 85},
                                     {"CelkemDPH", "DPH", 75},
                                     {"Druh", "Druh", 50}});
    buildHeaderEditor();
    if (!Received())
        buildTextsPage();
    wireKeyFlow();
    // after the frame has switched the view
    connect(TabSet1, &QTabBar::currentChanged, this, [this] { showItemCurrency(); });

    addCommands();

    lendReactions(true);
    bindDefaults();
    // a focused amount keeps its state until it is left
    for (const char *name : kInvoiceAmountFields)
        if (TField *field = Header().FindField(QString::fromLatin1(name)))
            if (auto *edit = qobject_cast<QLineEdit *>(FindEditControlOfField(field)))
                connect(edit, &QLineEdit::editingFinished, this, [this] { UpdateFieldLocks(); });
    CreateZauctovaniPages();
    UpdateZauctovaniTabs();
    showPostingFields();
    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

TfmSFaktury::~TfmSFaktury()
{
    lendReactions(false);
}

QString TfmSFaktury::GetReportGroupName() const
{
    return Received() ? QStringLiteral("PrijateFaktury") : QStringLiteral("VydaneFaktury");
}

void TfmSFaktury::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    if (CloseInHousehold(true))
        return;
    ApplyDefaultSize(250, 1040);
}

void TfmSFaktury::OnFirmaChanged()
{
    if (CloseInHousehold(false))
        return;
    // The reactions are made anew with the company's tables.
    lendReactions(true);
    // A company that keeps double-entry books may follow one that does not.
    CreateZauctovaniPages();
    showPostingFields();
    TfmCDoklad::OnFirmaChanged();
}

// While the window is open, a reaction that changed what the user typed moves the cursor on from the
// field's edit box, the reactions that ask only with the window open do ask, and the invoices' rules
// follow the window (the rights, a new invoice's series, a designation's series checked against the
// navigator).
void TfmSFaktury::lendReactions(bool open)
{
    TInvoiceReactions *reactions = m_stock.InvoiceReactions(Received());
    if (!reactions)
        return;
    TInvoiceFormLink &link = reactions->Form();
    if (open) {
        link.open = true;
        link.focusBack = [this](const QString &field) { focusField(field); };
        // "Zrušit" goes back to the symbol to correct it; "Ignorovat" and Esc save as typed.
        link.keepVarSym = [this](const QString &list) {
            if (ShowTextIgnore(QStringLiteral("Duplicity variabilního symbolu"), list) == mrIgnore)
                return true;
            if (auto *edit = findChild<TFDBEdit *>(QStringLiteral("fedVarSym")))
                edit->setFocus();
            return false;
        };
    } else {
        link = TInvoiceFormLink{};
    }
}

// The window's commands, in the order of its functions menu.
void TfmSFaktury::addCommands()
{
    AddCommand(
        "miChangeGrid", QStringLiteral("Přepnout &seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    if (!Received())
        AddCommand("miOdeslatFakturuEmailem", QStringLiteral("O&deslat fakturu"),
                   QStringLiteral("Odeslat označené faktury nebo aktuální fakturu e-mailem jako XML dokument"),
                   [this] { TInvoiceExchangeServices::SendPack(*this); });
    else
        AddCommand("miImportXMLFakt", QStringLiteral("Import faktury"),
                   QStringLiteral("Vytvořit přijaté faktury z XML dokumentu dodavatele"), [this] { TInvoiceExchangeServices::ImportPack(*this); });
    AddInvoiceStockCommands(*this, [this](const char *name, const QString &caption, const QString &hint,
                                          std::function<void()> run, const QKeySequence &shortcut) {
        return AddCommand(name, caption, hint, std::move(run), shortcut);
    });
    AddInvoiceTableCommands(*this, [this](const char *name, const QString &caption, const QString &hint,
                                          std::function<void()> run, const QKeySequence &shortcut) {
        return AddCommand(name, caption, hint, std::move(run), shortcut);
    });
    AddInvoiceFlowCommands(*this, [this](const char *name, const QString &caption, const QString &hint,
                                         std::function<void()> run, const QKeySequence &shortcut) {
        return AddCommand(name, caption, hint, std::move(run), shortcut);
    });
}

QString TfmSFaktury::RememberedDruh() const
{
    return m_memory.Default(QStringLiteral("Druh"), false).value_or(QVariant()).toString();
}

// The warehouse of a new item: the only one the company has, else the one last entered while it exists
// (the received invoices' first start remembers "00000", which a company need not have).
QString TfmSFaktury::DefaultSklad() const
{
    if (m_stock.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SSKLADY")).toInt() == 1)
        return m_stock.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM SSKLADY")).toString();
    const QString remembered = m_memory.Default(QStringLiteral("Sklad"), true).value_or(QVariant()).toString();
    TStockRecord sklad;
    return !remembered.isEmpty() && GetSklad(m_stock, remembered, sklad) ? remembered : QString();
}

// The designations of the marked invoices in the order they were marked, or of the current one; the
// cursor stays on the current invoice.
QStringList TfmSFaktury::MarkedOrCurrent()
{
    TFTable &header = Header();
    if (!header.Active() || header.IsEmpty() || (::IsEditing(header) && !TryPostDataSet(header)))
        return {};
    const auto dokladS = [&header] { return header.FieldByName(QStringLiteral("DokladS"))->AsString(); };
    TMarkedRows &marks = header.MarkedRows();
    if (marks.Count() == 0)
        return {dokladS()};
    QStringList doklady;
    const TBookmark current = header.GetBookmark();
    for (bool more = marks.First(); more; more = marks.Next())
        doklady << dokladS();
    header.GotoBookmark(current);
    return doklady;
}

void TfmSFaktury::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmCDoklad::NotifyDataChange(sender, field);
    if (!field)
        return;
    if (field->DataSet() == &Header()) {
        m_memory.Capture(*field, false);
        if (field->FieldName() == u"PocetPolozek")
            UpdateFieldLocks();
        else if (field->FieldName() == u"Mena") {
            showItemCurrency();
            showRoundingCurrency();
        }
    }
    else if (field->DataSet() == &Items())
        m_memory.Capture(*field, true);
}

// No reaction gives a new received invoice its due date: it takes its default from the issue date.
void TfmSFaktury::NotifyAfterInsert(TDataSet &dataSet)
{
    TfmCDoklad::NotifyAfterInsert(dataSet);
    if (&dataSet == &Header() && m_texts)
        m_texts->SetDefaultTexts(*m_stock.dmL().taFirma);
    if (&dataSet != &Header() || !Received())
        return;
    TField *due = Header().FieldByName(QStringLiteral("DatumSpl"));
    if (due->IsNull())
        fillDefault(*due, false);
}

void TfmSFaktury::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCDoklad::NotifyAfterScroll(dataSet);
    UpdateFieldLocks();
    showItemCurrency();
    if (&dataSet == &Header()) {
        loadTexts();
        showRoundingCurrency();
    }
}

// The items of an invoice in a foreign currency show their prices in that currency, as its total is; their
// base and VAT stay in the company's, as the invoice's VAT table is (no rule keeps an item's base in the
// invoice currency). The items of all invoices, in many currencies, show the company's.
void TfmSFaktury::showItemCurrency()
{
    const TInvoiceReactions *reactions = m_stock.InvoiceReactions(Received());
    const bool foreign = reactions && Header().Active() && !Header().IsEmpty() && !(Tab1() == 1 && Tab2() == 2) &&
                         reactions->Context().Foreign();
    TGridColumns &columns = FDBGrid2->Columns();
    for (const auto &[own, invoice] : {std::pair{"JednCena", "JednCenaC"}}) {
        const int index = columns.IndexOf(QString::fromLatin1(foreign ? own : invoice));
        if (index < 0)
            continue;
        const TColumn column = columns.Items(index);
        columns.BeginUpdate();
        columns.Remove(index);
        columns.Move(columns.Add(QString::fromLatin1(foreign ? invoice : own), column.Title, column.Width), index);
        columns.EndUpdate();
    }
}

namespace {

// A postcode field of the header and the town field its choice fills.
QString townOfPostcodeField(const TField &field)
{
    if (field.FieldName() == u"FirmaPSC")
        return QStringLiteral("FirmaMisto");
    if (field.FieldName() == u"PrijemcePSC")
        return QStringLiteral("PrijemceMisto");
    return {};
}

} // namespace

bool TfmSFaktury::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    if (field.DataSet() != &Header() || townOfPostcodeField(field).isEmpty())
        return TfmCDoklad::GetLookupTarget(field, formName, keyFields);
    formName = QStringLiteral("TfmGObce");
    keyFields = QStringLiteral("PSC;Obec");
    return true;
}

QString TfmSFaktury::LookupTargetFields(const TField &field) const
{
    const QString town = field.DataSet() == &Header() ? townOfPostcodeField(field) : QString();
    return town.isEmpty() ? TfmCDoklad::LookupTargetFields(field) : field.FieldName() + u';' + town;
}

// The received invoice's rounding is typed in the document's currency: the company's when none is named.
void TfmSFaktury::showRoundingCurrency()
{
    // nothing to name while a company switch has the tables closed
    if (!m_roundingCurrency || !Header().Active() || !m_stock.dmL().taFirma->Active())
        return;
    const QString mena = Header().FieldByName(QStringLiteral("Mena"))->AsString();
    m_roundingCurrency->SetCaption(mena.isEmpty() ? GetFirmaMena(m_stock) : mena);
}

// A saved or cancelled invoice shows its stored texts again.
void TfmSFaktury::NotifyStateChange(TDataSource &sender)
{
    TfmCDoklad::NotifyStateChange(sender);
    if (sender.DataSet() == &Header() && Header().State() == dsBrowse)
        loadTexts();
}

void TfmSFaktury::OnFormPageShown()
{
    loadTexts();
    if (m_texts)
        m_texts->meTextNad->setFocus();
}

// The texts are read from the store only while their page is shown.
void TfmSFaktury::loadTexts()
{
    if (m_texts && FormPageShown())
        m_texts->Load();
}

// Enter goes on where the entry needs it; the text is completed from the standard texts and adds to them.
void TfmSFaktury::wireKeyFlow()
{
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>()) {
        const QString field = edit->DataField();
        if (field == u"Text") {
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { AutoCompleteEditText(m_stock.dmL(), *edit); });
            edit->OnKeyEnterPress = [this, edit](QWidget *, QWidget *&) { AddEditTextToTexty(m_stock.dmL(), *edit); };
            continue;
        }
        edit->OnKeyEnterPress = [this, field](QWidget *, QWidget *&next) {
            if (QWidget *target = firstFocusable(InvoiceEnterTargets(m_stock, m_side, field, Header())))
                next = target;
        };
    }
}

// The edit of the first of the fields that can take the focus now.
QWidget *TfmSFaktury::firstFocusable(const QStringList &fields) const
{
    const QList<TFDBEdit *> edits = DetailPanel()->findChildren<TFDBEdit *>();
    for (const QString &field : fields)
        for (TFDBEdit *edit : edits)
            if (edit->DataField() == field && edit->isVisible() && edit->isEnabled() &&
                (edit->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                return edit;
    return nullptr;
}

void TfmSFaktury::ApplyLookupSelection()
{
    const TField *field = GetActiveField();
    const QString name = field && field->DataSet() == &Header() ? field->FieldName() : QString();
    TfmCDoklad::ApplyLookupSelection();
    if (!name.isEmpty())
        if (QWidget *target = firstFocusable(InvoiceLookupTargets(m_stock, m_side, name, Header())))
            target->setFocus();
}

QString TfmSFaktury::GetVzorText() const
{
    const bool item = GetActiveDataSet() == &Items();
    const TFTable &table = item ? Items() : Header();
    if (!table.Active() || table.IsEmpty())
        return {};
    TInvoiceTexts texts;
    if (!Received() && !item) {
        const TInvoiceHeaderRules *rules = m_stock.InvoiceHeaders(false);
        if (rules && rules->TypedTexts().Typed() && ::IsEditing(Header()))
            texts = *rules->TypedTexts().Typed();
        else if (TdmLsys *lsys = m_stock.Company().Lsys())
            texts = ReadInvoiceTexts(*lsys, Header());
    }
    return BuildInvoiceTemplate(m_stock, m_side, item, texts);
}

// A new invoice from a template goes into the series chosen in the navigator; an item template adds an
// item to the current invoice.
void TfmSFaktury::ApplyVzorText(const QString &text)
{
    if (!Header().Active())
        return;
    const bool item = text.startsWith(u'@');
    if (!item && SelectedRada().isEmpty()) {
        ShowWarningMsg(m_stock.InvoiceHeaders(Received())->Caption(),
                       QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady dokladů. Vyberte "
                                      "řadu v obsahu (Alt+B)."));
        return;
    }
    if (item && Header().IsEmpty())
        return;
    if ((::IsEditing(Items()) && !TryPostDataSet(Items())) || (::IsEditing(Header()) && !TryPostDataSet(Header())))
        return;
    HourglassScope hourglass;
    ApplyInvoiceTemplate(m_stock, m_side, text, QDate::currentDate());
    loadTexts();
}

void TfmSFaktury::buildTextsPage()
{
    m_texts = new TInvoiceTextsPage(
        Header(),
        [this]() -> TTypedTexts * {
            TInvoiceHeaderRules *rules = m_stock.InvoiceHeaders(false);
            return rules ? &rules->TypedTexts() : nullptr;
        },
        [this] { return m_stock.Company().Lsys(); }, DefaultInvoiceTexts, FormPage());
    auto *layout = new QVBoxLayout(FormPage());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_texts);
}

void TfmSFaktury::UpdateFieldLocks()
{
    // a header locked while its items are edited stays as it is
    if (!Header().Active() || !ScrollBox1->isEnabled())
        return;
    const bool withItems = !Header().IsEmpty() && Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() >= 1;
    for (const char *name : kInvoiceAmountFields)
        if (TField *field = Header().FindField(QString::fromLatin1(name)))
            SetFieldReadOnly(*field, FDBGrid1, qobject_cast<QLineEdit *>(FindEditControlOfField(field)), withItems);
    // the price basis and the summary flag belong to the typed totals of a document without items
    for (const char *name : {"fdbchkCenySD", "fdbchkSouhrnny"})
        if (auto *box = findChild<TFDBCheckBox *>(QString::fromLatin1(name)))
            box->setEnabled(!withItems);
}

void TfmSFaktury::LoadFromIni(TExIniFile &ini)
{
    TfmCDoklad::LoadFromIni(ini);
    m_memory.Load(ini, GetIniSection());
}

void TfmSFaktury::SaveToIni(TExIniFile &ini)
{
    TfmCDoklad::SaveToIni(ini);
    m_memory.Save(ini, GetIniSection());
}

// The items table follows the current invoice: its export may take the items of every invoice, its
// import may put them into the current invoice only. A header's import must name its agenda.
TCsvTableOptions TfmSFaktury::CsvExportOptions(const TDataSet &table) const
{
    TCsvTableOptions options;
    if (&table == &Items()) {
        options.ShowOption = true;
        options.OptionCaption = QStringLiteral("Všechny položky");
    }
    return options;
}

TCsvTableOptions TfmSFaktury::CsvImportOptions(const TDataSet &table) const
{
    TCsvTableOptions options;
    if (&table == &Items()) {
        options.ShowOption = true;
        // checked, the box keeps the import to the current invoice, so it says that
        options.OptionCaption = QStringLiteral("Položky k aktuálnímu dokladu");
        options.OptionHint = QStringLiteral("Zaškrtnutím umožníte importovat záznamy pouze k aktuálnímu dokladu, "
                                            "jinak proběhne import do všech dokladů");
    } else {
        options.RequiredFields = {QStringLiteral("Agenda")};
    }
    return options;
}

void TfmSFaktury::bindDefaults()
{
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { fillDefault(field, false); };
    FDBGrid2->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { fillDefault(field, true); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { fillDefault(field, false); };
}

void TfmSFaktury::fillDefault(TField &field, bool item)
{
    std::optional<QVariant> value;
    if (item && field.FieldName().compare(QLatin1String("Sklad"), Qt::CaseInsensitive) == 0)
        value = DefaultSklad();
    else
        value = m_memory.Default(field.FieldName(), item);
    if (!value) {
        const TInvoiceReactions *reactions = m_stock.InvoiceReactions(Received());
        if (!reactions)
            return;
        value = item ? InvoiceItemDefault(reactions->Context(), field.FieldName())
                     : InvoiceHeaderDefault(reactions->Context(), field.FieldName());
    }
    if (!value)
        return;
    if (!value->isValid() || value->isNull() || (value->typeId() == QMetaType::QString && value->toString().isEmpty()))
        field.Clear();
    else if (*value != field.Value())
        field.SetValue(*value);
}

// The invoice's journal lines are keyed by its designation's series and number; its accounts are the
// header's own. An invoice is a source document itself: its lines name no other one.
TZauctovaniBinding TfmSFaktury::ZauctovaniBinding(bool items) const
{
    TZauctovaniBinding b;
    b.Source = items ? &Items() : &Header();
    b.Agenda = Received() ? QStringLiteral("PF") : QStringLiteral("VF");
    b.DoklRada = QStringLiteral("DoklSRada");
    b.DoklCislo = QStringLiteral("DoklSCislo");
    b.KdyUcPripad = QStringLiteral("KdyUskutUP");
    b.VarSym = QStringLiteral("VarSym");
    b.ParZnak = QStringLiteral("ParZnak");
    b.Druh = QStringLiteral("Druh");
    b.Firma = QStringLiteral("Firma");
    b.UcetMD = QStringLiteral("UcetMD");
    b.UcetD = QStringLiteral("UcetDal");
    b.Castka = QStringLiteral("CelkemVlastni");
    b.Stredisko = QStringLiteral("Stredisko");
    b.Vykon = QStringLiteral("Vykon");
    b.Zakazka = QStringLiteral("Zakazka");
    b.Text = QStringLiteral("Text");
    b.Poznamka = QStringLiteral("Poznamka");
    b.WorkTableName = Received() ? QStringLiteral("ZauctPF.DB") : QStringLiteral("ZauctVF.DB");
    return b;
}

// The way of posting and the accounts belong to double-entry books; their checks require the accounts
// there, so the user must be able to fill them.
void TfmSFaktury::showPostingFields()
{
    if (auto *posting = findChild<QWidget *>(QStringLiteral("paPU")))
        posting->setVisible(IsFirmaOpen() && CurrentFirma()->IsPU());
}

void TfmSFaktury::focusField(const QString &field)
{
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>()) {
        if (edit->DataField().compare(field, Qt::CaseInsensitive) != 0 || !edit->isVisible())
            continue;
        edit->setFocus();
        focusNextChild();
        return;
    }
}

void TfmSFaktury::buildHeaderEditor()
{
    TDataSource *source = SourceOf(Header());
    const TStandardPage standard = AddStandardPage(DetailPanel());
    QWidget *detail = standard.Page;
    QHBoxLayout *outer = standard.Row;

    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Faktura "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladS", "DokladS"}, {"fedTypDokladu", "TypDokladu"}});
    left.Row(QStringLiteral("Vyst."), {{"fedKdyVyhotUD", "KdyVyhotUD"}});
    left.Row(QStringLiteral("Usk."), {{"fedKdyUskutUP", "KdyUskutUP"}});
    left.Row(QStringLiteral("Splatnost"), {{"fedDatumSpl", "DatumSpl"}});
    left.Row(QStringLiteral("Úhrada"), {{"fedZpusobUhrady", "ZpusobUhrady"}});
    left.Row(QStringLiteral("D&ruh"), {{"fedDruh", "Druh"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}, {"fedKonSym", "KonSym"}});
    left.Row(QStringLiteral("Objedn."), {{"fedObjednavka", "Objednavka"}});
    left.Row(Received() ? QStringLiteral("Příjemka") : QStringLiteral("Výdejka"), {{"fedDokladSkladu", "DokladSkladu"}});
    left.Row(QStringLiteral("Souvis. doklad"), {{"fedSouvisejiciDoklad", "SouvisejiciDoklad"}});
    outer->addWidget(doklad, 3);

    const TInvoicePartnerGroup partner = BuildInvoicePartnerGroup(detail, source, Received());
    m_roundingCurrency = partner.RoundingCurrency;
    outer->addWidget(partner.Group, 3);

    QGroupBox *celkem = EditorGroup(detail, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("&Měna"), {{"fedMena", "Mena"}, {"fedKurz", "Kurz"}});
    total.Row(QStringLiteral("Datum DPH"), {{"fedDatumDPH", "DatumDPH"}});
    total.Headings({QStringLiteral("Základ"), QStringLiteral("DPH")});
    total.Cells(QStringLiteral("Snížená"), {{"fedZaklDPHs", "ZaklDPHs"}, {"fedDPHs", "DPHs"}});
    total.Cells(QStringLiteral("Základní"), {{"fedZaklDPHz", "ZaklDPHz"}, {"fedDPHz", "DPHz"}});
    total.Row(QStringLiteral("Bez daně"), {{"fedBezDane", "BezDane"}});
    total.Row(QStringLiteral("Celkem"), {{"fedCelkem", "Celkem"}});
    total.Row(QStringLiteral("Domácí měnou"), {{"fedCelkemVlastni", "CelkemVlastni"}});
    // whether the prices of the items include VAT: the basis every price of the invoice is read in
    total.Check("fdbchkCenySD", QStringLiteral("v cenách s DPH"), "CenySDPH");
    total.Check("fdbchkSouhrnny", QStringLiteral("Souhrnný doklad"), "SouhrnyDoklad");
    total.Check("fdbchkStornovano", QStringLiteral("Stornováno"), "Stornovano");
    outer->addWidget(celkem, 2);

    QGroupBox *uctovani = EditorGroup(detail, QStringLiteral(" Zaúčtování "), "paPU");
    TEditorRows posting(uctovani, source);
    posting.Row(QStringLiteral("Způs&. účt."), {{"fedZpusobUctovani", "ZpusobUctovani"},
                                               {"fedZpusUctNazev", "CaZpusUctNazev"}});
    posting.Row(QStringLiteral("Zaúčt."), {{"fedUctovanoNazev", "CaUctovanoNazev"}});
    posting.Row(Received() ? QStringLiteral("Má dati") : QStringLiteral("Má dáti"), {{"fedUcetMD", "UcetMD"}});
    posting.Row(QStringLiteral("Dal"), {{"fedUcetDal", "UcetDal"}});
    posting.Row(QStringLiteral("Čl&enění"), {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    outer->addWidget(uctovani, 2);
}

bool TfmSFaktury::ExecFieldAssist()
{
    TField *field = GetActiveField();
    const auto is = [field](const char *name) { return field && field->FieldName() == QLatin1String(name); };
    if (ActiveControl() == FDBGrid2 && Tab1() == 1 && Tab2() == 2) {
        ShowInfoMsg(Caption(), QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
        return true;
    }
    if (ActiveControl() == FDBGrid2 && field && field->DataSet() == &Items())
        if (itemFieldAssist(*field))
            return true;
    if (field && field->DataSet() == &Header()) {
        if (is("SouvisejiciDoklad") && !Header().FieldByName(QStringLiteral("Firma"))->AsString().isEmpty()) {
            chooseSouvisejiciDoklad();
            return true;
        }
        const QString typ = Header().FieldByName(QStringLiteral("TypDokladu"))->AsString();
        // the partner's accounts are where the money goes: a credit note we issue, any invoice but a
        // credit note we receive
        if (is("BaUcet") && (Received() ? typ != u"D" : typ == u"D")) {
            choosePartnerAccount();
            return true;
        }
    }
    return TfmCDoklad::ExecFieldAssist();
}

// The unit and the price of an item from its card, and the stock figures of an item that leaves the
// stock; false when the field has no choice of its own.
bool TfmSFaktury::itemFieldAssist(TField &field)
{
    TFTable &items = Items();
    const QString sklad = items.FieldByName(QStringLiteral("Sklad"))->AsString();
    const QString polozka = items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString();
    const auto set = [&items](const char *name, const QVariant &value) {
        if (items.State() != dsEdit && items.State() != dsInsert)
            items.Edit();
        items.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    if (field.FieldName() == u"Jednotka" && !polozka.isEmpty()) {
        if (const QString unit = ChooseJednotka(m_stock, sklad, polozka); !unit.isEmpty())
            set("Jednotka", unit);
        return true;
    }
    if ((field.FieldName() == u"JednCena" || field.FieldName() == u"JednCenaC") && !polozka.isEmpty()) {
        const double perUnit = items.FieldByName(QStringLiteral("ZaklJednVJedn"))->AsFloat();
        // as the card's price does, a chosen one is the item's price in the invoice's currency
        const TInvoiceReactions *reactions = m_stock.InvoiceReactions(Received());
        const bool foreign = reactions && reactions->Context().Foreign();
        if (const double price = ChooseCenikCena(m_stock, sklad, polozka, perUnit, m_side); price != 0)
            set(foreign ? "JednCenaC" : "JednCena", price);
        return true;
    }
    if (field.FieldName() == u"Mnozstvi" && items.FieldByName(QStringLiteral("Odepsat"))->AsBoolean()) {
        ShowStavSkladu(m_stock, sklad, polozka);
        return true;
    }
    return false;
}

void TfmSFaktury::editHeader()
{
    if (Header().State() != dsEdit && Header().State() != dsInsert)
        Header().Edit();
}

// The partner's other receivables and payables, one of which the invoice relates to.
void TfmSFaktury::chooseSouvisejiciDoklad()
{
    TFTable &header = Header();
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Související pohledávky a závazky"), *m_stock.dbS(),
                           QStringLiteral("SELECT DokladS, SouvisejiciDoklad, KdyVystaveno, Text, CelkemVlastni, "
                                          "UhrazVlastni FROM CPZ WHERE Firma = :firma AND DokladS <> :doklad "
                                          "ORDER BY KdyVystaveno"),
                           {{QStringLiteral("firma"), header.FieldByName(QStringLiteral("Firma"))->AsString()},
                            {QStringLiteral("doklad"), header.FieldByName(QStringLiteral("DokladS"))->AsString()}},
                           {dm().taPZ}, false, row) ||
        row.isEmpty())
        return;
    editHeader();
    header.FieldByName(QStringLiteral("SouvisejiciDoklad"))->SetValue(row.at(0));
}

// One of the partner's accounts from the address book: its main one and its further ones.
void TfmSFaktury::choosePartnerAccount()
{
    TFTable &header = Header();
    const QString firma = header.FieldByName(QStringLiteral("Firma"))->AsString();
    TdmL &dmL = m_stock.dmL();
    const auto lookup = [&](const char *name) {
        return LookupEx(*dmL.taAdresy, QStringLiteral("Firma"), firma, QString::fromLatin1(name), QVariant(), true,
                        true)
            .toString();
    };
    const QString nazev = FormatNazevInformativni(lookup("Nazev"), lookup("Prijmeni"), lookup("Misto"));
    const QString columns = Received() ? QStringLiteral("BaUcet, KodBanky, SpecSym")
                                       : QStringLiteral("BaUcet, KodBanky, SpecSym, SWIFT, IBAN, AdresaBanky");
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Vyberte účet firmy") + QStringLiteral(" %1 %2").arg(firma, nazev),
                           *m_stock.dbS(),
                           QStringLiteral("SELECT %1 FROM LADRESY WHERE Firma = :firma\r\nUNION ALL\r\n"
                                          "SELECT %1 FROM LADRUCT WHERE Firma = :firma")
                               .arg(columns),
                           {{QStringLiteral("firma"), firma}}, {dmL.taAdresy, dmL.taAdrUct}, false, row) ||
        row.size() < 3)
        return;
    editHeader();
    const char *targets[] = {"BaUcet", "KodBanky", "SpecSym", "DodSWIFT", "DodIBAN", "DodMistoBanky"};
    for (int i = 0; i < row.size() && i < 6; ++i)
        header.FieldByName(QString::fromLatin1(targets[i]))->SetValue(row.at(i));
    focusField(QStringLiteral("KonSym"));
}

// A header amount can take a value while the header is not locked, and a total only while the invoice
// has no items to sum.
bool TfmSFaktury::headerFieldWritable(const TField &field) const
{
    if (!field.CanModify() || HeaderLocked())
        return false;
    const bool total = std::any_of(std::begin(kInvoiceAmountFields), std::end(kInvoiceAmountFields),
                                   [&field](const char *name) { return field.FieldName() == QLatin1String(name); });
    return !total || Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() < 1;
}

// The VAT calculator writes a header amount on the frame's terms and a total only while there are no
// items to sum.
bool TfmSFaktury::VatFieldWritable(const TField &field) const
{
    return field.DataSet() == &Header() ? headerFieldWritable(field) : TfmCDoklad::VatFieldWritable(field);
}
