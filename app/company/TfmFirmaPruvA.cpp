#include "app/company/TfmFirmaPruvA.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/Utf8Text.h"
#include "app/company/FirmaPruvServices.h"
#include "app/settings/TfmNastPrg.h"
#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/TBoMetaData.h"
#include "data/company/CompanyObjects.h"
#include "data/company/FirmaAdresar.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/controls/FEdit.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/NamedControls.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

TSlot<void()> TFirmaPruvServices::SetNovaFirmaDefaults("TFirmaPruvServices::SetNovaFirmaDefaults");

namespace {

TfmFirmaPruvA *g_firmaPruvAInstance = nullptr;

// The texts that name the subject: company, household, taxpayer.
struct SubjectTexts
{
    const char *UmisteniDat;
    const char *LokalniFirma;
    const char *NovaSitovaFirma;
    const char *PripojitSitovouFirmu;
    const char *NovaFirma;
    const char *NazevPopis1;
    const char *NazevPopis2;
    const char *PrevzitData;
    const char *PrevzitDataZ1;
    const char *PrevzitDataZ2;
};

const SubjectTexts &subjectTexts()
{
    static const SubjectTexts texts[] = {
        {"Vyberte umístění dat firmy. Pokud chcete sdílet data v síti, nastavte nejprve sdílení dat programu.",
         "&založit data firmy na tomto počítači", "zal&ožit data firmy pro sdílení v síti",
         "&připojit se ke sdíleným datům již založené firmy", "n&ová firma", "a typ účetnictví firmy", "této firmy",
         "do nové firmy", "firmu, jejíž", "zaváděné firmy"},
        {"Vyberte umístění dat domácnosti. Pokud chcete sdílet data v síti, nastavte nejprve sdílení dat programu.",
         "&založit data domácnosti na tomto počítači", "zal&ožit data domácnosti pro sdílení v síti",
         "&připojit se ke sdíleným datům již založené domácnosti", "n&ová domácnost", "domácnosti", "této domácnosti",
         "do nové domácnosti", "domácnost, jejíž", "zaváděné domácnosti"},
        {"Vyberte umístění dat poplatníka. Pokud chcete sdílet data v síti, nastavte nejprve sdílení dat programu.",
         "&založit data poplatníka na tomto počítači", "zal&ožit data poplatníka pro sdílení v síti",
         "&připojit se ke sdíleným datům již založeného poplatníka", "n&ový poplatník", "a typ účetnictví poplatníka",
         "tohoto poplatníka", "do nového poplatníka", "poplatníka, jehož", "zaváděného poplatníka"},
    };
    return texts[static_cast<int>(PrgParam().GetSubjectKind())];
}

QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

const struct
{
    const char *Caption;
    const char *Letter;
} TypyUcetnictvi[] = {
    {"Daňová evidence pro podnikatele", "J"},
    {"Účetnictví pro podnikatele", "P"},
    {"Účetnictví pro nevýdělečné organizace", "N"},
};

// A household installation keeps households only: their books are not a choice.
const struct
{
    const char *Caption;
    const char *Letter;
} DomaciUcetnictvi = {"Domácí účetnictví", "H"};

// Double-entry books are opened on a date; the others start with their first entry.
bool needsOpeningDate(const QString &type)
{
    return type == u"P" || type == u"N";
}

QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap pixmap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(32, 32));
    return label;
}

QLabel *wrapped(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void sortEntries(QList<TFirmaListEntry> &entries)
{
    QCollator collator{QLocale(QLocale::Czech)};
    std::sort(entries.begin(), entries.end(), [&](const TFirmaListEntry &a, const TFirmaListEntry &b) {
        return collator.compare(a.Oznaceni, b.Oznaceni) < 0;
    });
}

int checkedCount(const QListWidget *list)
{
    int count = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ++count;
    return count;
}

} // namespace

TfmFirmaPruvA::TfmFirmaPruvA(QWidget *parent)
    : TfmAbsPruv(parent)
{
    g_firmaPruvAInstance = this;
    setObjectName(QStringLiteral("fmFirmaPruvA"));
    CreateControls();
    ConnectUpdates();
    resize(620, 420);
}

TfmFirmaPruvA::~TfmFirmaPruvA()
{
    if (g_firmaPruvAInstance == this)
        g_firmaPruvAInstance = nullptr;
}

TfmFirmaPruvA *TfmFirmaPruvA::Instance()
{
    return g_firmaPruvAInstance;
}

// --- controls

void TfmFirmaPruvA::CreateControls()
{
    auto *area = static_cast<QVBoxLayout *>(Layout.paMain->layout());
    Notebook1 = named(new QStackedWidget(Layout.paMain), "Notebook1");
    area->addWidget(Notebook1);
    Notebook1->addWidget(CreatePageUmisteni());
    Notebook1->addWidget(CreatePageNazev());
    Notebook1->addWidget(CreatePagePrevzit());
    Notebook1->addWidget(CreatePagePrevzitZ());

    // The progress lies over the button row while the data are prepared.
    paProgress = NamedPanel(Layout.Panel2, "paProgress");
    auto *progress = new QVBoxLayout(paProgress);
    progress->setContentsMargins(0, 0, 0, 0);
    laProgress = named(new QLabel(QStringLiteral("Probíhá příprava dat, prosím vyčkejte."), paProgress), "laProgress");
    pbStep = named(new QProgressBar(paProgress), "pbStep");
    pbMakeDB = named(new QProgressBar(paProgress), "pbMakeDB");
    progress->addWidget(laProgress);
    progress->addWidget(pbStep);
    progress->addWidget(pbMakeDB);
    static_cast<QBoxLayout *>(Layout.Panel2->layout())->insertWidget(0, paProgress, 1);
    paProgress->hide();
}

QWidget *TfmFirmaPruvA::CreatePageUmisteni()
{
    auto *page = named(new QWidget, "UmisteniDat");
    auto *grid = new QGridLayout(page);
    laUmisteniDat = wrapped(page, "laUmisteniDat");
    grid->addWidget(laUmisteniDat, 0, 0, 1, 3);
    imRukaOn = picture(page, "imRukaOn", QStyle::SP_DriveNetIcon);
    imRukaOff = picture(page, "imRukaOff", QStyle::SP_DriveHDIcon);
    laSdileni = named(new QLabel(page), "laSdileni");
    btNastavitSdileniDat = NamedButton(page, "btNastavitSdileniDat", QStringLiteral("N&astavit"));
    auto *sharing = new QHBoxLayout;
    sharing->addWidget(imRukaOn);
    sharing->addWidget(imRukaOff);
    sharing->addWidget(laSdileni, 1);
    sharing->addWidget(btNastavitSdileniDat);
    grid->addLayout(sharing, 1, 0, 1, 3);
    rbLokalniFirma = named(new QRadioButton(page), "rbLokalniFirma");
    rbNovaSitovaFirma = named(new QRadioButton(page), "rbNovaSitovaFirma");
    rbPripojitSitovouFirmu = named(new QRadioButton(page), "rbPripojitSitovouFirmu");
    grid->addWidget(rbLokalniFirma, 2, 0, 1, 3);
    grid->addWidget(rbNovaSitovaFirma, 3, 0, 1, 3);
    grid->addWidget(rbPripojitSitovouFirmu, 4, 0, 1, 3);
    cklbSitoveNepripojeneFirmy = named(new QListWidget(page), "cklbSitoveNepripojeneFirmy");
    grid->addWidget(cklbSitoveNepripojeneFirmy, 5, 0, 1, 2);
    btOznacitVse = NamedButton(page, "btOznacitVse", QStringLiteral("Označit v&še"));
    grid->addWidget(btOznacitVse, 5, 2, Qt::AlignTop);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget *TfmFirmaPruvA::CreatePageNazev()
{
    auto *page = named(new QWidget, "NazevFirmy");
    auto *column = new QVBoxLayout(page);
    laNazevFirmyPopis = wrapped(page, "laNazevFirmyPopis");
    column->addWidget(laNazevFirmyPopis);
    auto *oznaceni = new QLabel(QStringLiteral("&Označení"), page);
    edOznaceniFirmy = named(new QLineEdit(page), "edOznaceniFirmy");
    edOznaceniFirmy->setMaxLength(40);
    oznaceni->setBuddy(edOznaceniFirmy);
    column->addWidget(oznaceni);
    column->addWidget(edOznaceniFirmy);
    laTypUcetnictvi = named(new QLabel(QStringLiteral("&Typ účetnictví"), page), "laTypUcetnictvi");
    cbTypUcetnictvi = named(new QComboBox(page), "cbTypUcetnictvi");
    cbTypUcetnictvi->setMaxVisibleItems(int(std::size(TypyUcetnictvi)));
    laTypUcetnictvi->setBuddy(cbTypUcetnictvi);
    column->addWidget(laTypUcetnictvi);
    column->addWidget(cbTypUcetnictvi);
    laNazevSlozkyPopis = wrapped(page, "laNazevSlozkyPopis");
    column->addSpacing(8);
    column->addWidget(laNazevSlozkyPopis);
    ckNazevSlozky = named(new QCheckBox(QStringLiteral("Název &složky"), page), "ckNazevSlozky");
    edNazevSlozky = named(new QLineEdit(page), "edNazevSlozky");
    column->addWidget(ckNazevSlozky);
    column->addWidget(edNazevSlozky);
    column->addStretch();
    return page;
}

QWidget *TfmFirmaPruvA::CreatePagePrevzit()
{
    auto *page = named(new QWidget, "PrevzitData");
    auto *column = new QVBoxLayout(page);
    laPrevzitData = wrapped(page, "laPrevzitData");
    column->addWidget(laPrevzitData);
    gbPocatecniNastaveni = named(new QGroupBox(QStringLiteral(" Počáteční nastavení "), page), "gbPocatecniNastaveni");
    auto *choices = new QVBoxLayout(gbPocatecniNastaveni);
    rbNovaFirma = named(new QRadioButton(gbPocatecniNastaveni), "rbNovaFirma");
    rbZPrikladu = named(new QRadioButton(QStringLiteral("z &příkladu"), gbPocatecniNastaveni), "rbZPrikladu");
    rbZJineFirmy = named(new QRadioButton(QStringLiteral("převzít &seznamy"), gbPocatecniNastaveni), "rbZJineFirmy");
    for (QRadioButton *choice : {rbNovaFirma, rbZPrikladu, rbZJineFirmy})
        choices->addWidget(choice);
    rbNovaFirma->setChecked(true);
    rbZJineFirmy->setEnabled(false);
    column->addWidget(gbPocatecniNastaveni);
    laDatumOtevKnih = named(new QLabel(QStringLiteral("&Datum otevření účetních knih"), page), "laDatumOtevKnih");
    feDatumOtevKnih = named(new TFEdit(page), "feDatumOtevKnih");
    feDatumOtevKnih->SetEditValueType(evtDate);
    feDatumOtevKnih->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Books are mostly opened at the start of the running year.
    feDatumOtevKnih->setText(QStringLiteral("1.1.%1").arg(QDate::currentDate().year()));
    // The last field of its page: Enter goes to "Další >>", whose own Enter goes on.
    feDatumOtevKnih->OnKeyEnterPress = [this](QWidget *, QWidget *&next) {
        if (Layout.bibDalsi->isEnabled())
            next = Layout.bibDalsi;
    };
    laDatumOtevKnih->setBuddy(feDatumOtevKnih);
    column->addWidget(laDatumOtevKnih);
    column->addWidget(feDatumOtevKnih);
    column->addStretch();
    return page;
}

QWidget *TfmFirmaPruvA::CreatePagePrevzitZ()
{
    auto *page = named(new QWidget, "PrevzitDataZFirmy");
    auto *grid = new QGridLayout(page);
    laPrevzitDataZ = wrapped(page, "laPrevzitDataZ");
    grid->addWidget(laPrevzitDataZ, 0, 0, 1, 2);
    auto *source = new QLabel(QStringLiteral("&Označení"), page);
    lbFirmyProPrevzeti = named(new QListWidget(page), "lbFirmyProPrevzeti");
    source->setBuddy(lbFirmyProPrevzeti);
    auto *lists = new QLabel(QStringLiteral("S&eznamy"), page);
    clbZJineFirmyFiles = named(new QListWidget(page), "clbZJineFirmyFiles");
    lists->setBuddy(clbZJineFirmyFiles);
    grid->addWidget(source, 1, 0);
    grid->addWidget(lists, 1, 1);
    grid->addWidget(lbFirmyProPrevzeti, 2, 0);
    grid->addWidget(clbZJineFirmyFiles, 2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

void TfmFirmaPruvA::SetSubjectTexts()
{
    const SubjectTexts &t = subjectTexts();
    SetCaption(QStringLiteral("Zavedení %1").arg(GetSubjectNoun(2)));
    laUmisteniDat->setText(Utf8Text(t.UmisteniDat));
    rbLokalniFirma->setText(Utf8Text(t.LokalniFirma));
    rbNovaSitovaFirma->setText(Utf8Text(t.NovaSitovaFirma));
    rbPripojitSitovouFirmu->setText(Utf8Text(t.PripojitSitovouFirmu));
    rbNovaFirma->setText(Utf8Text(t.NovaFirma));
    laNazevFirmyPopis->setText(
        oneLine(QStringLiteral("Zadejte označení %1. Označení slouží k odlišení agendy %2 od ostatních.")
                    .arg(Utf8Text(t.NazevPopis1), Utf8Text(t.NazevPopis2))));
    laNazevSlozkyPopis->setText(
        oneLine(QStringLiteral("Standardně je název složky s daty shodný s názvem %1. Používáte-li \r\nsystém souborů "
                               "nepodporující dlouhé názvy souborů, můžete zde zadat \r\nkrátký název složky.")
                    .arg(GetSubjectNoun(2))));
    laPrevzitData->setText(
        oneLine(QStringLiteral(
                    "Vyberte si zdroj, podle kterého se nastaví data. Při převzetí seznamů si můžete vybrat seznamy, "
                    "které budou převedeny %1. Chcete-li založit %2 jako kopii, použijte funkci Zálohování a Obnova "
                    "dat %3.")
                    .arg(Utf8Text(t.PrevzitData), GetSubjectNoun(4), Utf8Text(t.PrevzitData))));
    laPrevzitDataZ->setText(oneLine(
        QStringLiteral("Vyberte %1 seznamy chcete převzít do nově %2. Zaškrtněte seznamy, které chcete převzít.")
            .arg(Utf8Text(t.PrevzitDataZ1), Utf8Text(t.PrevzitDataZ2))));
}

void TfmFirmaPruvA::ConnectUpdates()
{
    const auto update = [this] { UpdateButtons(); };
    for (QRadioButton *choice :
         {rbLokalniFirma, rbNovaSitovaFirma, rbPripojitSitovouFirmu, rbNovaFirma, rbZPrikladu, rbZJineFirmy})
        connect(choice, &QRadioButton::toggled, this, update);
    for (QLineEdit *edit : {edOznaceniFirmy, edNazevSlozky, static_cast<QLineEdit *>(feDatumOtevKnih)})
        connect(edit, &QLineEdit::textChanged, this, update);
    connect(ckNazevSlozky, &QCheckBox::toggled, this, update);
    connect(cbTypUcetnictvi, &QComboBox::currentIndexChanged, this, update);
    connect(cklbSitoveNepripojeneFirmy, &QListWidget::itemChanged, this, update);
    connect(clbZJineFirmyFiles, &QListWidget::itemChanged, this, update);
    connect(cklbSitoveNepripojeneFirmy, &QListWidget::itemPressed, this, [this] {
        if (cklbSitoveNepripojeneFirmy->count() > 0)
            rbPripojitSitovouFirmu->setChecked(true);
    });
    connect(rbPripojitSitovouFirmu, &QRadioButton::clicked, this, [this] {
        cklbSitoveNepripojeneFirmy->setFocus();
        if (cklbSitoveNepripojeneFirmy->currentRow() < 0 && cklbSitoveNepripojeneFirmy->count() > 0)
            cklbSitoveNepripojeneFirmy->setCurrentRow(0);
    });
    connect(btOznacitVse, &QPushButton::clicked, this, [this] { ToggleAllShared(); });
    connect(btNastavitSdileniDat, &QPushButton::clicked, this, [this] {
        ShowNastPrg(TfmNastPrg::pgSdileni);
        ShowPage();
        UpdateButtons();
        if (Layout.bibDalsi->isEnabled())
            Layout.bibDalsi->setFocus();
    });
}

bool TfmFirmaPruvA::IsSharingAvailable() const
{
    return PrgParam().IsNetFileDirRemote();
}

// --- start, pages, buttons

void TfmFirmaPruvA::StartPruv()
{
    m_page = pgUmisteniDat;
    m_lastPage = pgHotovo;
    SetSubjectTexts();
    edOznaceniFirmy->clear();
    edNazevSlozky->clear();
    ckNazevSlozky->setChecked(false);
    cbTypUcetnictvi->clear();
    const bool household = PrgParam().GetSubjectKind() == SubjectKind::Household;
    if (household) {
        cbTypUcetnictvi->addItem(Utf8Text(DomaciUcetnictvi.Caption), QLatin1String(DomaciUcetnictvi.Letter));
        cbTypUcetnictvi->setCurrentIndex(0);
    } else {
        for (const auto &typ : TypyUcetnictvi)
            cbTypUcetnictvi->addItem(Utf8Text(typ.Caption), QLatin1String(typ.Letter));
        cbTypUcetnictvi->setCurrentIndex(-1);
    }
    laTypUcetnictvi->setVisible(!household);
    cbTypUcetnictvi->setVisible(!household);
    ShowPage();
    UpdateButtons();
    if (rbPripojitSitovouFirmu->isChecked())
        cklbSitoveNepripojeneFirmy->setFocus();
    else
        Layout.bibDalsi->setFocus();
}

void TfmFirmaPruvA::ShowPage()
{
    if (m_page >= pgHotovo)
        return;
    Notebook1->setCurrentIndex(m_page);
    switch (m_page) {
    case pgUmisteniDat:
        ShowPageUmisteni();
        break;
    case pgNazevFirmy:
        FillStationFirmy();
        edOznaceniFirmy->setFocus();
        Layout.bibZpet->setVisible(true);
        break;
    case pgPrevzitData: {
        const QString type = TypeLetter();
        const bool dated = needsOpeningDate(type);
        feDatumOtevKnih->setVisible(dated);
        laDatumOtevKnih->setVisible(dated);
        if (dated)
            feDatumOtevKnih->setFocus();
        rbZJineFirmy->setEnabled(lbFirmyProPrevzeti->count() > 0);
        break;
    }
    case pgPrevzitDataZFirmy:
        FillTableList();
        if (lbFirmyProPrevzeti->count() > 0)
            lbFirmyProPrevzeti->setCurrentRow(0);
        lbFirmyProPrevzeti->setFocus();
        break;
    default:
        break;
    }
}

void TfmFirmaPruvA::ShowPageUmisteni()
{
    FillSharedList();
    rbLokalniFirma->setEnabled(true);
    const bool any = cklbSitoveNepripojeneFirmy->count() > 0;
    if (IsSharingAvailable()) {
        cklbSitoveNepripojeneFirmy->setEnabled(any);
        rbPripojitSitovouFirmu->setEnabled(any);
        rbNovaSitovaFirma->setEnabled(true);
        (any ? rbPripojitSitovouFirmu : rbNovaSitovaFirma)->setChecked(true);
    } else {
        rbLokalniFirma->setChecked(true);
        cklbSitoveNepripojeneFirmy->setEnabled(false);
    }
}

void TfmFirmaPruvA::FillSharedList()
{
    QList<TFirmaListEntry> entries = DbFirmy().GetFirmaList(false, false, true, PrgParam().GetIdStanice());
    sortEntries(entries);
    QSignalBlocker blocker(cklbSitoveNepripojeneFirmy);
    cklbSitoveNepripojeneFirmy->clear();
    for (const TFirmaListEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.Oznaceni, cklbSitoveNepripojeneFirmy);
        item->setData(Qt::UserRole, entry.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfmFirmaPruvA::FillStationFirmy()
{
    m_stationOznaceni.clear();
    for (const TFirmaListEntry &entry : DbFirmy().GetFirmaList(true, true, false, PrgParam().GetIdStanice()))
        m_stationOznaceni << entry.Oznaceni;
}

void TfmFirmaPruvA::FillTableList()
{
    TBoMetaData meta(DbFirma().Database());
    meta.Fill();
    const QString type = TypeLetter();
    clbZJineFirmyFiles->setUpdatesEnabled(false);
    {
        QSignalBlocker blocker(clbZJineFirmyFiles);
        clbZJineFirmyFiles->clear();
        for (int i = 0; i < meta.Count(); ++i) {
            const TBoMetaDataTable *table = meta.GetTable(i);
            if (!table || !table->IsCopyable())
                continue;
            const QString label = table->GetDisplayLabel(type);
            if (label.isEmpty())
                continue;
            auto *item = new QListWidgetItem(label, clbZJineFirmyFiles);
            item->setData(Qt::UserRole, table->GetBaseName());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    clbZJineFirmyFiles->setUpdatesEnabled(true);
    // The rows were checked under a blocker and the page's buttons were set before the list was filled.
    UpdateButtons();
}

void TfmFirmaPruvA::ToggleAllShared()
{
    const QListWidget *list = cklbSitoveNepripojeneFirmy;
    const Qt::CheckState state = checkedCount(list) == list->count() ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(state);
    UpdateButtons();
}

QString TfmFirmaPruvA::TypeLetter() const
{
    return cbTypUcetnictvi->currentIndex() >= 0 ? cbTypUcetnictvi->currentData().toString() : QString();
}

QString TfmFirmaPruvA::FolderName() const
{
    return ckNazevSlozky->isChecked() ? edNazevSlozky->text().trimmed() : edNazevSlozky->text();
}

bool TfmFirmaPruvA::IsDesignationUsed() const
{
    const QString oznaceni = edOznaceniFirmy->text().trimmed();
    return std::any_of(m_stationOznaceni.cbegin(), m_stationOznaceni.cend(),
                       [&](const QString &used) { return used.compare(oznaceni, Qt::CaseInsensitive) == 0; });
}

void TfmFirmaPruvA::UpdateButtons()
{
    QPushButton *next = Layout.bibDalsi;
    Layout.bibZpet->setEnabled(m_page >= pgNazevFirmy && m_page <= pgPrevzitDataZFirmy);
    switch (m_page) {
    case pgUmisteniDat:
        UpdatePageUmisteni();
        break;
    case pgNazevFirmy:
        if (!ckNazevSlozky->isChecked())
            edNazevSlozky->setText(RemoveDiacritics(EscapeFileNameChars(edOznaceniFirmy->text().trimmed())));
        edNazevSlozky->setEnabled(ckNazevSlozky->isChecked());
        next->setEnabled(!TypeLetter().isEmpty() && !edOznaceniFirmy->text().trimmed().isEmpty() &&
                         !IsDesignationUsed());
        break;
    case pgPrevzitData: {
        const QString type = TypeLetter();
        rbZPrikladu->setEnabled(type != u"N");
        const bool dateUsed = rbNovaFirma->isChecked() || rbZJineFirmy->isChecked();
        feDatumOtevKnih->setEnabled(dateUsed);
        laDatumOtevKnih->setEnabled(dateUsed);
        if (rbNovaFirma->isChecked())
            next->setEnabled(!needsOpeningDate(type) || feDatumOtevKnih->IsDateValid());
        else
            next->setEnabled(rbZPrikladu->isChecked() || rbZJineFirmy->isChecked());
        break;
    }
    case pgPrevzitDataZFirmy:
        next->setEnabled(checkedCount(clbZJineFirmyFiles) > 0);
        break;
    default:
        break;
    }
}

void TfmFirmaPruvA::UpdatePageUmisteni()
{
    QListWidget *list = cklbSitoveNepripojeneFirmy;
    const bool any = list->count() > 0;
    Layout.bibDalsi->setEnabled(rbNovaSitovaFirma->isChecked() || rbLokalniFirma->isChecked() ||
                                (rbPripojitSitovouFirmu->isChecked() && checkedCount(list) > 0));
    const bool sharing = IsSharingAvailable();
    imRukaOn->setVisible(sharing);
    imRukaOff->setVisible(!sharing);
    laSdileni->setText(sharing ? QStringLiteral("sdílení dat je dostupné")
                               : QStringLiteral("sdílení dat není dostupné"));
    rbNovaSitovaFirma->setEnabled(sharing);
    rbPripojitSitovouFirmu->setEnabled(sharing && any);
    list->setEnabled(sharing && any);
    if (!rbPripojitSitovouFirmu->isChecked())
        list->setCurrentRow(-1);
    btOznacitVse->setText(any && checkedCount(list) == list->count() ? QStringLiteral("Zrušit v&še")
                                                                     : QStringLiteral("Označit v&še"));
}

// --- stepping

void TfmFirmaPruvA::NextPage()
{
    switch (m_page) {
    case pgUmisteniDat:
        if (rbPripojitSitovouFirmu->isChecked())
            ConnectShared();
        else
            m_page = pgNazevFirmy;
        break;
    case pgNazevFirmy:
        if (!CheckFolderName())
            return;
        m_page = pgPrevzitData;
        {
            HourglassScope hourglass;
            QList<TFirmaListEntry> entries = DbFirmy().GetFirmaList(true, true, false, PrgParam().GetIdStanice());
            sortEntries(entries);
            lbFirmyProPrevzeti->clear();
            for (const TFirmaListEntry &entry : entries)
                (new QListWidgetItem(entry.Oznaceni, lbFirmyProPrevzeti))->setData(Qt::UserRole, entry.Id);
        }
        break;
    case pgPrevzitData:
        if (rbNovaFirma->isChecked())
            CreateNew();
        else if (rbZPrikladu->isChecked())
            CreateFromExample();
        else
            m_page = pgPrevzitDataZFirmy;
        break;
    case pgPrevzitDataZFirmy:
        CreateFromOther();
        break;
    default:
        break;
    }
    if (m_page == pgHotovo)
        Finish();
}

void TfmFirmaPruvA::PrevPage()
{
    if (m_page >= pgNazevFirmy && m_page <= pgPrevzitDataZFirmy)
        --m_page;
}

void TfmFirmaPruvA::CancelPruv()
{
    if (m_working) {
        m_cancel = true;
        return;
    }
    SetModalResult(mrCancel);
    Close();
}

void TfmFirmaPruvA::OnCloseQuery(bool &canClose)
{
    // The window's close box during the work asks for a stop, as Storno does.
    if (m_working) {
        m_cancel = true;
        canClose = false;
    }
}

// A folder name typed by hand is one folder inside the data folder, never a path.
bool TfmFirmaPruvA::CheckFolderName()
{
    try {
        CheckFirmaAdresar(FolderName());
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
        (ckNazevSlozky->isChecked() ? edNazevSlozky : edOznaceniFirmy)->setFocus();
        return false;
    }
    return true;
}

// --- the work

void TfmFirmaPruvA::ShowProgress(bool on, bool makeDb)
{
    m_working = on;
    if (on)
        m_cancel = false;
    paProgress->setVisible(on);
    Layout.bibZpet->setEnabled(!on);
    Layout.bibDalsi->setEnabled(!on);
    pbMakeDB->setVisible(on && makeDb);
    pbStep->setValue(0);
    pbMakeDB->setValue(0);
}

bool TfmFirmaPruvA::Progress(int step, int subStep, int total)
{
    if (step >= 0) {
        if (step == 0)
            pbStep->setMaximum(total);
        pbStep->setValue(step);
    } else {
        if (subStep == 0)
            pbMakeDB->setMaximum(total);
        pbMakeDB->setValue(subStep);
    }
    ProcessMessages();
    return !m_cancel;
}

void TfmFirmaPruvA::SetSharingControls(bool enabled)
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{btOznacitVse, btNastavitSdileniDat, rbLokalniFirma, rbNovaSitovaFirma,
                                          rbPripojitSitovouFirmu, cklbSitoveNepripojeneFirmy})
        control->setEnabled(enabled);
}

void TfmFirmaPruvA::ConnectShared()
{
    m_page = pgHotovo;
    ShowProgress(true, false);
    QListWidget *list = cklbSitoveNepripojeneFirmy;
    pbStep->setMaximum(checkedCount(list));
    SetSharingControls(false);
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    int done = 0;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        list->setCurrentRow(i);
        QString errorText;
        const int id = firmy.ConnectFirmaById(item->data(Qt::UserRole).toInt(), errorText);
        pbStep->setValue(++done);
        ProcessMessages();
        if (id < 0) {
            ShowErrorMsg(QString(), errorText);
            m_page = pgUmisteniDat;
            break;
        }
        m_firmaId = id;
        item->setCheckState(Qt::Unchecked);
        if (m_cancel) {
            ShowErrorMsg(QString(), QStringLiteral("Příprava dat byla přerušena."));
            m_page = pgUmisteniDat;
            break;
        }
    }
    SetSharingControls(true);
    ShowProgress(false, false);
    m_connected = m_page == pgHotovo;
}

void TfmFirmaPruvA::CreateNew()
{
    ShowProgress(true, true);
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    QString errorText;
    const QDate opening = feDatumOtevKnih->IsDateValid() ? feDatumOtevKnih->GetAsDate() : QDate();
    const QString oznaceni = edOznaceniFirmy->text().trimmed();
    const int id = firmy.CreateFirma(
        oznaceni, oznaceni, false, FolderName(), TypeLetter(), opening, rbNovaSitovaFirma->isChecked(), true, errorText,
        [this](int step, int sub, const QString &, int total) { return Progress(step, sub, total); });
    AfterCreation(id, errorText);
}

void TfmFirmaPruvA::CreateFromExample()
{
    ShowProgress(true, true);
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    QString errorText;
    const QString oznaceni = edOznaceniFirmy->text().trimmed();
    const int id = firmy.CreateFirmaFromExample(
        oznaceni, oznaceni, false, FolderName(), TypeLetter(), rbNovaSitovaFirma->isChecked(), true, errorText,
        [this](int step, int sub, const QString &, int total) { return Progress(step, sub, total); });
    AfterCreation(id, errorText);
}

void TfmFirmaPruvA::CreateFromOther()
{
    QStringList tables;
    for (int i = 0; i < clbZJineFirmyFiles->count(); ++i)
        if (clbZJineFirmyFiles->item(i)->checkState() == Qt::Checked)
            tables << clbZJineFirmyFiles->item(i)->data(Qt::UserRole).toString();
    tables.sort();
    const QListWidgetItem *source = lbFirmyProPrevzeti->currentItem();
    if (!source)
        return;
    ShowProgress(true, true);
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    QString errorText;
    const QString oznaceni = edOznaceniFirmy->text().trimmed();
    const int id = firmy.CreateFirmaFromOtherById(
        oznaceni, oznaceni + QStringLiteral(" - ") + source->text(), true, FolderName(), TypeLetter(),
        rbNovaSitovaFirma->isChecked(), source->data(Qt::UserRole).toInt(), tables, true, errorText,
        [this](int step, int sub, const QString &, int total) { return Progress(step, sub, total); });
    AfterCreation(id, errorText);
}

void TfmFirmaPruvA::AfterCreation(int id, const QString &errorText)
{
    const bool cancelled = m_cancel;
    ShowProgress(false, false);
    if (id >= 1) {
        m_firmaId = id;
        m_page = pgHotovo;
        return;
    }
    ShowErrorMsg(QString(), cancelled ? QStringLiteral("Příprava dat byla přerušena.") : errorText);
    UpdateButtons();
}

void TfmFirmaPruvA::Finish()
{
    Layout.bibZpet->setEnabled(false);
    Layout.bibDalsi->setEnabled(false);
    Layout.bibStorno->setEnabled(false);
    {
        HourglassScope hourglass;
        QString errorText;
        if (!TryOpenFirmaById(m_firmaId, errorText, true)) {
            Layout.bibStorno->setEnabled(true);
            ShowErrorMsg(PrgParam().GetProductTitle(), errorText);
            SetModalResult(mrCancel);
            Close();
            return;
        }
        if (!m_connected && rbNovaFirma->isChecked()) {
            TFirmaPruvServices::SetNovaFirmaDefaults();
        } else if (!m_connected && rbZPrikladu->isChecked()) {
            TBoFirma &firma = *CurrentFirma();
            firma.LoadFromExampleCfg();
            firma.Save();
        }
        TBoFirmy station(&DbFirmy(), &DbFirma());
        station.LoadForStation();
        if (TfmMain *main = MainForm(); main && station.Count() == 1) {
            for (const char *name : {"tbAgendy", "tbNavigator"})
                if (QToolBar *toolbar = main->Toolbar(QLatin1String(name)))
                    toolbar->setVisible(true);
            main->ArrangeToolbars();
        }
    }
    SetModalResult(mrOk);
    Close();
}

void ShowFirmaPruvA()
{
    FormPtr<TfmFirmaPruvA> form = TForm::Create<TfmFirmaPruvA>();
    form->StartPruv();
    if (form->ShowModal() == mrOk && !form->Connected())
        OpenAgenda(QStringLiteral("TfmFirmaNastaveni"));
}
