/*
 * Leads the user through an Intrastat statement for a period: choose the dates, check the records,
 * see the result, open the sheets built from them. NextPage and PrevPage only choose the step in
 * m_page; enterStep then shows its page and sets its buttons. The check runs on the way from the
 * second step to the third, and its verdict in m_checkFailed decides whether the user may go on.
 * The check and the sheets both take their dates from Period. Sheets are rebuilt on entry to the
 * last step and kept in m_sheets in list order, so a row number finds its sheet.
 */
#include "stock/forms/TfmSIntrastatPruv.h"

#include "stock/DataModS.h"
#include "stock/forms/StockWizardPeriod.h"
#include "stock/forms/StockWizardReport.h"

#include "ledger/vat/VatTaxForms.h"

#include "lib/controls/FEdit.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values follow the order of the steps: they index the page table in enterStep, and
// UpdateButtons compares them with > and <=. A new step needs its place in both.
enum
{
    kIntraStepObdobi,
    kIntraStepKontrola,
    kIntraStepVysledek,
    kIntraStepTiskopisy
};

QLabel *intraBoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Works on a copy of the label's font, since font() gives read-only access, so size and family
// stay as they were. RunCheck uses it to mark the row being checked.
void intraSetBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

// The pages must exist before StartPruv, which at once uses Period, Notebook1 and the labels.
TfmSIntrastatPruv::TfmSIntrastatPruv(TdmS &stock, QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_stock(stock)
{
    setObjectName(QStringLiteral("fmSIntrastatPruv"));
    SetCaption(QStringLiteral("Průvodce výkazu Intrastat"));
    buildPages();
    SetLastPage(kIntraStepTiskopisy);
    resize(640, 460);
    StartPruv();
}

TfmSIntrastatPruv::~TfmSIntrastatPruv() = default;

// Adds three pages whose positions 0, 1 and 2 are the numbers used by the table in enterStep, so
// the order of the addWidget calls on Notebook1 matters. The widgets have Qt parents, which delete
// them.
void TfmSIntrastatPruv::buildPages()
{
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    auto *obdobi = new QWidget(Notebook1);
    obdobi->setObjectName(QStringLiteral("paObdobi"));
    auto *obdobiLayout = new QVBoxLayout(obdobi);
    auto *uvod = new QLabel(QStringLiteral("Průvodce formulářem Intrastatu provede kontrolu záznamů Intrastatu a\n"
                                           "vytvoří formuláře daňového přiznání. Do zpracování budou převzaty \n"
                                           "všechny záznamy z prvotních dokladů, které mají datum spadající do \n"
                                           "zadaného období."),
                            obdobi);
    obdobiLayout->addWidget(uvod);
    obdobiLayout->addWidget(intraBoldLabel(QStringLiteral("Období výkazu"), obdobi));
    Period = new TStockWizardPeriod(obdobi, obdobiLayout, QStringLiteral("Období od"));
    // The period decides about the next button only on the first step. On later steps a change
    // here must not enable a button that enterStep disabled after a failed check.
    Period->Changed = [this] {
        if (m_page == kIntraStepObdobi)
            Layout.bibDalsi->setEnabled(Period->IsValid());
    };
    obdobiLayout->addStretch(1);
    Notebook1->addWidget(obdobi);

    auto *kontroly = new QWidget(Notebook1);
    kontroly->setObjectName(QStringLiteral("paKontroly"));
    auto *kontrolyLayout = new QVBoxLayout(kontroly);
    kontrolyLayout->addWidget(intraBoldLabel(QStringLiteral("Kontrola záznamů Intrastatu"), kontroly));
    auto *counters = new QGridLayout;
    laIntrastat = new QLabel(QStringLiteral("Seznam Intrastatu"), kontroly);
    laIntrastat->setObjectName(QStringLiteral("laIntrastat"));
    imIntrastat = new QLabel(QStringLiteral("✔"), kontroly);
    imIntrastat->setObjectName(QStringLiteral("imIntrastat"));
    laCntIntra = new QLabel(kontroly);
    laCntIntra->setObjectName(QStringLiteral("laCntIntra"));
    laErrIntra = new QLabel(kontroly);
    laErrIntra->setObjectName(QStringLiteral("laErrIntra"));
    laWarnIntra = new QLabel(kontroly);
    laWarnIntra->setObjectName(QStringLiteral("laWarnIntra"));
    counters->addWidget(new QLabel(QStringLiteral("Záznamů"), kontroly), 0, 2);
    counters->addWidget(new QLabel(QStringLiteral("Chyb"), kontroly), 0, 3);
    counters->addWidget(new QLabel(QStringLiteral("Varování"), kontroly), 0, 4);
    counters->addWidget(imIntrastat, 1, 0);
    counters->addWidget(laIntrastat, 1, 1);
    counters->addWidget(laCntIntra, 1, 2);
    counters->addWidget(laErrIntra, 1, 3);
    counters->addWidget(laWarnIntra, 1, 4);
    kontrolyLayout->addLayout(counters);
    laInfoWasErr = new QLabel(kontroly);
    laInfoWasErr->setObjectName(QStringLiteral("laInfoWasErr"));
    laInfoWasErr->setWordWrap(true);
    kontrolyLayout->addWidget(laInfoWasErr);
    // The tick is kept between visits: enterStep only makes the box visible again, so a user who
    // chose to skip finds it still ticked after going back.
    ckSkipChk = new QCheckBox(QStringLiteral("&vynechat kontrolu"), kontroly);
    ckSkipChk->setObjectName(QStringLiteral("ckSkipChk"));
    kontrolyLayout->addWidget(ckSkipChk);
    btKontrolaReport = new QPushButton(QStringLiteral("Z&obrazit"), kontroly);
    btKontrolaReport->setObjectName(QStringLiteral("btKontrolaReport"));
    btKontrolaReport->setToolTip(QStringLiteral("Zobrazit seznam chyb a varování"));
    connect(btKontrolaReport, &QPushButton::clicked, this, [this] { ShowCheckReport(); });
    kontrolyLayout->addWidget(btKontrolaReport, 0, Qt::AlignLeft);
    kontrolyLayout->addStretch(1);
    Notebook1->addWidget(kontroly);

    auto *forms = new QWidget(Notebook1);
    forms->setObjectName(QStringLiteral("paForms"));
    auto *formsLayout = new QVBoxLayout(forms);
    formsLayout->addWidget(intraBoldLabel(QStringLiteral("Vytvořené tiskopisy"), forms));
    lbTiskopisy = new QListWidget(forms);
    lbTiskopisy->setObjectName(QStringLiteral("lbTiskopisy"));
    connect(lbTiskopisy, &QListWidget::itemDoubleClicked, this, [this] { OpenSheet(); });
    formsLayout->addWidget(lbTiskopisy, 1);
    formsLayout->addWidget(new QLabel(QStringLiteral("Tlačítkem Otevřít nebo poklepáním na řádek s formulářem "
                                                     "otevřete\nformulář, pro uložení do správce tiskopisů, tisk "
                                                     "nebo kontrolu. "),
                                      forms));
    btnShowForm = new QPushButton(QStringLiteral("&Otevřít"), forms);
    btnShowForm->setObjectName(QStringLiteral("btnShowForm"));
    connect(btnShowForm, &QPushButton::clicked, this, [this] { OpenSheet(); });
    formsLayout->addWidget(btnShowForm, 0, Qt::AlignLeft);
    Notebook1->addWidget(forms);
}

void TfmSIntrastatPruv::StartPruv()
{
    m_page = kIntraStepObdobi;
    m_checkFailed = false;
    Period->SetPreviousMonth();
    enterStep();
}

// Sets the general state for the current step and always enables the next button. The stricter
// rules, an invalid period or a failed check, must therefore be applied after this call, as
// enterStep does.
void TfmSIntrastatPruv::UpdateButtons()
{
    SetNextCaption(m_page == kIntraStepTiskopisy);
    Layout.bibZpet->setVisible(m_page > kIntraStepObdobi);
    Layout.bibZpet->setEnabled(m_page > kIntraStepObdobi);
    Layout.bibStorno->setVisible(m_page <= kIntraStepVysledek);
    Layout.bibDalsi->setEnabled(true);
}

void TfmSIntrastatPruv::enterStep()
{
    // Two steps share the check page: steps 1 and 2 both give page 1, first with empty counters
    // and then with the results, while step 3 gives page 2.
    static const int pages[] = {0, 1, 1, 2};
    Notebook1->setCurrentIndex(pages[m_page]);
    UpdateButtons();
    switch (m_page) {
    case kIntraStepObdobi:
        Layout.bibDalsi->setDefault(false);
        Layout.bibDalsi->setEnabled(Period->IsValid());
        break;
    case kIntraStepKontrola:
        Layout.bibDalsi->setDefault(true);
        // RunCheck hides this box, so it has to come back when the step is entered again. The
        // counters, tick, message and report button are cleared too, or the numbers of an earlier
        // run would stand beside a new period.
        ckSkipChk->setVisible(true);
        intraSetBold(laIntrastat, false);
        for (QLabel *label : {laCntIntra, laErrIntra, laWarnIntra})
            label->setText(QStringLiteral("..."));
        imIntrastat->setVisible(false);
        laInfoWasErr->setVisible(false);
        btKontrolaReport->setVisible(false);
        m_checkFailed = false;
        break;
    case kIntraStepVysledek:
        // After a failed check both next and back are disabled, which leaves cancelling as the way
        // out, so that button becomes the default.
        Layout.bibDalsi->setEnabled(!m_checkFailed);
        Layout.bibZpet->setEnabled(!m_checkFailed);
        (m_checkFailed ? Layout.bibStorno : Layout.bibDalsi)->setDefault(true);
        break;
    case kIntraStepTiskopisy:
        Layout.bibDalsi->setDefault(false);
        BuildSheets();
        lbTiskopisy->setFocus();
        // Selecting the first row lets the open button work at once. With no sheets no row is
        // current, and OpenSheet does nothing.
        if (lbTiskopisy->count() > 0)
            lbTiskopisy->setCurrentRow(0);
        break;
    }
}

// Returns true when another step was entered and false when the wizard was finished from the last
// step; in that case enterStep is not called.
bool TfmSIntrastatPruv::NextPage()
{
    switch (m_page) {
    case kIntraStepObdobi:
        m_page = kIntraStepKontrola;
        break;
    case kIntraStepKontrola:
        if (ckSkipChk->isChecked()) {
            m_page = kIntraStepTiskopisy;
        } else {
            // The verdict must be stored before enterStep runs for the result step, because the
            // buttons there depend on it. A skipped check leaves the false that was set on entry
            // to this step.
            m_checkFailed = !RunCheck();
            m_page = kIntraStepVysledek;
        }
        break;
    case kIntraStepVysledek:
        m_page = kIntraStepTiskopisy;
        break;
    default:
        FinishPruv(true);
        return false;
    }
    enterStep();
    return true;
}

// Returns false on the first step, where there is nowhere to go. From the result it goes to the
// period, not to the check: step 2 becomes 0, and so does step 1.
bool TfmSIntrastatPruv::PrevPage()
{
    if (m_page == kIntraStepObdobi)
        return false;
    // from the sheets the check has to be made or skipped again
    m_page = m_page == kIntraStepTiskopisy ? kIntraStepKontrola : kIntraStepObdobi;
    enterStep();
    return true;
}

// Runs the check for the chosen period, fills the counters and returns whether it passed. The
// buttons disabled here are set again by the enterStep call that follows in NextPage.
bool TfmSIntrastatPruv::RunCheck()
{
    ckSkipChk->setVisible(false);
    Layout.bibDalsi->setEnabled(false);
    Layout.bibZpet->setEnabled(false);
    intraSetBold(laIntrastat, true);
    {
        HourglassScope hourglass;
        m_check = CheckIntrastatRecords(m_stock, Period->Od(), Period->Do());
        // A failure to write the files is shown to the user but does not alter the verdict, which
        // comes from m_check, filled before this point.
        try {
            WriteIntraCheckFiles(*m_stock.dbS(), m_check);
        } catch (const Exception &e) {
            ShowErrorMsg(Caption(), e.Message());
        }
    }
    intraSetBold(laIntrastat, false);
    laCntIntra->setText(QString::number(m_check.Records));
    laErrIntra->setText(QString::number(m_check.Errors));
    laWarnIntra->setText(QString::number(m_check.Warnings));
    imIntrastat->setVisible(true);
    QPalette palette = laInfoWasErr->palette();
    palette.setColor(QPalette::WindowText, m_check.Errors > 0 || m_check.Interrupted
                                               ? QColor(Qt::red)
                                               : palette.color(QPalette::Active, QPalette::WindowText));
    laInfoWasErr->setPalette(palette);
    laInfoWasErr->setText(m_check.Text());
    laInfoWasErr->setVisible(true);
    // Warnings alone are enough to offer the list: 0 errors and 2 warnings show the button. A run
    // with neither keeps it hidden, even if it was interrupted.
    btKontrolaReport->setVisible(m_check.Errors + m_check.Warnings > 0);
    return m_check.Passed();
}

// The list and m_sheets are emptied first and m_sheets is assigned only when every call has
// succeeded. After an exception both stay empty, so they never disagree about the rows.
void TfmSIntrastatPruv::BuildSheets()
{
    HourglassScope hourglass;
    lbTiskopisy->clear();
    m_sheets.clear();
    const QDate od = Period->Od();
    const QDate to = Period->Do();
    try {
        m_sheets = IntrastatSheets(IntrastatStatementRows(m_stock, 1, od, to), IntrastatStatementRows(m_stock, 2, od, to),
                                   ReadIntraStatementCompany(m_stock), od, QDate::currentDate());
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
    for (const TIntraSheet &sheet : m_sheets)
        lbTiskopisy->addItem(sheet.Caption);
}

void TfmSIntrastatPruv::OpenSheet()
{
    const int row = lbTiskopisy->currentRow();
    // The current row is -1 when nothing is selected, and the upper bound keeps the index inside
    // m_sheets.
    if (row < 0 || row >= int(m_sheets.size()))
        return;
    // The form gets the sheet as one text. The separator goes only between lines, so three lines
    // give two line breaks and none at the end.
    VatTaxFormFromData(m_sheets[size_t(row)].Lines.join(QStringLiteral("\r\n")));
}

// Uses the text shown in the two date fields, so the report heading has the dates in the form the
// user sees.
QString TfmSIntrastatPruv::periodText() const
{
    return QStringLiteral("%1 až %2").arg(Period->feDatumOd->text(), Period->feDatumDo->text());
}

void TfmSIntrastatPruv::ShowCheckReport()
{
    PreviewStockWizardReport(*m_stock.dbS(), QStringLiteral("ChybyIntrastat.QR2"), QStringLiteral("MsgIntra"),
                             periodText(), Caption());
}
