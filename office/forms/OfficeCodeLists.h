#pragma once

#include "ledger/forms/TfmCodeList.h"

class TdmK;

// The code lists of the vehicle log and the consumption book. Each is a class of its own, because the
// program remembers and reopens windows by their class names; the rules are the office module's.

// A list other windows show in their trees: when the user leaves it (or closes it) every open navigator
// window rebuilds its tree from it.
class TfmKNavigatedList : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;

protected:
    void OnDeactivate() override;
    void OnDestroy() override;

private:
    void refreshNavigators();
};

// "Seznam vozidel".
class TfmKAuta : public TfmKNavigatedList
{
    Q_OBJECT
public:
    TfmKAuta(const TCodeListDescription &description, TDataSource *source);
};

// "Typy spotřeb".
class TfmKTypySpotreb : public TfmKNavigatedList
{
    Q_OBJECT
public:
    using TfmKNavigatedList::TfmKNavigatedList;
};

// "Seznam cest", the repeated routes.
class TfmKcesty : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The window of an office code list by class name over the office module's table; null for another class.
FormPtr<TfmCodeList> CreateOfficeCodeList(const QString &className, TdmK &dm);
