#pragma once

#include "ledger/forms/TfmCodeList.h"

class TdmS;

// The stock code lists edited in their grid: each is a class of its own, because the program remembers
// and reopens windows by their class names. The rules (keys, defaults, guards) are the stock module's.

// A list whose rows other windows show in their trees: a stored or deleted row is passed to every open
// navigator window, which rebuilds its tree.
class TfmSNavigatedList : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;

    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterDelete(TDataSet &dataSet) override;
};

// The warehouses.
class TfmSklady : public TfmSNavigatedList
{
    Q_OBJECT
public:
    using TfmSNavigatedList::TfmSNavigatedList;
};

// The serial numbers.
class TfmSVyrobniCisla : public TfmSNavigatedList
{
    Q_OBJECT
public:
    using TfmSNavigatedList::TfmSNavigatedList;
};

// The stock groups.
class TfmSkupiny : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The movement types.
class TfmTypyPohybu : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The Intrastat goods codes.
class TfmKodyIntra : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The window of a stock code list by class name over the stock module's table; null for another class.
FormPtr<TfmCodeList> CreateStockCodeList(const QString &className, TdmS &dm);
