/*
 * Checks the ledger's list helpers on the tables that LedgerFixture provides: finding lists with
 * unsaved records, summing budgets of kinds into their column, and the fixed order of the account
 * fields. The tests edit the module's own datasets, call the helper, then look at its result, the
 * stored values or the last message shown.
 */
#include "LedgerFixture.h"

#include "ledger/LedgerLists.h"

#include "data/PostingRoutines.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"

namespace {

class LedgerLists : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
    }
    void TearDown() override
    {
        LedgerFixture::TearDown();
    }
};

TEST_F(LedgerLists, UnsavedListsAreNamedAndRefused)
{
    QString names;
    EXPECT_FALSE(CollectUnsavedLists(*dm, names));
    EXPECT_FALSE(CheckUnsavedUcetLists(*dm));
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    dm->taDoklRady->Append(); // first: a new series is refused while the currencies hold an unsaved one
    dm->taMeny->Append();
    EXPECT_TRUE(CollectUnsavedLists(*dm, names));
    // The names are plain table names because the fixture's TableDisplayLabel returns TableName().
    EXPECT_EQ(names, QStringLiteral("LDOKLADY.DB, LMENY.DB"));
    // Here true means that the operation is refused. The message names only the currencies
    // although the series list is unsaved too, so this check covers fewer lists than
    // CollectUnsavedLists().
    EXPECT_TRUE(CheckUnsavedUcetLists(*dm));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [LMENY.DB] "
                             "obsahují rozpracované a neuložené záznamy. Uložte rozpracované záznamy a pak zopakujte "
                             "požadovanou operaci znovu."));
    dm->taMeny->Cancel();
    dm->taDoklRady->Cancel();
    // Without an open company nothing is reported, even though the currencies hold a new record
    // again.
    SetCurrentFirma(nullptr);
    dm->taMeny->Append();
    EXPECT_FALSE(CollectUnsavedLists(*dm, names));
    dm->taMeny->Cancel();
}

TEST_F(LedgerLists, BudgetOfAColumnIsTheSumOfItsKinds)
{
    TFTable &sloupce = *dm->taSloupce;
    // The apostrophe in S' shows that the code reaches the query intact. X gets no kinds at all.
    for (const char *code : {"S'", "X"}) {
        sloupce.Append();
        sloupce.FieldByName(QStringLiteral("Sloupec"))->SetAsString(QString::fromLatin1(code));
        sloupce.FieldByName(QStringLiteral("Typ"))->SetAsString(QStringLiteral("P"));
        // A starting budget of 5 makes it visible that the update replaces the old value: S' must
        // become 120.75 and X must drop to 0.
        sloupce.FieldByName(QStringLiteral("Rozpocet"))->SetAsFloat(5);
        sloupce.Post();
    }
    TFTable &druhy = *dm->taDruhy;
    for (const auto &[druh, rozpocet] : {std::pair{"A", 100.5}, std::pair{"B", 20.25}}) {
        druhy.Append();
        druhy.FieldByName(QStringLiteral("Druh"))->SetAsString(QString::fromLatin1(druh));
        druhy.FieldByName(QStringLiteral("Sloupec"))->SetAsString(QStringLiteral("S'"));
        druhy.FieldByName(QStringLiteral("Rozpocet"))->SetAsFloat(rozpocet);
        druhy.Post();
    }
    UpdateRozpocetSloupce(*dm, QStringLiteral("S'"));
    UpdateRozpocetSloupce(*dm, QStringLiteral("X"));
    ASSERT_TRUE(sloupce.FindKey({QStringLiteral("S'")}));
    // 100.5 + 20.25 = 120.75, without the 5 stored before.
    EXPECT_DOUBLE_EQ(sloupce.FieldByName(QStringLiteral("Rozpocet"))->AsFloat(), 120.75);
    ASSERT_TRUE(sloupce.FindKey({QStringLiteral("X")}));
    EXPECT_DOUBLE_EQ(sloupce.FieldByName(QStringLiteral("Rozpocet"))->AsFloat(), 0);
}

TEST_F(LedgerLists, AccountFieldsInTheirOrder)
{
    const QList<TField *> fields = GetUcetFields(*dm);
    // The size together with the first, thirteenth and last names catches a field that is added,
    // dropped or moved across these points.
    ASSERT_EQ(fields.size(), 17);
    EXPECT_EQ(fields.first()->FieldName(), QStringLiteral("UcetNedoplatkuVynosy"));
    EXPECT_EQ(fields[12]->FieldName(), QStringLiteral("Ucet"));
    EXPECT_EQ(fields.last()->FieldName(), QStringLiteral("UcetDPHs"));
}

} // namespace
