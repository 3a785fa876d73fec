#include "ledger/forms/GridDetailColumns.h"

#include "ledger/forms/EditorRows.h"

#include "app/dataforms/QFAbsDb.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"

#include <QGridLayout>
#include <QVBoxLayout>

void SetGridDetailColumns(TfmAbsDb &form, TDataSource *source, std::initializer_list<TGridDetailColumn> columns,
                          const std::function<void(TField &)> &defaultValue)
{
    QWidget *detail = form.DetailPanel();
    auto *outer = new QVBoxLayout(detail);
    auto *layout = new QGridLayout;
    layout->setVerticalSpacing(2);
    layout->setHorizontalSpacing(6);
    outer->addLayout(layout);
    outer->addStretch();
    int row = 0;
    int layoutColumn = 0;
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
            if (const TField *data = source->DataSet() ? source->DataSet()->FindField(field) : nullptr)
                edit->setMinimumWidth(MinimumEditWidth(*data, edit->fontMetrics()));
            control = edit;
        }
        control->setObjectName(QStringLiteral("ed") + field);
        auto *label = new TFLabel(detail);
        label->SetCaption(title);
        label->setBuddy(control);
        // A long detail stands in columns side by side, so that it shows whole above the grid.
        if (row == DetailRowsPerColumn) {
            row = 0;
            layoutColumn += 2;
        }
        layout->addWidget(label, row, layoutColumn);
        layout->addWidget(control, row++, layoutColumn + 1);
    }
    for (int i = 1; i <= layoutColumn + 1; i += 2)
        layout->setColumnStretch(i, 1);
    form.FDBGrid1->Columns().EndUpdate();
}
