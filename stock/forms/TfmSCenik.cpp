#include "stock/forms/TfmSCenik.h"
#include "stock/forms/MovementColours.h"

#include "stock/DataModS.h"
#include "stock/forms/CardPicture.h"
#include "stock/forms/PriceListCommands.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/forms/WarehouseNavigator.h"
#include "stock/rules/PriceListCards.h"

#include "ledger/DataModL.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDoklad.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/SeriesNavigator.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TDBMemo.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCenikCaption = QStringLiteral("Ceník");
// The movements view shows the current card's movements only while the window links it so.
const QString kCardMovements = QStringLiteral("Sklad;PolozkaSkladu");
const QString kNoMovements = QStringLiteral("Sklad;CaPrepocetSkl");

TFDBGrid *cenikLowerGrid(QWidget *parent, const char *name, TDataSource *source)
{
    auto *grid = new TFDBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    grid->hide();
    return grid;
}

} // namespace

TfmSCenik::TfmSCenik(TdmS &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmSCenik"));
    SetCaption(QStringLiteral("Ceník "));
    AddDataSource(dm.DataSourceOf(dm.taCenik));
    AddDataSource(dm.DataSourceOf(dm.taCenikP));
    AddDataSource(dm.DataSourceOf(dm.taCenikR));
    AddDataSource(dm.DataSourceOf(dm.taCenikV));
    dm.taCenikP->SetMasterFields(kCardMovements);
    AddDokladColumns(*FDBGrid1, {{"PolozkaSkladu", "Položka", 100},
                                 {"TypPolozky", "Typ", 35},
                                 {"Nazev", "Název", 220},
                                 {"Skupina", "Skupina", 80},
                                 {"ObjednCislo", "Obj. číslo", 80},
                                 {"Jednotka", "Jedn.", 45},
                                 {"NakupniCena", "Nákupní cena", 90},
                                 {"ProdejniCena", "Prodejní cena", 90},
                                 {"ESazbaDPHp", "DPH %", 50},
                                 {"Mnozstvi", "Stav", 75}});
    buildDetail();
    buildLowerPart();
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { fillDefault(field); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { fillDefault(field); };
    dm.PriceListWindowOpen = true;
    m_navigator = std::make_unique<TWarehouseNavigator>(*this, dm, *dm.taCenik, QString());
    m_navigator->Fill();
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [] { OpenSklady(); });

    QAction *change = AddFunction(QStringLiteral("&Přepnout seznam/ pohyby"), [this] { ChangeGrid(); },
                                  QKeySequence(Qt::Key_F7));
    change->setObjectName(QStringLiteral("miChangeGrid"));
    QAction *operation = AddFunction(QStringLiteral("Otevřít skladovou operaci"), [this] { OpenSklOper(); });
    operation->setObjectName(QStringLiteral("miSouvisSklOper"));
    QAction *reservation = AddFunction(QStringLiteral("Otevřít objednávku"), [this] { OpenRezervaceDoklad(); });
    reservation->setObjectName(QStringLiteral("miSouvisObj"));
    AddPriceListCommands(*this);
    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

TfmSCenik::~TfmSCenik()
{
    // The module's tables outlive the window: they leave its links.
    m_dm.CardSerialsLocked = nullptr;
    m_dm.PriceListWindowOpen = false;
    m_dm.taCenikP->SetMasterFields(kNoMovements);
    if (m_dm.taCenik->MasterSource() == NavigatorSource()) {
        m_dm.taCenik->SetMasterSource(nullptr);
        m_dm.taCenik->SetMasterFields(QString());
    }
}

// The e-shop department is chosen from the departments' list by its name; the card keeps its key.
bool TfmSCenik::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    if (field.DataSet() != m_dm.taCenik || field.FieldName() != u"EOddeleniNazev")
        return TfmAbsDbNvg::GetLookupTarget(field, formName, keyFields);
    formName = QStringLiteral("TfmESkupiny");
    keyFields = QStringLiteral("Klic");
    return true;
}

QString TfmSCenik::LookupTargetFields(const TField &field) const
{
    if (field.DataSet() == m_dm.taCenik && field.FieldName() == u"EOddeleniNazev")
        return QStringLiteral("EOddeleniID");
    return TfmAbsDbNvg::LookupTargetFields(field);
}

void TfmSCenik::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityCenik));
}

void TfmSCenik::OnDbFormCreate()
{
    TfmAbsDbNvg::OnDbFormCreate();
    if (IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        QTimer::singleShot(0, this, [this] { Close(); });
    ApplyDefaultSize(260, 1040);
    fillDetailPages();
}

void TfmSCenik::buildDetail()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taCenik);
    auto *panels = new QVBoxLayout(DetailPanel());
    panels->setContentsMargins(2, 2, 2, 2);
    panels->setSpacing(2);

    QGroupBox *head = EditorGroup(DetailPanel(), QStringLiteral(" Položka "), "gbPolozka");
    TEditorRows card(head, source);
    card.Row(QStringLiteral("Čí&slo"), {{"feCislo", "PolozkaSkladu"}, {"feTyp", "TypPolozky"}, {"fedCaTypPolozky", "CaTypPolozky"}});
    card.Row(QStringLiteral("&Název"), {{"feNazev", "Nazev"}});
    panels->addWidget(head);

    TabSet2 = new QTabWidget(DetailPanel());
    TabSet2->setObjectName(QStringLiteral("TabSet2"));
    panels->addWidget(TabSet2, 1);

    auto *zakladni = new QWidget;
    zakladni->setObjectName(QStringLiteral("paZakladni"));
    auto *zakladniLayout = new QHBoxLayout(zakladni);
    QGroupBox *udaje = EditorGroup(zakladni, QString(), "gbUdaje");
    TEditorRows basic(udaje, source);
    basic.Row(QStringLiteral("S&kupina"), {{"feSkupina", "Skupina"}});
    basic.Row(QStringLiteral("&Jednotka"), {{"feMJ", "Jednotka"}});
    basic.Row(QStringLiteral("2. jednotka"), {{"fedJednotka1", "Jednotka1"}, {"fedPocetJedn1", "MnozstviJ1"}});
    basic.Row(QStringLiteral("3. jednotka"), {{"fedJednotka2", "Jednotka2"}, {"fedPocetJedn2", "MnozstviJ2"}});
    basic.Row(QStringLiteral("Čárový kód"), {{"fedCarovyKod", "CarovyKod"}});
    basic.Row(QStringLiteral("Hmotnost kg"), {{"fedHmotnost", "HmotnostKg"}});
    basic.Row(QStringLiteral("Záruka příjem"), {{"fedZaruka", "ObvyklaZaruka"}});
    basic.Row(QStringLiteral("Záruka výdej"), {{"fedZarukaPr", "ZarukaProdej"}});
    zakladniLayout->addWidget(udaje, 1);
    QGroupBox *stav = EditorGroup(zakladni, QString(), "paSkladCeny");
    TEditorRows stock(stav, source);
    stock.Row(QStringLiteral("Vyskladnitelné množství: "), {{"fedVyskladMnozs", "CaVyskladMnozs"}});
    stock.Row(QStringLiteral("Stav skladu"), {{"fedMnozstvi", "Mnozstvi"}});
    stock.Row(QStringLiteral("Skl. cena"), {{"fedSkladovaCena", "SkladovaCena"}});
    stock.Row(QStringLiteral("Celkem na skladě"), {{"fedCekemNaSklade", "CaHodnotaSkladu"}});
    stock.Row(QStringLiteral("Blokováno"), {{"fedBlokovano", "Blokace"}});
    stock.Row(QStringLiteral("Rezervováno"), {{"fedRezervace", "Rezervace"}});
    stock.Row(QStringLiteral("Objednáno"), {{"fedObjednano", "Objednano"}});
    stock.Row(QStringLiteral("Minimální stav"), {{"fedMinMnoz", "MinMnozstvi"}});
    stock.Check("fdbchkOdepisovat", QStringLiteral("Odepisovat"), "GenerovatPohyb");
    zakladniLayout->addWidget(stav, 1);
    TabSet2->addTab(zakladni, QStringLiteral("S&kladové údaje"));

    auto *ceny = new QWidget;
    ceny->setObjectName(QStringLiteral("paCeny"));
    auto *cenyLayout = new QHBoxLayout(ceny);
    QGroupBox *zakladniCeny = EditorGroup(ceny, QStringLiteral(" Cena "), "gbCena");
    TEditorRows price(zakladniCeny, source);
    price.Row(QStringLiteral("Nákupní cena"), {{"feNakupniCena", "NakupniCena"}});
    price.Row(QStringLiteral("Marže %"), {{"feMarze", "Marze"}});
    price.Row(QStringLiteral("Přirážka"), {{"fePrirazka", "Prirazka"}});
    price.Row(QStringLiteral("Prodejní cena"), {{"feProdejniCena", "ProdejniCena"}});
    price.Row(QStringLiteral("Maloobchodní cena"), {{"feMC", "MC"}});
    price.Row(QStringLiteral("DPH nákup %"), {{"feSazbaDPHn", "ESazbaDPHn"}});
    price.Row(QStringLiteral("DPH prodej %"), {{"feSazbaDPHp", "ESazbaDPHp"}});
    price.Row(QStringLiteral("Recyklační poplatek"), {{"feRecykl", "CenaRecykl"}});
    cenyLayout->addWidget(zakladniCeny, 1);
    QGroupBox *dealer = EditorGroup(ceny, QStringLiteral(" Dealerské ceny "), "gbDealer");
    TEditorRows dealers(dealer, source);
    dealers.Headings({QStringLiteral("Marže %"), QStringLiteral("Cena")});
    dealers.Cells(QStringLiteral("1. dealerská cena D&1"), {{"feMarzeD1", "MarzeD1"}, {"feCenaD1", "CenaD1"}});
    dealers.Cells(QStringLiteral("2. dealerská cena D&2"), {{"feMarzeD2", "MarzeD2"}, {"feCenaD2", "CenaD2"}});
    dealers.Cells(QStringLiteral("3. dealerská cena D&3"), {{"feMarzeD3", "MarzeD3"}, {"feCenaD3", "CenaD3"}});
    dealers.Cells(QStringLiteral("4. dealerská cena D&4"), {{"feMarzeD4", "MarzeD4"}, {"feCenaD4", "CenaD4"}});
    dealers.Check("fdbchkZaokrZ", QStringLiteral("Základní cena:   zaokrouhlit nahoru"), "ZaokrNahoruZ");
    dealers.Row(QStringLiteral("Počet míst"), {{"fePocetMistZ", "PocetMistZ"}});
    dealers.Check("fdbchkZaokrMC", QStringLiteral("Maloobchodní cena: zaokrouhlit nahoru"), "ZaokrNahoruMC");
    dealers.Row(QStringLiteral("Počet míst"), {{"fePocetMistMC", "PocetMistMC"}});
    cenyLayout->addWidget(dealer, 1);
    TabSet2->addTab(ceny, QStringLiteral("&Ceny"));

    auto *doplnkove = new QWidget;
    doplnkove->setObjectName(QStringLiteral("paPS"));
    auto *doplnkoveLayout = new QHBoxLayout(doplnkove);
    QGroupBox *dodavatel = EditorGroup(doplnkove, QString(), "gbDodavatel");
    TEditorRows supplier(dodavatel, source);
    supplier.Row(QStringLiteral("Dodavatel"), {{"fdbDodavatel", "Dodavatel"}, {"fdbNazevDodavatele", "NazevDodavatele"}});
    supplier.Row(QStringLiteral("Obj. číslo"), {{"fedObjednCislo", "ObjednCislo"}});
    supplier.Row(QStringLiteral("Poslední nákup"), {{"fedDatPosNakupu", "DatPosNakupu"}, {"fedPosNakcena", "PosNakcena"}});
    supplier.Row(QStringLiteral("Poslední prodej"), {{"fedDatPosProdeje", "DatPosProdeje"}, {"fedPosProdCena", "PosProdCena"}});
    supplier.Row(QStringLiteral("Účet"), {{"fedUcet", "Ucet"}});
    supplier.Row(QStringLiteral("Umístění"), {{"fedPoloha", "Poloha"}});
    supplier.Row(QStringLiteral("Povolený úbytek stavu skladu v%"), {{"fedPovolenyUbytek", "PovolenyUbytek"}});
    supplier.Check("fdbchkZakazRozpoctu", QStringLiteral("Nerozpočítávat mezi ostatní položky při příjmu"),
                   "ZakazRozpoctu");
    doplnkoveLayout->addWidget(dodavatel, 1);
    QGroupBox *aktualizace =
        EditorGroup(doplnkove, QStringLiteral(" Aktualizovat ceník podle posledního nákupu: "), "gbAktualizace");
    TEditorRows update(aktualizace, source);
    update.Check("fdbchkAktNC", QStringLiteral("Nákupní cena"), "AktualizaceNC");
    update.Check("fdbchkAktPC", QStringLiteral("Prodejní cena"), "AktualizacePC");
    update.Check("fdbchkAktDC", QStringLiteral("Dealerské ceny"), "AktualizaceDC");
    update.Check("fdbchkAktDodav", QStringLiteral("Dodavatel"), "AktualDodav");
    doplnkoveLayout->addWidget(aktualizace, 1);
    TabSet2->addTab(doplnkove, QStringLiteral("&Doplňkové údaje"));

    auto *obrazek = new QWidget;
    obrazek->setObjectName(QStringLiteral("paObrazek"));
    auto *obrazekLayout = new QHBoxLayout(obrazek);
    imgObrazek = new QLabel(obrazek);
    imgObrazek->setObjectName(QStringLiteral("imgObrazek"));
    imgObrazek->setMinimumSize(160, 120);
    imgObrazek->setScaledContents(true);
    obrazekLayout->addWidget(imgObrazek);
    QGroupBox *soubor = EditorGroup(obrazek, QString(), "gbObrazek");
    TEditorRows file(soubor, source);
    file.Row(QStringLiteral("Soubor"), {{"edObrFileName", "ObrFileName"}});
    lblPath = new QLabel(soubor);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    file.Add(lblPath);
    auto *load = new QPushButton(QStringLiteral("Načti"), soubor);
    load->setObjectName(QStringLiteral("btnLoad"));
    connect(load, &QPushButton::clicked, this, [this] { chooseFile(); });
    file.Add(load);
    obrazekLayout->addWidget(soubor, 1);
    TabSet2->addTab(obrazek, QStringLiteral("&Obrazek"));
    connect(TabSet2, &QTabWidget::currentChanged, this, [this] { LoadPicture(); });

    // the e-shop's and the Intrastat's data: tabs of their own where the company uses them
    m_paEObchod = new QWidget(this);
    m_paEObchod->hide();
    m_paEObchod->setObjectName(QStringLiteral("paEObchod"));
    auto *eobchodLayout = new QHBoxLayout(m_paEObchod);
    QGroupBox *eshop = EditorGroup(m_paEObchod, QString(), "gbEObchod");
    TEditorRows shop(eshop, source);
    // the department is chosen by its name from the departments' list (F12 or Ctrl+Up)
    shop.Row(QStringLiteral("Oddělení"), {{"fedEOddeleni", "EOddeleniNazev"}});
    shop.Row(QStringLiteral("Výrobce"), {{"fedEVyrobce", "EVyrobce"}});
    shop.Row(QStringLiteral("Přidáno"), {{"fedEPridano", "EPridano"}});
    shop.Row(QStringLiteral("Dodání"), {{"fedEDodani", "EDodani"}});
    QGroupBox *vlastnosti = EditorGroup(m_paEObchod, QStringLiteral(" Vlastnosti "), "gbEVlastnosti");
    TEditorRows properties(vlastnosti, source);
    properties.Check("fdbchkENovinka", QStringLiteral("Novinka"), "ENovinka");
    properties.Check("fdbchkEVyprodej", QStringLiteral("Výprodej"), "EVyprodej");
    properties.Check("fdbchkETip", QStringLiteral("Tip"), "ETip");
    // the card keeps the opposite: not to be sent to the shop
    TFDBCheckBox *odeslat = properties.Check("fdbchkEOdeslat", QStringLiteral("Odeslat"), "ENeodeslat");
    odeslat->ValueChecked = QStringLiteral("False");
    odeslat->ValueUnchecked = QStringLiteral("True");
    auto *popis = new TDBMemo(m_paEObchod);
    popis->setObjectName(QStringLiteral("fdbmEPopis"));
    popis->SetDataSource(source);
    popis->SetDataField(QStringLiteral("EPopis"));
    auto *eshopColumn = new QVBoxLayout;
    eshopColumn->addWidget(eshop);
    eshopColumn->addWidget(new QLabel(QStringLiteral("Popis"), m_paEObchod));
    eshopColumn->addWidget(popis, 1);
    eobchodLayout->addLayout(eshopColumn, 1);
    eobchodLayout->addWidget(vlastnosti, 1);

    m_paIntrastat = new QWidget(this);
    m_paIntrastat->hide();
    m_paIntrastat->setObjectName(QStringLiteral("paIntrastat"));
    auto *intrastatLayout = new QHBoxLayout(m_paIntrastat);
    QGroupBox *intra = EditorGroup(m_paIntrastat, QString(), "gbIntrastat");
    TEditorRows intrastat(intra, source);
    intrastat.Row(QStringLiteral("Kód zboží"), {{"FillerA2EU", "IntraKod"}});
    intrastat.Row(QStringLiteral("Statistický znak"), {{"fedIntraStatZnak", "IntraStatZnak"}});
    intrastat.Row(QStringLiteral("Doplňková jednotka"), {{"fedIntraDoplMJ", "IntraDoplMJ"}, {"fedIntraDopMJText", "IntraDopMJText"}});
    intrastat.Row(QStringLiteral("Koeficient jednotky"), {{"fedIntraKoefMJ", "IntraKoefMJ"}});
    intrastat.Row(QStringLiteral("Vlastní hmotnost na jednotku kg"), {{"fedIntraVlHmMJ", "IntraVlHmMJ"}});
    // the supplementary unit comes with the goods code
    for (const char *name : {"fedIntraDoplMJ", "fedIntraDopMJText"})
        if (auto *edit = m_paIntrastat->findChild<QWidget *>(QLatin1String(name))) {
            edit->setEnabled(false);
            edit->setFocusPolicy(Qt::NoFocus);
        }
    intrastatLayout->addWidget(intra, 1);
}

// The detail pages of the e-shop and of the Intrastat, offered where the company uses them.
void TfmSCenik::fillDetailPages()
{
    if (!TabSet2)
        return;
    const auto setting = [](const TFTable *table, const char *name) {
        const TField *f = table && table->Active() ? table->FindField(QLatin1String(name)) : nullptr;
        return f && f->AsBoolean();
    };
    const bool open = IsFirmaOpen();
    const bool eobchod = open && setting(m_dm.taSklPar, "EObchod");
    const bool intrastat = open && setting(m_dm.dmL().taFirma, "Intrastat");
    for (QWidget *page : {m_paEObchod, m_paIntrastat})
        if (const int at = TabSet2->indexOf(page); at >= 0)
            TabSet2->removeTab(at);
    if (eobchod)
        TabSet2->addTab(m_paEObchod, QStringLiteral("&E-Obchod"));
    if (intrastat)
        TabSet2->addTab(m_paIntrastat, QStringLiteral("&Intrastat"));
}

void TfmSCenik::buildLowerPart()
{
    auto *gridLayout = static_cast<QVBoxLayout *>(paGrid->layout());
    grPohyby = cenikLowerGrid(paGrid, "grPohyby", m_dm.DataSourceOf(m_dm.taCenikP));
    AddDokladColumns(*grPohyby, {{"Datum", "Datum", 75},
                                 {"Doklad", "Doklad", 90},
                                 {"caNazevAgendy", "Agenda", 110},
                                 {"NazevPohybu", "Pohyb", 120},
                                 {"Mnozstvi", "Množství", 75},
                                 {"Jednotka", "Jedn.", 45},
                                 {"JednotkovaCena", "Cena", 80},
                                 {"caCelkem", "Celkem", 90},
                                 {"caZiskCelkem", "Zisk", 80},
                                 {"FirmaNazev", "Firma", 160}});
    grRezervace = cenikLowerGrid(paGrid, "grRezervace", m_dm.DataSourceOf(m_dm.taCenikR));
    AddDokladColumns(*grRezervace, {{"DatumRezervace", "Datum", 75},
                                    {"Agenda", "Agenda", 50},
                                    {"DoklRada", "Řada", 50},
                                    {"DoklCislo", "Číslo", 70},
                                    {"FirmaNazev", "Firma", 160},
                                    {"Mnozstvi", "Množství", 75},
                                    {"Jednotka", "Jedn.", 45},
                                    {"JednCena", "Cena", 80}});
    grVyrCis = cenikLowerGrid(paGrid, "grVyrCis", m_dm.DataSourceOf(m_dm.taCenikV));
    AddDokladColumns(*grVyrCis, {{"DatumP", "Datum příjmu", 75},
                                 {"AgendaP", "Agenda", 45},
                                 {"DokladP", "Doklad příjmu", 90},
                                 {"ZarukaDoP", "Záruka do", 75},
                                 {"VyrCislo", "Výrobní číslo", 140},
                                 {"DatumV", "Datum výdeje", 75},
                                 {"AgendaV", "Agenda", 45},
                                 {"DokladV", "Doklad výdeje", 90},
                                 {"ZarukaDoV", "Záruka do", 75}});
    gridLayout->insertWidget(1, grPohyby, 1);
    gridLayout->insertWidget(2, grRezervace, 1);
    gridLayout->insertWidget(3, grVyrCis, 1);
    m_dm.CardSerialsLocked = [grid = QPointer<TFDBGrid>(grVyrCis)] { return grid && grid->hasFocus(); };
    for (const char *caption : {"&Seznam", "&Pohyby", "Blokace, &rezervace a objednávky", "&Výrobní čísla"})
        TabSet1->addTab(QString::fromUtf8(caption));
    TabSet1->show();
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab != m_page && !ShowPage(tab))
            TabSet1->setCurrentIndex(m_page);
    });
}

bool TfmSCenik::ShowPage(int page)
{
    if (page == m_page)
        return true;
    TFTable &cards = *m_dm.taCenik;
    if ((cards.State() == dsEdit || cards.State() == dsInsert) && !TryPostDataSet(cards))
        return false;
    m_page = page;
    FDBGrid1->setVisible(page == 0);
    grPohyby->setVisible(page == 1);
    grRezervace->setVisible(page == 2);
    grVyrCis->setVisible(page == 3);
    const QSignalBlocker quiet(TabSet1);
    TabSet1->setCurrentIndex(page);
    UpdateMenuItems();
    return true;
}

void TfmSCenik::ChangeGrid()
{
    ShowPage(m_page == 0 ? 1 : 0);
}

void TfmSCenik::OpenSklOper()
{
    TFTable &movement = *m_dm.taCenikP;
    if (!movement.Active() || movement.IsEmpty())
        return;
    const QString rada = movement.FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = movement.FieldByName(QStringLiteral("DoklCislo"))->AsString();
    ::OpenSklOper();
    if (auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper"))))
        form->SelectRada(QString());
    if (!m_dm.taSklOperH->Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}))
        Messages().Show({MessageKind::Warning, QStringLiteral("Skladové operace"),
                         QStringLiteral("V agendě %1 není odpovídající záznam").arg(QStringLiteral("Skladové operace")),
                         MB_OK | MB_ICONWARNING});
}

void TfmSCenik::OpenRezervaceDoklad()
{
    TFTable &reservation = *m_dm.taCenikR;
    if (!reservation.Active() || reservation.IsEmpty())
        return;
    const QString agenda = reservation.FieldByName(QStringLiteral("Agenda"))->AsString();
    const QString rada = reservation.FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = reservation.FieldByName(QStringLiteral("DoklCislo"))->AsString();
    QString caption;
    TFTable *header = nullptr;
    TForm *form = nullptr;
    if (agenda == u"O") {
        caption = QStringLiteral("Objednávky");
        header = m_dm.taObjH;
        OpenSObjednavky();
        form = FindSForm(QStringLiteral("TfmSObjednavky"));
    } else if (agenda == u"VF") {
        caption = QStringLiteral("Vydané faktury");
        header = m_dm.taVydaneFaktH;
        OpenSVydaneDokl();
        form = FindLForm(QStringLiteral("TfmSVydaneDokl"));
    } else {
        return;
    }
    // a window that is not there (not opened, or not available yet) has said why itself
    if (!form)
        return;
    if (auto *document = qobject_cast<TfmCDoklad *>(form))
        document->SelectRada(QString());
    if (!header->Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}))
        Messages().Show({MessageKind::Warning, caption,
                         QStringLiteral("V agendě %1 není odpovídající záznam").arg(caption), MB_OK | MB_ICONWARNING});
}

QString TfmSCenik::pictureFolder() const
{
    const TFTable &par = *m_dm.taSklPar;
    const TField *field = par.Active() ? par.FindField(QStringLiteral("ObrRoot")) : nullptr;
    return field ? field->AsString().trimmed() : QString();
}

void TfmSCenik::LoadPicture()
{
    const QString folder = pictureFolder();
    lblPath->setText(folder.isEmpty() ? QStringLiteral("Není vyplněn adresář s obrázky v parametrech firmy") : folder);
    imgObrazek->clear();
    if (!TabSet2 || TabSet2->currentWidget()->objectName() != u"paObrazek")
        return;
    TFTable &cards = *m_dm.taCenik;
    if (!cards.Active() || cards.IsEmpty())
        return;
    const QString path = CardPicturePath(folder, cards.FieldByName(QStringLiteral("ObrFileName"))->AsString());
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo::exists(path) && picture.load(path))
        imgObrazek->setPixmap(picture);
}

void TfmSCenik::chooseFile()
{
    const QString folder = pictureFolder();
    if (folder.isEmpty()) {
        Messages().Show({MessageKind::Info, kCenikCaption, QStringLiteral("Nastavte adresář s obrázky v parametrech firmy"),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Obrázek"), folder, QStringLiteral("Obrázky (*.jpg *.jpeg *.bmp *.png)"));
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).fileName();
    const QString path = CardPicturePath(folder, name);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        Messages().Show({MessageKind::Error, kCenikCaption,
                         QStringLiteral("Nenalezen soubor s obrázkem: \r\n") + QDir::toNativeSeparators(folder + u'/' + name),
                         MB_OK | MB_ICONERROR});
        return;
    }
    QPixmap picture;
    if (picture.load(path))
        imgObrazek->setPixmap(picture);
    else
        Messages().Show(
            {MessageKind::Error, kCenikCaption, QStringLiteral("Formát obrázku není podporován."), MB_OK | MB_ICONERROR});
    TFTable &cards = *m_dm.taCenik;
    if (cards.State() != dsEdit && cards.State() != dsInsert)
        cards.Edit();
    cards.FieldByName(QStringLiteral("ObrFileName"))->SetAsString(name);
}

void TfmSCenik::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    LoadNavigRada(*this, ini, GetIniSection());
    m_memory.Load(ini, GetIniSection());
}

void TfmSCenik::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    SaveNavigRada(*this, ini, GetIniSection());
    m_memory.Save(ini, GetIniSection());
}

void TfmSCenik::BeginChoice(TfmAbsMdiData *requester)
{
    const TExIniFile ini(GetUserIniName());
    m_lastSklad = ini.ReadString(GetIniSection(), QStringLiteral("LastSklad"), QString());
    m_lastPolozka = ini.ReadString(GetIniSection(), QStringLiteral("LastPolozka"), QString());
    TfmAbsDbNvg::BeginChoice(requester);
}

void TfmSCenik::LocateLookupValue(const QString &keyFields, const QVariant &value)
{
    // The item asked for is the last of the values (a warehouse may come before it).
    const QVariant item =
        value.typeId() == QMetaType::QVariantList ? (value.toList().isEmpty() ? QVariant() : value.toList().last()) : value;
    if (!item.isNull() && !item.toString().isEmpty()) {
        TfmAbsDbNvg::LocateLookupValue(keyFields, value);
        return;
    }
    TDataSet *cards = MainDataSet();
    if (cards && cards->Active() && !m_lastPolozka.isEmpty())
        cards->Locate(QStringLiteral("Sklad;PolozkaSkladu"), QVariantList{m_lastSklad, m_lastPolozka}, {});
}

void TfmSCenik::ConfirmChoice()
{
    TDataSet *cards = MainDataSet();
    const QString polozka =
        cards && cards->Active() && !cards->IsEmpty() ? cards->FieldByName(QStringLiteral("PolozkaSkladu"))->AsString() : QString();
    if (!polozka.isEmpty() && CurrentUser().LoggedOn()) {
        TExIniFile ini(GetUserIniName());
        ini.WriteString(GetIniSection(), QStringLiteral("LastPolozka"), polozka);
        ini.WriteString(GetIniSection(), QStringLiteral("LastSklad"), cards->FieldByName(QStringLiteral("Sklad"))->AsString());
        ini.UpdateFile();
    }
    TfmAbsDbNvg::ConfirmChoice();
}

// The default of a field (Shift+F4): what the user entered last, else the card rules' offer (the selling
// price from the purchase price and the margin, the dealer prices from theirs).
void TfmSCenik::fillDefault(TField &field)
{
    const TField *dphN = m_dm.taCenik->FindField(QStringLiteral("ESazbaDPHn"));
    std::optional<QVariant> value = m_memory.Default(field.FieldName(), dphN ? dphN->Value() : QVariant());
    if (!value)
        value = GetCenikDefaultValue(m_dm, field);
    if (*value != field.Value())
        field.SetValue(*value);
}

void TfmSCenik::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    if (field && field->DataSet() == m_dm.taCenik)
        m_memory.Capture(*field);
}

// A new card takes the purchase VAT rate last entered for both its rates.
void TfmSCenik::NotifyAfterInsert(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterInsert(dataSet);
    if (&dataSet != m_dm.taCenik)
        return;
    if (const std::optional<QVariant> rate = m_memory.LastDPHn())
        for (const char *name : {"ESazbaDPHn", "ESazbaDPHp"})
            if (TField *f = m_dm.taCenik->FindField(QLatin1String(name)))
                f->SetValue(*rate);
}

void TfmSCenik::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TfmAbsDbNvg::DoGridCalcCellColor(grid, dataRow, selected, colors);
    if (&grid != grPohyby && &grid != grRezervace)
        return;
    TFTable &rows = &grid == grPohyby ? *m_dm.taCenikP : *m_dm.taCenikR;
    if (!rows.Active() || rows.IsEmpty())
        return;
    if (&grid == grPohyby) {
        ColourMovementRow(grid, rows, dataRow, colors);
        return;
    }
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    const bool current = position < 0 || rows.BookmarkAt(position) == rows.GetBookmark();
    const auto test = [&](const std::function<bool()> &f) { return current ? f() : rows.TestRecord(position, f); };
    const auto field = [&rows](const char *name) { return rows.FindField(QLatin1String(name)); };
    if (!selected && test([&] { return field("Agenda") && field("Agenda")->AsString() == u"VF"; })) {
        colors.Background = QColor(0xC0, 0xC0, 0xC0);
    }
}

void TfmSCenik::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        m_navigator->Fill();
}

void TfmSCenik::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    if (CurrentFirma()->IsDomacnost()) {
        Close();
        return;
    }
    m_navigator->FollowCompany(m_dm);
    m_navigator->Fill();
    fillDetailPages();
    ShowPage(0);
    LoadPicture();
}

void TfmSCenik::OnFirmaSettingsChanged()
{
    TfmAbsDbNvg::OnFirmaSettingsChanged();
    fillDetailPages();
}

void TfmSCenik::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterScroll(dataSet);
    if (&dataSet == m_dm.taCenik)
        LoadPicture();
}

void TfmSCenik::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    if (QAction *operation = findChild<QAction *>(QStringLiteral("miSouvisSklOper")))
        operation->setEnabled(grPohyby && grPohyby->isVisible());
    if (QAction *reservation = findChild<QAction *>(QStringLiteral("miSouvisObj")))
        reservation->setEnabled(grRezervace && grRezervace->isVisible());
    if (m_navigator)
        UpdatePriceListCommands(*this);
}
