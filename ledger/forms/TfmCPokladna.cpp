/*
 * Builds the cash desk window on top of the shared document frame and carries out its commands.
 * The constructor lays two alternative header editors over one header data source, adds the item
 * editor and the default-value hooks, and then applies the settings of the open company. Which of
 * the two headers shows is settled after the frame's creation step and again whenever the company
 * changes. The balance and transfer commands start from the current voucher and the selected
 * series and leave the sums, the paired voucher's data and the renumbering to helper routines. The
 * data module knows this window from its constructor until its destructor.
 */
#include "ledger/forms/TfmCPokladna.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaDefaults.h"
#include "ledger/PokladnaPrevod.h"
#include "ledger/SeriesCurrency.h"
#include "ledger/PokladnaSD.h"
#include "ledger/Precislovani.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/posting/AgendaServices.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/RecExists.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSplitter>

TfmCPokladna::TfmCPokladna(TdmC &dm, QWidget *parent)
    : TfmCDoklad(dm,
                 TSetup{dm.taPokladna, dm.taPokladnaSD, QStringLiteral("P"), 1010, QStringLiteral("ZauctP.DB"),
                        QStringLiteral("ZauctPSD.DB"), QStringLiteral("KdyVystaveno")},
                 parent)
{
    setObjectName(QStringLiteral("fmCPokladna"));
    // An empty company text falls back to "Pokladna". applyFirmaLayout repeats the same choice, so
    // the caption also follows a later change of company.
    SetCaption(dm.dmL().TextPokladna.isEmpty() ? QStringLiteral("Pokladna") : dm.dmL().TextPokladna);
    // The module's rules show their record checks in this window while it is open.
    dm.SetAgendaForm(*dm.taPokladna, this);

    AddDokladColumns(*FDBGrid1, {{"Doklad", "Doklad", 90},
                                 {"KdyVystaveno", "Vystaveno", 75},
                                 {"Druh", "Druh", 50},
                                 {"Text", "Text", 200},
                                 {"FirmaNazev", "Firma", 150},
                                 {"CastkaVlastni", "Částka", 90}});
    AddItemVatColumns(*FDBGrid2);
    AddDokladColumns(*FDBGrid2, {{"Poznamka", "Poznámka", 120}, {"Firma", "Firma", 70}});
    // The order matters here: wireDefaultValues reaches just the edits that exist when it runs,
    // and applyFirmaSettings uses the currency label made by buildHouseholdEditor without a null
    // check. An edit added after wireDefaultValues would get no default value from it.
    buildHeaderEditor();
    buildHouseholdEditor();
    buildItemEditor();
    wireDefaultValues();

    AddCommand("miPrevod", QStringLiteral("&Převod do jiné pokladny"),
               QStringLiteral("Vytvoření párového záznamu v jiné pokladně (u druhu který má vyplněn související "
                              "druh\r\n)"),
               [this] { PrevodDoJinePokladny(); });
    AddCommand(
        "miChangeGrid", QStringLiteral("Přepnout &seznam/ položky "),
        QStringLiteral("Přepnout mezi zobrazením seznamu  dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddCommand("miZustatekKDatu", QStringLiteral("Zůstatek k &datu "),
               QStringLiteral("Zůstatek hotovosti k datu dle aktuálního záznamu"), [this] { ZustatekKDatu(); });
    AddCommandSeparator();
    AddZauctovaniCommands();
    AddCommandSeparator();
    AddCommand("miPrecislovani", QStringLiteral("Přečíslování dokladů"),
               QStringLiteral("Přečísluje doklady počínaje aktuálním záznamem v pořadí okamžiku uskutečnění platby"),
               [this] { Precislovani(); });

    AddZustatekPanel();

    CreateZauctovaniPages();
    // Does nothing while no company is open. The choice between the two headers is not made here
    // but in OnDbFormCreate.
    applyFirmaSettings();
    UpdateZauctovaniTabs();
    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

void TfmCPokladna::OnDbFormCreate()
{
    // The frame completes its own creation first; after that the header that fits the company is
    // shown and the default size set.
    TfmCDoklad::OnDbFormCreate();
    applyFirmaLayout();
}

TfmCPokladna::~TfmCPokladna()
{
    // Takes back the registration made in the constructor, so that the module does not keep a
    // pointer to a destroyed window.
    dm().SetAgendaForm(*dm().taPokladna, nullptr);
}

// Lays out the header for books in three columns with stretch 3 : 2 : 2, namely the voucher and
// its firm, the amounts with VAT and currency, and the posting details. The page is kept in
// m_paStandard because applyFirmaLayout shows or hides it as a whole.
void TfmCPokladna::buildHeaderEditor()
{
    TDataSource *source = dm().DataSourceOf(&Header());
    const TStandardPage standard = AddStandardPage(DetailPanel());
    QWidget *detail = m_paStandard = standard.Page;
    QHBoxLayout *outer = standard.Row;
    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Pokladní doklad "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}});
    left.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}});
    left.Row(QStringLiteral("Uhrazovan&ý doklad"), {{"fedDokladS", "DokladS"}});
    left.Row(QStringLiteral("Vyst."), {{"fedDatum", "KdyVystaveno"}});
    left.Row(QStringLiteral("Plat."), {{"fedKdyUcPripad", "KdyUcPripad"}});
    // Row returns the edits it has made, so the panel around them is reached through the parent of
    // the first one. Naming that panel lets the whole row be found by name, not just its edit; an
    // empty list leaves nothing to name.
    const QList<QWidget *> parZnak = left.Row(QStringLiteral("Pár. zn."), {{"fedParZnak", "ParZnak"}});
    if (!parZnak.isEmpty())
        parZnak.first()->parentWidget()->setObjectName(QStringLiteral("paParZnak"));
    left.Row(QStringLiteral("D&ruh"), {{"fedDruh", "Druh"}, {"fedDruhNazev", "CaNazevDruhu"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "FirmaNazev"}});
    left.Row(QStringLiteral("Jméno"), {{"fedFirmaJmeno", "FirmaJmeno"}});
    left.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    left.Row(QStringLiteral("Místo"),
             {{"fePSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}, {"fedStat", "FirmaStat"}});
    left.Row(QStringLiteral("IČO,DIČ"), {{"fedFirmaICO", "FirmaICO"}, {"fedFirmaDIC", "FirmaDIC"}});
    outer->addWidget(doklad, 3);

    auto *right = new QWidget(detail);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    QGroupBox *celkem = EditorGroup(right, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastni", "CastkaVlastni"},
                                          {"fedSmerPlatby", "SmerPlatby"},
                                          {"fedSmerNazev", "CaSmerPlatbyNazev"}});
    rightLayout->addWidget(celkem);

    rightLayout->addWidget(BuildDphMenaTabs(*this, right, false));
    rightLayout->addWidget(BuildDphGroup(*this, right, false));
    rightLayout->addWidget(BuildMenaGroup(*this, right, false, "CaMena"));
    outer->addWidget(right, 2);

    outer->addWidget(BuildUctovaniColumn(*this, detail), 2);

    WireDokladKeyFlow(*this);
}

// The household's own header: no VAT, posting or firm address; the breakdown under the household's
// words and the single-entry column as its group.
void TfmCPokladna::buildHouseholdEditor()
{
    // The source is the same as in buildHeaderEditor, so both headers edit the same record and
    // switching between them moves no data.
    TDataSource *source = dm().DataSourceOf(&Header());
    auto *panel = m_scrollBoxDU = new QWidget(DetailPanel());
    panel->setObjectName(QStringLiteral("ScrollBoxDU"));
    // The cast is unchecked: the detail panel must already have a vertical box layout when this
    // runs, and another kind of layout there would break it.
    static_cast<QVBoxLayout *>(DetailPanel()->layout())->addWidget(panel);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);

    QGroupBox *doklad = EditorGroup(panel, QString(), "gbDokladH");
    TEditorRows left(doklad, source);
    // Edit names in this header end in H, which keeps them apart from their counterparts in the
    // standard header: findChild with "fedDoklad" and with "fedDokladH" gives two different edits
    // of the same field.
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladH", "Doklad"}});
    left.Row(QStringLiteral(" Da&tum"), {{"fedDatumH", "KdyVystaveno"}});
    left.Row(QStringLiteral("Uhra&z. doklad"), {{"fedDokladSH", "DokladS"}});
    left.Row(QStringLiteral("D&ruh"), {{"fedDruhH", "Druh"}, {"fedNazevDruhuH", "CaNazevDruhu"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedTextH", "Text"}});
    left.Row(QStringLiteral("&Firma"), {{"fedFirmaH", "Firma"}, {"fedFirmaNazevH", "FirmaNazev"}});
    row->addWidget(doklad, 3);

    auto *middle = new QWidget(panel);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(2);
    QGroupBox *hotovost = EditorGroup(middle, QStringLiteral(" Hotovost "), "gbHotovostH");
    TEditorRows cash(hotovost, source);
    const QList<QWidget *> castka = cash.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastniH", "CastkaVlastni"},
                                                                         {"fedSmerPlatbyH", "SmerPlatby"},
                                                                         {"fedSmerNazevH", "CaSmerPlatbyNazev"}});
    m_laVlastniMenaH = new QLabel(hotovost);
    m_laVlastniMenaH->setObjectName(QStringLiteral("laVlastniMenaH"));
    // Index 1 places the currency label right behind the first widget of the amount row. Its text
    // stays empty until applyFirmaSettings fills it.
    if (!castka.isEmpty())
        static_cast<QHBoxLayout *>(castka.first()->parentWidget()->layout())->insertWidget(1, m_laVlastniMenaH);
    middleLayout->addWidget(hotovost);
    QGroupBox *mena = EditorGroup(middle, QStringLiteral(" Měna "), "paMenaH");
    TEditorRows currency(mena, source);
    currency.Row(QStringLiteral("Měna"), {{"fedMenaH", "CaMena"}});
    currency.Row(QStringLiteral("Kurz"), {{"fedKurzH", "Kurz"}, {"fedKurzMnTxtH", "CaKurzMnTxt"}});
    currency.Row(QStringLiteral("Částka"), {{"fedCastkaH", "Castka"}});
    middleLayout->addWidget(mena);
    middleLayout->addStretch();
    row->addWidget(middle, 2);

    QGroupBox *cleneni = EditorGroup(panel, QString(), "gbCleneniH");
    TEditorRows parts(cleneni, source);
    parts.Row(QStringLiteral("Místo"), {{"fedStrediskoH", "Stredisko"}});
    parts.Row(QStringLiteral("Činnost"), {{"fedVykonH", "Vykon"}});
    parts.Row(QStringLiteral("Osoba"), {{"fedZakazkaH", "Zakazka"}});
    parts.Row(QStringLiteral("Skupina"), {{"fedUcetH", "Sloupec"}, {"fedNazevSloupceH", "CaNazevSloupce"}});
    row->addWidget(cleneni, 2);
    // Starts hidden; applyFirmaLayout shows it once the company turns out to be a household.
    panel->hide();

    // Both helpers capture just the window pointer and are copied into the handlers below, so they
    // stay valid after this method returns. The edits are looked up at the key press, not now.
    const auto edit = [this](const char *name) { return findChild<TFDBEdit *>(QString::fromLatin1(name)); };
    const auto filled = [this](const char *field) {
        return !Header().FieldByName(field)->AsString().isEmpty();
    };
    // A chosen kind goes on to the text, a known firm (or none) to the amount, an amount with its kind
    // to the breakdown.
    if (TFDBEdit *druh = edit("fedDruhH"))
        druh->OnKeyEnterPress = [edit, filled](QWidget *, QWidget *&next) {
            // With the kind still empty, next keeps the value it came with and the usual order of
            // edits applies.
            if (filled("Druh"))
                next = edit("fedTextH");
        };
    if (TFDBEdit *firma = edit("fedFirmaH"))
        firma->OnKeyEnterPress = [this, edit](QWidget *, QWidget *&next) {
            if (firmaKnownOrEmpty())
                next = edit("fedCastkaVlastniH");
        };
    if (TFDBEdit *castkaH = edit("fedCastkaVlastniH"))
        castkaH->OnKeyEnterPress = [edit, filled](QWidget *, QWidget *&next) {
            if (filled("Druh"))
                next = edit("fedStrediskoH");
        };
}

// The default-value key, and entering an empty field of a new voucher or item, fill in what the cash
// rules propose; the voucher's date follows the last one entered.
void TfmCPokladna::wireDefaultValues()
{
    // The remembered date takes precedence only for KdyVystaveno of the header. If the last
    // voucher was entered with 5 March, the next one is offered 5 March; without a valid
    // remembered date, and for other fields including those of items, the cash rules give the
    // value.
    const auto propose = [this](TField &field) {
        const QVariant value =
            field.DataSet() == &Header() && field.FieldName() == u"KdyVystaveno" && RememberedDate().isValid()
                ? QVariant(RememberedDate())
                : GetPokladnaDefaultValue(dm(), field);
        // A field that already holds the proposed value is not written again, which spares a
        // needless change of the record.
        if (value != field.Value())
            field.SetValue(value);
    };
    for (TFDBEdit *edit : findChildren<TFDBEdit *>()) {
        // An edit without a data source yields null here, which matches neither table, so it is
        // left without a handler.
        const TDataSet *ds = edit->DataSource() ? edit->DataSource()->DataSet() : nullptr;
        if (ds == &Header() || ds == &Items())
            edit->OnDefaultDBValue = [propose](QObject *, TDataSet &, TField &field) { propose(field); };
    }
    for (TFDBGrid *grid : {FDBGrid1, FDBGrid2})
        grid->OnDefaultDBValue = [propose](TFDBGrid &, TDataSet &, TField &field) { propose(field); };
}

// Lets the household's firm edit pass on to the amount: an empty code is accepted, while a code
// that was filled in must exist in the address table.
bool TfmCPokladna::firmaKnownOrEmpty() const
{
    const QString firma = Header().FieldByName(QStringLiteral("Firma"))->AsString();
    return firma.isEmpty() || RecExists(*dm().dmL().taAdresy, QStringLiteral("Firma"), firma);
}

void TfmCPokladna::buildItemEditor()
{
    BuildDokladItemEditor(*this, QStringLiteral(" Položka pokladního dokladu "), QStringLiteral("Okamžik platby"),
                          "CaMena");
}

// The editor follows the company's kind of books and its currency and breakdown settings.
void TfmCPokladna::applyFirmaSettings()
{
    // Without an open company there are no settings to read; OnFirmaChanged calls this again
    // later.
    if (!IsFirmaOpen())
        return;
    // The shared helper adjusts the editors and reports whether foreign currencies are in use.
    // That result decides below whether the household's currency label and currency group are
    // visible.
    const bool foreign = ApplyDokladFirmaSettings(*this, true);
    EnableBreakdownEdits(*this, "fedStrediskoH", "fedVykonH", "fedZakazkaH");
    // A closed or empty settings table gives an empty currency rather than a read from a missing
    // record.
    TFTable &settings = *dm().dmL().taFirma;
    // The household's own currency stands beside its amount only where other currencies are kept.
    const QString mena = settings.Active() && !settings.IsEmpty()
                             ? settings.FieldByName(QStringLiteral("Mena"))->AsString()
                             : QString();
    m_laVlastniMenaH->setText(mena + QLatin1Char(' '));
    m_laVlastniMenaH->setVisible(foreign);
    if (auto *menaH = findChild<QWidget *>(QStringLiteral("paMenaH")))
        menaH->setVisible(foreign);
}

void TfmCPokladna::OnFirmaChanged()
{
    // Both of the window's own steps come before the frame's handler, so the frame already finds
    // the matching header in place.
    applyFirmaSettings();
    applyFirmaLayout();
    TfmCDoklad::OnFirmaChanged();
}

// A household keeps its cash in its own simple header; books show the voucher's header. The kind's
// default sizes follow.
void TfmCPokladna::applyFirmaLayout()
{
    if (!IsFirmaOpen())
        return;
    SetCaption(dm().dmL().TextPokladna.isEmpty() ? QStringLiteral("Pokladna") : dm().dmL().TextPokladna);
    // The two headers are switched by opposite values of one flag, so exactly one of them is set
    // visible.
    const bool household = CurrentFirma()->IsDomacnost();
    // Read before the switch, because hiding an editor can move the focus elsewhere.
    QWidget *focused = focusWidget();
    m_paStandard->setVisible(!household);
    m_scrollBoxDU->setVisible(household);
    // Focus is moved only if it was inside the detail panel and its edit has just been hidden; it
    // then goes to the document number of the header now shown. isVisibleTo judges visibility
    // relative to this window, so the test also works before the window itself is on screen.
    if (focused && DetailPanel()->isAncestorOf(focused) && !focused->isVisibleTo(this))
        if (QWidget *first = findChild<QWidget *>(household ? QStringLiteral("fedDokladH") : QStringLiteral("fedDoklad")))
            first->setFocus();
    const TFTable &settings = *dm().dmL().taFirma;
    const bool foreign = settings.Active() && !settings.IsEmpty() &&
                         settings.FieldByName(QStringLiteral("PouzitCiziMeny"))->AsBoolean();
    // The pair is 106 and 716 for a household with foreign currencies, 106 and 580 for one
    // without, and 234 and 625 for books whatever their currency setting.
    ApplyDefaultSize(household ? 106 : 234, household ? (foreign ? 716 : 580) : 625);
}

// --- balance

QString TfmCPokladna::ZustatekText() const
{
    // With no company or no node in the tree there is nothing to sum, so the panel shows the bare
    // word.
    if (!IsFirmaOpen() || !twNavig->currentItem())
        return QStringLiteral("Zůstatek");
    TDatabase &db = *dm().dbS();
    const QString rada = SelectedRada();
    double zustatek = 0;
    // Over all series the amounts in the company's own currency are added, since series may be
    // kept in different currencies. Within one series its original amounts can be added directly.
    if (rada.isEmpty()) {
        zustatek = PrijmyMinusVydaje("CPOKL", "CastkaVlastni", QString());
    } else {
        // The series of the current voucher is preferred to the selected one, which serves only
        // when the list is closed or empty. The currency below is chosen in the same way, so the
        // amount and its currency belong to the same series.
        const QString current = Header().Active() && !Header().IsEmpty()
                                    ? Header().FieldByName(QStringLiteral("DoklRada"))->AsString()
                                    : rada;
        zustatek = PrijmyMinusVydaje("CPOKL", "Castka", current);
    }
    QString current;
    if (!rada.isEmpty())
        current = Header().Active() && !Header().IsEmpty()
                      ? Header().FieldByName(QStringLiteral("DoklRada"))->AsString()
                      : rada;
    const QString mena = SeriesCurrency(db, current);
    return QStringLiteral("Zůstatek %1 %2").arg(FormatZustatek(zustatek), mena);
}

// Splits on the same empty-series test as ZustatekText, so the hint describes the sum that the
// text shows.
QString TfmCPokladna::ZustatekHint() const
{
    return SelectedRada().isEmpty()
               ? QStringLiteral("Součet zůstatků hotovosti ve všech dokladových řadách, u cizích měn v přepočtu na "
                                "vlastní měnu.")
               : QStringLiteral("Konečný zůstatek hotovosti v pokladně - dokladové řadě.");
}

void TfmCPokladna::ZustatekKDatu()
{
    // The menu command stays enabled even without vouchers, so the check for a current record has
    // to be made here.
    if (!Header().Active() || Header().IsEmpty())
        return;
    const QString rada = Header().FieldByName(QStringLiteral("DoklRada"))->AsString();
    TField *datumField = Header().FieldByName(QStringLiteral("KdyUcPripad"));
    // The balance is taken to the date in KdyUcPripad, not to the date of issue. A null date
    // becomes an invalid QDate, which is passed on as it is and leaves the date in the message
    // blank.
    const QDate datum = datumField->IsNull() ? QDate() : datumField->AsDateTime().date();
    TDatabase &db = *dm().dbS();
    const QString mena = SeriesCurrency(db, rada);
    const double zustatek = GetZustatekPokladny(db, rada, datum);
    // All four texts go into a single arg call, which replaces the placeholders in one pass, so a
    // percent sign followed by a digit in a series name is not taken for a placeholder.
    ShowInfoMsg(AgendaCaption(),
                QStringLiteral("Zůstatek hotovosti v dokladové řadě %1 k %2:\r\n\r\n%3 %4")
                    .arg(rada, datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                         FormatZustatek(zustatek), mena));
}

// --- transfer

QString TfmCPokladna::relatedKind() const
{
    // An empty result means that no transfer is possible. UpdateMenuItems uses it to enable the
    // command and PrevodDoJinePokladny checks it again before asking the user.
    if (!Header().Active() || Header().IsEmpty())
        return {};
    return ProtiDruh(*dm().dbS(), Header().FieldByName(QStringLiteral("Druh"))->AsString());
}

void TfmCPokladna::PrevodDoJinePokladny()
{
    if (relatedKind().isEmpty())
        return;
    if (ShowQuestionMsg(AgendaCaption(),
                        QStringLiteral("Vytvořit párový záznam pro příjem peněz v jiné dokladové řadě?"),
                        MB_YESNO) != IDYES)
        return;
    // The paired voucher's data are read from the current voucher now, because
    // InsertPrevodniDoklad changes the series and appends a record, after which Header() stands
    // elsewhere. If no data result, nothing is inserted.
    if (const std::optional<TPrevodniDoklad> prevod = PrevodniDoklad(*dm().dbS(), Header()))
        InsertPrevodniDoklad(*prevod);
}

void TfmCPokladna::InsertPrevodniDoklad(const TPrevodniDoklad &prevod)
{
    QVariantList row;
    // Offers the series of agenda "P"; column 0 of the chosen row is the series code, column 1 its
    // name. Leaving the dialog without a choice changes nothing.
    if (!SelectQueryRecord(QStringLiteral("Vyberte dokladovou řadu pro převod do jiné pokladny"), *dm().dbS(),
                           QStringLiteral("SELECT Rada, Nazev FROM LDOKLADY WHERE Agenda = :agenda"),
                           {{QStringLiteral("agenda"), QStringLiteral("P")}}, {dm().dmL().taDoklRady}, false, row) ||
        row.isEmpty())
        return;
    // The series must be switched before the append, so that the new voucher begins in the target
    // cash desk. If the switch does not succeed, no voucher is started.
    if (!SelectRada(row.at(0).toString()))
        return;
    // The record is appended and filled, but this method does not post it.
    Header().Append();
    FillPrevodniDoklad(Header(), prevod);
}

// --- renumbering

void TfmCPokladna::Precislovani()
{
    // The shared starter gets this window together with the cash desk's own renumbering routine.
    StartPrecislovani(*this, PrecislovatPokladnu);
}

void TfmCPokladna::UpdateMenuItems()
{
    // The frame sets its states first, so that it cannot overwrite the two set below.
    TfmCDoklad::UpdateMenuItems();
    if (QAction *prevod = findChild<QAction *>(QStringLiteral("miPrevod")))
        prevod->setEnabled(!relatedKind().isEmpty());
    if (QAction *zustatek = findChild<QAction *>(QStringLiteral("miZustatekKDatu")))
        zustatek->setEnabled(true);
}
