#include "tests/support/DbToolsFixture.h"

void DbToolsFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
}

std::unique_ptr<TTable> DbToolsFixture::table(const QString &name)
{
    auto t = std::make_unique<TTable>(db.get());
    t->SetTableName(name);
    t->Name = QStringLiteral("ta") + name;
    return t;
}

void DbToolsFixture::createDocuments()
{
    auto t = table(QStringLiteral("Doklady.DB"));
    t->FieldDefs().AddCode(QStringLiteral("Rada"), QStringLiteral("A10"));
    t->FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("A10"));
    t->FieldDefs().AddCode(QStringLiteral("Jmeno"), QStringLiteral("A30"));
    t->FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
    t->FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
    t->FieldDefs().AddCode(QStringLiteral("Platne"), QStringLiteral("L"));
    t->IndexDefs().Add(QString(), QStringLiteral("Rada;Cislo"), ixPrimary);
    t->IndexDefs().Add(QStringLiteral("ixJmeno"), QStringLiteral("Jmeno"), ixCaseInsensitive);
    t->CreateTable();
}

void DbToolsFixture::addDocument(TTable &t, const QVariant &rada, const QVariant &cislo, const QString &jmeno,
                                 double castka)
{
    t.Append();
    t.FieldByName(QStringLiteral("Rada"))->SetValue(rada);
    t.FieldByName(QStringLiteral("Cislo"))->SetValue(cislo);
    t.FieldByName(QStringLiteral("Jmeno"))->SetAsString(jmeno);
    t.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
    t.Post();
}

void DbToolsFixture::createCompaniesAndPeople()
{
    auto firmy = table(QStringLiteral("Firmy"));
    firmy->FieldDefs().AddCode(QStringLiteral("Id"), QStringLiteral("I"));
    firmy->FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A30"));
    firmy->IndexDefs().Add(QString(), QStringLiteral("Id"), ixPrimary);
    firmy->CreateTable();
    auto osoby = table(QStringLiteral("Osoby"));
    osoby->FieldDefs().AddCode(QStringLiteral("FirmaId"), QStringLiteral("I"));
    osoby->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
    osoby->FieldDefs().AddCode(QStringLiteral("Jmeno"), QStringLiteral("A30"));
    osoby->IndexDefs().Add(QString(), QStringLiteral("FirmaId;Kod"), ixPrimary);
    osoby->CreateTable();
    firmy->Open();
    addRow(*firmy, {1, QStringLiteral("Alfa")});
    addRow(*firmy, {2, QStringLiteral("Beta")});
    osoby->Open();
    addRow(*osoby, {1, 1, QStringLiteral("Adam")});
    addRow(*osoby, {1, 2, QStringLiteral("Bára")});
    addRow(*osoby, {1, 3, QStringLiteral("Cyril")});
    addRow(*osoby, {2, 1, QStringLiteral("Dana")});
    addRow(*osoby, {2, 2, QStringLiteral("Emil")});
}

void DbToolsFixture::addRow(TTable &t, const QVariantList &values)
{
    t.Append();
    for (int i = 0; i < values.size(); ++i)
        t.Fields(i)->SetValue(values[i]);
    t.Post();
}
