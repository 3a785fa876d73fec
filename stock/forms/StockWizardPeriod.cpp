#include "stock/forms/StockWizardPeriod.h"

#include "lib/controls/FEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TStockWizardPeriod::TStockWizardPeriod(QWidget *page, QVBoxLayout *layout, const QString &datesCaption)
    : QObject(page)
{
    auto *months = new QGroupBox(page);
    auto *grid = new QGridLayout(months);
    static const char *const names[] = {"leden", "únor", "březen", "duben", "květen", "červen",
                                        "červenec", "srpen", "září", "říjen", "listopad", "prosinec"};
    static const char *const objects[] = {"rbLeden", "rbUnor", "rbBrezen", "rbDuben", "rbKveten", "rbCerven",
                                          "rbCervenec", "rbSrpen", "rbZari", "rbRijen", "rbListopad", "rbProsinec"};
    for (int month = 1; month <= 12; ++month) {
        auto *button = new QRadioButton(QString::fromUtf8(names[month - 1]), months);
        button->setObjectName(QLatin1String(objects[month - 1]));
        button->setAutoExclusive(false);
        rbMesic << button;
        grid->addWidget(button, (month - 1) % 4, (month - 1) / 4);
        connect(button, &QRadioButton::clicked, this, [this, month] { ChooseMonth(month); });
    }
    layout->addWidget(months);
    const auto dateEdit = [page](const char *name) {
        auto *edit = new TFEdit(page);
        edit->setObjectName(QLatin1String(name));
        edit->SetEditValueType(evtDate);
        edit->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        return edit;
    };
    feDatumOd = dateEdit("feDatumOd");
    feDatumDo = dateEdit("feDatumDo");
    Dates = new QGridLayout;
    Dates->addWidget(new QLabel(datesCaption, page), 0, 0);
    Dates->addWidget(feDatumOd, 0, 1);
    Dates->addWidget(new QLabel(QStringLiteral("do"), page), 0, 2);
    Dates->addWidget(feDatumDo, 0, 3);
    layout->addLayout(Dates);
    for (TFEdit *edit : {feDatumOd, feDatumDo})
        connect(edit, &QLineEdit::textChanged, this, [this] { datesChanged(); });
}

void TStockWizardPeriod::SetPreviousMonth()
{
    const QDate previous = QDate::currentDate().addMonths(-1);
    m_setting = true;
    feDatumOd->SetAsDate(QDate(previous.year(), previous.month(), 1));
    feDatumDo->SetAsDate(QDate(previous.year(), previous.month(), previous.daysInMonth()));
    m_setting = false;
    datesChanged();
}

void TStockWizardPeriod::ChooseMonth(int month)
{
    const int year = Od().isValid() ? Od().year() : QDate::currentDate().year();
    const QDate first(year, month, 1);
    m_setting = true;
    feDatumOd->SetAsDate(first);
    feDatumDo->SetAsDate(QDate(year, month, first.daysInMonth()));
    m_setting = false;
    datesChanged();
}

QDate TStockWizardPeriod::Od() const
{
    return feDatumOd->GetAsDate();
}

QDate TStockWizardPeriod::Do() const
{
    return feDatumDo->GetAsDate();
}

bool TStockWizardPeriod::IsValid() const
{
    return Od().isValid() && Do().isValid() && Do() >= Od();
}

void TStockWizardPeriod::datesChanged()
{
    if (m_setting)
        return;
    const QDate od = Od();
    const QDate to = Do();
    for (int month = 1; month <= 12; ++month)
        rbMesic[month - 1]->setChecked(od.isValid() && to.isValid() && od.month() == month && od.day() == 1 &&
                                       to == QDate(od.year(), month, od.daysInMonth()));
    if (Changed)
        Changed();
}
