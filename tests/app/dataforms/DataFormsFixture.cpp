#include "DataFormsFixture.h"

#include "platform/db/TField.h"

void DataFormsFixture::SetUp()
{
    MainFormFixture::SetUp();
    LogOn(QStringLiteral("Test"));
    db = std::make_unique<TDatabase>(root.filePath(QStringLiteral("data")));
}

void DataFormsFixture::TearDown()
{
    main.reset();
    tables.clear();
    db.reset();
    MainFormFixture::TearDown();
}

TFTable *DataFormsFixture::makeTable(const QString &name, const QStringList &fields)
{
    auto table = std::make_unique<TFTable>(db.get());
    table->SetTableName(name);
    for (const QString &field : fields)
        table->FieldDefs().AddCode(field.section(u':', 0, 0), field.section(u':', 1, 1));
    table->IndexDefs().Add(QString(), fields.first().section(u':', 0, 0), ixPrimary);
    table->CreateTable();
    table->ConfirmUsrPost = false;
    table->ConfirmUsrDelete = false;
    table->Open();
    tables.push_back(std::move(table));
    return tables.back().get();
}

void DataFormsFixture::addRow(TFTable &table, const QVariantList &values)
{
    table.Append();
    for (int i = 0; i < values.size(); ++i)
        table.Fields(i)->SetValue(values[i]);
    table.Post();
}

TFTable *DataFormsFixture::makeBanky(int count)
{
    TFTable *banky = makeTable(QStringLiteral("Banky.DB"),
                               {QStringLiteral("Kod:A4"), QStringLiteral("Nazev:A40"), QStringLiteral("Swift:A11")});
    const QVariantList rows[] = {
        {QStringLiteral("0100"), QStringLiteral("Komerční banka"), QStringLiteral("KOMBCZPP")},
        {QStringLiteral("0300"), QStringLiteral("ČSOB"), QStringLiteral("CEKOCZPP")},
        {QStringLiteral("0800"), QStringLiteral("Česká spořitelna"), QStringLiteral("GIBACZPX")},
    };
    for (int i = 0; i < count && i < 3; ++i)
        addRow(*banky, rows[i]);
    banky->First();
    return banky;
}
