/*
 * Runs the payment orders window on the shared document frame, with a list of orders, the items of
 * the current order and the items of all orders. It also carries the name of the paying account
 * from one order to the next: the name comes from the settings file, follows the current order and
 * the user's edits, is put into a new order and is saved again. State and insert notifications
 * work together there to keep the module's own proposal from replacing it. Homebanking export,
 * templates and the choice of a partner's account are passed to shared helpers together with this
 * agenda's own fields and rules.
 */
#include "ledger/forms/TfmCPrevPrik.h"
#include "ledger/forms/PartnerAccounts.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"
#include "ledger/PrevPrik.h"
#include "ledger/forms/DocumentTemplates.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/ExchangeServices.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/rights/TAccessEntity.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/LocateEx.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Příkazy k úhradě");

// The result is filled by position, so the order of the caption, the message and the two field
// lists must match the members of TDocumentTemplateRules. Both dates stand in both lists, the
// document number only in the first.
TDocumentTemplateRules prevPrikTemplates()
{
    return {kCaption,
            QStringLiteral("Nový příkaz podle vzoru lze uložit pouze do konkrétní řady dokladů. Vyberte řadu v "
                           "obsahu (Alt+B)."),
            {QStringLiteral("Doklad"), QStringLiteral("Datum"), QStringLiteral("DatumSpl")},
            {QStringLiteral("Datum"), QStringLiteral("DatumSpl")}};
}

} // namespace

// The order of the tabs is relied on elsewhere: GetTabImageIndex, FocusGridField and SaveVzor test
// tab positions by number, with 0 for the list, 1 for the current order's items and 2 for the
// items of all orders. Inserting or moving a tab means changing those methods too.
TfmCPrevPrik::TfmCPrevPrik(TdmC &dm, QWidget *parent)
    : TfmCDoklad(dm,
                 TSetup{.Header = dm.taPrevPrik,
                        .Items = dm.taPrevPrikP,
                        .Agenda = QStringLiteral("PP"),
                        .Entity = 1030,
                        .Tabs = {{QStringLiteral("&Seznam"), -1},
                                 {QStringLiteral("&Položky"), 0},
                                 {QStringLiteral("Položky v&šech příkazů"), 2}}},
                 parent)
{
    setObjectName(QStringLiteral("fmCPrevPrik"));
    SetCaption(kCaption);
    dm.SetAgendaForm(*dm.taPrevPrik, this);
    TabSet1->setToolTip(QStringLiteral("Záložku lze přepnout také poklepáním myší na tabulku nebo klávesou F7"));

    AddDokladColumns(*FDBGrid1, {{"Doklad", "Doklad", 90},
                                 {"Datum", "Vystaveno", 75},
                                 {"DatumSpl", "Splatnost", 61},
                                 {"PocetPolozek", "Položek", 59},
                                 {"Celkem", "Celkem", 90},
                                 {"Poznamka", "Poznámka", 133}});
    AddDokladColumns(*FDBGrid2, {{"DokladS", "Uhrazovaný doklad", 90},
                                 {"Firma", "Firma", 70},
                                 {"BaUcet", "Účet", 110},
                                 {"KodBanky", "Kód banky", 45},
                                 {"Castka", "Částka", 80},
                                 {"VarSym", "Var. symbol", 75},
                                 {"KonSym", "Konst. symbol", 45},
                                 {"SpecSym", "Spec. symbol", 75},
                                 {"Zprava", "Zpráva", 140},
                                 {"Poznamka", "Poznámka", 120}});
    // Has to come before the commands, because it creates the export button that is connected to
    // its action below.
    buildHeaderEditor();

    AddCommand(
        "miChangeGrid", QStringLiteral("&Přepnout seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu příkazů a položkami příkazu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddCommandSeparator();
    QAction *exportHB =
        AddCommand("miExportHB", QStringLiteral("&Homebanking"),
                   QStringLiteral("Export příkazu k úhradě do souboru (KPC) pro homebanking."), [this] { ExportHB(); });
    // The button triggers the menu action instead of calling ExportHB itself, so both take one
    // path and a disabled action also stops the button.
    connect(btExportHB, &QPushButton::clicked, exportHB, &QAction::trigger);
    // Node changes during loading or destruction are ignored, as the header may not be usable
    // then. OnDbFormCreate makes up for the first series.
    connect(twNavig, &TObjectTree::nodeChanged, this, [this] {
        if (!IsLoadingOrDestroying())
            followSeries();
    });

    resize(1000, 660);
    Splitter2->setSizes({170, 830});
}

TfmCPrevPrik::~TfmCPrevPrik()
{
    // Ends the registration made in the constructor before the window is gone.
    dm().SetAgendaForm(*dm().taPrevPrik, nullptr);
}

// Puts the order on the left and its account and totals on the right. The data source is that of
// the header table, so the edits follow its current order.
void TfmCPrevPrik::buildHeaderEditor()
{
    TDataSource *source = dm().DataSourceOf(&Header());
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *prikaz = EditorGroup(DetailPanel(), QStringLiteral("Převodní příkaz"), "gbPrikaz");
    TEditorRows left(prikaz, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}});
    left.Row(QStringLiteral("Vys&tavení"), {{"fedDatum", "Datum"}});
    left.Row(QStringLiteral("Splatnosti"), {{"fedDatumSpl", "DatumSpl"}});
    left.Row(QStringLiteral("Te&xt"), {{"feProVnitPotreby", "ProVnitPotreby"}});
    auto *buttons = new QWidget(prikaz);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 4, 0, 0);
    btExportHB = new QPushButton(QStringLiteral("&Homebanking"), buttons);
    btExportHB->setObjectName(QStringLiteral("btExportHB"));
    btExportHB->setToolTip(QStringLiteral("Export aktuálního příkazu k úhradě do souboru pro homebanking."));
    // The button can be reached with Tab but takes no focus on a click, so the edit the user was
    // in keeps it.
    btExportHB->setFocusPolicy(Qt::TabFocus);
    buttonsLayout->addWidget(btExportHB);
    buttonsLayout->addStretch();
    left.Add(buttons);
    outer->addWidget(prikaz, 3);

    auto *right = new QWidget(DetailPanel());
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    QGroupBox *ucet = EditorGroup(right, QString(), "gbUcet");
    TEditorRows account(ucet, source);
    account.Row(QStringLiteral("B.účet"), {{"fedNazevUctu", "NazevUctu"}, {"fedBanka", "Banka"}});
    account.Row(QStringLiteral("&Číslo"), {{"fedBaUcet", "BaUcet"}, {"fedKodBanky", "KodBanky"}});
    account.Row(QStringLiteral("Spec.sym."), {{"fedSpecSym", "SpecSym"}});
    account.Row(QStringLiteral("M&ěna"), {{"fedMena", "Mena"}});
    account.Check("cbInkaso", QStringLiteral("Příkaz k inkasu"), "Inkaso");
    rightLayout->addWidget(ucet);
    QGroupBox *celkem = EditorGroup(right, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("Částka"), {{"fedCelkem", "Celkem"}});
    total.Row(QStringLiteral("Počet položek"), {{"fedPocetPolozek", "PocetPolozek"}});
    rightLayout->addWidget(celkem);
    rightLayout->addStretch();
    outer->addWidget(right, 2);
    // The order shows its item count in its own edit, which follows the stored totals; the frame's
    // label of summary documents stays out of sight.
    auto *unused = new QWidget(DetailPanel());
    // Moving the two controls under a hidden parent keeps them out of sight even if the frame
    // calls show() on them, while the frame's pointers to them remain valid.
    unused->hide();
    laPocPol->setParent(unused);
    dbPocPol->setParent(unused);
}

// The series the window opens on counts as chosen.
void TfmCPrevPrik::OnDbFormCreate()
{
    // The frame goes first, so that the header already stands on its series when the account is
    // read.
    TfmCDoklad::OnDbFormCreate();
    followSeries();
}

QColor TfmCPrevPrik::GetDefaultColorForm() const
{
    // Screens with at most 8 bits per pixel get the plain button colour; the others get a light
    // violet tint.
    if (screen() && screen()->depth() <= 8)
        return palette().color(QPalette::Button);
    return QColor(221, 221, 255);
}

// --- the own account

void TfmCPrevPrik::LoadFromIni(TExIniFile &ini)
{
    TfmCDoklad::LoadFromIni(ini);
    // Without a stored account name the company's own account name is used, so the first new order
    // also has something to start from.
    m_nazevUctu = ini.ReadString(GetIniSection(), QStringLiteral("NazevUctu"), GetUctFyNazevBaUctu(dm().dmL()));
    m_exportDir = ini.ReadString(GetIniSection(), QStringLiteral("ExportDir"), QString());
}

void TfmCPrevPrik::SaveToIni(TExIniFile &ini)
{
    TfmCDoklad::SaveToIni(ini);
    // Written under the same section and key that LoadFromIni reads, which carries the last
    // account over to the next session.
    ini.WriteString(GetIniSection(), QStringLiteral("NazevUctu"), m_nazevUctu);
    ini.WriteString(GetIniSection(), QStringLiteral("ExportDir"), m_exportDir);
}

// A new order is paid from the account of the last one; the module's own proposal (the main account)
// made while the new order is filled is not the user's choice.
void TfmCPrevPrik::NotifyStateChange(TDataSource &sender)
{
    TfmCDoklad::NotifyStateChange(sender);
    if (sender.DataSet() != &Header())
        return;
    // The first insert notification sets the account name aside before the module's proposal can
    // replace it. While the flag is set, further notifications leave the saved name alone, and
    // NotifyDataChange ignores changes of the field.
    if (Header().State() == dsInsert && !m_newOrder) {
        m_newOrder = true;
        m_newOrderNazevUctu = m_nazevUctu;
    } else if (Header().State() == dsBrowse) {
        // Back in browse state the flag is dropped, so that an insert ended early does not block
        // the tracking of later edits.
        m_newOrder = false;
    }
}

void TfmCPrevPrik::NotifyAfterInsert(TDataSet &dataSet)
{
    TfmCDoklad::NotifyAfterInsert(dataSet);
    if (&dataSet != &Header() || !m_newOrder)
        return;
    // Suppose the last order was paid from account A and the module proposes B. A was set aside
    // when the insert began, the field now holds B, and it is set back to A. The flag is cleared
    // before that write, so the resulting change is recorded like an ordinary edit. If the name
    // set aside is empty, the module's proposal stays in the field.
    m_newOrder = false;
    m_nazevUctu = m_newOrderNazevUctu;
    TField *nazevUctu = Header().FieldByName(QStringLiteral("NazevUctu"));
    if (!m_nazevUctu.isEmpty() && nazevUctu->AsString() != m_nazevUctu)
        nazevUctu->SetAsString(m_nazevUctu);
}

void TfmCPrevPrik::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmCDoklad::NotifyDataChange(sender, field);
    // Only a notification that names the NazevUctu field of the header counts; one without a field
    // is skipped. A change made in an older order therefore also becomes the account for the next
    // new one.
    if (!m_newOrder && field && field->DataSet() == &Header() && field->FieldName() == u"NazevUctu")
        m_nazevUctu = field->AsString();
}

// In a series with orders the account of its current order is the one to go on with.
void TfmCPrevPrik::followSeries()
{
    // In an empty series the name kept so far stays, so its first order continues with the account
    // used before.
    if (Header().Active() && !Header().IsEmpty())
        m_nazevUctu = Header().FieldByName(QStringLiteral("NazevUctu"))->AsString();
}

void TfmCPrevPrik::OnFirmaChanged()
{
    TfmCDoklad::OnFirmaChanged();
    // Households write payment orders too: the tabs stay.
    TabSet1->show();
}

// --- tabs and access

void TfmCPrevPrik::SetHlavickaEnabled(bool enabled)
{
    // The button and the menu action are switched together. The action may be missing and is
    // checked, but the button is used directly, so this must not run before buildHeaderEditor.
    TfmCDoklad::SetHlavickaEnabled(enabled);
    btExportHB->setEnabled(enabled);
    if (QAction *exportHB = findChild<QAction *>(QStringLiteral("miExportHB")))
        exportHB->setEnabled(enabled);
}

// The icon of the items tab depends on the count stored in the order, not on the item table: an
// order with PocetPolozek 3 gets icon 6, one with 0 gets icon 7. Without a current order, and for
// the list tab, the result is -1.
int TfmCPrevPrik::GetTabImageIndex(int tab) const
{
    if (tab == 2)
        return 10;
    if (tab == 1 && Header().Active() && !Header().IsEmpty())
        return Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0 ? 6 : 7;
    return -1;
}

void TfmCPrevPrik::ApplyFormAccess()
{
    TfmCDoklad::ApplyFormAccess();
    // The right is asked for entity 1030, the same number that the constructor hands to the frame.
    // It controls visibility only; enabling is left to SetHlavickaEnabled.
    const bool homebanking = CurrentUser().HasRight(1030, frHomebanking);
    btExportHB->setVisible(homebanking);
    if (QAction *exportHB = findChild<QAction *>(QStringLiteral("miExportHB")))
        exportHB->setVisible(homebanking);
}

void TfmCPrevPrik::ExportHB()
{
    TExchangeServices::ExportHB(*this);
}

// --- focus

void TfmCPrevPrik::SwitchFocusPanel()
{
    // From either grid the focus goes to the document number, and from anywhere else back to the
    // first grid if that is usable, otherwise to the second. When the document number is hidden or
    // disabled, the focus stays in the grid.
    QWidget *active = ActiveControl();
    if (active == FDBGrid1 || active == FDBGrid2) {
        auto *doklad = findChild<TFDBEdit *>(QStringLiteral("fedDoklad"));
        if (doklad && doklad->isVisible() && doklad->isEnabled())
            doklad->setFocus();
        return;
    }
    (FDBGrid1->isVisible() && FDBGrid1->isEnabled() ? FDBGrid1 : FDBGrid2)->setFocus();
}

void TfmCPrevPrik::FocusGridField(const TField *field)
{
    if (!field)
        return;
    const bool item = field->DataSet() == &Items();
    // An item field counts as shown only when Tab1() is 1 and Tab2() is 0, a header field when
    // Tab1() is 0. Otherwise the window changes to the tab concerned first, and if that is refused
    // the focus does not move.
    const bool shown = item ? Tab1() == 1 && Tab2() == 0 : Tab1() == 0;
    if (!shown && !TabChange(item ? 1 : 0))
        return;
    TFDBGrid *grid = item ? FDBGrid2 : FDBGrid1;
    grid->setFocus();
    // A field without a column in the grid gives a negative index; the grid then has the focus,
    // but its column selection stays as it was.
    if (const int column = grid->DataModel()->ColumnOf(field); column >= 0)
        grid->SelectColumn(column);
}

// --- the partner's accounts

bool TfmCPrevPrik::ExecFieldAssist()
{
    if (ActiveControl() == FDBGrid2) {
        // Checked before the field is looked at, so the message appears for any column of a
        // read-only item table. Returning true reports the key as handled and keeps the frame's
        // own assist from running.
        if (Items().ReadOnly()) {
            ShowInfoMsg(kCaption, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
            return true;
        }
        TField *field = GetActiveField();
        if (field && field->FieldName() == u"BaUcet") {
            VyberUcetFirmy();
            return true;
        }
    }
    return TfmCDoklad::ExecFieldAssist();
}

void TfmCPrevPrik::VyberUcetFirmy()
{
    TFTable &items = Items();
    if (!items.Active())
        return;
    QVariantList row;
    // The firm of the current item decides which accounts are offered. When nothing is chosen, the
    // method ends before the item is put into edit state.
    if (!SelectPartnerAccount(dm().dmL(), *dm().dbS(), items.FieldByName(QStringLiteral("Firma"))->AsString(), row))
        return;
    // Fields can be written only in edit or insert state; an edit or insert already under way is
    // continued, not started anew.
    if (items.State() != dsEdit && items.State() != dsInsert)
        items.Edit();
    // The positions in the row are fixed: 0 is the account, 1 the bank code and 2 the specific
    // symbol. All three are replaced together, so the item does not mix details of two accounts.
    items.FieldByName(QStringLiteral("BaUcet"))->SetValue(row.at(0));
    items.FieldByName(QStringLiteral("KodBanky"))->SetValue(row.at(1));
    items.FieldByName(QStringLiteral("SpecSym"))->SetValue(row.at(2));
}

// --- CSV exchange

TCsvTableOptions TfmCPrevPrik::CsvExportOptions(const TDataSet &table) const
{
    // Tables are told apart by address; for anything but the item table the default options apply.
    if (&table != &Items())
        return {};
    TCsvTableOptions options;
    options.ShowOption = true;
    options.OptionCaption = QStringLiteral("Položky všech příkazů");
    options.OptionHint =
        QStringLiteral("Zaškrtnutím umožníte exportovat záznamy ze všech příkazů, jinak pouze z aktuálního příkazu");
    return options;
}

TCsvTableOptions TfmCPrevPrik::CsvImportOptions(const TDataSet &table) const
{
    // Ticking the option works the opposite way to the export: there it widens the range to all
    // orders, here it narrows the import to the current one. For the header no option is set, but
    // four fields are named as required.
    TCsvTableOptions options;
    if (&table == &Items()) {
        options.ShowOption = true;
        options.OptionCaption = QStringLiteral("Položky k aktuálnímu příkazu");
        options.OptionHint = QStringLiteral("Zaškrtnutím umožníte importovat záznamy pouze k aktuálnímu příkazu, "
                                            "jinak proběhne import do všech příkazů");
    } else if (&table == &Header()) {
        options.RequiredFields = {QStringLiteral("Datum"), QStringLiteral("DatumSpl"), QStringLiteral("BaUcet"),
                                  QStringLiteral("KodBanky")};
    }
    return options;
}

// --- templates

bool TfmCPrevPrik::itemsActive() const
{
    // Decides whether a template is built and named from an item or from the whole order.
    return GetActiveDataSet() == &Items();
}

QString TfmCPrevPrik::GetVzorText() const
{
    if (!Header().Active() || Header().IsEmpty())
        return {};
    return BuildDocumentTemplate(Header(), Items(), itemsActive());
}

void TfmCPrevPrik::ApplyVzorText(const QString &text)
{
    // The fourth argument tells the helper whether the header is tied to a master source, and the
    // last one supplies the module's current date instead of the system clock being read here.
    ApplyDocumentTemplate(Header(), Items(), text, Header().MasterSource() != nullptr, prevPrikTemplates(),
                          dm().PrevPrik().Today());
}

QString TfmCPrevPrik::GetDefaultVzorName() const
{
    if (!Header().Active())
        return {};
    if (itemsActive()) {
        const QString poznamka = Items().FieldByName(QStringLiteral("Poznamka"))->AsString();
        const QString zprava = Items().FieldByName(QStringLiteral("Zprava"))->AsString();
        // The item's note names the template, or its message if the note is empty: with no note
        // and the message "nájem" the proposal is "položka nájem". Characters not allowed in file
        // names are removed.
        return RemoveInvalidFileChars(QStringLiteral("položka ") + (poznamka.isEmpty() ? zprava : poznamka));
    }
    return RemoveInvalidFileChars(Header().FieldByName(QStringLiteral("ProVnitPotreby"))->AsString());
}

void TfmCPrevPrik::SaveVzor(const QString &name, const QString &text)
{
    // Away from the list tab the name gets a prefix, so "Nájem" is saved as "... Nájem", which
    // sets such templates apart from those saved on the list.
    TfmCDoklad::SaveVzor(Tab1() != 0 ? QStringLiteral("... ") + name : name, text);
}
