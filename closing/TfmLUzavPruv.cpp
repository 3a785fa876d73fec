#include "closing/TfmLUzavPruv.h"

#include "closing/ChangeTypUcetnictvi.h"
#include "closing/ClosingDefaults.h"
#include "closing/NewPeriodCompany.h"

#include "office/DataModK.h"
#include "payroll/DataModM.h"
#include "payroll/forms/PayrollModule.h"
#include "stock/DataModS.h"
#include "stock/forms/StockModule.h"
#include "stock/forms/TypPohybuChoice.h"
#include "stock/yearend/StockYearEnd.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/forms/SeriesChoice.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/yearend/YearEndSteps.h"

#include "reports/framework/TfmSestavy.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/dialogs/TfmMsgList.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/PrgParam.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "lib/util/FSysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum
{
    kUvod,
    kNastaveni,
    kUzaverka
};

QPointer<TfmLUzavPruv> &instance()
{
    static QPointer<TfmLUzavPruv> wizard;
    return wizard;
}

TdmC *accounting()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    return dm && dm->IsConnected() ? dm : nullptr;
}

QLabel *wrapped(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

const QString kCaption = QStringLiteral("Průvodce datovou uzávěrkou");

} // namespace

TfmLUzavPruv::TfmLUzavPruv(QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_firmy(std::make_unique<TBoFirmy>(&DbFirmy(), &DbFirma()))
{
    setObjectName(QStringLiteral("fmLUzavPruv"));
    SetCaption(kCaption);
    buildPages();
    resize(720, 520);
    instance() = this;
    StartPruv();
}

TfmLUzavPruv::~TfmLUzavPruv() = default;

TfmLUzavPruv *TfmLUzavPruv::Instance()
{
    return instance().data();
}

void TfmLUzavPruv::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1180));
}

void TfmLUzavPruv::OnPruvDestroy()
{
    if (instance() == this)
        instance() = nullptr;
}

void TfmLUzavPruv::buildPages()
{
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    auto *strana1 = new QWidget(Notebook1);
    strana1->setObjectName(QStringLiteral("Strana1"));
    auto *s1 = new QVBoxLayout(strana1);
    laPopisStr1JUPU = wrapped(
        QStringLiteral("Uzávěrka dat slouží k odstranění záznamů starších období. Provádí se zpravidla za \n"
                       "kalendářní rok po zpracování účetní závěrky. \n\n"
                       "Před provedením uzávěrky dat je třeba zpracovat daňové přiznání k dani z příjmů,\n"
                       "a vytisknout sestavy účetní závěrky. Datovou uzávěrku doporučujeme provést až \n"
                       "po kompletním zaúčtování a kontrole všech záznamů minulého účetního období \n"
                       "včetně zpracování DPH a přiznání k dani z příjmů. Podrobnější popis činností při\n"
                       "účetní uzávěrce najdete v nápovědě, kterou můžete otevřít klávesou F1.\n\n"
                       "Uzávěrka dat zavede novou firmu, do které zkopíruje data a tam provede jejich \n"
                       "uzavření. K původním datům před uzavřením se můžete kdykoliv vrátit \n"
                       "přepnutím ve správci firem."),
        strana1, "laPopisStr1JUPU");
    laPopisStr1DU = wrapped(
        QStringLiteral("Uzávěrka dat slouží k odstranění záznamů starších období. Provádí se zpravidla za \n"
                       "kalendářní rok. Datovou uzávěrku doporučujeme provést tehdy, když chcete \n"
                       "ostranit staré záznamy z agend hotovosti, bankovních výpisů, příkazů k úhradě, \n"
                       "plánovaných příjmů a výdajů, knihy jízd a  spotřeb.\n\n"
                       "Uzávěrka dat zavede novou domácnost, do které zkopíruje data a tam provede \n"
                       "jejich uzavření. K původním datům před uzavřením se můžete kdykoliv vrátit \n"
                       "přepnutím ve správci domácností. "),
        strana1, "laPopisStr1DU");
    s1->addWidget(laPopisStr1JUPU);
    s1->addWidget(laPopisStr1DU);
    s1->addSpacing(12);
    s1->addWidget(new QLabel(QStringLiteral("Před provedením uzávěrky doporučujeme"), strana1));
    fcbProvestUdrzbuPredUzaverkou = new QCheckBox(QStringLiteral("provést údržbu dat"), strana1);
    fcbProvestUdrzbuPredUzaverkou->setObjectName(QStringLiteral("fcbProvestUdrzbuPredUzaverkou"));
    s1->addWidget(fcbProvestUdrzbuPredUzaverkou);
    s1->addStretch(1);
    Notebook1->addWidget(strana1);

    auto *strana2 = new QWidget(Notebook1);
    strana2->setObjectName(QStringLiteral("Strana2"));
    auto *s2 = new QGridLayout(strana2);
    laPopisStr2 = wrapped(QString(), strana2, "laPopisStr2");
    s2->addWidget(laPopisStr2, 0, 0, 1, 2);
    laPokracovani = wrapped(QString(), strana2, "laPokracovani");
    s2->addWidget(laPokracovani, 1, 0, 1, 2);
    laNazevFirmy = new QLabel(strana2);
    feNazevFirmy = new QLineEdit(strana2);
    feNazevFirmy->setObjectName(QStringLiteral("feNazevFirmy"));
    feNazevFirmy->setMaxLength(40);
    feNazevFirmy->setToolTip(QStringLiteral("Název nově zavedené firmy pro uzavření dat a zpracování nového období"));
    laNazevFirmy->setBuddy(feNazevFirmy);
    s2->addWidget(laNazevFirmy, 2, 0);
    s2->addWidget(feNazevFirmy, 2, 1);
    const QString folderHint =
        QStringLiteral("Standardně je název složky s daty shodný s názvem firmy. Používáte-li \n"
                       "systém souborů nepodporující dlouhé názvy souborů, můžete zde zadat \nkrátký název složky.");
    ckNazevSlozky = new QCheckBox(QStringLiteral("Jiný název sl&ožky"), strana2);
    ckNazevSlozky->setObjectName(QStringLiteral("ckNazevSlozky"));
    ckNazevSlozky->setToolTip(folderHint);
    feNazevSlozky = new QLineEdit(strana2);
    feNazevSlozky->setObjectName(QStringLiteral("feNazevSlozky"));
    feNazevSlozky->setToolTip(folderHint);
    feNazevSlozky->setEnabled(false);
    s2->addWidget(ckNazevSlozky, 3, 0);
    s2->addWidget(feNazevSlozky, 3, 1);
    laFirmaExist = wrapped(
        QStringLiteral("Zadaná firma již existuje. Zadejte jiný název firmy pro data po uzávěrce."), strana2,
        "laFirmaExist");
    laFirmaExist->setStyleSheet(QStringLiteral("color: #b00000"));
    laFirmaExist->hide();
    s2->addWidget(laFirmaExist, 4, 0, 1, 2);
    feDatumDo = new TFEdit(strana2);
    feDatumDo->setObjectName(QStringLiteral("feDatumDo"));
    feDatumDo->SetEditValueType(evtDate);
    feDatumDo->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    auto *laDatum = new QLabel(QStringLiteral("&Uzavřít období do"), strana2);
    laDatum->setBuddy(feDatumDo);
    s2->addWidget(laDatum, 5, 0);
    s2->addWidget(feDatumDo, 5, 1);
    laDoklRadaForIntDoklPS = new QLabel(QStringLiteral("Dokladová řada pro počáteční zůstatky účtů"), strana2);
    feDoklRadaForIntDoklPS = new QLineEdit(strana2);
    feDoklRadaForIntDoklPS->setObjectName(QStringLiteral("feDoklRadaForIntDoklPS"));
    feDoklRadaForIntDoklPS->setToolTip(
        QStringLiteral("Zadejte dokladovou řadu interních dokladů, v níž se mají vytvořit \npočáteční zůstatky účtů"));
    s2->addWidget(laDoklRadaForIntDoklPS, 6, 0);
    s2->addWidget(feDoklRadaForIntDoklPS, 6, 1);
    feDoklRadaForPrij = new QLineEdit(strana2);
    feDoklRadaForPrij->setObjectName(QStringLiteral("feDoklRadaForPrij"));
    feDoklRadaForPrij->setToolTip(
        QStringLiteral("Zadejte dokladovou řadu skladových operací, v níž se mají vytvořit \npočáteční stavy"));
    s2->addWidget(new QLabel(QStringLiteral("Dokladová řada pro počáteční stav skladu"), strana2), 7, 0);
    s2->addWidget(feDoklRadaForPrij, 7, 1);
    feDruhForPrij = new QLineEdit(strana2);
    feDruhForPrij->setObjectName(QStringLiteral("feDruhForPrij"));
    feDruhForPrij->setToolTip(QStringLiteral("Zadejte typ skladového pohybu, který se má vytvořit uzávěrkou"));
    s2->addWidget(new QLabel(QStringLiteral("Typ pohybu"), strana2), 8, 0);
    s2->addWidget(feDruhForPrij, 8, 1);
    cbZmenitTyp = new QCheckBox(QStringLiteral("Změnit typ účetnictví (daňová evidence <---> účetnictví)"), strana2);
    cbZmenitTyp->setObjectName(QStringLiteral("cbZmenitTyp"));
    s2->addWidget(cbZmenitTyp, 9, 0, 1, 2);
    s2->setRowStretch(10, 1);
    Notebook1->addWidget(strana2);
    connect(feNazevFirmy, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(feNazevSlozky, &QLineEdit::textChanged, this, [this] { CheckNazevFirmy(); });
    connect(ckNazevSlozky, &QCheckBox::toggled, this, [this](bool on) {
        feNazevSlozky->setEnabled(on);
        if (!on)
            feNazevSlozky->setText(EscapeFileNameChars(feNazevFirmy->text()));
    });
    connect(feDatumDo, &QLineEdit::editingFinished, this, [this] { feDatumDo->SetAsDate(feDatumDo->GetAsDate()); });

    auto *strana3 = new QWidget(Notebook1);
    strana3->setObjectName(QStringLiteral("Strana3"));
    auto *s3 = new QVBoxLayout(strana3);
    s3->addWidget(wrapped(
        QStringLiteral("Uzavření starého období a vytvoření počátečních zůstatků pro nové období"), strana3));
    clbSteps = new QListWidget(strana3);
    clbSteps->setObjectName(QStringLiteral("clbSteps"));
    clbSteps->setSelectionMode(QAbstractItemView::NoSelection);
    clbSteps->setFocusPolicy(Qt::NoFocus);
    s3->addWidget(clbSteps, 1);
    laHotovo1 = wrapped(QStringLiteral("Uzavření starého období a vytvoření počátečních zůstatků bylo provedeno."),
                        strana3, "laHotovo1");
    laHotovo2 = wrapped(QStringLiteral("Tlačítkem \"Dokončit\" ukončíte uzávěrku dat."), strana3, "laHotovo2");
    s3->addWidget(laHotovo1);
    s3->addWidget(laHotovo2);
    btPreviewUO = new QPushButton(QStringLiteral("Sestavy &uzávěrkových operací"), strana3);
    btPreviewUO->setObjectName(QStringLiteral("btPreviewUO"));
    btPreviewUO->setToolTip(
        QStringLiteral("Otevře sestavy uzávěrkových operací, vytiskněte sestavy uzavření a otevření účtů"));
    s3->addWidget(btPreviewUO, 0, Qt::AlignLeft);
    Notebook1->addWidget(strana3);
    connect(btPreviewUO, &QPushButton::clicked, this, [] {
        if (TfmMain *main = MainForm())
            main->OpenSestavy();
        if (TfmSestavy *reports = TfmSestavy::Instance())
            reports->SelectGroup(QStringLiteral("UcetniUzaverka"));
    });
}

void TfmLUzavPruv::StartPruv()
{
    const TBoFirma *firma = CurrentFirma();
    if (!firma)
        return;
    m_page = kUvod;
    SetLastPage(kUzaverka);
    m_previous = -1;
    const bool household = firma->IsDomacnost();
    laPopisStr1JUPU->setVisible(!household);
    laPopisStr1DU->setVisible(household);
    fcbProvestUdrzbuPredUzaverkou->setChecked(true);
    if (household) {
        laPopisStr2->setText(QStringLiteral("Zadejte datum konce uzavíraného období (zpravidla konec roku). Dále název\n"
                                            "pro nově zavedenou %1, ve které se provede uzávěrka dat a v níž budete\n"
                                            "nadále zpracovávat aktuální období.")
                                 .arg(FirmaSubjectNoun(firma, 4)));
        laNazevFirmy->setText(QStringLiteral("&Název pro %1 s daty nového období").arg(FirmaSubjectNoun(firma, 1)));
    } else {
        laPopisStr2->setText(QStringLiteral("Zadejte datum konce uzavíraného období (zpravidla konec roku). Dále název \n"
                                            "pro nově zavedenou firmu, ve které se provede uzávěrka dat a v níž budete \n"
                                            "nadále zpracovávat účetnictví aktuálního období."));
        laNazevFirmy->setText(QStringLiteral("Ná&zev pro firmu s daty nového období"));
    }
    feDoklRadaForIntDoklPS->setText(QStringLiteral("ps"));
    feDoklRadaForPrij->setText(QStringLiteral("sprij"));
    feDruhForPrij->setText(QStringLiteral("PSPMR"));
    m_unfinished = QDate();
    if (TdmC *dm = accounting())
        m_unfinished = TYearEndSteps(*dm).Unfinished();
    feDatumDo->SetAsDate(m_unfinished.isValid() ? m_unfinished
                                                : DefaultDatumUzaverky(firma->DatumOtevUcetKnih, QDate::currentDate()));
    feDatumDo->setReadOnly(m_unfinished.isValid());
    laPokracovani->setText(m_unfinished.isValid()
                               ? QStringLiteral("Uzávěrka dat k %1 nebyla dokončena. Pokračováním ji dokončíte.")
                                     .arg(m_unfinished.toString(QStringLiteral("d.M.yyyy")))
                               : QString());
    laPokracovani->setVisible(m_unfinished.isValid());
    showPage();
}

QDate TfmLUzavPruv::DatumUzaverky() const
{
    return feDatumDo->GetAsDate();
}

void TfmLUzavPruv::fillDefaults()
{
    const TBoFirma *firma = CurrentFirma();
    m_setting = true;
    feNazevFirmy->setText(DefaultNazevFirmy(firma ? firma->Oznaceni : QString(), DatumUzaverky()));
    ckNazevSlozky->setChecked(false);
    feNazevSlozky->setText(EscapeFileNameChars(feNazevFirmy->text()));
    m_setting = false;
}

void TfmLUzavPruv::nameChanged()
{
    if (!ckNazevSlozky->isChecked())
        feNazevSlozky->setText(EscapeFileNameChars(feNazevFirmy->text()));
    if (!m_setting)
        CheckNazevFirmy();
}

void TfmLUzavPruv::CheckNazevFirmy()
{
    if (!CurrentFirma())
        return;
    m_firmy->SetFilterAndLoad(true, true, false, PrgParam().GetIdStanice(), false);
    laFirmaExist->setVisible(!m_unfinished.isValid() && m_firmy->FindByOznaceni(feNazevFirmy->text()) != nullptr);
}

void TfmLUzavPruv::showPage()
{
    Notebook1->setCurrentIndex(m_page);
    UpdateButtons();
}

void TfmLUzavPruv::UpdateButtons()
{
    if (!CurrentFirma() && m_page != kUzaverka)
        return;
    SetNextCaption(m_page == kUzaverka);
    Layout.bibStorno->setVisible(m_page != kUzaverka);
    Layout.bibZpet->setVisible(m_page == kNastaveni);
    Layout.bibDalsi->setEnabled(m_page != kUzaverka || m_canClose);
    if (m_page == kNastaveni) {
        if (m_previous <= kUvod && !m_unfinished.isValid())
            fillDefaults();
        CheckNazevFirmy();
        const bool pu = CurrentFirma()->IsPU();
        laDoklRadaForIntDoklPS->setVisible(pu);
        feDoklRadaForIntDoklPS->setVisible(pu);
        for (QWidget *w : {static_cast<QWidget *>(feNazevFirmy), static_cast<QWidget *>(ckNazevSlozky),
                           static_cast<QWidget *>(feNazevSlozky), static_cast<QWidget *>(laNazevFirmy)})
            w->setEnabled(!m_unfinished.isValid() && (w != feNazevSlozky || ckNazevSlozky->isChecked()));
    }
    if (m_page == kUzaverka && m_canClose && clbSteps->count() == 0) {
        laHotovo1->hide();
        laHotovo2->hide();
        btPreviewUO->hide();
    }
    m_previous = m_page;
}

bool TfmLUzavPruv::NextPage()
{
    if (m_page == kUzaverka) {
        FinishPruv(true);
        return false;
    }
    if (m_page == kUvod && fcbProvestUdrzbuPredUzaverkou->isChecked())
        if (TfmMain *main = MainForm()) {
            for (const char *kind : {"TfmAbsDb", "TfmPreview", "TfmAbsMdiData"})
                main->CloseFormsOfClass(kind);
            if (TBoFirma *firma = CurrentFirma())
                firma->RunUdrzba(true, mapToGlobal(QPoint()).x(), mapToGlobal(QPoint()).y());
        }
    if (m_page == kNastaveni && !ValidateSettings())
        return false;
    ++m_page;
    showPage();
    if (m_page == kUzaverka) {
        clbSteps->clear();
        laHotovo1->hide();
        laHotovo2->hide();
        btPreviewUO->hide();
        Layout.bibDalsi->setEnabled(false);
        m_canClose = false;
        try {
            RunClosing();
        } catch (...) {
            m_canClose = true;
            Layout.bibDalsi->setEnabled(m_page == kUzaverka && laHotovo1->isVisible());
            throw;
        }
        m_canClose = true;
        Layout.bibDalsi->setEnabled(true);
    }
    return true;
}

bool TfmLUzavPruv::PrevPage()
{
    if (m_page == kUvod || m_page == kUzaverka)
        return false;
    --m_page;
    showPage();
    return true;
}

bool TfmLUzavPruv::ValidateSettings()
{
    QStringList errors;
    QList<QWidget *> fields;
    TdmC *dm = accounting();
    auto *stock = StockModule();
    if (!dm || !stock)
        return false;
    if (CurrentFirma()->IsPU() && !IsRadaIntDokl(dm->dmL(), feDoklRadaForIntDoklPS->text())) {
        errors << QStringLiteral("Chybná dokladová řada pro počáteční stavy účtů. Zadejte existující dokladovou řadu, "
                                 "pro počáteční stavy účtů v interních dokladech.");
        fields << feDoklRadaForIntDoklPS;
    }
    if (!JeRadaPrijemky(*stock, feDoklRadaForPrij->text())) {
        errors << QStringLiteral("Chybná dokladová řada pro skladovou příjemku počátečního stavu. Změňte dokladovou řadu");
        fields << feDoklRadaForPrij;
    }
    if (!JePohybPocStav(*stock, feDruhForPrij->text())) {
        errors << QStringLiteral("Chybný druh skladového pohybu pro počáteční stav. Změňte druh pohybu");
        fields << feDruhForPrij;
    }
    // The new period's opening documents carry the opening-balance kind: without it they would fail
    // their own checks in the new company.
    const QString druhPS = LoadPostingSettings(dm->Company(), *dm->dbS()).DruhPS;
    if (druhPS.isEmpty() || !RowExists(*dm->dmL().taDruhy, QStringList{QStringLiteral("Druh")}, QVariantList{druhPS})) {
        errors << QStringLiteral("Ve firmě není nastaven druh pro počáteční stav (Nastavení firmy, Druhy účtování). "
                                 "Nastavte jej před uzávěrkou dat.");
        fields << feDatumDo;
    }
    if (!DatumUzaverky().isValid()) {
        errors << QStringLiteral("Zadejte datum konce uzavíraného období.");
        fields << feDatumDo;
    }
    if (errors.isEmpty())
        return true;
    int index = -1;
    // the correcting button puts the cursor into the chosen error's field
    if (ShowErrorList(QStringLiteral("Chyby v nastavení datové uzávěrky"), errors, index) == mrOk && index >= 0 &&
        index < fields.size())
        fields[index]->setFocus();
    return false;
}

void TfmLUzavPruv::AddStep(const QString &caption)
{
    auto *item = new QListWidgetItem(caption, clbSteps);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, caption);
}

void TfmLUzavPruv::MarkStepRunning(int index)
{
    QListWidgetItem *item = clbSteps->item(index);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setText(item->data(Qt::UserRole).toString() + QStringLiteral(" ..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmLUzavPruv::MarkStepDone(int index, bool checked)
{
    QListWidgetItem *item = clbSteps->item(index);
    QFont font = item->font();
    font.setBold(false);
    item->setFont(font);
    item->setText(item->data(Qt::UserRole).toString());
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QStringList TfmLUzavPruv::Steps() const
{
    QStringList steps;
    for (int i = 0; i < clbSteps->count(); ++i)
        steps << clbSteps->item(i)->data(Qt::UserRole).toString();
    return steps;
}

void TfmLUzavPruv::FillSteps(const std::vector<TDataClosingStep> &steps)
{
    clbSteps->clear();
    AddStep(QStringLiteral("Zavedení nové %1, příprava dat").arg(FirmaSubjectNoun(CurrentFirma(), 2)));
    for (const TDataClosingStep &step : steps)
        AddStep(step.Available() ? step.Caption : NotAvailableStepCaption(step.Caption));
    AddStep(QStringLiteral("Údržba dat"));
}

bool TfmLUzavPruv::CreateNewFirma()
{
    MarkStepRunning(0);
    if (TfmMain *main = MainForm())
        main->CloseFormsOfClass("TfmAbsDb");
    QString error;
    const TBoFirma *open = CurrentFirma();
    if (!open) {
        ShowErrorMsg(QCoreApplication::applicationName(), QStringLiteral("Není otevřena žádná firma."));
        return false;
    }
    if (!CreateNewPeriodCompany(*m_firmy, *open, feNazevFirmy->text(),
                                ckNazevSlozky->isChecked() ? feNazevSlozky->text()
                                                           : EscapeFileNameChars(feNazevFirmy->text()),
                                ReopenFirmaById, error)) {
        if (!error.isEmpty())
            ShowErrorMsg(QCoreApplication::applicationName(), error);
        return false;
    }
    MarkStepDone(0);
    return true;
}

bool TfmLUzavPruv::RunClosingSteps()
{
    TdmC *dm = accounting();
    auto *stock = StockModule();
    auto *office = dynamic_cast<TdmK *>(dmG().CompanyModule(TCompanyModule::K));
    if (!dm || !stock || !office)
        return false;
    TDataClosingSettings settings;
    settings.Datum = DatumUzaverky();
    settings.RadaIntDoklPS = feDoklRadaForIntDoklPS->text();
    settings.RadaPrijemkyPS = feDoklRadaForPrij->text();
    settings.TypPohybuPS = feDruhForPrij->text();
    const std::vector<TDataClosingStep> steps = DataClosingSteps(*dm, *stock, *office, PayrollModule(), settings);
    HourglassScope hourglass;
    // A module this program lacks keeps its line unchecked: it took no part.
    RunDataClosingSteps(
        *dm, settings.Datum, steps, [this](int i) { MarkStepRunning(i + 1); },
        [this, &steps](int i) { MarkStepDone(i + 1, steps[size_t(i)].Available()); });
    return true;
}

void TfmLUzavPruv::RunClosing()
{
    const bool continuing = m_unfinished.isValid();
    CheckNazevFirmy();
    if (laFirmaExist->isVisible()) {
        m_page = kNastaveni;
        showPage();
        return;
    }
    TdmC *dm = accounting();
    auto *stock = StockModule();
    auto *office = dynamic_cast<TdmK *>(dmG().CompanyModule(TCompanyModule::K));
    if (!dm || !stock || !office)
        return;
    TDataClosingSettings shown;
    shown.Datum = DatumUzaverky();
    FillSteps(DataClosingSteps(*dm, *stock, *office, PayrollModule(), shown));
    if (continuing)
        MarkStepDone(0);
    else if (!CreateNewFirma()) {
        ShowErrorMsg(kCaption, QStringLiteral("Nepodařilo se vytvořit novou firmu. Uzávěrka nebyla provedena."));
        if (CurrentFirma()) {
            m_page = kNastaveni;
            showPage();
        }
        return;
    } else if (TdmC *opened = accounting()) {
        // From here the new company carries the closing: opened again, the wizard goes on with it.
        TYearEndSteps(*opened).Begin(DatumUzaverky());
    }
    if (!RunClosingSteps())
        return;
    // A change of the kind begun by a closing that was stopped is finished whatever the box says now.
    TdmC *closed = accounting();
    if ((cbZmenitTyp->isChecked() || (closed && TypUcetnictviNotStored(*closed, DatumUzaverky()))) &&
        !ChangeTypUcetnictvi())
        return; // the closing stays unfinished: run again, it stores the kind
    FinishClosing();
}

bool TfmLUzavPruv::ChangeTypUcetnictvi()
{
    TdmC *dm = accounting();
    auto *stock = StockModule();
    if (!dm || !stock)
        return false;
    HourglassScope hourglass;
    QString error;
    if (!RunChangeTypUcetnictvi(*dm, *stock, DatumUzaverky(), ReopenFirmaById, error, [](const QString &) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        })) {
        ShowErrorMsg(kCaption, error);
        return false;
    }
    return true;
}

void TfmLUzavPruv::FinishClosing()
{
    if (TBoFirma *firma = CurrentFirma()) {
        const int last = clbSteps->count() - 1;
        MarkStepRunning(last);
        firma->RunUdrzba(true, mapToGlobal(QPoint()).x(), mapToGlobal(QPoint()).y());
        MarkStepDone(last);
    }
    // The maintenance may have opened the company again: its objects are asked for anew.
    TBoFirma *firma = CurrentFirma();
    TdmC *dm = accounting();
    if (!firma || !dm)
        return;
    TYearEndSteps(*dm).Finish(DatumUzaverky());
    m_unfinished = QDate();
    laHotovo1->show();
    laHotovo2->show();
    if (firma->IsPU()) {
        HourglassScope hourglass;
        firma->DatumOtevUcetKnih = DatumUzaverky().addDays(1);
        firma->Save();
        btPreviewUO->show();
    }
}

void TfmLUzavPruv::OnCloseQuery(bool &canClose)
{
    canClose = m_canClose;
}

// F12 or Ctrl+Up on a series field picks the series from the agenda's list.
void TfmLUzavPruv::keyPressEvent(QKeyEvent *event)
{
    const bool pick = event->key() == Qt::Key_F12 ||
                      (event->key() == Qt::Key_Up && event->modifiers().testFlag(Qt::ControlModifier));
    TdmC *dm = accounting();
    if (!pick || !dm) {
        TfmAbsMdiPruv::keyPressEvent(event);
        return;
    }
    event->accept();
    QString rada;
    if (feDoklRadaForIntDoklPS->hasFocus() &&
        SelectDoklRada(dm->dmL(), QString(), QStringLiteral("ID"), rada, QString()))
        feDoklRadaForIntDoklPS->setText(rada);
    else if (feDoklRadaForPrij->hasFocus() &&
             SelectDoklRada(dm->dmL(), QString(), QStringLiteral("SO"), rada, QStringLiteral("N")))
        feDoklRadaForPrij->setText(rada);
    else if (TdmS *stock = StockModule(); feDruhForPrij->hasFocus() && stock &&
             SelectTypPohybu(*stock, QStringLiteral("Vyberte typ pohybu"), true, false, true, rada))
        feDruhForPrij->setText(rada);
}

void OpenLUzavPruv()
{
    if (TfmLUzavPruv *open = TfmLUzavPruv::Instance()) {
        open->ActivateForm();
        return;
    }
    if (TfmMain *main = MainForm())
        main->AddChild(TForm::Create<TfmLUzavPruv>())->show();
}
