/*
 * Tests what saving and deleting an invoice does to the journal, the receivable and the stored
 * texts, on both the issued and the received side. Helpers insert a header by SQL and add items
 * through the dataset, whose Post runs the totals and the posting; the results are read back from
 * the database with SQL. The fixed cases cover renumbering, lines changed by hand, refused
 * amounts, failing saves and payment states. A seeded random run at the end checks after each step
 * that journal, receivables and invoices still agree.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/posting/InvoiceReceivable.h"

#include "ledger/PostingService.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "tests/support/JournalTotalsCheck.h"
#include "tests/support/ScriptedMessages.h"

#include <cmath>
#include <random>

namespace {

// One side of the invoices with its tables and the accounts its items post between.
struct TSide
{
    const char *name;
    // Chooses the dataset, the payment direction and the series in the helpers, so it must agree
    // with the table names in the same row.
    bool received;
    const char *header, *items, *agenda, *ucetMD, *ucetDal, *druh, *typDph;
    // The lines of an invoice of two items, 2 × 50 at 21 % and 100 at 12 %: the group of their accounts
    // with the header's VAT, split by the journal into the base and the VAT lines of each rate.
    const char *journal;
};

void PrintTo(const TSide &side, std::ostream *os)
{
    *os << side.name;
}

// The two items give a base of 200, VAT of 21 and 12, and a total of 233. An issued invoice has
// its VAT on the credit side, a received one on the debit side. The order matters: later tests
// take sides[0] as the issued side, and the random run picks from exactly two rows.
const TSide sides[] = {
    {"Issued", false, "SVFH", "SVFP", "VF", "311", "604", "TZ", "U",
     "0 311/604 200.00 - VF FA1\n1 311/343110 21.00 - VF FA1\n2 311/343120 12.00 - VF FA1"},
    {"Received", true, "SPFH", "SPFP", "PF", "504", "321", "NZ", "P",
     "0 504/321 200.00 - PF FA1\n1 343210/321 21.00 - PF FA1\n2 343220/321 12.00 - PF FA1"},
};

TFTable &headersOf(TdmS &dm, const TSide &side)
{
    return side.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &itemsOf(TdmS &dm, const TSide &side)
{
    return side.received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

// An invoice FA/<cislo> of the side, posted automatically, with a VAT date and rates 21 and 12; the
// header shown in its table.
void addInvoice(TdmS &dm, const TSide &side, const QString &cislo, const char *zpusobUctovani = "A")
{
    // The series FA is created once, with the agenda of the side that comes first, so a test using
    // these helpers must stay on one side.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'FA'")).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('FA', ?, 'F')"),
                          {QString::fromLatin1(side.agenda)});
    // The totals start at 0 and Uctovano at N because SQL runs none of the save's rules. Journal
    // lines and a receivable appear with the first save through the dataset.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                     "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, "
                                     "UcetDal, Druh, Celkem, CelkemVlastni, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, "
                                     "ZpracovatDPH) VALUES ('FA', ?, ?, ?, 'F', ?, ?, ?, ?, 21, 12, -2, ?, 'B', 0, ?, ?, "
                                     "'N', 'Pečivo', ?, ?, ?, 0, 0, 0, 0, ?, 'T', ?)")
                          .arg(QLatin1String(side.header)),
                      {cislo, QString(QStringLiteral("FA") + cislo), QString::fromLatin1(side.agenda),
                       side.received ? QStringLiteral("V") : QStringLiteral("P"), QDate(2026, 3, 2), QDate(2026, 3, 2),
                       QDate(2026, 3, 2), GetFirmaMena(dm), QString::fromLatin1(side.typDph),
                       QString::fromLatin1(zpusobUctovani), QString::fromLatin1(side.ucetMD),
                       QString::fromLatin1(side.ucetDal), QString::fromLatin1(side.druh), false, true});
    if (!side.received)
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET ZaokCelkem = -2 WHERE DoklSCislo = ?"), {cislo});
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
    // Rereads the table so that the inserted row can be found; the helpers that follow work on the
    // header located here.
    headersOf(dm, side).Refresh();
    // The assertion returns from this helper alone, which is why the helper is void; the calling
    // test goes on.
    ASSERT_TRUE(headersOf(dm, side).Locate(QStringLiteral("DokladS"), QString(QStringLiteral("FA") + cislo)));
}

// Adds the item to the invoice its header table stands on. Post also saves the header's totals and
// posts the invoice, so it can throw; the new row then stays in insert, and the caller has to
// cancel it.
void addItem(TdmS &dm, const TSide &side, double mnozstvi, double cena, double sazba)
{
    TFTable &items = itemsOf(dm, side);
    items.Append();
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(sazba);
    // The item gets the accounts, kind and VAT type of its side, the same as the header's, so
    // items added here fall into one group of accounts.
    items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QLatin1String(side.ucetMD));
    items.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QLatin1String(side.ucetDal));
    items.FieldByName(QStringLiteral("Druh"))->SetAsString(QLatin1String(side.druh));
    items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QLatin1String(side.typDph));
    items.Post();
}

// The journal lines of the invoice, one text each: order, accounts, amount and VAT.
QStringList journalOf(TdmS &dm, const QString &cislo)
{
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT Poradi, UcetMD, UcetD, Celkem, DPH, Agenda, Doklad FROM CDENIK "
                                               "WHERE DoklRada = 'FA' AND DoklCislo = ? ORDER BY Poradi"));
    st.bind(1, cislo);
    QStringList lines;
    // A null DPH is written as a dash, to tell it from a stored zero, which would print as 0.00.
    // The line's own text is not read, so a changed text does not change this result.
    while (st.step())
        lines << QStringLiteral("%1 %2/%3 %4 %5 %6 %7")
                     .arg(st.column(0).toInt())
                     .arg(st.column(1).toString(), st.column(2).toString())
                     .arg(st.column(3).toDouble(), 0, 'f', 2)
                     .arg(st.column(4).isNull() ? QStringLiteral("-") : QString::number(st.column(4).toDouble(), 'f', 2))
                     .arg(st.column(5).toString(), st.column(6).toString());
    return lines;
}

// Reads the database and not the dataset, so a test sees what was really written and not what a
// field still shows.
QVariant storedValue(TdmS &dm, const QString &sql, const QVariantList &params = {})
{
    return dm.dbS()->SelectValue(sql, params);
}

class InvoicePosting : public StockProgram, public testing::WithParamInterface<TSide>
{
};

} // namespace

// The invoice's lines follow every save: the item's, whose totals the header takes, and the header's.
TEST_P(InvoicePosting, EverySaveWritesTheJournalAndTheReceivable)
{
    const TSide &side = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        // The default posting method A makes the item saves below post by themselves.
        addInvoice(dm, side, QStringLiteral("1"));
        addItem(dm, side, 2, 50, 21);
        addItem(dm, side, 1, 100, 12);
        const double celkem = storedValue(dm, QStringLiteral("SELECT CelkemVlastni FROM %1 WHERE DoklSCislo = '1'")
                                                  .arg(QLatin1String(side.header)))
                                  .toDouble();
        // 2 × 50 + 21 and 100 + 12 give 233, computed by the item saves alone; the header itself
        // has not been edited yet.
        ASSERT_NEAR(celkem, 233, 1e-9);
        // The insert set this to N, so A shows that the save has posted the invoice.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT Uctovano FROM %1").arg(QLatin1String(side.header))).toString(),
                  QStringLiteral("A"));
        const QStringList lines = journalOf(dm, QStringLiteral("1"));
        EXPECT_EQ(lines.join(u'\n'), QString::fromUtf8(side.journal));

        TSqlStatement pz(*dm.dbS(), QStringLiteral("SELECT Celkem, CelkemVlastni, UcetD, Uhrazeno, StavUhrad, Agenda, "
                                                   "KdyUcPripad FROM CPZ WHERE DoklSRada = 'FA' AND DoklSCislo = '1'"));
        ASSERT_TRUE(pz.step());
        EXPECT_NEAR(pz.column(0).toDouble(), 233, 1e-9);
        EXPECT_NEAR(pz.column(1).toDouble(), 233, 1e-9);
        // On both sides the receivable takes the header's UcetDal: 604 for the issued invoice, 321
        // for the received one.
        EXPECT_EQ(pz.column(2).toString(), QLatin1String(side.ucetDal));
        EXPECT_NEAR(pz.column(3).toDouble(), 0, 1e-9);
        EXPECT_EQ(pz.column(4).toString(), QStringLiteral("N"));
        EXPECT_EQ(pz.column(5).toString(), QLatin1String(side.agenda));
        EXPECT_EQ(pz.column(6).toDate(), QDate(2026, 3, 2));
        // Ends the open read before the header is saved below on the same database.
        pz.reset();
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT SmerPlatby FROM CPZZ WHERE DoklSRada = 'FA'")).toString(),
                  side.received ? QStringLiteral("V") : QStringLiteral("P"));

        // a header's save writes its text into the lines again
        TFTable &h = headersOf(dm, side);
        h.Edit();
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Rohlíky"));
        h.Post();
        // The accounts and amounts must be unchanged. The new text does not show here and is
        // checked on the next lines.
        EXPECT_EQ(journalOf(dm, QStringLiteral("1")), lines);
        // Compared by its beginning, because the posting may add the item type's text after the
        // header's.
        EXPECT_TRUE(storedValue(dm, QStringLiteral("SELECT Text FROM CDENIK WHERE DoklRada = 'FA' AND Poradi = 0"))
                        .toString()
                        .startsWith(QStringLiteral("Rohlíky")));
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT Text FROM CPZ")).toString(), QStringLiteral("Rohlíky"));
    });
}

// Renumbered, the invoice takes its lines and its receivable, with what was paid of it, to its new number.
TEST_P(InvoicePosting, ARenumberedInvoiceTakesItsLinesAndReceivableAlong)
{
    const TSide &side = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoice(dm, side, QStringLiteral("5"));
        addItem(dm, side, 1, 100, 21);
        // A payment of 50 on a total of 121, written by SQL. It is data that the invoice itself
        // does not hold, so it survives only if the receivable is carried over and not built anew.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 50, UhrazVlastni = 50"));
        const QStringList before = journalOf(dm, QStringLiteral("5"));
        ASSERT_FALSE(before.isEmpty());

        TFTable &h = headersOf(dm, side);
        h.Edit();
        // The answer is queued before the field is set, because changing the designation is what
        // raises the question.
        messages->Answer(IDYES); // the designation changed on purpose
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("FA6"));
        // the series names no accounts of its own
        h.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QString::fromLatin1(side.ucetMD));
        // Both accounts are set back to the side's own, so that the journal lines can be compared
        // with those from before the renumbering.
        h.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QString::fromLatin1(side.ucetDal));
        h.Post();
        // Setting DokladS to FA6 also changed the number; the queries below rely on it being 6.
        ASSERT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QStringLiteral("6"));
        EXPECT_TRUE(journalOf(dm, QStringLiteral("5")).isEmpty());
        QStringList after = journalOf(dm, QStringLiteral("6"));
        // The designation is the last part of a line's text. With it put back to FA5, the lines
        // must match the old ones exactly.
        after.replaceInStrings(QStringLiteral("FA6"), QStringLiteral("FA5"));
        EXPECT_EQ(after, before);
        // One row in total: the receivable was moved, and no copy was left under the old number.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 1);
        EXPECT_NEAR(storedValue(dm, QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSCislo = '6'")).toDouble(), 50,
                    1e-9);
        // 50 of 121 is paid, so the state is partly paid, computed again from the amount that was
        // carried over.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT StavUhrad FROM CPZ WHERE DoklSCislo = '6'")).toString(),
                  QStringLiteral("C"));
        // The work row moves as well: none stays under 5 and one stands under 6.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZZ WHERE DoklSCislo = '5'")).toInt(), 0);
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZZ WHERE DoklSCislo = '6'")).toInt(), 1);
    });
}

// The posting method switched away from automatic takes the lines off; a delete takes the lines and the
// receivable with the invoice.
TEST_P(InvoicePosting, LeavingAutomaticPostingOrDeletingRemovesTheLines)
{
    const TSide &side = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoice(dm, side, QStringLiteral("1"));
        addItem(dm, side, 1, 100, 21);
        ASSERT_FALSE(journalOf(dm, QStringLiteral("1")).isEmpty());
        TFTable &h = headersOf(dm, side);
        h.Edit();
        // The method alone is changed; saving it must remove the lines and set Uctovano back to N.
        h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("N"));
        h.Post();
        EXPECT_TRUE(journalOf(dm, QStringLiteral("1")).isEmpty());
        EXPECT_EQ(h.FieldByName(QStringLiteral("Uctovano"))->AsString(), QStringLiteral("N"));

        h.Edit();
        // Switched back on, so that the delete below has lines to remove. Without this step the
        // check after it would hold for an invoice that was not posted.
        h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
        h.Post();
        ASSERT_FALSE(journalOf(dm, QStringLiteral("1")).isEmpty());
        h.Delete();
        EXPECT_TRUE(journalOf(dm, QStringLiteral("1")).isEmpty());
        // Counted without a condition, as the test has a single invoice: nothing may remain under
        // any number.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZZ")).toInt(), 0);
    });
}

// Lines changed by hand in the journal are replaced only when the user says so.
TEST_P(InvoicePosting, LinesChangedByHandAreReplacedOnlyWhenTheUserSaysSo)
{
    const TSide &side = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoice(dm, side, QStringLiteral("1"));
        addItem(dm, side, 1, 100, 21);
        // Sets by SQL what a hand change leaves behind: the mark R on the header and, below, a
        // text in the lines by which they can be recognised.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'R'").arg(QLatin1String(side.header)));
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Text = 'ručně' WHERE DoklRada = 'FA'"));
        TFTable &h = headersOf(dm, side);
        // The header is reread so that its next save sees the R; the table still holds the A of
        // the last save.
        h.Refresh();
        // Posting again writes the invoice's own text, so this count falls to 0 as soon as the
        // lines are replaced.
        const auto handLines = [&] {
            return storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Text = 'ručně'")).toInt();
        };
        const int lines = handLines();
        ASSERT_GT(lines, 0);

        // Queued before the Post that asks. The field changed below is just a note, so the
        // question comes even when nothing that is posted has changed.
        messages->Answer(IDNO);
        h.Edit();
        h.FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("první"));
        h.Post();
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"));
        EXPECT_EQ(handLines(), lines);
        // After a No the mark stays R, so the next save asks again; the second half of the test
        // relies on this.
        EXPECT_EQ(h.FieldByName(QStringLiteral("Uctovano"))->AsString(), QStringLiteral("R"));

        messages->Answer(IDYES);
        h.Edit();
        h.FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("druhá"));
        h.Post();
        EXPECT_EQ(handLines(), 0);
        EXPECT_FALSE(journalOf(dm, QStringLiteral("1")).isEmpty());
        // A Yes posts the invoice anew and returns the mark to A.
        EXPECT_EQ(h.FieldByName(QStringLiteral("Uctovano"))->AsString(), QStringLiteral("A"));
    });
}

INSTANTIATE_TEST_SUITE_P(Sides, InvoicePosting, testing::ValuesIn(sides),
                         [](const testing::TestParamInfo<TSide> &info) { return std::string(info.param.name); });

namespace {

using InvoiceAmountsAtTheEdge = StockProgram;

// The sum of an invoice's journal lines, and how many of them hold no amount.
std::pair<double, int> journalSum(TdmS &dm, const QString &cislo)
{
    // SUM passes over null amounts, so they are counted separately. That count runs over the whole
    // journal and not just the given invoice.
    return {storedValue(dm,
                        QStringLiteral("SELECT COALESCE(SUM(Celkem), 0) FROM CDENIK WHERE DoklRada = 'FA' AND "
                                       "DoklCislo = ?"),
                        {cislo})
                .toDouble(),
            storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Celkem IS NULL")).toInt()};
}

} // namespace

// An item whose amount no field keeps (a quantity or price beyond it, or a product of two that fit) is
// refused; the invoice, its receivable, its journal and the chart's turnovers stay as they were.
TEST_F(InvoiceAmountsAtTheEdge, AnItemBeyondAnyFieldIsRefusedAndTheBooksStay)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TSide &side = sides[0];
        addInvoice(dm, side, QStringLiteral("1"));
        addItem(dm, side, 2, 50, 21);
        const QStringList lines = journalOf(dm, QStringLiteral("1"));
        // Taken after the first item was posted, so a refused item must leave the totals exactly
        // at this state.
        const TTotals before = StoredTotals(*dm.dbS());
        // 1e300 × 1e300 overflows to infinity. 1e13 fits by itself, but 1e13 × 1e13 = 1e26 does
        // not, so a check of the two inputs alone would not catch the last row.
        const struct
        {
            const char *name;
            double mnozstvi, cena;
        } rows[] = {
            {"a product beyond any double", 1e300, 1e300},
            {"a quantity beyond a field", 1e20, 1},
            {"a price that is not a number", 1, std::nan("")},
            {"a product of two that fit", 1e13, 1e13},
        };
        TFTable &items = itemsOf(dm, side);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            items.Append();
            // The whole entry is inside, because the refusal may come when a value is set or not
            // before the Post, depending on the row.
            EXPECT_ANY_THROW({
                items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(row.mnozstvi);
                items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(row.cena);
                items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
                items.Post();
            });
            // A refused Post leaves the new row in insert. It is cancelled so that the next case
            // starts from a table in browse.
            if (items.State() == dsInsert || items.State() == dsEdit)
                items.Cancel();
            EXPECT_EQ(journalOf(dm, QStringLiteral("1")), lines);
            // No line without an amount may appear, which is what a value that is not a number
            // would leave if it were stored as null.
            EXPECT_EQ(journalSum(dm, QStringLiteral("1")).second, 0);
            EXPECT_NEAR(
                storedValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SVFH WHERE DoklSCislo = '1'")).toDouble(),
                121, 1e-9);
            EXPECT_NEAR(storedValue(dm, QStringLiteral("SELECT Celkem FROM CPZ WHERE DoklSCislo = '1'")).toDouble(),
                        121, 1e-9);
            // An empty list means that the totals agree with those taken before the refused item.
            EXPECT_TRUE(CompareTotals(before, StoredTotals(*dm.dbS())).isEmpty());
            EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt(), 1);
        }
    });
}

// Items whose own bases, each rounded, miss the VAT table by a haléř (a third and a fraction of a haléř,
// three of each at 21 %): the journal posts what the invoice and its receivable say.
TEST_F(InvoiceAmountsAtTheEdge, TheJournalPostsWhatTheInvoiceSays)
{
    const struct
    {
        const char *name;
        bool cenySDPH;
        const char *zpusobUhrady;
    } rows[] = {
        {"prices with VAT, bank transfer", true, "B"},
        {"prices without VAT, bank transfer", false, "B"},
        {"prices with VAT, cash", true, "H"},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TSide &side = sides[0];
        int n = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // A row gets its own invoice, 1 to 3, and the earlier ones stay stored, so the queries
            // below select by number.
            const QString cislo = QString::number(++n);
            addInvoice(dm, side, cislo);
            TFTable &h = headersOf(dm, side);
            // The price mode and the payment method are saved before the first item, so the items
            // are computed under them from the start.
            h.Edit();
            h.FieldByName(QStringLiteral("CenySDPH"))->SetAsBoolean(row.cenySDPH);
            h.FieldByName(QStringLiteral("ZpusobUhrady"))->SetAsString(QString::fromLatin1(row.zpusobUhrady));
            h.Post();
            // Six items, the two prices in turn. Rounded one by one they differ from the sum
            // rounded once, and that difference is what the journal must make up for.
            for (int i = 0; i < 3; ++i) {
                addItem(dm, side, 1, 1.0 / 3, 21);
                addItem(dm, side, 1, 0.004999999, 21);
            }
            const double celkem =
                storedValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SVFH WHERE DoklSCislo = ?"), {cislo})
                    .toDouble();
            // Guards the comparisons below, which would also hold if invoice, journal and
            // receivable were all zero.
            EXPECT_GT(celkem, 0);
            // The tolerance is half a haléř, so a miss by a single haléř fails the test; the
            // journal's lines are then printed.
            EXPECT_NEAR(journalSum(dm, cislo).first, celkem, 0.005) << journalOf(dm, cislo).join(u'\n').toStdString();
            EXPECT_NEAR(
                storedValue(dm, QStringLiteral("SELECT Celkem FROM CPZ WHERE DoklSCislo = ?"), {cislo}).toDouble(),
                celkem, 0.005);
        }
    });
}

namespace {

// A way the save of an invoice fails after its header was written.
struct TFailureRow
{
    const char *name;
    // Makes the save fail; the returned function mends it again.
    std::function<std::function<void()>(TdmS &)> breakSave;
};

void PrintTo(const TFailureRow &row, std::ostream *os)
{
    *os << row.name;
}

// The two rows fail at different points: the first inside the posting, the second in a step
// appended behind the save steps already registered.
const TFailureRow failureRows[] = {
    {"JournalRefuses",
     [](TdmS &dm) {
         TPostingEngine &engine = dm.AccountingPosting()->Engine();
         // Makes the engine take the journal as being edited, so that it refuses to post. The
         // former callback is kept for the mending function.
         auto previous = std::exchange(engine.JournalInEdit, [] { return true; });
         // Holds the engine by reference, so it has to be called while the data module still
         // exists, that is, inside the company.
         return std::function<void()>([&engine, previous] { engine.JournalInEdit = previous; });
     }},
    {"LaterSaveStepFails",
     [](TdmS &dm) {
         dm.InvoiceSaveSteps.push_back({QStringLiteral("Rezervace"), [](TInvoiceSide, TDataSet &, bool) {
                                            throw Exception(QStringLiteral("rezervace nejde zapsat"));
                                        }});
         // Takes off the last step, so nothing else may be appended between the breaking and the
         // mending.
         return std::function<void()>([&dm] { dm.InvoiceSaveSteps.pop_back(); });
     }},
};

class InvoiceSaveFailure : public StockProgram, public testing::WithParamInterface<TFailureRow>
{
};

// Everything an invoice's save stores, read back.
QStringList storedInvoice(TdmS &dm)
{
    // Gathers the journal lines, the header, the receivable and the item count in one list, so
    // that a single comparison shows whatever a failed save left behind.
    QStringList state = journalOf(dm, QStringLiteral("1"));
    TSqlStatement h(*dm.dbS(), QStringLiteral("SELECT Text, CelkemVlastni, PocetPolozek, Uctovano FROM SVFH"));
    while (h.step())
        state << QStringLiteral("hlavička %1 %2 %3 %4")
                     .arg(h.column(0).toString())
                     .arg(h.column(1).toDouble())
                     .arg(h.column(2).toInt())
                     .arg(h.column(3).toString());
    TSqlStatement p(*dm.dbS(), QStringLiteral("SELECT Text, Celkem, StavUhrad FROM CPZ"));
    while (p.step())
        state << QStringLiteral("pohledávka %1 %2 %3")
                     .arg(p.column(0).toString())
                     .arg(p.column(1).toDouble())
                     .arg(p.column(2).toString());
    state << QStringLiteral("položek %1").arg(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt());
    return state;
}

} // namespace

// A save that fails after the header's write, in the journal or in a later step, stores nothing of it:
// neither the item nor the header's totals, lines and receivable, nor a header's own change.
TEST_P(InvoiceSaveFailure, LeavesEverythingAsItWas)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TSide &side = sides[0];
        addInvoice(dm, side, QStringLiteral("1"));
        addItem(dm, side, 1, 100, 21);
        const QStringList before = storedInvoice(dm);
        // Two journal lines (base and VAT), the header, the receivable and the item count make
        // five. Fewer would mean that something was not stored at the start and the later
        // comparisons prove less.
        ASSERT_EQ(before.size(), 5) << before.join(u'\n').toStdString();

        const std::function<void()> mend = GetParam().breakSave(dm);
        // The item's save also writes the header's totals, so a failure behind that write has to
        // undo both.
        EXPECT_ANY_THROW(addItem(dm, side, 3, 10, 21));
        EXPECT_EQ(storedInvoice(dm), before);
        // The item that was not saved is still in insert; it is dropped before the header is
        // edited.
        itemsOf(dm, side).Cancel();

        TFTable &h = headersOf(dm, side);
        h.Edit();
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Rohlíky"));
        EXPECT_ANY_THROW(h.Post());
        EXPECT_EQ(storedInvoice(dm), before);
        // The header stays in edit with the typed text, so the user can save again once the cause
        // is gone.
        EXPECT_EQ(h.State(), dsEdit);

        mend();
        // The same edit is posted a second time without typing anything again; the new text in the
        // receivable shows that the failure lost nothing.
        h.Post();
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT Text FROM CPZ")).toString(), QStringLiteral("Rohlíky"));
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceSaveFailure, testing::ValuesIn(failureRows),
                         [](const testing::TestParamInfo<TFailureRow> &info) { return std::string(info.param.name); });

namespace {

struct TPaymentRow
{
    const char *name;
    const char *typDokladu;
    double celkem, zalohy, uhrazeno;
    bool uhrazenoVse;
    // The expected state: N nothing paid, C partly paid, U paid, V overpaid.
    const char *stav;
};

// Advances count as paid: 40 + 60 = 100 gives U, 40 + 50 = 90 gives C, 40 + 70 = 110 gives V. A
// rest of 100 - 99.996 = 0.004 still counts as paid. A credit note compares in the negative
// direction, so -120 against -100 is overpaid. The mark UhrazenoVse turns a payment of 10 into U,
// but with nothing paid the state remains N.
const TPaymentRow paymentRows[] = {
    {"NothingPaid", "F", 100, 0, 0, false, "N"},
    {"AdvancesAndPaymentsCoverIt", "F", 100, 40, 60, false, "U"},
    {"PartlyPaid", "F", 100, 40, 50, false, "C"},
    {"Overpaid", "F", 100, 40, 70, false, "V"},
    {"RestBelowHalfAHalerCountsAsPaid", "F", 100, 0, 99.996, false, "U"},
    {"CreditNotePartlyPaid", "D", -100, 0, -50, false, "C"},
    {"CreditNoteOverpaid", "D", -100, 0, -120, false, "V"},
    {"MarkedPaidOnceAnythingIsPaid", "F", 100, 0, 10, true, "U"},
    {"MarkedPaidWithNothingPaid", "F", 100, 0, 0, true, "N"},
    {"NewWithoutTotalYet", "F", 0, 0, 0, false, "N"},
};

using InvoicePaymentState = StockProgram;

} // namespace

// The receivable's payment state follows its amounts whenever the invoice is saved; what was paid stays.
TEST_F(InvoicePaymentState, FollowsTheAmountsOfTheReceivable)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TSide &side = sides[0];
        // Posting method N keeps the journal out of this test.
        addInvoice(dm, side, QStringLiteral("1"), "N");
        TFTable &h = headersOf(dm, side);
        // The invoice was inserted by SQL and not yet saved, so this call creates the receivable
        // that the UPDATE in the loop changes.
        WriteInvoiceReceivable(*dm.dbS(), TInvoiceSide::Issued, h, QString(), QString(), 0);
        for (const TPaymentRow &row : paymentRows) {
            SCOPED_TRACE(row.name);
            // Updates without a condition, as there is one invoice. CelkemVlastni stays at 0, so
            // the expected states must follow from Celkem.
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET TypDokladu = ?, Celkem = ?, Zalohy = ?, UhrazenoVse = ?"),
                              {QString::fromLatin1(row.typDokladu), row.celkem, row.zalohy, row.uhrazenoVse});
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = ?"), {row.uhrazeno});
            // The receivable is written from the header table's fields, so the amounts just set by
            // SQL must be read in first.
            h.Refresh();
            WriteInvoiceReceivable(*dm.dbS(), TInvoiceSide::Issued, h, QStringLiteral("FA"), QStringLiteral("1"), 0);
            EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(),
                      QString::fromLatin1(row.stav));
            // The amount paid belongs to the receivable; writing the invoice's data into it must
            // leave that amount as it was.
            EXPECT_NEAR(storedValue(dm, QStringLiteral("SELECT Uhrazeno FROM CPZ")).toDouble(), row.uhrazeno, 1e-9);
        }
    });
}

namespace {

// What the receivable's work row may hold before a save: the save leaves it holding the invoice's direction
// and currency and no user.
struct TLinkRow
{
    const char *name;
    bool present;
    const char *smer;
    const char *mena; // nullptr: the invoice's own
    int uid;          // 0: none
};

// In the currency column nullptr stands for the invoice's own, while an empty text is stored as
// null. The user 0 is likewise stored as null.
const TLinkRow linkRows[] = {
    {"Missing", false, "P", nullptr, 0},
    {"AsTheInvoice", true, "P", nullptr, 0},
    {"OtherDirection", true, "V", nullptr, 0},
    {"OtherCurrency", true, "P", "EUR", 0},
    {"NoCurrency", true, "P", "", 0},
    {"MarkedByAUser", true, "P", nullptr, 7},
};

} // namespace

TEST_F(InvoicePaymentState, TheWorkRowHoldsTheInvoicesDirectionAndCurrency)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addInvoice(dm, sides[0], QStringLiteral("1"), "N");
        TFTable &h = headersOf(dm, sides[0]);
        const QString mena = h.FieldByName(QStringLiteral("Mena"))->AsString();
        // With an empty currency the row NoCurrency could not be told from a correct result.
        ASSERT_FALSE(mena.isEmpty());
        for (const TLinkRow &row : linkRows) {
            SCOPED_TRACE(row.name);
            // Removes what the previous case left, so that the work row starts from the state its
            // table row describes, or does not exist.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
            const QString before = row.mena ? QString::fromLatin1(row.mena) : mena;
            if (row.present)
                dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena, UID) "
                                                 "VALUES ('FA', '1', ?, ?, ?)"),
                                  {QString::fromLatin1(row.smer), before.isEmpty() ? QVariant() : QVariant(before),
                                   row.uid ? QVariant(row.uid) : QVariant()});
            WriteInvoiceReceivable(*dm.dbS(), TInvoiceSide::Issued, h, QString(), QString(), 0);
            // One row is left in each case: a wrong one is put right or replaced, and no second
            // one is added beside it.
            EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZZ")).toInt(), 1);
            TSqlStatement link(*dm.dbS(), QStringLiteral("SELECT SmerPlatby, Mena, UID FROM CPZZ WHERE "
                                                         "DoklSRada = 'FA' AND DoklSCislo = '1'"));
            ASSERT_TRUE(link.step());
            EXPECT_EQ(link.column(0).toString(), QStringLiteral("P"));
            EXPECT_EQ(link.column(1).toString(), mena);
            // A user's mark is cleared as well, as the case with the user 7 shows.
            EXPECT_TRUE(link.column(2).isNull());
        }
    });
}

namespace {

struct TInvariantRun
{
    const char *name;
    // Starts the generator, so a failing run can be repeated. The numbers drawn may still differ
    // between standard libraries, whose distributions are not fixed by the standard.
    unsigned seed;
};

void PrintTo(const TInvariantRun &run, std::ostream *os)
{
    *os << run.name;
}

class InvoicePostingInvariant : public StockProgram, public testing::WithParamInterface<TInvariantRun>
{
protected:
    std::mt19937 random{GetParam().seed};
    // Returns a number from 0 to n - 1. n must be at least 1, so callers picking a row first make
    // sure that the table is not empty.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // The journal's totals agree with a rebuild from its lines; every invoice has its receivable with its
    // total, and the lines of an automatically posted one sum to its total.
    void check(TdmS &dm, int step)
    {
        const TPostingSettings &settings = dm.AccountingPosting()->Engine().Settings();
        // Rebuilds the totals from the journal lines and compares them with the stored ones, which
        // the saves keep up to date step by step.
        const QStringList diff = CompareTotals(RebuiltTotals(*dm.dbS(), settings, true), StoredTotals(*dm.dbS()));
        ASSERT_TRUE(diff.isEmpty()) << "step " << step << ":\n" << diff.join(u'\n').toStdString();
        for (const TSide &side : sides) {
            TSqlStatement h(*dm.dbS(), QStringLiteral("SELECT DoklSCislo, Celkem, CelkemVlastni, Uctovano FROM %1")
                                           .arg(QLatin1String(side.header)));
            while (h.step()) {
                const QString cislo = h.column(0).toString();
                // Must match the series that addSeriesInvoice gives to the side.
                const QString rada = QLatin1String(side.received ? "FP" : "FV");
                const double journal =
                    storedValue(dm, QStringLiteral("SELECT COALESCE(SUM(Celkem), 0) FROM CDENIK WHERE DoklRada = ? AND "
                                                   "DoklCislo = ?"),
                                {rada, cislo})
                        .toDouble();
                // An invoice that is not posted must have no lines at all, so 0 is expected for it
                // whatever its total is.
                const double expected = h.column(3).toString() == u"A" ? h.column(2).toDouble() : 0;
                ASSERT_NEAR(journal, expected, 0.005) << "step " << step << " " << rada.toStdString() << cislo.toStdString();
                ASSERT_NEAR(storedValue(dm, QStringLiteral("SELECT Celkem FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"),
                                        {rada, cislo})
                                .toDouble(),
                            h.column(1).toDouble(), 0.005)
                    << "step " << step << " " << rada.toStdString() << cislo.toStdString();
            }
        }
        // The loop above starts from the invoices and cannot see a receivable left over from a
        // deleted one; comparing the counts does.
        ASSERT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(),
                  storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFH")).toInt() +
                      storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPFH")).toInt())
            << "step " << step;
    }
};

// An invoice FV/FP<n> of the side, posted automatically, made as addInvoice makes FA ones.
void addSeriesInvoice(TdmS &dm, const TSide &side, int n)
{
    const QString rada = QLatin1String(side.received ? "FP" : "FV");
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = ?"), {rada}).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES (?, ?, 'F')"),
                          {rada, QString::fromLatin1(side.agenda)});
    const QString cislo = QString::number(n);
    // Unlike addInvoice this sets the payment to cash, fills VarSym with the number and gives
    // ZaokCelkem on both sides.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                     "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, "
                                     "UcetDal, Druh, Celkem, CelkemVlastni, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, "
                                     "ZpracovatDPH, ZaokCelkem, VarSym) VALUES (?, ?, ?, ?, 'F', ?, ?, ?, ?, 21, 12, -2, ?, 'H', "
                                     "0, ?, 'A', 'N', 'Pečivo', ?, ?, ?, 0, 0, 0, 0, ?, 'T', ?, -2, ?)")
                          .arg(QLatin1String(side.header)),
                      {rada, cislo, QString(rada + cislo), QString::fromLatin1(side.agenda),
                       side.received ? QStringLiteral("V") : QStringLiteral("P"), QDate(2026, 3, 2), QDate(2026, 3, 2),
                       QDate(2026, 3, 2), GetFirmaMena(dm), QString::fromLatin1(side.typDph),
                       QString::fromLatin1(side.ucetMD), QString::fromLatin1(side.ucetDal),
                       QString::fromLatin1(side.druh), false, true, cislo});
    // a new invoice keeps its receivable from its first save
    headersOf(dm, side).Refresh();
    ASSERT_TRUE(headersOf(dm, side).Locate(QStringLiteral("DokladS"), QString(rada + cislo)));
    // An edit without a change gives the inserted row its first save, which writes the receivable
    // that check expects for each invoice.
    headersOf(dm, side).Edit();
    headersOf(dm, side).Post();
}

} // namespace

// A random run of invoice saves and deletes on both sides keeps the journal's totals equal to a rebuild
// from its lines, and every invoice's lines and receivable equal to its total, after every step.
TEST_P(InvoicePostingInvariant, HoldsAfterEveryStep)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        // Counts up for both sides together and is not set back after a delete, so a number is
        // used once in a run.
        int next = 1;
        for (int step = 0; step < 40; ++step) {
            const TSide &side = sides[pick(2)];
            TFTable &h = headersOf(dm, side);
            TFTable &items = itemsOf(dm, side);
            h.Refresh();
            // Out of ten: 0 and 1 add an invoice, 2 to 4 add an item, 5 and 6 change or delete an
            // item, 7 and 8 switch the posting method, 9 deletes the invoice. With 5 or 6 on an
            // invoice without items the method is switched instead.
            const int op = pick(10);
            // An empty table forces a new invoice, so the pick of a row below has at least one to
            // choose from.
            if (op < 2 || h.IsEmpty()) {
                addSeriesInvoice(dm, side, next++);
            } else {
                h.First();
                h.MoveBy(pick(h.RecordCount()));
                if (op < 5) {
                    // A quantity of 1 to 5, a price of 0.01 to 500.00, and the 12 % rate in about
                    // a third of the draws.
                    addItem(dm, side, 1 + pick(5), (1 + pick(50000)) / 100.0, pick(3) == 0 ? 12 : 21);
                } else if (op < 7 && !items.IsEmpty()) {
                    items.First();
                    items.MoveBy(pick(items.RecordCount()));
                    if (pick(2)) {
                        items.Edit();
                        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat((1 + pick(50000)) / 100.0);
                        items.Post();
                    } else {
                        items.Delete();
                    }
                } else if (op < 9) {
                    h.Edit();
                    // Switches between automatic and none, so the run covers both taking the lines
                    // off and posting an invoice that already has items.
                    h.FieldByName(QStringLiteral("ZpusobUctovani"))
                        ->SetAsString(h.FieldByName(QStringLiteral("ZpusobUctovani"))->AsString() == u"A"
                                          ? QStringLiteral("N")
                                          : QStringLiteral("A"));
                    h.Post();
                } else {
                    h.Delete();
                }
            }
            check(dm, step);
            // An assertion failing in check returns from check alone; the run is stopped here, so
            // that the first broken step is the one reported.
            if (HasFatalFailure())
                return;
        }
        // the run saved items and posted them, not only refused
        EXPECT_GT(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt() +
                      storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPFP")).toInt(),
                  0);
        // A run that left the journal empty would satisfy check without having tested any posting.
        EXPECT_GT(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM CDENIK")).toInt(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvoicePostingInvariant, testing::Values(TInvariantRun{"Seed1", 1}, TInvariantRun{"Seed2", 2}),
                         [](const testing::TestParamInfo<TInvariantRun> &info) { return std::string(info.param.name); });

namespace {

// The stored texts of the issued invoice FA1 and how many texts the store holds.
struct TStoredTexts
{
    QString above, below;
    // Counts the whole store and not just this invoice's texts, so a text left behind without a
    // key still shows.
    int inStore = 0;
    bool operator==(const TStoredTexts &) const = default;
};

// googletest uses this to print both sides when a comparison of stored texts fails.
std::ostream &operator<<(std::ostream &os, const TStoredTexts &t)
{
    return os << '"' << t.above.toStdString() << "\" / \"" << t.below.toStdString() << "\" in store " << t.inStore;
}

TStoredTexts storedTexts(TdmS &dm)
{
    // Joins through the key held by the header, so a text is found only when both its row and its
    // key were stored; otherwise the result is empty.
    const auto text = [&dm](const char *key) {
        return storedValue(dm, QStringLiteral("SELECT m.Poznamka FROM LMEMO m JOIN SVFH h ON m.Klic = h.%1 "
                                              "WHERE h.DokladS = 'FA1'")
                                   .arg(QLatin1String(key)))
            .toString();
    };
    return {text("TextNahoruKlic"), text("TextDoluKlic"),
            storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM LMEMO")).toInt()};
}

using InvoiceTextsSave = StockProgram;

} // namespace

// The texts above and below the items are written with the invoice in its unit of work: a save that
// fails in a later step stores no text and no key, the next save stores both; an emptied text leaves
// the store, and a deleted invoice takes its texts along.
TEST_F(InvoiceTextsSave, TheTextsAreStoredWithTheInvoiceOrNotAtAll)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TSide &side = sides[0];
        addInvoice(dm, side, QStringLiteral("1"));
        // The store may already hold other texts, so the expectations below are counted from this
        // number.
        const int before = storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM LMEMO")).toInt();
        TFTable &h = headersOf(dm, side);
        TInvoiceHeaderRules &rules = *dm.InvoiceHeaders(false);

        // Fails after the header was written, so the texts written with it have to be taken back
        // too.
        dm.InvoiceSaveSteps.push_back({QStringLiteral("Rezervace"), [](TInvoiceSide, TDataSet &, bool) {
                                           throw Exception(QStringLiteral("rezervace nejde zapsat"));
                                       }});
        h.Edit();
        // The texts are handed to the header's rules and not to fields; the Post that follows is
        // what writes them.
        rules.TypedTexts().Type({QStringLiteral("Fakturujeme Vám:"), QStringLiteral("Děkujeme.")});
        EXPECT_ANY_THROW(h.Post());
        EXPECT_EQ(storedTexts(dm), (TStoredTexts{{}, {}, before}));
        EXPECT_EQ(h.State(), dsEdit);

        // The failing step goes away while the header is still in edit. The next Post stores the
        // texts typed before the failure, without a second call of Type.
        dm.InvoiceSaveSteps.pop_back();
        h.Post();
        EXPECT_EQ(storedTexts(dm), (TStoredTexts{QStringLiteral("Fakturujeme Vám:"), QStringLiteral("Děkujeme."), before + 2}));
        EXPECT_FALSE(rules.TypedTexts().Typed()) << "the typed texts are dropped once saved";

        h.Edit();
        // The second text is emptied: its row leaves the store, which goes from two added texts to
        // one, and the header's key becomes null.
        rules.TypedTexts().Type({QStringLiteral("Fakturujeme Vám:"), QString()});
        h.Post();
        EXPECT_EQ(storedTexts(dm), (TStoredTexts{QStringLiteral("Fakturujeme Vám:"), {}, before + 1}));
        EXPECT_TRUE(h.FieldByName(QStringLiteral("TextDoluKlic"))->IsNull());

        h.Delete();
        // The text above the items was still stored; after the delete the store is back at its
        // first count.
        EXPECT_EQ(storedValue(dm, QStringLiteral("SELECT COUNT(*) FROM LMEMO")).toInt(), before);
    });
}
