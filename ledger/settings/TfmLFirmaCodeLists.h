#pragma once

#include "ledger/settings/TfmFirmaCodeListPage.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TFDBCheckBox;
class TFDBEdit;
class TFDBRadioGroup;

// The pages of the ledger's code lists in the company settings.

// Posting kinds and the kind used for opening balances.
class TfmLFirmaDruhy : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaDruhy(QWidget *parent = nullptr);
    void OnFirmaChanged() override;

    QLabel *laDomacnost = nullptr, *laJednoduche = nullptr, *laPodvojne = nullptr;
};

// Typed texts with the switches that add typed texts to the list and complete texts from it.
class TfmLFirmaTexty : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaTexty(QWidget *parent = nullptr);
    void ApplyFormAccess() override;
};

// Statement algorithms; a refused row keeps the page without a message of its own.
class TfmLFirmaAlgoritmy : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaAlgoritmy(QWidget *parent = nullptr);
};

// Single entry (and household): cash-book columns, the basic posting method and the opening balances.
class TfmLFirmaJednoduche : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaJednoduche(QWidget *parent = nullptr);
    void OnFirmaChanged() override;

    TFDBRadioGroup *rbgZpusobUctovani = nullptr;
    QLabel *laZpusobUctovani = nullptr, *laSkupiny = nullptr, *laSloupce = nullptr;
    QPushButton *btPocatecniZustatky = nullptr;
};

// Double entry: account classes, the chart of accounts, the basic posting method and the opening
// balances.
class TfmLFirmaPodvojne : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaPodvojne(QWidget *parent = nullptr);

    TFDBRadioGroup *rbgZpusobUctovani = nullptr;
    QPushButton *btPocatecniZustatky = nullptr;
};

// Cost centres, activities and jobs, each with the switch whether it is followed.
class TfmLFirmaOrgStruktura : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaOrgStruktura(QWidget *parent = nullptr);
    void OnFirmaChanged() override;
    void ApplyFormAccess() override;

    QLabel *laDomacnost = nullptr, *laFirma = nullptr;
    QList<TFDBCheckBox *> Switches; // Strediska, Vykony, Zakazky
};

// Currencies, whether foreign currencies are used, and the own currency.
class TfmLFirmaMeny : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaMeny(QWidget *parent = nullptr);
    void OnFirmaChanged() override;
    void ApplyFormAccess() override;
    // Enables the own-currency group and code by the foreign-currency switch and the kind of own currency.
    void UpdateMenaControls();
    // A kind of own currency chosen: the Czech and Slovak crowns bring their code.
    void TypMenyChosen();

    QLabel *laDomacnost = nullptr, *laFirma = nullptr;
    TFDBCheckBox *fcbPouzitCiziMeny = nullptr;
    TFDBRadioGroup *rbgTypMeny = nullptr;
    TFDBEdit *feMena = nullptr;
};

// Document series and the opening balances.
class TfmLFirmaDoklRady : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaDoklRady(QWidget *parent = nullptr);
    void OnFirmaChanged() override;

    QLabel *laDomacnost = nullptr, *laFirma = nullptr;
    QPushButton *btPocatecniZustatky = nullptr;
};

// The open items of the receivables and payables ledger taken over from an earlier period.
class TfmLFirmaPSSaldo : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaPSSaldo(QWidget *parent = nullptr);
    void ApplyFormAccess() override;
    bool IsPageModified() const override;
};
