#include "DbTestSupport.h"

namespace {
// More people than one page of a walk holds, with repeated, blank and Czech names, so pages end inside
// runs of equal keys.
class TableWalk : public DbFixture
{
protected:
    static constexpr int People = 1300;
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeople();
        auto t = makeTable();
        t->Open();
        const QStringList names = {"Čáp", "cap", "Chrudoš", "Hana", "", "adam", "CAP", "Šimon", "žena"};
        db->StartTransaction();
        for (int i = 0; i < People; ++i)
            addPerson(*t, (i * 7919) % People, names[(i / 3) % names.size()], QString(), i % 5);
        db->Commit();
    }
    static QStringList walk(TTable &t)
    {
        QStringList keys;
        for (t.First(); !t.Eof(); t.Next())
            keys << t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Jmeno")->AsString();
        return keys;
    }
    // The same order read as one list: a search reads the whole order before it moves.
    QStringList wholeOrder(const QString &index)
    {
        auto t = makeTable();
        t->SetIndexName(index);
        t->Open();
        t->FindNearest({});
        return walk(*t);
    }
};
}

TEST_F(TableWalk, PagesFollowTheOrderAcrossEqualAndBlankKeys)
{
    for (const char *index : {"", "ixJmeno", "ixKodD"}) {
        SCOPED_TRACE(index);
        const QStringList expected = wholeOrder(index);
        ASSERT_EQ(expected.size(), People);
        auto t = makeTable();
        t->SetIndexName(index);
        t->Open();
        EXPECT_EQ(t->RecordCount(), People);
        EXPECT_EQ(walk(*t), expected);
        // Backwards over pages already read.
        QStringList back;
        for (t->Last(); !t->Bof(); t->Prior())
            back.prepend(t->FieldByName("Kod")->AsString() + '|' + t->FieldByName("Jmeno")->AsString());
        EXPECT_EQ(back, expected);
    }
}

TEST_F(TableWalk, WritesInTheMiddleOfAWalk)
{
    auto t = makeTable();
    t->SetIndexName("ixJmeno");
    t->Open();
    t->First();
    t->MoveBy(600);
    // Through the walking cursor: it stands on the posted record.
    t->Edit();
    t->FieldByName("Jmeno")->SetAsString("Aaron");
    t->Post();
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), "Aaron");
    int blanks = 0; // blank names come first
    for (int i = 0; i < People; ++i)
        blanks += (i / 3) % 9 == 4;
    EXPECT_EQ(t->RecNo(), blanks + 1);
    t->MoveBy(700);
    const QString kod = t->FieldByName("Kod")->AsString();
    t->Delete();
    EXPECT_EQ(t->RecordCount(), People - 1);
    EXPECT_NE(t->FieldByName("Kod")->AsString(), kod);
    // Through another cursor: the walk goes on from where it stood and sees the new record.
    auto other = makeTable();
    other->Open();
    addPerson(*other, People + 1, QString::fromUtf8("Žofie"));
    const QString here = t->FieldByName("Kod")->AsString();
    EXPECT_EQ(t->RecordCount(), People);
    EXPECT_EQ(t->FieldByName("Kod")->AsString(), here);
    t->Last();
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), QString::fromUtf8("Žofie"));
    EXPECT_EQ(walk(*t), wholeOrder("ixJmeno"));
}
