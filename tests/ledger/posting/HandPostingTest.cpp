/*
 * Tests a single journal line typed by hand: its checks, the direction taken from its kind, its
 * saving and its deletion. The fixture posts one document through the engine and fills a separate
 * page record with a second line for it. Each test changes fields of that record, hands it to the
 * tested function, and then looks at the journal, the document's Uctovano flag and the account
 * turnovers. These three have to move together, or all stay as they were when the line is refused
 * or fails.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/HandPosting.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <functional>

namespace {

// A document of the cash agenda posted automatically (100 on 501/211001), and a posting page's record of
// the journal's layout holding a line of that document as the user typed it.
class HandPosting : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Uctovano) VALUES ('PP', '0001', 'A')"));
        ASSERT_EQ(
            engine->PostToDenik(document(QStringLiteral("0001"), 100, QStringLiteral("501"), QStringLiteral("211001"))),
            TPostResult::Posted);
        // The page table copies its field definitions from CDENIK, so a column added to the
        // journal appears here without a change to the test.
        TFTable denik(db.get());
        denik.SetTableName(QStringLiteral("CDENIK"));
        denik.Open();
        page = std::make_unique<TFTable>(db.get());
        page->SetTableName(QStringLiteral("ZauctP"));
        for (const TFieldDef &def : denik.FieldDefs().list())
            page->FieldDefs().Add(def);
        // The order number is part of the key, as several lines of one document differ only in it.
        page->IndexDefs().Add(QString(), QStringLiteral("DoklRada;DoklCislo;Klic;Poradi"), ixPrimary | ixUnique);
        page->CreateTable();
        page->Open();
        page->Append();
        // Order number 1 stands beside the automatic line, which has 0. Tests that aim at the
        // automatic line set Poradi to 0 first.
        const QVariantMap typed{{QStringLiteral("Agenda"), QStringLiteral("P")},
                                {QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                {QStringLiteral("Doklad"), QStringLiteral("PP0001")},
                                {QStringLiteral("Klic"), 0},
                                {QStringLiteral("Poradi"), 1},
                                {QStringLiteral("KdyUcPripad"), QDate(2005, 3, 15)},
                                {QStringLiteral("Druh"), QStringLiteral("VYD")},
                                {QStringLiteral("SmerPlatby"), QStringLiteral("V")},
                                {QStringLiteral("UcetMD"), QStringLiteral("518")},
                                {QStringLiteral("UcetD"), QStringLiteral("211001")},
                                {QStringLiteral("Celkem"), 30},
                                {QStringLiteral("Text"), QStringLiteral("Poštovné")}};
        for (auto it = typed.begin(); it != typed.end(); ++it)
            set(it.key(), it.value());
    }
    void set(const QString &field, const QVariant &value) { page->FieldByName(field)->SetValue(value); }
    QString uctovano() { return db->SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL")).toString(); }
    // Gives each line as order number, debit/credit account and amount, for example "0 501/211001
    // 100", so a whole journal can be compared as one list.
    QStringList journal()
    {
        QStringList rows;
        for (const TDenikLine &l : lines(QStringLiteral("PP"), QStringLiteral("0001")))
            rows << QStringLiteral("%1 %2/%3 %4").arg(l.Poradi).arg(l.UcetMD, l.UcetD).arg(l.Celkem);
        return rows;
    }
    // Element 2 of an account's stored totals is its debit turnover: posting 100 to the debit of
    // 501 gives 100 here.
    double turnoverMD(const char *ucet) { return StoredTotals(*db).Rozvrh.at(QString::fromLatin1(ucet))[2]; }

    std::unique_ptr<TFTable> page;
};

// One typed fault and the single error it must raise. An unused text is "" and not null, because
// the test reads the first character of each to see whether it is set.
struct THandLineCheck
{
    const char *name;
    const char *field; // the field typed differently ("" none)
    const char *value;
    const char *only;  // the field whose checks run alone ("" all)
    const char *error; // the start of the one error expected ("" none)
    const char *errorField;
};

// HandPosting is already a fixture, so only the parameter interface is added; every row starts
// from a fresh SetUp.
class HandLineChecks : public HandPosting, public testing::WithParamInterface<THandLineCheck>
{};

TEST_P(HandLineChecks, NameTheFieldAtFault)
{
    const THandLineCheck &c = GetParam();
    // Gives 211 analytic accounts, which the row typing the bare 211 depends on. The other rows
    // use 211001 and are not affected.
    db->ExecSQL(QStringLiteral("UPDATE LROZVRH SET PocetAU = 2 WHERE Ucet = '211'"));
    if (*c.field)
        set(QString::fromLatin1(c.field), QString::fromUtf8(c.value));
    // A null field asks for the check of the whole line.
    const TField *only = *c.only ? page->FieldByName(QString::fromLatin1(c.only)) : nullptr;
    TCheckList errors;
    // The function returns true when it found an error, so the result must agree with the row's
    // expected text.
    EXPECT_EQ(CheckHandPostedLine(*db, *page, only, errors), *c.error != 0);
    if (!*c.error) {
        EXPECT_TRUE(errors.isEmpty()) << errors.value(0).Text.toStdString();
        return;
    }
    // Stops here on any other count, since the next lines read the first element.
    ASSERT_EQ(errors.size(), 1);
    // Only the start is compared, which leaves the rest of the message free to change.
    EXPECT_TRUE(errors[0].Text.startsWith(QString::fromUtf8(c.error))) << errors[0].Text.toStdString();
    // Compares pointers: the error has to point at the field object of this very page, not at one
    // of the same name elsewhere.
    EXPECT_EQ(errors[0].Field, page->FieldByName(QString::fromLatin1(c.errorField)));
}

// An empty account is an error in the check of the whole line but passes when its field is checked
// alone. In the last row the debit account 999 is wrong, yet checking only UcetD reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, HandLineChecks,
    testing::Values(
        THandLineCheck{"AWholeLine", "", "", "", "", ""},
        THandLineCheck{"NoDebitAccount", "UcetMD", "", "", "Nezadaná hodnota údaje", "UcetMD"},
        THandLineCheck{"NoCreditAccount", "UcetD", "", "", "Nezadaná hodnota údaje", "UcetD"},
        THandLineCheck{"AnEmptyAccountIsLeftToTheWholeCheck", "UcetD", "", "UcetD", "", ""},
        THandLineCheck{"ALetterInTheVariableSymbol", "VarSym", "12a4", "", "Chybný nenumerický znak.", "VarSym"},
        THandLineCheck{"AKindNotInTheList", "Druh", "XYZ", "", "Chybný druh účtování XYZ.", "Druh"},
        THandLineCheck{"AnAccountNotInTheChart", "UcetMD", "999", "", "Účet 999 není v účtovém rozvrhu.", "UcetMD"},
        THandLineCheck{"ASyntheticAccountWithAnalytics", "UcetD", "211", "",
                       "Použitý syntetický účet 211 bez analytiky.", "UcetD"},
        THandLineCheck{"OneFieldChecksOnlyItself", "UcetMD", "999", "UcetD", "", ""}),
    [](const testing::TestParamInfo<THandLineCheck> &info) { return std::string(info.param.name); });

// A kind typed into the line sets its direction; a kind not in the list leaves none from the kind before.
TEST_F(HandPosting, TheKindGivesTheLineItsDirection)
{
    // The order matters: XYZ follows VYD, so the field still holds V and the test shows that it is
    // cleared.
    const struct
    {
        const char *druh, *smer;
    } rows[] = {{"PRI", "P"}, {"VYD", "V"}, {"XYZ", ""}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.druh);
        set(QStringLiteral("Druh"), QString::fromLatin1(row.druh));
        SetHandLineKindDirection(*db, *page);
        EXPECT_EQ(page->FieldByName(QStringLiteral("SmerPlatby"))->AsString(), QString::fromLatin1(row.smer));
    }
}

TEST_F(HandPosting, ANewLineIsAddedBesideTheOthersAndTheDocumentIsPostedByHand)
{
    ASSERT_TRUE(PostHandLine(*engine, *page));
    // The automatic line keeps its 100 and the typed 30 comes after it; the flag goes from A to R
    // because the document is no longer posted by the automatic line alone.
    EXPECT_EQ(journal(), (QStringList{QStringLiteral("0 501/211001 100"), QStringLiteral("1 518/211001 30")}));
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(turnoverMD("518"), 30);
    EXPECT_DOUBLE_EQ(turnoverMD("501"), 100);
}

TEST_F(HandPosting, AChangedLineReplacesOnlyTheLineOfItsOrderNumber)
{
    ASSERT_TRUE(PostHandLine(*engine, *page));
    set(QStringLiteral("Poradi"), 0);
    set(QStringLiteral("Celkem"), 70);
    set(QStringLiteral("UcetMD"), QStringLiteral("501"));
    ASSERT_TRUE(PostHandLine(*engine, *page));
    EXPECT_EQ(journal(), (QStringList{QStringLiteral("0 501/211001 70"), QStringLiteral("1 518/211001 30")}));
    // The old 100 is taken out before the new 70 goes in; adding alone would give 170.
    EXPECT_DOUBLE_EQ(turnoverMD("501"), 70);
}

TEST_F(HandPosting, ARefusedLineWritesNothing)
{
    // With the journal reported as being edited, both calls refuse by returning false instead of
    // throwing, and they leave no transaction open.
    engine->JournalInEdit = [] { return true; };
    EXPECT_FALSE(PostHandLine(*engine, *page));
    EXPECT_FALSE(UnpostHandLine(*engine, *page));
    EXPECT_EQ(journal(), QStringList{QStringLiteral("0 501/211001 100")});
    EXPECT_EQ(uctovano(), QStringLiteral("A"));
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(HandPosting, AFailedLineLeavesJournalTotalsAndDocumentAsTheyWere)
{
    // Taken before the failing call, as the comparison below needs the totals from before any
    // write.
    const TTotals before = StoredTotals(*db);
    set(QStringLiteral("UcetMD"), QStringLiteral("999")); // not in the chart
    // Unlike a refusal, an account outside the chart ends in an exception, and the transaction
    // must already be closed when it reaches the caller.
    EXPECT_THROW(PostHandLine(*engine, *page), Exception);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(journal(), QStringList{QStringLiteral("0 501/211001 100")});
    EXPECT_EQ(uctovano(), QStringLiteral("A"));
    EXPECT_EQ(StoredTotals(*db).Rozvrh, before.Rozvrh);
}

// The document's posted flag is the last write of a save and of a delete: when it cannot be stored, the
// journal line written or removed before it goes back with its totals.
TEST_F(HandPosting, AFailureAtTheDocumentsFlagUndoesTheWholeSaveOrDelete)
{
    ASSERT_TRUE(PostHandLine(*engine, *page));
    // The expected state is recorded after the first save and before the table is dropped, so it
    // holds both lines, 100 and 30.
    const QStringList saved = journal();
    const TTotals before = StoredTotals(*db);
    db->ExecSQL(QStringLiteral("DROP TABLE CPOKL"));
    const struct
    {
        const char *name;
        // The edit and the call run only inside the loop, where the expected exception is caught
        // and the case is named in the trace.
        std::function<bool()> run;
    } cases[] = {
        {"a changed line",
         [&] {
             set(QStringLiteral("Celkem"), 45);
             return PostHandLine(*engine, *page);
         }},
        {"a new line",
         [&] {
             set(QStringLiteral("Poradi"), 2);
             return PostHandLine(*engine, *page);
         }},
        {"a deleted line", [&] { return UnpostHandLine(*engine, *page); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.run(), Exception);
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(journal(), saved);
        EXPECT_EQ(StoredTotals(*db).Rozvrh, before.Rozvrh);
    }
}

TEST_F(HandPosting, DeletingOneOfTwoLinesLeavesTheDocumentPostedByHand)
{
    ASSERT_TRUE(PostHandLine(*engine, *page));
    // The save has already set R. Setting A again proves that the R expected below comes from the
    // deletion.
    db->ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = 'A'"));
    ASSERT_TRUE(UnpostHandLine(*engine, *page));
    EXPECT_EQ(journal(), QStringList{QStringLiteral("0 501/211001 100")});
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(turnoverMD("518"), 0);
}

TEST_F(HandPosting, DeletingTheLastLineLeavesTheDocumentNotPosted)
{
    set(QStringLiteral("Poradi"), 0);
    ASSERT_TRUE(UnpostHandLine(*engine, *page));
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(uctovano(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(turnoverMD("501"), 0);
}

} // namespace
