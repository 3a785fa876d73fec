/*
 * Computes the statutory accident insurance premium for a period, shows it, prints it and turns it
 * into a payable. The rate and both rounding settings are edited directly in the payroll
 * parameters, and Calculate reads them from there into CalcZakPoj. The outcome is kept in
 * m_vypocet, which printing, the payable and Finish depend on: without it they do nothing or
 * abort. Printing copies the outcome into a one-row work table, m_tisk, which feeds the report and
 * is dropped before the next print and when the form goes away.
 */
#include "payroll/forms/TfmMZakPoj.h"

#include "payroll/DataModM.h"
#include "payroll/forms/RunWorkTable.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/transfer/PayrollPZDocument.h"

#include "ledger/forms/AccountingForms.h"
#include "ledger/settings/FirmaPageControls.h"
#include "reports/framework/OwnReportTemplates.h"
#include "reports/framework/TfmPreview.h"

#include "data/ProgramFolders.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "platform/db/TFieldDefs.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a box that shows a computed amount. It is read-only, takes no focus and has a grey
// background, so that it does not look like an input and tabbing passes it by.
TFEdit *zakPojShown(const char *name, QWidget *parent)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtFloat);
    edit->SetDisplayFormat(QStringLiteral(",0.00"));
    edit->SetAlignment(Qt::AlignRight);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(palette);
    edit->setMaximumWidth(160);
    return edit;
}

const QString kZakPojSestava = QStringLiteral("MZDY/ZakPoj.QR2");

} // namespace

TfmMZakPoj::TfmMZakPoj(TdmM &dm, QWidget *parent)
    : TfmMObdobiPruv(dm, QStringLiteral("Zpracování výpočtu zákonného pojištění"), 5060, parent)
{
    setObjectName(QStringLiteral("fmMZakPoj"));
    // The three input controls below share this source, so what the user sets lands in the
    // parameter record, where Calculate reads it and Finish posts it.
    TDataSource *par = dm.DataSourceOf(dm.taMParZpr);

    auto *sazba = new QGridLayout;
    sazba->addWidget(new QLabel(QStringLiteral("Sazba"), paObdobi), 0, 0);
    feSazba = new TFDBEdit(paObdobi);
    feSazba->setObjectName(QStringLiteral("feZakPojSazba"));
    feSazba->SetDataField(QStringLiteral("ZakPojSazba"));
    feSazba->SetDataSource(par);
    feSazba->setMaximumWidth(90);
    feSazba->setToolTip(QStringLiteral("Sazba v promilích"));
    sazba->addWidget(feSazba, 0, 1);
    sazba->addWidget(new QLabel(QStringLiteral("‰  (Sazba v promilích)"), paObdobi), 0, 2);
    sazba->setColumnStretch(3, 1);
    ObdobiLayout()->addLayout(sazba);
    auto *zaokr = new QHBoxLayout;
    // The second list holds the stored codes in the order of the captions: 0 rounds up, 1
    // arithmetically, 2 down. Reordering one list without the other would change the meaning of
    // saved parameters.
    rgZpusobZaokr = NewFieldRadio(paObdobi, QStringLiteral("Způsob zaokrouhlení"),
                                  {QStringLiteral("nahoru"), QStringLiteral("aritmeticky"), QStringLiteral("dolů")},
                                  {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                                  QStringLiteral("ZakPojZpZaok"), par);
    // The stored code is a power of ten. With -2 a premium of 123.456 rounded up becomes 123.46;
    // with 0 rounded down it becomes 123.
    rgZaokrouhleni = NewFieldRadio(
        paObdobi, QStringLiteral("Zaokrouhlení zákonného pojištění"),
        {QStringLiteral("na setiny (0,01)"), QStringLiteral("na desetiny (0,1)"), QStringLiteral("na jednotky (1)")},
        {QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0")}, QStringLiteral("ZakPojZaok"), par);
    zaokr->addWidget(rgZpusobZaokr);
    zaokr->addWidget(rgZaokrouhleni);
    ObdobiLayout()->addLayout(zaokr);
    laObdobiHint->setText(QStringLiteral(
        "Nastavte rozhodné období (za uplnynulé kalendářní období) a zaokrouhlení \r\npro zpracování zákonného "
        "pojištění odpovědnosti zaměstnavatele za škodu\r\npři pracovním úrazu nebo nemoci z povolání. \r\nTlačítkem "
        "Další se provede výpočet."));

    auto *shown = new QGridLayout;
    // The edit is passed as a reference to the pointer, so the call fills in the member itself;
    // Calculate and ClearResult use these members later.
    const auto row = [&](int r, const QString &caption, TFEdit *&edit, const char *name) {
        edit = zakPojShown(name, paVyber);
        shown->addWidget(new QLabel(caption, paVyber), r, 0);
        shown->addWidget(edit, r, 1);
    };
    row(0, QStringLiteral("Základ pro výpočet zákonného pojištění"), fedCaZaklad, "fedCaZaklad");
    row(1, QStringLiteral("Sazba pojistného (promile)"), fedCaSazbaZP, "fedCaSazbaZP");
    row(2, QStringLiteral("Zákonné pojistné"), fedCaZakPoj, "fedCaZakPoj");
    row(3, QStringLiteral("Minimální pojistné za kalendářní čtvrtletí"), fedMinPoj, "fedMinPoj");
    shown->setColumnStretch(2, 1);
    VyberLayout()->addLayout(shown);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Tisk"), paVyber);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Přenos do PZ"), paVyber);
    Button2->setObjectName(QStringLiteral("Button2"));
    // PrepareTisk can throw EAbort, and Qt does not support exceptions that leave a slot and run
    // through its event loop, so both handlers are started through RunGuarded.
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button2Click(); }); });
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    VyberLayout()->addLayout(buttons);
    VyberLayout()->addStretch(1);
    laVyberHint->setText(QStringLiteral("Tlačítkem Tisk se vytiskne podklad výpočtu, tlačítkem Přenos do PZ se vytvoří "
                                        "závazek v pohledávkách a závazcích. Tlačítkem Dokončit se zpracované období "
                                        "uloží do parametrů mezd."));
}

// The work table is dropped here as well as in OnPruvDestroy. DropRunWorkTable has to accept an
// empty pointer, since m_tisk stays empty until something is printed.
TfmMZakPoj::~TfmMZakPoj()
{
    DropRunWorkTable(m_tisk);
}

// In May the proposal is January to March. If no quarter can be determined, the period stays
// unchanged.
void TfmMZakPoj::SetDefaultObdobi()
{
    const QDate today = QDate::currentDate();
    QDate od, doDne;
    if (GetPreviousQuarter(today.year(), today.month(), od, doDne))
        SetObdobi(od, doDne);
}

bool TfmMZakPoj::Calculate()
{
    TFTable &par = *m_dm.taMParZpr;
    HourglassScope hourglass;
    // The rate is in per mille, so 4.2 means 0.42 percent. The result carries its own copy of the
    // figures and dates, and printing uses those instead of reading the parameters again.
    m_vypocet = CalcZakPoj(m_dm, DatumOd(), DatumDo(), par.FieldByName(QStringLiteral("ZakPojSazba"))->AsFloat(),
                           par.FieldByName(QStringLiteral("ZakPojZpZaok"))->AsInteger(),
                           par.FieldByName(QStringLiteral("ZakPojZaok"))->AsInteger());
    fedCaZaklad->SetAsFloat(m_vypocet->Zaklad);
    fedCaSazbaZP->SetAsFloat(m_vypocet->Sazba);
    fedCaZakPoj->SetAsFloat(m_vypocet->Pojistne);
    fedMinPoj->SetAsFloat(m_vypocet->MinPojistne);
    return true;
}

// Resetting m_vypocet is what makes HasResult false and disarms Finish, printing and the payable;
// the boxes are emptied with it so that no outdated amounts stay on screen.
void TfmMZakPoj::ClearResult()
{
    m_vypocet.reset();
    for (TFEdit *edit : {fedCaZaklad, fedCaSazbaZP, fedCaZakPoj, fedMinPoj})
        edit->clear();
}

void TfmMZakPoj::OnPruvDestroy()
{
    DropRunWorkTable(m_tisk);
}

// The order counts: without a result nothing is written, and the period's end is stored only after
// the parameters have been posted. A failure at one step skips the later ones and returns false.
bool TfmMZakPoj::Finish()
{
    return m_vypocet && PostParametry() && Zapsat([this] { ZapisLastZakPoj(m_dm, DatumDo()); });
}

std::unique_ptr<TPreparedReport> TfmMZakPoj::PrepareTisk(const QString &reportsDir)
{
    // Without a computation there is nothing to print, so the call ends before an existing work
    // table is touched.
    if (!m_vypocet)
        throw EAbort();
    const TZakPojVypocet &v = *m_vypocet;
    try {
        // The table of an earlier print goes first, so the new one holds just the row of the
        // current computation.
        DropRunWorkTable(m_tisk);
        m_tisk = CreateRunWorkTable(m_dm, QStringLiteral("ZakPoj"), [](TFieldDefs &defs) {
            defs.Add(QStringLiteral("Zaklad"), ftFloat);
            defs.Add(QStringLiteral("SazbaPoj"), ftFloat);
            defs.Add(QStringLiteral("Pojistne"), ftFloat);
            defs.Add(QStringLiteral("MinPojistne"), ftFloat);
            defs.Add(QStringLiteral("ZaokrouhleniM"), ftString, 40);
            defs.Add(QStringLiteral("ZpusZaokr"), ftString, 40);
            defs.Add(QStringLiteral("DatumOd"), ftDate);
            defs.Add(QStringLiteral("DatumDo"), ftDate);
        });
        TFTable &t = *m_tisk;
        t.Append();
        t.FieldByName(QStringLiteral("Zaklad"))->SetValue(v.Zaklad);
        t.FieldByName(QStringLiteral("SazbaPoj"))->SetValue(v.Sazba);
        t.FieldByName(QStringLiteral("Pojistne"))->SetValue(v.Pojistne);
        t.FieldByName(QStringLiteral("MinPojistne"))->SetValue(v.MinPojistne);
        // The two rounding codes are stored as readable names, because the sheet is to show words
        // and not numbers.
        t.FieldByName(QStringLiteral("ZaokrouhleniM"))->SetValue(GetZaokrouhleniRadNazev(v.Zaokrouhleni));
        t.FieldByName(QStringLiteral("ZpusZaokr"))->SetValue(ZakPojZpusobNazev(v.ZpusobZaokrouhleni));
        t.FieldByName(QStringLiteral("DatumOd"))->SetValue(v.DatumOd);
        t.FieldByName(QStringLiteral("DatumDo"))->SetValue(v.DatumDo);
        t.Post();
    } catch (const EAbort &) {
        // An abort is passed on as it is; the handler below would show an error message for it.
        throw;
    } catch (const Exception &e) {
        // an empty sheet would look like a premium of nothing
        ShowErrorMsg(Caption(), QStringLiteral("Podklad pro tisk zákonného pojištění nelze zapsat.\n") + e.Message());
        throw EAbort();
    }
    // Loading the template lies outside the try block, so a failure here is not reported as a
    // failure to write the data.
    TReport report = LoadOwnReportTemplate(reportsDir, kZakPojSestava, QStringLiteral(":/payroll"));
    TReportEngine engine;
    // The engine gets a bare pointer while m_tisk keeps ownership, so the table must live at least
    // until Prepare has returned.
    engine.SetDataSet(QStringLiteral("ZakPoj"), m_tisk.get());
    return engine.Prepare(report);
}

void TfmMZakPoj::Button1Click()
{
    HourglassScope hourglass;
    OpenPreviewWindow()->ShowReport(PrepareTisk(GetSestavyDir()));
}

// Returns silently when nothing has been computed or when OpenCPZAllSeries reports failure. The
// payable is created from the premium; the minimum shown beside it is not passed on.
void TfmMZakPoj::Button2Click()
{
    if (!m_vypocet || !OpenCPZAllSeries())
        return;
    CreateZakPojPZ(m_dm, m_vypocet->Pojistne);
}
