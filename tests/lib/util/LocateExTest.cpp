/*
 * Exercises LookupEx and the LocateExStart and LocateExEnd pair on a person table that is narrowed
 * twice, by a master company and by a record filter. The fixture leaves the cursor on Cyril, with
 * Adam as the other visible row, and the tests measure against that state. Searches may look past
 * either narrowing, but cursor, filter, master link and edit state have to come back afterwards.
 * LookupEx does this within one call, while LocateExStart stays on the found record until
 * LocateExEnd gets the same params. Failures arrive as ELookupEx or ELocateEx with Czech messages.
 */
#include "tests/support/DbToolsFixture.h"

#include "lib/util/LocateEx.h"

class LocateExTest : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createCompaniesAndPeople();
        firmy = table(QStringLiteral("Firmy"));
        firmy->Open();
        source = std::make_unique<TDataSource>(firmy.get());
        osoby = table(QStringLiteral("Osoby"));
        // The master table is already open and on its first record, so this link limits osoby to
        // company 1 from the moment it opens.
        osoby->SetMasterSource(source.get());
        osoby->SetMasterFields(QStringLiteral("Id"));
        osoby->Open();
        // Hides Bára, who is 1;2. Together with the master link this leaves the two rows that
        // expectUnmoved counts.
        osoby->SetOnFilterRecord(
            [](TDataSet &d, bool &accept) { accept = d.FieldByName(QStringLiteral("Kod"))->AsInteger() != 2; });
        osoby->SetFiltered(true);
        osoby->Last(); // company 1: Adam, Cyril; the user stands on Cyril
    }
    // Key values pair with FirmaId and Kod by position. The "-" default makes a miss readable in
    // the expected column.
    QVariant lookup(const QVariantList &key, bool ignoreMaster, bool ignoreFilter)
    {
        return LookupEx(*osoby, QStringLiteral("FirmaId;Kod"), QVariant(key), QStringLiteral("Jmeno"),
                        QStringLiteral("-"), ignoreMaster, ignoreFilter);
    }
    // A count of 2 shows that both narrowings are active again, since Bára would add a third row
    // without the filter. The cursor is not covered here, so callers compare the current name
    // themselves.
    void expectUnmoved()
    {
        EXPECT_EQ(osoby->RecordCount(), 2);
        EXPECT_TRUE(osoby->Filtered());
        EXPECT_EQ(osoby->MasterSource(), source.get());
    }
    // Members are destroyed in reverse order, so osoby goes before the source it is linked to, and
    // the source before firmy.
    std::unique_ptr<TTable> firmy;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TTable> osoby;
};

// Each hidden row is tried with and without the flag that reveals it. Dana at 2;1 needs only
// ignoreMaster, Bára at 1;2 only ignoreFilter, and Emil at 2;2 needs both. The key 9;9 gives the
// default even with both set.
TEST_F(LocateExTest, LookupPastMasterAndFilter)
{
    struct Case
    {
        QVariantList key;
        bool ignoreMaster, ignoreFilter;
        QString expected;
    } cases[] = {
        {{1, 1}, false, false, QStringLiteral("Adam")}, {{2, 1}, false, false, QStringLiteral("-")},
        {{2, 1}, true, false, QStringLiteral("Dana")},  {{1, 2}, false, false, QStringLiteral("-")},
        {{1, 2}, false, true, QStringLiteral("Bára")},  {{2, 2}, true, false, QStringLiteral("-")},
        {{2, 2}, true, true, QStringLiteral("Emil")},   {{9, 9}, true, true, QStringLiteral("-")},
    };
    // The second round repeats the same lookups over a record that is inserted but not posted.
    // They have to succeed without posting or cancelling it.
    for (bool inserting : {false, true}) {
        if (inserting) {
            osoby->Insert();
            // Text in the unsaved record would be lost if a lookup replaced the edit buffer, which
            // the check inside the loop would reveal.
            osoby->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Nový"));
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2,%3 %4%5")
                             .arg(inserting)
                             .arg(c.key[0].toInt())
                             .arg(c.key[1].toInt())
                             .arg(c.ignoreMaster)
                             .arg(c.ignoreFilter)
                             .toStdString());
            EXPECT_EQ(lookup(c.key, c.ignoreMaster, c.ignoreFilter).toString(), c.expected);
            EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")),
                      inserting ? QStringLiteral("Nový") : QStringLiteral("Cyril"));
        }
        EXPECT_EQ(osoby->State(), inserting ? dsInsert : dsBrowse);
    }
    // Dropping the insert brings the cursor back to Cyril, so this has to precede the final
    // comparison.
    osoby->Cancel();
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QStringLiteral("Cyril"));
    expectUnmoved();
}

TEST_F(LocateExTest, LookupDefaultMayBeNull)
{
    // A miss hands back the caller's default unchanged, and a null one is no error.
    EXPECT_TRUE(LookupEx(*osoby, QStringLiteral("Kod"), 7, QStringLiteral("Jmeno"), QVariant(), true, true).isNull());
}

TEST_F(LocateExTest, FailuresNameTheTable)
{
    try {
        // This valid search runs first, so the failing one meets a table that has already been
        // searched and restored.
        lookup({1, 1}, true, true);
        LookupEx(*osoby, QStringLiteral("Neni"), 1, QStringLiteral("Jmeno"), QVariant(), true, true);
        FAIL() << "no failure";
    } catch (const ELookupEx &e) {
        // Only the part up to the line break is fixed, so the detail after it may vary.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Hodnotu nelze vyhledat.\n"))) << e.Message().toStdString();
    }
    expectUnmoved();
    // Declared outside the try block because LocateExEnd needs the same object after LocateExStart
    // has thrown.
    TLocateExParams params;
    params.RestorePosition = true;
    try {
        LocateExStart(*osoby, QStringLiteral("Neni"), 1, {}, params);
        FAIL() << "no failure";
    } catch (const ELocateEx &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Záznam nelze vyhledat.\n"))) << e.Message().toStdString();
    }
    LocateExEnd(*osoby, params);
    expectUnmoved();
    // A closed table has its own message, compared whole, even though the key and both flags are
    // valid.
    osoby->Close();
    try {
        lookup({1, 1}, false, false);
        FAIL() << "no failure";
    } catch (const ELookupEx &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nelze provést hledání nad zavřenou tabulkou (taOsoby)."));
    }
}

// Emil is hidden by both the master and the filter. Start has to lift both and stay on him, and
// End has to put back the narrowing, the position and the controls.
TEST_F(LocateExTest, LocateOutsideFilterAndMasterThenBack)
{
    TLocateExParams params;
    params.IgnoreMaster = true;
    params.IgnoreFilter = true;
    params.RestorePosition = true;
    params.DisableControls = true;
    ASSERT_TRUE(LocateExStart(*osoby, QStringLiteral("FirmaId;Kod"), QVariant(QVariantList{2, 2}), {}, params));
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QStringLiteral("Emil"));
    // Controls stay disabled between the two calls, so a caller that skips LocateExEnd leaves them
    // that way.
    EXPECT_TRUE(osoby->ControlsDisabled());
    LocateExEnd(*osoby, params);
    EXPECT_FALSE(osoby->ControlsDisabled());
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QStringLiteral("Cyril"));
    expectUnmoved();
}

// LocateExStart has to move the cursor, so it refuses a pending insert, where LookupEx accepts
// one. Calling LocateExEnd after the refusal must neither cancel the insert nor leave controls
// disabled, although every flag is set.
TEST_F(LocateExTest, LocateRefusesAnEditedTable)
{
    osoby->Insert();
    TLocateExParams params;
    params.IgnoreMaster = params.IgnoreFilter = params.RestorePosition = params.DisableControls = true;
    try {
        LocateExStart(*osoby, QStringLiteral("Kod"), 1, {}, params);
        FAIL() << "no failure";
    } catch (const ELocateEx &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nelze provést hledání nad rozeditovanou tabulkou (taOsoby)."));
    }
    LocateExEnd(*osoby, params);
    EXPECT_EQ(osoby->State(), dsInsert);
    EXPECT_FALSE(osoby->ControlsDisabled());
    osoby->Cancel();
    expectUnmoved();
}

// Popis is not stored but computed by OnCalcFields, so its value for Emil depends on the table's
// own event. That works while browsing and is refused once the record is being edited.
TEST_F(LocateExTest, CalculatedResultsOnlyFromTheTableItself)
{
    // Fields are defined while the table is closed. The key columns and Jmeno are created too,
    // because the search and the calculation read them by name.
    osoby->Close();
    osoby->CreateField<TIntegerField>(fkData, QStringLiteral("FirmaId"));
    osoby->CreateField<TIntegerField>(fkData, QStringLiteral("Kod"));
    osoby->CreateField<TStringField>(fkData, QStringLiteral("Jmeno"), 30);
    osoby->CreateField<TStringField>(fkCalculated, QStringLiteral("Popis"), 40);
    osoby->OnCalcFields = [](TDataSet &d) {
        d.FieldByName(QStringLiteral("Popis"))
            ->SetAsString(d.FieldByName(QStringLiteral("Jmeno"))->AsString() + QStringLiteral("!"));
    };
    osoby->Open();
    // Reopening loses the position, so the cursor is put back on Cyril.
    osoby->Last();
    const QVariant key(QVariantList{2, 2});
    EXPECT_EQ(LookupEx(*osoby, QStringLiteral("FirmaId;Kod"), key, QStringLiteral("Popis"), QVariant(), true, true)
                  .toString(),
              QStringLiteral("Emil!"));
    // The calculated value has to belong to Cyril again and not keep the "Emil!" of the search.
    EXPECT_EQ(current(*osoby, QStringLiteral("Popis")), QStringLiteral("Cyril!"));
    expectUnmoved();

    osoby->Edit();
    try {
        LookupEx(*osoby, QStringLiteral("FirmaId;Kod"), key, QStringLiteral("Popis"), QVariant(), true, true);
        FAIL() << "no failure";
    } catch (const ELookupEx &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Nelze provést hledání Popis nad tabulkou (taOsoby) se změněným záznamem."));
    }
    osoby->Cancel();
}
