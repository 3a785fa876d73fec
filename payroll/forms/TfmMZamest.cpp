/*
 * Runs the personnel form: a list of employees, a card with two pages of fields, and detail grids
 * for standing items, deductions, tax reliefs, leave, children, surnames, absences and archived
 * wages. The constructor builds the grids and the card and then hooks applyDefault into them,
 * which supplies proposed values according to the table a field belongs to. NotifyDataChange
 * remembers the last employee code and insurance category, and applyDefault uses them for later
 * records; the ini methods carry them between sessions. Lookups and the visibility of fields that
 * depend on the company are adapted on top of the base form. Much of this finds controls by object
 * name.
 */
#include "payroll/forms/TfmMZamest.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/forms/PayrollTownLookup.h"
#include "payroll/forms/ZamestMassCommands.h"

#include "ledger/forms/EditorRows.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// Static, so instances of the form share the remembered values and a reopened form goes on from
// them. NotifyDataChange sets them and applyDefault reads them.
QString TfmMZamest::LastZaPrac;
QString TfmMZamest::LastZaOdvod;

namespace {

// These indexes must follow the order of the addTab calls in buildCard.
constexpr int kPagePracPomer = 0;
constexpr int kPageZarazeni = 1;

// The greatest employee code that is a whole number; 0 without one.
qint64 greatestNumericPrac(TdmM &dm)
{
    // Starting at 0 means that a table without numeric codes leads to 1 as the first proposal, and
    // that negative codes have no influence.
    qint64 greatest = 0;
    // A separate query reads the codes, so the position and the unsaved record of taZamest, which
    // is being filled at this moment, are not disturbed.
    TSqlStatement codes(*dm.dbS(), QStringLiteral("SELECT Prac FROM %1").arg(GetSqlTableName(*dm.taZamest)));
    while (codes.step()) {
        bool whole = false;
        // A code counts only if the whole trimmed text is a number. Of the codes "7", "A12" and
        // "015" the first and last count, as 7 and 15, so the result is 15.
        const qint64 value = codes.column(0).toString().trimmed().toLongLong(&whole);
        if (whole && value > greatest)
            greatest = value;
    }
    return greatest;
}

// What a wage component chosen for a standing item gives back, into the fields of the same names.
const QString kSkladbaFields = QStringLiteral("Skladba;DruhSkladby;TypSkladby;Nazev");

// Empty text is not a number either, so applyDefault does not number records automatically until a
// numeric code has been remembered.
bool isWholeNumber(const QString &text)
{
    bool whole = false;
    text.trimmed().toLongLong(&whole);
    return whole;
}

} // namespace

TfmMZamest::TfmMZamest(TdmM &dm, QWidget *parent)
    : TfmMDetailForm(dm, *dm.taZamest, parent)
{
    setObjectName(QStringLiteral("fmMZamest"));
    SetCaption(QStringLiteral("Personalistika"));
    // An ampersand marks the letter that works with Alt. The letters of these tabs and of the
    // captions in buildCard differ from one another; a new caption needs one that is still free.
    SetListColumns(QStringLiteral("&Seznam"), {{"Prac", "Pracovník", 70},
                                               {"Titul", "Titul", 40},
                                               {"KrestniJmeno", "Jméno", 80},
                                               {"Prijmeni", "Příjmení", 110},
                                               {"ZaPrijmenim", "Za příjmením", 50},
                                               {"Ulice", "Ulice", 130},
                                               {"PSC", "PSČ", 50},
                                               {"Misto", "Místo", 110}});
    dbgOpSloz = AddDetailTab(QStringLiteral("Slo&žky mzdy"), "dbgOpSloz", *dm.taZa2OpSloz,
                             {{"Skladba", "Skladba", 55},
                              {"Nazev", "Název", 150},
                              {"CaNazevDruhu", "Druh", 90},
                              {"Sazba", "Sazba", 70},
                              {"CaJednotka", "Jednotka", 60},
                              {"Stredisko", "Středisko", 60},
                              {"Vykon", "Výkon", 60},
                              {"Zakazka", "Zakázka", 70},
                              {"Poznamka", "Poznámka", 120}});
    dbgOpSr = AddDetailTab(QStringLiteral("Opakované s&rážky"), "dbgOpSr", *dm.taZa2OpSr,
                           {{"Nazev", "Název", 120},
                            {"Castka", "Částka", 70},
                            {"Firma", "Firma", 60},
                            {"CaNazevFirmy", "Název firmy", 120},
                            {"BaUcet", "B.účet", 100},
                            {"KodBanky", "Kód banky", 45},
                            {"VarSym", "Var.sym.", 70},
                            {"KonSym", "Konst.sym.", 45},
                            {"SpecSym", "Spec.sym.", 70},
                            {"PlatnostOd", "Platnost od", 75},
                            {"PlatnostDo", "Platnost do", 75},
                            {"Druh", "Druh", 45},
                            {"Stredisko", "Středisko", 60},
                            {"Vykon", "Výkon", 60},
                            {"Zakazka", "Zakázka", 70},
                            {"Poznamka", "Poznámka", 120}});
    dbgOpNezdC = AddDetailTab(QStringLiteral("Slev&y a zvýhodnění"), "dbgOpNezdC", *dm.taZa2OpNezdC,
                              {{"Rok", "Rok", 45},
                               {"Typ", "Typ", 35},
                               {"Nazev", "Název", 160},
                               {"MesCastka", "Měsíčně", 80},
                               {"RocCastka", "Ročně", 80},
                               {"Poznamka", "Poznámka", 120}});
    dbgDovol = AddDetailTab(QStringLiteral("Dovo&lená"), "dbgDovol", *dm.taZa2Dovol,
                            {{"Rok", "Rok", 45},
                             {"Narok", "Nárok", 55},
                             {"Vybrana", "Vybraná", 55},
                             {"Proplacena", "Proplacená", 60},
                             {"ZMinRoku", "Z min. roku", 60},
                             {"CaZbyva", "Zbývá", 55},
                             {"Poznamka", "Poznámka", 120}});
    dbgDeti = AddDetailTab(QStringLiteral("&Děti"), "dbgDeti", *dm.taZa2Deti,
                           {{"Jmeno", "Jméno", 140},
                            {"Narozeni", "Narození", 75},
                            {"RC", "RČ", 90},
                            {"UplatnitNezdC", "Uplatnit slevu", 50},
                            {"Poznamka", "Poznámka", 120}});
    dbgPrijm = AddDetailTab(QStringLiteral("Příjm&ení"), "dbgPrijm", *dm.taZa2Prijm,
                            {{"Prijmeni", "Příjmení", 140},
                             {"DatumOd", "Od", 75},
                             {"DatumDo", "Do", 75},
                             {"Poznamka", "Poznámka", 120}});
    dbgNesch = AddDetailTab(QStringLiteral("Archiv nep&řítomností"), "dbgNesch", *dm.taZa2Nesch,
                            {{"DatumOd", "Od", 75},
                             {"DatumDo", "Do", 75},
                             {"Dny", "Dny", 45},
                             {"Hod", "Hodiny", 50},
                             {"Diagnoza", "Diagnóza", 80}});
    dbgArMz = AddDetailTab(QStringLiteral("Ar&chiv mezd"), "dbgArMz", *dm.taZa2ArMz,
                           {{"Rok", "Rok", 45},
                            {"Mesic", "Měsíc", 40},
                            {"KalDny", "Kal. dny", 50},
                            {"CistaMzda", "Čistá mzda", 80},
                            {"HrubaMzda", "Hrubá mzda", 80},
                            {"ZdanitPrijem", "Zdanit. příjem", 80},
                            {"ZaklSP", "Základ SP", 80},
                            {"ZaklZP", "Základ ZP", 80},
                            {"OmluvAbsence", "Omluv. abs.", 55},
                            {"VylouceneDoby", "Vylouč. doby", 55}});
    buildCard();
    // findChildren sees just the grids that exist now, so this loop has to come after the detail
    // tabs are added. A grid created later would get no proposed values from applyDefault.
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        grid->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { applyDefault(field); };
    // The same holds for the card: its edits are created in buildCard, which must have run before.
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { applyDefault(field); };
    AddZamestMassCommands(*this);
    HideRowsWithoutFields();
    TabChange(0);
    // The form is not visible yet, so this call selects the page without moving the focus.
    ShowPage(kPagePracPomer);
    resize(1000, 560);
}

TfmMZamest::~TfmMZamest() = default;

// Lays out personal data on the left and the two tab pages on the right. The first string of each
// pair becomes the control's object name, and ShowPage, CardFocus, eventFilter and followCompany
// search for some of these names. Those searches tolerate a missing control, so a renamed one
// would make the behaviour disappear without an error.
void TfmMZamest::buildCard()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taZamest);
    auto *layout = new QVBoxLayout(DetailPanel());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *row = new QHBoxLayout;
    layout->addLayout(row, 1);

    QGroupBox *osobni = EditorGroup(DetailPanel(), QStringLiteral("Osobní údaje"), "gbOsobni");
    TEditorRows personal(osobni, source);
    personal.Row(QStringLiteral("Pracovník"), {{"fePrac", "Prac"}});
    // the name's three boxes and the birth's two are told apart by the captions above them
    personal.Headings({QStringLiteral("Titul"), QStringLiteral("Jméno"), QStringLiteral("Příjmení")});
    personal.Cells(QStringLiteral("Jméno"), {{"feTitul", "Titul"}, {"feKrestniJmeno", "KrestniJmeno"}, {"fePrijmeni", "Prijmeni"}});
    personal.Row(QStringLiteral("Rodné příjmení"), {{"feRodnePrijmeni", "RodnePrijmeni"}});
    personal.Row(QStringLiteral("Rodinný stav"), {{"feRodinnyStav", "RodinnyStav"}, {"feCaNazevStavu", "CaNazevStavu"}});
    personal.Headings({QStringLiteral("datum"), QStringLiteral("místo")});
    personal.Cells(QStringLiteral("Narození"), {{"feNarozeni", "Narozeni"}, {"feMistoNarozeni", "MistoNarozeni"}});
    personal.Row(QStringLiteral("RČ"), {{"feRC", "RC"}});
    personal.Row(QStringLiteral("OP"), {{"feOP", "OP"}});
    personal.Row(QStringLiteral("Ulice"), {{"feUlice", "Ulice"}});
    personal.Row(QStringLiteral("M&ísto"), {{"fePSC", "PSC"}, {"feMisto", "Misto"}});
    row->addWidget(osobni, 1);

    TbSZam = new QTabWidget(DetailPanel());
    TbSZam->setObjectName(QStringLiteral("TbSZam"));
    auto *pomer = new QWidget;
    pomer->setObjectName(QStringLiteral("paPracPomer"));
    TEditorRows work(pomer, source);
    work.Row(QStringLiteral("Pracovněprávní vztah"),
             {{"fePracPravVztah", "PracPravVztah"}, {"feCaNazevPracPravVz", "CaNazevPracPravVz"}});
    // the pairs of boxes are told apart by the captions above them, as the name's and the birth's are
    work.Headings({QStringLiteral("Nástup"), QStringLiteral("Ukončení")});
    work.Cells(QStringLiteral("Datum"), {{"feDatumNastupu", "DatumNastupu"}, {"feDatumUkonceni", "DatumUkonceni"}});
    work.Headings({QStringLiteral("Hodin"), QStringLiteral("Dnů")});
    work.Cells(QStringLiteral("Týdenní úvazek"), {{"feTydUvazHod", "TydUvazHod"}, {"feTydUvazDnu", "TydUvazDnu"}});
    work.Row(QStringLiteral("Třída"), {{"feTrida", "Trida"}});
    work.Headings({QStringLiteral("hodinový"), QStringLiteral("měsíční")});
    work.Cells(QStringLiteral("Tarif"), {{"feHodTarif", "HodTarif"}, {"feMesTarif", "MesTarif"}});
    work.Row(QStringLiteral("AU"), {{"feAU", "AU"}});
    work.Row(QStringLiteral("Obvyklá záloha"), {{"feZaloha", "Zaloha"}});
    work.Row(QStringLiteral("Průměrný výdělek"), {{"fePrumVydelek", "PrumVydelek"}});
    work.Row(QStringLiteral("Průměr pro nemoc"), {{"fePrumerNemoc", "PrumerNemoc"}});
    work.Row(QStringLiteral("Účet"),
             {{"feBaUcet", "BaUcet"}, {"feKodBanky", "KodBanky"}, {"feSpecSym", "SpecSym"}, {"feKonSym", "KonSym"}});
    work.Check("fdbchkMzdaNaUcet", QStringLiteral("Mzda na účet"), "MzdaNaUcet");
    work.Check("fdbchkZamestnanec", QStringLiteral("Zaměstnanec"), "Zamestnanec");
    work.Check("fdbchkVyrazen", QStringLiteral("Vyřazen"), "Vyrazen");
    // The first tab added gets index 0, which is kPagePracPomer; the page added further down gets
    // 1, kPageZarazeni.
    TbSZam->addTab(pomer, QStringLiteral("&Pracovní poměr"));

    auto *zarazeni = new QWidget;
    zarazeni->setObjectName(QStringLiteral("paZarazeni"));
    auto *zarazeniLayout = new QVBoxLayout(zarazeni);
    auto *zarazeniRows = new QWidget(zarazeni);
    TEditorRows place(zarazeniRows, source);
    place.Row(QStringLiteral("Členění"), {{"feStredisko", "Stredisko"}, {"feVykon", "Vykon"}, {"feZakazka", "Zakazka"}});
    place.Row(QStringLiteral("Pracoviště"), {{"fePracoviste", "Pracoviste"}, {"feCaNazevPracoviste", "CaNazevPracoviste"}});
    place.Row(QStringLiteral("Funkce"), {{"feFunkce", "Funkce"}, {"feCaNazevFunkce", "CaNazevFunkce"}});
    place.Row(QStringLiteral("Vzdělaní"), {{"feVzdelani", "Vzdelani"}, {"feCaNazevVzdelani", "CaNazevVzdelani"}});
    zarazeniLayout->addWidget(zarazeniRows);
    QGroupBox *pojisteni = EditorGroup(zarazeni, QStringLiteral(" Pojištění "), "gbPojisteni");
    TEditorRows insurance(pojisteni, source);
    insurance.Row(QStringLiteral("Kategorie"), {{"feOdvod", "Odvod"}, {"feCaNazevOdvodu", "CaNazevOdvodu"}});
    insurance.Row(QStringLiteral("P&ojišťovna"), {{"fePojistovna", "Pojistovna"}, {"feCaNazevPojist", "CaNazevPojist"}});
    insurance.Check("fdbchkPrehlOSSZ", QStringLiteral("Vystupovat v přehledech"), "PrehlOSSZ");
    zarazeniLayout->addWidget(pojisteni);
    QGroupBox *nezdanitelne = EditorGroup(zarazeni, QStringLiteral(" Nezdanitelné částky "), "gbNezdanitelne");
    TEditorRows tax(nezdanitelne, source);
    tax.Row(QStringLiteral("Zvýšení daň.základu"), {{"feZaklDanZv", "ZaklDanZv"}});
    tax.Check("fdbchkProhlaseni", QStringLiteral("Prohlášení k dani"), "Prohlaseni");
    zarazeniLayout->addWidget(nezdanitelne);
    zarazeniLayout->addStretch(1);
    TbSZam->addTab(zarazeni, QStringLiteral("Z&ařazení"));
    row->addWidget(TbSZam, 1);
    AddPageBar(TbSZam->tabBar());
    // QTabWidget can also emit this signal while the form is being set up or torn down. The check
    // keeps ShowPage from searching for controls and moving the focus at those times.
    connect(TbSZam, &QTabWidget::currentChanged, this, [this](int page) {
        if (!IsLoadingOrDestroying())
            ShowPage(page);
    });
    // Only these three edits pass their events through eventFilter. A further field at which Enter
    // should change the page must be added here as well as there.
    for (const char *name : {"feAU", "feZaloha", "feZaklDanZv"})
        if (QWidget *edit = findChild<QWidget *>(QString::fromLatin1(name)))
            edit->installEventFilter(this);
}

// Selects a page and puts the cursor into its first field. It serves both calls from code and the
// tab signal; in the second case the index already matches and just the focus moves.
void TfmMZamest::ShowPage(int page)
{
    if (TbSZam->currentIndex() != page) {
        // Without the blocker setCurrentIndex would emit currentChanged, and its handler would
        // call ShowPage a second time.
        const QSignalBlocker blocker(TbSZam);
        TbSZam->setCurrentIndex(page);
    }
    const char *first = page == kPageZarazeni ? "feStredisko" : "fePracPravVztah";
    // The visibility test covers the call from the constructor, when the form is not on screen
    // yet.
    if (QWidget *edit = findChild<QWidget *>(QString::fromLatin1(first)); edit && isVisible())
        edit->setFocus();
}

// The employee code lies outside the tab pages, so it can take the focus whichever page is
// selected.
QWidget *TfmMZamest::CardFocus() const
{
    return findChild<QWidget *>(QStringLiteral("fePrac"));
}

// Enter moves through the pages instead of leaving the card: from the last field of the employment to
// the classification, and back.
bool TfmMZamest::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString name = watched->objectName();
            const QWidget *au = findChild<QWidget *>(QStringLiteral("feAU"));
            // isHidden tells whether followCompany has hidden the field itself. isVisible would
            // also be false when merely the page or the form is not showing.
            const bool auHidden = !au || au->isHidden();
            // The last field of the employment page is normally feAU. When that one is hidden,
            // feZaloha takes over its role; otherwise Enter in feZaloha goes on to the base class.
            if (name == u"feAU" || (name == u"feZaloha" && auHidden)) {
                ShowPage(kPageZarazeni);
                if (QWidget *edit = findChild<QWidget *>(QStringLiteral("feStredisko")))
                    edit->setFocus();
                // Returning true consumes the key, so neither the edit nor the base form acts on
                // the same Enter again.
                return true;
            }
            if (name == u"feZaklDanZv") {
                // ShowPage also moves the focus, here to fePracPravVztah, the first field of the
                // employment page.
                ShowPage(kPagePracPomer);
                return true;
            }
        }
    }
    return TfmMDetailForm::eventFilter(watched, event);
}

void TfmMZamest::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityZamest));
}

// Proposes the surname of the current employee as the name. The table must be open before its
// field is read; if it is closed, the proposal is empty.
QString TfmMZamest::GetDefaultVzorName() const
{
    return m_dm.taZamest->Active() ? m_dm.taZamest->FieldByName(QStringLiteral("Prijmeni"))->AsString().trimmed()
                                   : QString();
}

// Finds the proposed value for one field, called from the grids and the card's edits. The table
// decides which routine supplies it. The value starts as the field's present content, so a field
// of a table not listed here, such as the surnames or the absences, keeps what it has.
void TfmMZamest::applyDefault(TField &field)
{
    TDataSet *table = field.DataSet();
    QVariant value = field.Value();
    if (table == m_dm.taZamest) {
        // The remembered code decides just whether to number, not which number comes next. After
        // "15", with 20 the greatest code in the table, the proposal is 21. After "A12" the field
        // gets its ordinary default from GetZamestDefaultValue instead.
        if (field.FieldName() == u"Prac" && isWholeNumber(LastZaPrac))
            value = QString::number(greatestNumericPrac(m_dm) + 1);
        else if (field.FieldName() == u"Odvod")
            value = LastZaOdvod;
        else
            value = GetZamestDefaultValue(m_dm, field);
    } else if (table == m_dm.taZa2Dovol) {
        value = GetDovolDefaultValue(m_dm, field);
    } else if (table == m_dm.taZa2OpSloz) {
        value = GetOpSlozDefaultValue(m_dm, field);
    } else if (table == m_dm.taZa2OpNezdC) {
        value = GetOpNezdCDefaultValue(m_dm, field);
    } else if (table == m_dm.taZa2OpSr) {
        value = GetOpSrDefaultValue(m_dm, field);
    } else if (table == m_dm.taZa2Deti) {
        value = GetDetiDefaultValue(m_dm, field);
    }
    // An equal value is not written again, which spares the record a needless change and the
    // notifications that go with it.
    if (value != field.Value())
        field.SetValue(value);
}

// Remembers the employee code and insurance category as they change in the card's table. A
// notification without a field does not concern a single value and is ignored, as are changes in
// the detail tables.
void TfmMZamest::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmMDetailForm::NotifyDataChange(sender, field);
    if (!field || field->DataSet() != m_dm.taZamest)
        return;
    // Clearing the code is remembered too: the stored text becomes empty and automatic numbering
    // pauses until a numeric code is entered.
    if (field->FieldName() == u"Prac")
        LastZaPrac = field->AsString();
    else if (field->FieldName() == u"Odvod")
        LastZaOdvod = field->AsString();
}

void TfmMZamest::LoadFromIni(TExIniFile &ini)
{
    TfmMDetailForm::LoadFromIni(ini);
    // The present value serves as the default, so a missing entry leaves what this session has
    // already remembered.
    LastZaPrac = ini.ReadString(GetIniSection(), QStringLiteral("LastZaPrac"), LastZaPrac);
    LastZaOdvod = ini.ReadString(GetIniSection(), QStringLiteral("LastZaOdvod"), LastZaOdvod);
}

void TfmMZamest::SaveToIni(TExIniFile &ini)
{
    TfmMDetailForm::SaveToIni(ini);
    // The section and key names must stay the same as in LoadFromIni, otherwise the values would
    // not be found again.
    ini.WriteString(GetIniSection(), QStringLiteral("LastZaPrac"), LastZaPrac);
    ini.WriteString(GetIniSection(), QStringLiteral("LastZaOdvod"), LastZaOdvod);
}

// The account picker for standing deductions gets the first chance. If it returns true the request
// is settled; otherwise the base form's assistance runs.
bool TfmMZamest::ExecFieldAssist()
{
    if (PickDeductionAccount(*m_dm.taZa2OpSr, *dbgOpSr, QStringLiteral("Opakované srážky")))
        return true;
    return TfmMDetailForm::ExecFieldAssist();
}

// A wage component chosen for a standing item brings its kind, type and name along; a municipality chosen
// for the card's postcode or town brings both.
bool TfmMZamest::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    // The component case is tested first, then the town, then the base class. The first one that
    // returns true has filled formName and keyFields, and the rest are not asked.
    if (field.DataSet() == m_dm.taZa2OpSloz && field.FieldName() == u"Skladba") {
        formName = QStringLiteral("TfmMSkladby");
        keyFields = kSkladbaFields;
        return true;
    }
    return TownLookupTarget(field, m_dm.taZamest, formName, keyFields) ||
           TfmMDetailForm::GetLookupTarget(field, formName, keyFields);
}

// Names the fields that receive the chosen values. The conditions must agree with GetLookupTarget:
// both use kSkladbaFields for a component, so source and target fields pair up in the same order.
// An empty answer from TownLookupFields means that the field is not a town field, and the base
// class decides.
QString TfmMZamest::LookupTargetFields(const TField &field) const
{
    if (field.DataSet() == m_dm.taZa2OpSloz && field.FieldName() == u"Skladba")
        return kSkladbaFields;
    const QString town = TownLookupFields(field, m_dm.taZamest);
    return town.isEmpty() ? TfmMDetailForm::LookupTargetFields(field) : town;
}

void TfmMZamest::ApplyLookupSelection()
{
    // The town is read from the chosen form before the base class applies the selection.
    // KeepChosenTown comes last, so that what it does to the card is not overwritten by the base
    // method.
    const QVariant town = ChosenTown(ChosenForm());
    TfmMDetailForm::ApplyLookupSelection();
    KeepChosenTown(m_dm.taZamest, town);
}

// Fits the card to the current company and its payroll parameters by showing or hiding two fields.
// It sets the visibility both ways, so it can be repeated after each change and brings a hidden
// field back when the condition no longer holds.
void TfmMZamest::followCompany()
{
    FollowCompanyBreakdown();
    // CurrentFirma is used below, so without an open company the fields stay as they are.
    if (!IsFirmaOpen())
        return;
    const bool single = CurrentFirma()->IsJU();
    const TFTable &par = *m_dm.taMParZpr;
    // Closed or empty parameters count as false, and the sickness average then remains visible.
    const bool mala = par.Active() && !par.IsEmpty() && par.FieldByName(QStringLiteral("MalaOrg"))->AsBoolean();
    const auto show = [this](const char *name, bool visible) {
        if (QWidget *edit = findChild<QWidget *>(QString::fromLatin1(name))) {
            edit->setVisible(visible);
            // A label belongs to an edit through its buddy link. It is switched together with the
            // edit, so no caption is left standing beside an empty space.
            for (TFLabel *label : findChildren<TFLabel *>())
                if (label->buddy() == edit)
                    label->setVisible(visible);
        }
    };
    // Hiding feAU also changes the Enter key: eventFilter then moves on to the second page from
    // feZaloha.
    show("feAU", !single);
    show("fePrumerNemoc", !mala);
}

void TfmMZamest::OnFirmaChanged()
{
    TfmMDetailForm::OnFirmaChanged();
    followCompany();
}

// Repeats the adjustment on state updates, so a changed parameter shows without switching the
// company. The connection is checked first because followCompany reads the parameter table.
void TfmMZamest::UpdateState()
{
    TfmMDetailForm::UpdateState();
    if (m_dm.IsConnected())
        followCompany();
}
