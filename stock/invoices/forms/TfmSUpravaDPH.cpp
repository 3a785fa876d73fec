/*
 * Shows the calculated VAT of the two rates beside the actual VAT, which the user may correct.
 * EditTabulkaDPH derives the calculated amounts by taking the adjustment off the current ones,
 * fills the four fields, runs the dialog modally and reads the actual amounts back. The calculated
 * fields are for display only. The panel with the fields starts hidden, so the function shows it
 * before the dialog opens.
 */
#include "stock/invoices/forms/TfmSUpravaDPH.h"

#include "lib/controls/FEdit.h"
#include "platform/ui/NamedControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TFEdit *amountEdit(QWidget *parent, const char *name, bool editable)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtFloat);
    edit->SetDisplayFormat(QStringLiteral(",0.00"));
    edit->SetAlignment(Qt::AlignRight);
    if (!editable) {
        // Disabled, read-only and without focus, a calculated amount can be neither typed over nor
        // reached with Tab.
        edit->setEnabled(false);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}

} // namespace

TfmSUpravaDPH::TfmSUpravaDPH(QWidget *parent)
    : TfmAbsDialog(parent)
{
    setObjectName(QStringLiteral("fmSUpravaDPH"));
    SetCaption(QStringLiteral("Úprava tabulky DPH"));
    auto *column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(10, 10, 10, 10);
    paPFDPH = new QWidget(ClientArea());
    paPFDPH->setObjectName(QStringLiteral("paPFDPH"));
    auto *grid = new QGridLayout(paPFDPH);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("DPH"), paPFDPH), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Vypočtená"), paPFDPH), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Skutečná"), paPFDPH), 0, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("základní sazba"), paPFDPH), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("snížená sazba"), paPFDPH), 2, 0);
    feZakladniOld = amountEdit(paPFDPH, "feZakladniOld", false);
    feSnizenaOld = amountEdit(paPFDPH, "feSnizenaOld", false);
    feZakladni = amountEdit(paPFDPH, "feZakladni", true);
    feSnizena = amountEdit(paPFDPH, "feSnizena", true);
    feZakladni->setToolTip(QStringLiteral("DPH základní sazby podle dokladu"));
    feSnizena->setToolTip(QStringLiteral("DPH snížené sazby podle dokladu"));
    grid->addWidget(feZakladniOld, 1, 1);
    grid->addWidget(feZakladni, 1, 2);
    grid->addWidget(feSnizenaOld, 2, 1);
    grid->addWidget(feSnizena, 2, 2);
    paPFDPH->hide();
    column->addWidget(paPFDPH);
    column->addStretch();

    auto *buttons = new QHBoxLayout;
    DefaultButton = NamedButton(ClientArea(), "Button1", QStringLiteral("&OK"));
    DefaultButton->setDefault(true);
    CancelButton = NamedButton(ClientArea(), "Button2", QStringLiteral("&Storno"));
    buttons->addStretch();
    buttons->addWidget(DefaultButton);
    buttons->addWidget(CancelButton);
    column->addLayout(buttons);
    connect(DefaultButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    setTabOrder(feZakladni, feSnizena);
    setTabOrder(feSnizena, DefaultButton);
    setTabOrder(DefaultButton, CancelButton);
    resize(300, 160);
}

// The inputs name the reduced rate before the standard one, while the outputs come the other way
// round; all are doubles, so a swap compiles unnoticed.
int EditTabulkaDPH(double &zakladni, double &snizena, double upravDPHs, double upravDPHz, double dphS, double dphZ)
{
    FormPtr<TfmSUpravaDPH> form = TForm::Create<TfmSUpravaDPH>();
    form->paPFDPH->show();
    // A current VAT of 210.50 with an adjustment of 0.50 shows 210.00 as calculated and 210.50 as
    // actual.
    form->feZakladniOld->SetAsFloat(dphZ - upravDPHz);
    form->feSnizenaOld->SetAsFloat(dphS - upravDPHs);
    form->feZakladni->SetAsFloat(dphZ);
    form->feSnizena->SetAsFloat(dphS);
    // the dialog opens with OK focused
    QTimer::singleShot(0, form->DefaultButton, [button = form->DefaultButton] { button->setFocus(); });
    form->CenterOverMainForm();
    const int result = form->ShowModal();
    // Read after any result, so after a cancel the outputs may hold typed amounts and the caller
    // must look at the result before using them. The form is still alive here, as its pointer
    // lasts to the end of the function.
    zakladni = form->feZakladni->GetAsFloat();
    snizena = form->feSnizena->GetAsFloat();
    return result;
}
