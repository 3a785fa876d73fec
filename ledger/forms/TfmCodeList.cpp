#include "ledger/forms/TfmCodeList.h"

#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"

#include <QFormLayout>

TfmCodeList::TfmCodeList(const TCodeListSpec &spec, TDataSource *source, std::unique_ptr<TDataSource> ownSource)
    : m_spec(spec)
    , m_ownSource(std::move(ownSource))
{
    if (!source)
        source = m_ownSource.get();
    setObjectName(QString::fromLatin1(spec.ObjectName));
    SetCaption(spec.Caption());
    AddDataSource(source);
    auto *layout = new QFormLayout(DetailPanel());
    for (const TCodeListField &field : spec.Edits) {
        auto *edit = new TFDBEdit(DetailPanel());
        const QString name = QString::fromLatin1(field.Field);
        edit->setObjectName(QStringLiteral("fe") + name);
        edit->SetDataSource(source);
        edit->SetDataField(name);
        auto *caption = new TFLabel(DetailPanel());
        caption->SetCaption(QString::fromUtf8(field.Label));
        caption->setBuddy(edit);
        layout->addRow(caption, edit);
        m_edits.push_back(edit);
    }
    FDBGrid1->Columns().BeginUpdate();
    for (const TCodeListField &column : spec.Columns)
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
    if (TFDBEdit *edit = Edit(field))
        static_cast<QFormLayout *>(DetailPanel()->layout())->setRowVisible(edit, visible);
}

void TfmCodeList::InitAccessEntity()
{
    if (m_spec.AccessEntity != 0)
        SetAccessEntity(AccessRoot().FindById(m_spec.AccessEntity));
}

void TfmCodeList::OnFirmaChanged()
{
    TfmAbsDb::OnFirmaChanged();
    SetCaption(m_spec.Caption());
}
