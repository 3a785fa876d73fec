#include "ledger/DataModL.h"
#include "ledger/WorkRozvrh.h"
#include "ledger/statements/CalcVykaz.h"
#include "ledger/statements/StatementEvaluator.h"
#include "ledger/statements/StatementParser.h"
#include "ledger/statements/UcRozvrh.h"
#include "ledger/statements/Vykaz.h"
#include "ledger/statements/VykazyDesc.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/MessageService.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>
#include <QSet>

#include <map>
#include <random>

namespace {

struct TJournalLine
{
    QDate Datum;
    QString Druh, MD, D;
    double Celkem = 0;
};

// The statements a new company gets from its template, computed over books the test writes into the
// journal.
class InstalledStatements : public LedgerCompany
{
protected:
    TDatabase &db() { return *dmS().dbS(); }

    // The rows of a query, each its columns' values; `params` bind :p1, :p2 and so on.
    QList<QVariantList> select(const QString &sql, const QVariantList &params = {})
    {
        TQuery query(&db());
        query.SetSQL(sql);
        for (int i = 0; i < params.size(); ++i)
            query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = params[i];
        query.Open();
        QList<QVariantList> rows;
        for (query.First(); !query.Eof(); query.Next()) {
            QVariantList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row << query.Fields(i)->Value();
            rows << row;
        }
        return rows;
    }
    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const QVariantList &row : select(sql))
            values << row[0].toString();
        return values;
    }

    void writeJournal(const std::vector<TJournalLine> &lines, const QString &druhPS = QStringLiteral("PS"))
    {
        db().ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = ?"), {druhPS});
        int cislo = 0;
        for (const TJournalLine &l : lines) {
            const QString number = QStringLiteral("%1").arg(++cislo, 5, 10, QLatin1Char('0'));
            db().ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                        "Druh, UcetMD, UcetD, Text, Celkem) VALUES ('ID', ?, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                         {number, QString(QStringLiteral("ID") + number), l.Datum, l.Druh.isEmpty() ? QVariant() : QVariant(l.Druh),
                          l.MD, l.D, QStringLiteral("Účetní případ %1").arg(number), l.Celkem});
        }
        dmL().taFirma->Refresh();
    }

    // The chart's accounts that take postings (synthetic accounts without analytics and analytic ones).
    QStringList postableAccounts()
    {
        return column(QStringLiteral("SELECT Ucet FROM LROZVRH WHERE PocetAU = 0 ORDER BY Ucet"));
    }

    // Computes the statement over the balances of the period; its rows' values by their symbols ("RB1", "R67").
    std::map<QString, double> compute(const QString &id, const TUcRozvrh &balances)
    {
        const TCalcVykazResult result = CalcVykaz(dmL(), balances, id, false);
        EXPECT_TRUE(result.Ok) << id.toStdString() << ": " << result.Errors.join(u'|').toStdString()
                               << result.Message.toStdString();
        EXPECT_TRUE(result.Message.isEmpty()) << id.toStdString() << ": " << result.Message.toStdString();
        std::map<QString, double> values;
        const QList<QVariantList> rows =
            select(QStringLiteral("SELECT Radek, Spec, Hodnota FROM LALGORIT WHERE VykazId = :p1"), {id});
        for (const QVariantList &row : rows)
            values[QStringLiteral("R") + row[1].toString().trimmed() + QString::number(row[0].toInt())] =
                row[2].toDouble();
        return values;
    }

    static void balancesOf(TUcRozvrh &balances, const QDate &from, const QDate &to)
    {
        std::unique_ptr<TFTable> work = BuildWRozvrh(OpenAccountingModule(), false, QString(), from, to, {});
        ASSERT_TRUE(work);
        balances.Load(*work);
        balances.Sort();
    }
};

// A seeded year of books over every account of the chart: opening balances of the balance-sheet accounts
// posted against the opening account (which the last opening line clears against the retained earnings),
// then postings between any two accounts of classes 0 to 6.
std::vector<TJournalLine> randomYear(unsigned seed, const QStringList &accounts)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto amount = [&] { return std::uniform_int_distribution<int>(1, 10000000)(random) / 100.0; };
    std::vector<TJournalLine> lines;
    QStringList books;
    double opening = 0; // the debit balance of the opening account
    for (const QString &ucet : accounts) {
        if (ucet.at(0) > u'6')
            continue;
        books << ucet;
        if (ucet.at(0) > u'4' || pick(2))
            continue;
        const double a = amount();
        if (pick(2)) {
            lines.push_back({QDate(2005, 1, 1), QStringLiteral("PS"), ucet, QStringLiteral("701"), a});
            opening -= a;
        } else {
            lines.push_back({QDate(2005, 1, 1), QStringLiteral("PS"), QStringLiteral("701"), ucet, a});
            opening += a;
        }
    }
    if (opening > 0)
        lines.push_back({QDate(2005, 1, 1), QStringLiteral("PS"), QStringLiteral("429"), QStringLiteral("701"), opening});
    else if (opening < 0)
        lines.push_back({QDate(2005, 1, 1), QStringLiteral("PS"), QStringLiteral("701"), QStringLiteral("428"), -opening});
    for (int i = 0; i < 3 * books.size(); ++i) {
        // every account has turnovers on both sides
        const QString md = i < books.size() ? books[i] : books[pick(int(books.size()))];
        const QString d = i >= books.size() && i < 2 * books.size() ? books[i - books.size()]
                                                                    : books[pick(int(books.size()))];
        lines.push_back({QDate(2005, 1, 1).addDays(pick(365)), QString(), md, d, amount()});
    }
    return lines;
}

// What a bookkeeper sums by hand from the journal: the debit minus the credit of the accounts that start
// with one of the prefixes.
double debitMinusCredit(const std::vector<TJournalLine> &lines, const QStringList &prefixes)
{
    const auto of = [&](const QString &ucet) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return ucet.startsWith(p); });
    };
    double sum = 0;
    for (const TJournalLine &l : lines)
        sum += (of(l.MD) ? l.Celkem : 0) - (of(l.D) ? l.Celkem : 0);
    return sum;
}

struct TSeed
{
    const char *Name;
    unsigned Seed;
};

class RandomBooks : public InstalledStatements, public testing::WithParamInterface<TSeed>
{};

// Whatever the books, the balance sheet balances, its result is that of the profit and loss account and
// of the classes 5 and 6, the statement check shows no difference, and the companions agree with them.
TEST_P(RandomBooks, TheStatementsAgreeWithEachOtherAndWithTheJournal)
{
    inCompany("P", [&] {
        const std::vector<TJournalLine> lines = randomYear(GetParam().Seed, postableAccounts());
        writeJournal(lines);
        TUcRozvrh balances;
        balancesOf(balances, QDate(2005, 1, 1), QDate(2005, 12, 31));
        auto rp = compute(QStringLiteral("RP5"), balances);
        auto vp = compute(QStringLiteral("VP5"), balances);
        auto vu = compute(QStringLiteral("VU5"), balances);
        auto cf = compute(QStringLiteral("CF5"), balances);
        auto zk = compute(QStringLiteral("ZK5"), balances);
        auto kr = compute(QStringLiteral("KR5"), balances);
        auto dp = compute(QStringLiteral("DP5"), balances);
        ASSERT_FALSE(HasFailure());

        const double result = -debitMinusCredit(lines, {QStringLiteral("5"), QStringLiteral("6")});
        const double cash = debitMinusCredit(
            lines, {QStringLiteral("211"), QStringLiteral("213"), QStringLiteral("221"), QStringLiteral("261")});
        ASSERT_GT(std::abs(result), 1);
        EXPECT_GT(std::abs(rp[QStringLiteral("RB1")]), 1);
        EXPECT_NEAR(rp[QStringLiteral("RB1")] - rp[QStringLiteral("RK1")], rp[QStringLiteral("R67")], 0.005);
        EXPECT_NEAR(rp[QStringLiteral("R84")], result, 0.005);
        EXPECT_NEAR(vp[QStringLiteral("R60")], result, 0.005);
        EXPECT_NEAR(vu[QStringLiteral("R23")], result, 0.005);
        EXPECT_NEAR(zk[QStringLiteral("R44")], rp[QStringLiteral("R68")], 0.005);
        EXPECT_NEAR(cf[QStringLiteral("R22")], cash, 0.005);
        for (const char *row : {"R3", "R6", "R8"})
            EXPECT_NEAR(kr[QLatin1String(row)], 0, 0.005) << row;
        EXPECT_NEAR(kr[QStringLiteral("R7")], result, 0.005);
        // the income tax return reads the result before tax from the row 10 of the tax base
        EXPECT_NEAR(dp[QStringLiteral("R10")], vp[QStringLiteral("R61")], 0.005);
    });
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBooks,
                         testing::Values(TSeed{"First", 1}, TSeed{"Second", 2}, TSeed{"Third", 3}),
                         [](const testing::TestParamInfo<TSeed> &info) { return std::string(info.param.Name); });

struct TKind
{
    const char *Name;
    const char *Typ;
    const char *Kind; // of the statements' catalogue
};

class KindOfBooks : public InstalledStatements, public testing::WithParamInterface<TKind>
{
protected:
    // Every row a formula names, also inside the arguments of a function, which the computation does
    // not check: "RP5.R10" as "RP5" and "R10", a row of the own statement in the row's column.
    static void namedRows(const TEvalNode *node, const QString &id, const QString &spec,
                          std::vector<std::pair<QString, QString>> &rows, QStringList &accounts)
    {
        if (!node)
            return;
        const QString text = node->Token.Text;
        if (node->Token.Kind == tkDot) {
            rows.emplace_back(node->Left->Token.Text, node->Right->Token.Text);
            return;
        }
        if (node->Token.Kind == tkRange && node->Left->Token.Kind == tkIdent) {
            const QString lower = node->Left->Token.Text;
            if (IsRadekSymbol(lower)) {
                int radek = 0;
                QString letter;
                ParseRadekSymbol(lower, radek, letter);
                if (letter.isEmpty())
                    letter = spec;
                rows.emplace_back(id, QStringLiteral("R") + letter + QString::number(radek));
                rows.emplace_back(id, QStringLiteral("R") + letter + node->Right->Token.Text);
            } else {
                int kind = 0, prefix = 0;
                ParseUcetSymbol(lower, kind, prefix);
                accounts << lower.mid(prefix) << node->Right->Token.Text;
            }
            return;
        }
        if (node->Token.Kind == tkIdent && node->Left == nullptr) {
            if (IsRadekSymbol(text)) {
                int radek = 0;
                QString letter;
                ParseRadekSymbol(text, radek, letter);
                rows.emplace_back(id, QStringLiteral("R") + (letter.isEmpty() ? spec : letter) + QString::number(radek));
            } else if (IsUcetSymbol(text)) {
                int kind = 0, prefix = 0;
                if (ParseUcetSymbol(text, kind, prefix))
                    accounts << text.mid(prefix);
            }
            return;
        }
        // a function's name is no symbol
        if (node->Token.Kind != tkLParen)
            namedRows(node->Left.get(), id, spec, rows, accounts);
        namedRows(node->Right.get(), id, spec, rows, accounts);
    }
};

// A new company of double entry has the statements of its kind's year 2005 from its template; each row's
// formula parses and names only rows of the statements and accounts of the chart, and each statement
// computes over the books of a new company without an error or a warning.
TEST_P(KindOfBooks, ANewCompanyHasItsStatementsAndEachOfThemComputes)
{
    inCompany(GetParam().Typ, [&] {
        const QStringList ids = column(QStringLiteral("SELECT DISTINCT VykazId FROM LALGORIT ORDER BY VykazId"));
        EXPECT_EQ(ids, VykazIds(2005, QLatin1String(GetParam().Kind)));
        const QStringList chart = column(QStringLiteral("SELECT Ucet FROM LROZVRH"));
        QSet<QString> rows;
        for (const QVariantList &row : select(QStringLiteral("SELECT VykazId, Radek, Spec FROM LALGORIT")))
            rows.insert(row[0].toString() + QStringLiteral(".R") + row[2].toString().trimmed() +
                        QString::number(row[1].toInt()));
        for (const QVariantList &row :
             select(QStringLiteral("SELECT VykazId, Radek, Spec, Vzorec FROM LALGORIT ORDER BY VykazId, Radek"))) {
            const QString where = row[0].toString() + QStringLiteral(".R") + row[2].toString().trimmed() +
                                  QString::number(row[1].toInt());
            SCOPED_TRACE(where.toStdString() + " = " + row[3].toString().toStdString());
            const TParseResult parsed = ParseStatementFormula(row[3].toString());
            ASSERT_FALSE(parsed.Error) << parsed.Messages.join(u'|').toStdString();
            std::vector<std::pair<QString, QString>> named;
            QStringList accounts;
            namedRows(parsed.Tree.get(), row[0].toString(), row[2].toString().trimmed(), named, accounts);
            for (const auto &[vykaz, radek] : named)
                EXPECT_TRUE(rows.contains(vykaz + QLatin1Char('.') + radek)) << radek.toStdString();
            for (const QString &ucet : accounts)
                EXPECT_TRUE(chart.contains(ucet)) << ucet.toStdString();
        }
        writeJournal({});
        TUcRozvrh balances;
        balancesOf(balances, QDate(2005, 1, 1), QDate(2005, 12, 31));
        for (const QString &id : ids)
            compute(id, balances);
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindOfBooks,
                         testing::Values(TKind{"Businesses", "P", "P"}, TKind{"NonProfit", "N", "N"}),
                         [](const testing::TestParamInfo<TKind> &info) { return std::string(info.param.Name); });

// A new company names no opening-balance kind until its opening balances are entered: its vouchers
// without a kind are the period's turnovers, not opening balances, in the balances and so in the
// statements that read turnovers.
TEST_F(InstalledStatements, WithoutAnOpeningKindAVoucherWithoutAKindIsATurnover)
{
    inCompany("P", [&] {
        writeJournal({{QDate(2026, 3, 5), QString(), QStringLiteral("221"), QStringLiteral("411"), 100000},
                      {QDate(2026, 3, 6), QString(), QStringLiteral("518"), QStringLiteral("221"), 8000}},
                     QString());
        TUcRozvrh balances;
        balancesOf(balances, QDate(2026, 1, 1), QDate(2026, 12, 31));
        EXPECT_EQ(balances.GetValue(QStringLiteral("P221"), false), 0);
        EXPECT_EQ(balances.GetValue(QStringLiteral("OM221"), false), 100000);
        EXPECT_EQ(balances.GetValue(QStringLiteral("OD221"), false), 8000);
        auto cf = compute(QStringLiteral("CF5"), balances);
        EXPECT_EQ(cf[QStringLiteral("R1")], 0);
        EXPECT_EQ(cf[QStringLiteral("R21")], 92000);
        EXPECT_EQ(cf[QStringLiteral("R22")], 92000);
    });
}

// A small trading company's first months: the opening balance, goods bought and sold, wages, a
// depreciation and the bank. Printed from the report manager's balance sheet and profit and loss account.
TEST_F(InstalledStatements, TheBalanceSheetAndTheProfitAndLossAccountOfAYearPrint)
{
    inCompany("P", [&] {
        registerReports();
        const QDate opening(2026, 1, 1);
        const auto on = [](int day) { return QDate(2026, 3, day); };
        writeJournal({
            {opening, QStringLiteral("PS"), QStringLiteral("221"), QStringLiteral("701"), 250000},
            {opening, QStringLiteral("PS"), QStringLiteral("022"), QStringLiteral("701"), 120000},
            {opening, QStringLiteral("PS"), QStringLiteral("701"), QStringLiteral("082"), 30000},
            {opening, QStringLiteral("PS"), QStringLiteral("132"), QStringLiteral("701"), 60000},
            {opening, QStringLiteral("PS"), QStringLiteral("701"), QStringLiteral("321"), 45000},
            {opening, QStringLiteral("PS"), QStringLiteral("701"), QStringLiteral("411"), 200000},
            {opening, QStringLiteral("PS"), QStringLiteral("701"), QStringLiteral("428"), 155000},
            {on(2), QString(), QStringLiteral("131"), QStringLiteral("321"), 40000},
            {on(2), QString(), QStringLiteral("343210"), QStringLiteral("321"), 8400},
            {on(3), QString(), QStringLiteral("132"), QStringLiteral("131"), 40000},
            {on(10), QString(), QStringLiteral("311"), QStringLiteral("604"), 65000},
            {on(10), QString(), QStringLiteral("311"), QStringLiteral("343110"), 13650},
            {on(10), QString(), QStringLiteral("504"), QStringLiteral("132"), 42000},
            {on(15), QString(), QStringLiteral("321"), QStringLiteral("221"), 45000},
            {on(20), QString(), QStringLiteral("221"), QStringLiteral("311"), 50000},
            {on(25), QString(), QStringLiteral("518"), QStringLiteral("211"), 1210.5},
            {on(26), QString(), QStringLiteral("211"), QStringLiteral("221"), 5000},
            {on(31), QString(), QStringLiteral("521"), QStringLiteral("331"), 30000},
            {on(31), QString(), QStringLiteral("524"), QStringLiteral("336"), 10200},
            {on(31), QString(), QStringLiteral("551"), QStringLiteral("082"), 2500},
        });
        for (const auto &[file, golden] :
             {std::pair{"00100SS@PRVN@Rozvaha v plném rozsahu.txt", "rozvaha-obchodni-firmy.txt"},
              std::pair{"00300SS@PRVN@Výkaz zisku a ztráty v plném rozsahu.txt", "vykaz-zisku-a-ztraty-obchodni-firmy.txt"}}) {
            SCOPED_TRACE(file);
            messages->Answer(IDNO);
            TPreparedRun run;
            TReportRec *report = prepare("Vykazy", file, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(golden),
                         PrintedText(run).toUtf8());
        }
        // the two agree: the profit of March (65 000 - 42 000 - 1 210.50 - 30 000 - 10 200 - 2 500)
        const QVariant rozvaha = db().SelectValue(
            QStringLiteral("SELECT Hodnota FROM LALGORIT WHERE VykazId = 'RP5' AND Radek = 84"));
        const QVariant vysledovka = db().SelectValue(
            QStringLiteral("SELECT Hodnota FROM LALGORIT WHERE VykazId = 'VP5' AND Radek = 60"));
        EXPECT_DOUBLE_EQ(rozvaha.toDouble(), -20910.5);
        EXPECT_DOUBLE_EQ(vysledovka.toDouble(), -20910.5);
    });
}

} // namespace
