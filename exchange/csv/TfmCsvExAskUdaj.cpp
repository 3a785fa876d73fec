/*
 * Asks the user which table field an imported column goes to. The constructor fills a combo box
 * with the fields and keeps each pointer as item data, Chosen reads the selected one back, and
 * AskCsvTarget wraps the exchange in a single call. The dialog only points at the fields, so the
 * table must outlive both it and the returned pointer.
 */
#include "exchange/csv/TfmCsvExAskUdaj.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmCsvExAskUdaj::TfmCsvExAskUdaj(const TDataSet &table, const QString &column, TField *current, QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmCsvExAskUdaj"));
    SetCaption(QStringLiteral("Vyberte udaj"));
    resize(420, 160);
    auto *layout = new QVBoxLayout(ClientArea());
    auto *text = new QLabel(QStringLiteral("Vyberte údaj, do kterého se bude importovat zdrojový údaj %1.").arg(column));
    text->setWordWrap(true);
    layout->addWidget(text);
    cbUdaj = new QComboBox;
    cbUdaj->setObjectName(QStringLiteral("cbUdaj"));
    auto *label = new QLabel(QStringLiteral("&Cílový údaj"));
    label->setBuddy(cbUdaj);
    layout->addWidget(label);
    layout->addWidget(cbUdaj);
    int preselect = -1;
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *field = table.Fields(i);
        if (field->Calculated())
            continue;
        // Skipped calculated fields make the combo index differ from the field index, so the field
        // itself travels with the item.
        cbUdaj->addItem(field->DisplayLabel(), QVariant::fromValue(static_cast<void *>(field)));
        // A given current field decides alone; the caption is compared only without one, and of
        // several equal labels the last wins.
        if (field == current || (!current && field->DisplayLabel() == column))
            preselect = cbUdaj->count() - 1;
    }
    // Needed even for -1, since a combo box selects its first item by itself when filled; -1
    // leaves the choice open.
    cbUdaj->setCurrentIndex(preselect);
    auto *buttons = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("&Ok"));
    btOk->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"));
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btStorno);
    layout->addLayout(buttons);
    const auto update = [this] { btOk->setEnabled(cbUdaj->currentIndex() >= 0); };
    // Called once by hand, because the index was set before the signal is connected; without a
    // preselected field Ok starts disabled.
    update();
    connect(cbUdaj, &QComboBox::currentIndexChanged, this, update);
    connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TField *TfmCsvExAskUdaj::Chosen() const
{
    return cbUdaj->currentIndex() < 0 ? nullptr : static_cast<TField *>(cbUdaj->currentData().value<void *>());
}

TField *AskCsvTarget(const TDataSet &table, const QString &column, TField *current)
{
    FormPtr<TfmCsvExAskUdaj> dialog = TForm::Create<TfmCsvExAskUdaj>(table, column, current);
    // Any result but Ok gives null, so a caller can tell a cancelled dialog from a chosen field.
    return dialog->ShowModal() == mrOk ? dialog->Chosen() : nullptr;
}
