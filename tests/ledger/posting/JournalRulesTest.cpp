/*
 * Checks what TJournalRules does when a journal line is added, changed or deleted by hand. A
 * change has up to three effects, and the tests look at each: the base line (order 0) balances its
 * allocation lines, the running totals follow the accounts, and the document in CPOKL gets the
 * flag R, or N once no line is left. Each test starts from the same posted document of 100 on 501
 * and 211001.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/JournalRules.h"

namespace {
class JournalRulesFixture : public PostingFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, because the statements below already use the database and the engine
        // it prepares.
        PostingFixture::SetUp();
        // The document's own row, whose flag the rules are to change. It starts as A, so R or N in
        // a test shows that the rules wrote it.
        db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Uctovano) VALUES ('PP', '0001', 'A')"));
        TPostToDenikArgs a = document(QStringLiteral("0001"), 100, QStringLiteral("501"), QStringLiteral("211001"));
        ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
        rules = std::make_unique<TJournalRules>(*engine);
    }
    // Read from the database on each call, so it shows the line as stored now. It needs a line
    // with order 0 and cannot be used once that line is deleted.
    TDenikLine base() { return *engine->Line({QStringLiteral("PP"), QStringLiteral("0001"), 0}, 0); }
    QString uctovano() { return db->SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL")).toString(); }
    // Builds a line without storing it: a copy of the base line with the next free order. Its
    // debit account is 518, so the total of 501 stays that of the base line alone.
    TDenikLine allocation(double amount, const QString &smer)
    {
        TDenikLine line = base();
        line.Poradi = rules->NextPoradi(line);
        line.Celkem = amount;
        line.SmerPlatby = smer;
        line.UcetMD = QStringLiteral("518");
        return line;
    }

    std::unique_ptr<TJournalRules> rules;
};

struct TAllocationStep
{
    const char *name;
    double first;      // the allocation line stored first
    const char *smer;  // its direction
    double changedTo;  // then changed to this amount (0: not changed)
    bool deleted;      // then deleted
    double baseAmount; // the base line's amount at the end
};

class Allocation : public JournalRulesFixture, public testing::WithParamInterface<TAllocationStep>
{};

// With a base of 100, storing 30 leaves 70, changing it to 40 leaves 60 and deleting it gives 100
// again. In the opposite direction the 30 is added, giving 130.
TEST_P(Allocation, BalancesTheBaseLine)
{
    const TAllocationStep &s = GetParam();
    TDenikLine line = allocation(s.first, QString::fromLatin1(s.smer));
    rules->SaveLine(std::nullopt, line);
    if (s.changedTo != 0) {
        TDenikLine changed = line;
        changed.Celkem = s.changedTo;
        rules->SaveLine(line, changed);
        // The delete below must get the line as last stored, so that 40 is given back and not the
        // first 30.
        line = changed;
    }
    if (s.deleted)
        rules->DeleteLine(line);
    EXPECT_DOUBLE_EQ(base().Celkem, s.baseAmount);
    // the document line's total and the totals follow
    const TTotals t = StoredTotals(*db);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], s.baseAmount);
    EXPECT_EQ(uctovano(), QStringLiteral("R")) << "changed by hand";
}

INSTANTIATE_TEST_SUITE_P(Rules, Allocation,
                         testing::Values(TAllocationStep{"AddTakesItOffTheBase", 30, "V", 0, false, 70},
                                         TAllocationStep{"ChangeTakesTheDifference", 30, "V", 40, false, 60},
                                         TAllocationStep{"DeleteGivesItBack", 30, "V", 40, true, 100},
                                         TAllocationStep{"OppositeDirectionAdds", 30, "P", 0, false, 130}),
                         [](const testing::TestParamInfo<TAllocationStep> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(JournalRulesFixture, HandEditedLineMarksItsDocumentPostedByHand)
{
    TDenikLine before = base();
    // The old line is kept apart because SaveLine needs both: the 100 leaves 501 and arrives on
    // 518.
    TDenikLine after = before;
    after.UcetMD = QStringLiteral("518");
    rules->SaveLine(before, after);
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    const TTotals t = StoredTotals(*db);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], 0);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("518"))[2], 100);
}

TEST_F(JournalRulesFixture, DeletingTheLastLineMarksTheDocumentNotPosted)
{
    rules->DeleteLine(base());
    EXPECT_EQ(uctovano(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(StoredTotals(*db).Rozvrh.at(QStringLiteral("501"))[2], 0);
}

TEST_F(JournalRulesFixture, DeletingOneOfSeveralLinesMarksItPostedByHand)
{
    const TDenikLine line = allocation(30, QStringLiteral("V"));
    rules->SaveLine(std::nullopt, line);
    // Storing the allocation already set R. The flag is put back to A so that the R below can come
    // from the delete alone.
    db->ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = 'A'"));
    rules->DeleteLine(line);
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    EXPECT_TRUE(rules->HasRozuctovani(base()) == false);
}

TEST_F(JournalRulesFixture, AFailedChangeLeavesLineTotalsAndDocumentAsTheyWere)
{
    const TTotals before = StoredTotals(*db);
    TDenikLine changed = base();
    changed.UcetMD = QStringLiteral("999"); // not in the chart
    // The account fails after the rules have started on the line, so line, totals and flag are
    // each compared with their state before.
    EXPECT_THROW(rules->SaveLine(base(), changed), Exception);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(base().UcetMD, QStringLiteral("501"));
    EXPECT_EQ(uctovano(), QStringLiteral("A"));
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty());
}
} // namespace
