#include "ledger/forms/TfmCSledovaneObdobi.h"

#include "ledger/DataModL.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/posting/TrackedPeriod.h"
#include "ledger/settings/ObdobiChoice.h"

#include "app/QFMain.h"
#include "app/dataforms/QFAbsDb.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString DialogCaption = QStringLiteral("Sledované období");

QDate quarterStart(int year, int quarter)
{
    return QDate(year, 3 * (quarter - 1) + 1, 1);
}

QDate quarterEnd(int year, int quarter)
{
    return quarterStart(year, quarter).addMonths(3).addDays(-1);
}

// The quarter the period is exactly, in the year of its start; 0 for none.
int quarterOf(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    for (int quarter = 1; quarter <= 4; ++quarter)
        if (from == quarterStart(from.year(), quarter) && to == quarterEnd(from.year(), quarter))
            return quarter;
    return 0;
}

QRadioButton *newButton(QWidget *parent, const QString &name, const QString &text, int tag)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    return button;
}

QDate firmaDate(TdmL &dm, const char *field)
{
    const TFTable *firma = dm.taFirma;
    const TField *f =
        firma && firma->Active() && !firma->IsEmpty() ? firma->FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

} // namespace

TfmCSledovaneObdobi::TfmCSledovaneObdobi(TdmL &dm, QWidget *parent)
    : TfmAbs(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCSledovaneObdobi"));
    SetCaption(DialogCaption);
    QWidget *client = ClientArea();
    auto *layout = new QVBoxLayout(client);

    auto *dates = new QHBoxLayout;
    feSledovaneObdobiOd = new TFEdit(client);
    feSledovaneObdobiOd->setObjectName(QStringLiteral("feSledovaneObdobiOd"));
    feSledovaneObdobiDo = new TFEdit(client);
    feSledovaneObdobiDo->setObjectName(QStringLiteral("feSledovaneObdobiDo"));
    for (TFEdit *edit : {feSledovaneObdobiOd, feSledovaneObdobiDo}) {
        edit->SetEditValueType(evtDate);
        edit->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
    auto *odLabel = new QLabel(QStringLiteral("&Od"), client);
    odLabel->setBuddy(feSledovaneObdobiOd);
    auto *doLabel = new QLabel(QStringLiteral("&Do"), client);
    doLabel->setBuddy(feSledovaneObdobiDo);
    dates->addWidget(odLabel);
    dates->addWidget(feSledovaneObdobiOd);
    dates->addWidget(doLabel);
    dates->addWidget(feSledovaneObdobiDo);
    dates->addStretch(1);
    layout->addLayout(dates);

    auto *choices = new QGroupBox(client);
    auto *grid = new QGridLayout(choices);
    static const char *const Months[] = {"&leden",    "&únor",  "&březen", "&duben", "&květen",   "&červen",
                                         "č&ervenec", "&srpen", "z&áří",   "&říjen", "&listopad", "&prosinec"};
    for (int month = 1; month <= 12; ++month) {
        QRadioButton *button =
            newButton(choices, QStringLiteral("rb%1").arg(month), QString::fromUtf8(Months[month - 1]), month);
        rbMesic.append(button);
        grid->addWidget(button, (month - 1) % 3, (month - 1) / 3);
        connect(button, &QRadioButton::clicked, this, [this, month] { ChooseMonth(month, QDate::currentDate()); });
    }
    static const char *const Quarters[] = {"I.", "II.", "III.", "IV."};
    for (int quarter = 1; quarter <= 4; ++quarter) {
        QRadioButton *button = newButton(choices, QStringLiteral("rbQ%1").arg(quarter),
                                         QString::fromLatin1(Quarters[quarter - 1]), quarter);
        rbKvartal.append(button);
        grid->addWidget(button, 3, quarter - 1);
        connect(button, &QRadioButton::clicked, this,
                [this, quarter] { ChooseQuarter(quarter, QDate::currentDate()); });
    }
    rbRok = newButton(choices, QStringLiteral("rbRok"), QStringLiteral("&celý rok"), 0);
    rbNeomezene = newButton(choices, QStringLiteral("rbNeomezene"), QStringLiteral("&neomezené období"), 0);
    grid->addWidget(rbRok, 4, 0, 1, 2);
    grid->addWidget(rbNeomezene, 4, 2, 1, 2);
    connect(rbRok, &QRadioButton::clicked, this, [this] { ChooseRok(QDate::currentDate()); });
    connect(rbNeomezene, &QRadioButton::clicked, this, &TfmCSledovaneObdobi::ChooseNeomezene);
    layout->addWidget(choices);

    laProgresBar = new QLabel(client);
    laProgresBar->setObjectName(QStringLiteral("laProgresBar"));
    laProgresBar->hide();
    pbPrepocet = new QProgressBar(client);
    pbPrepocet->setObjectName(QStringLiteral("pbPrepocet"));
    pbPrepocet->setValue(0);
    layout->addWidget(laProgresBar);
    layout->addWidget(pbPrepocet);

    auto *buttons = new QHBoxLayout;
    btNastavit = new QPushButton(QStringLiteral("&Nastavit"), client);
    btNastavit->setObjectName(QStringLiteral("btNastavit"));
    btNastavit->setDefault(true);
    btZavrit = new QPushButton(QStringLiteral("&Zavřít"), client);
    btZavrit->setObjectName(QStringLiteral("btZavrit"));
    buttons->addStretch(1);
    buttons->addWidget(btNastavit);
    buttons->addWidget(btZavrit);
    layout->addLayout(buttons);
    connect(btNastavit, &QPushButton::clicked, this, &TfmCSledovaneObdobi::Nastavit);
    connect(btZavrit, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    for (TFEdit *edit : {feSledovaneObdobiOd, feSledovaneObdobiDo})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                MatchButtons();
        });
    // Enter in the end date goes on to the button that sets the period.
    connect(feSledovaneObdobiDo, &QLineEdit::returnPressed, btNastavit, qOverload<>(&QWidget::setFocus));
    LoadDates();
}

void TfmCSledovaneObdobi::OnShow()
{
    TfmAbs::OnShow();
    feSledovaneObdobiOd->setFocus();
}

QDate TfmCSledovaneObdobi::DateOd() const
{
    return feSledovaneObdobiOd->GetAsDate();
}

QDate TfmCSledovaneObdobi::DateDo() const
{
    return feSledovaneObdobiDo->GetAsDate();
}

void TfmCSledovaneObdobi::setDates(const QDate &from, const QDate &to)
{
    m_filling = true;
    const auto done = qScopeGuard([this] { m_filling = false; });
    for (auto [edit, date] : {std::pair{feSledovaneObdobiOd, from}, std::pair{feSledovaneObdobiDo, to}}) {
        if (date.isValid())
            edit->SetAsDate(date);
        else
            edit->clear();
    }
}

void TfmCSledovaneObdobi::LoadDates()
{
    setDates(firmaDate(m_dm, "SledovaneObdobiOd"), firmaDate(m_dm, "SledovaneObdobiDo"));
    MatchButtons();
}

QRadioButton *TfmCSledovaneObdobi::CheckedButton() const
{
    QList<QRadioButton *> all = rbMesic + rbKvartal;
    all << rbRok << rbNeomezene;
    for (QRadioButton *button : std::as_const(all))
        if (button->isChecked())
            return button;
    return nullptr;
}

void TfmCSledovaneObdobi::MatchButtons()
{
    const QDate from = DateOd();
    const QDate to = DateDo();
    // A typed text that is no date counts as not set only when the edit is empty.
    const bool odSet = !feSledovaneObdobiOd->text().trimmed().isEmpty();
    const bool doSet = !feSledovaneObdobiDo->text().trimmed().isEmpty();
    QRadioButton *match = nullptr;
    if (!odSet && !doSet) {
        match = rbNeomezene;
    } else if (from.isValid() && to.isValid()) {
        const int choice = ObdobiChoice::Of(from, to);
        if (choice >= 1 && choice <= 12)
            match = rbMesic.at(choice - 1);
        else if (choice == ObdobiChoice::Rok)
            match = rbRok;
        else if (const int quarter = quarterOf(from, to))
            match = rbKvartal.at(quarter - 1);
    }
    QList<QRadioButton *> all = rbMesic + rbKvartal;
    all << rbRok << rbNeomezene;
    for (QRadioButton *button : std::as_const(all)) {
        // Exclusive buttons cannot all be unchecked; the group is released while they are set.
        button->setAutoExclusive(false);
        button->setChecked(button == match);
        button->setAutoExclusive(true);
    }
}

void TfmCSledovaneObdobi::ChooseMonth(int month, const QDate &today)
{
    QDate from;
    QDate to;
    ObdobiChoice::Period(month, today, from, to);
    setDates(from, to);
}

void TfmCSledovaneObdobi::ChooseQuarter(int quarter, const QDate &today)
{
    const QDate start = DateOd();
    const int year = start.isValid() ? start.year() : today.year();
    setDates(quarterStart(year, quarter), quarterEnd(year, quarter));
    MatchButtons();
}

void TfmCSledovaneObdobi::ChooseRok(const QDate &today)
{
    setDates(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

void TfmCSledovaneObdobi::ChooseNeomezene()
{
    setDates(QDate(), QDate());
}

void TfmCSledovaneObdobi::refreshLists()
{
    for (TFTable *table : {m_dm.taFirma, m_dm.taRozvrh, m_dm.taSloupce, m_dm.taDruhy})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
    // The tracked period is a company setting: the windows and the data modules that show or keep it
    // hear of its change (the kinds of posting and the chart show their totals anew).
    if (TfmMain *main = MainForm())
        main->NotifyFirmaSettingsChanged();
}

bool TfmCSledovaneObdobi::Nastavit()
{
    if (!IsFirmaOpen() || !m_dm.dbS())
        return false;
    laProgresBar->clear();
    laProgresBar->show();
    laProgresBar->setText(QStringLiteral("Aktualizace součtových údajů ..."));
    bool stored = false;
    try {
        HourglassScope hourglass;
        TPostingSettings settings = LoadPostingSettings(m_dm.Company(), *m_dm.dbS());
        stored = SetSledovaneObdobi(*m_dm.dbS(), settings, DateOd(), DateDo());
    } catch (const EAbort &) {
        laProgresBar->clear();
        return false;
    } catch (const Exception &e) {
        laProgresBar->clear();
        ShowErrorMsg(DialogCaption, e.Message());
        return false;
    }
    if (!stored) {
        // The period and the totals stay as they were: nothing is reported as set.
        laProgresBar->clear();
        ShowErrorMsg(DialogCaption,
                     QStringLiteral("Nelze připravit tabulky pro údržbu aditivních vazeb, příčinou může být "
                                    "zablokování záznamu jiným uživatelem nebo jinou úlohou. Zkuste ukončit "
                                    "program a spustit znovu."));
        return false;
    }
    pbPrepocet->setValue(pbPrepocet->maximum());
    refreshLists();
    laProgresBar->setText(QStringLiteral("Sledované období bylo nastaveno"));
    ShowInfoMsg(DialogCaption, QStringLiteral("Sledované období bylo nastaveno"));
    SetModalResult(mrOk);
    return true;
}

void ShowSledovaneObdobi()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Sledované období nelze nastavit, není otevřena žádná firma."));
    FormPtr<TfmCSledovaneObdobi> dialog = TForm::Create<TfmCSledovaneObdobi>(*dm);
    dialog->ShowModal();
}

void AddSledovaneObdobiCommands(TfmAbsDb &form)
{
    QObject::connect(form.StatusBar1, &TPanelStatusBar::panelDoubleClicked, &form, [](int panel) {
        if (panel >= 2)
            ShowSledovaneObdobi();
    });
    form.AddFunction(QStringLiteral("&Nastavit sledované období"), [] { ShowSledovaneObdobi(); })
        ->setStatusTip(QStringLiteral("Otevře dialog pro nastavení sledovaného období"));
}
