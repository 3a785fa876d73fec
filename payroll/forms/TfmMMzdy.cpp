/*
 * Shows and edits monthly wages: a list, a card with four pages and eight detail tables, one of
 * which, the absences, has a card of its own. The constructor creates the tabs, the card and the
 * absence panel first and only then hooks the default values to the editors it finds. ShowTab,
 * ShowPage and ShowNeodprPage switch the views and keep focus and pending edits in order. Locking
 * goes through service calls on the stored data, after which the wage table is refreshed. Editors
 * are found again by object name, so these names are part of the logic.
 */
#include "payroll/forms/TfmMMzdy.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/PayrollTableService.h"

#include "ledger/forms/EditorRows.h"

#include "reports/framework/ReportsIni.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// The last work report date entered, shared by all instances of the window. NotifyDataChange sets
// it, applyDefault proposes it for the next row, and the ini file carries it to the next run.
QDate TfmMMzdy::LastVyDatum;

namespace {

// These are the tab positions in TbSSloz, in the order buildCard adds the pages, and also the
// indexes into kPageFirstEdit. A page moved or inserted has to change all three places.
constexpr int kPageRekapitulace = 0;
constexpr int kPagePojistne = 1;
constexpr int kPageNV = 2;
constexpr int kPageDan = 3;

const QString kMesicniMzdy = QStringLiteral("Měsíční mzdy");
// Section of the reports ini file in which askLockDate keeps its date.
const QString kAskDateLock = QStringLiteral("AskDateLock");

// The first field of each page of the wage.
const char *const kPageFirstEdit[] = {"feZaloha", "feOdvod", "feNVOdvod", "feZdanitPrijemT"};

// The caption of a part of a page, across its rows.
QWidget *sectionCaption(QWidget *page, const QString &text)
{
    auto *caption = new TFLabel(page);
    caption->SetCaption(text);
    caption->SetLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return caption;
}

// The page has no parent yet; addTab hands it to the tab widget, which then owns it.
QWidget *mzdyPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

TfmMMzdy::TfmMMzdy(TdmM &dm, QWidget *parent)
    : TfmMDetailForm(dm, *dm.taMzdy, parent)
{
    setObjectName(QStringLiteral("fmMMzdy"));
    SetCaption(QStringLiteral("Měsíční mzdy"));
    SetListColumns(QStringLiteral("&Seznam"), {{"Rok", "Rok", 45},
                                               {"Mesic", "Měsíc", 40},
                                               {"Prac", "Pracovník", 70},
                                               {"Prijmeni", "Příjmení", 110},
                                               {"KrestniJmeno", "Jméno", 80},
                                               {"CaCelMzdaHMU", "Hod.+měs.+úkol.", 85},
                                               {"CaHrubaMzda", "Hrubá mzda", 85},
                                               {"CaCistaMzda", "Čistá mzda", 85},
                                               {"Poznamka", "Poznámka", 120}});
    // The first detail tab is number 1, as the list holds 0, and each call below takes the next
    // number. TabHasRows selects by these numbers and ShowTab compares with kTabNeodpr, so the
    // order of the calls must stay in step with both.
    dbgVykaz = AddDetailTab(QStringLiteral("Výkaz prá&ce"), "dbgVykaz", *dm.taMz2Vykaz,
                            {{"Datum", "Datum", 75},
                             {"Prace", "Práce", 55},
                             {"CaNazevPrace", "Název práce", 130},
                             {"Sazba", "Sazba", 70},
                             {"Mnozstvi", "Množství", 70},
                             {"CaCelkem", "Celkem", 80},
                             {"Poznamka", "Poznámka", 120}});
    dbgPripl = AddDetailTab(QStringLiteral("Přípl&atky"), "dbgPripl", *dm.taMz2Pripl,
                            {{"Skladba", "Skladba", 55},
                             {"Nazev", "Název", 140},
                             {"Hod", "Hodiny", 55},
                             {"Sazba", "Sazba", 65},
                             {"CaTypSazby", "Typ sazby", 70},
                             {"PrumVydelek", "Prům. výdělek", 75},
                             {"CaCelkem", "Celkem", 80},
                             {"Poznamka", "Poznámka", 120}});
    dbgNahr = AddDetailTab(QStringLiteral("&Náhrady"), "dbgNahr", *dm.taMz2Nahr,
                           {{"Skladba", "Skladba", 55},
                            {"Nazev", "Název", 140},
                            {"PrumVydelek", "Prům. výdělek", 75},
                            {"Dny", "Dny", 45},
                            {"Hod", "Hodiny", 55},
                            {"Celkem", "Celkem", 80},
                            {"Poznamka", "Poznámka", 120}});
    dbgSlozky = AddDetailTab(QStringLiteral("S&ložky"), "dbgSlozky", *dm.taMz2Slozky,
                             {{"Skladba", "Skladba", 55},
                              {"Nazev", "Název", 140},
                              {"Zaklad", "Základ", 80},
                              {"Sazba", "Sazba", 65},
                              {"Celkem", "Celkem", 80},
                              {"Poznamka", "Poznámka", 120}});
    dbgNezdC = AddDetailTab(QStringLiteral("Slev&y a zvýhodnění"), "dbgNezdC", *dm.taMz2NezdC,
                            {{"Typ", "Typ", 35}, {"Nazev", "Název", 160}, {"Castka", "Částka", 80}, {"Poznamka", "Poznámka", 120}});
    dbgSrazky = AddDetailTab(QStringLiteral("Sráž&ky"), "dbgSrazky", *dm.taMz2Srazky,
                             {{"Nazev", "Název", 120},
                              {"Castka", "Částka", 70},
                              {"Firma", "Firma", 60},
                              {"CaNazevFirmy", "Název firmy", 120},
                              {"BaUcet", "B.účet", 100},
                              {"KodBanky", "Kód banky", 45},
                              {"VarSym", "Var.sym.", 70},
                              {"KonSym", "Konst.sym.", 45},
                              {"SpecSym", "Spec.sym.", 70},
                              {"Poznamka", "Poznámka", 120}});
    // This grid does not stay where the call puts it: buildNeodpr moves it into the absence panel,
    // so it has to exist before that runs.
    dbgNeodpr = AddDetailTab(QStringLiteral("Nepří&tomnost"), "dbgNeodpr", *dm.taMz2Neodpr,
                             {{"Skladba", "Skladba", 55},
                              {"Nazev", "Název", 140},
                              {"DatumOd", "Od", 75},
                              {"DatumDo", "Do", 75},
                              {"Dny", "Dny", 45},
                              {"Hod", "Hodiny", 55},
                              {"Castka", "Částka", 80},
                              {"Poznamka", "Poznámka", 120}});
    dbgDavky = AddDetailTab(QStringLiteral("Dá&vky"), "dbgDavky", *dm.taMz2Davky,
                            {{"Nazev", "Název", 160}, {"Castka", "Částka", 80}, {"Poznamka", "Poznámka", 120}});
    buildCard();
    buildNeodpr();
    // These two loops reach only the grids and editors that exist now as children of the window,
    // hence their place after buildCard and buildNeodpr. An editor created later would get no
    // default value from applyDefault.
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        grid->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { applyDefault(field); };
    for (TFDBEdit *edit : findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { applyDefault(field); };

    // The first two items act on the current wage and are shown in turn by UpdateMenuItems; the
    // two with a date act on many wages at once, and UpdateMenuItems leaves them alone.
    miMZamknout = AddFunction(QStringLiteral("Zamknout"), [this] { Zamknout(); });
    miMZamknout->setObjectName(QStringLiteral("miMZamknout"));
    miMOdemnkout = AddFunction(QStringLiteral("Odemnkout"), [this] { Odemknout(); });
    miMOdemnkout->setObjectName(QStringLiteral("miMOdemnkout"));
    miZamknoutdodata = AddFunction(QStringLiteral("Zamknout do data"), [this] { ZamknoutDoData(); });
    miZamknoutdodata->setObjectName(QStringLiteral("miZamknoutdodata"));
    miOdemknoutoddata = AddFunction(QStringLiteral("Odemknout od data"), [this] { OdemknoutOdData(); });
    miOdemknoutoddata->setObjectName(QStringLiteral("miOdemknoutoddata"));
    HideRowsWithoutFields();
    // Sets the list and the first wage page as the starting state. The window is not visible yet,
    // so ShowPage moves no focus.
    TabChange(0);
    ShowPage(kPageRekapitulace);
    // wide enough for the nine tabs of the lists
    resize(1060, 600);
}

TfmMMzdy::~TfmMMzdy() = default;

// Builds the wage card: the basic data, tariffs and the month on the left, the four pages on the
// right, with each editor bound to the data source of taMzdy. The pages are filled before they
// become tabs, and the Enter handling is attached last, when the editors it looks up exist.
void TfmMMzdy::buildCard()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taMzdy);
    // Asks whether the table has the field at all, not whether it holds a value.
    const auto has = [this](const char *field) { return m_dm.taMzdy->FindField(QLatin1String(field)) != nullptr; };
    // The computed totals where the wage calculates them, else the totals stored with the wage.
    const auto shown = [&has](const char *calculated, const char *stored) { return has(calculated) ? calculated : stored; };
    auto *layout = new QVBoxLayout(DetailPanel());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *row = new QHBoxLayout;
    layout->addLayout(row, 1);

    auto *left = new QWidget(DetailPanel());
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *mzda = EditorGroup(left, QString(), "gbMzda");
    TEditorRows head(mzda, source);
    // Each pair gives the object name of the editor and then its field. CardFocus finds fePrac by
    // this name, and kPageFirstEdit and eventFilter depend on others, so renaming an editor means
    // changing them as well.
    head.Row(QStringLiteral("Pracovník"), {{"fePrac", "Prac"}, {"feCaJmeno", "CaJmeno"}});
    head.Row(QStringLiteral("Mzdové období"), {{"feRok", "Rok"}, {"feMesic", "Mesic"}});
    head.Row(QStringLiteral("Počet dnů"), {{"feDnyVMes", "DnyVMes"}});
    head.Row(QStringLiteral("Počet hodin"), {{"feHodVMes", "HodVMes"}});
    head.Row(QStringLiteral("Členění"), {{"feStredisko", "Stredisko"}, {"feVykon", "Vykon"}, {"feZakazka", "Zakazka"}});
    leftLayout->addWidget(mzda);
    QGroupBox *tarify = EditorGroup(left, QStringLiteral("Tarify pro mzdy"), "gbTarify");
    TEditorRows rates(tarify, source);
    rates.Row(QStringLiteral("Hodinový tarif"), {{"feHodTarif", "HodTarif"}});
    rates.Row(QStringLiteral("Měsíční tarif"), {{"feMesTarif", "MesTarif"}});
    rates.Row(QStringLiteral("Měsíč. průměr"), {{"feCaMesicniPrumer", "CaMesicniPrumer"}});
    leftLayout->addWidget(tarify);
    QGroupBox *mesic = EditorGroup(left, QStringLiteral(" Měsíc "), "gbMesic");
    TEditorRows month(mesic, source);
    month.Row(QStringLiteral("Odpracováno dnů"), {{"feOdpracovaneD", "OdpracovaneD"}, {"feCaOdpracovaneDPr", "CaOdpracovaneDPr"}});
    month.Row(QStringLiteral("Hodin celkem"), {{"feOdpracovaneH", "OdpracovaneH"}, {"feCaOdpracovaneHPr", "CaOdpracovaneHPr"}});
    month.Row(QStringLiteral("V hodinové mzdě"),
              {{"feHodinovaMzdaH", "HodinovaMzdaH"}, {"feCaHodinovaMzdaHPr", "CaHodinovaMzdaHPr"}});
    month.Row(QStringLiteral("V měsíční mzdě"), {{"feMesicniMzdaH", "MesicniMzdaH"}, {"feCaMesicniMzdaHPr", "CaMesicniMzdaHPr"}});
    month.Row(QStringLiteral("Hodinová mzda"), {{"feCaHodMzda", "CaHodMzda"}});
    month.Row(QStringLiteral("Měsíční mzda"), {{"feCaMesMzda", "CaMesMzda"}});
    month.Row(QStringLiteral("Úkolová mzda"), {{"feUkolovaMzda", "UkolovaMzda"}});
    month.Row(QStringLiteral("Hod.+měs.+úkol."), {{"feCaCelMzdaHMU", "CaCelMzdaHMU"}});
    leftLayout->addWidget(mesic);
    leftLayout->addStretch(1);
    row->addWidget(left, 1);

    TbSSloz = new QTabWidget(DetailPanel());
    TbSSloz->setObjectName(QStringLiteral("TbSSloz"));
    QWidget *rekap = mzdyPage("paRekapitulace");
    TEditorRows summary(rekap, source);
    summary.Row(QStringLiteral("Záloha"), {{"feZaloha", "Zaloha"}});
    summary.Row(QStringLiteral("Mzda na účet"), {{"feNaUcet", "NaUcet"}});
    // With CaHrubaMzda in the table the editor shows that field; without it the same editor shows
    // HrubaMzda. The object name stays feCaHrubaMzda in both cases, so a search by name does not
    // depend on the choice.
    summary.Row(QStringLiteral("Hrubá mzda"), {{"feCaHrubaMzda", shown("CaHrubaMzda", "HrubaMzda")}});
    summary.Row(QStringLiteral("Čistá mzda"), {{"feCaCistaMzda", shown("CaCistaMzda", "CistaMzda")}});
    summary.Row(QStringLiteral("Výplata"), {{"feCaVyplata", "CaVyplata"}});
    summary.Row(QStringLiteral("Dobírka"), {{"feCaDobirka", shown("CaDobirka", "Dobirka")}});
    summary.Add(sectionCaption(rekap, QStringLiteral("Pojistné a daň")));
    // the rates are told apart from the amounts by the percent sign above them
    summary.Headings({QString(), QStringLiteral("%")});
    summary.Cells(QStringLiteral("Zdr.poj."), {{"feCaZPZa", shown("CaZPZa", "ZPZa")}, {"feCaZPSazbaZa", "CaZPSazbaZa"},
                                                {"feCaNesouladZaklZPZP", "CaNesouladZaklZPZP"}});
    summary.Cells(QStringLiteral("Soc.poj."), {{"feCaSPZa", shown("CaSPZa", "SPZa")}, {"feCaSPSazbaZa", "CaSPSazbaZa"},
                                                {"feCaNesouladZaklSPSP", "CaNesouladZaklSPSP"}});
    summary.Row(QStringLiteral("Daň"), {{"feCaDan", shown("CaDan", "Dan")}, {"feCaNesouladDanTyp", "CaNesouladDanTyp"}});
    summary.Add(sectionCaption(rekap, QStringLiteral("Složky mzdy")));
    summary.Row(QStringLiteral("Příplatky"), {{"fePriplatky", "Priplatky"}});
    summary.Row(QStringLiteral("Náhrady"), {{"feNahrady", "Nahrady"}});
    summary.Row(QStringLiteral("Složky"), {{"feSlozky", "Slozky"}});
    summary.Row(QStringLiteral("Srážky"), {{"feSrazky", "Srazky"}});
    summary.Row(QStringLiteral("Nepřítomnost"), {{"feNeodpr", "Neodpr"}});
    summary.Row(QStringLiteral("Jiné dávky"), {{"feDavky", "Davky"}});
    TbSSloz->addTab(rekap, QStringLiteral("&Rekapitulace"));

    QWidget *pojistne = mzdyPage("paPojistne");
    TEditorRows insurance(pojistne, source);
    insurance.Row(QStringLiteral("Kategorie"), {{"feOdvod", "Odvod"}, {"feCaNazevOdvodu", "CaNazevOdvodu"}});
    insurance.Row(QStringLiteral("Pojišťovna"), {{"fePojistovna", "Pojistovna"}, {"feCaNazevPojist", "CaNazevPojist"}});
    // The empty third heading leaves the column of the CaNesoulad fields untitled, so the cells
    // below still stand under the right headings.
    insurance.Headings({QStringLiteral("Předpis"), QStringLiteral("Skutečnost"), QString()});
    insurance.Cells(QStringLiteral("Základ zdr."),
                    {{"feCaZaklZPPr", "CaZaklZPPr"}, {"feZaklZP", "ZaklZP"}, {"feCaNesouladZaklZP", "CaNesouladZaklZP"}});
    insurance.Cells(QStringLiteral("Poj."), {{"feCaZPZaPr", "CaZPZaPr"}, {"feZPZa", "ZPZa"}, {"feCaNesouladZP", "CaNesouladZP"}});
    insurance.Cells(QStringLiteral("Základ soc."),
                    {{"feCaZaklSPPr", "CaZaklSPPr"}, {"feZaklSP", "ZaklSP"}, {"feCaNesouladZaklSP", "CaNesouladZaklSP"}});
    insurance.Cells(QStringLiteral("Poj."), {{"feCaSPZaPr", "CaSPZaPr"}, {"feSPZa", "SPZa"}, {"feCaNesouladSP", "CaNesouladSP"}});
    // The group has rows of its own, apart from the columns of the page, and is added to the page
    // as one block once it is filled.
    QGroupBox *ossz = EditorGroup(pojistne, QStringLiteral(" Výkazy OSSZ - počet dnů"), "gbOSSZ");
    TEditorRows days(ossz, source);
    days.Row(QStringLiteral("Omluv.abs."), {{"feOmluvAbsence", "OmluvAbsence"}, {"feOmluvAbsencePr", "OmluvAbsencePr"}});
    days.Row(QStringLiteral("Vylouč.doby"), {{"feVylouceneDoby", "VylouceneDoby"}, {"feVylouceneDobyPr", "VylouceneDobyPr"}});
    insurance.Add(ossz);
    TbSSloz->addTab(pojistne, QStringLiteral("&Pojistné"));

    QWidget *nv = mzdyPage("paNV");
    TEditorRows leave(nv, source);
    // Odvod, ZaklZP and ZPZa are edited on the insurance page too. Both editors show the same
    // field of the same record; the NV in the object names keeps them apart, and eventFilter
    // relies on that for feNVZPZa.
    leave.Row(QStringLiteral("Kategorie"), {{"feNVOdvod", "Odvod"}});
    leave.Row(QStringLiteral("Základ zdr."), {{"feNVCaZaklZPPr", "CaZaklZPPr"}, {"feNVZaklZP", "ZaklZP"}});
    leave.Row(QStringLiteral("Poj."), {{"feNVCaZPZaPr", "CaZPZaPr"}, {"feNVZPZa", "ZPZa"}});
    leave.Headings({QStringLiteral("Dny"), QStringLiteral("Základ")});
    leave.Cells(QStringLiteral("Zvýš. zdr."), {{"feNVDny", "NVDny"}, {"feCaNvZaklPr", "CaNvZaklPr"}});
    leave.Row(QStringLiteral("Pojistné za neplacené volno"),
              {{"feCaNVZaPr", "CaNVZaPr"}, {"feNVZa", "NVZa"}, {"feCaNesouladNVZa", "CaNesouladNVZa"}});
    leave.Check("fdbchkNVOdvZa", QStringLiteral("odvádí pracovník"), "NVOdvZa");
    TbSSloz->addTab(nv, QStringLiteral("Neplacen&é volno"));

    QWidget *dan = mzdyPage("paDan");
    TEditorRows tax(dan, source);
    tax.Row(QStringLiteral("Zdanitelný příjem mimo základ \r\npojistného:"),
            {{"feZdanitPrijemT", "ZdanitPrijemT"}, {"feZdanitPrijem", "ZdanitPrijem"}});
    tax.Row(QStringLiteral("Zvýšení základu"), {{"feZaklDanZv", "ZaklDanZv"}});
    tax.Row(QStringLiteral("Nezdanitelné částky"), {{"feNezdCastky", "NezdCastky"}});
    tax.Row(QStringLiteral("Základ daně"), {{"feCaZakladDane", "CaZakladDane"}});
    tax.Row(QStringLiteral("Zaokrouhlený"), {{"feCaZakladRound", "CaZakladRound"}});
    tax.Row(QStringLiteral("Snížený základ"), {{"feCaZaklDanSn", shown("CaZaklDanSn", "ZaklDanSn")}});
    tax.Row(QStringLiteral("Typ"), {{"feTypDan", "TypDan"}, {"feCaNazevDane", "CaNazevDane"}, {"feCaTypDanPr", "CaTypDanPr"}});
    tax.Check("fdbchkProhlaseni", QStringLiteral("Prohlášení"), "Prohlaseni");
    tax.Row(QStringLiteral("Daň"), {{"feCaDanPr", "CaDanPr"},
                                     {"feDan", "Dan"},
                                     {"feCaNesouladDan", "CaNesouladDan"},
                                     {"feCaNesouladTypDane", "CaNesouladTypDane"}});
    tax.Row(QStringLiteral("Zvýhodnění"), {{"feDanZvyh", "DanZvyh"}});
    tax.Row(QStringLiteral("Sleva § 35ba"), {{"feDanSleva", "DanSleva"}});
    TbSSloz->addTab(dan, QStringLiteral("&Daň"));
    row->addWidget(TbSSloz, 1);
    AddPageBar(TbSSloz->tabBar());
    // Connected after the pages were added, so the first tab becoming current during the build
    // does not arrive here. For a click by the user the index already equals page, and ShowPage
    // only moves the focus.
    connect(TbSSloz, &QTabWidget::currentChanged, this, [this](int page) {
        if (!IsLoadingOrDestroying())
            ShowPage(page);
    });
    // The fields whose Enter key eventFilter takes over. A name listed here without a branch there
    // keeps the usual Enter, and a branch there for a name not listed here would not run.
    for (const char *name : {"feNaUcet", "feOmluvAbsence", "feNVZPZa", "feDan"})
        if (QWidget *edit = findChild<QWidget *>(QString::fromLatin1(name)))
            edit->installEventFilter(this);
}

// Puts the absence grid and a scrollable card for the same table into one panel, with a small tab
// bar to switch between them. It needs dbgNeodpr and TabSet1 to exist already. The panel starts
// hidden, and ShowTab shows it for the absence tab.
void TfmMMzdy::buildNeodpr()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taMz2Neodpr);
    paNeodpr = new QWidget(paGrid);
    paNeodpr->setObjectName(QStringLiteral("paNeodpr"));
    auto *layout = new QVBoxLayout(paNeodpr);
    layout->setContentsMargins(0, 0, 0, 0);
    tsNeodpr = new TTabSet(paNeodpr);
    tsNeodpr->setObjectName(QStringLiteral("tsNeodpr"));
    tsNeodpr->addTab(QStringLiteral("S&eznam"));
    tsNeodpr->addTab(QStringLiteral("Deta&il"));
    sbNeodpr = new QScrollArea(paNeodpr);
    sbNeodpr->setObjectName(QStringLiteral("sbNeodpr"));
    sbNeodpr->setWidgetResizable(true);
    auto *detail = new QWidget;
    TEditorRows absence(detail, source);
    absence.Row(QStringLiteral("Období od"), {{"feNeDatumOd", "DatumOd"}});
    absence.Row(QStringLiteral("do"), {{"feNeDatumDo", "DatumDo"}});
    absence.Row(QStringLiteral("Skladba"), {{"feNeSkladba", "Skladba"}, {"feNeCaNazevSkladby", "CaNazevSkladby"}});
    absence.Headings({QStringLiteral("dnů")});
    absence.Cells(QStringLiteral("Pro výkazy OSSZ"), {{"feNeDny", "Dny"}});
    absence.Row(QStringLiteral("Minulý měsíc"), {{"feNeDnyMinMes", "DnyMinMes"}});
    absence.Row(QStringLiteral("Průměr"), {{"feNePrumDav", "PrumDav"}});
    absence.Row(QStringLiteral("Maximum pro OČR"), {{"feNeDnyOCR", "DnyOCR"}});
    absence.Row(QStringLiteral("Hod. na začátku"), {{"feNeHodZac", "HodZac"}});
    absence.Row(QStringLiteral("Hod. na konci"), {{"feNeHodKon", "HodKon"}});
    // Five headings for the five cells of each of the numbered rows below: rate, assessment base,
    // benefit per day, days and total.
    absence.Headings({QStringLiteral("Sazba"), QStringLiteral("Vyměř. zákl."), QStringLiteral("Dávka na den"),
                      QStringLiteral("Počet dnů"), QStringLiteral("Celkem")});
    absence.Cells(QStringLiteral("1."), {{"feCaSazba1", "CaSazba1"}, {"feCaVymZak1", "CaVymZak1"}, {"feCaDav1", "CaDav1"},
                                         {"feCaDny1", "CaDny1"}, {"feCaCelkem1", "CaCelkem1"}});
    absence.Cells(QStringLiteral("2."), {{"feCaSazba2", "CaSazba2"}, {"feCaVymZak2", "CaVymZak2"}, {"feCaDav2", "CaDav2"},
                                         {"feCaDny2", "CaDny2"}, {"feCaCelkem2", "CaCelkem2"}});
    absence.Cells(QStringLiteral("3."), {{"feCaSazba3", "CaSazba3"}, {"feCaVymZak3", "CaVymZak3"}, {"feCaDav3", "CaDav3"},
                                         {"feCaDny3", "CaDny3"}, {"feCaCelkem3", "CaCelkem3"}});
    absence.Row(QStringLiteral("Celkem dnů, částka"), {{"feCaDnySum", "CaDnySum"}, {"feCaCelkemSum", "CaCelkemSum"}});
    absence.Row(QStringLiteral("Zvýšení"), {{"feNeUprZvT", "UprZvT"}, {"feNeUprZv", "UprZv"}});
    absence.Row(QStringLiteral("Snížení"), {{"feNeUprSnT", "UprSnT"}, {"feNeUprSn", "UprSn"}});
    absence.Headings({QStringLiteral("Předpis"), QStringLiteral("Skuteč.")});
    absence.Cells(QStringLiteral("Dávka"), {{"feNeCaCastkaPr", "CaCastkaPr"}, {"feNeCastka", "Castka"}});
    absence.Row(QStringLiteral("Členění"), {{"feNeStredisko", "Stredisko"}, {"feNeVykon", "Vykon"}, {"feNeZakazka", "Zakazka"}});
    absence.Row(QStringLiteral("Legitimace"), {{"feNeLegitimace", "Legitimace"}});
    absence.Row(QStringLiteral("Doklad"), {{"feNeDoklad", "Doklad"}});
    absence.Row(QStringLiteral("Diagnóza"), {{"feNeDiagnoza", "Diagnoza"}});
    absence.Row(QStringLiteral("Poznámka"), {{"feNePoznamka", "Poznamka"}});
    absence.Check("fdbchkNeUkonceno", QStringLiteral("Ukončeno"), "Ukonceno");
    // The rows are in place before this call, because QScrollArea wants the layout of its widget
    // set beforehand. The scroll area owns the widget from here on.
    sbNeodpr->setWidget(detail);
    // Changing the parent hides a widget in Qt; ShowNeodprPage makes the grid visible again when
    // the list page is chosen.
    dbgNeodpr->setParent(paNeodpr);
    layout->addWidget(dbgNeodpr, 1);
    layout->addWidget(sbNeodpr, 1);
    layout->addWidget(tsNeodpr);
    sbNeodpr->hide();
    paNeodpr->hide();
    // Puts the panel just before TabSet1 with a stretch of 1, so it takes the free space as a grid
    // would. Should TabSet1 not be in this layout, indexOf gives -1 and the panel goes to the end.
    if (auto *gridLayout = qobject_cast<QVBoxLayout *>(paGrid->layout()))
        gridLayout->insertWidget(gridLayout->indexOf(TabSet1), paNeodpr, 1);
    AddPageBar(tsNeodpr);
    // When the absence being edited cannot be stored, ShowNeodprPage refuses and the tab bar has
    // to go back. With two tabs the previous one is simply the other: a refused move to 1 returns
    // to 0. The blocker keeps that return from coming here as another switch. An index of -1,
    // which a bar without tabs reports, is ignored.
    connect(tsNeodpr, &QTabBar::currentChanged, this, [this](int page) {
        if (!IsLoadingOrDestroying() && page >= 0 && !ShowNeodprPage(page)) {
            const QSignalBlocker blocker(tsNeodpr);
            tsNeodpr->setCurrentIndex(page == 0 ? 1 : 0);
        }
    });
}

// Switches the absence between list (0) and card (1). An unfinished edit is stored first, and if
// that fails nothing is switched and false is returned, so the user stays with the row that needs
// correcting.
bool TfmMMzdy::ShowNeodprPage(int page)
{
    TFTable &neodpr = *m_dm.taMz2Neodpr;
    if (neodpr.Active() && (neodpr.State() == dsEdit || neodpr.State() == dsInsert) && !TryPostDataSet(neodpr))
        return false;
    // Needed when the call comes from code, as from OnFirmaChanged; after a click the bar already
    // stands on the page. The signal is blocked because this method does the rest of the switch
    // itself.
    if (tsNeodpr->currentIndex() != page) {
        const QSignalBlocker blocker(tsNeodpr);
        tsNeodpr->setCurrentIndex(page);
    }
    dbgNeodpr->setVisible(page == 0);
    sbNeodpr->setVisible(page == 1);
    // Focus moves only in a visible window, so calls made while the window is being built leave it
    // alone.
    if (isVisible()) {
        if (page == 0)
            dbgNeodpr->setFocus();
        else if (QWidget *edit = findChild<QWidget *>(QStringLiteral("feNeSkladba")))
            edit->setFocus();
    }
    return true;
}

void TfmMMzdy::ShowTab(int tab)
{
    // The base class switches the tabs first; the panel is set afterwards, so that its visibility
    // has the last word. For the absence tab the page chosen earlier returns, or the list if none
    // is current.
    TfmMDetailForm::ShowTab(tab);
    paNeodpr->setVisible(tab == kTabNeodpr);
    if (tab == kTabNeodpr)
        ShowNeodprPage(tsNeodpr->currentIndex() < 0 ? 0 : tsNeodpr->currentIndex());
}

// Brings a page of the wage to the front and puts the cursor into its first field. The signal is
// blocked during the change, otherwise the tab widget would call this method again.
void TfmMMzdy::ShowPage(int page)
{
    if (TbSSloz->currentIndex() != page) {
        const QSignalBlocker blocker(TbSSloz);
        TbSSloz->setCurrentIndex(page);
    }
    // kPageFirstEdit has exactly one entry for each page from 0 to kPageDan, so any other number,
    // such as the -1 of an empty tab widget, must not reach the lookup below.
    if (page < 0 || page > kPageDan)
        return;
    if (QWidget *edit = findChild<QWidget *>(QString::fromLatin1(kPageFirstEdit[page])); edit && isVisible())
        edit->setFocus();
}

QWidget *TfmMMzdy::CardFocus() const
{
    return findChild<QWidget *>(QStringLiteral("fePrac"));
}

// Enter moves through the pages of the wage instead of leaving them.
bool TfmMMzdy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The cast relies on the event type tested just above. Both Enter keys count, the main one
        // and the one on the numeric pad.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString name = watched->objectName();
            // Enter in feNaUcet, the second field of the summary, leads to the insurance page,
            // from feOmluvAbsence on to the tax page and from feDan back to the summary. The page
            // of unpaid leave is not on this round; it is opened by its tab, and Enter in its
            // feNVZPZa also leads to the tax page. Returning true consumes the key, so the base
            // class does not move the focus a second time.
            if (name == u"feNaUcet") {
                ShowPage(kPagePojistne);
                return true;
            }
            if (name == u"feOmluvAbsence" || name == u"feNVZPZa") {
                ShowPage(kPageDan);
                return true;
            }
            if (name == u"feDan") {
                ShowPage(kPageRekapitulace);
                return true;
            }
        }
    }
    return TfmMDetailForm::eventFilter(watched, event);
}

void TfmMMzdy::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityMzdy));
}

// Proposes the name of the employee, from CaJmeno when the table has that field and otherwise from
// surname and first name. A closed table gives an empty text.
QString TfmMMzdy::GetDefaultVzorName() const
{
    const TFTable &t = *m_dm.taMzdy;
    if (!t.Active())
        return {};
    if (const TField *jmeno = t.FindField(QStringLiteral("CaJmeno")))
        return jmeno->AsString().trimmed();
    // The outer trim removes the joining space when one of the names is empty, so a surname alone
    // comes out without a blank at its end.
    return QString(t.FieldByName(QStringLiteral("Prijmeni"))->AsString().trimmed() + QLatin1Char(' ') +
                   t.FieldByName(QStringLiteral("KrestniJmeno"))->AsString().trimmed())
        .trimmed();
}

// Answers from the totals stored in the current wage and does not query the detail tables. The
// numbers follow the order of the AddDetailTab calls in the constructor; the list and any unknown
// tab give false.
bool TfmMMzdy::TabHasRows(int tab) const
{
    const TFTable &t = *m_dm.taMzdy;
    const auto above = [&t](const char *field) {
        const TField *f = t.FindField(QLatin1String(field));
        // A field the table lacks counts as zero, and only an amount above zero gives true.
        return f && f->AsFloat() > 0;
    };
    switch (tab) {
    case 1:
        return above("UkolovaMzda");
    case 2:
        return above("Priplatky");
    case 3:
        return above("Nahrady");
    case 4:
        return above("Slozky");
    case 5:
        // The tax reliefs tab feeds three totals, and one of them is enough: a DanSleva of 200
        // with the other two at zero gives true.
        return above("NezdCastky") || above("DanZvyh") || above("DanSleva");
    case 6:
        return above("Srazky");
    case 7:
        return above("Neodpr");
    case 8:
        return above("Davky");
    default:
        return false;
    }
}

bool TfmMMzdy::CardFollowsChildren() const
{
    // Neither the list itself nor a wage still being inserted qualifies; the latter has not been
    // stored yet, so its detail rows have no finished wage to follow.
    return CurrentTab() != 0 && m_dm.taMzdy->State() != dsInsert;
}

// Chooses the default value rule by the table the field belongs to, one for the wage and one for
// each of its eight detail tables. Both the grids and the single editors come here, so a field
// gets the same default in either place.
void TfmMMzdy::applyDefault(TField &field)
{
    TDataSet *table = field.DataSet();
    // Starting from the present value means that a field of any other table passes through
    // unchanged.
    QVariant value = field.Value();
    if (table == m_dm.taMzdy)
        value = GetMzdyDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Vykaz)
        value = field.FieldName() == u"Datum" && LastVyDatum.isValid() ? QVariant(LastVyDatum)
                                                                       : GetVykazDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Pripl)
        value = GetPriplDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Nahr)
        value = GetNahrDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Slozky)
        value = GetSlozkyDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2NezdC)
        value = GetNezdCDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Srazky)
        value = GetSrazkyDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Neodpr)
        value = GetNeodprDefaultValue(m_dm, field);
    else if (table == m_dm.taMz2Davky)
        value = GetDavkyDefaultValue(m_dm, field);
    // A default equal to the present value is not written, so the record sees no needless change.
    if (value != field.Value())
        field.SetValue(value);
}

// Remembers the date whenever Datum of a work report row changes to a filled value: after the 5th
// is entered, the next row proposes the 5th. A notification without a field, as for a move to
// another record, does not touch it, and neither does clearing the date.
void TfmMMzdy::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmMDetailForm::NotifyDataChange(sender, field);
    if (field && field->DataSet() == m_dm.taMz2Vykaz && field->FieldName() == u"Datum" && !field->IsNull())
        LastVyDatum = field->AsDateTime().date();
}

void TfmMMzdy::LoadFromIni(TExIniFile &ini)
{
    TfmMDetailForm::LoadFromIni(ini);
    // Without a stored date the first proposal is today.
    LastVyDatum = ini.ReadDate(GetIniSection(), QStringLiteral("LastVyDatum"), QDate::currentDate());
}

void TfmMMzdy::SaveToIni(TExIniFile &ini)
{
    TfmMDetailForm::SaveToIni(ini);
    if (LastVyDatum.isValid())
        ini.WriteDate(GetIniSection(), QStringLiteral("LastVyDatum"), LastVyDatum);
}

bool TfmMMzdy::ExecFieldAssist()
{
    // The deductions grid is asked first; when it has dealt with the request the base class must
    // not open a second choice over it.
    if (PickDeductionAccount(*m_dm.taMz2Srazky, *dbgSrazky, QStringLiteral("Měsíční srážky")))
        return true;
    return TfmMDetailForm::ExecFieldAssist();
}

// The planning calendar chosen for the wage's year or month gives back both.
bool TfmMMzdy::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    // Only the year and the month of the wage itself lead to the planning calendar; fields of the
    // detail tables with the same names go to the base class.
    if (field.DataSet() != m_dm.taMzdy || (field.FieldName() != u"Rok" && field.FieldName() != u"Mesic"))
        return TfmMDetailForm::GetLookupTarget(field, formName, keyFields);
    formName = QStringLiteral("TfmMPlankal");
    // the field asked for last: the choice then fills the year and the month of the chosen row
    keyFields = field.FieldName() == u"Mesic" ? QStringLiteral("Rok;Mesic") : QStringLiteral("Mesic;Rok");
    return true;
}

// --- the locks

bool TfmMMzdy::mayLock()
{
    // The result below is true in every case, so a missing right can stop the caller only by an
    // exception from this call. Callers therefore need no message of their own for a refusal.
    m_dm.Company().RequireEdit(kEntityMzdy, *m_dm.taMzdy);
    return true;
}

// Locks the current wage. Pending edits are stored before the flag is set, and a failed save ends
// the action with the wage still unlocked.
void TfmMMzdy::Zamknout()
{
    TFTable &t = *m_dm.taMzdy;
    if (!t.Active() || t.IsEmpty() || !mayLock() || !TryPostDataSet(t))
        return;
    // The flag is set by key through the service and not through this dataset, so the Refresh that
    // follows is what brings the new Ukonceno into the window and lets UpdateMenuItems swap the
    // two items.
    SetMzdaUkonceno(m_dm, t.FieldByName(QStringLiteral("Klic"))->AsInteger(), true);
    t.Refresh();
    ShowInfoMsg(kMesicniMzdy, QStringLiteral("Měsíční mzda byla zamknuta"));
}

void TfmMMzdy::Odemknout()
{
    TFTable &t = *m_dm.taMzdy;
    if (!t.Active() || t.IsEmpty() || !mayLock())
        return;
    SetMzdaUkonceno(m_dm, t.FieldByName(QStringLiteral("Klic"))->AsInteger(), false);
    t.Refresh();
    ShowInfoMsg(kMesicniMzdy, QStringLiteral("Měsíční mzda byla odemknuta"));
}

// Asks for the limit date of a bulk lock or unlock and offers the one used last, or today at
// first. Both actions share a single stored date. True is returned for OK alone.
bool TfmMMzdy::askLockDate(const QString &prompt, QDate &date)
{
    TExIniFile ini(GetReportsIniPath());
    date = ini.ReadDate(kAskDateLock, QStringLiteral("Datum"), QDate::currentDate());
    const int result = AskValueFloat(kMesicniMzdy, mbOK | mbCancel, mbOK, mbCancel, prompt, date);
    // Stored before the button is examined, so the ini entry is written after Cancel too.
    ini.WriteDate(kAskDateLock, QStringLiteral("Datum"), date);
    return result == mrOk;
}

void TfmMMzdy::ZamknoutDoData()
{
    QDate date;
    // The order matters: the right is checked first, then the open edit is stored, and only then
    // is the user asked for a date. Each step that fails keeps the later ones from running, so
    // nobody fills in a date for nothing.
    if (!mayLock() || !TryPostDataSet(*m_dm.taMzdy) ||
        !askLockDate(QStringLiteral("Zadejte datum do kterého chcete zamknout měsíční mzdy"), date))
        return;
    // The service changes wages beyond the current row, so the whole table is refreshed
    // afterwards.
    LockMzdyToDate(m_dm, date);
    m_dm.taMzdy->Refresh();
    ShowInfoMsg(kMesicniMzdy, QStringLiteral("Měsíční mzdy byly zamknuty"));
}

void TfmMMzdy::OdemknoutOdData()
{
    QDate date;
    // Same order as in ZamknoutDoData: right, pending edit, date.
    if (!mayLock() || !TryPostDataSet(*m_dm.taMzdy) ||
        !askLockDate(QStringLiteral("Zadejte datum od kterého chcete odemknout měsíční mzdy"), date))
        return;
    UnlockMzdyFromDate(m_dm, date);
    m_dm.taMzdy->Refresh();
    ShowInfoMsg(kMesicniMzdy, QStringLiteral("Měsíční mzdy byly odemknuty"));
}

void TfmMMzdy::UpdateMenuItems()
{
    TfmMDetailForm::UpdateMenuItems();
    const TFTable &t = *m_dm.taMzdy;
    // The later test of Ukonceno hangs on this value, so the field is not read from a closed or
    // empty table. With a wage present exactly one of the two items shows; without one, neither
    // does.
    const bool any = t.Active() && !t.IsEmpty();
    const bool locked = any && t.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean();
    miMZamknout->setVisible(any && !locked);
    miMOdemnkout->setVisible(locked);
}

// The range is set before the value, so 0 is valid when it is assigned. With a max of 0 Qt shows a
// busy bar with no percentage. The bar stays visible until EndProgress.
void TfmMMzdy::BeginProgress(int max)
{
    ProgressBar1->setRange(0, max);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void TfmMMzdy::EndProgress()
{
    ProgressBar1->hide();
}

void TfmMMzdy::followCompany()
{
    FollowCompanyBreakdown();
}

// The base class takes over the new company first. The absence panel then returns to its list,
// since the card page chosen for the previous company has no meaning here; with no company open
// the page is left alone.
void TfmMMzdy::OnFirmaChanged()
{
    TfmMDetailForm::OnFirmaChanged();
    followCompany();
    if (IsFirmaOpen())
        ShowNeodprPage(0);
}

void TfmMMzdy::UpdateState()
{
    TfmMDetailForm::UpdateState();
    // Without a connection there is no company to take the breakdown settings from, so only the
    // base class updates.
    if (m_dm.IsConnected())
        followCompany();
}
