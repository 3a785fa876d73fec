#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

class QLabel;
class QToolButton;
class TFDBGrid;

// A page over the company's own bank accounts (LFIRMAUC): their grid and the button that opens their own
// list window, which owns an account edited there.
class TfmFirmaUctPage : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmFirmaUctPage(QWidget *parent = nullptr);

    void ApplyFormAccess() override;

    static TFTable *Accounts();

    TFDBGrid *fdbgUcty = nullptr;
    QToolButton *sbtUcty = nullptr;

protected:
    // The grid "B&ankovní účty" with its columns, and the list button, in one row above it.
    struct TColumn
    {
        const char *Field;
        const char *Title;
        int Width;
    };
    QWidget *NewAccountsGrid(QWidget *parent, std::initializer_list<TColumn> columns);
};
