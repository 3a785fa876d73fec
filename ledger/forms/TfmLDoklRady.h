#pragma once

#include "ledger/forms/TfmCodeList.h"

class TdmL;

// The list of document series: its detail follows the kind of subject, the document type is typed only
// for the agendas that know document types, and the navigators of the agenda windows follow the list.
class TfmLDoklRady : public TfmCodeList
{
    Q_OBJECT
public:
    TfmLDoklRady(const TCodeListDescription &description, TdmL &dm);

    void OnFirmaChanged() override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterDelete(TDataSet &dataSet) override;

private:
    void enableTypDokladu();

    TdmL &m_dm;
};
