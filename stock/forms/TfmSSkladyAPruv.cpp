#include "stock/forms/TfmSSkladyAPruv.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockWizardPeriod.h"
#include "stock/forms/StockWizardReport.h"
#include "stock/posting/StockPostingAWorkTables.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"

#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

enum
{
    kStepObdobi,
    kStepKontrola,
    kStepVysledek,
    kStepNastaveni,
    kStepZauctovani
};

QLabel *spaBold(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

TFEdit *spaDateEdit(const char *name, QWidget *parent)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtDate);
    edit->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    return edit;
}

} // namespace

TfmSSkladyAPruv::TfmSSkladyAPruv(TdmC &accounting, TdmS &stock, QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_accounting(accounting)
    , m_stock(stock)
{
    setObjectName(QStringLiteral("fmSSkladyAPruv"));
    SetCaption(QStringLiteral("Průvodce zaúčtováním skladu metodou A"));
    buildPages();
    SetLastPage(kStepZauctovani);
    resize(640, 460);
    StartPruv();
}

TfmSSkladyAPruv::~TfmSSkladyAPruv() = default;

void TfmSSkladyAPruv::buildPages()
{
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    auto *obdobi = new QWidget(Notebook1);
    obdobi->setObjectName(QStringLiteral("paObdobi"));
    auto *obdobiLayout = new QVBoxLayout(obdobi);
    obdobiLayout->addWidget(spaBold(QStringLiteral("Období zaúčtování"), obdobi));
    Period = new TStockWizardPeriod(obdobi, obdobiLayout, QStringLiteral("Zaúčtovat období od"));
    Period->Changed = [this] { datesChanged(); };
    rbMesic = Period->rbMesic;
    feDatumOd = Period->feDatumOd;
    feDatumDo = Period->feDatumDo;
    feDatumOldOd = spaDateEdit("feDatumOldOd", obdobi);
    feDatumOldDo = spaDateEdit("feDatumOldDo", obdobi);
    feDatumOldOd->setReadOnly(true);
    feDatumOldDo->setReadOnly(true);
    Period->Dates->addWidget(new QLabel(QStringLiteral("Poslední zaúčtované období"), obdobi), 1, 0);
    Period->Dates->addWidget(feDatumOldOd, 1, 1);
    Period->Dates->addWidget(new QLabel(QStringLiteral("do"), obdobi), 1, 2);
    Period->Dates->addWidget(feDatumOldDo, 1, 3);
    obdobiLayout->addStretch(1);
    Notebook1->addWidget(obdobi);

    auto *kontroly = new QWidget(Notebook1);
    kontroly->setObjectName(QStringLiteral("paKontroly"));
    auto *kontrolyLayout = new QVBoxLayout(kontroly);
    kontrolyLayout->addWidget(spaBold(QStringLiteral("Kontrola záznamů pohybů"), kontroly));
    auto *counters = new QGridLayout;
    laCntZauct = new QLabel(kontroly);
    laErrZauct = new QLabel(kontroly);
    laWarnZauct = new QLabel(kontroly);
    counters->addWidget(new QLabel(QStringLiteral("Seznam pohybů"), kontroly), 0, 0);
    counters->addWidget(new QLabel(QStringLiteral("Záznamů"), kontroly), 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Chyb"), kontroly), 0, 2);
    counters->addWidget(new QLabel(QStringLiteral("Varování"), kontroly), 0, 3);
    counters->addWidget(laCntZauct, 1, 1);
    counters->addWidget(laErrZauct, 1, 2);
    counters->addWidget(laWarnZauct, 1, 3);
    kontrolyLayout->addLayout(counters);
    laInfoWasErr = new QLabel(kontroly);
    laInfoWasErr->setObjectName(QStringLiteral("laInfoWasErr"));
    laInfoWasErr->setWordWrap(true);
    kontrolyLayout->addWidget(laInfoWasErr);
    ckSkipChk = new QCheckBox(QStringLiteral("&vynechat kontrolu"), kontroly);
    ckSkipChk->setObjectName(QStringLiteral("ckSkipChk"));
    kontrolyLayout->addWidget(ckSkipChk);
    btKontrolaReport = new QPushButton(QStringLiteral("Z&obrazit"), kontroly);
    btKontrolaReport->setObjectName(QStringLiteral("btKontrolaReport"));
    btKontrolaReport->setToolTip(QStringLiteral("Zobrazit seznam chyb a varování"));
    connect(btKontrolaReport, &QPushButton::clicked, this, [this] { showFindings(); });
    kontrolyLayout->addWidget(btKontrolaReport, 0, Qt::AlignLeft);
    kontrolyLayout->addStretch(1);
    Notebook1->addWidget(kontroly);

    auto *forms = new QWidget(Notebook1);
    forms->setObjectName(QStringLiteral("paForms"));
    auto *formsLayout = new QGridLayout(forms);
    formsLayout->addWidget(spaBold(QStringLiteral("Nastavení zaúčtování"), forms), 0, 0, 1, 2);
    ckPoDokladech = new QCheckBox(QStringLiteral("Zaúčtovat po dokladech"), forms);
    ckPoDokladech->setObjectName(QStringLiteral("ckPoDokladech"));
    ckPoSkladech = new QCheckBox(QStringLiteral("Zaúčtovat sklady samostatně"), forms);
    ckPoSkladech->setObjectName(QStringLiteral("ckPoSkladech"));
    edRadaObdobi = new QLineEdit(forms);
    edRadaObdobi->setObjectName(QStringLiteral("edRadaObdobi"));
    edRadaDoklady = new QLineEdit(forms);
    edRadaDoklady->setObjectName(QStringLiteral("edRadaDoklady"));
    ckUzavrit = new QCheckBox(QStringLiteral("Nastavit uzavřené období skladu"), forms);
    ckUzavrit->setObjectName(QStringLiteral("ckUzavrit"));
    edUzavritDo = new QLineEdit(forms);
    edUzavritDo->setObjectName(QStringLiteral("edUzavritDo"));
    edUzavritDo->setReadOnly(true);
    formsLayout->addWidget(ckPoDokladech, 1, 0, 1, 2);
    formsLayout->addWidget(ckPoSkladech, 2, 0, 1, 2);
    formsLayout->addWidget(new QLabel(QStringLiteral("Řada dokladů pro účtování za období"), forms), 3, 0);
    formsLayout->addWidget(edRadaObdobi, 3, 1);
    formsLayout->addWidget(new QLabel(QStringLiteral("Řada dokladů pro účtování po dokladech"), forms), 4, 0);
    formsLayout->addWidget(edRadaDoklady, 4, 1);
    formsLayout->addWidget(ckUzavrit, 5, 0);
    formsLayout->addWidget(edUzavritDo, 5, 1);
    formsLayout->setRowStretch(6, 1);
    connect(ckPoDokladech, &QCheckBox::toggled, this, [this] { followPoDokladech(); });
    Notebook1->addWidget(forms);

    auto *dokonceni = new QWidget(Notebook1);
    dokonceni->setObjectName(QStringLiteral("paDokonceni"));
    auto *dokonceniLayout = new QVBoxLayout(dokonceni);
    dokonceniLayout->addWidget(spaBold(QStringLiteral("Zaúčtování"), dokonceni));
    reinfo = new QTextEdit(dokonceni);
    reinfo->setObjectName(QStringLiteral("reinfo"));
    reinfo->setReadOnly(true);
    dokonceniLayout->addWidget(reinfo, 1);
    btnShowUct = new QPushButton(QStringLiteral("Náhled zaúčtování"), dokonceni);
    btnShowUct->setObjectName(QStringLiteral("btnShowUct"));
    btnShowUct->setToolTip(QStringLiteral("Zobrazí opis zaúčtování"));
    connect(btnShowUct, &QPushButton::clicked, this, [this] { ShowPosting(); });
    dokonceniLayout->addWidget(btnShowUct, 0, Qt::AlignLeft);
    ProgressBar1 = new QProgressBar(dokonceni);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    dokonceniLayout->addWidget(ProgressBar1);
    Notebook1->addWidget(dokonceni);
}

void TfmSSkladyAPruv::StartPruv()
{
    m_page = kStepObdobi;
    m_checkFailed = false;
    Period->SetPreviousMonth();
    TFTable &par = *m_stock.taSklPar;
    const auto date = [&par](const char *name, TFEdit *edit) {
        const TField *field = par.Active() && !par.IsEmpty() ? par.FindField(QLatin1String(name)) : nullptr;
        if (field && !field->IsNull())
            edit->SetAsDate(field->AsDateTime().date());
        else
            edit->clear();
    };
    date("DatumOdZauctA", feDatumOldOd);
    date("DatumDoZauctA", feDatumOldDo);
    const auto text = [&par](const char *name) {
        const TField *field = par.Active() && !par.IsEmpty() ? par.FindField(QLatin1String(name)) : nullptr;
        return field ? field->AsString() : QString();
    };
    const TField *poDokl = par.Active() && !par.IsEmpty() ? par.FindField(QStringLiteral("UctovatPoDokl")) : nullptr;
    ckPoDokladech->setChecked(poDokl && poDokl->AsBoolean());
    edRadaObdobi->setText(text("DoklRadaUctObd"));
    edRadaDoklady->setText(text("DoklRadaUctDokl"));
    ckPoSkladech->setChecked(true);
    ckUzavrit->setChecked(true);
    followPoDokladech();
    datesChanged();
    enterStep();
}

QDate TfmSSkladyAPruv::DateOd() const
{
    return Period->Od();
}

QDate TfmSSkladyAPruv::DateDo() const
{
    return Period->Do();
}

void TfmSSkladyAPruv::ChooseMonth(int month)
{
    Period->ChooseMonth(month);
}

void TfmSSkladyAPruv::datesChanged()
{
    if (m_page == kStepObdobi)
        Layout.bibDalsi->setEnabled(Period->IsValid());
}

void TfmSSkladyAPruv::followPoDokladech()
{
    const bool poDokladech = ckPoDokladech->isChecked();
    edRadaDoklady->setEnabled(poDokladech);
    edRadaObdobi->setEnabled(!poDokladech);
}

void TfmSSkladyAPruv::UpdateButtons()
{
    SetNextCaption(m_page == kStepZauctovani);
    Layout.bibZpet->setVisible(m_page > kStepObdobi);
    Layout.bibZpet->setEnabled(m_page > kStepObdobi && m_page != kStepZauctovani);
    Layout.bibStorno->setVisible(m_page <= kStepVysledek);
    Layout.bibDalsi->setEnabled(true);
}

void TfmSSkladyAPruv::enterStep()
{
    static const int pages[] = {0, 1, 1, 2, 3};
    Notebook1->setCurrentIndex(pages[m_page]);
    UpdateButtons();
    switch (m_page) {
    case kStepObdobi:
        datesChanged();
        break;
    case kStepKontrola:
        ckSkipChk->setVisible(true);
        for (QLabel *label : {laCntZauct, laErrZauct, laWarnZauct})
            label->setText(QStringLiteral("..."));
        laInfoWasErr->clear();
        btKontrolaReport->setVisible(false);
        m_checkFailed = false;
        break;
    case kStepVysledek:
        Layout.bibDalsi->setEnabled(!m_checkFailed);
        (m_checkFailed ? Layout.bibStorno : Layout.bibDalsi)->setDefault(true);
        break;
    case kStepNastaveni:
        edUzavritDo->setText(feDatumDo->text());
        break;
    case kStepZauctovani:
        RunPosting();
        break;
    }
}

bool TfmSSkladyAPruv::NextPage()
{
    switch (m_page) {
    case kStepObdobi:
        m_page = kStepKontrola;
        break;
    case kStepKontrola:
        if (ckSkipChk->isChecked()) {
            m_page = kStepNastaveni;
        } else {
            m_checkFailed = !RunCheck();
            m_page = kStepVysledek;
        }
        break;
    case kStepVysledek:
        m_page = kStepNastaveni;
        break;
    case kStepNastaveni:
        m_page = kStepZauctovani;
        break;
    default:
        FinishPruv(true);
        return false;
    }
    enterStep();
    return true;
}

bool TfmSSkladyAPruv::PrevPage()
{
    if (m_page == kStepObdobi)
        return false;
    m_page = m_page == kStepZauctovani ? kStepNastaveni : kStepObdobi;
    enterStep();
    return true;
}

bool TfmSSkladyAPruv::RunCheck()
{
    ckSkipChk->setVisible(false);
    bool interrupted = false;
    {
        HourglassScope hourglass;
        try {
            m_check = CheckStockPostingA(m_stock, DateOd(), DateDo());
        } catch (const Exception &) {
            m_check = {};
            interrupted = true;
        }
        try {
            WriteStockPostingACheckFiles(*m_stock.dbS(), m_check, DateOd(), DateDo());
        } catch (const Exception &e) {
            ShowErrorMsg(Caption(), e.Message());
        }
    }
    const int errors = int(m_check.Errors.size());
    laCntZauct->setText(QString::number(m_check.Records));
    laErrZauct->setText(QString::number(errors));
    laWarnZauct->setText(QStringLiteral("0"));
    QPalette palette = laInfoWasErr->palette();
    palette.setColor(QPalette::WindowText, errors > 0 || interrupted ? Qt::red : QColor(Qt::black));
    laInfoWasErr->setPalette(palette);
    if (errors > 0)
        laInfoWasErr->setText(QStringLiteral("Kontrolované záznamy Pohybů obsahují chyby.\nUkončete průvodce "
                                             "zaúčtováním a chyby opravte."));
    else if (interrupted)
        laInfoWasErr->setText(QStringLiteral("Kontrola záznamů Pohybů byla přerušena."));
    else
        laInfoWasErr->setText(
            QStringLiteral("Kontrolované záznamy Pohybů jsou bez chyby.\nMůžete pokračovat tlačítkem Další."));
    btKontrolaReport->setVisible(errors > 0);
    return errors == 0;
}

QString TfmSSkladyAPruv::periodText() const
{
    return QStringLiteral("%1 až %2").arg(feDatumOd->text(), feDatumDo->text());
}

void TfmSSkladyAPruv::showFindings()
{
    PreviewStockWizardReport(*m_stock.dbS(), QStringLiteral("ChybyZauctovani.QR2"), QStringLiteral("MsgZauctA"),
                             periodText(), Caption());
}

void TfmSSkladyAPruv::ShowPosting()
{
    PreviewStockWizardReport(*m_stock.dbS(),
                             ckPoSkladech->isChecked() ? QStringLiteral("ZauctovaniA.QR2") : QStringLiteral("ZauctovaniAs.QR2"),
                             QStringLiteral("GroupAQ"), periodText(), Caption());
}

void TfmSSkladyAPruv::protocol(const QString &line, const QColor &color, bool bold)
{
    QTextCharFormat format;
    format.setForeground(color.isValid() ? color : reinfo->palette().color(QPalette::Text));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor cursor(reinfo->document());
    cursor.movePosition(QTextCursor::End);
    if (!reinfo->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
}

bool TfmSSkladyAPruv::RunPosting()
{
    Layout.bibZpet->setEnabled(false);
    Layout.bibStorno->setVisible(false);
    reinfo->clear();
    reinfo->setFocus();
    TStockPostingAOptions options;
    options.From = DateOd();
    options.To = DateDo();
    options.PoDokladech = ckPoDokladech->isChecked();
    options.PoSkladech = ckPoSkladech->isChecked();
    options.Rada = options.PoDokladech ? edRadaDoklady->text().trimmed() : edRadaObdobi->text().trimmed();
    options.UzavritObdobi = ckUzavrit->isChecked();
    if (!IsRadaIntDokl(m_stock.dmL(), options.Rada)) {
        ShowErrorListMsg(QStringLiteral("Chyby v nastavení zaúčtování"),
                         {QStringLiteral("Dokladová řada pro zaúčtování není interní doklad.")});
        Layout.bibZpet->setEnabled(true);
        protocol(QStringLiteral("Chyba vstupních podmínek zaúčtování metodou A"), Qt::red);
        return false;
    }
    protocol(QStringLiteral("Zahájeno zaúčtování metodou A"), {}, true);
    // no window may hold a movement or an operation being edited meanwhile
    for (const char *window : {"TfmSklOper", "TfmSPohyb"})
        if (TForm *open = FindSForm(QLatin1String(window)))
            open->Close();
    Layout.bibDalsi->setEnabled(false);
    btnShowUct->setEnabled(false);
    bool ok = false;
    try {
        // the preview of a run that stops shows no posting rather than the last run's
        WriteStockPostingAGroups(*m_stock.dbS(), {}, options.To);
        HourglassScope hourglass;
        const TStockPostingAResult result =
            RunStockPostingA(m_stock, m_accounting, options, [this](int done, int count) {
                ProgressBar1->setMaximum(count);
                ProgressBar1->setValue(done);
                QCoreApplication::processEvents();
            });
        protocol(QStringLiteral("Počet vytvořených interních dokladů: %1, doklady (%2 - %3)")
                     .arg(result.Documents)
                     .arg(result.First, result.Last));
        protocol(QStringLiteral("Pohyby a skladové operace aktualizovány"));
        protocol(QStringLiteral("Hlavičky skladových operací byly aktualizovány"));
        protocol(QStringLiteral("Zaúčtování metodou A bylo provedeno"), {}, true);
        ok = true;
        try {
            WriteStockPostingAGroups(*m_stock.dbS(), result, options.To);
        } catch (const Exception &e) {
            ShowErrorMsg(Caption(), e.Message());
        }
    } catch (const EAbort &) {
        protocol(QStringLiteral("Zaúčtování metodou A skončilo s chybou: \r\n"), Qt::red);
    } catch (const Exception &e) {
        protocol(QStringLiteral("Zaúčtování metodou A skončilo s chybou: \r\n%1").arg(e.Message()), Qt::red);
    }
    if (!ok)
        Layout.bibZpet->setEnabled(true);
    Layout.bibDalsi->setEnabled(true);
    btnShowUct->setEnabled(true);
    ProgressBar1->setValue(0);
    return ok;
}
