/*
 * Lets the user choose one of four roundings with radio buttons and returns its code. The
 * constructor builds one button for each entry of kChoices and appends it to Codes in the same
 * order, so an index means the same choice in both. ShowSZaokr checks the button of the current
 * code, runs the dialog and reads the choice back only on OK.
 */
#include "stock/invoices/forms/TfmSZaokr.h"

#include "platform/ui/NamedControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct TRoundingChoice
{
    const char *name;
    const char *caption;
    int code;
};

// A new entry gets its button from the constructor's loop, but the window's size is set there by
// hand and the user cannot change it.
const TRoundingChoice kChoices[] = {{"rbSetiny", "setiny", -2},
                                    {"rbDesetiny", "desetiny", -1},
                                    {"rbPadesatihalere", "padesátihaléře", -5},
                                    {"rbJednotky", "jednotky", 0}};

constexpr int kHundredths = -2;

} // namespace

TfmSZaokr::TfmSZaokr(QWidget *parent)
    : TfmAbsDialog(parent)
{
    setObjectName(QStringLiteral("fmSZaokr"));
    SetCaption(QStringLiteral("Zaokrouhlení částky celkem"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(12, 10, 12, 10);
    column->addWidget(new QLabel(QStringLiteral("Zaokrouhlení vydané faktury na"), ClientArea()));
    // exclusive once one is checked, none checked at first
    auto *group = new QButtonGroup(this);
    for (const TRoundingChoice &choice : kChoices) {
        auto *button = new QRadioButton(QString::fromUtf8(choice.caption), ClientArea());
        button->setObjectName(QLatin1String(choice.name));
        group->addButton(button);
        column->addWidget(button);
        Codes << button;
    }
    auto *buttons = new QHBoxLayout;
    DefaultButton = NamedButton(ClientArea(), "btOK", QStringLiteral("&OK"));
    DefaultButton->setDefault(true);
    CancelButton = NamedButton(ClientArea(), "btStorno", QStringLiteral("&Storno"));
    buttons->addStretch();
    buttons->addWidget(DefaultButton);
    buttons->addWidget(CancelButton);
    column->addSpacing(6);
    column->addLayout(buttons);
    connect(DefaultButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(270, 200);
}

void TfmSZaokr::SetCode(int code)
{
    // Code -5 checks the third button. An unknown code, such as 3, leaves every button as it was.
    for (int i = 0; i < Codes.size(); ++i)
        if (kChoices[i].code == code)
            Codes[i]->setChecked(true);
}

int TfmSZaokr::Code() const
{
    for (int i = 0; i < Codes.size(); ++i)
        if (Codes[i]->isChecked())
            return kChoices[i].code;
    return kHundredths;
}

int ShowSZaokr(int current, int &code)
{
    FormPtr<TfmSZaokr> form = TForm::Create<TfmSZaokr>();
    form->SetCode(current);
    form->CenterOverMainForm();
    const int result = form->ShowModal();
    // If the current code matched no button and the user chose none, OK still gives -2, the
    // fallback of Code; a cancel leaves code untouched.
    if (result == mrOk)
        code = form->Code();
    return result;
}
