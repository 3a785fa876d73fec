#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"

namespace {

class TableRestructure : public DbFixture
{
protected:
    // The collation of each key column of a stored index, in key order.
    QStringList keyCollations(const QString &index)
    {
        QStringList result;
        for (const TIndexInfo &stored : db->Indexes(QStringLiteral("main"), index.section(QLatin1Char('$'), 0, 0)))
            if (stored.name == index)
                for (const TIndexInfo::Part &part : stored.parts)
                    result << part.collation;
        return result;
    }

    int count(const QString &table)
    {
        return db->SelectValue(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
    }
};

TEST_F(TableRestructure, ValidityCheckOfAColumnIsKeptByTheEngine)
{
    auto t = makeTable(QStringLiteral("Sklad.DB"));
    TFieldDef kod{QStringLiteral("Kod"), ftString, 5, true};
    TFieldDef mnozstvi{QStringLiteral("Mnozstvi"), ftInteger};
    mnozstvi.DefaultValue = QStringLiteral("0");
    mnozstvi.MinValue = 0;
    mnozstvi.MaxValue = 100;
    t->FieldDefs().Add(kod);
    t->FieldDefs().Add(mnozstvi);
    t->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
    t->CreateTable();
    t->Open();

    // A new record starts with the default; a blank required field and a value out of range are refused.
    t->Append();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Mnozstvi"))->AsInteger(), 0);
    EXPECT_THROW(t->Post(), EDatabaseError);
    t->FieldByName(QStringLiteral("Kod"))->SetAsString(QStringLiteral("A"));
    t->FieldByName(QStringLiteral("Mnozstvi"))->SetAsInteger(101);
    EXPECT_THROW(t->Post(), EDatabaseError);
    t->FieldByName(QStringLiteral("Mnozstvi"))->SetAsInteger(100);
    t->Post();
    EXPECT_EQ(count(QStringLiteral("SKLAD")), 1);
}

TEST_F(TableRestructure, BinaryTextColumnsKeyInBinaryOrderAndFoldCaseWithoutTheCzechCollation)
{
    auto t = makeTable(QStringLiteral("Pohled.DB"));
    TFieldDef form{QStringLiteral("Form"), ftString, 8};
    form.Collation = QStringLiteral("BINARY");
    t->FieldDefs().Add(form);
    t->FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A20"));
    t->IndexDefs().Add(QString(), QStringLiteral("Form"), ixPrimary);
    t->IndexDefs().Add(QStringLiteral("ixForm"), QStringLiteral("Form;Nazev"), ixCaseInsensitive);
    t->CreateTable();

    EXPECT_EQ(keyCollations(QStringLiteral("POHLED$")), QStringList{QStringLiteral("BINARY")});
    EXPECT_EQ(keyCollations(QStringLiteral("POHLED$ixForm")),
              (QStringList{QStringLiteral("NOCASE"), QStringLiteral("CS_CI")}));
    auto reread = makeTable(QStringLiteral("Pohled.DB"));
    reread->UpdateFieldDefs();
    reread->UpdateIndexDefs();
    EXPECT_EQ(reread->FieldDefs().Find(QStringLiteral("Form"))->Collation, QStringLiteral("BINARY"));
    EXPECT_EQ(reread->FieldDefs().Find(QStringLiteral("Nazev"))->Collation, QStringLiteral("CS"));
    EXPECT_TRUE(reread->IndexDefs().Find(QStringLiteral("ixForm"))->Options.testFlag(ixCaseInsensitive));
}

TEST_F(TableRestructure, AddedFieldJoinsTheRecordsThatExist)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, QStringLiteral("Čapek"));
    t->Close();

    TFieldDef poznamka{QStringLiteral("Poznamka"), ftString, 30};
    t->AddField(poznamka);
    t->Open();
    ASSERT_NE(t->FindField(QStringLiteral("Poznamka")), nullptr);
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Poznamka"))->IsNull());
    EXPECT_EQ(t->FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Čapek"));
}

TEST_F(TableRestructure, RestructureKeepsRecordsAndRowIdsAndReplacesChecksAndIndexes)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, QStringLiteral("Čapek"), QStringLiteral("Brno"), 10);
    addPerson(*t, 2, QStringLiteral("Němcová"), QStringLiteral("Praha"), 20);
    const TBookmark mark = t->GetBookmark();
    t->Close();

    t->UpdateFieldDefs();
    TFieldDefs defs;
    for (const TFieldDef &def : t->FieldDefs().list()) {
        if (def.Name == QLatin1String("Datum"))
            continue; // a field the new structure drops
        TFieldDef copy = def;
        if (def.Name == QLatin1String("Mesto"))
            copy.DefaultValue = QStringLiteral("Ostrava");
        defs.Add(copy);
    }
    t->FieldDefs() = defs;
    t->IndexDefs().Clear();
    t->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
    t->IndexDefs().Add(QStringLiteral("ixMesto"), QStringLiteral("Mesto"), ixCaseInsensitive);
    t->RestructureTable();

    t->UpdateIndexDefs();
    EXPECT_EQ(t->IndexDefs().Count(), 2);
    EXPECT_EQ(t->IndexDefs().Find(QStringLiteral("ixJmeno")), nullptr);
    ASSERT_NE(t->IndexDefs().Find(QStringLiteral("ixMesto")), nullptr);
    t->Open();
    EXPECT_EQ(t->FindField(QStringLiteral("Datum")), nullptr);
    EXPECT_EQ(column(*t, QStringLiteral("Jmeno")), (QStringList{QStringLiteral("Čapek"), QStringLiteral("Němcová")}));
    ASSERT_TRUE(t->BookmarkValid(mark));
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), 2);
    t->Append();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Mesto"))->AsString(), QStringLiteral("Ostrava"));
    t->Cancel();
}

TEST_F(TableRestructure, RestructureThatBreaksAKeyLeavesTheTableAsItWas)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, QStringLiteral("Novák"));
    addPerson(*t, 2, QStringLiteral("Novák"));
    t->Close();

    t->UpdateFieldDefs();
    t->IndexDefs().Clear();
    t->IndexDefs().Add(QString(), QStringLiteral("Jmeno"), ixPrimary);
    EXPECT_THROW(t->RestructureTable(), EDatabaseError);
    t->UpdateIndexDefs();
    EXPECT_NE(t->IndexDefs().Find(QStringLiteral("ixJmeno")), nullptr);
    EXPECT_EQ(count(QStringLiteral("OSOBY")), 2);
}

TEST_F(TableRestructure, CompactRunsOutsideATransactionOnly)
{
    createPeople();
    db->Compact();
    db->StartTransaction();
    EXPECT_THROW(db->Compact(), EDatabaseError);
    db->Rollback();
}

} // namespace
