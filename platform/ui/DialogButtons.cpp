#include "platform/ui/DialogButtons.h"

#include "platform/ui/TForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

TDialogButtons AddDialogButtons(TForm &form, TOkDefault okDefault)
{
    TDialogButtons buttons;
    buttons.OK = new QPushButton(QStringLiteral("&OK"), form.ClientArea());
    buttons.OK->setObjectName(QStringLiteral("btOK"));
    buttons.OK->setDefault(okDefault == TOkDefault::Yes);
    buttons.Storno = new QPushButton(QStringLiteral("&Storno"), form.ClientArea());
    buttons.Storno->setObjectName(QStringLiteral("btStorno"));
    buttons.Row = new QHBoxLayout;
    buttons.Row->addStretch();
    buttons.Row->addWidget(buttons.OK);
    buttons.Row->addWidget(buttons.Storno);
    TForm *target = &form;
    QObject::connect(buttons.OK, &QPushButton::clicked, target, [target] { target->SetModalResult(mrOk); });
    QObject::connect(buttons.Storno, &QPushButton::clicked, target, [target] { target->SetModalResult(mrCancel); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), target), &QShortcut::activated, target,
                     [target] { target->SetModalResult(mrCancel); });
    return buttons;
}
