#include "tests/support/PeopleFixture.h"

void CreateSmallTable(TDatabase &db, const QString &name, int rows)
{
    TTable t(&db);
    t.SetTableName(name);
    t.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
    t.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A30"));
    t.IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
    t.IndexDefs().Add(QStringLiteral("ixNazev"), QStringLiteral("Nazev"), ixCaseInsensitive);
    t.CreateTable();
    t.Open();
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("Kod"))->SetAsInteger(i);
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Položka %1").arg(i));
        t.Post();
    }
    t.Close();
}

void PeopleFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.path());
    CreateSmallTable(*db, QStringLiteral("Osoby.DB"), 3);
    table = std::make_unique<TTable>(db.get());
    table->SetTableName(QStringLiteral("Osoby.DB"));
}
