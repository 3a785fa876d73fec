#include "ledger/forms/TfmVyberMzN.h"

#include "platform/ui/DialogButtons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLabelMargin = 8;

QPoint defaultPlace(const QWidget &dialog)
{
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->size() : QSize();
    return {std::max(0, (area.width() - dialog.width()) / 2), std::max(0, (area.height() - dialog.height()) / 2)};
}

} // namespace

TfmVyberMzN::TfmVyberMzN(const QString &caption, const QString &prompt, const TVyberItems &items, bool fromObjects,
                         bool checkAll, QWidget *parent)
    : TfmAbsDialog(parent)
{
    setObjectName(QStringLiteral("fmVyberMzN"));
    SetCaption(caption);
    paVyberte = new QWidget(ClientArea());
    paVyberte->setObjectName(QStringLiteral("paVyberte"));
    laVyberte = new QLabel(prompt, paVyberte);
    laVyberte->setObjectName(QStringLiteral("laVyberte"));
    laVyberte->move(kLabelMargin, kLabelMargin);
    cklbItems = new QListWidget(ClientArea());
    cklbItems->setObjectName(QStringLiteral("cklbItems"));
    for (const TVyberItem &entry : items) {
        auto *item = new QListWidgetItem(entry.Text, cklbItems);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool checked = fromObjects ? entry.Object != 0 : checkAll;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btOK->setToolTip(QStringLiteral("Vytvoří nový tiskopis"));
    btStorno = buttons.Storno;
    btStorno->setToolTip(QStringLiteral("Ukončí formulář"));
    DefaultButton = btOK;
    CancelButton = btStorno;

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(paVyberte);
    layout->addWidget(cklbItems);
    layout->addLayout(buttons.Row);
    resize(360, 320);

    connect(cklbItems, &QListWidget::itemChanged, this, [this] { UpdateOkEnabled(); });
    UpdateOkEnabled();
}

void TfmVyberMzN::FitToPrompt()
{
    const bool atDefaultPlace = pos() == defaultPlace(*this);
    laVyberte->adjustSize();
    resize(std::max(width(), laVyberte->width() + 4 * laVyberte->x()), height());
    paVyberte->setFixedHeight(laVyberte->height() + 2 * laVyberte->y());
    if (atDefaultPlace)
        move(defaultPlace(*this));
}

void TfmVyberMzN::UpdateOkEnabled()
{
    bool any = false;
    for (int i = 0; i < cklbItems->count() && !any; ++i)
        any = cklbItems->item(i)->checkState() == Qt::Checked;
    btOK->setEnabled(any);
}

void TfmVyberMzN::WriteChecks(TVyberItems &items) const
{
    for (int i = 0; i < items.size() && i < cklbItems->count(); ++i)
        items[i].Object = cklbItems->item(i)->checkState() == Qt::Checked ? 1 : 0;
}

bool VyberMzN(const QString &caption, const QString &prompt, TVyberItems &items, bool fromObjects, bool checkAll)
{
    FormPtr<TfmVyberMzN> form = TForm::Create<TfmVyberMzN>(caption, prompt, items, fromObjects, checkAll);
    form->move(defaultPlace(*form));
    form->FitToPrompt();
    const bool ok = form->ShowModal() == mrOk;
    form->WriteChecks(items);
    return ok;
}
