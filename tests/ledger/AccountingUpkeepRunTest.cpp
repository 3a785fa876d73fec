/*
 * Runs the accounting module's maintenance on a small company and compares what it rebuilds with
 * what the vouchers' saves wrote or with what directly inserted records must give. A maintenance
 * item made for each run hands the module to RunAccountingUpkeep and gathers the captions and
 * texts that come back. The first tests damage the journal and the totals and look at what
 * returns. The others insert payments of a receivable by plain SQL, so the paid amounts in CPZ can
 * only come from the maintenance, and hold them against the records PZPaymentsQuery lists.
 */
#include "PokladnaFixture.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/AccountingUpkeepRun.h"
#include "ledger/PZPayments.h"

#include "platform/db/TQuery.h"

namespace {

// The company's maintenance item: runs the accounting module's part alone.
class TAccountingItem : public TUdrzbaItem
{
public:
    // The module is held by reference and not owned, so an item must not outlive the fixture's
    // dmC. The tests make a new item on the stack for each run.
    explicit TAccountingItem(TdmC &dm)
        : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
        , m_dm(dm)
    {
        // All three lists of texts go into one Protocol, so a single isEmpty check shows that a
        // run reported nothing of any kind.
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
            Protocol << w << e << c;
        };
        // Captions are kept in the order the steps begin, which lets a test tell by position what
        // ran after a given step.
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { Captions << caption; };
    }
    // Nothing here empties these lists, so a second Execute on the same item would add to the
    // texts of the first.
    QStringList Protocol, Captions;

protected:
    // The upkeep gets this item beside the module, so the steps it begins and the texts it reports
    // reach the two handlers set in the constructor.
    void Run() override
    {
        SetCheckState(usRunning);
        RunAccountingUpkeep(m_dm, *this);
    }
    // Empty on purpose of the test: a run handles no window messages between its steps.
    void PumpMessages() override {}

private:
    TdmC &m_dm;
};

// Reads the journal, the totals and the posting flags as lists of text, so that the states before
// and after a run can be compared with one EXPECT_EQ.
class AccountingUpkeepRun : public PokladnaFixture
{
protected:
    // Gives one text for each journal line, its ten columns joined by "|". The order is by
    // document, Klic and Poradi, so lines that were deleted and written again compare equal
    // whatever order they were stored in.
    QStringList journalLines()
    {
        QStringList lines;
        TSqlStatement st(db(), QStringLiteral("SELECT Agenda, DoklRada, DoklCislo, Klic, Poradi, UcetMD, UcetD, "
                                              "Celkem, Druh, SmerPlatby FROM CDENIK ORDER BY DoklRada, DoklCislo, "
                                              "Klic, Poradi"));
        while (st.step()) {
            QStringList line;
            for (int i = 0; i < st.columnCount(); ++i)
                line << st.column(i).toString();
            lines << line.join(QLatin1Char('|'));
        }
        return lines;
    }
    // The chart's balances and turnovers (its SU and AU the maintenance fills from the account), the
    // kinds and the series.
    QStringList derived()
    {
        // The chart's values are appended one by one, six to an account, after the snapshot of the
        // two tables. An account added or lost therefore shifts all values behind it and shows as
        // a difference.
        QStringList result = snapshot({"LDRUHY", "LDOKLADY"});
        TSqlStatement st(db(), QStringLiteral("SELECT Ucet, PSMD, PSD, ObratMD, ObratD, PocetAU FROM LROZVRH "
                                              "ORDER BY Ucet"));
        while (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                result << st.column(i).toString();
        return result;
    }
    // Gives each cash voucher's number and its Uctovano as "number=value", in the order of the
    // numbers.
    QStringList flags()
    {
        QStringList result;
        TSqlStatement st(db(), QStringLiteral("SELECT DoklCislo, Uctovano FROM CPOKL ORDER BY DoklCislo"));
        while (st.step())
            result << st.column(0).toString() + QLatin1Char('=') + st.column(1).toString();
        return result;
    }
    // Uses a fresh item, so Protocol holds the texts of this run alone. The check is an EXPECT, so
    // the caller still goes on to compare the tables when something was reported.
    void run(bool repost)
    {
        TAccountingItem item(*dmC);
        TUdrzbaOptions options;
        options.Repost = repost;
        item.Execute(options);
        EXPECT_TRUE(item.Protocol.isEmpty()) << item.Protocol.join(u'\n').toStdString();
    }
};

// What the vouchers' own saves wrote is what the maintenance writes again from the vouchers: their
// journal lines when posting them again is asked for, and every total in any case.
TEST_F(AccountingUpkeepRun, RebuildsWhatTheSavesWrote)
{
    summaryVoucher();
    addItem(100);
    addItem(200);
    newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 1000);
    voucher().Post();
    newVoucher(QStringLiteral("PO0003"), QStringLiteral("VYD"), 50);
    voucher().Post();
    newVoucher(QStringLiteral("PO0004"), QStringLiteral("PRI"), 70, QStringLiteral("N"));
    voucher().Post();
    // The three snapshots are taken after the last save and before any damage, so they hold what
    // the saves alone produced.
    const QStringList lines = journalLines();
    const QStringList totals = derived();
    const QStringList posted = flags();
    // One of these four lines belongs to voucher 0003, which the loop deletes. A run that does not
    // post again is thus left with three.
    ASSERT_EQ(lines.size(), 4);

    struct TCase
    {
        const char *name;
        bool repost;
        bool linesBack; // the lines removed by the damage come back
    };
    // The database is not reset between the cases: the second starts from what the first has
    // restored, and ends with the line of 0003 still missing.
    const TCase cases[] = {
        {"PostedAgain", true, true},
        {"KeptAsTheyAre", false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // a voucher's lines lost and the totals moved, as a save without its updates leaves them
        db().ExecSQL(QStringLiteral("DELETE FROM CDENIK WHERE DoklCislo = '0003'"));
        // Neither UPDATE has a condition, so every series and every account gets a wrong total,
        // including those without a posting. A rebuild that touched only the accounts found in the
        // journal would leave some 9s behind.
        db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Prijem = 5, Vydej = 7"));
        db().ExecSQL(QStringLiteral("UPDATE LROZVRH SET ObratMD = 9"));
        run(c.repost);
        if (c.linesBack) {
            EXPECT_EQ(journalLines(), lines);
            EXPECT_EQ(derived(), totals);
        } else {
            // The earlier totals are not compared here, because they were taken while the lost
            // line was still in the journal.
            EXPECT_EQ(journalLines().size(), lines.size() - 1);
        }
        // The flags must stay as they were in both cases, even for voucher 0003 when its line is
        // not written again.
        EXPECT_EQ(flags(), posted);
    }
}

// The record checks of the documents follow the rebuild when asked for, after the tables are back in
// their shared state.
TEST_F(AccountingUpkeepRun, RecordChecksFollowTheRebuildWhenAskedFor)
{
    newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 1000);
    voucher().Post();
    for (const bool checks : {true, false}) {
        SCOPED_TRACE(checks ? "checked" : "not checked");
        // A new item for each pass, so the captions of the checked run are not counted in the
        // unchecked one.
        TAccountingItem item(*dmC);
        TUdrzbaOptions options;
        options.CheckRecords = checks;
        item.Execute(options);
        const qsizetype finish = item.Captions.indexOf(QStringLiteral("Dokončení údržby účetnictví"));
        // Must stop the test when the caption is missing: indexOf then gives -1, and mid(0) below
        // would take the whole list for the steps after the finish.
        ASSERT_GE(finish, 0) << item.Captions.join(u'|').toStdString();
        // With the checks asked for, six captions follow the finishing step, the cash desk's
        // first. Without them the finishing step is the last caption.
        const QStringList after = item.Captions.mid(finish + 1);
        EXPECT_EQ(after.size(), checks ? 6 : 0) << after.join(u'|').toStdString();
        if (checks)
            EXPECT_EQ(after.first(), QStringLiteral("Pokladna - kontroly"));
    }
}

// The receivable's list of payments and its paid amount the maintenance rebuilds come from the same
// records: those that name it by series and number, whatever their designation text says.
TEST_F(AccountingUpkeepRun, TheListOfAReceivablesPaymentsIsWhatItsPaidAmountCounts)
{
    // Each series is given the number after the last one inserted below: FV gets documents 0001
    // and 0002, so its next is 0003.
    addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0002"));
    addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0002"));
    addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0003"));
    for (const char *cislo : {"0001", "0002"}) {
        const QString doklad = QString(QStringLiteral("FV") + QString::fromLatin1(cislo));
        // Uhrazeno is left out of the INSERT, so the value read at the end is the one the
        // maintenance has worked out.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Celkem, "
                                    "CelkemVlastni) VALUES ('FV', ?, ?, 'F', 'P', 1000, 1000)"),
                     {QString::fromLatin1(cislo), doklad});
        db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby) VALUES ('FV', ?, 'P')"),
                     {QString::fromLatin1(cislo)});
    }
    const QDate day(2026, 3, 2);
    // a cash voucher paying FV0001, and one whose text names FV0001 but whose key is FV0002
    for (const auto &[cislo, dokladS, castka] :
         {std::tuple{"0001", "0001", 100.0}, std::tuple{"0002", "0002", 7.0}})
        db().ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyVystaveno, KdyUcPripad, Druh, "
                                    "SmerPlatby, Castka, CastkaVlastni, ZpusobUctovani, DoklSRada, DoklSCislo, "
                                    "DokladS) VALUES ('PO', ?, ?, ?, ?, 'PRI', 'P', ?, ?, 'R', 'FV', ?, 'FV0001')"),
                     {QString::fromLatin1(cislo), QString(QStringLiteral("PO") + QString::fromLatin1(cislo)), day, day, castka, castka,
                      QString::fromLatin1(dokladS)});
    // A bank payment takes two rows. The statement holds the designation BU0001 that the list
    // shows, and its line holds the receivable's key and the amount of 40.
    db().ExecSQL(QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) "
                                "VALUES ('BU', '0001', 'BU0001', ?)"),
                 {day});
    db().ExecSQL(QStringLiteral("INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, KdyUcPripad, Druh, SmerPlatby, "
                                "Castka, CastkaVlastni, ZpusobUctovani, DoklSRada, DoklSCislo, DokladS) "
                                "VALUES ('BU', '0001', 1, ?, 'PRI', 'P', 40, 40, 'R', 'FV', '0001', 'FV0001')"),
                 {day});
    // An internal document without items carries the receivable's key and the amount of 25 in its
    // own row.
    db().ExecSQL(QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyVystaveno, KdyUcPripad, Druh, "
                                "SmerPlatby, Castka, CastkaVlastni, ZpusobUctovani, DoklSRada, DoklSCislo, DokladS) "
                                "VALUES ('ID', '0001', 'ID0001', ?, ?, 'PRI', 'P', 25, 25, 'R', 'FV', '0001', "
                                "'FV0001')"),
                 {day, day});
    // a journal line posted by hand as a payment, and one that is not a payment
    for (const auto &[klic, uhrada, celkem] : {std::tuple{1, 1, 5.0}, std::tuple{2, 0, 999.0}})
        db().ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Doklad, Klic, Poradi, KdyUcPripad, "
                                    "SmerPlatby, Celkem, UcetMD, UcetD, Uhrada, DoklSRada, DoklSCislo, DokladS) "
                                    "VALUES ('X', '1', 'X1', ?, 0, ?, 'P', ?, '211000', '602000', ?, 'FV', '0001', "
                                    "'FV0001')"),
                     {klic, day, celkem, uhrada});

    // The list is read before the maintenance runs, so it rests on the paying records themselves
    // and not on anything the maintenance writes.
    const TPZPaymentsQuery query = PZPaymentsQuery(QStringLiteral("FV"), QStringLiteral("0001"));
    TQuery q(&db());
    q.SetSQL(query.Sql);
    // The query comes as a text and a map of named values. Filling the parameters from the map
    // keeps the test independent of how many there are and what they are called.
    for (auto it = query.Params.begin(); it != query.Params.end(); ++it)
        q.ParamByName(it.key()) = it.value();
    q.Open();
    QStringList listed;
    double sum = 0;
    for (; !q.Eof(); q.Next()) {
        listed << q.FieldValue(QStringLiteral("Doklad")).toString();
        sum += q.FieldValue(QStringLiteral("Castka")).toDouble();
    }
    // Sorted because the order of the list is not what is tested.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("BU0001"), QStringLiteral("ID0001"), QStringLiteral("PO0001"),
                                   QStringLiteral("X1")}));
    // The sum is 100 in cash, 40 from the bank, 25 from the internal document and 5 from the
    // journal line marked as a payment. Counting PO0002 by its text would give 177, and the
    // unmarked line would add 999.
    EXPECT_DOUBLE_EQ(sum, 170.0);

    TAccountingItem item(*dmC);
    item.Execute(TUdrzbaOptions{});
    // Compared with the sum of the list, not with a constant, so the two ways of counting are held
    // against each other.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DokladS = 'FV0001'")).toDouble(), sum);
}

} // namespace

namespace {

// A kind of paying record and what it makes of the receivable FV0001 (own currency CZK, or EUR).
struct PaymentRow
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores only, as GoogleTest requires.
    const char *name;
    const char *mena;       // the receivable's currency; blank: the company's own
    const char *records;    // the paying records, as SQL statements separated by ";"
    double uhrazeno;        // paid in the receivable's currency, after the maintenance
    double uhrazVlastni;    // paid in the company's currency
    // Written as an ISO date; empty when no payment counts, which stands for NULL in the table.
    const char *prvniUhrada; // the first payment's day
    const char *listed;     // the designations its payments view lists, sorted and joined by ";"
};

// The two amounts are counted apart. A refund of 30 takes a payment of 100 down to 70, yet the
// first day stays that of the payment. For a receivable in euros, 2500 from a crown desk adds 2500
// to the company's currency and 0 to the euros, while a bank line with CastkaCizi 100 in EUR adds
// 100 and 2500. An internal document's item takes its currency from the document, so 10 counts as
// euros beside 250.
const PaymentRow kPaymentRows[] = {
    {"ACashVoucher", "",
     "INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0001', 'PO0001', '2026-03-02', 'P', 100, 100, 'FV', '0001')",
     100, 100, "2026-03-02", "PO0001"},
    {"ARefundInTheOtherDirectionReduces", "",
     "INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0001', 'PO0001', '2026-03-02', 'P', 100, 100, 'FV', '0001');"
     "INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0002', 'PO0002', '2026-03-04', 'V', 30, 30, 'FV', '0001')",
     70, 70, "2026-03-02", "PO0001;PO0002"},
    {"AnEuroReceivableFromACashDeskInCrowns", "EUR",
     "INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0001', 'PO0001', '2026-03-02', 'P', 2500, 2500, 'FV', '0001')",
     0, 2500, "2026-03-02", "PO0001"},
    {"ABankLinesForeignAmount", "EUR",
     "INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0001', 'BU0001', '2026-03-05');"
     "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, MenaCizi, CastkaCizi, "
     "CastkaVlastni, DoklSRada, DoklSCislo) VALUES ('BU', '0001', 1, '2026-03-03', 'P', 2500, 'EUR', 100, 2500, "
     "'FV', '0001')",
     100, 2500, "2026-03-03", "BU0001"},
    {"ABankLineWithoutItsDayIsPaidOnTheStatementsDay", "",
     "INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0001', 'BU0001', '2026-03-05');"
     "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, SmerPlatby, Castka, CastkaVlastni, DoklSRada, DoklSCislo) "
     "VALUES ('BU', '0001', 1, 'P', 40, 40, 'FV', '0001')",
     40, 40, "2026-03-05", "BU0001"},
    {"AnItemOfASummaryCashVoucher", "",
     "INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, SlozenyDokl) "
     "VALUES ('PO', '0001', 'PO0001', '2026-03-02', 'P', 1);"
     "INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0001', 1, '2026-03-06', 'P', 60, 60, 'FV', '0001')",
     60, 60, "2026-03-06", "PO0001"},
    {"AnInternalDocumentsItemInTheDocumentsCurrency", "EUR",
     "INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Mena) "
     "VALUES ('ID', '0001', 'ID0001', '2026-03-02', 'P', 'EUR');"
     "INSERT INTO CINTDOKLSD (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('ID', '0001', 1, '2026-03-07', 'P', 10, 250, 'FV', '0001')",
     10, 250, "2026-03-07", "ID0001"},
    {"AJournalLineMarkedAsAPayment", "",
     "INSERT INTO CDENIK (DoklRada, DoklCislo, Doklad, Klic, Poradi, KdyUcPripad, SmerPlatby, Celkem, UcetMD, UcetD, "
     "Uhrada, DoklSRada, DoklSCislo) VALUES ('X', '1', 'X1', 1, 1, '2026-03-08', 'P', 5, '211000', '602000', 1, "
     "'FV', '0001');"
     "INSERT INTO CDENIK (DoklRada, DoklCislo, Doklad, Klic, Poradi, KdyUcPripad, SmerPlatby, Celkem, UcetMD, UcetD, "
     "Uhrada, DoklSRada, DoklSCislo) VALUES ('X', '1', 'X1', 1, 2, '2026-03-08', 'P', 999, '211000', '602000', 0, "
     "'FV', '0001')",
     5, 5, "2026-03-08", "X1"},
    // the lines of a statement and the items of documents that are gone pay nothing and are not listed
    {"ALineOrItemWhoseDocumentIsGone", "",
     "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('BU', '0009', 1, '2026-03-03', 'P', 300, 300, 'FV', '0001');"
     "INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('PO', '0009', 1, '2026-03-03', 'P', 20, 20, 'FV', '0001');"
     "INSERT INTO CINTDOKLSD (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Castka, CastkaVlastni, DoklSRada, "
     "DoklSCislo) VALUES ('ID', '0009', 1, '2026-03-03', 'P', 8, 8, 'FV', '0001')",
     0, 0, "", ""},
};

// As a parameterised test, each row runs on its own fixture object with its own SetUp and
// TearDown.
class ReceivablePayments : public AccountingUpkeepRun, public testing::WithParamInterface<PaymentRow>
{};

} // namespace

// Each kind of paying record adds to the receivable's paid amounts by its direction and currency, and
// the receivable's payments view lists exactly the records the maintenance counted.
TEST_P(ReceivablePayments, AddToThePaidAmountsAndAreWhatThePaymentsViewLists)
{
    const PaymentRow &row = GetParam();
    addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0002"));
    addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0002"));
    addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0002"));
    // Sets the company's currency, so that a receivable with a blank currency counts in crowns and
    // one in EUR is a foreign one.
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK'"));
    // The total of 1000 is no ceiling for the payments: two rows expect 2500 to be counted as
    // paid.
    db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, Celkem, "
                                "CelkemVlastni) VALUES ('FV', '0001', 'FV0001', 'F', 'P', ?, 1000, 1000)"),
                 {QString::fromLatin1(row.mena)});
    // The text is cut at every ";", so no value in the statements may contain one, and a ";" at
    // the end would add an empty statement.
    for (const QString &statement : QString::fromUtf8(row.records).split(u';'))
        db().ExecSQL(statement);

    TAccountingItem item(*dmC);
    item.Execute(TUdrzbaOptions{});
    // The run must report nothing for any row, also where a line or an item has lost its document.
    EXPECT_TRUE(item.Protocol.isEmpty()) << item.Protocol.join(u'\n').toStdString();
    // The amounts are read without a condition, as FV0001 is the only receivable the test inserts.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ")).toDouble(), row.uhrazeno);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UhrazVlastni FROM CPZ")).toDouble(), row.uhrazVlastni);
    // The day stays NULL when nothing was paid; it is turned into an empty text here to match the
    // row's "".
    const QVariant prvni = value(QStringLiteral("SELECT DatumPrvniUhrady FROM CPZ"));
    EXPECT_EQ(prvni.isNull() ? QString() : prvni.toDate().toString(Qt::ISODate), QString::fromLatin1(row.prvniUhrada));

    const TPZPaymentsQuery query = PZPaymentsQuery(QStringLiteral("FV"), QStringLiteral("0001"));
    TQuery q(&db());
    q.SetSQL(query.Sql);
    for (auto it = query.Params.begin(); it != query.Params.end(); ++it)
        q.ParamByName(it.key()) = it.value();
    q.Open();
    QStringList listed;
    for (; !q.Eof(); q.Next())
        listed << q.FieldValue(QStringLiteral("Doklad")).toString();
    listed.sort();
    // The refund reduces the amount but is still listed, hence PO0001;PO0002. In the journal row
    // both lines bear the designation X1, so listing the unmarked one too would give X1;X1.
    EXPECT_EQ(listed.join(u';'), QString::fromLatin1(row.listed));
}

// The generator puts the row's name in place of a running index, so a failure names the kind of
// payment.
INSTANTIATE_TEST_SUITE_P(Kinds, ReceivablePayments, testing::ValuesIn(kPaymentRows),
                         [](const testing::TestParamInfo<PaymentRow> &info) { return std::string(info.param.name); });

