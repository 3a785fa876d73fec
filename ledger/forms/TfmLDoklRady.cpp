#include "ledger/forms/TfmLDoklRady.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRadyChecks.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

TfmLDoklRady::TfmLDoklRady(const TCodeListDescription &description, TdmL &dm)
    : TfmCodeList(description, nullptr, std::make_unique<TDataSource>(dm.taDoklRady))
    , m_dm(dm)
{
    OnFirmaChanged();
    // The default-value key proposes the document type of the series' agenda.
    const auto proposeTyp = [](TDataSet &dataSet, TField &field) {
        if (field.FieldName() == u"TypDokladu")
            field.SetAsString(DefaultTypDokladu(dataSet.FieldByName(QStringLiteral("Agenda"))->AsString()));
    };
    FDBGrid1->OnDefaultDBValue = [proposeTyp](TFDBGrid &, TDataSet &dataSet, TField &field) {
        proposeTyp(dataSet, field);
    };
    Edit(QStringLiteral("TypDokladu"))->OnDefaultDBValue = [proposeTyp](QObject *, TDataSet &dataSet, TField &field) {
        proposeTyp(dataSet, field);
    };
}

void TfmLDoklRady::OnFirmaChanged()
{
    TfmCodeList::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    const bool household = CurrentFirma()->IsDomacnost();
    const bool singleEntry = CurrentFirma()->IsJU();
    SetFieldVisible(QStringLiteral("Ucet"), !household && !singleEntry);
    SetFieldVisible(QStringLiteral("TypDokladu"), !household);
    QWidget *focused = focusWidget();
    if (focused && !focused->isVisibleTo(this)) {
        if (TFDBEdit *target = Edit(household ? QStringLiteral("Agenda") : QStringLiteral("TypDokladu")))
            target->setFocus();
    }
    enableTypDokladu();
}

void TfmLDoklRady::enableTypDokladu()
{
    TFDBEdit *typ = Edit(QStringLiteral("TypDokladu"));
    if (!typ || !m_dm.taDoklRady->Active())
        return;
    const QString agenda = m_dm.taDoklRady->FieldByName(QStringLiteral("Agenda"))->AsString();
    typ->setEnabled(agenda.isEmpty() || agenda == u"PF" || agenda == u"VF" || agenda == u"SO" || agenda == u"O");
}

void TfmLDoklRady::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterScroll(dataSet);
    enableTypDokladu();
}

void TfmLDoklRady::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmCodeList::NotifyDataChange(sender, field);
    if (!field || field->FieldName() == u"Agenda")
        enableTypDokladu();
}

void TfmLDoklRady::NotifyStateChange(TDataSource &sender)
{
    TfmCodeList::NotifyStateChange(sender);
    if (sender.State() == dsBrowse)
        RefreshNavigators(*m_dm.taDoklRady);
}

void TfmLDoklRady::NotifyAfterDelete(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterDelete(dataSet);
    RefreshNavigators(*m_dm.taDoklRady);
}
