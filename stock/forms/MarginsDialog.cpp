/*
 * Shows a modal dialog with the base margin, four dealer margins and two options, and converts
 * between its controls and a TVybraneMarze. SelectMarzeDlg is the way in: it builds the form from
 * the caller's values, centres it over the main window and reads the controls back through Vybrane
 * only after mrOk.
 */
#include "stock/forms/MarginsDialog.h"

#include "app/QFMain.h"
#include "lib/controls/FEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The parent widget owns both the edit and its label. The buddy link makes the shortcut letter in
// the prompt move the focus to the edit.
TFEdit *marginEdit(QWidget *parent, QGridLayout &grid, int row, const QString &prompt, const char *name, double value)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtFloat);
    edit->SetAsFloat(value);
    auto *label = new QLabel(prompt, parent);
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

} // namespace

TfmSelectMarze::TfmSelectMarze(const QString &caption, const TVybraneMarze &start)
{
    setObjectName(QStringLiteral("fmSelectMarze"));
    SetCaption(caption);
    QWidget *area = ClientArea();
    auto *grid = new QGridLayout(area);
    edMarze = marginEdit(area, *grid, 0, QStringLiteral("&Marže %"), "edMarze", start.Marze);
    static const char *const names[4] = {"edMarzeD1", "edMarzeD2", "edMarzeD3", "edMarzeD4"};
    // Row 0 is the base margin, so dealer margin n goes to row n + 1; n = 0 gives the prompt
    // "Marže D&1 %" in row 1, with 1 as its shortcut.
    for (int n = 0; n < 4; ++n)
        edMarzeD[n] = marginEdit(area, *grid, n + 1, QStringLiteral("Marže D&%1 %").arg(n + 1), names[n], start.MarzeD[n]);
    cbVse = new QCheckBox(QStringLiteral("Změnu cen provést u všech záznamů"), area);
    cbVse->setChecked(start.Vse);
    cbPricist = new QCheckBox(QStringLiteral("Upravit stav na kartách o zadané hodnoty"), area);
    cbPricist->setChecked(start.Pricist);
    // The margins fill rows 0 to 4; one more margin would have to push these rows and the buttons
    // down.
    grid->addWidget(cbVse, 5, 0, 1, 2);
    grid->addWidget(cbPricist, 6, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("OK"), area);
    btOK->setDefault(true);
    auto *btStorno = new QPushButton(QStringLiteral("Storno"), area);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    grid->addLayout(buttons, 7, 0, 1, 2);
    DefaultButton = btOK;
    CancelButton = btStorno;
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    edMarze->setFocus();
}

TVybraneMarze TfmSelectMarze::Vybrane() const
{
    TVybraneMarze marze;
    marze.Marze = edMarze->GetAsFloat();
    for (int n = 0; n < 4; ++n)
        marze.MarzeD[n] = edMarzeD[n]->GetAsFloat();
    marze.Vse = cbVse->isChecked();
    marze.Pricist = cbPricist->isChecked();
    return marze;
}

bool SelectMarzeDlg(const QString &caption, TVybraneMarze &marze)
{
    FormPtr<TfmSelectMarze> form = TForm::Create<TfmSelectMarze>(caption, marze);
    // The size must be settled before centring uses it: a main window centred at (960, 540) and a
    // dialog of 400 by 300 give the corner (760, 390).
    form->adjustSize();
    if (const QWidget *main = MainForm())
        form->move(main->frameGeometry().center() - QPoint(form->width() / 2, form->height() / 2));
    if (form->ShowModal() != mrOk)
        return false;
    marze = form->Vybrane();
    return true;
}
