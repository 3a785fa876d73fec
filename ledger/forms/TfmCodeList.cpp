#include "ledger/forms/TfmCodeList.h"

#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TDBText.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TGridColumns.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include <algorithm>

TfmCodeList::TfmCodeList(const TCodeListDescription &description, TDataSource *source, std::unique_ptr<TDataSource> ownSource)
    : m_description(description)
    , m_ownSource(std::move(ownSource))
{
    if (!source)
        source = m_ownSource.get();
    setObjectName(QString::fromLatin1(description.ObjectName));
    SetCaption(description.Caption());
    AddDataSource(source);
    const bool grouped = std::any_of(description.Edits.begin(), description.Edits.end(),
                                     [](const TCodeListField &field) { return field.Group != nullptr; });
    auto *boxes = grouped ? new QHBoxLayout(DetailPanel()) : nullptr;
    QWidget *parent = DetailPanel();
    auto *layout = grouped ? nullptr : new QFormLayout(DetailPanel());
    const char *group = nullptr;
    for (const TCodeListField &field : description.Edits) {
        if (grouped && (!layout || field.Group != group)) {
            group = field.Group;
            auto *box = new QGroupBox(QString::fromUtf8(group ? group : ""), DetailPanel());
            boxes->addWidget(box);
            parent = box;
            layout = new QFormLayout(box);
        }
        auto *edit = new TFDBEdit(parent);
        const QString name = QString::fromLatin1(field.Field);
        edit->setObjectName(QStringLiteral("fe") + name);
        edit->SetDataSource(source);
        edit->SetDataField(name);
        // boxes side by side share the panel's width: a value must stay readable in a narrow window
        edit->setMinimumWidth(field.Width);
        QWidget *row = edit;
        if (field.Beside) {
            row = new QWidget(parent);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            edit->setParent(row);
            auto *beside = new TDBText(row);
            beside->setObjectName(QStringLiteral("dt") + QString::fromLatin1(field.Beside));
            beside->SetDataSource(source);
            beside->SetDataField(QString::fromLatin1(field.Beside));
            line->addWidget(edit);
            line->addWidget(beside, 1);
        }
        auto *caption = new TFLabel(parent);
        caption->SetCaption(QString::fromUtf8(field.Label));
        caption->setBuddy(edit);
        layout->addRow(caption, row);
        m_edits.push_back(edit);
        m_rows.push_back(row);
    }
    if (boxes)
        boxes->addStretch(1);
    FDBGrid1->Columns().BeginUpdate();
    for (const TCodeListField &column : description.Columns)
        FDBGrid1->Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Label), column.Width);
    FDBGrid1->Columns().EndUpdate();
}

TfmCodeList::~TfmCodeList() = default;

TFDBEdit *TfmCodeList::Edit(const QString &field) const
{
    for (TFDBEdit *edit : m_edits)
        if (edit->objectName() == QStringLiteral("fe") + field)
            return edit;
    return nullptr;
}

void TfmCodeList::SetFieldVisible(const QString &field, bool visible)
{
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        if (m_edits[i]->objectName() == QStringLiteral("fe") + field)
            if (auto *layout = qobject_cast<QFormLayout *>(m_rows[i]->parentWidget()->layout()))
                layout->setRowVisible(m_rows[i], visible);
}

void TfmCodeList::WireDataControls()
{
    TfmAbsDb::WireDataControls();
    const auto baseColors = FDBGrid1->OnCalcCellColor;
    FDBGrid1->OnCalcCellColor = [this, baseColors](TFDBGrid &grid, int dataCol, int dataRow, QStyle::State state,
                                                   bool &highlighted, bool marked, TCellColors &colors) {
        if (baseColors)
            baseColors(grid, dataCol, dataRow, state, highlighted, marked, colors);
        RowColors(grid, dataRow, (state & QStyle::State_Selected) != 0, colors);
    };
}

void TfmCodeList::ReadGridRow(TFDBGrid &grid, int dataRow, const std::function<void(TDataSet &)> &read)
{
    TDataSet *dataSet = grid.DataSource() ? grid.DataSource()->DataSet() : nullptr;
    if (!dataSet)
        return;
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    if (position < 0 || dataSet->BookmarkAt(position) == dataSet->GetBookmark())
        read(*dataSet);
    else
        dataSet->TestRecord(position, [&] {
            read(*dataSet);
            return true;
        });
}

void TfmCodeList::InitAccessEntity()
{
    if (m_description.AccessEntity != 0)
        SetAccessEntity(AccessRoot().FindById(m_description.AccessEntity));
}

void TfmCodeList::OnFirmaChanged()
{
    TfmAbsDb::OnFirmaChanged();
    SetCaption(m_description.Caption());
}
