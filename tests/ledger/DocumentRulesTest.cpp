/*
 * Checks that saving or deleting a document through TDocumentRules happens as one unit: series
 * totals, journal lines and the record itself all change together or not at all. The fixture binds
 * the rules to a voucher table and supplies the agenda as callbacks; a shared failure switch, read
 * by those callbacks, the table hook and the test journal writer, decides where a save breaks. A
 * test sets the switch, fills a voucher, queues answers to the questions it expects, posts, and
 * then reads the stored rows with SQL. Answers must be queued before the save, because the
 * question comes up inside Post.
 */
#include "AccountingFixture.h"

#include "ledger/DenikTableRules.h"

#include "ledger/DocumentRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PostingService.h"

#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include <QDate>

namespace {

// Each value breaks the save at another step. Check reports an entry, Totals throws after the
// totals have moved, PostingRefused and Posting strike after the journal line is written,
// SysBeforePost aborts in the table's hook, and Write plants a row with the same key so that the
// record's own insert collides.
enum class Failure
{
    None,
    Check,
    Totals,
    PostingRefused,
    Posting,
    SysBeforePost,
    Write
};

// The journal writer of the tests: writes one journal line per posting, then fails as told.
class FakePosting : public TPostingService
{
public:
    // The switch is held by reference, so a test can change it after the service was handed to the
    // module. The referenced variable must therefore outlive this object.
    FakePosting(TdmC &dm, Failure &failure)
        : m_dm(dm)
        , m_failure(failure)
        , m_items(MakeEnginePosting(dm))
    {}

    // Replaces the lines of the old key with one line under the new key, and obeys the failure
    // switch after that. Failing late is deliberate: the line is already in CDENIK, so a test that
    // finds the journal unchanged has shown that the transaction was rolled back.
    TPostResult PostToDenik(const TPostToDenikArgs &p) override
    {
        // Counted on entry, so a posting that then refuses or throws still counts.
        ++Calls;
        EXPECT_TRUE(p.InTransaction);
        EXPECT_TRUE(m_dm.dbS()->InTransaction());
        // Without this an edit from 100 to 150 would leave both lines, and the journal would sum
        // to 250. The old key is used because the document may have been renumbered since its last
        // posting.
        removeLines(p.OldKey);
        m_dm.dbS()->ExecSQL(
            QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Celkem, UcetMD, UcetD) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?)"),
            {p.Key.Rada, p.Key.Cislo, p.Key.Klic, p.Castka, p.UcetMD, p.UcetD});
        if (m_failure == Failure::PostingRefused)
            return TPostResult::Refused;
        if (m_failure == Failure::Posting)
            throw EPostingFailed(QStringLiteral("Účtový rozvrh"), QStringLiteral("Účet 211 chybí."));
        return TPostResult::Posted;
    }
    TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &) override { return TPostResult::Refused; }
    // Removing lines that do not exist deletes nothing and still reports Posted. The two unnamed
    // arguments have no effect here.
    TPostResult UnpostFromDenik(const TPostingKey &key, bool, int, bool inTransaction) override
    {
        EXPECT_TRUE(inTransaction);
        removeLines(key);
        return TPostResult::Posted;
    }

    // Items and the journal's own rules post through the real engine.
    TPostingEngine &Engine() override { return m_items->Engine(); }

    // Counts calls of PostToDenik alone, not of UnpostFromDenik. Tests read it to learn whether a
    // save stopped before it reached the posting.
    int Calls = 0;

private:
    // Deletes by series, number and Klic together, whatever the Poradi, so a document's whole set
    // of lines under that key goes at once.
    void removeLines(const TPostingKey &key)
    {
        m_dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ?"),
                            {key.Rada, key.Cislo, key.Klic});
    }

    TdmC &m_dm;
    Failure &m_failure;
    // The real posting service, owned here just to lend its engine; its own PostToDenik is not
    // called from this class.
    std::unique_ptr<TPostingService> m_items;
};

// A cash voucher agenda reduced to what the shared rules need: one error, the receipts of the series as
// its related total, and one journal line.
class DocumentRules : public AccountingFixture
{
protected:
    // The order matters: the base fixture creates the modules, the voucher table must be open
    // before the rules are bound to it, and the series navigator is attached last.
    void SetUp() override
    {
        AccountingFixture::SetUp();
        CurrentUser().AddFirmaWithAdminDefaults(5);
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        auto posting = std::make_unique<FakePosting>(*dmC, failure);
        // The raw pointer is taken before ownership moves to the module. It must not be used once
        // a test has put another posting service in its place.
        fake = posting.get();
        dmC->SetPosting(std::move(posting));
        // Takes the place of the discrepancy window: it notes how many entries would be shown and
        // returns a default answer. The handler captures the fixture, which is why TearDown resets
        // it.
        TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
            EXPECT_EQ(model.Caption(), QStringLiteral("Nesrovnalosti - Pokladna"));
            windowShown = model.rowCount();
            return TNesrovnalostiAnswer{};
        };
        form = std::make_unique<TForm>();
        // A table of the vouchers of its own: the module's table carries the cash desk's full rules.
        ownVouchers = std::make_unique<TFTable>(dmC->dbS());
        ownVouchers->SetDatabaseName(dmC->taPokladna->DatabaseName());
        ownVouchers->SetTableName(QStringLiteral("CPOKL.DB"));
        ownVouchers->InitNullValues = false;
        ownVouchers->ConfirmUsrPost = false;
        ownVouchers->ConfirmUsrDelete = false;
        ownVouchers->Open();
        vouchers = ownVouchers.get();
        TDocumentAgenda agenda;
        agenda.Entity = 1010;
        agenda.Caption = [] { return QStringLiteral("Pokladna"); };
        agenda.PeriodFields = {QStringLiteral("KdyVystaveno"), QStringLiteral("KdyUcPripad")};
        agenda.Form = [this] { return form.get(); };
        // The field and the flag are ignored, so the same error is reported for a whole save and
        // for a single typed value. Returning true goes with having added an entry to the list.
        agenda.ErrorCheck = [this](TCheckList &list, TField *, bool) {
            if (failure != Failure::Check)
                return false;
            list << TCheckEntry{QStringLiteral("Není zadán druh."), vouchers->FieldByName(QStringLiteral("Druh"))};
            return true;
        };
        // The series' receipts, moved as the cash vouchers move them.
        agenda.UpdateRelated = [this](bool deleting, QString &context) {
            // Set before anything can throw, since this text names the table in the question asked
            // after a failure.
            context = QStringLiteral("Dokladové řady");
            // Takes the stored amount out before the new one goes in. An edit from 100 to 150
            // gives 100 - 100 + 150 = 150. A new document has no old values, so nothing is
            // subtracted.
            if (const auto &old = rules->OldValues())
                ApplyObratyRady(
                    *dmC->dbS(), old->value(vouchers->FieldByName(QStringLiteral("DoklRada"))->Index()).toString(),
                    PokladnaObraty(QString(), QString(), QStringLiteral("P"),
                                   old->value(vouchers->FieldByName(QStringLiteral("Castka"))->Index()).toDouble()),
                    -1);
            // A delete stops after the subtraction: a series total of 100 with one voucher of 100
            // ends at 0.
            if (!deleting)
                ApplyObratyRady(*dmC->dbS(), field("DoklRada"),
                                PokladnaObraty(QString(), QString(), QStringLiteral("P"),
                                               vouchers->FieldByName(QStringLiteral("Castka"))->AsFloat()),
                                1);
            // Thrown after the totals were changed, so an unchanged Prijem afterwards proves the
            // rollback and not merely an early exit.
            if (failure == Failure::Totals)
                throw Exception(QStringLiteral("Disk je plný."));
        };
        agenda.PostLines = [this] {
            TPostToDenikArgs p;
            // Comes from the rules and not from the fields, so that lines stored under a former
            // number are found after a renumbering.
            p.OldKey = rules->OldKey();
            p.Key = {field("DoklRada"), field("DoklCislo"), 0};
            p.Castka = vouchers->FieldByName(QStringLiteral("Castka"))->AsFloat();
            p.UcetMD = QStringLiteral("211000");
            p.UcetD = ucetD;
            p.Agenda = QStringLiteral("P");
            p.Doklad = field("Doklad");
            p.KdyUcPripad = QDate(2026, 3, 2);
            p.InTransaction = true;
            const TPostResult posted = dmC->Posting().PostToDenik(p);
            // The row is planted inside the open transaction, after the earlier checks have
            // passed, so the collision shows up no sooner than the record's own insert. The
            // rollback takes the planted row away too, and the tests then count no vouchers.
            if (failure == Failure::Write) // the record's own write will meet this row's key
                dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES (?, ?)"),
                                    {field("DoklRada"), field("DoklCislo")});
            return posted;
        };
        // Moves nothing and just records the request, for example PO0009→PO0001, for the test to
        // compare.
        agenda.MoveDependents = [this](const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                       const QString &toCislo) {
            moved << fromRada + fromCislo + QStringLiteral("→") + toRada + toCislo;
        };
        // Typing into Druh runs the error check at once, and DPHz is the field guarded by the VAT
        // period; two tests below depend on these entries.
        agenda.CheckedFields = {QStringLiteral("Druh")};
        agenda.DphFields = {QStringLiteral("DPHz")};
        // The callbacks above use the rules member, which is still null while this constructor
        // runs. They work because they look it up when called, not when they are created.
        rules = std::make_unique<TDocumentRules>(AccountingDocuments(*dmC), *vouchers, std::move(agenda));
        // the agenda form's series navigator stands on the series
        series = CreateTableClone(*dm->taDoklRady);
        series->Open();
        series->FindKey({QStringLiteral("PO")});
        // The voucher table is tied to the series through this source, so a new voucher takes its
        // series and next number from the row found above.
        navigator = std::make_unique<TDataSource>(series.get());
        vouchers->SetMasterSource(navigator.get());
        vouchers->SetMasterFields(QStringLiteral("Rada"));
        // Runs when the unit is already open. Abort raises EAbort, which stops the save without
        // asking a question.
        vouchers->OnSysBeforePost = [this](TDataSet &) {
            if (failure == Failure::SysBeforePost)
                Abort();
        };
    }
    // Undoes the setup from the outside in. The pending record is cancelled while the rules still
    // exist, the table lets go of the navigator before that is destroyed, and the rules go before
    // the table they refer to.
    void TearDown() override
    {
        vouchers->Cancel();
        vouchers->SetMasterSource(nullptr);
        navigator.reset();
        series.reset();
        rules.reset();
        ownVouchers.reset();
        form.reset();
        TNesrovnalostiServices::Window.Reset();
        AccountingFixture::TearDown();
    }

    QString field(const char *name) const { return vouchers->FieldByName(name)->AsString(); }

    // Leaves the voucher in insert state, not saved. The number is fixed at PO0001 whatever the
    // series offers, so a second call while the first voucher is stored produces a used number on
    // purpose.
    void newVoucher(double castka)
    {
        TFTable &t = *vouchers;
        t.Append();
        t.FieldByName(QStringLiteral("Doklad"))->SetAsString(QStringLiteral("PO0001"));
        t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("PO"));
        t.FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("0001"));
        t.FieldByName(QStringLiteral("KdyUcPripad"))->SetValue(QDate(2026, 3, 2));
        t.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
        t.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
    }

    // Read with SQL, not through an open table, so it shows what the database holds. A null counts
    // as 0.
    double prijem()
    {
        return dmC->dbS()->SelectValue(QStringLiteral("SELECT Prijem FROM LDOKLADY WHERE Rada = 'PO'")).toDouble();
    }
    QVariant storedCastka()
    {
        return dmC->dbS()->SelectValue(QStringLiteral("SELECT Castka FROM CPOKL WHERE DoklRada = 'PO'"));
    }
    QVariant journalAmount()
    {
        return dmC->dbS()->SelectValue(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklRada = 'PO'"));
    }
    QString storedUctovano()
    {
        return dmC->dbS()->SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL WHERE DoklRada = 'PO'")).toString();
    }

    // Saves; the save must stop.
    void postFails()
    {
        EXPECT_THROW(vouchers->Post(), EAbort);
        // A stopped save must leave neither a transaction on the connection nor the table in its
        // unit, or the next save would start inside the remains of this one.
        EXPECT_FALSE(dmC->dbS()->InTransaction());
        EXPECT_FALSE(vouchers->InUnit());
    }

    // Read by reference from FakePosting and through the captured fixture in the callbacks, so an
    // assignment takes effect at the next step that looks at it.
    Failure failure = Failure::None;
    FakePosting *fake = nullptr;
    // The number of entries in the window shown last, not how often it was shown; 0 when it never
    // appeared.
    int windowShown = 0;
    // Credit account of the posting; a test sets one that is not in the chart to make the real
    // engine fail.
    QString ucetD = QStringLiteral("602000");
    QStringList moved;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TTable> series;
    std::unique_ptr<TDataSource> navigator;
    std::unique_ptr<TFTable> ownVouchers;
    // Alias of ownVouchers, which owns the table; valid from SetUp until TearDown releases it.
    TFTable *vouchers = nullptr;
    std::unique_ptr<TDocumentRules> rules;
};

// One way for a save to fail, with the answer it needs. A queued answer that nobody asks for shows
// up as a pending one.
struct FailureRow
{
    const char *name;
    Failure failure;
    int answer; // to the question whether to save without the related update; 0: not asked
};

// Thrown errors in the totals, the posting and the write lead to a question. A failed check, a
// refusal and an abort stop the save without one.
const FailureRow kFailures[] = {
    {"an error of the record check", Failure::Check, 0},
    {"the related totals, and No", Failure::Totals, IDNO},
    {"the posting engine refuses", Failure::PostingRefused, 0},
    {"the posting fails, and No", Failure::Posting, IDNO},
    {"the base refuses after the unit opened", Failure::SysBeforePost, 0},
    {"the record's own write meets a used number, and No", Failure::Write, IDNO},
};

// Each row fails a save and then repeats it on the same unsaved record. The repeat matters as much
// as the failure, because it shows that nothing remembered from the first attempt is counted
// again.
TEST_F(DocumentRules, ANewDocumentWhoseSaveFailsAnywhereChangesNothing)
{
    for (const FailureRow &row : kFailures) {
        SCOPED_TRACE(row.name);
        failure = row.failure;
        newVoucher(100);
        if (row.answer)
            messages->Answer(row.answer);
        postFails();
        // The record stays in insert state, so the user's input is kept and can be saved again.
        EXPECT_EQ(vouchers->State(), dsInsert);
        EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
        EXPECT_EQ(prijem(), 0.0);
        EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
        // Zero pending answers proves that the question really was asked in the rows that queue
        // one.
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        // put right, the same record saves once: the totals count it once
        failure = Failure::None;
        vouchers->Post();
        EXPECT_EQ(count(QStringLiteral("CPOKL")), 1);
        EXPECT_EQ(prijem(), 100.0);
        EXPECT_EQ(journalAmount().toDouble(), 100.0);
        EXPECT_EQ(storedUctovano(), QStringLiteral("A"));
        // The series moves on from 0001 once the save succeeds.
        EXPECT_EQ(pristiCislo(QStringLiteral("PO")), QStringLiteral("0002"));
        // back to an empty agenda for the next row
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        // The successful save raised both the total and the next number. Left as they are, the
        // next row would start from 100 instead of 0. SQL bypasses the open tables, hence the
        // refreshes that follow.
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Prijem = 0, PristiCislo = '0001'"));
        vouchers->Refresh();
        dm->taDoklRady->Refresh();
    }
}

// Here the rollback must return to stored values, not to nothing. Every failed attempt to go from
// 100 to 150 has to leave voucher, total and journal at 100.
TEST_F(DocumentRules, AChangedDocumentWhoseSaveFailsKeepsItsTotalsAndJournal)
{
    newVoucher(100);
    vouchers->Post();
    for (const FailureRow &row : kFailures) {
        if (row.failure == Failure::Write)
            continue; // an edited record's key is its own
        SCOPED_TRACE(row.name);
        failure = row.failure;
        vouchers->Edit();
        vouchers->FieldByName(QStringLiteral("Castka"))->SetAsFloat(150);
        if (row.answer)
            messages->Answer(row.answer);
        postFails();
        EXPECT_EQ(storedCastka().toDouble(), 100.0);
        EXPECT_EQ(prijem(), 100.0);
        EXPECT_EQ(journalAmount().toDouble(), 100.0);
        vouchers->Cancel();
    }
    // After five failed attempts the good save gives 150 and not, say, 250 or 50: the old 100 is
    // taken out exactly once.
    failure = Failure::None;
    vouchers->Edit();
    vouchers->FieldByName(QStringLiteral("Castka"))->SetAsFloat(150);
    vouchers->Post();
    EXPECT_EQ(prijem(), 150.0);
    EXPECT_EQ(journalAmount().toDouble(), 150.0);
}

TEST_F(DocumentRules, ErrorsShowTheDiscrepancyWindow)
{
    failure = Failure::Check;
    newVoucher(100);
    postFails();
    EXPECT_EQ(windowShown, 1);
    // No call means the check comes before the posting, so a document with errors never reaches
    // the journal.
    EXPECT_EQ(fake->Calls, 0);
}

// Pairs a failure with the table name expected in the question. The name comes from the context
// set by the totals callback or from the first argument of EPostingFailed.
struct AnoRow
{
    const char *name;
    Failure failure;
    const char *table; // named in the question
};

// Answering Yes gives up the related updates, not the document. The failed unit is undone first,
// including totals already moved and a line already inserted, and the voucher is then stored alone
// with Uctovano at N.
TEST_F(DocumentRules, AnoSavesTheDocumentAloneNotPosted)
{
    const AnoRow rows[] = {
        {"the related totals failed", Failure::Totals, "Dokladové řady"},
        {"the posting failed", Failure::Posting, "Účtový rozvrh"},
    };
    for (const AnoRow &row : rows) {
        SCOPED_TRACE(row.name);
        failure = row.failure;
        newVoucher(100);
        messages->Answer(IDYES);
        vouchers->Post();
        EXPECT_FALSE(dmC->dbS()->InTransaction());
        EXPECT_EQ(count(QStringLiteral("CPOKL")), 1);
        EXPECT_EQ(storedUctovano(), QStringLiteral("N"));
        EXPECT_EQ(prijem(), 0.0);
        EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
        // Two boxes are expected, the question and then the warning that related tables were not
        // updated, so the question is the last but one. The size is asserted first because the
        // index below would otherwise run out of range.
        ASSERT_GE(messages->Asked().size(), 2u);
        const auto &asked = messages->Asked();
        EXPECT_TRUE(asked[asked.size() - 2].Text.startsWith(
            QStringLiteral("Nelze aktualizovat údaje v tabulce %1.").arg(QString::fromUtf8(row.table))));
        EXPECT_EQ(asked.back().Text, QStringLiteral("Nebyla provedena aktualizace souvisejících tabulek! Pro opravu "
                                                    "součtovaných údajů a vazeb spusťte údržbu dat."));
        // Both rows use PO0001, so the stored voucher must go before the next one is entered.
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
        vouchers->Refresh();
    }
}

// The second voucher again asks for 0001. Yes raises it to 0002, yet the save still stops, leaving
// the new number on the unsaved record.
TEST_F(DocumentRules, AUsedNumberIsRaisedAndTheSaveStops)
{
    newVoucher(100);
    vouchers->Post();
    newVoucher(50);
    messages->Answer(IDYES);
    postFails();
    EXPECT_EQ(field("Doklad"), QStringLiteral("PO0002"));
    // The one call belongs to the first voucher; the used number was noticed before the second one
    // was posted.
    EXPECT_EQ(fake->Calls, 1);
}

// The number is still free when the save begins and is taken when the record is written. The
// result must match that of a number known to be used: raised to 0002 and not saved.
TEST_F(DocumentRules, ANumberUsedMeanwhileByAnotherStationIsRaisedOnYes)
{
    failure = Failure::Write;
    newVoucher(100);
    messages->Answer(IDYES);
    postFails();
    EXPECT_EQ(field("Doklad"), QStringLiteral("PO0002"));
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
}

TEST_F(DocumentRules, ANewDocumentTakesTheNavigatorsNextNumberAndTheCompanysPostingMode)
{
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ImplZpusobUctovani = 'P'"));
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PristiCislo = '0042'"));
    // The settings were changed behind the open tables, and the new voucher takes its defaults
    // from these.
    dm->taFirma->Refresh();
    dm->taDoklRady->Refresh();
    vouchers->Append();
    EXPECT_EQ(field("Doklad"), QStringLiteral("PO0042"));
    EXPECT_EQ(field("ZpusobUctovani"), QStringLiteral("P"));
    EXPECT_EQ(field("Uctovano"), QStringLiteral("N"));
    EXPECT_FALSE(vouchers->FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean());
    // A new document has no old values, and the totals callback relies on that to skip its
    // subtraction.
    EXPECT_FALSE(rules->OldValues().has_value());
}

// The refusal must come at the assignment itself, long before a save, and leave the field as it
// was: empty. The same value is taken once the check passes.
TEST_F(DocumentRules, ATypedValueTheErrorCheckRefusesIsNotTaken)
{
    newVoucher(100);
    failure = Failure::Check;
    EXPECT_THROW(vouchers->FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("XX")), EAbort);
    EXPECT_EQ(windowShown, 1);
    EXPECT_EQ(field("Druh"), QString());
    failure = Failure::None;
    vouchers->FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("XX"));
    EXPECT_EQ(field("Druh"), QStringLiteral("XX"));
}

// The open VAT period runs from 1 January to 31 March 2026. With a date of 1 February the tax of
// 21 is accepted; after the date moves to 31 December 2025 the change to 20 is refused and 21
// stays.
TEST_F(DocumentRules, VatDataOfAClosedVatPeriodAreNotChanged)
{
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObdobiDPHOd = '2026-01-01', ObdobiDPHDo = '2026-03-31'"));
    dm->taFirma->Refresh();
    newVoucher(121);
    vouchers->FieldByName(QStringLiteral("ZpracovatDPH"))->SetAsBoolean(true);
    vouchers->FieldByName(QStringLiteral("DatumDPH"))->SetValue(QDate(2026, 2, 1));
    vouchers->FieldByName(QStringLiteral("DPHz"))->SetAsFloat(21);
    vouchers->FieldByName(QStringLiteral("DatumDPH"))->SetValue(QDate(2025, 12, 31));
    EXPECT_THROW(vouchers->FieldByName(QStringLiteral("DPHz"))->SetAsFloat(20), EAbort);
    EXPECT_EQ(windowShown, 1);
    EXPECT_EQ(vouchers->FieldByName(QStringLiteral("DPHz"))->AsFloat(), 21.0);
}

// EditCislo keeps the number the edit began with, and DependentsCislo says where the dependents
// stand now. Cancel finds 0009 against 0001, moves them back and sets DependentsCislo to 0001
// again.
TEST_F(DocumentRules, ACancelledChangeOfTheDesignationMovesTheDependentsBack)
{
    newVoucher(100);
    vouchers->Post();
    vouchers->Edit();
    EXPECT_EQ(rules->EditCislo(), QStringLiteral("0001"));
    vouchers->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("0009"));
    rules->DependentsCislo = QStringLiteral("0009"); // as the agenda's designation rule moved them
    vouchers->Cancel();
    EXPECT_EQ(moved, QStringList{QStringLiteral("PO0009→PO0001")});
    EXPECT_EQ(rules->DependentsCislo, QStringLiteral("0001"));
}

// The program's posting engine behind the same rules: its journal lines and the chart's turnovers are
// part of the save, and its failure undoes the series' totals too.
TEST_F(DocumentRules, TheEnginesJournalLinesAreOneUnitWithTheDocument)
{
    for (const char *ucet : {"211", "211000", "602", "602000"})
        storeRow(QStringLiteral("LROZVRH"),
                 {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                  {QStringLiteral("TypUctu"), QStringLiteral("A")},
                  {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
    // Replaces FakePosting, so the posting failures of the switch no longer apply and the error
    // must come from the data.
    dmC->SetPosting(MakeEnginePosting(*dmC));
    const auto obratMD = [&] {
        return dmC->dbS()->SelectValue(QStringLiteral("SELECT ObratMD FROM LROZVRH WHERE Ucet = '211000'")).toDouble();
    };
    ucetD = QStringLiteral("999000"); // not in the chart: the engine fails
    newVoucher(100);
    messages->Answer(IDNO);
    postFails();
    EXPECT_EQ(messages->PendingAnswers(), 0u);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce")));
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    EXPECT_EQ(prijem(), 0.0);
    // The debit account exists and the credit account does not, so this also covers a turnover
    // already added on the debit side.
    EXPECT_EQ(obratMD(), 0.0);
    ucetD = QStringLiteral("602000");
    vouchers->Post();
    EXPECT_EQ(journalAmount().toDouble(), 100.0);
    EXPECT_EQ(storedUctovano(), QStringLiteral("A"));
    EXPECT_EQ(prijem(), 100.0);
    EXPECT_EQ(obratMD(), 100.0);
}

// Calls the posting service directly, without the document rules, to show that a changed company
// setting does not wait for a restart.
TEST_F(DocumentRules, AChangedPostingSettingCountsFromTheNextPosting)
{
    for (const char *ucet : {"211", "211000", "602", "602000"})
        storeRow(QStringLiteral("LROZVRH"),
                 {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                  {QStringLiteral("TypUctu"), QStringLiteral("A")},
                  {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
    dmC->SetPosting(MakeEnginePosting(*dmC));
    // Returns nothing because ASSERT_EQ leaves the enclosing function with a plain return, which a
    // lambda with a result could not compile.
    const auto post = [&](const char *cislo) {
        TPostToDenikArgs p;
        p.OldKey = p.Key = {QStringLiteral("PO"), QString::fromLatin1(cislo), 0};
        p.Castka = 100;
        p.UcetMD = QStringLiteral("211000");
        p.UcetD = QStringLiteral("602000");
        p.Agenda = QStringLiteral("P");
        p.KdyUcPripad = QDate(2026, 3, 2);
        ASSERT_EQ(dmC->Posting().PostToDenik(p), TPostResult::Posted);
    };
    const auto totals = [&](const char *column) {
        return dmC->dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM LROZVRH WHERE Ucet = '211000'").arg(QString::fromLatin1(column)))
            .toDouble();
    };
    post("0001");
    EXPECT_EQ(totals("ObratMD"), 100.0);
    // The tracked period now starts after the posting date: what is posted next is an opening balance.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET SledovaneObdobiOd = ?"), {QDate(2026, 4, 1)});
    // The SQL update alone does not go through the module, so it has to be told that the settings
    // changed before the next posting.
    dmC->FirmaSettingsChanged();
    post("0002");
    // The second 100 went to PSMD. Under the old setting ObratMD would have reached 200 and PSMD
    // would have stayed as it was.
    EXPECT_EQ(totals("ObratMD"), 100.0);
    EXPECT_EQ(totals("PSMD"), 100.0);
}

// The totals callback first subtracts 100 and then throws, so finding 100 again shows that a
// failed delete is rolled back like a failed save.
TEST_F(DocumentRules, ADeleteTakesTheTotalsAndTheJournalLinesAlong)
{
    newVoucher(100);
    vouchers->Post();
    failure = Failure::Totals;
    EXPECT_THROW(vouchers->Delete(), EAbort);
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 1);
    EXPECT_EQ(prijem(), 100.0);
    EXPECT_EQ(journalAmount().toDouble(), 100.0);
    EXPECT_FALSE(dmC->dbS()->InTransaction());
    failure = Failure::None;
    vouchers->Delete();
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
    EXPECT_EQ(prijem(), 0.0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
}

TEST_F(DocumentRules, AHandPostedDocumentIsNotDeleted)
{
    newVoucher(100);
    vouchers->Post();
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = 'R'"));
    vouchers->Refresh();
    EXPECT_THROW(vouchers->Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                    "smazat, smažte nejprve zaúčtování v deníku."));
    // The refusal must come before the totals are touched, or the stored voucher would no longer
    // be counted.
    EXPECT_EQ(prijem(), 100.0);
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 1);
}

// The posting's boxes of a document posted by hand or before the data closing come before its unit opens
// (every other station would wait on them); the posting then follows the answer.
TEST_F(DocumentRules, ThePostingsBoxesComeBeforeTheUnit)
{
    newVoucher(100);
    vouchers->Post();
    messages->NoBoxInUnitOf(*dmC->dbS());
    const struct
    {
        const char *name, *uctovano;
        int answer; // none: a box with OK alone
        double journal;
        const char *stored;
        const char *text;
    } rows[] = {
        {"hand-posted, No keeps its lines", "R", IDNO, 100, "R",
         "Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"},
        {"hand-posted, Yes posts it anew", "R", IDYES, 150, "A",
         "Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"},
        {"posted before the closing", "M", 0, 150, "M",
         "Zaúčtování bylo provedeno v dřívějším období (před uzávěrkou dat). Nelze podruhé zaúčtovat."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = ?"), {QString::fromLatin1(row.uctovano)});
        vouchers->Refresh();
        vouchers->Edit();
        vouchers->FieldByName(QStringLiteral("Castka"))->SetAsFloat(150);
        // The list of boxes keeps growing over the rows, so the count is taken here to prove that
        // this save shows exactly one.
        const std::size_t asked = messages->Asked().size();
        if (row.answer)
            messages->Answer(row.answer);
        vouchers->Post();
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
        EXPECT_EQ(journalAmount().toDouble(), row.journal);
        EXPECT_EQ(storedUctovano(), QLatin1String(row.stored));
        EXPECT_FALSE(dmC->dbS()->InTransaction());
    }
}

// The refusal comes at Edit, before the user has typed anything, and not at the save.
TEST_F(DocumentRules, AnUnsavedJournalLineRefusesChanges)
{
    newVoucher(100);
    vouchers->Post();
    dmC->taDenik->Refresh();
    // The journal takes no new line but an allocation line.
    dmC->Denik().AppendDenikRow();
    EXPECT_THROW(vouchers->Edit(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Není povoleno provádět změny, protože v deníku je rozpracovaný a "
                                                    "neuložený záznam. Uložte nejprve rozpracovaný záznam v deníku."));
    // The unsaved line belongs to the module's shared journal table, so the test has to drop it
    // itself.
    dmC->taDenik->Cancel();
}

// Two unrelated lists are tried, one from each data module, and the message must name the list
// that holds the unsaved record.
TEST_F(DocumentRules, AnUnsavedRecordOfANeededListRefusesChanges)
{
    newVoucher(100);
    vouchers->Post();
    struct Row
    {
        const char *name;
        TFTable *list;
        QString names;
    };
    const Row rows[] = {
        {"a currency being edited", dm->taMeny, QStringLiteral("Měny")},
        {"a receivable being edited", dmC->taPZ, QStringLiteral("Pohledávky a závazky")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.list->Append();
        EXPECT_THROW(vouchers->Edit(), EAbort);
        EXPECT_EQ(
            messages->Last().Text,
            QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [%1] obsahují "
                           "rozpracované a neuložené záznamy. Uložte rozpracované záznamy a pak zopakujte "
                           "požadovanou operaci znovu.")
                .arg(row.names));
        // Cancelled before the next row, because otherwise two lists would be unsaved and the
        // message would not name just one.
        row.list->Cancel();
    }
}

// A statement header has no journal lines: it saves and goes without the posting engine.
TEST_F(DocumentRules, AnAgendaWithoutJournalLinesNeverCallsTheEngine)
{
    // With no posting service at all, the save and the delete below can succeed only if neither
    // needs one.
    dmC->SetPosting(nullptr);
    TDocumentAgenda agenda;
    agenda.Entity = 1020;
    agenda.Caption = [] { return QStringLiteral("Bankovní výpisy"); };
    agenda.PeriodFields = {QStringLiteral("KdyVystaveno")};
    agenda.ZeroEmptyDph = false;
    // This agenda sets no callbacks for errors, totals, posting or dependents, so the rules must
    // cope with empty ones. The object is local and goes before the module's table that it refers
    // to.
    TDocumentRules banka(AccountingDocuments(*dmC), *dmC->taBanka, std::move(agenda));
    TFTable &t = *dmC->taBanka;
    t.Append();
    t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("BU"));
    t.FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("0001"));
    t.Post();
    EXPECT_EQ(count(QStringLiteral("CBANKA")), 1);
    t.Delete();
    EXPECT_EQ(count(QStringLiteral("CBANKA")), 0);
}

// Switching a posted voucher from A to P takes its lines out of the journal and sets Uctovano back
// to N. The series total stays at 100, since it follows the voucher and not its posting.
TEST_F(DocumentRules, PostingModeOtherThanAutomaticRemovesTheJournalLines)
{
    newVoucher(100);
    vouchers->Post();
    vouchers->Edit();
    vouchers->FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("P"));
    vouchers->Post();
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    EXPECT_EQ(storedUctovano(), QStringLiteral("N"));
    EXPECT_EQ(prijem(), 100.0);
}

} // namespace
