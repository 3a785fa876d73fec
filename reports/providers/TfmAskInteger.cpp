#include "reports/providers/TfmAskInteger.h"

#include "lib/controls/FSpinEdit.h"
#include "lib/util/ExIniFile.h"
#include "reports/framework/ReportsIni.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kAskIntegerSection = QStringLiteral("fmAskInteger");
const QString kAskIntegerKey = QStringLiteral("seNumber");

} // namespace

TfmAskInteger::TfmAskInteger(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAskInteger"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());
    laAsk = new QLabel(QStringLiteral("Zadejte počet štítků, které se mají při tisku\nprvní strany vynechat."),
                       ClientArea());
    seNumber = new TFSpinEdit(ClientArea());
    seNumber->setObjectName(QStringLiteral("seNumber"));
    laAsk->setBuddy(seNumber);
    grid->addWidget(laAsk, 0, 0);
    grid->addWidget(seNumber, 1, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btOK->setDefault(true);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    grid->addLayout(buttons, 2, 0);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // A small question around its prompt, not a window of a form's default size.
    resize(minimumSizeHint());
    seNumber->setFocus();
}

void TfmAskInteger::OnDestroy()
{
    // Kept whatever closed the dialog, so that the next print offers it.
    TExIniFile ini(GetReportsIniPath());
    ini.WriteString(kAskIntegerSection, kAskIntegerKey, seNumber->text());
    TfmAbs::OnDestroy();
}

int TfmAskInteger::TypedNumber() const
{
    bool ok = false;
    const int number = seNumber->text().trimmed().toInt(&ok);
    return ok ? number : seNumber->MinValue;
}

bool AskInteger(int &value, int min, int max, int top, int left, const QString &prompt, const QString &caption)
{
    auto dialog = TForm::Create<TfmAskInteger>();
    const QString remembered =
        TExIniFile(GetReportsIniPath()).ReadString(kAskIntegerSection, kAskIntegerKey, QStringLiteral("0"));
    if (left != -1 || top != -1)
        dialog->move(left != -1 ? left : dialog->x(), top != -1 ? top : dialog->y());
    dialog->seNumber->MinValue = min;
    dialog->seNumber->MaxValue = max;
    // Set after the bounds: the remembered text stays as it was kept.
    dialog->seNumber->setText(remembered);
    dialog->SetCaption(caption);
    dialog->laAsk->setText(prompt);
    const bool ok = dialog->ShowModal() == mrOk;
    value = dialog->TypedNumber();
    return ok;
}
