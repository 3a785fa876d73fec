#pragma once

#include "ledger/forms/TfmCodeList.h"

#include <memory>

class TdmJ;

// "Klasifikace": the company's asset classification; its rights are the module's (entity 8110).
class TfmJKlasifikace : public TfmCodeList
{
    Q_OBJECT
public:
    TfmJKlasifikace(const TCodeListDescription &description, TDataSource *source);
};

// "Odpisové sazby": the depreciation rates the program keeps once for every company. The caption says
// so; a change asks the right of the program's shared code lists while the window is open.
class TfmJOdpSazby : public TfmCodeList
{
    Q_OBJECT
public:
    TfmJOdpSazby(const TCodeListDescription &description, std::unique_ptr<TDataSource> source);
    ~TfmJOdpSazby() override;

    static constexpr int kEntitySharedLists = 7200;

private:
    struct TGuard;
    std::unique_ptr<TGuard> m_guard;
};

FormPtr<TfmCodeList> CreateJKlasifikace(TdmJ &dm);
FormPtr<TfmCodeList> CreateJOdpSazby();
