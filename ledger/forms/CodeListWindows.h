#pragma once

#include "ledger/forms/TfmCodeList.h"

// The code-list windows that add nothing to the list window: each is a class of its own, because the
// program remembers and reopens windows by their class names.

// The list of the cost centres.
class TfmLStred : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the activities.
class TfmLVykony : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the jobs.
class TfmLZakazky : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the typed texts.
class TfmLTexty : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the municipalities.
class TfmGObce : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the banks.
class TfmGBanky : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the legal forms.
class TfmGPravFrm : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the tax offices.
class TfmGFinUrad : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The list of the standard account pairs.
class TfmGSouvz : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};
