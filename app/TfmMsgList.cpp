#include "app/TfmMsgList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

TfmMsgList::TfmMsgList(QWidget *parent) : TForm(parent) {}

void TfmMsgList::OnCreate()
{
    setWindowFlags(Qt::Dialog);
    resize(520, 300);
    auto *layout = new QVBoxLayout(ClientArea());
    lbSeznam = new QListWidget(ClientArea());
    lbSeznam->setObjectName(QStringLiteral("lbSeznam"));
    lbSeznam->setWordWrap(true);
    layout->addWidget(lbSeznam);

    btOpravit = new QPushButton(QStringLiteral("&Opravit"), ClientArea());
    btOpravit->setObjectName(QStringLiteral("btOpravit"));
    btOpravit->setToolTip(QStringLiteral("Opravit vybranou chybu"));
    btOpravit->setDefault(true);
    btIgnorovat = new QPushButton(QStringLiteral("&Ignorovat"), ClientArea());
    btIgnorovat->setObjectName(QStringLiteral("btIgnorovat"));
    btIgnorovat->setToolTip(QStringLiteral("Ignorovat všechna chybová hlášení"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOpravit);
    buttons->addWidget(btIgnorovat);
    layout->addLayout(buttons);

    connect(btOpravit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(lbSeznam, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });
    connect(btIgnorovat, &QPushButton::clicked, this, [this] { SetModalResult(mrIgnore); });
}

void TfmMsgList::keyPressEvent(QKeyEvent *event)
{
    // Enter answers as the default button "&Opravit" does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btOpravit->isEnabled()) {
        SetModalResult(mrOk);
        event->accept();
        return;
    }
    // Esc answers as "&Ignorovat" does, but only while that button may be used.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (btIgnorovat->isEnabled())
            SetModalResult(mrIgnore);
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfmMsgList::Setup(const TNesrovnalostiModel &model)
{
    SetCaption(model.Caption());
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    lbSeznam->clear();
    for (int row = 0; row < model.rowCount(); ++row) {
        auto *item = new QListWidgetItem(model.IsWarning(row) ? warning : error, model.Entry(row).Text, lbSeznam);
        item->setToolTip(model.IsWarning(row) ? QStringLiteral("Upozornění") : QStringLiteral("Chyba"));
    }
    if (lbSeznam->count() > 0)
        lbSeznam->setCurrentRow(0);
    btIgnorovat->setEnabled(model.CanIgnore());
    lbSeznam->setFocus();
}

TNesrovnalostiAnswer ShowErrorWarningList(TNesrovnalostiModel &model)
{
    FormPtr<TfmMsgList> form = TForm::Create<TfmMsgList>(QApplication::activeWindow());
    form->Setup(model);
    TNesrovnalostiAnswer answer;
    answer.Ok = form->ShowModal() == mrOk;
    answer.Index = answer.Ok ? form->lbSeznam->currentRow() : -1;
    return answer;
}
