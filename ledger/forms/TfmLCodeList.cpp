/*
 * Binds one ledger table to a list form: SetColumns lays out its fields, and both the grid and the
 * detail panel send default-value requests to applyDefaultValue, which asks the derived form
 * through GetDefaultValue.
 */
#include "ledger/forms/TfmLCodeList.h"

#include "ledger/DataModL.h"

#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

TfmLCodeList::TfmLCodeList(TdmL &dm, TFTable &table, int accessEntity, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
    , m_accessEntity(accessEntity)
{
    AddDataSource(dm.DataSourceOf(&table));
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { applyDefaultValue(field); };
}

void TfmLCodeList::applyDefaultValue(TField &field)
{
    QVariant value = field.Value();
    // The value starts as the field's own, so a GetDefaultValue that leaves it alone writes
    // nothing.
    GetDefaultValue(field, value);
    if (value != field.Value())
        field.SetValue(value);
}

void TfmLCodeList::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(m_accessEntity));
}

void TfmLCodeList::SetColumns(std::initializer_list<TColumn> columns)
{
    SetGridDetailColumns(*this, MainDataSource(), columns, [this](TField &field) { applyDefaultValue(field); });
}
