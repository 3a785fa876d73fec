#include "ledger/forms/TfmDPHPruv.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/ObdobiDPHLock.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/vat/GroupCondition.h"
#include "ledger/vat/VatRecordChecks.h"
#include "ledger/vat/VatReturnRun.h"
#include "ledger/vat/VatTaxForms.h"
#include "ledger/vat/ZazPvReport.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/TfmPreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const QString kWizardClass = QStringLiteral("TfmDPHPruv");
const QString kWizardCaption = QStringLiteral("Průvodce zpracováním DPH");
const QString kBreak = QStringLiteral("Generování bylo přerušeno. Vypočtené údaje mohou být nepřesné.");

enum Step
{
    StepObdobi = 0,
    StepKontroly = 1,
    StepPoKontrolach = 2,
    StepVypocet = 3,
    StepPlneni = 4,
    StepTiskopis = 5
};

const char *const kDphPruvMonths[] = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                      "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
const char *const kDphPruvQuarters[] = {"I.", "II.", "III.", "IV."};
const char *const kAgendas[] = {"Přijaté faktury", "Vydané faktury",  "Pohledávky a závazky",
                                "Pokladna",        "Bankovní výpisy", "Interní doklady"};
const char *const kAgendaCodes[] = {"PF", "VF", "PZ", "P", "B", "ID"};

QPointer<TfmDPHPruv> &dphPruvInstance()
{
    static QPointer<TfmDPHPruv> wizard;
    return wizard;
}

void dphPruvLetEventsRun()
{
    QCoreApplication::processEvents();
}

QLabel *dphPruvBoldable(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    return label;
}

void dphPruvSetBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

QDateEdit *dphPruvDateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TfmDPHPruv::TfmDPHPruv(TdmL &dmL, TdmC &dmC, QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_dmL(dmL)
    , m_dmC(dmC)
{
    setObjectName(QStringLiteral("fmDPHPruv"));
    SetCaption(kWizardCaption);
    Notebook = new QStackedWidget(Layout.paMain);
    Notebook->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook);
    buildPeriodPage();
    buildChecksPage();
    buildComputationPage();
    buildGroupsPage();
    buildFormPage();
    btTisk = new QPushButton(QStringLiteral("&Vytiskout"), Layout.paButtons);
    btTisk->setObjectName(QStringLiteral("bibTisk"));
    btTiskVse = new QPushButton(QStringLiteral("V&ytiskout vše"), Layout.paButtons);
    btTiskVse->setObjectName(QStringLiteral("bibTiskVse"));
    if (auto *row = qobject_cast<QHBoxLayout *>(Layout.paButtons->layout())) {
        row->insertWidget(0, btTiskVse);
        row->insertWidget(0, btTisk);
    }
    connect(btTisk, &QPushButton::clicked, this, [this] { RunGuarded([this] { runGroup(false); }); });
    connect(btTiskVse, &QPushButton::clicked, this, [this] { RunGuarded([this] { printAll(); }); });
    resize(760, 560);
    StartPruv();
}

TfmDPHPruv::~TfmDPHPruv() = default;

TfmDPHPruv *TfmDPHPruv::Instance()
{
    return dphPruvInstance().data();
}

void TfmDPHPruv::buildPeriodPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("Obdobi"));
    auto *layout = new QVBoxLayout(page);
    auto *intro = new QLabel(QStringLiteral("Průvodce připraví přiznání k dani z přidané hodnoty a souhrnné hlášení "
                                            "za zvolené období z prvotní evidence všech agend. Během zpracování je "
                                            "období zamčeno, aby nemohlo dojít ke změně údajů o DPH."),
                             page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *box = new QGroupBox(QStringLiteral("&Období pro zpracování DPH"), page);
    auto *grid = new QGridLayout(box);
    edOd = dphPruvDateEdit(box, "edDatumOd");
    edDo = dphPruvDateEdit(box, "edDatumDo");
    grid->addWidget(new QLabel(QStringLiteral("od"), box), 0, 0);
    grid->addWidget(edOd, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("do"), box), 0, 3);
    grid->addWidget(edDo, 0, 4, 1, 2);
    for (int m = 0; m < 12; ++m) {
        auto *button = new QPushButton(QString::fromUtf8(kDphPruvMonths[m]), box);
        button->setCheckable(true);
        grid->addWidget(button, 1 + m / 6, m % 6);
        btMesice << button;
        connect(button, &QPushButton::clicked, this, [this, m] {
            const QDate first(Period().Od.year(), m + 1, 1);
            SetPeriod({first, first.addMonths(1).addDays(-1)});
        });
    }
    for (int q = 0; q < 4; ++q) {
        auto *button = new QPushButton(QString::fromLatin1(kDphPruvQuarters[q]), box);
        button->setCheckable(true);
        grid->addWidget(button, 3, q);
        btCtvrtleti << button;
        connect(button, &QPushButton::clicked, this, [this, q] {
            const int year = Period().Od.year();
            SetPeriod({GetQuarterStart(year, q + 1), GetQuarterEnd(year, q + 1)});
        });
    }
    layout->addWidget(box);
    layout->addStretch(1);
    for (QDateEdit *edit : {edOd, edDo})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            recheckPeriodButtons();
            updateState();
        });
    Notebook->addWidget(page);
}

void TfmDPHPruv::buildChecksPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("Kontroly"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Kontrola záznamů prvotní evidence zpracovávaného období"), page));
    auto *grid = new QGridLayout;
    const char *const heads[] = {"záznamů", "chyby", "varování"};
    for (int c = 0; c < 3; ++c) {
        auto *head = new QLabel(QString::fromUtf8(heads[c]), page);
        head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(head, 0, 2 + c);
    }
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < 6; ++i) {
        auto *done = new QLabel(QStringLiteral("✓"), page);
        auto *label = dphPruvBoldable(QString::fromUtf8(kAgendas[i]), page);
        laHotovo << done;
        laAgendy << label;
        grid->addWidget(done, i + 1, 0);
        grid->addWidget(label, i + 1, 1);
        for (auto *list : {&laZaznamu, &laChyby, &laVarovani}) {
            auto *counter = new QLabel(QStringLiteral("..."), page);
            counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            *list << counter;
            grid->addWidget(counter, i + 1, 2 + int(list == &laChyby) + 2 * int(list == &laVarovani));
        }
    }
    layout->addLayout(grid);
    ckSkipChk = new QCheckBox(QStringLiteral("&vynechat kontrolu"), page);
    ckSkipChk->setObjectName(QStringLiteral("ckSkipChk"));
    layout->addWidget(ckSkipChk);
    pbKontroly = new QProgressBar(page);
    layout->addWidget(pbKontroly);
    laVysledek = new QLabel(page);
    laVysledek->setWordWrap(true);
    layout->addWidget(laVysledek);
    btZobrazit = new QPushButton(QStringLiteral("Z&obrazit"), page);
    layout->addWidget(btZobrazit, 0, Qt::AlignLeft);
    connect(btZobrazit, &QPushButton::clicked, this, [this] { RunGuarded([this] { showErrors(); }); });
    layout->addStretch(1);
    Notebook->addWidget(page);
}

void TfmDPHPruv::buildComputationPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("VypocetDPH"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Výpočet přiznání k DPH"), page));
    auto *grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto *done = new QLabel(QStringLiteral("✓"), page);
        auto *label =
            dphPruvBoldable(i < 6 ? QString::fromUtf8(kAgendas[i]) : QStringLiteral("Daňové přiznání k DPH"), page);
        laVypocet << done << label;
        grid->addWidget(done, i, 0);
        grid->addWidget(label, i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    pbVypocet = new QProgressBar(page);
    layout->addWidget(pbVypocet);
    laInfo1 = new QLabel(page);
    laInfo1->setWordWrap(true);
    laInfo2 = new QLabel(page);
    laInfo2->setWordWrap(true);
    layout->addWidget(laInfo1);
    layout->addWidget(laInfo2);
    layout->addStretch(1);
    Notebook->addWidget(page);
}

void TfmDPHPruv::buildGroupsPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("Plneni"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Skupiny záznamní povinnosti"), page));
    tvSkupiny = new QTreeWidget(page);
    tvSkupiny->setObjectName(QStringLiteral("tvSkupiny"));
    tvSkupiny->setHeaderHidden(true);
    tvSkupiny->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(tvSkupiny, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Uspořádat podle  údaje"), page));
    rbDatum = new QRadioButton(QStringLiteral("d&atum DPH"), page);
    rbDoklad = new QRadioButton(QStringLiteral("d&oklad"), page);
    rbDatum->setChecked(true);
    row->addWidget(rbDatum);
    row->addWidget(rbDoklad);
    row->addStretch(1);
    btNahled = new QPushButton(QStringLiteral("&Náhled"), page);
    row->addWidget(btNahled);
    layout->addLayout(row);
    pbTiskVse = new QProgressBar(page);
    pbTiskVse->setObjectName(QStringLiteral("pbTiskVse"));
    pbTiskVse->setVisible(false);
    layout->addWidget(pbTiskVse);
    connect(btNahled, &QPushButton::clicked, this, [this] { RunGuarded([this] { runGroup(true); }); });
    connect(tvSkupiny, &QTreeWidget::currentItemChanged, this, [this] { updateState(); });
    connect(tvSkupiny, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { runGroup(true); }); });
    // The tree's pop-up menu: the group's report, its print mark and the definitions of the groups.
    auto *nahled = new QAction(QStringLiteral("&Náhled"), tvSkupiny);
    auto *tisk = new QAction(QStringLiteral("&Tisk"), tvSkupiny);
    auto *mark = new QAction(tvSkupiny);
    auto *definice = new QAction(QStringLiteral("&Upravit definici záznamní povinnosti"), tvSkupiny);
    connect(nahled, &QAction::triggered, this, [this] { RunGuarded([this] { runGroup(true); }); });
    connect(tisk, &QAction::triggered, this, [this] { RunGuarded([this] { runGroup(false); }); });
    connect(mark, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (TSkZazPv *g = selectedGroup()) {
                SwitchSkZazPvTisknout(m_dmL, Verze(), *g);
                fillTree();
            }
        });
    });
    connect(definice, &QAction::triggered, this, [this] { RunGuarded([this] { editGroupDefinitions(); }); });
    tvSkupiny->addActions({nahled, tisk, mark, definice});
    const auto updatePopup = [this, nahled, tisk, mark] {
        const TSkZazPv *g = selectedGroup();
        const bool runnable = g && g->HasReport() && g->MaZaznamy;
        nahled->setEnabled(runnable);
        tisk->setEnabled(runnable);
        mark->setEnabled(g);
        mark->setText(g && g->Tisknout ? QStringLiteral("Zrušit &příznak vytisknout pro 'Vytisknout vše'")
                                       : QStringLiteral("Nastavit &příznak vytisknout pro 'Vytisknout vše'"));
    };
    connect(tvSkupiny, &QTreeWidget::currentItemChanged, this, updatePopup);
    updatePopup();
    tvSkupiny->installEventFilter(this); // Enter previews the group, as a double-click does
    Notebook->addWidget(page);
}

void TfmDPHPruv::buildFormPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("Tiskopis"));
    auto *layout = new QGridLayout(page);
    auto *vzory = new QLabel(QStringLiteral("V&yberte vzor přiznání k DPH"), page);
    layout->addWidget(vzory, 0, 0);
    lbVzory = new QListWidget(page);
    vzory->setBuddy(lbVzory);
    lbVzory->setObjectName(QStringLiteral("lbVzory"));
    layout->addWidget(lbVzory, 1, 0);
    btVytvorit = new QPushButton(QStringLiteral("&Vytvořit"), page);
    layout->addWidget(btVytvorit, 2, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Řádky přiznání"), page), 0, 1);
    lbRadky = new QListWidget(page);
    lbRadky->setObjectName(QStringLiteral("lbRadky"));
    layout->addWidget(lbRadky, 1, 1, 4, 1);
    auto *hlaseni = new QLabel(QStringLiteral("Sou&hrnné hlášení"), page);
    layout->addWidget(hlaseni, 3, 0);
    lbHlaseni = new QListWidget(page);
    hlaseni->setBuddy(lbHlaseni);
    lbHlaseni->setObjectName(QStringLiteral("lbHlaseni"));
    layout->addWidget(lbHlaseni, 4, 0);
    btOtevrit = new QPushButton(QStringLiteral("&Otevřít"), page);
    layout->addWidget(btOtevrit, 5, 0, Qt::AlignLeft);
    ckSetObd = new QCheckBox(QStringLiteral("&Použít nové období pro zpracování DPH v Nastavení firmy "), page);
    ckSetObd->setObjectName(QStringLiteral("ckSetObd"));
    layout->addWidget(ckSetObd, 6, 0, 1, 2);
    auto *dates = new QHBoxLayout;
    edNoveOd = dphPruvDateEdit(page, "edNoveOd");
    edNoveDo = dphPruvDateEdit(page, "edNoveDo");
    dates->addWidget(edNoveOd);
    dates->addWidget(edNoveDo);
    dates->addStretch(1);
    layout->addLayout(dates, 7, 0, 1, 2);
    connect(btVytvorit, &QPushButton::clicked, this, [this] { RunGuarded([this] { createReturn(); }); });
    connect(lbVzory, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { createReturn(); }); });
    connect(btOtevrit, &QPushButton::clicked, this, [this] { RunGuarded([this] { openSouhrnneHlaseni(); }); });
    connect(lbHlaseni, &QListWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { openSouhrnneHlaseni(); }); });
    Notebook->addWidget(page);
}

TVatPeriod TfmDPHPruv::Period() const
{
    return {edOd->date(), edDo->date()};
}

void TfmDPHPruv::SetPeriod(const TVatPeriod &period)
{
    if (m_settingPeriod)
        return;
    m_settingPeriod = true;
    edOd->setDate(period.Od);
    edDo->setDate(period.Do);
    m_settingPeriod = false;
    recheckPeriodButtons();
    updateState();
}

void TfmDPHPruv::recheckPeriodButtons()
{
    const TVatPeriod p = Period();
    for (int m = 0; m < 12; ++m)
        btMesice[m]->setChecked(IsMonthPeriod(m + 1, p.Od, p.Do));
    for (int q = 0; q < 4; ++q)
        btCtvrtleti[q]->setChecked(IsQuarterPeriod(q + 1, p.Od, p.Do));
}

bool TfmDPHPruv::PeriodLocked() const
{
    return m_lock && m_lock->Held();
}

void TfmDPHPruv::StartPruv()
{
    m_page = StepObdobi;
    m_lastPage = StepTiskopis;
    const TBoFirma *firma = CurrentFirma();
    SetPeriod(GetVychoziObdobiDPH(QDate::currentDate(), firma && firma->CtvrtletniPlatceDPH));
    showStep();
    updateState();
}

void TfmDPHPruv::UpdateButtons()
{
    showStep();
}

void TfmDPHPruv::showStep()
{
    SetNextCaption(m_page == m_lastPage);
    Layout.bibStorno->setVisible(m_page < m_lastPage);
    btTisk->setVisible(m_page == StepPlneni);
    btTiskVse->setVisible(m_page == StepPlneni);
    Layout.bibZpet->setVisible(m_page > StepObdobi);
    Layout.bibZpet->setEnabled(m_page > StepObdobi);
    Layout.bibDalsi->setEnabled(true);
    Layout.bibStorno->setDefault(false);
    Layout.bibDalsi->setDefault(m_page == StepKontroly || (m_page == StepPoKontrolach && !m_errors));
    switch (m_page) {
    case StepObdobi:
        Notebook->setCurrentIndex(0);
        break;
    case StepKontroly:
        Notebook->setCurrentIndex(1);
        ckSkipChk->setVisible(true);
        for (int i = 0; i < 6; ++i) {
            dphPruvSetBold(laAgendy[i], false);
            laHotovo[i]->setVisible(false);
            laZaznamu[i]->setText(QStringLiteral("..."));
            laChyby[i]->setText(QStringLiteral("..."));
            laVarovani[i]->setText(QStringLiteral("..."));
        }
        laVysledek->setVisible(false);
        pbKontroly->setVisible(false);
        btZobrazit->setVisible(false);
        m_errors = false;
        break;
    case StepPoKontrolach:
        Notebook->setCurrentIndex(1);
        Layout.bibDalsi->setEnabled(!m_errors);
        Layout.bibStorno->setDefault(m_errors);
        break;
    case StepVypocet:
        Notebook->setCurrentIndex(2);
        break;
    case StepPlneni:
        Notebook->setCurrentIndex(3);
        tvSkupiny->setFocus();
        break;
    case StepTiskopis: {
        Notebook->setCurrentIndex(4);
        const TVatPeriod p = Period();
        QDate openFrom;
        if (m_dmL.taFirma->Active())
            openFrom = m_dmL.taFirma->FieldByName(QStringLiteral("ObdobiDPHOd"))->AsDateTime().date();
        const TBoFirma *firma = CurrentFirma();
        const TVatPeriod next = GetNoveObdobiDPH(p.Do, firma && firma->CtvrtletniPlatceDPH, openFrom);
        edNoveOd->setDate(next.Od);
        edNoveDo->setDate(next.Do);
        lbVzory->clear();
        if (Verze() == u"13") {
            lbVzory->addItem(QStringLiteral("Přiznání k DPH vz. 13"));
        } else {
            // the forms of the older layouts are those of the period's year that the program's editors fill
            for (const TVatTskpVzor &vzor : VatTskpsOfYear(p.Od.year())) {
                auto *item = new QListWidgetItem(vzor.Nazev, lbVzory);
                item->setData(Qt::UserRole, vzor.Tskp);
            }
        }
        if (lbVzory->count() > 0)
            lbVzory->setCurrentRow(0);
        lbRadky->clear();
        if (m_work)
            for (const TLineSum &line : SumLinesOfWork(*m_dmC.dbS(), *m_work))
                lbRadky->addItem(QStringLiteral("ř. %1\tzáklad %2\tdaň %3")
                                     .arg(line.Radek)
                                     .arg(QLocale().toString(line.Zaklad, 'f', 2))
                                     .arg(QLocale().toString(line.Dan, 'f', 2)));
        if (lbRadky->count() == 0)
            lbRadky->addItem(QStringLiteral("Žádná plnění"));
        lbHlaseni->clear();
        for (const TSouhrnneHlaseniList &sheet : m_hlaseni)
            lbHlaseni->addItem(sheet.Text);
        lbVzory->setFocus();
        break;
    }
    default:
        break;
    }
}

void TfmDPHPruv::updateState()
{
    if (m_page == StepObdobi)
        Layout.bibDalsi->setEnabled(edDo->date() >= edOd->date());
    if (m_page == StepPlneni) {
        const TSkZazPv *g = selectedGroup();
        const bool runnable = g && g->HasReport() && g->MaZaznamy;
        btTisk->setEnabled(runnable);
        btNahled->setEnabled(runnable);
    }
}

bool TfmDPHPruv::lockPeriod()
{
    const TVatPeriod p = Period();
    m_lock = TObdobiDPHLockHold::Acquire(m_dmL, p.Od, p.Do);
    if (!m_lock) {
        ShowErrorMsg(QString(), QStringLiteral("Chyba při zamykání období pro zpracování DPH."));
        return false;
    }
    return true;
}

void TfmDPHPruv::unlockPeriod()
{
    if (m_lock && m_lock->Release())
        m_lock.reset();
}

bool TfmDPHPruv::NextPage()
{
    if (m_running)
        return false;
    switch (m_page) {
    case StepObdobi: {
        QString info;
        if (m_dmL.GetObdobiDPHLockInfo(info)) {
            if (ShowQuestionMsg(QString(),
                                QStringLiteral("Období zpracování DPH bylo již zamčeno uživatelem %1.\n\nObdobí DPH je "
                                               "nutno před zpracováním v průvodci DPH zamknout,\naby v jeho průběhu "
                                               "nemohlo dojít ke změně údajů o DPH.\nDoporučujeme nejprve zrušit "
                                               "uzamčení období zpracování DPH v Nastavení firmy.\n\nChcete přesto "
                                               "pokračovat ve zpracování DPH?")
                                    .arg(info),
                                MB_YESNO | MB_DEFBUTTON2) != IDYES)
                return false;
            if (!ReleaseObdobiDPHLock(m_dmL))
                return false;
        }
        m_page = StepKontroly;
        break;
    }
    case StepKontroly:
        if (!lockPeriod())
            return false;
        if (ckSkipChk->isChecked()) {
            m_page = StepVypocet;
        } else {
            runChecks();
            m_page = StepPoKontrolach;
        }
        break;
    case StepPoKontrolach:
        m_page = StepVypocet;
        break;
    case StepVypocet:
        unlockPeriod();
        m_page = StepPlneni;
        break;
    case StepPlneni:
        m_page = StepTiskopis;
        break;
    case StepTiskopis:
        FinishPruv(true);
        return false;
    default:
        return false;
    }
    showStep();
    updateState();
    if (m_page == StepVypocet)
        compute();
    return true;
}

bool TfmDPHPruv::PrevPage()
{
    if (m_running)
        return false;
    switch (m_page) {
    case StepKontroly:
        m_page = StepObdobi;
        break;
    case StepPoKontrolach:
        unlockPeriod();
        m_page = StepObdobi;
        break;
    case StepVypocet:
        unlockPeriod();
        m_page = StepKontroly;
        break;
    case StepPlneni:
        m_page = StepKontroly;
        break;
    case StepTiskopis:
        m_page = StepPlneni;
        break;
    default:
        return false;
    }
    showStep();
    updateState();
    return true;
}

void TfmDPHPruv::FinishPruv(bool finished)
{
    if (finished && ckSetObd->isChecked())
        m_dmL.SetObdobiDPH(edNoveOd->date(), edNoveDo->date());
    Close();
}

void TfmDPHPruv::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdiPruv::LoadFromIni(ini);
    ckSkipChk->setChecked(ini.ReadBool(QStringLiteral("DPHPruv"), QStringLiteral("ckSkipChk"), false));
    ckSetObd->setChecked(ini.ReadBool(QStringLiteral("DPHPruv"), QStringLiteral("ckSetObd"), false));
    recheckPeriodButtons();
}

void TfmDPHPruv::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdiPruv::SaveToIni(ini);
    ini.WriteBool(QStringLiteral("DPHPruv"), QStringLiteral("ckSkipChk"), ckSkipChk->isChecked());
    ini.WriteBool(QStringLiteral("DPHPruv"), QStringLiteral("ckSetObd"), ckSetObd->isChecked());
}

void TfmDPHPruv::OnCloseQuery(bool &canClose)
{
    if (m_running) {
        m_stop = true;
        canClose = false;
        return;
    }
    unlockPeriod();
    canClose = !PeriodLocked();
}

void TfmDPHPruv::OnPruvDestroy()
{
    m_lock.reset();
    if (dphPruvInstance() == this)
        dphPruvInstance().clear();
}

void TfmDPHPruv::runChecks()
{
    HourglassScope hourglass;
    m_running = true;
    m_stop = false;
    ckSkipChk->setVisible(false);
    Layout.bibDalsi->setEnabled(false);
    Layout.bibZpet->setEnabled(false);
    pbKontroly->setVisible(true);
    dphPruvLetEventsRun();
    std::vector<TVatCheckAgenda> agendas = VatInvoiceCheckAgendas();
    for (TVatCheckAgenda &a : AccountingVatCheckAgendas(m_dmC))
        agendas.push_back(std::move(a));
    int steps = 0;
    TVatCheckRun run(Period(), [this, &steps] {
        if (++steps % 8 == 0)
            dphPruvLetEventsRun();
        return m_stop;
    });
    const TVatCheckResult result =
        RunVatRecordChecks(run, agendas, [this](int i, const TVatCheckCounters &c, bool done) {
            dphPruvSetBold(laAgendy[i], !done);
            if (done) {
                laHotovo[i]->setVisible(true);
                laZaznamu[i]->setText(QString::number(c.Records));
                laChyby[i]->setText(QString::number(c.Errors));
                laVarovani[i]->setText(QString::number(c.Warnings));
            }
            pbKontroly->setValue(100 * (i + int(done)) / 6);
            dphPruvLetEventsRun();
        });
    SaveVatCheckProtocol(run.Protocol());
    try {
        WriteMsgDphTable(*m_dmC.dbS(), run.Messages());
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
    pbKontroly->setVisible(false);
    laVysledek->setText(result.Text());
    QPalette palette = laVysledek->palette();
    palette.setColor(QPalette::WindowText,
                     result.Errors > 0 || result.Interrupted ? Qt::red : this->palette().color(QPalette::WindowText));
    laVysledek->setPalette(palette);
    laVysledek->setVisible(true);
    btZobrazit->setVisible(result.Errors + result.Warnings > 0);
    m_errors = !result.Passed();
    m_running = false;
    m_stop = false;
}

void TfmDPHPruv::compute()
{
    HourglassScope hourglass;
    for (QLabel *label : std::as_const(laVypocet))
        if (label->text() == QStringLiteral("✓"))
            label->setVisible(false);
    pbVypocet->setRange(0, 0);
    pbVypocet->setVisible(true);
    dphPruvLetEventsRun();
    m_work.reset();
    m_hlaseni.clear();
    Layout.bibDalsi->setEnabled(false);
    Layout.bibZpet->setEnabled(false);
    m_running = true;
    m_stop = false;
    laInfo1->setVisible(false);
    laInfo2->setText(QStringLiteral("Probíhá příprava tabulky záznamní povinnosti."));
    laInfo2->setVisible(true);
    btTiskVse->setEnabled(false);
    dphPruvLetEventsRun();
    TVatReturnComputation computed;
    TVatReturnProgress progress;
    progress.StepStarted = [&](TVatReturnStep step) {
        if (step == TVatReturnStep::Summing) {
            laInfo2->setText(QStringLiteral("Probíhá zpracování vytvořených záznamů. Prosím vyčkejte."));
            dphPruvSetBold(laVypocet[13], true);
            // the summing, then each group: a group's count moves the bar to its place + 2 of the count + 2
            pbVypocet->setRange(0, int(computed.Groups.Groups().size()) + 2);
            pbVypocet->setValue(0);
        } else if (step == TVatReturnStep::Counting) {
            pbVypocet->setValue(1);
        }
        dphPruvLetEventsRun();
    };
    progress.Collecting = [this](const QString &agenda, int position, int count) {
        int i = 0;
        while (i < 6 && agenda != QLatin1String(kAgendaCodes[i]))
            ++i;
        if (i < 6) {
            if (position == 0) {
                pbVypocet->setRange(0, std::max(count, 1));
                dphPruvSetBold(laVypocet[2 * i + 1], true);
            }
            if (position == count) {
                laVypocet[2 * i]->setVisible(true);
                dphPruvSetBold(laVypocet[2 * i + 1], false);
            }
            pbVypocet->setValue(position);
        }
        dphPruvLetEventsRun();
        return !m_stop;
    };
    progress.SummingStop = [this] {
        dphPruvLetEventsRun();
        return m_stop;
    };
    progress.Counting = [this](int n) {
        pbVypocet->setValue(1 + n);
        dphPruvLetEventsRun();
        return !m_stop;
    };
    bool whole = false;
    try {
        whole = ComputeVatReturn(m_dmL, Period(), QDate::currentDate(), computed, progress);
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
    m_groups = std::move(computed.Groups);
    m_lines = std::move(computed.Lines);
    m_hlaseni = std::move(computed.Hlaseni);
    m_work = std::move(computed.Work);
    if (!whole) {
        laInfo1->setText(kBreak);
        laInfo1->setVisible(true);
    }
    fillTree();
    // printing all needs a group with rows
    btTiskVse->setEnabled(std::any_of(m_groups.Groups().begin(), m_groups.Groups().end(),
                                      [](const auto &g) { return g->MaZaznamy; }));
    dphPruvSetBold(laVypocet[13], false);
    laVypocet[12]->setVisible(true);
    laInfo2->setText(QStringLiteral("Zpracování DPH bylo dokončeno, můžete pokračovat tlačítkem Další."));
    pbVypocet->setVisible(false);
    m_running = false;
    m_stop = false;
    Layout.bibDalsi->setEnabled(true);
    Layout.bibZpet->setEnabled(true);
}

void TfmDPHPruv::fillTree()
{
    const TSkZazPv *selected = selectedGroup();
    tvSkupiny->clear();
    QHash<const TSkZazPv *, QTreeWidgetItem *> nodes;
    std::function<QTreeWidgetItem *(TSkZazPv *)> nodeOf = [&](TSkZazPv *g) -> QTreeWidgetItem * {
        if (TSkZazPv *same = m_groups.FindSkupina(g->Skupina); same && nodes.contains(same))
            return nodes.value(same);
        TSkZazPv *owner = m_groups.FindSkupina(g->Skupina);
        QTreeWidgetItem *parent = nullptr;
        if (!owner->Nadskupina.isEmpty())
            if (TSkZazPv *p = m_groups.FindSkupina(owner->Nadskupina))
                parent = nodeOf(p);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvSkupiny);
        item->setText(0, owner->GetCaption());
        item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(owner)));
        item->setCheckState(0, owner->Tisknout ? Qt::Checked : Qt::Unchecked);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        if (!owner->MaZaznamy)
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        item->setExpanded(owner->HasReport() && owner->MaZaznamy);
        nodes.insert(owner, item);
        return item;
    };
    for (const auto &g : m_groups.Groups())
        nodeOf(g.get());
    // the first group ready to print that has no subgroups is where the user starts
    for (const auto &g : m_groups.Groups())
        if (QTreeWidgetItem *item = nodes.value(g.get()); item && g->HasReport() && g->MaZaznamy && !item->childCount()) {
            tvSkupiny->setCurrentItem(item);
            if (tvSkupiny->topLevelItemCount() > 0)
                tvSkupiny->scrollToItem(tvSkupiny->topLevelItem(0));
            return;
        }
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        if (it.key() == selected)
            tvSkupiny->setCurrentItem(it.value());
    if (!tvSkupiny->currentItem() && tvSkupiny->topLevelItemCount() > 0)
        tvSkupiny->setCurrentItem(tvSkupiny->topLevelItem(0));
}

TSkZazPv *TfmDPHPruv::selectedGroup() const
{
    const QTreeWidgetItem *item = tvSkupiny ? tvSkupiny->currentItem() : nullptr;
    return item ? reinterpret_cast<TSkZazPv *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QString TfmDPHPruv::periodText() const
{
    return QStringLiteral("%1 až %2")
        .arg(edOd->date().toString(QStringLiteral("d.M.yyyy")), edDo->date().toString(QStringLiteral("d.M.yyyy")));
}

void TfmDPHPruv::runGroup(bool preview)
{
    TSkZazPv *g = selectedGroup();
    if (!g || !g->HasReport() || !g->MaZaznamy || !m_work)
        return;
    dphPruvLetEventsRun();
    HourglassScope hourglass;
    TZazPvReport report;
    report.Sestava = g->Sestava;
    report.Title = g->GetTitle();
    report.Obdobi = periodText();
    const TBoFirma *firma = CurrentFirma();
    report.Firma = firma ? (firma->ObchJmeno.isEmpty() ? firma->Nazev : firma->ObchJmeno) : QString();
    report.PoDatumu = rbDatum->isChecked();
    try {
        report.Podminka = g->GetPodminkaSql();
    } catch (const EGroupCondition &) {
        ShowErrorMsg(QString(),
                     QStringLiteral("Chyba v podmínce '%1' pro výběr záznamů do\nskupiny záznamní povinnosti "
                                    "'%2'.")
                         .arg(g->GetPodminka(), g->GetTitle()));
        return;
    }
    std::unique_ptr<TPreparedReport> pages = PrepareZazPvReport(*m_dmC.dbS(), *m_work, report, GetSestavyDir());
    if (preview)
        OpenPreviewWindow()->ShowReport(std::move(pages));
    else
        ReportPrinting::PrintWithDialog(*pages);
}

bool TfmDPHPruv::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvSkupiny && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { runGroup(true); });
            return true;
        }
    }
    return TfmAbsMdiPruv::eventFilter(watched, event);
}

void TfmDPHPruv::editGroupDefinitions()
{
    const TSkZazPv *g = selectedGroup();
    const std::optional<int> poradi = g ? std::optional<int>(g->Poradi) : std::nullopt;
    if (!PrevPage())
        return;
    TFTable &groups = PointSkZazPvListTable(m_dmL, Verze());
    OpenLSkupZazPv();
    if (poradi)
        groups.Locate(QStringLiteral("Poradi"), *poradi);
}

void TfmDPHPruv::printAll()
{
    if (!ReportPrinting::HasPrinter()) {
        ShowInfoMsg(QString(), ReportPrinting::NoPrinterMessage);
        return;
    }
    HourglassScope hourglass;
    m_running = true;
    m_stop = false;
    Layout.bibDalsi->setEnabled(false);
    Layout.bibZpet->setEnabled(false);
    tvSkupiny->setEnabled(false);
    pbTiskVse->setRange(0, int(std::count_if(m_groups.Groups().begin(), m_groups.Groups().end(),
                                             [](const auto &g) { return g->IsPrintable(); })));
    pbTiskVse->setValue(0);
    pbTiskVse->setVisible(true);
    // every marked group on the current printer, one job each, without asking for the printer again
    QPrinter printer(QPrinter::HighResolution);
    bool refused = false;
    for (const auto &g : m_groups.Groups()) {
        if (!g->IsPrintable())
            continue;
        bool ended = false;
        if (g->HasReport()) {
            TZazPvReport report{g->Sestava, g->GetTitle(), periodText(), QString(), rbDatum->isChecked(), {}};
            try {
                report.Podminka = g->GetPodminkaSql();
                const auto pages = PrepareZazPvReport(*m_dmC.dbS(), *m_work, report, GetSestavyDir());
                printer.setDocName(report.Title);
                ReportPrinting::Print(*pages, printer);
            } catch (const EReportError &e) {
                ShowErrorMsg(QString(), e.Message());
                ended = refused = true; // the printer refuses: the next group would fail the same way
            } catch (const Exception &e) {
                ShowErrorMsg(QString(), e.Message());
            }
        }
        pbTiskVse->setValue(pbTiskVse->value() + 1);
        dphPruvLetEventsRun();
        if (m_stop && ShowQuestionMsg(QString(), QStringLiteral("Opravdu chcete přerušit tisk?"), MB_YESNO) == IDYES)
            ended = true;
        if (ended)
            break;
    }
    if (!m_stop && !refused)
        ShowInfoMsg(QString(), QStringLiteral("Tisk byl dokončen."));
    m_running = false;
    m_stop = false;
    Layout.bibDalsi->setEnabled(true);
    Layout.bibZpet->setEnabled(true);
    tvSkupiny->setEnabled(true);
    pbTiskVse->setVisible(false);
}

void TfmDPHPruv::showErrors()
{
    HourglassScope hourglass;
    TReport report = LoadVatReportTemplate(GetSestavyDir(), QStringLiteral("ChybyDPH.QR2"));
    if (TReportControl *c = report.FindControl(QStringLiteral("ObdobiSestavy")))
        c->Text = periodText();
    TFTable messages(m_dmC.dbS());
    messages.SetDatabaseName(GetRunWorkDir());
    messages.SetTableName(QStringLiteral("MsgDph"));
    messages.Open();
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("MsgDph"), &messages);
    OpenPreviewWindow()->ShowReport(engine.Prepare(report));
}

void TfmDPHPruv::createReturn()
{
    const QListWidgetItem *vzor = lbVzory->currentItem();
    if (!vzor) {
        ShowInfoMsg(QString(),
                    lbVzory->count() == 0
                        ? QStringLiteral("Pro zpracovávané období program nenabízí žádný vzor přiznání k DPH.")
                        : QStringLiteral("Vyberte vzor přiznání k DPH."));
        return;
    }
    HourglassScope hourglass;
    const TVatFormCompany company = ReadVatFormCompany(m_dmL, QString());
    if (Verze() == u"13")
        VatTaxFormFromData(WriteDataPriznani13(m_lines, company, Period(), QDate::currentDate()).join(u'\n'));
    else
        VatTaxFormFromValues(vzor->data(Qt::UserRole).toInt(),
                             WriteDataPriznaniStare(m_lines, company, Period(), QDate::currentDate()));
}

void TfmDPHPruv::openSouhrnneHlaseni()
{
    const int row = lbHlaseni->currentRow();
    if (m_hlaseni.empty() || row < 0) {
        ShowInfoMsg(Caption(), QStringLiteral("Za zpracovávané období není žádné souhrnné hlášení"));
        return;
    }
    VatTaxFormFromData(m_hlaseni[size_t(row)].Data);
}

bool OpenDPHPruv()
{
    if (TfmDPHPruv *open = TfmDPHPruv::Instance()) {
        open->ActivateForm();
        return true;
    }
    auto *dmL = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    auto *dmC = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    if (!dmL || !dmC)
        return false;
    const std::pair<const char *, std::vector<TFTable *>> agendas[] = {
        {"TfmCPZ", {dmC->taPZ}},
        {"TfmCBanka", {dmC->taBanka, dmC->taBankaP}},
        {"TfmCPokladna", {dmC->taPokladna, dmC->taPokladnaSD}},
        {"TfmCIntDokl", {dmC->taIntDokl, dmC->taIntDoklSD}},
    };
    for (const auto &[className, tables] : agendas) {
        TfmAbs *form = FindLForm(QString::fromLatin1(className));
        if (!form)
            continue;
        for (TFTable *table : tables)
            if (table && (table->State() == dsEdit || table->State() == dsInsert || table->State() == dsSetKey)) {
                form->ActivateForm();
                ShowErrorMsg(QString(), QStringLiteral("Agenda %1 obsahuje neuložený záznam\nUložte rozpracovaný "
                                                             "záznam a potom spusťte průvodce zpracováním DPH")
                                                  .arg(form->Caption()));
                return false;
            }
    }
    TfmMain *main = MainForm();
    if (!main)
        return false;
    TfmDPHPruv *wizard = main->AddChild(TForm::Create<TfmDPHPruv>(*dmL, *dmC));
    dphPruvInstance() = wizard;
    wizard->show();
    return false;
}

void RegisterDPHPruv()
{
    RegisterAgenda(kWizardClass, [] { OpenDPHPruv(); });
}

void UnregisterDPHPruv()
{
    UnregisterAgenda(kWizardClass);
}
