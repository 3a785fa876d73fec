/*
 * Runs the posting of asset events and the transfer of leasing instalments against a company's
 * real tables, then checks by SQL what was written. Each test inserts asset rows, hands a run
 * structure with a period to the posting or the transfer, and reads back the run's counters and
 * protocol, the documents, the journal lines and the marks on the asset rows. An empty mark means
 * the event is still to be posted, so the tests follow marks from one run to the next. The refusal
 * and failure tests compare the stored state before and after, to show that nothing is left half
 * written.
 */
#include "tests/assets/posting/AssetPostingProgram.h"

#include "assets/DataModJ.h"
#include "assets/posting/AssetPosting.h"
#include "assets/posting/LeasingTransfer.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "ledger/posting/PostingSettings.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/JournalTotalsCheck.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using AssetPosting = AssetPostingProgram;

// Both ends belong to the period: M-1, placed on 31 March, is posted, while M-2, placed on 1
// April, is left for a later run.
const QDate kMarch1(2026, 3, 1);
const QDate kMarch31(2026, 3, 31);

// Gives a fresh structure for each run, so that counters and protocol lines of an earlier run
// can't leak into the next one's checks.
TAssetPostingRun march()
{
    TAssetPostingRun run;
    run.From = kMarch1;
    run.To = kMarch31;
    return run;
}

// The same series serves for all three series arguments, so each document of a run is found under
// DoklRada = 'ID'. The period is whatever the run carries, not necessarily March: the December
// case passes its own dates through here.
bool postMarch(TdmJ &dm, TAssetPostingRun &run)
{
    return RunZauctovaniMajetku(dm, QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("ID"), run);
}

// A null value comes out as an empty string, which is how the tests recognise a mark that was not
// set. Dates are compared in the form 2026-03-31.
QString text(TdmJ &dm, const QString &sql, const QVariantList &params = {})
{
    return value(dm, sql, params).toString();
}

// Everything a run may write: the documents, their journal lines and the chart's turnovers, the series'
// next numbers, the payables, and the marks and totals of the asset rows.
QStringList written(TdmJ &dm)
{
    // The snapshot has fourteen entries in a fixed order, seven single values and one entry for
    // each of the seven asset tables, so two snapshots can be compared directly and a mismatch
    // shows which query or table changed.
    QStringList state;
    // Each value is stored behind the SQL that produced it, so a failed comparison names the query
    // and not just two differing numbers.
    const auto add = [&](const QString &sql) { state << sql + QStringLiteral(" = ") + text(dm, sql); };
    add(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL"));
    add(QStringLiteral("SELECT COUNT(*) FROM CDENIK"));
    add(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK"));
    add(QStringLiteral("SELECT SUM(ObratMD) + SUM(ObratD) FROM LROZVRH"));
    add(QStringLiteral("SELECT COUNT(*) FROM CPZ"));
    add(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'ID'"));
    add(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'PZ'"));
    // These are the columns a run sets in the asset tables. A mark or total that is not listed
    // here could change without the tests that compare snapshots noticing it.
    const std::pair<TFTable *, const char *> marks[] = {
        {dm.taMajetek, "DokladZarazeni, DokladVyrazeni, UcetneOdepsano"},
        {dm.taTechZhod, "DokladUc"},
        {dm.taUcOdpisy, "DokladUc, DatumUplatneni"},
        {dm.taDrobMaj, "DokladZarazeni, DokladUctOdpisu, DatumUctOdpisu, DokladVyrazeni"},
        {dm.taSplatKal, "DokladUct, DatumUct, DokladUctZaloha, DokladPZ, DatumPZ"},
        {dm.taDanNakl, "DokladUct, DatumUplatneni"},
        {dm.taLeasing, "ZauctovanoCelkem, PrenesenoDoPZCelkem"},
    };
    for (const auto &[table, columns] : marks) {
        TQuery q(dm.dbS());
        // InvCislo leads each row, so a changed mark can be traced to its asset.
        q.SetSQL(QStringLiteral("SELECT InvCislo, %1 FROM %2 ORDER BY 1").arg(QLatin1String(columns), GetSqlTableName(*table)));
        QStringList rows;
        for (q.Open(); !q.Eof(); q.Next()) {
            QStringList row;
            // The column count comes from the query itself, so a table in the list above may name
            // any number of columns. Columns are joined by a slash and rows by a comma.
            for (int i = 0; i < q.FieldCount(); ++i)
                row << q.Fields(i)->AsString();
            rows << row.join(u'/');
        }
        state << table->TableName() + QStringLiteral(": ") + rows.join(u',');
    }
    return state;
}

// March's events of every kind, and events just outside March.
void prepareMarch(TdmJ &dm)
{
    // This comes before the rows are added, because they name kinds, a partner and parameters that
    // it creates.
    prepareAssetPosting(dm);
    TDatabase &db = *dm.dbS();
    addMajetek(dm, QStringLiteral("M-1"), kMarch31, 30000);                      // the last day of the period
    addMajetek(dm, QStringLiteral("M-2"), QDate(2026, 4, 1), 45000);             // the day after
    // M-3 already carries a placement mark beginning with X, which the check of whole events takes
    // as posted earlier. Its events in March are therefore the disposal on 10 March and the
    // improvement and depreciation added below.
    addMajetek(dm, QStringLiteral("M-3"), QDate(2026, 1, 10), 24000,
               {{"DokladZarazeni", QStringLiteral("X-OLD")}, {"DatumVyrazeni", QDate(2026, 3, 10)}});
    insertRow(db, GetSqlTableName(*dm.taTechZhod),
              {{"InvCislo", QStringLiteral("M-3")}, {"Klic", 1}, {"Datum", QDate(2026, 3, 5)},
               {"DatumUplatneni", QDate(2026, 3, 5)}, {"Castka", 5000.0}, {"ZahrnoutDoCeny", true}});
    // One depreciation row belongs to M-3 and the other to M-9, which has no asset row. Only the 1
    // 250 of M-3 may be posted; the 700 of M-9 must keep an empty mark.
    insertRow(db, GetSqlTableName(*dm.taUcOdpisy),
              {{"InvCislo", QStringLiteral("M-3")}, {"Datum", kMarch31}, {"Castka", 1250.0}});
    insertRow(db, GetSqlTableName(*dm.taUcOdpisy),
              {{"InvCislo", QStringLiteral("M-9")}, {"Datum", kMarch31}, {"Castka", 700.0}}); // no asset of it
    // Three pieces at 2 000 give 6 000. The asset is both placed and disposed of within March, so
    // it brings three events: placement, write-off and disposal.
    addDrobMaj(dm, QStringLiteral("D-1"), QDate(2026, 3, 2), 2000, 3, {{"DatumVyrazeni", QDate(2026, 3, 30)}});
    // The null replaces the disposal account the helper would otherwise fill in. D-2 thus has a
    // disposal date in March but brings only two events, its placement and its write-off.
    addDrobMaj(dm, QStringLiteral("D-2"), QDate(2026, 3, 3), 800, 1,
               {{"UcetMDVyrazeni", QVariant()}, {"DatumVyrazeni", QDate(2026, 3, 30)}}); // no disposal accounts
    addLeasing(dm, QStringLiteral("L-1"));
    // The first instalment comes to 10 000 + 2 100 VAT + 500 at the zero rate = 12 600, beside an
    // advance of 1 000. The second one falls in April and must stay untouched.
    addSplatka(dm, QStringLiteral("L-1"), 1, QDate(2026, 3, 20), {{"ZpracovatDPH", true}});
    addSplatka(dm, QStringLiteral("L-1"), 2, QDate(2026, 4, 20));
    insertRow(db, GetSqlTableName(*dm.taDanNakl),
              {{"InvCislo", QStringLiteral("L-1")}, {"Datum", QDate(2026, 3, 31)}, {"Castka", 8400.0},
               {"UcetMD", QStringLiteral("518")}, {"UcetDal", QStringLiteral("321")}});
    // The rows above went in by SQL, past the datasets the program keeps open. Reading the tables
    // again lets code that works through those datasets, such as the test that edits the first
    // long-term asset, find them.
    refreshAssetTables(dm);
}

} // namespace

// Each event of March not posted yet becomes one posted internal document whose designation marks its row;
// the events of April, the row whose asset is missing and the small asset's disposal without accounts are
// not counted. The protocol is the golden file's.
TEST_F(AssetPosting, EachEventOfThePeriodBecomesOnePostedDocumentMarkingItsRow)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareMarch(dm);
        messages->NoBoxInUnitOf(*dm.dbS());
        TAssetPostingRun run = march();
        const bool ok = postMarch(dm, run);
        const QString protocol = run.Protocol.join(u'\n') + u'\n';
        ExpectGolden(QStringLiteral("tests/assets/posting/golden/protokol-zauctovani.txt"), protocol.toUtf8());
        EXPECT_TRUE(ok) << protocol.toStdString();
        // M-1 placement, M-3 improvement, depreciation, disposal; D-1 three, D-2 placement and write-off;
        // the instalment (once, with its advance) and the tax cost
        EXPECT_EQ(run.Total, 11);
        // One more than the events: the instalment counts once in Total but yields two documents,
        // its own and that of its advance, so 11 events give 12 documents.
        EXPECT_EQ(run.Posted, 12);
        EXPECT_EQ(run.Errors, 0);
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'")), 12);
        // Counted by distinct document number, since one document may have several journal lines.
        // A document without a line would make this less than 12.
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(DISTINCT DoklCislo) FROM CDENIK WHERE DoklRada = 'ID'")), 12)
            << "every document has its journal lines";

        const QString zarazeni = text(dm, QStringLiteral("SELECT DokladZarazeni FROM JMAJETEK WHERE InvCislo = 'M-1'"));
        EXPECT_FALSE(zarazeni.isEmpty());
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT Castka FROM CINTDOKL WHERE Doklad = ?"), {zarazeni}).toDouble(),
                         30000);
        EXPECT_EQ(text(dm, QStringLiteral("SELECT Text FROM CINTDOKL WHERE Doklad = ?"), {zarazeni}),
                  QStringLiteral("Zařazení majetku inv. č. M-1"));
        EXPECT_EQ(text(dm, QStringLiteral("SELECT UcetMD || '/' || UcetD FROM CINTDOKL WHERE Doklad = ?"), {zarazeni}),
                  QStringLiteral("022/042"));
        // The document bears the date of the event, here the asset's placement on 31 March, and
        // not the day on which the run takes place.
        EXPECT_EQ(text(dm, QStringLiteral("SELECT KdyUcPripad FROM CINTDOKL WHERE Doklad = ?"), {zarazeni}),
                  QStringLiteral("2026-03-31"));
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladZarazeni FROM JMAJETEK WHERE InvCislo = 'M-2'")).isEmpty())
            << "placed the day after the period";

        // the depreciation is dated and counted into the asset's accounting depreciation
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumUplatneni FROM JUCODPISY WHERE InvCislo = 'M-3'")),
                  QStringLiteral("2026-03-31"));
        // The total equals the single posted depreciation row. The improvement of 5 000 and the
        // disposal of the same asset must not add to it.
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT UcetneOdepsano FROM JMAJETEK WHERE InvCislo = 'M-3'")).toDouble(),
                         1250);
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladUc FROM JUCODPISY WHERE InvCislo = 'M-9'")).isEmpty());

        // three documents of 6 000 for the small asset of three pieces at 2 000, dated its placement for its write-off
        for (const char *column : {"DokladZarazeni", "DokladUctOdpisu", "DokladVyrazeni"}) {
            const QString doklad = text(dm, QStringLiteral("SELECT %1 FROM JDROBMAJ WHERE InvCislo = 'D-1'").arg(QLatin1String(column)));
            EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT Castka FROM CINTDOKL WHERE Doklad = ?"), {doklad}).toDouble(), 6000)
                << column;
        }
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumUctOdpisu FROM JDROBMAJ WHERE InvCislo = 'D-1'")),
                  QStringLiteral("2026-03-02"));
        // The missing account keeps the disposal from being an event at all, so it is neither
        // posted nor counted among the errors, which are 0 above.
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladVyrazeni FROM JDROBMAJ WHERE InvCislo = 'D-2'")).isEmpty());

        // the instalment with its VAT breakdown, its advance, the totals of the leased asset
        const QString splatka = text(dm, QStringLiteral("SELECT DokladUct FROM JSPLKAL WHERE InvCislo = 'L-1' AND PorCislo = 1"));
        const QString zaloha = text(dm, QStringLiteral("SELECT DokladUctZaloha FROM JSPLKAL WHERE InvCislo = 'L-1' AND PorCislo = 1"));
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT Castka FROM CINTDOKL WHERE Doklad = ?"), {splatka}).toDouble(), 12600);
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT ZaklDPHz FROM CINTDOKL WHERE Doklad = ?"), {splatka}).toDouble(), 10000);
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT DPHz FROM CINTDOKL WHERE Doklad = ?"), {splatka}).toDouble(), 2100);
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT BezDane FROM CINTDOKL WHERE Doklad = ?"), {splatka}).toDouble(), 500);
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumDPH FROM CINTDOKL WHERE Doklad = ?"), {splatka}),
                  QStringLiteral("2026-03-20"));
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT Castka FROM CINTDOKL WHERE Doklad = ?"), {zaloha}).toDouble(), 1000);
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumUct FROM JSPLKAL WHERE InvCislo = 'L-1' AND PorCislo = 1")),
                  QStringLiteral("2026-03-20"));
        // The total is that of the instalment, 10 000 + 2 100 + 500. The advance of 1 000 is a
        // document of its own and is not added, which would give 13 600.
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT ZauctovanoCelkem FROM JLEASING WHERE InvCislo = 'L-1'")).toDouble(),
                         12600)
            << "the leased asset's totals follow in the run's units";
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumUplatneni FROM JDANNAKL WHERE InvCislo = 'L-1'")),
                  QStringLiteral("2026-03-31"));
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladUct FROM JSPLKAL WHERE InvCislo = 'L-1' AND PorCislo = 2")).isEmpty());

        // The check returns the faults it finds, so comparing with an empty list prints them when
        // the test fails.
        EXPECT_EQ(eventsWholeOrUnposted(*dm.dbS(), postingTables(dm)), QStringList());
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(CompareTotals(RebuiltTotals(db, LoadPostingSettings(dm.Company(), db), false), StoredTotals(db)),
                  QStringList())
            << "the chart's turnovers moved with the journal lines";
    });
}

// Run again over the same period, nothing is found and nothing written: the protocol holds its heading.
TEST_F(AssetPosting, ASecondRunOfThePeriodPostsNothing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareMarch(dm);
        TAssetPostingRun first = march();
        postMarch(dm, first);
        // Taken after the first run, so that any document, mark, turnover or series number moved
        // by the second run shows as a difference.
        const QStringList after = written(dm);
        TAssetPostingRun second = march();
        EXPECT_TRUE(postMarch(dm, second));
        EXPECT_EQ(second.Total, 0);
        // The heading and an empty line take the first two places of a protocol. That is why other
        // tests look for the line of the first event at index 2.
        EXPECT_EQ(second.Protocol, QStringList({QStringLiteral("Protokol o zaúčtování majetku"), QString()}));
        EXPECT_EQ(written(dm), after);
    });
}

// An event that gets no document (a zero amount, an account the chart lacks, a date outside the processed
// period, an instalment without an advance, a tax cost of 0) is a line of the protocol and keeps its empty
// mark, so that the next run offers it again; once mended it is posted.
TEST_F(AssetPosting, AnEventWithoutADocumentIsOfferedAgain)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareAssetPosting(dm);
        TDatabase &db = *dm.dbS();
        // With a price of 0 both the placement and the disposal of M-4 lack an amount, so this one
        // asset accounts for two of the five events and two of the five errors.
        addMajetek(dm, QStringLiteral("M-4"), QDate(2026, 3, 10), 0, {{"DatumVyrazeni", QDate(2026, 3, 20)}});
        // The account given here replaces the helper's own and is missing from the chart, so the
        // placement fails although its amount is valid.
        addMajetek(dm, QStringLiteral("M-5"), QDate(2026, 3, 11), 18000, {{"UcetMDZarazeni", QStringLiteral("999")}});
        addLeasing(dm, QStringLiteral("L-2"));
        // Only the advance is zero. The instalment itself still gets its document, while the
        // missing advance adds an error line, so this one event counts under both Posted and
        // Errors.
        addSplatka(dm, QStringLiteral("L-2"), 1, QDate(2026, 3, 25), {{"CastkaZaloha", 0.0}});
        insertRow(db, GetSqlTableName(*dm.taDanNakl),
                  {{"InvCislo", QStringLiteral("L-2")}, {"Datum", QDate(2026, 3, 31)}, {"Castka", 0.0},
                   {"UcetMD", QStringLiteral("518")}, {"UcetDal", QStringLiteral("321")}});
        TAssetPostingRun run = march();
        // A run with any failed event returns false, even though it went on and posted the
        // instalment.
        EXPECT_FALSE(postMarch(dm, run));
        ExpectGolden(QStringLiteral("tests/assets/posting/golden/protokol-chyby.txt"),
                     QString(run.Protocol.join(u'\n') + u'\n').toUtf8());
        // Two events of M-4, one of M-5, the instalment and the tax cost. The errors are also
        // five, because the instalment's missing advance stands in for the instalment that was
        // posted.
        EXPECT_EQ(run.Total, 5);
        EXPECT_EQ(run.Posted, 1) << "the instalment";
        EXPECT_EQ(run.Errors, 5);

        TAssetPostingRun again = march();
        EXPECT_FALSE(postMarch(dm, again));
        // The instalment's mark is set, and its zero advance alone does not bring it back. The two
        // events of M-4, the placement of M-5 and the tax cost remain.
        EXPECT_EQ(again.Total, 4) << "everything but the instalment is offered again";
        EXPECT_EQ(again.Errors, 4);
        EXPECT_EQ(again.Posted, 0);

        db.ExecSQL(QStringLiteral("UPDATE %1 SET UcetniVstupniCena = 15000 WHERE InvCislo = 'M-4'").arg(GetSqlTableName(*dm.taMajetek)));
        TAssetPostingRun mended = march();
        // The result is not checked here, since M-5 and the tax cost are still unmended. What
        // counts is that both events of M-4 now go through.
        postMarch(dm, mended);
        EXPECT_EQ(mended.Posted, 2) << "the placement and the disposal of M-4";
        // The instalment of the first run and the two documents of M-4; the failed attempts in
        // between left no document behind.
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'")), 3);
        EXPECT_EQ(eventsWholeOrUnposted(db, postingTables(dm)), QStringList());

        // an event outside the processed period is refused by the creator, per event
        addMajetek(dm, QStringLiteral("M-6"), QDate(2025, 12, 15), 9000);
        // The processed period becomes the year 2026, so the placement of 15 December 2025 lies
        // before it although it is inside the run's own period. It is switched on only now, after
        // the March runs.
        dmL().SetPeriod(QDate(2026, 1, 1).startOfDay(), QDate(2026, 12, 31).startOfDay());
        dmL().SetPeriodCheck(true);
        TAssetPostingRun december;
        december.From = QDate(2025, 12, 1);
        december.To = QDate(2025, 12, 31);
        EXPECT_FALSE(postMarch(dm, december));
        EXPECT_EQ(december.Protocol.value(2),
                  QStringLiteral("Zařazení majetku inv. č. M-6 - CHYBA: Datum 15.12.2025 je mimo zpracovávané období"));
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladZarazeni FROM JMAJETEK WHERE InvCislo = 'M-6'")).isEmpty());
    });
}

// What keeps a run from starting is said before anything is written: the period, the series, a record
// being typed in an asset window or in the internal documents.
TEST_F(AssetPosting, ARefusedRunWritesNothing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareMarch(dm);
        // The one reference for every case below: as each refusal must leave the state unchanged,
        // it never needs to be taken again.
        const QStringList before = written(dm);
        // Each row changes one thing that stops a run: the start date, the series or an unsaved
        // record. Where a record has to be open, begin puts its dataset into editing and end
        // cancels that; the other rows leave both empty.
        const struct
        {
            const char *name;
            QDate from;
            const char *rada;
            std::function<void()> begin, end;
            const char *message;
        } rows[] = {
            {"a period that is no date", QDate(), "ID", {}, {}, "Období pro zaúčtování není zadáno platnými daty."},
            {"no series at all", kMarch1, "", {}, {},
             "Chybná dokladová řada pro zaúčtování majetku: řada není zadána. Zadejte řadu agendy Interní doklady "
             "v parametrech pro zpracování majetku v Nastavení firmy, část Majetek."},
            {"a series of the receivables in double-entry books", kMarch1, "PZ", {}, {},
             "Chybná dokladová řada PZ pro zaúčtování majetku: řada nepatří agendě Interní doklady. Opravte ji "
             "v parametrech pro zpracování majetku v Nastavení firmy, část Majetek."},
            {"a long-term asset being typed", kMarch1, "ID", [&] { dm.taMajetek->First(); dm.taMajetek->Edit(); },
             [&] { dm.taMajetek->Cancel(); }, "V agendě Dlouhodobý majetek není uložen záznam. Nejprve jej uložte."},
            {"an instalment being typed", kMarch1, "ID", [&] { dm.taSplatKal->Append(); },
             [&] { dm.taSplatKal->Cancel(); }, "V agendě Leasingový majetek není uložen záznam. Nejprve jej uložte."},
            {"an internal document being typed", kMarch1, "ID", [&] { dmC().taIntDokl->Append(); },
             [&] { dmC().taIntDokl->Cancel(); }, "V agendě Interní doklady není uložen záznam. Nejprve jej uložte."},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // An empty function tests as false, so rows without a record to open skip this step.
            if (row.begin)
                row.begin();
            TAssetPostingRun run = march();
            run.From = row.from;
            const QString rada = QString::fromLatin1(row.rada);
            try {
                RunZauctovaniMajetku(dm, rada, rada, rada, run);
                // Reached only if nothing was thrown. It records a failure without leaving the
                // test, so the record opened by begin is still cancelled below.
                ADD_FAILURE() << "the run went through";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(row.message));
            }
            // Cancelled before the next row, which would otherwise meet the leftover record and
            // could be refused with the wrong message.
            if (row.end)
                row.end();
            // The refusal comes before even the heading is written, unlike a run that finds no
            // events and still leaves its heading.
            EXPECT_TRUE(run.Protocol.isEmpty());
            EXPECT_EQ(written(dm), before);
        }

        // The transfer makes the opposite demand on the series: ID, which posting accepts, is
        // refused here, just as PZ is refused above.
        TLeasingTransfer transfer;
        transfer.From = kMarch1;
        transfer.To = kMarch31;
        try {
            PrenestSplatkyDoPZ(dm, QStringLiteral("ID"), transfer);
            ADD_FAILURE() << "the transfer went through";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chybná dokladová řada ID pro přenos do pohledávek a závazků")))
                << e.Message().toStdString();
        }
        // The series is now the right one, so the missing end date is the only thing left to
        // refuse.
        transfer.To = QDate();
        EXPECT_THROW(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), transfer), Exception);
        EXPECT_EQ(written(dm), before);
    });
}

// A write that fails half way through an event's unit (the event's mark, a journal line, the series'
// number, the leased asset's totals, the payable) leaves that event posted with its document or
// unposted without one; once the failure is gone, a run posts each event once.
TEST_F(AssetPosting, AFailureHalfWayLeavesEachEventWholeOrUnposted)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareMarch(dm);
        TDatabase &db = *dm.dbS();
        const TPostingTables tables = postingTables(dm);
        // The rows run in order on the same data, and what one run posts stays posted for the
        // next. A row expected to throw needs an unposted event that still writes to its table, so
        // changing the order can leave it with nothing to refuse.
        const struct
        {
            const char *name;
            const char *table;
            RefusedWrite::Kind kind;
            bool stops; // the database's failure ends the run
        } rows[] = {
            {"a journal line", "CDENIK", RefusedWrite::Kind::Insert, false},
            {"the series' next number", "LDOKLADY", RefusedWrite::Kind::Update, false},
            {"the long-term asset's mark", "JMAJETEK", RefusedWrite::Kind::Update, true},
            {"the small asset's mark", "JDROBMAJ", RefusedWrite::Kind::Update, true},
            {"the leased asset's totals", "JLEASING", RefusedWrite::Kind::Update, true},
            {"the tax cost's mark", "JDANNAKL", RefusedWrite::Kind::Update, true},
        };
        // Adds up the documents over all the broken runs, to be completed to 12 by the run without
        // a refusal.
        int posted = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            const int before = count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL"));
            TAssetPostingRun run = march();
            {
                // The refusal is confined to this block. The checks after it, and the later run
                // that has to write to the same tables, need it gone.
                const RefusedWrite refused(db, QString::fromLatin1(row.table), row.kind);
                if (row.stops)
                    EXPECT_THROW(postMarch(dm, run), Exception);
                else
                    EXPECT_FALSE(postMarch(dm, run));
            }
            // An exception must not leave the event's transaction open, or the counts below would
            // include work that is not committed.
            EXPECT_FALSE(db.InTransaction());
            EXPECT_EQ(eventsWholeOrUnposted(db, tables), QStringList());
            // Holds after an exception too: the run structure keeps the number posted up to then,
            // and it must match the documents really stored.
            EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL")) - before, run.Posted);
            // Every document needs both a journal line and a number from its series, so with
            // either refused no event can be posted. The other refusals hit single tables and let
            // some events through.
            if (!row.stops)
                EXPECT_EQ(run.Posted, 0) << run.Protocol.join(u'\n').toStdString();
            posted += run.Posted;
        }
        EXPECT_LT(posted, 12) << "each refusal kept some event from its document";
        TAssetPostingRun rest = march();
        EXPECT_TRUE(postMarch(dm, rest)) << rest.Protocol.join(u'\n').toStdString();
        // Together the broken runs and the clean one give exactly the 12 documents of an
        // undisturbed run: fewer would mean a lost event, more an event posted twice.
        EXPECT_EQ(posted + rest.Posted, 12);
        EXPECT_EQ(eventsWholeOrUnposted(db, tables), QStringList());
        EXPECT_EQ(CompareTotals(RebuiltTotals(db, LoadPostingSettings(dm.Company(), db), false), StoredTotals(db)),
                  QStringList());
        TAssetPostingRun none = march();
        postMarch(dm, none);
        EXPECT_EQ(none.Total, 0);
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'")), 12);
    });
}

// An instalment refused while its advance was settled: the next run posts the instalment and leaves the
// advance settled once.
TEST_F(AssetPosting, AnAdvanceSettledEarlierIsNotSettledAgain)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareAssetPosting(dm);
        addLeasing(dm, QStringLiteral("L-1"));
        // The account of the instalment is not in the chart, but the advance is unaffected by it.
        // This leaves the row half done: advance posted, instalment not.
        addSplatka(dm, QStringLiteral("L-1"), 1, QDate(2026, 3, 20), {{"UcetMD", QStringLiteral("999")}});
        TAssetPostingRun first = march();
        EXPECT_FALSE(postMarch(dm, first));
        EXPECT_EQ(first.Posted, 1);
        // Kept so that the second run can be shown to leave this very mark in place, not just to
        // have some mark there.
        const QString zaloha = text(dm, QStringLiteral("SELECT DokladUctZaloha FROM JSPLKAL WHERE InvCislo = 'L-1'"));
        EXPECT_FALSE(zaloha.isEmpty());
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET UcetMD = '518'").arg(GetSqlTableName(*dm.taSplatKal)));
        TAssetPostingRun second = march();
        EXPECT_TRUE(postMarch(dm, second)) << second.Protocol.join(u'\n').toStdString();
        // The instalment is offered again because its own mark is empty. Its advance gets no
        // second document, so this time one event gives one document.
        EXPECT_EQ(second.Total, 1);
        EXPECT_EQ(second.Posted, 1);
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DokladUctZaloha FROM JSPLKAL WHERE InvCislo = 'L-1'")), zaloha);
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'")), 2);
        // The advance is recognised by its amount of 1 000, so a second settlement would show here
        // as 2.
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE Castka = 1000")), 1);
        EXPECT_EQ(eventsWholeOrUnposted(*dm.dbS(), postingTables(dm)), QStringList());
    });
}

// The instalments of March become payables due five days earlier, for the instalment less its advance;
// April's instalment stays. A second transfer of March finds nothing.
TEST_F(AssetPosting, TheInstalmentsOfAPeriodBecomePayablesDueDaysEarlier)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareAssetPosting(dm);
        addLeasing(dm, QStringLiteral("L-1"));
        addSplatka(dm, QStringLiteral("L-1"), 1, QDate(2026, 3, 20), {{"ZpracovatDPH", true}});
        // Five days before 1 April is 27 March, which lies inside the period. The instalment must
        // still stay behind, because its own date is compared and not the due date worked out from
        // it.
        addSplatka(dm, QStringLiteral("L-1"), 2, QDate(2026, 4, 1), {{"Text", QStringLiteral("Duben")}});
        messages->NoBoxInUnitOf(*dm.dbS());
        TLeasingTransfer run;
        run.From = kMarch1;
        run.To = kMarch31;
        run.Dny = 5;
        EXPECT_TRUE(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), run));
        const QString doklad = text(dm, QStringLiteral("SELECT DokladPZ FROM JSPLKAL WHERE PorCislo = 1"));
        EXPECT_EQ(run.Protocol, QStringList({QStringLiteral("Protokol o přenosu splátek leasingu do pohledávek a závazků"),
                                             QString(),
                                             QStringLiteral("Splátka leasing. majetku inv. č. L-1 - doklad: ") + doklad,
                                             QStringLiteral("Počet přenesených záznamů: 1")}));
        // 20 March less the 5 days set in Dny. The payable takes this same date for the accounting
        // event, the issue and the due date.
        EXPECT_EQ(text(dm, QStringLiteral("SELECT DatumPZ FROM JSPLKAL WHERE PorCislo = 1")), QStringLiteral("2026-03-15"));
        const auto pz = [&](const char *column) {
            return text(dm, QStringLiteral("SELECT %1 FROM CPZ WHERE DokladS = ?").arg(QLatin1String(column)), {doklad});
        };
        EXPECT_EQ(pz("KdyUcPripad"), QStringLiteral("2026-03-15"));
        EXPECT_EQ(pz("KdyVystaveno"), QStringLiteral("2026-03-15"));
        EXPECT_EQ(pz("DatumSpl"), QStringLiteral("2026-03-15"));
        // The instalment of 12 600 less the advance of 1 000.
        EXPECT_DOUBLE_EQ(pz("Celkem").toDouble(), 11600);
        EXPECT_EQ(pz("SmerPlatby"), QStringLiteral("V"));
        EXPECT_EQ(pz("VarSym"), QStringLiteral("2026001"));
        EXPECT_EQ(pz("Firma"), QStringLiteral("LEASCO"));
        EXPECT_EQ(pz("FirmaNazev"), QStringLiteral("Leasing Praha a.s."));
        EXPECT_EQ(pz("Text"), QStringLiteral("Splátka leasing. majetku inv. č. L-1"));
        EXPECT_EQ(pz("Uctovano"), QStringLiteral("N"));
        EXPECT_FALSE(value(dm, QStringLiteral("SELECT ZpracovatDPH FROM CPZ WHERE DokladS = ?"), {doklad}).toBool())
            << "a double-entry company's payable carries no breakdown and is not marked for VAT";
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Doklad = ?"), {doklad}), 0) << "not posted";
        // Unlike the payable, this total takes the whole instalment, so it is 12 600 and not 11
        // 600.
        EXPECT_DOUBLE_EQ(value(dm, QStringLiteral("SELECT PrenesenoDoPZCelkem FROM JLEASING WHERE InvCislo = 'L-1'")).toDouble(),
                         12600);
        EXPECT_TRUE(text(dm, QStringLiteral("SELECT DokladPZ FROM JSPLKAL WHERE PorCislo = 2")).isEmpty())
            << "only the instalment's date decides";

        // The copy keeps the period and the days but also brings the lines of the first transfer,
        // which are cleared so that the comparison below sees this transfer alone.
        TLeasingTransfer again = run;
        again.Protocol.clear();
        EXPECT_TRUE(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), again));
        EXPECT_EQ(again.Total, 0);
        EXPECT_EQ(again.Protocol, QStringList({QStringLiteral("Protokol o přenosu splátek leasingu do pohledávek a závazků"),
                                               QString()}));
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = 'PZ'")), 1);

        // April's instalment, its payable refused at its write: the instalment stays untransferred
        TLeasingTransfer april;
        april.From = QDate(2026, 4, 1);
        april.To = QDate(2026, 4, 30);
        april.Dny = 5;
        {
            // A refused insert of the payable is reported as an error of that instalment, and the
            // transfer returns false without throwing.
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("CPZ"), RefusedWrite::Kind::Insert);
            EXPECT_FALSE(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), april));
        }
        EXPECT_TRUE(april.Protocol.value(2).startsWith(
            QStringLiteral("Splátka leasing. majetku inv. č. L-1 - CHYBA: Není zadána částka, nebo nelze vytvořit "
                           "záznam v pohledávkách a závazcích")))
            << april.Protocol.join(u'\n').toStdString();
        EXPECT_EQ(april.Protocol.last(), QStringLiteral("Počet nezaúčtovaných záznamů z důvodu chyby: 1"));
        {
            // Here the payable can be written but the instalment's mark cannot. That ends the
            // transfer with an exception, and the count below shows that the payable was withdrawn
            // together with the mark.
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("JSPLKAL"), RefusedWrite::Kind::Update);
            TLeasingTransfer stopped = april;
            stopped.Protocol.clear();
            EXPECT_THROW(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), stopped), Exception);
        }
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = 'PZ'")), 1);
        april.Protocol.clear();
        // With the refusals gone the same instalment is still found, since neither failure left a
        // mark on it.
        EXPECT_TRUE(PrenestSplatkyDoPZ(dm, QStringLiteral("PZ"), april));
        // The instalment's own text, Duben, takes the place of the standard wording, and the
        // inventory number is still added after it.
        EXPECT_EQ(text(dm, QStringLiteral("SELECT Text FROM CPZ WHERE DokladS = ?"),
                       {text(dm, QStringLiteral("SELECT DokladPZ FROM JSPLKAL WHERE PorCislo = 2"))}),
                  QStringLiteral("Duben inv. č. L-1"));
        EXPECT_EQ(eventsWholeOrUnposted(*dm.dbS(), postingTables(dm)), QStringList());
    });
}
