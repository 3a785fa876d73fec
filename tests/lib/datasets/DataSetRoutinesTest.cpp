#include "tests/support/DbToolsFixture.h"

#include "lib/datasets/DataSetRoutines.h"
#include "lib/util/DateRoutines.h"

class DataSetRoutines : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("PF"), QStringLiteral("1"), QStringLiteral("Adam"), 10);
        addDocument(*docs, QStringLiteral("PF"), QStringLiteral("2"), QStringLiteral("Bára"), 20);
        addDocument(*docs, QStringLiteral("PF"), QStringLiteral("3"), QStringLiteral("Cyril"), 30);
    }
    TField *field(const QString &name) { return docs->FieldByName(name); }
    std::unique_ptr<TTable> docs;
};

TEST_F(DataSetRoutines, DuplicateCopiesThePreviousRecordsValue)
{
    int tagSeen = 0;
    field(QStringLiteral("Jmeno"))->OnChange = [&](TField &f) { tagSeen = f.DataSet()->Tag; };

    // appending at the end: the last stored record is the previous one
    docs->Append();
    field(QStringLiteral("Cislo"))->SetAsString(QStringLiteral("4"));
    ASSERT_TRUE(DuplicateFieldValue(*docs, *field(QStringLiteral("Jmeno"))));
    EXPECT_EQ(docs->State(), dsInsert);
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Cyril"));
    EXPECT_EQ(current(*docs, QStringLiteral("Cislo")), QStringLiteral("4"));
    EXPECT_EQ(tagSeen, DuplicatingTag);
    EXPECT_EQ(docs->Tag, 0);
    docs->Cancel();

    // appending while on the first record: still the last stored record is the previous one
    docs->First();
    docs->Append();
    ASSERT_TRUE(DuplicateFieldValue(*docs, *field(QStringLiteral("Jmeno"))));
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Cyril"));
    docs->Cancel();

    // editing the second record takes the first one's value
    docs->First();
    docs->Next();
    docs->Edit();
    field(QStringLiteral("Castka"))->SetAsFloat(99);
    ASSERT_TRUE(DuplicateFieldValue(*docs, *field(QStringLiteral("Jmeno"))));
    EXPECT_EQ(docs->State(), dsEdit);
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Adam"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("Castka"))->AsFloat(), 99);
    docs->Cancel();

    // a refusal leaves the value
    docs->Edit();
    EXPECT_FALSE(DuplicateFieldValue(*docs, *field(QStringLiteral("Jmeno")),
                                     [](TField &, const QVariant &, bool &allowed) { allowed = false; }));
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Bára"));
    docs->Cancel();

    docs->First();
    EXPECT_FALSE(DuplicateFieldValue(*docs, *field(QStringLiteral("Jmeno"))));
    EXPECT_EQ(docs->State(), dsBrowse);
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Adam"));
}

TEST_F(DataSetRoutines, NextKeyValues)
{
    TStringField code(QStringLiteral("Kod"), 3);
    TIntegerField number(QStringLiteral("N"));
    TDateField date(QStringLiteral("D"));
    TBooleanField flag(QStringLiteral("L"));
    EXPECT_EQ(IncFieldValue(code, QStringLiteral("999")).toString(), QStringLiteral("000"));
    EXPECT_EQ(IncFieldValue(code, QVariant()).toString(), QStringLiteral("000"));
    EXPECT_EQ(IncFieldValue(code, QStringLiteral("PF9")).toString(), QStringLiteral("PG0"));
    EXPECT_EQ(IncFieldValue(number, 41).toInt(), 42);
    EXPECT_EQ(IncFieldValue(number, QVariant()).toInt(), 0);
    EXPECT_EQ(IncFieldValue(date, QDate(2004, 2, 29)).toDate(), QDate(2004, 3, 1));
    EXPECT_EQ(IncFieldValue(date, QVariant()).toDate(), GetCurrentYearStart());
    EXPECT_TRUE(IncFieldValue(flag, false).toBool());
}

TEST_F(DataSetRoutines, RecordsAsValues)
{
    docs->First();
    const QVariantList first = GetRecordAsVariant(*docs);
    docs->Last();
    docs->Edit();
    SetRecordFromVariant(*docs, first);
    EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("Adam"));
    EXPECT_TRUE(field(QStringLiteral("Datum"))->IsNull());
    docs->Cancel();

    EXPECT_TRUE(VariantsEqual(QVariant(), QVariant()));
    EXPECT_FALSE(VariantsEqual(QVariant(), 1));
    EXPECT_TRUE(VariantsEqual(QVariantList{1, QStringLiteral("a")}, QVariantList{1, QStringLiteral("a")}));
    EXPECT_FALSE(VariantsEqual(QVariantList{}, QVariantList{}));
    EXPECT_FALSE(VariantsEqual(QVariantList{1}, QVariantList{1, 2}));
}

TEST_F(DataSetRoutines, NullNumbersBecomeZeroAndQueries)
{
    addRow(*docs, {QStringLiteral("ID"), QStringLiteral("1")});
    FillNullNumbers(*docs);
    ASSERT_TRUE(docs->Locate(QStringLiteral("Rada"), QStringLiteral("ID")));
    EXPECT_FALSE(field(QStringLiteral("Castka"))->IsNull());
    EXPECT_FALSE(field(QStringLiteral("Platne"))->IsNull());
    EXPECT_TRUE(field(QStringLiteral("Datum"))->IsNull());
    EXPECT_EQ(GetFieldFloat(*field(QStringLiteral("Castka"))), 0.0);

    EXPECT_EQ(GetActiveIndexFields(*docs), QStringLiteral("Rada;Cislo"));
    EXPECT_TRUE(HasSingleFieldIndex(*docs, QStringLiteral("Jmeno"), false));
    EXPECT_FALSE(HasSingleFieldIndex(*docs, QStringLiteral("Jmeno"), true));
    EXPECT_FALSE(HasFilterDefined(*docs));
    docs->SetFilter(QStringLiteral("Castka>10"));
    EXPECT_TRUE(HasFilterDefined(*docs));
    EXPECT_FALSE(IsDataSetEmpty(*docs));
    EXPECT_TRUE(IsPlainDataField(field(QStringLiteral("Jmeno"))));
    EXPECT_TRUE(IsQuotedLiteralField(field(QStringLiteral("Datum"))));
    EXPECT_FALSE(IsQuotedLiteralField(field(QStringLiteral("Castka"))));
    EXPECT_EQ(FieldNamesToStr({field(QStringLiteral("Rada")), field(QStringLiteral("Cislo"))}, QStringLiteral(", ")),
              QStringLiteral("Rada, Cislo"));
    EXPECT_TRUE(FlushDataSet(*docs));
    EXPECT_EQ(OpenTableOrNil(*db, QString(), QStringLiteral("Neni")), nullptr);
}
