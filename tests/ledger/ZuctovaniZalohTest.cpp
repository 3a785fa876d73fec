/*
 * Checks the settlement of an advance paid through the bank: the split into accounts, the
 * documents written, the pairing of the payment and the query that offers payments to settle. The
 * fixture puts one unpaired payment into the statement, the journal and the chart; settle() then
 * loads the company's accounts, computes the split and writes it, and the tests read the tables
 * back through SQL. Refusals are judged by comparing a snapshot of five tables from before and
 * after the attempt. The refusal rows share one database, so each pass has to undo its change of
 * LFIRMA.
 */
#include "AgendaFixture.h"

#include "ledger/ZuctovaniZaloh.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QDate>

namespace {

const QDate kZalohyDay(2026, 3, 2);

// Advances paid by the bank statement BV0001 (its line 3, paired with nothing yet) settled against the
// receivable FV001 (311000 / 602000) or the payable FP001 (501000 / 321000) into series ID; the company's
// advance accounts are 324000 for both directions, their VAT 343100 (received) and 343200 (given).
class ZuctovaniZaloh : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("BV"), QStringLiteral("B"), QStringLiteral("0002"));
        // 343999 must stay out of this list: a refusal row relies on that account being unknown.
        // 324001 and 324002 are the analytics a payment may carry in place of 324000.
        addAccounts({"311000", "321000", "602000", "501000", "221000", "324000", "324001", "324002", "343100",
                     "343200"});
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetZalohyPrijate = '324000', UcetZalohyPoskytnute = '324000', "
                                    "Filler1 = '343100', Filler2 = '343200'"));
        // The payment is stored twice, here and in the journal below, under the same DoklRada,
        // DoklCislo and Klic. ParZnak is left out of both inserts, which is what makes the payment
        // unpaired; a settlement has to fill it in both tables.
        db().ExecSQL(QStringLiteral("INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, Firma, UcetMD, UcetD, Castka, "
                                    "CastkaVlastni) VALUES ('BV', '0001', 3, 'ALFA', '221000', '324001', 121, 121)"));
        db().ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Doklad, Agenda, Firma, UcetMD, UcetD, "
                                    "Celkem, KdyUcPripad) VALUES ('BV', '0001', 3, 'BV0001', 'B', 'ALFA', '221000', "
                                    "'324001', 121, '2026-02-01')"));
        // the chart holds the statement's line as its posting would
        db().ExecSQL(QStringLiteral("UPDATE LROZVRH SET ObratMD = 121 WHERE Ucet = '221000'"));
        // Plain inserts move no turnovers, so both sides of the 121 are set by hand; the
        // comparison of chart and journal after a settlement counts on them.
        db().ExecSQL(QStringLiteral("UPDATE LROZVRH SET ObratD = 121 WHERE Ucet = '324001'"));
    }
    void TearDown() override
    {
        // Edits that a failed test left open in these tables are cancelled before the base fixture
        // takes its own things down.
        cancelPending({dmC->taIntDoklSD, dmC->taIntDokl});
        AgendaFixture::TearDown();
    }

    // The initializer is positional and has to follow the field order of TPZProZalohu. The
    // direction P selects the accounts for received advances in settle().
    static TPZProZalohu pohledavka()
    {
        return {QStringLiteral("FV001"), QStringLiteral("P"), QStringLiteral("ALFA"), QStringLiteral("FV001"),
                QStringLiteral("311000"), QStringLiteral("602000"), {}, {}, {}};
    }
    static TPZProZalohu zavazek()
    {
        return {QStringLiteral("FP001"), QStringLiteral("V"), QStringLiteral("ALFA"), QStringLiteral("FP001"),
                QStringLiteral("501000"), QStringLiteral("321000"), {}, {}, {}};
    }
    // The amount of 121 includes the VAT, so dph 21 leaves a base of 100 and dph 0 means an
    // advance without VAT. The accounts are those of a received advance; a test of a given one
    // replaces the debit account.
    static TZaplacenaZaloha zaloha(double dph)
    {
        return {QStringLiteral("B"), QStringLiteral("BV0001"), 3, 121, dph, QStringLiteral("221000"),
                QStringLiteral("324001")};
    }
    // The company's accounts are loaded anew on each call, so an UPDATE of LFIRMA made just before
    // it takes effect. The split is computed first and only then written.
    TVytvorenyDoklad settle(const TPZProZalohu &pz, const TZaplacenaZaloha &z, bool sDph)
    {
        const TRozpisZalohy rozpis = RozpisZalohy(pz, z, LoadUctyZaloh(db(), pz.SmerPlatby), sDph);
        return ZuctovatZalohu(*dmC, QStringLiteral("ID"), kZalohyDay, pz, z, rozpis);
    }
    QString text(const QString &sql) { return value(sql).toString(); }
    // Holds the tables where a settlement leaves traces: documents, journal, turnovers and the
    // paying line. Two equal results mean that nothing of an attempt stayed behind.
    QStringList state() { return snapshot({"CINTDOKL", "LDOKLADY", "CDENIK", "LROZVRH", "CBANKAP"}); }
};

// An advance settled: the record, the advance, with or without VAT, and the journal of the documents.
struct ZalohaRow
{
    const char *name;
    bool pohledavka;
    double dph;
    const char *ucetPlatby; // the paying line's side of the advance account
    bool sDph;
    const char *journal; // debit|credit|amount|agenda of each document, in their order
    const char *zprava;
};

// Without the VAT split the payment's own analytic is cleared against the receivable or payable,
// as in 324001|311000|121. With it the company's account 324000 meets the income or expense
// account: 121 with 21 of VAT gives 100 on 324000|602000 and 21 on 324000|343100. If the split is
// asked for but the VAT is 0, one document carries the whole 121.
const ZalohaRow kZalohaRows[] = {
    {"AReceivablesAdvanceWithoutVatKeepsTheAnalyticOfThePayment", true, 0, "324001", false,
     "324001|311000|121|ID", "ID0001"},
    {"APayablesAdvanceWithoutVatKeepsTheAnalyticOfThePayment", false, 0, "324002", false, "321000|324002|121|ID",
     "ID0001"},
    {"APaymentOnTheSyntheticPartTakesTheAdvanceAccount", true, 0, "324", false, "324000|311000|121|ID", "ID0001"},
    {"AReceivablesAdvanceWithVatSplitsBaseAndVat", true, 21, "324001", true,
     "324000|602000|100|ID;324000|343100|21|ID", "ID0002"},
    {"APayablesAdvanceWithVatSplitsBaseAndVat", false, 21, "324001", true,
     "501000|324000|100|ID;343200|324000|21|ID", "ID0002"},
    {"AnAdvanceWithoutVatInItNeedsNoVatDocument", true, 0, "324001", true, "324000|602000|121|ID", "ID0001"},
};

class ZuctovaniZalohRows : public ZuctovaniZaloh, public testing::WithParamInterface<ZalohaRow>
{};

} // namespace

TEST_P(ZuctovaniZalohRows, WriteTheDocumentsAndPairThePayment)
{
    const ZalohaRow &row = GetParam();
    TZaplacenaZaloha z = zaloha(row.dph);
    (row.pohledavka ? z.UcetD : z.UcetMD) = QString::fromLatin1(row.ucetPlatby);
    const TPZProZalohu pz = row.pohledavka ? pohledavka() : zavazek();

    const TVytvorenyDoklad made = settle(pz, z, row.sDph);

    ASSERT_TRUE(made.Ok) << made.Zprava.toStdString();
    // The message is the number of the last document made: ID0001 for one document, ID0002 when a
    // VAT document follows the base.
    EXPECT_EQ(made.Zprava, QString::fromLatin1(row.zprava));
    EXPECT_EQ(journalText("Agenda", QStringLiteral("ID"), -1), QString::fromLatin1(row.journal));
    // MIN brings one or two documents down to a single value, so the same check serves rows with
    // and without a VAT document.
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(Text || '|' || Poznamka || '|' || Firma || '|' || ParZnak) FROM CINTDOKL")),
              QStringLiteral("Zúčtování zálohy|Zúčtování zálohy BV0001|ALFA|%1").arg(pz.DokladS));
    EXPECT_EQ(text(QStringLiteral("SELECT ParZnak FROM CBANKAP WHERE Klic = 3")), pz.DokladS);
    EXPECT_EQ(text(QStringLiteral("SELECT ParZnak FROM CDENIK WHERE Doklad = 'BV0001'")), pz.DokladS)
        << "the paid advance is offered no more";
    EXPECT_TRUE(messages->Asked().empty());
    expectChartMatchesJournal();
}

// GoogleTest takes these names as part of the test name, so they have to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ZuctovaniZalohRows, testing::ValuesIn(kZalohaRows),
                         [](const testing::TestParamInfo<ZalohaRow> &info) { return std::string(info.param.name); });

namespace {

// A settlement refused: what is changed first and the reason given back.
struct ZalohaRefusalRow
{
    const char *name;
    // SQL run before the attempt. An empty text is also a switch: the test then clears the debit
    // account of the record instead.
    const char *prepare;
    bool sDph;
    const char *zprava;
};

const ZalohaRefusalRow kZalohaRefusals[] = {
    {"NoAdvanceAccount", "UPDATE LFIRMA SET UcetZalohyPrijate = NULL", false,
     "V nastavení firmy není zadán účet pro zúčtování záloh."},
    {"NoAccountOnTheRecord", "", false,
     "V aktuálním záznamu pohledávek a závazků není vyplněn účet. Zadejte nejprve učty nebo záznam zaúčtujte."},
    // the base document would be written; the VAT document's account is refused, so neither stays
    {"TheVatDocumentHalfWay", "UPDATE LFIRMA SET Filler1 = '343999'", true, "Neexistující nebo nezadaný účet 343999"},
};

} // namespace

TEST_F(ZuctovaniZaloh, ARefusedSettlementLeavesEverythingAsItWas)
{
    for (const ZalohaRefusalRow &row : kZalohaRefusals) {
        SCOPED_TRACE(row.name);
        const QString prepare = QString::fromLatin1(row.prepare);
        if (!prepare.isEmpty())
            db().ExecSQL(prepare);
        // Taken after the preparation, so that only what the settlement itself changes would show.
        const QStringList before = state();
        TPZProZalohu pz = pohledavka();
        if (prepare.isEmpty())
            pz.UcetMD.clear();
        const TVytvorenyDoklad made = settle(pz, zaloha(21), row.sDph);
        EXPECT_FALSE(made.Ok);
        EXPECT_EQ(made.Zprava, QString::fromUtf8(row.zprava));
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(db().InTransaction());
        // Puts back both fields the rows may have changed; otherwise the next row would fail for
        // the previous row's reason.
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetZalohyPrijate = '324000', Filler1 = '343100'"));
    }
    // This settlement makes two documents, so ID0002 as the last number proves that it began at
    // ID0001 and that the three refusals used up none.
    const TVytvorenyDoklad again = settle(pohledavka(), zaloha(21), true);
    EXPECT_TRUE(again.Ok) << again.Zprava.toStdString();
    EXPECT_EQ(again.Zprava, QStringLiteral("ID0002")) << "the numbers a refused settlement took are given back";
}

TEST_F(ZuctovaniZaloh, ThePickersOfferOnlyUnpairedPaymentsOnTheAdvanceAccountOfThisFirmOrNone)
{
    db().ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Doklad, Agenda, Firma, UcetMD, UcetD, "
                                "Celkem, KdyUcPripad, ParZnak) VALUES "
                                "('BV', '0001', 4, 'BV0001', 'B', 'ALFA', '221000', '324001', 50, '2026-02-02', 'FV009'), "
                                "('BV', '0001', 5, 'BV0001', 'B', 'BETA', '221000', '324001', 60, '2026-02-03', NULL), "
                                "('BV', '0001', 6, 'BV0001', 'B', NULL, '221000', '324001', 70, '2026-02-04', NULL), "
                                "('BV', '0001', 7, 'BV0001', 'B', 'ALFA', '221000', '311000', 80, '2026-02-05', NULL)"));
    TQuery query(&db());
    query.SetSQL(ZalohyBezDphSql());
    // The account passed is 324000 while the expected payments sit on 324001, so the query has to
    // match analytics of the same synthetic account.
    const QVariantMap params = ZalohyParams(QStringLiteral("ALFA"), QStringLiteral("324000"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.ParamByName(it.key()) = it.value();
    query.Open();
    QStringList keys;
    for (query.First(); !query.Eof(); query.Next())
        keys << query.FieldByName(QStringLiteral("Klic"))->AsString();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("3"), QStringLiteral("6")}));
}
