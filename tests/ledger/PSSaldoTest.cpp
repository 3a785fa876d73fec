/*
 * Checks the opening balances kept in CPSSALDO by typing rows into the taPSSaldo dataset and
 * reading the result back with SQL. The fixture prepares a series, two accounts and an open
 * window; typeValid leaves a correct row pending, and a test either spoils it or posts it through
 * save. The cases cover what a save leaves untouched, where the row key comes from, which values
 * are refused, and what happens for a user without the right. Refusals surface as EAbort, with
 * their texts collected in discrepancies or in the message service.
 */
#include "AgendaFixture.h"

#include "ledger/PSSaldo.h"

#include "data/DataModLsys.h"
#include "data/company/CompanyObjects.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>

#include <functional>

namespace {

// Opening balances of the subledger of a double-entry company with the accounts 311 and 311000,
// typed in their open window.
class PSSaldo : public AgendaFixture
{
protected:
    // A fatal failure in the base SetUp only returns from that function, so it is tested here
    // before the tables are touched.
    void SetUp() override
    {
        AgendaFixture::SetUp();
        if (HasFatalFailure())
            return;
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0001"));
        addAccounts({"311", "311000"});
        form = std::make_unique<TForm>();
        dmC->SetAgendaForm(bal(), form.get());
    }
    // A row left pending by a test is cancelled first, then the window is detached from the
    // agenda, and only then does the base fixture clean up.
    void TearDown() override
    {
        cancelPending({dmC->taPSSaldo});
        dmC->SetAgendaForm(bal(), nullptr);
        AgendaFixture::TearDown();
    }

    TFTable &bal() { return *dmC->taPSSaldo; }
    TField &f(const char *name) { return *bal().FieldByName(name); }

    // A balance that passes every check: a receivable of 2420 on account 311000.
    void typeValid(const QString &doklad = QStringLiteral("FV0001"))
    {
        // The row stays in insert state, so the caller can still change a field before posting.
        // The designation FV0001 is split at the save into the series FV and the number 0001.
        bal().Append();
        f("Doklad").SetAsString(doklad);
        f("KdyUcPripad").SetValue(QDate(2025, 12, 31));
        f("ParZnak").SetAsString(doklad);
        f("Ucet").SetAsString(QStringLiteral("311000"));
        f("Strana").SetAsString(QStringLiteral("M"));
        f("Castka").SetAsFloat(2420);
    }
    void save(const QString &doklad)
    {
        typeValid(doklad);
        bal().Post();
    }
    // Counts through SQL rather than through the dataset, so a row that is typed but not posted
    // does not count.
    int stored() { return value(QStringLiteral("SELECT COUNT(*) FROM CPSSALDO")).toInt(); }
};

TEST_F(PSSaldo, ABalanceIsSavedWithoutRaisingTheSeriesOrStampingTheJournal)
{
    // The stamp is emptied first, so that any stamping by the save would show as a value that is
    // not NULL.
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = NULL"));
    dm->taFirma->Refresh();
    // The number 0005 lies ahead of the series' next number 0001; a save that moved the series on
    // would change the value read below.
    save(QStringLiteral("FV0005"));
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT DoklRada || '/' || DoklCislo FROM CPSSALDO")).toString(),
              QStringLiteral("FV/0005"));
    EXPECT_EQ(pristiCislo(QStringLiteral("FV")), QStringLiteral("0001"));
    EXPECT_TRUE(value(QStringLiteral("SELECT DatumCasZmenyDeniku FROM LFIRMA")).isNull());
}

// Counting the rows would give the new row the key of a row still stored once any row was deleted.
TEST_F(PSSaldo, ANewRowsKeyComesFromTheKeyGeneratorAlsoAfterADelete)
{
    TdmLsys lsys(context);
    QString msg;
    ASSERT_TRUE(lsys.ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
    lsys.OpenTables();
    int before = 0, after = 0;
    lsys.CheckKeyGen(&bal(), before, after);
    // The key generator is reached through the company module, so this local one has to be in
    // place before the first save.
    g->SetCompanyModule(TCompanyModule::Lsys, &lsys);
    save(QStringLiteral("FV0001"));
    save(QStringLiteral("FV0002"));
    save(QStringLiteral("FV0003"));
    bal().Refresh();
    ASSERT_TRUE(bal().Locate(QStringLiteral("Doklad"), QStringLiteral("FV0001")));
    bal().Delete();
    save(QStringLiteral("FV0004"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT Klic) FROM CPSSALDO")).toInt(), stored());
    // The three saves take the keys 1, 2 and 3. After the delete two rows remain, so a count plus
    // one would give 3, the key FV0003 still holds; the generator goes on to 4.
    EXPECT_EQ(value(QStringLiteral("SELECT Klic FROM CPSSALDO WHERE DoklCislo = '0004'")).toInt(), 4);
    // Taken back while lsys still exists, as the local module is destroyed at the end of this
    // body.
    g->SetCompanyModule(TCompanyModule::Lsys, nullptr);
}

// One change to a valid row and its outcome. A null entry means that no discrepancy text is looked
// for, which is not the same as an accepted row: a missing account in double entry is refused with
// a null entry here.
struct BalanceCheckRow
{
    const char *name;
    const char *typOrganizace;
    std::function<void(TFTable &)> type;
    const char *entry;
    bool saved;
};

TEST_F(PSSaldo, TheSaveRunsTheChecks)
{
    // Builds a change for the table below. The inner lambda copies the two pointers, which is
    // enough because they point to string literals.
    const auto set = [](const char *name, const char *text) {
        return [name, text](TFTable &t) { t.FieldByName(name)->SetAsString(QString::fromUtf8(text)); };
    };
    const BalanceCheckRow rows[] = {
        {"side X", "P", set("Strana", "X"), "Chybná strana účtu. Platné hodnoty jsou M - Má dáti, D - Dal.", false},
        {"no side", "P", set("Strana", ""), "Chybná strana účtu. Platné hodnoty jsou M - Má dáti, D - Dal.", false},
        {"side D", "P", set("Strana", "D"), nullptr, true},
        {"an account outside the chart", "P", set("Ucet", "999999"),
         "Účet 999999 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.", false},
        {"no account in double entry", "P", set("Ucet", ""), nullptr, false},
        {"no account in single entry", "J", set("Ucet", ""), nullptr, true},
    };
    for (const BalanceCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The company is opened anew for each row, since the organisation type decides whether an
        // empty account is allowed: P refuses it, J accepts it.
        openFirma(QString::fromLatin1(row.typOrganizace), true);
        // An earlier row may have been saved, and the count of 1 or 0 below holds only from an
        // empty table.
        db().ExecSQL(QStringLiteral("DELETE FROM CPSSALDO"));
        bal().Refresh();
        discrepancies.clear();
        typeValid();
        // the typed-value checks are asked at the save here
        for (const char *name : {"Ucet", "Strana"})
            bal().FieldByName(name)->OnValidate = nullptr;
        row.type(bal());
        for (const char *name : {"Ucet", "Strana"})
            bal().FieldByName(name)->OnValidate = [this](TField &field) { dmC->PSSaldo().Rules().ValidateField(field); };
        if (row.saved) {
            EXPECT_NO_THROW(bal().Post());
            EXPECT_EQ(stored(), 1);
        } else {
            EXPECT_THROW(bal().Post(), EAbort);
            EXPECT_EQ(stored(), 0);
            // The refused post leaves the row pending, so it is dropped before the next company is
            // opened.
            bal().Cancel();
        }
        if (row.entry) {
            ASSERT_FALSE(discrepancies.empty());
            EXPECT_EQ(discrepancies.back().value(0), QStringLiteral("Nesrovnalosti - Počáteční stavy saldokonta"));
            EXPECT_TRUE(discrepancies.back().contains(QString::fromUtf8(row.entry)))
                << discrepancies.back().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// X is refused as soon as it is typed and d is taken as D, so lower case is accepted but is not
// what ends up in the field.
TEST_F(PSSaldo, ATypedSideOtherThanMOrDIsRefused)
{
    bal().Append();
    const QStringList shown = refusedValue(f("Strana"), "X");
    EXPECT_EQ(shown.value(0), QStringLiteral("Nesrovnalosti - Počáteční stavy saldokonta"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Chybná strana účtu. Platné hodnoty jsou M - Má dáti, D - Dal.")));
    f("Strana").SetText(QStringLiteral("d"));
    EXPECT_EQ(f("Strana").AsString(), QStringLiteral("D"));
    bal().Cancel();
}

struct RefusalRow
{
    const char *name;
    std::function<void(TFTable &)> act;
};

// The row is saved before the user is exchanged, because the new user, who gets nothing but a
// name, could not insert it. The state stays dsBrowse after each refusal, so nothing is left to
// cancel.
TEST_F(PSSaldo, AUserWithoutTheSettingsRightChangesNothing)
{
    save(QStringLiteral("FV0001"));
    bal().Refresh();
    bal().First();
    FreeCurrentUser();
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
    const RefusalRow rows[] = {{"insert", [](TFTable &t) { t.Append(); }},
                               {"edit", [](TFTable &t) { t.Edit(); }},
                               {"delete", [](TFTable &t) { t.Delete(); }}};
    for (const RefusalRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.act(bal()), EAbort);
        EXPECT_EQ(bal().State(), dsBrowse);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nemáte přístupové oprávnění pro změnu nastavení firmy."));
    }
    EXPECT_EQ(stored(), 1);
}

} // namespace
