#include "ledger/settings/TfmFirmaUctPage.h"

#include "ledger/DataModL.h"

#include "app/AgendaRegistry.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TGridColumns.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

const QString AccountsListForm = QStringLiteral("TfmLFirmaUct");

} // namespace

TfmFirmaUctPage::TfmFirmaUctPage(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    AddPageTable(Accounts(), true, AccountsListForm);
}

TFTable *TfmFirmaUctPage::Accounts()
{
    TdmL *dm = Ledger();
    return dm ? dm->taFirmaUct : nullptr;
}

QWidget *TfmFirmaUctPage::NewAccountsGrid(QWidget *parent, std::initializer_list<TColumn> columns)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    fdbgUcty = new TFDBGrid(box);
    fdbgUcty->setObjectName(QStringLiteral("fdbgUcty"));
    auto *label = new QLabel(QStringLiteral("B&ankovní účty"), box);
    label->setBuddy(fdbgUcty);
    sbtUcty = new QToolButton(box);
    sbtUcty->setObjectName(QStringLiteral("sbtUcty"));
    sbtUcty->setText(QStringLiteral("..."));
    sbtUcty->setToolTip(QStringLiteral("Otevřít seznam v samostatném okně"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(sbtUcty, 0, 1, Qt::AlignRight);
    grid->addWidget(fdbgUcty, 1, 0, 1, 2);
    if (TdmL *dm = Ledger()) {
        fdbgUcty->SetDataSource(dm->DataSourceOf(dm->taFirmaUct));
        for (const TColumn &column : columns)
            fdbgUcty->Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Title), column.Width);
    }
    // The accounts' own list window belongs to the ledger's forms: a program without them keeps the button off.
    sbtUcty->setEnabled(IsAgendaRegistered(AccountsListForm));
    connect(sbtUcty, &QToolButton::clicked, this, [] { OpenAgenda(AccountsListForm); });
    return box;
}

void TfmFirmaUctPage::ApplyFormAccess()
{
    TfmFirmaTablesPage::ApplyFormAccess();
    fdbgUcty->SetReadOnly(false);
    sbtUcty->setEnabled(IsAgendaRegistered(AccountsListForm));
}
