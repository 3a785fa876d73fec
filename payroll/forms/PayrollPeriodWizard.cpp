/*
 * Runs a two-page wizard whose first page takes two dates and whose second shows what a derived
 * class computed from them. StartPruv resets both pages, NextPage checks the dates, stores pending
 * parameters and calls Calculate, and a further NextPage calls Finish. m_page decides what the
 * buttons do, so it is set before showPage, which refreshes them. Derived classes supply the
 * period, the calculation and the writing, and can use WithProgress and Zapsat for these.
 */
#include "payroll/forms/PayrollPeriodWizard.h"

#include "payroll/DataModM.h"
#include "payroll/periods/PeriodAverages.h"

#include "data/PostingRoutines.h"
#include "data/ProgramFolders.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TFieldDefs.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum
{
    kPageObdobi,
    kPageVyber
};

TFEdit *obdobiDateEdit(const char *name, QWidget *parent)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtDate);
    edit->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    edit->setMaximumWidth(110);
    return edit;
}

QLabel *obdobiHint(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TfmMObdobiPruv::TfmMObdobiPruv(TdmM &dm, const QString &caption, int accessEntity, QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_dm(dm)
    , m_accessEntity(accessEntity)
{
    SetCaption(caption);
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    paObdobi = new QWidget(Notebook1);
    paObdobi->setObjectName(QStringLiteral("Obdobi"));
    m_obdobiLayout = new QVBoxLayout(paObdobi);
    auto *title = new QLabel(QStringLiteral("Rozhodné období"), paObdobi);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_obdobiLayout->addWidget(title);
    auto *dates = new QGridLayout;
    feDatumOd = obdobiDateEdit("feDatumOd", paObdobi);
    feDatumDo = obdobiDateEdit("feDatumDo", paObdobi);
    dates->addWidget(new QLabel(QStringLiteral("Od"), paObdobi), 0, 0);
    dates->addWidget(feDatumOd, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("do"), paObdobi), 0, 2);
    dates->addWidget(feDatumDo, 0, 3);
    dates->setColumnStretch(4, 1);
    m_obdobiLayout->addLayout(dates);
    // Only created here: StartPruv puts the hint and the progress bar into the layout, after a
    // derived constructor had its chance to add controls below the dates.
    laObdobiHint = obdobiHint("laObdobiHint", paObdobi);
    ProgressBar1 = new QProgressBar(paObdobi);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    Notebook1->addWidget(paObdobi);

    paVyber = new QWidget(Notebook1);
    paVyber->setObjectName(QStringLiteral("Vyber"));
    m_vyberLayout = new QVBoxLayout(paVyber);
    laVyberHint = obdobiHint("laVyberHint", paVyber);
    Notebook1->addWidget(paVyber);

    for (TFEdit *edit : {feDatumOd, feDatumDo}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { datesChanged(); });
        edit->installEventFilter(this);
    }
    resize(640, 460);
}

TfmMObdobiPruv::~TfmMObdobiPruv() = default;

void TfmMObdobiPruv::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(m_accessEntity));
}

QDate TfmMObdobiPruv::DatumOd() const
{
    return feDatumOd->IsDateValid() ? feDatumOd->GetAsDate() : QDate();
}

QDate TfmMObdobiPruv::DatumDo() const
{
    return feDatumDo->IsDateValid() ? feDatumDo->GetAsDate() : QDate();
}

void TfmMObdobiPruv::SetObdobi(const QDate &od, const QDate &doDne)
{
    feDatumOd->SetAsDate(od);
    feDatumDo->SetAsDate(doDne);
}

// Serves the first start and each restart after a company switch. The indexOf test lets the hints
// and the progress bar into the layouts only once, since a second pass would add another stretch.
// SetDefaultObdobi may still run with the old m_page; the button state is settled by showPage at
// the end.
void TfmMObdobiPruv::StartPruv()
{
    // the page's own controls go below the dates, the hint and the progress at the end
    if (m_obdobiLayout->indexOf(laObdobiHint) < 0) {
        m_obdobiLayout->addStretch(1);
        m_obdobiLayout->addWidget(laObdobiHint);
        m_obdobiLayout->addWidget(ProgressBar1);
        m_vyberLayout->addWidget(laVyberHint);
    }
    ClearResult();
    SetDefaultObdobi();
    m_page = kPageObdobi;
    m_lastPage = kPageVyber;
    m_counter = 0;
    showPage();
}

void TfmMObdobiPruv::showPage()
{
    Notebook1->setCurrentIndex(m_page);
    UpdateButtons();
}

// On the first page the dates decide whether Next is enabled, on the second HasResult does. Cancel
// shows only on the first page and Back works only on the second.
void TfmMObdobiPruv::UpdateButtons()
{
    SetNextCaption(m_page == kPageVyber);
    Layout.bibZpet->setEnabled(m_page == kPageVyber);
    Layout.bibStorno->setVisible(m_page == kPageObdobi);
    if (m_page == kPageObdobi)
        datesChanged();
    else
        Layout.bibDalsi->setEnabled(HasResult());
}

// Called for each change of either date, also one made by SetObdobi. It asks only that both dates
// are valid; whether they form a period is checked by NextPage. The page test keeps a date change
// from enabling Next over the verdict of HasResult.
void TfmMObdobiPruv::datesChanged()
{
    if (m_page != kPageObdobi)
        return;
    const QDate od = DatumOd(), doDne = DatumDo();
    Layout.bibDalsi->setEnabled(od.isValid() && doDne.isValid());
}

// Qt sends FocusOut before FocusIn, so going back from the end date to the start date first sets
// the default button and then clears it.
bool TfmMObdobiPruv::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the end date computes; in the start date it only moves on
    if (event->type() == QEvent::FocusIn && watched == feDatumOd)
        Layout.bibDalsi->setDefault(false);
    else if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched == feDatumDo)
        Layout.bibDalsi->setDefault(true);
    return TfmAbsMdiPruv::eventFilter(watched, event);
}

bool TfmMObdobiPruv::PostParametry()
{
    // A table that is closed or not being edited has nothing to store, which counts as success.
    TFTable &par = *m_dm.taMParZpr;
    if (!par.Active() || (par.State() != dsEdit && par.State() != dsInsert))
        return true;
    return Zapsat([&par] { PostWithoutConfirm(par); });
}

bool TfmMObdobiPruv::Zapsat(const std::function<void()> &write)
{
    // EAbort is caught first and ends without a box; another Exception shows its message. Both
    // give false, so the caller stays where it is.
    try {
        write();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
        return false;
    }
}

bool TfmMObdobiPruv::NextPage()
{
    // On the last page false is returned even after a successful Finish, because no page follows;
    // FinishPruv has ended the wizard by then.
    if (m_page == kPageVyber) {
        if (!Finish())
            return false;
        FinishPruv(true);
        return false;
    }
    const QString chyba = CheckRozhodneObdobi(DatumOd(), DatumDo());
    if (!chyba.isEmpty()) {
        ShowErrorMsg(Caption(), chyba);
        return false;
    }
    // Pending parameters are stored before the check for unsaved records and before Calculate, so
    // the calculation does not run beside an unfinished edit.
    if (!PostParametry() || m_dm.CheckUnsavedMzdyTables())
        return false;
    // The old result goes before the new calculation, so a failed one leaves no result of an
    // earlier period behind.
    ClearResult();
    if (!Calculate())
        return false;
    m_page = kPageVyber;
    showPage();
    return true;
}

bool TfmMObdobiPruv::PrevPage()
{
    if (m_page == kPageObdobi)
        return false;
    m_page = kPageObdobi;
    showPage();
    return true;
}

void TfmMObdobiPruv::WithProgress(const std::function<void(const std::function<void(int, int)> &)> &body)
{
    HourglassScope hourglass;
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    // Next is disabled for the run, and hide enables it again on success and on an exception
    // alike. After a successful Calculate, NextPage sets the button once more through showPage.
    Layout.bibDalsi->setEnabled(false);
    const auto hide = [this] {
        ProgressBar1->setVisible(false);
        Layout.bibDalsi->setEnabled(true);
    };
    try {
        body([this](int done, int count) {
            // The maximum goes first because QProgressBar ignores a value above its range: step
            // 150 of 300 would be lost while the default maximum of 100 stood.
            ProgressBar1->setMaximum(count);
            ProgressBar1->setValue(done);
            // Repaints the bar while mouse and keyboard input waits, so the user cannot start
            // anything in the middle of the calculation.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        hide();
        throw;
    }
    hide();
}

void TfmMObdobiPruv::OnFirmaChanged()
{
    // a period and a result of another company mean nothing here
    if (!m_dm.IsConnected())
        Close();
    else
        StartPruv();
}
