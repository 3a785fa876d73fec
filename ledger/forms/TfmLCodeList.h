#pragma once

#include "app/dataforms/QFAbsDb.h"
#include "ledger/forms/GridDetailColumns.h"

#include <QVariant>

#include <initializer_list>

class TdmL;
class TFTable;

// A list form of a ledger code list: the list's dataset of the ledger module in the grid, a detail panel
// of its fields, shown as grid only at the first opening. The rules are the data module's.
class TfmLCodeList : public TfmAbsDb
{
    Q_OBJECT
public:
    using TColumn = TGridDetailColumn;

    TfmLCodeList(TdmL &dm, TFTable &table, int accessEntity, QWidget *parent = nullptr);

    TdmL &Dm() const { return m_dm; }
    int GetDefaultViewMode() const override { return vmGrid; }
    QString GetReportGroupName() const override { return m_reportGroup; }

protected:
    void SetColumns(std::initializer_list<TColumn> columns);
    void SetReportGroup(const QString &group) { m_reportGroup = group; }
    // The value the default-value key proposes for a field; the field keeps its value when not changed.
    virtual void GetDefaultValue(const TField &field, QVariant &value)
    {
        (void)field;
        (void)value;
    }
    void InitAccessEntity() override;

private:
    void applyDefaultValue(TField &field);

    TdmL &m_dm;
    int m_accessEntity;
    QString m_reportGroup;
};
