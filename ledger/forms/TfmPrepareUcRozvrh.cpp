#include "ledger/forms/TfmPrepareUcRozvrh.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/WorkRozvrh.h"

#include "app/QFMain.h"

#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const kMonths[12] = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                 "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
const char *const kQuarters[4] = {"I.", "II.", "III.", "IV."};

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

QDate firmaDate(TFTable &firma, const char *field)
{
    const TField *f = firma.FieldByName(QString::fromLatin1(field));
    return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

} // namespace

TfmPrepareUcRozvrh::TfmPrepareUcRozvrh(TdmC &dm, bool autoMode, const QString &journalFilter, QWidget *parent)
    : TfmAbsDialog(parent)
    , m_dm(dm)
    , m_auto(autoMode)
    , m_filter(journalFilter)
{
    setObjectName(QStringLiteral("fmPrepareUcRozvrh"));
    SetCaption(QStringLiteral("Aktualizace stavu účtů"));
    TFTable &firma = *dm.dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    m_trackedFrom = firmaDate(firma, "SledovaneObdobiOd");
    m_trackedTo = firmaDate(firma, "SledovaneObdobiDo");

    laZadejte = new QLabel(QStringLiteral("&Zadejte období pro přepočet obratů a zůstatků účtů"), ClientArea());
    laProbiha = new QLabel(QStringLiteral("Probíhá přepočet obratů a zůstatků účtů za období"), ClientArea());
    feDatumOd = dateEdit(ClientArea(), "feDatumOd");
    feDatumDo = dateEdit(ClientArea(), "feDatumDo");
    laZadejte->setBuddy(feDatumOd);
    auto *dates = new QHBoxLayout;
    dates->addWidget(feDatumOd);
    dates->addWidget(new QLabel(QStringLiteral("-"), ClientArea()));
    dates->addWidget(feDatumDo);
    dates->addStretch();

    paMiddle = new QWidget(ClientArea());
    paMiddle->setObjectName(QStringLiteral("paMiddle"));
    laSledovaneObdobi = new QLabel(paMiddle);
    const QLocale cs(QLocale::Czech);
    if (m_trackedFrom.isValid() && m_trackedTo.isValid())
        laSledovaneObdobi->setText(QStringLiteral("Účtový rozvrh nyní obsahuje data \r\nza období %1 - %2")
                                       .arg(m_trackedFrom.toString(QStringLiteral("dd.MM.yyyy")),
                                            m_trackedTo.toString(QStringLiteral("dd.MM.yyyy"))));
    else
        laSledovaneObdobi->hide();
    ckUseCurrentUcRozvrh =
        new QCheckBox(QStringLiteral("&Použít aktuální hodnoty účtového rozvrhu bez přepočtu"), paMiddle);
    auto *months = new QGroupBox(QStringLiteral("měsíc"), paMiddle);
    auto *monthGrid = new QGridLayout(months);
    for (int m = 0; m < 12; ++m) {
        auto *rb = new QRadioButton(QString::fromUtf8(kMonths[m]), months);
        rb->setAutoExclusive(false);
        monthGrid->addWidget(rb, m % 6, m / 6);
        connect(rb, &QRadioButton::clicked, this, [this, m] {
            const int year = feDatumOd->date().year();
            const QDate first(year, m + 1, 1);
            setPeriodGuarded(first, first.addMonths(1).addDays(-1));
        });
        rbMesic << rb;
    }
    auto *quarters = new QGroupBox(QString::fromUtf8("čtvrtletí"), paMiddle);
    auto *quarterBox = new QVBoxLayout(quarters);
    for (int q = 0; q < 4; ++q) {
        auto *rb = new QRadioButton(QString::fromLatin1(kQuarters[q]), quarters);
        rb->setAutoExclusive(false);
        quarterBox->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this, q] {
            const int year = feDatumOd->date().year();
            const QDate first(year, q * 3 + 1, 1);
            setPeriodGuarded(first, first.addMonths(3).addDays(-1));
        });
        rbCtvrtleti << rb;
    }
    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(months);
    buttonsRow->addWidget(quarters);
    auto *middle = new QVBoxLayout(paMiddle);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(laSledovaneObdobi);
    middle->addWidget(ckUseCurrentUcRozvrh);
    middle->addLayout(buttonsRow);

    ProgressBar1 = new QProgressBar(ClientArea());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    DefaultButton = btOK;
    CancelButton = btStorno;
    disconnect(btOK, nullptr, this, nullptr);
    connect(btOK, &QPushButton::clicked, this, [this] { Start(); });

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(laZadejte);
    layout->addWidget(laProbiha);
    layout->addLayout(dates);
    layout->addWidget(paMiddle);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons.Row);

    feDatumOd->installEventFilter(this);
    feDatumDo->installEventFilter(this);
    connect(feDatumOd, &QDateEdit::dateChanged, this, [this] { periodChanged(); });
    connect(feDatumDo, &QDateEdit::dateChanged, this, [this] { periodChanged(); });
    connect(ckUseCurrentUcRozvrh, &QCheckBox::toggled, this, [this] { updateControls(); });

    const QDate today = QDate::currentDate();
    SetPeriod(m_trackedFrom.isValid() && m_trackedTo.isValid() ? m_trackedFrom : QDate(today.year(), 1, 1),
              m_trackedFrom.isValid() && m_trackedTo.isValid() ? m_trackedTo : QDate(today.year(), 12, 31));
    if (m_auto)
        paMiddle->hide();
    loadSettings();
    updateControls();
}

TfmPrepareUcRozvrh::~TfmPrepareUcRozvrh() = default;

void DefaultBalancesPeriod(const QDate &today, bool quarterly, QDate &from, QDate &to)
{
    const int months = quarterly ? 3 : 1;
    const QDate current(today.year(), quarterly ? (today.month() - 1) / 3 * 3 + 1 : today.month(), 1);
    from = current.addMonths(-months);
    to = current.addDays(-1);
}

namespace {
const QString kBalancesDialogSection = QStringLiteral("PrepareUcRozvrh");
}

QString TfmPrepareUcRozvrh::settingsFile() const
{
    // The file of the other windows' settings; a user not logged on keeps none.
    return CurrentUser().LoggedOn() ? CurrentUser().GetIniFileName() : QString();
}

void TfmPrepareUcRozvrh::loadSettings()
{
    const QString file = settingsFile();
    if (file.isEmpty())
        return;
    const TExIniFile ini(file);
    // The edits hold the default period already: the tracked one, or the current year.
    setPeriodGuarded(ini.ReadDate(kBalancesDialogSection, QStringLiteral("feDatumOd"), DateFrom()),
                     ini.ReadDate(kBalancesDialogSection, QStringLiteral("feDatumDo"), DateTo()));
    ckUseCurrentUcRozvrh->setChecked(
        ini.ReadBool(kBalancesDialogSection, QStringLiteral("ckUseCurrentUcRozvrh"), false));
}

void TfmPrepareUcRozvrh::saveSettings()
{
    const QString file = settingsFile();
    // The automatic mode's period is its caller's, not the user's pick.
    if (file.isEmpty() || m_auto)
        return;
    TExIniFile ini(file);
    ini.WriteDate(kBalancesDialogSection, QStringLiteral("feDatumOd"), DateFrom());
    ini.WriteDate(kBalancesDialogSection, QStringLiteral("feDatumDo"), DateTo());
    ini.WriteBool(kBalancesDialogSection, QStringLiteral("ckUseCurrentUcRozvrh"), ckUseCurrentUcRozvrh->isChecked());
    ini.UpdateFile();
}

void TfmPrepareUcRozvrh::OnDestroy()
{
    TfmAbsDialog::OnDestroy();
    try {
        saveSettings();
    } catch (const Exception &) {
        // closing the dialog never fails on its settings
    }
}

bool TfmPrepareUcRozvrh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == feDatumOd || watched == feDatumDo)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shiftF4 = key->key() == Qt::Key_F4 && (key->modifiers() & Qt::ShiftModifier);
        if ((key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) || shiftF4) {
            proposeDefault(static_cast<QDateEdit *>(watched));
            return true;
        }
    }
    return TfmAbsDialog::eventFilter(watched, event);
}

void TfmPrepareUcRozvrh::proposeDefault(QDateEdit *edit)
{
    const TBoFirma *firma = m_dm.Company().OpenFirma();
    QDate from, to;
    DefaultBalancesPeriod(QDate::currentDate(), firma && firma->CtvrtletniPlatceDPH, from, to);
    edit->setDate(edit == feDatumOd ? from : to);
}

void TfmPrepareUcRozvrh::SetPeriod(const QDate &from, const QDate &to)
{
    setPeriodGuarded(from, to);
    if (m_auto) // the stored figures serve when they are of exactly this period
        ckUseCurrentUcRozvrh->setChecked(m_filter.isEmpty() && from == m_trackedFrom && to == m_trackedTo);
}

QDate TfmPrepareUcRozvrh::DateFrom() const
{
    return feDatumOd->date();
}

QDate TfmPrepareUcRozvrh::DateTo() const
{
    return feDatumDo->date();
}

std::unique_ptr<TFTable> TfmPrepareUcRozvrh::TakeBalances()
{
    return std::move(m_balances);
}

void TfmPrepareUcRozvrh::setPeriodGuarded(const QDate &from, const QDate &to)
{
    m_guard = true;
    if (from.isValid())
        feDatumOd->setDate(from);
    if (to.isValid())
        feDatumDo->setDate(to);
    m_guard = false;
    periodChanged();
}

void TfmPrepareUcRozvrh::periodChanged()
{
    if (m_guard)
        return;
    const QDate from = feDatumOd->date();
    const QDate to = feDatumDo->date();
    for (int m = 0; m < 12; ++m) {
        const QDate first(from.year(), m + 1, 1);
        rbMesic[m]->setChecked(from == first && to == first.addMonths(1).addDays(-1));
    }
    for (int q = 0; q < 4; ++q) {
        const QDate first(from.year(), q * 3 + 1, 1);
        rbCtvrtleti[q]->setChecked(from == first && to == first.addMonths(3).addDays(-1));
    }
    updateControls();
}

void TfmPrepareUcRozvrh::updateControls()
{
    laZadejte->setVisible(!m_auto && !m_running);
    laProbiha->setVisible(m_auto || m_running);
    const bool periodFree = !m_auto && !ckUseCurrentUcRozvrh->isChecked() && !m_running;
    feDatumOd->setEnabled(periodFree);
    feDatumDo->setEnabled(periodFree);
    for (QRadioButton *rb : rbMesic + rbCtvrtleti)
        rb->setEnabled(periodFree);
    ckUseCurrentUcRozvrh->setEnabled(!m_running);
    btOK->setVisible(!m_auto);
    btOK->setEnabled(!m_running && (ckUseCurrentUcRozvrh->isChecked() || feDatumDo->date() >= feDatumOd->date()));
}

void TfmPrepareUcRozvrh::OnShow()
{
    if (const QWidget *main = MainForm()) {
        const QRect area = main->frameGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    if (m_auto)
        QTimer::singleShot(0, this, [this] { Start(); });
}

void TfmPrepareUcRozvrh::Start()
{
    if (m_running)
        return;
    m_running = true;
    updateControls();
    QCoreApplication::processEvents();
    m_balances = BuildWRozvrh(m_dm, ckUseCurrentUcRozvrh->isChecked(), m_filter, DateFrom(), DateTo(),
                              [this](int position, int maximum, bool &cancel) {
                                  if (position < 0) {
                                      ProgressBar1->setRange(0, maximum);
                                      ProgressBar1->setValue(0);
                                  } else {
                                      ProgressBar1->setValue(position);
                                  }
                                  cancel = m_cancel;
                              });
    m_running = false;
    SetModalResult(m_cancel || !m_balances ? mrCancel : mrOk);
}

void TfmPrepareUcRozvrh::OnCloseQuery(bool &canClose)
{
    if (!m_running)
        return;
    canClose = false;
    if (m_cancelAsked) {
        ShowWarningMsg(Caption(), QStringLiteral("Prosím vyčkejte"));
        return;
    }
    if (ShowQuestionMsg(
            Caption(),
            QStringLiteral("Probíhá přepočet stavu účtů účetního rozvrhu.\nOpravdu chcete výpočet přerušit?"),
            MB_YESNO | MB_DEFBUTTON2) == IDYES) {
        m_cancelAsked = true;
        m_cancel = true;
    }
}

std::unique_ptr<TFTable> PrepareUcRozvrhDlg(TdmC &dm, QDate &dateFrom, QDate &dateTo, bool autoMode,
                                            const QString &journalFilter)
{
    FormPtr<TfmPrepareUcRozvrh> form = TForm::Create<TfmPrepareUcRozvrh>(dm, autoMode, journalFilter);
    form->SetPeriod(dateFrom, dateTo);
    if (form->ShowModal() != mrOk)
        return nullptr;
    dateFrom = form->DateFrom();
    dateTo = form->DateTo();
    return form->TakeBalances();
}
