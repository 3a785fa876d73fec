#include "ledger/forms/TfmLCodeList.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmMsgList.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"

#include <QFormLayout>

TfmLCodeList::TfmLCodeList(TdmL &dm, TFTable &table, int accessEntity, QWidget *parent)
    : TfmAbsDb(parent), m_dm(dm), m_accessEntity(accessEntity)
{
    AddDataSource(dm.DataSourceOf(&table));
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { applyDefaultValue(field); };
}

void TfmLCodeList::applyDefaultValue(TField &field)
{
    QVariant value = field.Value();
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
    TDataSource *source = MainDataSource();
    auto *layout = new QFormLayout(DetailPanel());
    FDBGrid1->Columns().BeginUpdate();
    for (const TColumn &column : columns) {
        const QString field = QString::fromLatin1(column.Field);
        const QString title = QString::fromUtf8(column.Title);
        FDBGrid1->Columns().Add(field, title, column.Width);
        if (field.startsWith(QLatin1String("Ca")))
            continue;
        QWidget *control = nullptr;
        if (column.Check) {
            auto *check = new TFDBCheckBox(DetailPanel());
            check->SetDataSource(source);
            check->SetDataField(field);
            control = check;
        } else {
            auto *edit = new TFDBEdit(DetailPanel());
            edit->SetDataSource(source);
            edit->SetDataField(field);
            edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &f) { applyDefaultValue(f); };
            control = edit;
        }
        control->setObjectName(QStringLiteral("ed") + field);
        auto *label = new TFLabel(DetailPanel());
        label->SetCaption(title);
        label->setBuddy(control);
        layout->addRow(label, control);
    }
    FDBGrid1->Columns().EndUpdate();
}

bool TfmLCodeList::ExecValueList()
{
    TField *field = GetActiveField();
    QStringList lines;
    int index = -1;
    if (!field || !field->DataSet() || !m_dm.GetValueList(*field, lines, index))
        return false;
    if (ChooseFromMsgList(Caption(), lines, index) != mrOk || index < 0 || index >= lines.size())
        return true;
    const QString code = lines[index].section(QStringLiteral(" ... "), 0, 0).trimmed();
    TDataSet &dataSet = *field->DataSet();
    if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
        dataSet.Edit();
    field->SetAsString(code);
    return true;
}
