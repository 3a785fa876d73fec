#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

class QLabel;
class QToolButton;
class TFDBGrid;

// A page over the company's own bank accounts (LFIRMAUC): their grid, the button that opens their own
// list window, and the save of the one table.
class TfmFirmaUctPage : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmFirmaUctPage(QWidget *parent = nullptr);

    bool SavePage() override;
    bool CancelPage() override;
    // An account edited while the accounts' own list window is open belongs to that window.
    bool IsPageModified() const override;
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
