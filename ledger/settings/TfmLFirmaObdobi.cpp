#include "ledger/settings/TfmLFirmaObdobi.h"

#include "ledger/DataModL.h"
#include "ledger/settings/ObdobiChoice.h"

#include "app/AgendaRegistry.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TrackedPeriodDialog = QStringLiteral("TfmCSledovaneObdobi");

// Tells the page when the company record changes under the processed-period edits.
class TObdobiLink : public TDataLink
{
public:
    explicit TObdobiLink(TfmLFirmaObdobi &page)
        : m_page(page)
    {}

protected:
    void RecordChanged(TField *) override { m_page.UpdateQuickChoice(); }
    void ActiveChanged() override { m_page.UpdateQuickChoice(); }

private:
    TfmLFirmaObdobi &m_page;
};

TFDBEdit *NewDateEdit(QWidget *parent, const QString &name, const QString &field)
{
    auto *edit = new TFDBEdit(parent);
    edit->setObjectName(name);
    edit->SetDataField(field);
    return edit;
}

QDate FieldDate(const QString &name)
{
    const TFTable *firma = TfmFirmaAbsPage::CompanyRecord();
    const TField *field = firma && firma->Active() ? firma->FindField(name) : nullptr;
    return field && !field->IsNull() ? field->AsDateTime().date() : QDate();
}

} // namespace

TfmLFirmaObdobi::TfmLFirmaObdobi(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaObdobi"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);

    auto *tracked = new QGroupBox(QStringLiteral("Sledované období"), content);
    auto *trackedGrid = new QGridLayout(tracked);
    feSledovaneObdobiOd =
        NewDateEdit(tracked, QStringLiteral("feSledovaneObdobiOd"), QStringLiteral("SledovaneObdobiOd"));
    feSledovaneObdobiDo =
        NewDateEdit(tracked, QStringLiteral("feSledovaneObdobiDo"), QStringLiteral("SledovaneObdobiDo"));
    for (TFDBEdit *edit : {feSledovaneObdobiOd, feSledovaneObdobiDo}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, Qt::gray);
        edit->setPalette(palette);
    }
    trackedGrid->addWidget(feSledovaneObdobiOd, 0, 0);
    trackedGrid->addWidget(new QLabel(QStringLiteral("-"), tracked), 0, 1);
    trackedGrid->addWidget(feSledovaneObdobiDo, 0, 2);
    Button1 = new QPushButton(QStringLiteral("&Nastavit sledované období"), tracked);
    Button1->setObjectName(QStringLiteral("Button1"));
    trackedGrid->addWidget(Button1, 0, 3);
    trackedGrid->addWidget(
        new QLabel(QStringLiteral("Příjmy a výdaje se sledují podle druhů účtování. Součty v seznamu "
                                  "druhů účtování se počítají za sledované období a při jeho změně "
                                  "se přepočítají."),
                   tracked),
        1, 0, 1, 4);
    layout->addWidget(tracked);

    auto *processed = new QGroupBox(content);
    auto *processedGrid = new QGridLayout(processed);
    feZprObdobiOd = NewDateEdit(processed, QStringLiteral("feZprObdobiOd"), QStringLiteral("ZpracovavaneObdobiOd"));
    feZprObdobiDo = NewDateEdit(processed, QStringLiteral("feZprObdobiDo"), QStringLiteral("ZpracovavaneObdobiDo"));
    auto *label = new QLabel(QStringLiteral("&Zpracovávané období"), processed);
    label->setBuddy(feZprObdobiOd);
    processedGrid->addWidget(label, 0, 0);
    processedGrid->addWidget(feZprObdobiOd, 0, 1);
    processedGrid->addWidget(new QLabel(QStringLiteral("-"), processed), 0, 2);
    processedGrid->addWidget(feZprObdobiDo, 0, 3);
    rbZNeomezene = new QRadioButton(QStringLiteral("neomezené období"), processed);
    rbZNeomezene->setObjectName(QStringLiteral("rbZNeomezene"));
    rbZRok = new QRadioButton(QStringLiteral("celý rok"), processed);
    rbZRok->setObjectName(QStringLiteral("rbZRok"));
    processedGrid->addWidget(rbZNeomezene, 1, 0);
    processedGrid->addWidget(rbZRok, 2, 0);
    static const char *const Months[] = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                         "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
    for (int month = 1; month <= 12; ++month) {
        auto *button = new QRadioButton(QString::fromUtf8(Months[month - 1]), processed);
        button->setObjectName(QStringLiteral("rbZ%1").arg(month));
        button->setProperty("Month", month);
        rbZ.append(button);
        processedGrid->addWidget(button, 1 + (month - 1) % 6, 1 + (month - 1) / 6);
    }
    processedGrid->addWidget(
        new QLabel(QStringLiteral("Pořizování dat lze omezit na zpracovávané období, aby se uzavřená "
                                  "období nezměnila chybně zadaným datem."),
                   processed),
        7, 0, 1, 4);
    layout->addWidget(processed);

    paPU = new QWidget(content);
    paPU->setObjectName(QStringLiteral("paPU"));
    auto *pu = new QHBoxLayout(paPU);
    feDatumOtevKnih = new TFEdit(paPU);
    feDatumOtevKnih->setObjectName(QStringLiteral("feDatumOtevKnih"));
    auto *puLabel = new QLabel(QStringLiteral("&Datum otevření účetních knih"), paPU);
    puLabel->setBuddy(feDatumOtevKnih);
    pu->addWidget(puLabel);
    pu->addWidget(feDatumOtevKnih);
    pu->addStretch(1);
    layout->addWidget(paPU);
    layout->addStretch(1);

    if (TdmL *dm = Ledger()) {
        TDataSource *source = dm->DataSourceOf(dm->taFirma);
        for (TFDBEdit *edit : {feSledovaneObdobiOd, feSledovaneObdobiDo, feZprObdobiOd, feZprObdobiDo})
            edit->SetDataSource(source);
        m_link = std::make_unique<TObdobiLink>(*this);
        m_link->SetDataSource(source);
    }
    connect(rbZNeomezene, &QRadioButton::clicked, this,
            [this] { ChooseQuickChoice(ObdobiChoice::Neomezene, QDate::currentDate()); });
    connect(rbZRok, &QRadioButton::clicked, this,
            [this] { ChooseQuickChoice(ObdobiChoice::Rok, QDate::currentDate()); });
    for (QRadioButton *button : std::as_const(rbZ))
        connect(button, &QRadioButton::clicked, this,
                [this, button] { ChooseQuickChoice(button->property("Month").toInt(), QDate::currentDate()); });
    connect(Button1, &QPushButton::clicked, this, [] { OpenAgenda(TrackedPeriodDialog); });
    connect(feDatumOtevKnih, &QLineEdit::textChanged, this, &TfmLFirmaObdobi::OnInputControlChange);
    OnFirmaChanged();
    UpdateQuickChoice();
}

TfmLFirmaObdobi::~TfmLFirmaObdobi() = default;

QRadioButton *TfmLFirmaObdobi::ChoiceButton(int choice) const
{
    if (choice == ObdobiChoice::Neomezene)
        return rbZNeomezene;
    if (choice == ObdobiChoice::Rok)
        return rbZRok;
    return choice >= 1 && choice <= 12 ? rbZ.at(choice - 1) : nullptr;
}

void TfmLFirmaObdobi::UpdateQuickChoice()
{
    m_settingChoice = true;
    const auto done = qScopeGuard([this] { m_settingChoice = false; });
    const int choice = ObdobiChoice::Of(FieldDate(QStringLiteral("ZpracovavaneObdobiOd")),
                                        FieldDate(QStringLiteral("ZpracovavaneObdobiDo")));
    QList<QRadioButton *> all = rbZ;
    all << rbZNeomezene << rbZRok;
    for (QRadioButton *button : std::as_const(all)) {
        // Exclusive buttons cannot all be unchecked; the group is released while they are set.
        button->setAutoExclusive(false);
        button->setChecked(button == ChoiceButton(choice));
        button->setAutoExclusive(true);
    }
}

void TfmLFirmaObdobi::ChooseQuickChoice(int choice, const QDate &today)
{
    TFTable *firma = CompanyRecord();
    if (m_settingChoice || !firma || !firma->Active())
        return;
    QDate from;
    QDate to;
    ObdobiChoice::Period(choice, today, from, to);
    firma->Edit();
    TField *od = firma->FieldByName(QStringLiteral("ZpracovavaneObdobiOd"));
    TField *do_ = firma->FieldByName(QStringLiteral("ZpracovavaneObdobiDo"));
    if (from.isValid()) {
        od->SetAsDateTime(from.startOfDay());
        do_->SetAsDateTime(to.startOfDay());
    } else {
        od->Clear();
        do_->Clear();
    }
    UpdateQuickChoice();
}

void TfmLFirmaObdobi::OnFirmaChanged()
{
    const TBoFirma *firma = WorkingCopy();
    paPU->setVisible(firma && firma->IsPU());
    Button1->setEnabled(IsAgendaRegistered(TrackedPeriodDialog));
}

void TfmLFirmaObdobi::LoadControls()
{
    const TBoFirma *firma = WorkingCopy();
    feDatumOtevKnih->setText(firma && firma->DatumOtevUcetKnih.isValid() ? firma->DatumOtevUcetKnih.toString(DateFormat)
                                                                         : QString());
    UpdateQuickChoice();
}

void TfmLFirmaObdobi::StoreControls()
{
    TBoFirma *firma = WorkingCopy();
    const QDate date = QDate::fromString(feDatumOtevKnih->text().trimmed(), DateFormat);
    if (firma && date.isValid())
        firma->DatumOtevUcetKnih = date;
}

bool TfmLFirmaObdobi::SavePage()
{
    return SaveWorkingCopy();
}

bool TfmLFirmaObdobi::CancelPage()
{
    return CancelTables({{CompanyRecord(), false}});
}

bool TfmLFirmaObdobi::IsPageModified() const
{
    return IsWorkingCopyModified();
}
