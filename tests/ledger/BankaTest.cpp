/*
 * Checks bank statements from the sign of one amount up to whole saves, renames and deletes. Three
 * tables of cases exercise the plain sign functions; the other tests use the Banka fixture, which
 * types into the open statement and line tables as a user does and then reads the database back by
 * SQL. A line's save carries on into its statement's totals, the series turnovers, the journal and
 * the settled receivable, and expectInvariant recomputes these from the stored lines. Refused or
 * failing operations are checked with state() snapshots taken before and after. Answers to message
 * boxes are queued before the step that asks.
 */
#include "AgendaFixture.h"

#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataModL.h"
#include "ledger/PZPicker.h"
#include "ledger/PostingService.h"
#include "ledger/forms/TfmCVyberUhrDoklPZ.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// --- the sign rules

struct KreditDebetRow
{
    const char *name;
    const char *smer;
    double castka;
    double kredit, debet;
};

// A negative amount changes sides instead of giving a negative result: "V" with -100 is a credit
// of 100. Without a direction the sign is dropped, so 50 and -50 are both a debit of 50.
const KreditDebetRow kKreditDebet[] = {
    {"a receipt of 100 is a credit", "P", 100, 100, 0},
    {"a receipt of -100 is a debit of 100", "P", -100, 0, 100},
    {"a payment of 100 is a debit", "V", 100, 0, 100},
    {"a payment of -100 is a credit of 100", "V", -100, 100, 0},
    {"a receipt of 0 counts as a credit of nothing", "P", 0, 0, 0},
    {"a line without direction is a debit", "", 50, 0, 50},
    {"a line without direction below 0 is a debit of its absolute amount", "", -50, 0, 50},
};

TEST(BankaSigns, ALinesAmountIsACreditOrADebitByDirectionAndSign)
{
    for (const KreditDebetRow &row : kKreditDebet) {
        SCOPED_TRACE(row.name);
        const TBankaKreditDebet kd = BankaKreditDebet(QString::fromLatin1(row.smer), row.castka);
        EXPECT_DOUBLE_EQ(kd.Kredit, row.kredit);
        EXPECT_DOUBLE_EQ(kd.Debet, row.debet);
    }
}

struct ObratyRow
{
    const char *name;
    bool zaznamPS;
    double kredit, debet;
    // An empty optional says that the statement has no share in that turnover, which the
    // comparison keeps apart from a share of 0.
    std::optional<double> prijem, vydej, ps;
};

// The opening balance takes credit less debit in one sum: 1000 - 300 = 700, and 0 - 250 = -250.
const ObratyRow kObraty[] = {
    {"an ordinary statement: credits to receipts, debits to payments", false, 1000, 300, 1000.0, 300.0, std::nullopt},
    {"an opening-balance statement: its turnover to the opening balance alone", true, 1000, 300, std::nullopt,
     std::nullopt, 700.0},
    {"an opening balance may be negative", true, 0, 250, std::nullopt, std::nullopt, -250.0},
};

TEST(BankaSigns, AStatementsShareGoesToReceiptsAndPaymentsOrToTheOpeningBalance)
{
    for (const ObratyRow &row : kObraty) {
        SCOPED_TRACE(row.name);
        const TPokladnaObraty o = BankaObraty(row.zaznamPS, row.kredit, row.debet);
        EXPECT_EQ(o.Prijem, row.prijem);
        EXPECT_EQ(o.Vydej, row.vydej);
        EXPECT_EQ(o.PS, row.ps);
    }
}

struct UhradaRow
{
    const char *name;
    // The first two belong to the settled record, the other three to the paying line: its
    // direction, the currency of its statement's series, and the further currency an amount was
    // typed in.
    const char *pzSmer, *pzMena, *smer, *menaRady, *menaCizi;
    double castka, castkaCizi, vlastni;
    double expectCastka, expectVlastni;
};

// The record's currency picks the amount. The statement's own currency takes castka (40 EUR), the
// line's further currency takes castkaCizi (45 USD), and a currency that matches neither gives 0
// while the own amount of 1000 still counts. Opposite directions turn both results negative, so
// 100 becomes -100.
const UhradaRow kUhrada[] = {
    {"a receipt paying a receivable in the own currency", "P", "CZK", "P", "", "", 100, 0, 100, 100, 100},
    {"a receipt against a payable counts negative", "V", "CZK", "P", "", "", 100, 0, 100, -100, -100},
    {"blank currencies are the own one on either side", "P", "", "P", "CZK", "", 100, 0, 100, 100, 100},
    {"a record in the statement's foreign currency takes the statement's amount", "P", "EUR", "P", "EUR", "", 40, 0,
     1000, 40, 1000},
    {"a record in another currency takes the amount typed in that currency", "P", "USD", "P", "", "USD", 1000, 45, 1000,
     45, 1000},
    {"a record in a currency the line does not name takes only the own amount", "P", "USD", "P", "", "EUR", 1000, 45,
     1000, 0, 1000},
};

TEST(BankaSigns, ALinePaysItsRecordWithSignedAmounts)
{
    for (const UhradaRow &row : kUhrada) {
        SCOPED_TRACE(row.name);
        const TBankaPUhradaCastky c = BankaPUhradaCastky(
            QString::fromLatin1(row.pzSmer), QString::fromLatin1(row.pzMena), QString::fromLatin1(row.smer),
            QString::fromLatin1(row.menaRady), QString::fromLatin1(row.menaCizi), QStringLiteral("CZK"), row.castka,
            row.castkaCizi, row.vlastni);
        EXPECT_DOUBLE_EQ(c.Castka, row.expectCastka);
        EXPECT_DOUBLE_EQ(c.Vlastni, row.expectVlastni);
    }
}

// Bank statements with the program's posting engine behind them, on a double-entry company whose
// opening-balance kind is "PS"; series "BU" keeps the bank account 221000.
class Banka : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"));
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("001"));
        addAccounts(
            {"221", "221000", "311", "311000", "321", "321000", "602", "602000", "501", "501000", "701", "701000"});
        // The kinds name the debit account before the credit account. "PRI" therefore debits the
        // bank account 221000 and "VYD" credits it, and the expectations on accounts and turnovers
        // below rest on that.
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("602000"));
        addKind(QStringLiteral("VYD"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("221000"));
        addKind(QStringLiteral("PS"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("701000"));
        addKind(QStringLiteral("UHR"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("311000"));
        makeRules();
        // the receivables picker is the program's window, answered by the tests' clicks
        TPZPickerServices::PickByVarSym = VyberUhrDoklPZByVarSym;
        TPZPickerServices::AskTakeOver = [](TdmC &dm, const QString &dokladS, bool amountEmpty, bool &takeData,
                                            QVariantList &row) {
            return AskPrevzitUdajePZ(dm, dokladS, amountEmpty, false, takeData, row);
        };
    }
    void TearDown() override
    {
        // Lines are cancelled before their statement, because a line being typed holds the
        // statement in edit. The form is then taken back from the data module while it still
        // exists, as the base TearDown destroys it.
        cancelPending({dmC->taBankaP, dmC->taBanka});
        header->UnlinkBankaP();
        unlinkNavigator();
        if (form)
            dmC->SetAgendaForm(statement(), nullptr);
        AgendaFixture::TearDown();
    }

    // The module's rules, the lines following their statement as the agenda's window links them.
    void makeRules()
    {
        header = &dmC->Banka();
        lines = &dmC->BankaP();
        header->RelinkBankaP();
    }

    TFTable &statement() { return *dmC->taBanka; }
    TFTable &line() { return *dmC->taBankaP; }
    TField &h(const char *name) { return *statement().FieldByName(name); }
    TField &f(const char *name) { return *line().FieldByName(name); }

    // A saved statement as the current one.
    void newStatement(const QString &cislo = QStringLiteral("0001"))
    {
        // The save is followed by locate() so that the cursor stands on the stored row, whose
        // lines the line table then follows.
        statement().Append();
        h("Doklad").SetAsString(QStringLiteral("BU") + cislo);
        h("KdyVystaveno").SetValue(QDate(2026, 3, 2));
        statement().Post();
        locate(cislo);
    }
    void locate(const QString &cislo)
    {
        // The qualified name is needed: this one-parameter locate hides the base class's function
        // of the same name, and journalLines below does the same.
        AgendaFixture::locate(statement(), QStringLiteral("BU"), cislo);
        line().Refresh();
    }
    // Series "BE" keeps a euro account; the euro at Kurz for Mnozstvi units.
    void euroSeries(double kurz, int mnozstvi)
    {
        // A test may call this once per case. The series is therefore added the first time only,
        // while the currency row is deleted and stored anew to carry the rate of the case at hand.
        if (value(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'BE'")).toInt() == 0) {
            addRada(QStringLiteral("BE"), QStringLiteral("B"), QStringLiteral("0001"));
            db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'BE'"));
        }
        db().ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena = 'EUR'"));
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), kurz},
                                           {QStringLiteral("Mnozstvi"), mnozstvi}});
    }
    // The euro statement BE0001 begun (its rate taken from the currency list), saved and current.
    void newEuroStatement()
    {
        // The rate is read when the statement is begun, so euroSeries has to run before this.
        statement().Append();
        h("Doklad").SetAsString(QStringLiteral("BE0001"));
        h("KdyVystaveno").SetValue(QDate(2026, 3, 2));
        statement().Post();
        statement().Refresh();
        // The search goes by series alone. A test that calls this repeatedly deletes its statement
        // in between, or the cursor could land on an earlier one.
        ASSERT_TRUE(statement().Locate(QStringLiteral("DoklRada"), QStringLiteral("BE")));
        line().Refresh();
    }
    // A new line of the current statement as a user types it.
    void typeLine(const QString &druh, double castka, const QString &mode = QStringLiteral("A"))
    {
        // The line is left unsaved, with its statement locked, so that a test can look at the
        // proposed values or type more. The caller ends it with Post or Cancel.
        line().Append();
        f("ZpusobUctovani").SetAsString(mode);
        f("Druh").SetAsString(druh);
        f("CastkaVlastni").SetAsFloat(castka);
    }
    // A new line settling the receivable FV001 by the given amount.
    void typeSettlingLine(double castka)
    {
        line().Append();
        // With Interactive on, typing the designation opens the picker and waits for a click, so
        // callers turn Interactive off first. The kind and the amount follow the designation so
        // that they stand whatever the record brought along.
        f("DokladS").SetAsString(QStringLiteral("FV001"));
        f("Druh").SetAsString(QStringLiteral("UHR"));
        f("CastkaVlastni").SetAsFloat(castka);
    }
    void addLine(const QString &druh, double castka)
    {
        typeLine(druh, castka);
        line().Post();
    }
    // Goes to the line of the current statement with the given own amount.
    void lineOf(double castka)
    {
        // The amount is the search key, so the lines of a statement under test need different
        // amounts. After an edit the line has to be looked up by its new one.
        line().Refresh();
        ASSERT_TRUE(line().Locate(QStringLiteral("CastkaVlastni"), castka));
    }

    double series(const char *field) { return seriesTurnover(QStringLiteral("BU"), field); }
    double stored(const char *field, const QString &cislo = QStringLiteral("0001"))
    {
        // Reads the stored row, whereas h() reads the open table. Counts and flags also come back
        // as double, and the callers convert them.
        return value(QStringLiteral("SELECT %1 FROM CBANKA WHERE DoklRada = 'BU' AND DoklCislo = ?")
                         .arg(QString::fromLatin1(field)),
                     {cislo})
            .toDouble();
    }
    int journalLines(const QString &cislo = QStringLiteral("0001"))
    {
        return AgendaFixture::journalLines(QStringLiteral("BU"), cislo);
    }
    double pz(const char *field)
    {
        return value(QStringLiteral("SELECT COALESCE(%1, 0) FROM CPZ WHERE DokladS = 'FV001'")
                         .arg(QString::fromLatin1(field)))
            .toDouble();
    }

    // These are the tables a line's save can reach in these tests. A change in a table not listed
    // here would go unnoticed by the before-and-after comparisons.
    QStringList state() { return snapshot({"CBANKA", "CBANKAP", "LDOKLADY", "CDENIK", "LROZVRH", "CPZ"}); }

    // The receivable FV001 of 1000.00 in the own currency.
    void receivable(const QString &smer = QStringLiteral("P"), const QString &typ = QStringLiteral("F"))
    {
        // The record needs a row in both tables: CPZ holds the amounts and the payment state, and
        // expectInvariant takes the direction from CPZZ. Both get the same direction, where "V"
        // makes the record a payable. A typ of "D" makes it a credit note.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, "
                                    "Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, Text, Firma, VarSym, StavUhrad) "
                                    "VALUES ('FV', '001', 'FV001', ?, ?, 'CZK', 1000, 1000, 0, 0, 'Faktura za mouku', "
                                    "'MLYN', '2026001', 'N')"),
                     {typ, smer});
        db().ExecSQL(
            QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', '001', ?, 'CZK')"),
            {smer});
        dmC->taPZ->Refresh();
    }

    // After every step: the chart's turnovers equal a rebuild from the journal, each statement's totals
    // those of its stored lines, the series' turnovers the sum of its statements' shares, and the paid
    // amounts of every receivable the sum of the lines that settle it.
    void expectInvariant()
    {
        expectChartMatchesJournal();
        // BankaSoucty needs the company's opening-balance kind, because a single line of that kind
        // turns the whole statement into an opening-balance one.
        const TPostingSettings settings = LoadPostingSettings(dmC->Company(), db());

        double prijem = 0, vydej = 0, ps = 0;
        TSqlStatement st(db(), QStringLiteral("SELECT DoklCislo, ZaznamPS, CelkemKredit, CelkemDebet, PocetPolozek "
                                              "FROM CBANKA WHERE DoklRada = 'BU'"));
        while (st.step()) {
            const TBankaSoucty s = BankaSoucty(db(), QStringLiteral("BU"), st.column(0).toString(), settings.DruhPS);
            EXPECT_EQ(st.column(1).toInt() != 0, s.ZaznamPS);
            EXPECT_DOUBLE_EQ(st.column(2).toDouble(), s.CelkemKredit);
            EXPECT_DOUBLE_EQ(st.column(3).toDouble(), s.CelkemDebet);
            EXPECT_EQ(st.column(4).toInt(), s.PocetPolozek);
            // The share is worked out from the stored flag and totals, which the lines above have
            // just compared with the statement's lines. An error in a turnover is thus told apart
            // from an error in the totals. An empty share adds 0.
            const TPokladnaObraty o =
                BankaObraty(st.column(1).toInt() != 0, st.column(2).toDouble(), st.column(3).toDouble());
            prijem += o.Prijem.value_or(0);
            vydej += o.Vydej.value_or(0);
            ps += o.PS.value_or(0);
        }
        expectSeriesTurnovers(QStringLiteral("BU"), prijem, vydej, ps);

        TSqlStatement paid(db(), QStringLiteral("SELECT DoklSRada, DoklSCislo, COALESCE(UhrazVlastni, 0) FROM CPZ"));
        while (paid.step()) {
            double sum = 0;
            TSqlStatement paying(db(), QStringLiteral("SELECT DoklRada, DoklCislo, Klic FROM CBANKAP "
                                                      "WHERE DoklSRada = ? AND DoklSCislo = ?"));
            // The inner query runs anew for each receivable and sees bank lines only; payments by
            // other documents come in through paidElsewhere.
            paying.bindAll({paid.column(0), paid.column(1)});
            while (paying.step()) {
                const TBankaPUhradaLine l = BankaPUhradaLineOf(db(), paying.column(0).toString(),
                                                               paying.column(1).toString(), paying.column(2).toInt());
                // A line in the record's own direction adds to the paid amount and one against it
                // subtracts: a line "P" of 100 on a record "V" gives -100. The own amount is
                // summed, to match UhrazVlastni.
                sum += (value(QStringLiteral("SELECT SmerPlatby FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"),
                              {l.PZRada, l.PZCislo})
                                    .toString() == l.SmerPlatby
                            ? 1
                            : -1) *
                       l.CastkaVlastni;
            }
            // The same paidElsewhere is added for every record, so a test that sets it has to keep
            // to a single receivable.
            EXPECT_DOUBLE_EQ(paid.column(2).toDouble(), sum + paidElsewhere) << paid.column(1).toString().toStdString();
        }
        // A transaction left open by the step before would show here, even when its figures are
        // right.
        EXPECT_FALSE(db().InTransaction());
    }

    // The rules of an agenda whose form is open: the save shows its discrepancies, and a new statement
    // takes the navigator's series.
    void withForm()
    {
        form = std::make_unique<TForm>();
        dmC->SetAgendaForm(statement(), form.get());
        linkNavigator(statement(), QStringLiteral("BU"));
    }

    double paidElsewhere = 0; // of the receivable, by documents other than statements
    TBankaRules *header = nullptr;
    TBankaPRules *lines = nullptr;
};

// --- a statement's totals, its series' turnovers and the journal through its lines' life

enum class Step
{
    New,
    Edit,
    Delete
};

struct LifeRow
{
    const char *name;
    Step step;
    const char *druh;
    double castka; // the line added or deleted; an edit finds the line of 'from'
    double from;   // the line edited
    double kredit, debet;
    int count;
    bool ps;
    double prijem, vydej, seriesPS;
    int journal;
};

// The rows build on one another, so their order matters and none can run alone. With 1200
// received, 300 paid and a receipt of -50 the totals are 1200 and 300 + 50 = 350. The "PS" line of
// 500 raises the credit to 1700 and moves the whole share to the opening balance, 1700 - 350 =
// 1350, leaving receipts and payments at 0 until it is deleted.
const LifeRow kLife[] = {
    {"a receipt of 1000.00 is a credit", Step::New, "PRI", 1000, 0, 1000, 0, 1, false, 1000, 0, 0, 1},
    {"a payment of 300.00 is a debit", Step::New, "VYD", 300, 0, 1000, 300, 2, false, 1000, 300, 0, 2},
    {"the receipt edited to 1200.00", Step::Edit, "PRI", 1200, 1000, 1200, 300, 2, false, 1200, 300, 0, 2},
    {"a receipt of -50.00 is a debit of 50.00", Step::New, "PRI", -50, 0, 1200, 350, 3, false, 1200, 350, 0, 3},
    {"an opening-balance line moves the whole statement to the opening balance", Step::New, "PS", 500, 0, 1700, 350, 4,
     true, 0, 0, 1350, 4},
    {"its removal moves it back", Step::Delete, "PS", 500, 0, 1200, 350, 3, false, 1200, 350, 0, 3},
    {"the payment deleted", Step::Delete, "VYD", 300, 0, 1200, 50, 2, false, 1200, 50, 0, 2},
};

TEST_F(Banka, TotalsSeriesTurnoversAndJournalFollowTheLines)
{
    newStatement();
    for (const LifeRow &row : kLife) {
        SCOPED_TRACE(row.name);
        switch (row.step) {
        case Step::New:
            addLine(QString::fromLatin1(row.druh), row.castka);
            break;
        case Step::Edit:
            // The line still carries its old amount in the table, so it is found by from and then
            // given the new one.
            lineOf(row.from);
            line().Edit();
            f("CastkaVlastni").SetAsFloat(row.castka);
            line().Post();
            break;
        case Step::Delete:
            lineOf(row.castka);
            line().Delete();
            break;
        }
        EXPECT_EQ(statement().State(), dsBrowse) << "the statement is let go with the line's save";
        EXPECT_DOUBLE_EQ(stored("CelkemKredit"), row.kredit);
        EXPECT_DOUBLE_EQ(stored("CelkemDebet"), row.debet);
        EXPECT_EQ(static_cast<int>(stored("PocetPolozek")), row.count);
        EXPECT_EQ(stored("ZaznamPS") != 0, row.ps);
        EXPECT_DOUBLE_EQ(h("CelkemKredit").AsFloat(), row.kredit) << "the statement shows what is stored";
        EXPECT_DOUBLE_EQ(series("Prijem"), row.prijem);
        EXPECT_DOUBLE_EQ(series("Vydej"), row.vydej);
        EXPECT_DOUBLE_EQ(series("PS"), row.seriesPS);
        // Each of these lines posts a single journal line, so the number equals the count of
        // lines. An edit replaces its journal line and adds none.
        EXPECT_EQ(journalLines(), row.journal);
        expectInvariant();
    }
}

TEST_F(Banka, ANewLineTakesTheStatementsDataAndTheKindItsDirectionAndAccounts)
{
    newStatement();
    // The kind and the amount are typed and nothing saved, so the values checked up to the Post
    // come from the entry rules, not from the save.
    typeLine(QStringLiteral("VYD"), 250);
    EXPECT_EQ(statement().State(), dsEdit) << "the statement is locked while its line is typed";
    EXPECT_EQ(f("DoklRada").AsString(), QStringLiteral("BU"));
    EXPECT_EQ(f("DoklCislo").AsString(), QStringLiteral("0001"));
    EXPECT_EQ(f("KdyUcPripad").AsDateTime().date(), QDate(2026, 3, 2));
    EXPECT_EQ(f("Uctovano").AsString(), QStringLiteral("N"));
    EXPECT_EQ(f("SmerPlatby").AsString(), QStringLiteral("V"));
    EXPECT_EQ(f("UcetMD").AsString(), QStringLiteral("501000"));
    EXPECT_EQ(f("UcetD").AsString(), QStringLiteral("221000"));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 250.0) << "in the own currency the amount follows the own amount";
    EXPECT_GT(f("Klic").AsInteger(), 0);
    line().Post();
    // The flag was "N" while the line was typed; the save posts the line and turns it to "A".
    EXPECT_EQ(value(QStringLiteral("SELECT Uctovano FROM CBANKAP")).toString(), QStringLiteral("A"));
    EXPECT_EQ(value(QStringLiteral("SELECT Agenda || ' ' || Doklad FROM CDENIK")).toString(),
              QStringLiteral("B BU0001"));
    // The kind "VYD" has 221000 as its credit account, so the payment of 250 raises that account's
    // credit turnover.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ObratD FROM LROZVRH WHERE Ucet = '221000'")).toDouble(), 250.0);
    expectInvariant();
}

TEST_F(Banka, ACancelledLineLetsTheStatementGoUnchanged)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    // Taken after a first saved line, so that the comparison covers totals, turnovers and journal
    // that are not empty and could be disturbed.
    const QStringList before = state();
    typeLine(QStringLiteral("PRI"), 400);
    line().Cancel();
    EXPECT_EQ(statement().State(), dsBrowse);
    EXPECT_EQ(state(), before);
}

// --- the settled receivable or payable

TEST_F(Banka, ALinePayingAReceivableMovesItsPaymentStateAndTheJournal)
{
    receivable();
    newStatement();
    dmC->Interactive = false; // as an import writes it: the settled record is taken over without asking

    struct PayRow
    {
        const char *name;
        double castka;
        double uhrazeno;
        const char *stav;
    };
    // The record is for 1000, so the first 400 leaves it partly paid, "C", and the next 600 makes
    // 400 + 600 = 1000, fully paid, "U". With no payment at all it stands at "N".
    const PayRow rows[] = {{"a part payment of 400.00", 400, 400, "C"}, {"the rest of 600.00", 600, 1000, "U"}};
    for (const PayRow &row : rows) {
        SCOPED_TRACE(row.name);
        line().Append();
        f("DokladS").SetAsString(QStringLiteral("FV001"));
        // These values are there as soon as the designation is typed, before the kind, the amount
        // or the save.
        EXPECT_EQ(f("DoklSRada").AsString(), QStringLiteral("FV"));
        EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("001"));
        EXPECT_EQ(f("TypDokladuS").AsString(), QStringLiteral("F"));
        EXPECT_EQ(f("Text").AsString(), QStringLiteral("Faktura za mouku"));
        EXPECT_EQ(f("Firma").AsString(), QStringLiteral("MLYN"));
        EXPECT_EQ(f("ParZnak").AsString(), QStringLiteral("FV001"));
        f("Druh").SetAsString(QStringLiteral("UHR"));
        f("CastkaVlastni").SetAsFloat(row.castka);
        line().Post();
        EXPECT_DOUBLE_EQ(pz("Uhrazeno"), row.uhrazeno);
        EXPECT_DOUBLE_EQ(pz("UhrazVlastni"), row.uhrazeno);
        EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QString::fromLatin1(row.stav));
        EXPECT_EQ(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).toDate(), QDate(2026, 3, 2));
        expectInvariant();
    }
    // The journal lines carry the settled record's designation too, and the kind "UHR" credits
    // 311000 with 400 + 600.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklSRada = 'FV' AND UcetD = '311000'")).toDouble(),
        1000.0);

    lineOf(600);
    line().Delete();
    EXPECT_DOUBLE_EQ(pz("Uhrazeno"), 400.0);
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("C"));
    EXPECT_TRUE(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).isNull())
        << "the record that loses a line has no date of its last payment";
    expectInvariant();

    // the remaining line turned to pay nothing: its payment leaves the record
    lineOf(400);
    line().Edit();
    f("DokladS").Clear();
    line().Post();
    // Clearing the designation has to take the 400 off the record the line paid before the edit,
    // although the saved line no longer names that record.
    EXPECT_DOUBLE_EQ(pz("Uhrazeno"), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("N"));
    expectInvariant();
}

TEST_F(Banka, AnImportLinksAVariableSymbolFoundExactlyOnce)
{
    receivable();
    newStatement();
    dmC->Interactive = false;
    line().Append();
    f("VarSym").SetAsString(QStringLiteral("2026001"));
    EXPECT_EQ(f("DokladS").AsString(), QStringLiteral("FV001"));
    // The first line is dropped so that the next one starts without a link, and an empty
    // designation then says something about the second search.
    line().Cancel();

    // A second record with the same symbol makes the search ambiguous. An unattended run has
    // nobody to choose between the two, so the line stays unlinked.
    db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, VarSym) "
                                "VALUES ('FV', '002', 'FV002', '2026001')"));
    line().Append();
    f("VarSym").SetAsString(QStringLiteral("2026001"));
    EXPECT_TRUE(f("DokladS").AsString().isEmpty()) << "a symbol found twice links nothing";
    line().Cancel();
}

TEST_F(Banka, ARecordOfTheOppositeDirectionIsLinkedWithAWarningAndNothingTakenOver)
{
    receivable(QStringLiteral("V"));
    newStatement();
    line().Append();
    // The kind goes first to give the line the direction "P"; the record's "V" is compared with it
    // when the designation is typed.
    f("Druh").SetAsString(QStringLiteral("PRI"));
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Položky bankovních výpisů"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Uhrazovaný doklad FV001 má opačný směr platby, nepřevezmou se "
                                                    "hodnoty dalších údajů. Zkontrolujte správnost použití "
                                                    "uhrazovaného dokladu."));
    // The link itself is made, but the record's text is not taken over, unlike with a record of
    // the same direction.
    EXPECT_TRUE(f("Text").AsString().isEmpty());
    EXPECT_EQ(f("DoklSRada").AsString(), QStringLiteral("FV"));
    f("CastkaVlastni").SetAsFloat(100);
    line().Post();
    EXPECT_DOUBLE_EQ(pz("Uhrazeno"), -100.0) << "a payment against its direction counts negative";
    expectInvariant();
}

TEST_F(Banka, ACreditNoteTurnsTheKindsDirectionAndSwapsItsAccounts)
{
    receivable(QStringLiteral("P"), QStringLiteral("D"));
    storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("UHD")},
                                        {QStringLiteral("SmerPlatby"), QStringLiteral("P")},
                                        {QStringLiteral("UcetMD"), QStringLiteral("221000")},
                                        {QStringLiteral("UcetD"), QStringLiteral("311000")}});
    newStatement();
    dmC->Interactive = false;
    line().Append();
    // The designation is typed before the kind, since the turn depends on the document type "D"
    // that the line takes from its record. The kind "UHD" alone says "P", 221000 against 311000;
    // on a credit note the line gets "V", 311000 against 221000.
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    EXPECT_EQ(f("TypDokladuS").AsString(), QStringLiteral("D"));
    f("Druh").SetAsString(QStringLiteral("UHD"));
    EXPECT_EQ(f("SmerPlatby").AsString(), QStringLiteral("V"));
    EXPECT_EQ(f("UcetMD").AsString(), QStringLiteral("311000"));
    EXPECT_EQ(f("UcetD").AsString(), QStringLiteral("221000"));
    line().Cancel();
}

// The picker of the settled record, answered by a click once it shows.
void whenPickerShown(std::function<void(TfmCVyberUhrDoklPZ &)> step)
{
    // Has to be called before the step that opens the picker, because that step does not return
    // until the picker closes. The timer of 0 fires from the picker's own event loop, finds the
    // window and runs the step, which must close it or the test waits on. The function is moved
    // into the lambda, as it runs after this call has returned.
    QTimer::singleShot(0, [step = std::move(step)] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmCVyberUhrDoklPZ *>(w); picker && picker->isVisible()) {
                step(*picker);
                return;
            }
        // Reached when an event loop runs and no picker is up, so a picker that never opens fails
        // the test instead of leaving the click undone.
        ADD_FAILURE() << "no picker of the settled record is shown";
    });
}

TEST_F(Banka, TypingTheSettledRecordOffersItsDataAndTakesWhatIsStillToPay)
{
    receivable();
    // A payment with no bank line behind it: 300 of 1000 are paid, so 700 are left to take over.
    // The 300 goes into paidElsewhere too, or expectInvariant would miss a line for it.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 300, UhrazVlastni = 300, StavUhrad = 'C'"));
    paidElsewhere = 300;
    newStatement();
    line().Append();
    whenPickerShown([](TfmCVyberUhrDoklPZ &picker) {
        EXPECT_EQ(picker.Caption(), QStringLiteral("Pohledávky a závazky - převzít údaje z dokladu FV001?"));
        // This button takes the record's text, company and remaining amount along with the
        // designation.
        picker.btOkAll->click();
    });
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    EXPECT_EQ(f("Text").AsString(), QStringLiteral("Faktura za mouku"));
    EXPECT_EQ(f("Firma").AsString(), QStringLiteral("MLYN"));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 700.0);
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 700.0);
    f("Druh").SetAsString(QStringLiteral("UHR"));
    line().Post();
    // The 300 paid before and the 700 of this line make up the whole 1000.
    EXPECT_DOUBLE_EQ(pz("Uhrazeno"), 1000.0);
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("U"));

    // paid now: a further line is warned and takes no amount
    line().Append();
    // The picker still opens for a paid record and has to be answered. With nothing left to pay
    // the amount stays 0.
    whenPickerShown([](TfmCVyberUhrDoklPZ &picker) { picker.btOkAll->click(); });
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Upozornění: uhrazovaný doklad FV001 je již uhrazen."));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 0.0);
    line().Cancel();
    expectInvariant();
}

TEST_F(Banka, TheVariableSymbolPickersDesignationOnlyTakesNothingElse)
{
    receivable();
    newStatement();
    line().Append();
    whenPickerShown([](TfmCVyberUhrDoklPZ &picker) {
        EXPECT_EQ(picker.Caption(), QStringLiteral("Pohledávky a závazky s variabilním symbolem 2026001 "));
        picker.btOK->click(); // the designation alone
    });
    f("VarSym").SetAsString(QStringLiteral("2026001"));
    // Choosing the record fills what identifies it: designation, series, type and pairing symbol.
    // The text, the company and the amount stay as they were, as those need the other button.
    EXPECT_EQ(f("DokladS").AsString(), QStringLiteral("FV001"));
    EXPECT_EQ(f("DoklSRada").AsString(), QStringLiteral("FV"));
    EXPECT_EQ(f("TypDokladuS").AsString(), QStringLiteral("F"));
    EXPECT_EQ(f("ParZnak").AsString(), QStringLiteral("FV001"));
    EXPECT_TRUE(f("Text").AsString().isEmpty());
    EXPECT_TRUE(f("Firma").AsString().isEmpty());
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 0.0);
    line().Cancel();
}

TEST_F(Banka, AVariableSymbolNotFoundIsToldByName)
{
    newStatement();
    line().Append();
    // No receivable is stored here, so there is nothing to pick from: a message appears, no
    // picker, and the line stays unlinked.
    f("VarSym").SetAsString(QStringLiteral("777"));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Položky bankovních výpisů"));
    EXPECT_EQ(
        messages->Last().Text,
        QStringLiteral("V pohledávkách a závazcích neexistuje variabilní symbol 777.\r\nPokud chcete pohledávky a "
                       "závazky otevřít, použijte Navigátor (F12) z údaje Uhrazovaný doklad."));
    EXPECT_TRUE(f("DokladS").AsString().isEmpty());
    line().Cancel();
}

TEST_F(Banka, TheStatementCheckStopsASaveWithoutDateOrDesignation)
{
    withForm();
    statement().Append();
    h("KdyVystaveno").Clear();
    // Emptied right before the save, so that the one window counted below is the save's own.
    discrepancies.clear();
    EXPECT_THROW(statement().Post(), EAbort);
    ASSERT_EQ(discrepancies.size(), 1u);
    EXPECT_EQ(discrepancies.front().value(0), QStringLiteral("Nesrovnalosti - Bankovní výpisy"));
    EXPECT_EQ(count(QStringLiteral("CBANKA")), 0);
    // The refused save leaves the new row in entry, so it is dropped here.
    statement().Cancel();
}

TEST_F(Banka, TheStatementsDefaultRateIsItsCurrencys)
{
    euroSeries(25.5, 1);
    statement().Append();
    h("Doklad").SetAsString(QStringLiteral("BE0001"));
    // A rate that differs from the list shows that the proposal comes from the currency, 25.5, and
    // not from the field. A field without a rule of its own, such as the designation, gets back
    // what it holds.
    h("Kurz").SetAsFloat(30);
    EXPECT_DOUBLE_EQ(header->DefaultValue(h("Kurz")).toDouble(), 25.5);
    EXPECT_EQ(header->DefaultValue(h("KurzMn")).toInt(), 1);
    EXPECT_EQ(header->DefaultValue(h("Doklad")).toString(), QStringLiteral("BE0001"));
    statement().Cancel();
}

// --- the designation

TEST_F(Banka, ARenamedStatementMovesItsLinesAndJournalOnlyWithTheSave)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    addLine(QStringLiteral("VYD"), 40);
    const QStringList before = state();
    statement().Edit();
    h("Doklad").SetAsString(QStringLiteral("BU0007"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Původní "
                                                    "hodnoty záznamu můžete vrátit klávesou Esc."));
    // The lines and the journal carry the statement's designation themselves, so a rename touches
    // several tables. While the statement is being edited the stored rows keep the old one.
    EXPECT_EQ(state(), before) << "nothing moves before the save";
    statement().Cancel();
    EXPECT_EQ(state(), before) << "a cancel leaves everything where it was";

    statement().Edit();
    h("Doklad").SetAsString(QStringLiteral("BU0007"));
    statement().Post();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE DoklCislo = '0007'")).toInt(), 2);
    EXPECT_EQ(journalLines(QStringLiteral("0001")), 0);
    EXPECT_EQ(journalLines(QStringLiteral("0007")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DISTINCT Doklad FROM CDENIK")).toString(), QStringLiteral("BU0007"));
    // The statement stays in series "BU", so the turnovers keep their 100 and 40; moving the lines
    // must neither add them again nor take them away.
    EXPECT_DOUBLE_EQ(series("Prijem"), 100.0);
    EXPECT_DOUBLE_EQ(series("Vydej"), 40.0);
    expectInvariant();
}

// --- failures leave everything as it was

TEST_F(Banka, AFailingLinePostingLeavesEverythingAsItWas)
{
    receivable();
    newStatement();
    dmC->Interactive = false;
    typeSettlingLine(100);
    // Saved while the account is still in the chart, so that the second case has a posted line to
    // change.
    line().Post();
    // the counter account leaves the chart: every posting of the kind fails in the engine
    db().ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '311000'"));
    dm->taRozvrh->Refresh();
    // Taken after the account is deleted, since state() includes the chart and would otherwise
    // differ for that reason alone.
    const QStringList before = state();

    struct FailRow
    {
        const char *name;
        bool insert;
    };
    for (const FailRow row : {FailRow{"a new line", true}, FailRow{"a changed line", false}}) {
        SCOPED_TRACE(row.name);
        if (row.insert) {
            typeSettlingLine(250);
        } else {
            lineOf(100);
            line().Edit();
            f("CastkaVlastni").SetAsFloat(120);
        }
        messages->Answer(IDNO); // do not save without the updates
        EXPECT_THROW(line().Post(), EAbort);
        // Compared before the Cancel as well as after it: the failed save itself must have undone
        // its writes, with the typed line still open.
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(db().InTransaction());
        line().Cancel();
        EXPECT_EQ(statement().State(), dsBrowse);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(Banka, AFailingSeriesTurnoverTakesTheLineBack)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    const QStringList before = state();
    // Statement, lines and journal move together to a series that does not exist. The line's own
    // save then finds its statement, and the step that fails is the series turnover, late in the
    // unit, when earlier writes have to be undone.
    db().ExecSQL(QStringLiteral("UPDATE CBANKA SET DoklRada = 'XX' WHERE DoklRada = 'BU'"));
    db().ExecSQL(QStringLiteral("UPDATE CBANKAP SET DoklRada = 'XX' WHERE DoklRada = 'BU'"));
    db().ExecSQL(QStringLiteral("UPDATE CDENIK SET DoklRada = 'XX' WHERE DoklRada = 'BU'"));
    statement().Refresh();
    // locate() looks in series "BU", so the moved statement is found directly.
    ASSERT_TRUE(statement().Locate(QStringLiteral("DoklRada"), QStringLiteral("XX")));
    const QStringList moved = state();
    line().Refresh();
    line().First();
    line().Edit();
    f("CastkaVlastni").SetAsFloat(300);
    EXPECT_THROW(line().Post(), EAbort);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce Bankovní výpisy. "
                                                                "Neexistuje nadřízený záznam - Dokladové řady")))
        << messages->Last().Text.toStdString();
    // The comparison is with the moved rows, because the test's own SQL has already changed the
    // tables since the first snapshot.
    EXPECT_EQ(state(), moved);
    EXPECT_FALSE(db().InTransaction());
    line().Cancel();
    Q_UNUSED(before);
}

// --- deleting a statement

TEST_F(Banka, DeletingAStatementTakesItsLinesJournalAndPaymentsAlongInOneUnit)
{
    receivable();
    newStatement();
    dmC->Interactive = false;
    typeSettlingLine(300);
    line().Post();
    // One line that settles a record and one that does not, so the delete has to give back a
    // payment as well as remove plain lines.
    addLine(QStringLiteral("VYD"), 40);
    ASSERT_EQ(journalLines(), 2);
    ASSERT_DOUBLE_EQ(pz("Uhrazeno"), 300.0);
    locate(QStringLiteral("0001"));
    statement().Delete();
    EXPECT_EQ(count(QStringLiteral("CBANKA")), 0);
    EXPECT_EQ(count(QStringLiteral("CBANKAP")), 0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    // The 300 goes back to the record, which returns to unpaid, though the lines were removed
    // through the statement and not one by one.
    EXPECT_DOUBLE_EQ(pz("Uhrazeno"), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(series("Prijem"), 0.0);
    EXPECT_DOUBLE_EQ(series("Vydej"), 0.0);
    expectInvariant();
}

TEST_F(Banka, ALineOfAClosedVatPeriodRefusesTheStatementsDelete)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    // One line's VAT date, in January 2020, lies outside the period set below, the year 2026. That
    // single line is enough to refuse the whole statement.
    db().ExecSQL(QStringLiteral("UPDATE CBANKAP SET DatumDPH = ?"), {QDate(2020, 1, 31)});
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObdobiDPHOd = ?, ObdobiDPHDo = ?"),
                 {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    dm->taFirma->Refresh();
    const QStringList before = state();
    locate(QStringLiteral("0001"));
    // refused before the unit opens: no other station waits on the box
    messages->NoBoxInUnitOf(db());
    EXPECT_THROW(statement().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Bankovní výpisy"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, datum DPH některé z položek je mimo "
                                                    "zpracovávané období DPH. Období lze změnit v nastavení firmy."));
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(Banka, ALinePostedByHandIsNotDeleted)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    // "R" marks a line posted by hand. It is set by SQL, so the automatic journal line is still
    // there and the snapshot proves that it stays.
    db().ExecSQL(QStringLiteral("UPDATE CBANKAP SET Uctovano = 'R'"));
    const QStringList before = state();
    lineOf(100);
    EXPECT_THROW(line().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                    "smazat, smažte nejprve zaúčtování v deníku."));
    EXPECT_EQ(state(), before);
    // The refused delete must also release the statement, or the next change would find it still
    // locked.
    EXPECT_EQ(statement().State(), dsBrowse);
}

// --- the posting hand-over

// A line posted by hand and saved again asks about its posting before its unit opens (every other
// station would wait on the box): No keeps the hand-made lines, Yes posts it anew.
TEST_F(Banka, AHandPostedLineIsAskedAboutBeforeItsUnit)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    // The changed text marks the hand-made journal line. A line posted anew does not have it, so
    // counting it tells a kept line from a replaced one.
    db().ExecSQL(QStringLiteral("UPDATE CDENIK SET Text = 'Ručně'"));
    db().ExecSQL(QStringLiteral("UPDATE CBANKAP SET Uctovano = 'R'"));
    messages->NoBoxInUnitOf(db());
    // No has to come first: it leaves the flag at "R" and the marked line in place, so the second
    // pass is asked again. Yes then posts anew, the flag turns to "A" and the marked line is gone,
    // with one journal line in both cases.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        lineOf(100);
        line().Edit();
        // Each pass types a different text, so that there is a change to save.
        f("Text").SetAsString(answer == IDNO ? QStringLiteral("Opraveno") : QStringLiteral("Znovu"));
        const std::size_t asked = messages->Asked().size();
        messages->Answer(answer);
        line().Post();
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"));
        EXPECT_EQ(value(QStringLiteral("SELECT Uctovano FROM CBANKAP")).toString(),
                  answer == IDNO ? QStringLiteral("R") : QStringLiteral("A"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Text = 'Ručně'")).toInt(),
                  answer == IDNO ? 1 : 0);
        EXPECT_EQ(journalLines(), 1);
        EXPECT_FALSE(db().InTransaction());
    }
}

// A posting the engine refuses (a journal line was left unsaved meanwhile) stops a line's save or delete;
// the user is told once the line's unit is undone, so no other station waits on the box.
TEST_F(Banka, ARefusedPostingIsToldAfterTheLinesUnit)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    messages->NoBoxInUnitOf(db());
    TPostingEngine &engine = dmC->Posting().Engine();
    // The engine's own hook is kept and put back right after the attempt. With the replacement
    // left in, later postings would be refused too.
    const auto kept = engine.JournalInEdit;
    const struct
    {
        const char *name;
        std::function<void()> change; // begins the change; the journal turns busy before it is stored
        std::function<void()> store;
    } rows[] = {
        {"save",
         [&] {
             line().Edit();
             f("CastkaVlastni").SetAsFloat(150);
         },
         [&] { line().Post(); }},
        {"delete", [] {}, [&] { line().Delete(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList before = state();
        lineOf(100);
        row.change();
        // Installed after the change is typed, so that the save or delete is the first step to
        // meet the busy journal.
        engine.JournalInEdit = [] { return true; };
        const std::size_t asked = messages->Asked().size();
        EXPECT_THROW(row.store(), EAbort);
        engine.JournalInEdit = kept;
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, PostingFailedText());
        EXPECT_FALSE(db().InTransaction());
        // A refused save leaves the line in edit and a refused delete does not, so there may be
        // nothing to cancel.
        if (line().State() != dsBrowse)
            line().Cancel();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(Banka, LeavingAutomaticPostingRemovesTheJournalLines)
{
    newStatement();
    addLine(QStringLiteral("PRI"), 100);
    ASSERT_EQ(journalLines(), 1);
    lineOf(100);
    line().Edit();
    // With "P" the line is saved without being posted, so the journal line from its automatic
    // posting has to go and the flag returns to "N".
    f("ZpusobUctovani").SetAsString(QStringLiteral("P"));
    line().Post();
    EXPECT_EQ(journalLines(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Uctovano FROM CBANKAP")).toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(stored("CelkemKredit"), 100.0) << "a line posted later still counts in the totals";
    expectInvariant();
}

// The advance is 95 + 19 + 6 + 1 = 121. In the first case the first journal line holds the two
// bases alone, 95 + 6 = 101; in the second it holds the whole 121, and two more lines carry the
// tax of each rate.
const AdvanceRow kAdvance[] = {
    {"an advance dated 30 April 2004 posts as one line with its VAT", QDate(2004, 4, 30), 2, 101},
    {"dated 1 May 2004 a line without VAT plus one line per VAT amount", QDate(2004, 5, 1), 3, 121},
};

TEST_F(Banka, AnAdvanceWithVatPostsItsVatInLinesOfItsOwn)
{
    advanceAccounts();
    for (const AdvanceRow &row : kAdvance) {
        SCOPED_TRACE(row.name);
        statement().Append();
        h("Doklad").SetAsString(QStringLiteral("BU0001"));
        // The statement gets the case's date too, so that document and VAT date fall on the same
        // side of the change of rules.
        h("KdyVystaveno").SetValue(row.datumDph);
        statement().Post();
        locate(QStringLiteral("0001"));
        typeLine(QStringLiteral("PRI"), 121);
        typeAdvanceVat(line(), row.datumDph);
        line().Post();
        EXPECT_EQ(journalLines(), row.lines);
        expectAdvanceLines(row);
        expectInvariant();
        // Deleting the statement frees BU0001 for the next case and empties the journal, which
        // expectAdvanceLines reads without naming a document.
        locate(QStringLiteral("0001"));
        statement().Delete();
        EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    }
}

// --- the own currency and other currencies

struct LineCurrencyRow
{
    const char *name;
    double kurz;
    int mnozstvi;
    double lineKurz; // 0: the statement's
    double castka;
    double vlastni;
};

// The own amount is the amount times the rate, divided by the units and rounded to two places: 100
// x 25.5 = 2550; 10.01 x 25.123 = 251.48123, so 251.48; 1000 x 2.5 / 100 = 25. A line rate of 26
// goes before the 25.5 and gives 2600.
const LineCurrencyRow kLineCurrency[] = {
    {"100.00 at 25.5 for one unit", 25.5, 1, 0, 100, 2550},
    {"10.01 at 25.123 rounded to the haléř", 25.123, 1, 0, 10.01, 251.48},
    {"1000 at 2.5 for a hundred units", 2.5, 100, 0, 1000, 25},
    {"the line's own rate goes before the statement's, per the statement's unit", 25.5, 1, 26, 100, 2600},
};

TEST_F(Banka, AForeignStatementsLineIsConvertedToTheOwnCurrency)
{
    for (const LineCurrencyRow &row : kLineCurrency) {
        SCOPED_TRACE(row.name);
        euroSeries(row.kurz, row.mnozstvi);
        newEuroStatement();
        EXPECT_DOUBLE_EQ(h("Kurz").AsFloat(), row.kurz);
        EXPECT_EQ(h("KurzMn").AsInteger(), row.mnozstvi);
        line().Append();
        EXPECT_DOUBLE_EQ(f("Kurz").AsFloat(), row.kurz) << "a new line takes the statement's rate";
        // A new line starts with a copy of the statement's rate. The 0 clears that copy, and the
        // conversion then has to fall back on the statement. The rate is set before the amount, so
        // the amount is converted with it.
        f("Kurz").SetAsFloat(row.lineKurz);
        f("Castka").SetAsFloat(row.castka);
        EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), row.vlastni);
        line().Cancel();
        // Gives BE0001 free for the next case, which begins its statement under the same
        // designation with another rate.
        statement().Delete();
    }
}

TEST_F(Banka, AChangedRateOfAForeignStatementRecomputesItsLines)
{
    euroSeries(25, 1);
    newEuroStatement();
    for (double castka : {100.0, 10.0}) {
        line().Append();
        f("Druh").SetAsString(QStringLiteral("PRI"));
        // A line rate of 0 ties the line to the statement's rate; a rate of its own would go
        // before the statement's new one.
        f("Kurz").SetAsFloat(0);
        f("Castka").SetAsFloat(castka);
        line().Post();
    }
    ASSERT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(CastkaVlastni) FROM CBANKAP")).toDouble(), 2750.0);
    statement().Edit();
    // Setting the rate is what recomputes the lines. The stored amounts change from 25 x 110 =
    // 2750 to 26 x 110 = 2860 before the statement itself is saved.
    h("Kurz").SetAsFloat(26);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(CastkaVlastni) FROM CBANKAP")).toDouble(), 2860.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK")).toDouble(), 2860.0)
        << "each line is saved and posted again";
    statement().Post();
    // The statement's totals are kept in its own currency, 100 + 10 = 110, so the new rate leaves
    // them alone.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemKredit FROM CBANKA")).toDouble(), 110.0);
    expectInvariant();
}

TEST_F(Banka, ANewStatementTakesTheNavigatorsNextDesignationAndTheCurrencysRate)
{
    withForm();
    // With the currency list empty even CZK has no rate to find, which brings out the fallback of
    // 1 for one unit.
    db().ExecSQL(QStringLiteral("DELETE FROM LMENY"));
    statement().Append();
    EXPECT_EQ(h("Doklad").AsString(), QStringLiteral("BU0001"));
    EXPECT_DOUBLE_EQ(h("Kurz").AsFloat(), 1.0) << "a currency not in the list counts 1";
    EXPECT_EQ(h("KurzMn").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(h("CelkemKredit").AsFloat(), 0.0);
    EXPECT_EQ(h("PocetPolozek").AsInteger(), 0);
    EXPECT_FALSE(h("ZaznamPS").AsBoolean());
    h("KdyVystaveno").SetValue(QDate(2026, 3, 2));
    statement().Post();
    // The series moves on to 0002 with the saved statement, having proposed 0001 to the new one.
    EXPECT_EQ(pristiCislo(QStringLiteral("BU")), QStringLiteral("0002"));
}

// --- entry rules and checks

TEST_F(Banka, ADateOfVatFillsTheAmountsAndRatesAndItsRemovalClearsThem)
{
    newStatement();
    typeLine(QStringLiteral("PRI"), 121);
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        EXPECT_EQ(f(name).AsFloat(), 0.0) << name;
    // The rates are those in force on the typed date: the fixture stores 21 and 15 as valid from 1
    // January 2013.
    EXPECT_DOUBLE_EQ(f("ESazbaDPHz").AsFloat(), 21.0);
    EXPECT_DOUBLE_EQ(f("ESazbaDPHs").AsFloat(), 15.0);
    EXPECT_TRUE(f("ZpracovatDPH").AsBoolean());
    f("ZaklDPHz").SetAsFloat(100);
    // Typing the base computes its tax, 100 x 21 % = 21.
    EXPECT_DOUBLE_EQ(f("DPHz").AsFloat(), 21.0);
    f("DatumDPH").Clear();
    // The removal has to leave nulls and not zeros, since filled VAT fields without a VAT date are
    // an error at the save.
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane", "TypDPH", "ESazbaDPHz"})
        EXPECT_TRUE(f(name).IsNull()) << name;
    EXPECT_FALSE(f("ZpracovatDPH").AsBoolean());
}

// The rows are typed into one line of the kind "PRI". The last one depends on that: "V" is a valid
// direction, but the kind says "P".
const TypedValueRow kTyped[] = {
    {"an unknown posting kind", "Druh", "XYZ",
     "Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
    {"a synthetic account with analytics", "UcetMD", "221",
     "Použitý syntetický účet 221 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické účty, použijte "
     "analytický účet."},
    {"an account not in the chart", "UcetD", "999000",
     "Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu."},
    {"a variable symbol with a letter", "VarSym", "12a", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
    {"a specific symbol with a dash", "SpecSym", "12-3", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
    {"a constant symbol with a blank", "KonSym", "03 8", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
    {"the summary mode of cash vouchers", "ZpusobUctovani", "S",
     "Chybný způsob účtování S (seznam možných hodnot zobrazíte klávesou F12)."},
    {"an unknown direction", "SmerPlatby", "X", "Chybný směr platby X (seznam možných hodnot zobrazíte klávesou F12)."},
    {"a direction against the posting kind", "SmerPlatby", "V",
     "Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr platby v seznamu druhů."},
};

TEST_F(Banka, ATypedValueTheCheckFindsWrongIsRefused)
{
    newStatement();
    typeLine(QStringLiteral("PRI"), 100);
    for (const TypedValueRow &row : kTyped) {
        SCOPED_TRACE(row.name);
        discrepancies.clear();
        // A refused value leaves the field as it was, so the rows do not disturb one another
        // although the line is never saved. The fixture's TearDown cancels it.
        const QStringList shown = refusedValue(f(row.field), row.value);
        EXPECT_EQ(shown.value(0), QStringLiteral("Nesrovnalosti - Položky bankovních výpisů"));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(row.error))) << shown.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Banka, TheSaveStopsOnErrorsAndGoesOnPastWarnings)
{
    withForm();
    newStatement();
    // The row that saves comes last: the refused ones expect no stored line at all, and a line
    // saved earlier would break that count.
    const SaveCheckRow rows[] = {
        {"a VAT date without a VAT type",
         [this] {
             f("DatumDPH").SetValue(QDate(2026, 3, 2));
             f("ZaklDPHz").SetAsFloat(100);
         },
         "Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte klávesou F12).",
         false},
        {"a VAT type not in the list",
         [this] {
             f("DatumDPH").SetValue(QDate(2026, 3, 2));
             f("ZaklDPHz").SetAsFloat(100);
             f("TypDPH").SetAsString(QStringLiteral("ZZ"));
         },
         "Typ DPH ZZ není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH.", false},
        {"VAT amounts without a VAT date", [this] { f("BezDane").SetAsFloat(10); },
         "Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u nezdanitelného "
         "plnění smažte informace o DPH.",
         false},
        {"a zero amount", [this] { f("CastkaVlastni").SetAsFloat(0); }, "Nulová častka.", true},
    };
    for (const SaveCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied before the line is typed, so the one window expected below also proves that
        // typing these values showed none; the check comes with the save.
        discrepancies.clear();
        typeLine(QStringLiteral("PRI"), 121);
        row.type();
        if (row.saved) {
            line().Post();
        } else {
            // The throw alone does not prove that nothing was written, hence the count while the
            // line is still open. The Cancel then lets the next row begin a new line.
            EXPECT_THROW(line().Post(), EAbort);
            EXPECT_EQ(count(QStringLiteral("CBANKAP")), 0);
            line().Cancel();
        }
        ASSERT_EQ(discrepancies.size(), 1u);
        EXPECT_EQ(discrepancies.front().value(0), QStringLiteral("Nesrovnalosti - Položky bankovních výpisů"));
        EXPECT_TRUE(discrepancies.front().contains(QString::fromUtf8(row.entry)))
            << discrepancies.front().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count(QStringLiteral("CBANKAP")), row.saved ? 1 : 0);
        expectInvariant();
    }
}

TEST_F(Banka, TheDefaultValueKeyProposesFromTheKindAndTheStatement)
{
    newStatement();
    typeLine(QStringLiteral("PRI"), 121);
    f("DokladS").SetAsString(QString()); // nothing settled
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    f("ZaklDPHz").SetAsFloat(100);
    // Typed after the base, which had computed 21, and wrong on purpose. The proposal for the tax
    // is then 100 x 21 % = 21, while the own amount is proposed from the fields as they stand, 100
    // + 20 = 120 and not the 121 typed. DefaultValue thus proposes a value without writing it to
    // the field.
    f("DPHz").SetAsFloat(20);
    const ProposedValueRow rows[] = {
        {"the text is the kind's name", "Text", QStringLiteral("PRI")},
        {"the direction is the kind's", "SmerPlatby", QStringLiteral("P")},
        {"the VAT from the base at the line's rate", "DPHz", 21.0},
        {"the own amount is the VAT total", "CastkaVlastni", 120.0},
        {"the rate is the statement's", "Kurz", 1.0},
        {"any other field keeps its value", "Poznamka", QVariant()},
    };
    for (const ProposedValueRow &row : rows) {
        SCOPED_TRACE(row.name);
        const QVariant proposed = lines->DefaultValue(f(row.field));
        // Amounts are compared as numbers and the rest as text. The empty variant for a field that
        // holds nothing reads as an empty string on both sides.
        if (row.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(proposed.toDouble(), row.expected.toDouble());
        else
            EXPECT_EQ(proposed.toString(), row.expected.toString());
    }
    line().Cancel();
}

} // namespace

// With no form open, a run nobody watches (an import) is refused by a line's errors, which it keeps for
// its report, and shows no window.
TEST_F(Banka, WithNoFormAnUnattendedRunIsRefusedByALinesErrors)
{
    newStatement();
    // Declared before the line is typed, so that it is in place when the save is refused. It stays
    // in force to the end of the test.
    TUnattendedChecks run;
    typeLine(QStringLiteral("PRI"), 121);
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    f("ZaklDPHz").SetAsFloat(100);
    EXPECT_THROW(line().Post(), EAbort);
    EXPECT_EQ(count(QStringLiteral("CBANKAP")), 0);
    EXPECT_EQ(run.Take(), QStringList{QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam "
                                                     "možných hodnot zobrazíte klávesou F12).")});
    // The errors reached the run's own list and no discrepancy window; with a form open the same
    // mistake shows one.
    EXPECT_TRUE(discrepancies.empty());
    line().Cancel();
}
