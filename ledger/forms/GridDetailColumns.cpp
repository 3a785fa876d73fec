#include "ledger/forms/GridDetailColumns.h"

#include "app/dataforms/QFAbsDb.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "platform/ui/TGridColumns.h"

#include <QFormLayout>

void SetGridDetailColumns(TfmAbsDb &form, TDataSource *source, std::initializer_list<TGridDetailColumn> columns,
                          const std::function<void(TField &)> &defaultValue)
{
    QWidget *detail = form.DetailPanel();
    auto *layout = new QFormLayout(detail);
    form.FDBGrid1->Columns().BeginUpdate();
    for (const TGridDetailColumn &column : columns) {
        const QString field = QString::fromLatin1(column.Field);
        const QString title = QString::fromUtf8(column.Title);
        form.FDBGrid1->Columns().Add(field, title, column.Width);
        if (field.startsWith(QLatin1String("Ca")))
            continue;
        QWidget *control = nullptr;
        if (column.Check) {
            auto *check = new TFDBCheckBox(detail);
            check->SetDataSource(source);
            check->SetDataField(field);
            control = check;
        } else {
            auto *edit = new TFDBEdit(detail);
            edit->SetDataSource(source);
            edit->SetDataField(field);
            edit->OnDefaultDBValue = [defaultValue](QObject *, TDataSet &, TField &f) { defaultValue(f); };
            control = edit;
        }
        control->setObjectName(QStringLiteral("ed") + field);
        auto *label = new TFLabel(detail);
        label->SetCaption(title);
        label->setBuddy(control);
        layout->addRow(label, control);
    }
    form.FDBGrid1->Columns().EndUpdate();
}
