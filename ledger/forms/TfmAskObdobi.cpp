#include "ledger/forms/TfmAskObdobi.h"

#include "app/QFMain.h"
#include "platform/ui/DialogButtons.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

} // namespace

TfmAskObdobi::TfmAskObdobi(QWidget *parent)
    : TfmAbsDialog(parent)
{
    setObjectName(QStringLiteral("fmAskObdobi"));
    dtpOd = datePicker(ClientArea(), "dtpOd");
    dtpDo = datePicker(ClientArea(), "dtpDo");
    auto *laOd = new QLabel(QStringLiteral("O&bdobí od"), ClientArea());
    laOd->setBuddy(dtpOd);
    auto *laDo = new QLabel(QStringLiteral("&do"), ClientArea());
    laDo->setBuddy(dtpDo);
    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    DefaultButton = btOK;
    CancelButton = btStorno;

    auto *dates = new QHBoxLayout;
    dates->addWidget(laOd);
    dates->addWidget(dtpOd);
    dates->addWidget(laDo);
    dates->addWidget(dtpDo);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addLayout(dates);
    layout->addLayout(buttons.Row);
}

void TfmAskObdobi::OnShow()
{
    // Centred over the main window, as the program's other dialogs open; it has no parent to place it.
    if (const QWidget *main = MainForm()) {
        const QRect area = main->frameGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    dtpOd->setFocus();
}

bool AskObdobi(QDate &dateFrom, QDate &dateTo, const QString &caption)
{
    FormPtr<TfmAskObdobi> form = TForm::Create<TfmAskObdobi>();
    form->SetCaption(caption);
    form->dtpOd->setDate(dateFrom);
    form->dtpDo->setDate(dateTo);
    if (form->ShowModal() != mrOk)
        return false;
    dateFrom = form->dtpOd->date();
    dateTo = form->dtpDo->date();
    return true;
}
