#include "SampleAgenda.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TGridColumns.h"

#include <QFormLayout>

TfmBanky::TfmBanky(TFTable &table)
    : m_source(std::make_unique<TDataSource>(&table))
{
    setObjectName(QStringLiteral("fmBanky"));
    SetCaption(QStringLiteral("Banky"));
    AddDataSource(m_source.get());
    auto *layout = new QFormLayout(DetailPanel());
    const auto addEdit = [&](const QString &field, const QString &label) {
        auto *edit = new TFDBEdit(DetailPanel());
        edit->setObjectName(QStringLiteral("ed") + field);
        edit->SetDataSource(m_source.get());
        edit->SetDataField(field);
        auto *caption = new TFLabel(DetailPanel());
        caption->SetCaption(label);
        caption->setBuddy(edit);
        layout->addRow(caption, edit);
        return edit;
    };
    edKod = addEdit(QStringLiteral("Kod"), QStringLiteral("&Kód"));
    edNazev = addEdit(QStringLiteral("Nazev"), QStringLiteral("&Název"));
    edSwift = addEdit(QStringLiteral("Swift"), QStringLiteral("&SWIFT"));
    FDBGrid1->Columns().BeginUpdate();
    FDBGrid1->Columns().Add(QStringLiteral("Kod"), QStringLiteral("Kód"), 50);
    FDBGrid1->Columns().Add(QStringLiteral("Nazev"), QStringLiteral("Název banky"), 220);
    FDBGrid1->Columns().Add(QStringLiteral("Swift"), QStringLiteral("SWIFT"), 90);
    FDBGrid1->Columns().EndUpdate();
}
