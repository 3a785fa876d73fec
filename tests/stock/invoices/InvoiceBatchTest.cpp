#include "tests/support/JournalTotalsCheck.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/posting/InvoiceBatch.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/PostingService.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

// The tables of one side of the invoices.
struct TBatchSide
{
    bool received;
    const char *header, *items, *agenda, *ucetMD, *ucetDal, *druh, *typDph;
};

const TBatchSide batchIssued{false, "SVFH", "SVFP", "VF", "311", "604", "TZ", "U"};
const TBatchSide batchReceived{true, "SPFH", "SPFP", "PF", "504", "321", "NZ", "P"};

TFTable &batchHeadersOf(TdmS &dm, const TBatchSide &side)
{
    return side.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

// An invoice FA<cislo> of the side, with a VAT date and rates 21 and 12, shown in its table.
void addBatchInvoice(TdmS &dm, const TBatchSide &side, const QString &cislo, const char *typDokladu = "F",
                     const char *zpusobUctovani = "A")
{
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'FA'")).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('FA', ?, 'F')"),
                          {QString::fromLatin1(side.agenda)});
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                     "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, "
                                     "UcetDal, Druh, Celkem, CelkemVlastni, Zalohy, ZalohyVlastni, UhrazenoVse, "
                                     "TypPlneni, ZpracovatDPH) VALUES ('FA', ?, ?, ?, ?, ?, ?, ?, ?, 21, 12, -2, ?, "
                                     "'B', 0, ?, ?, 'N', 'Pečivo', ?, ?, ?, 0, 0, 0, 0, ?, 'T', ?)")
                          .arg(QLatin1String(side.header)),
                      {cislo, QString(QStringLiteral("FA") + cislo), QString::fromLatin1(side.agenda),
                       QString::fromLatin1(typDokladu), side.received ? QStringLiteral("V") : QStringLiteral("P"),
                       QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm),
                       QString::fromLatin1(side.typDph), QString::fromLatin1(zpusobUctovani),
                       QString::fromLatin1(side.ucetMD), QString::fromLatin1(side.ucetDal),
                       QString::fromLatin1(side.druh), false, true});
    if (!side.received)
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET ZaokCelkem = -2 WHERE DoklSCislo = ?"), {cislo});
    dm.SetConfirmUsr(false, false);
    batchHeadersOf(dm, side).Refresh();
    ASSERT_TRUE(batchHeadersOf(dm, side).Locate(QStringLiteral("DokladS"), QString(QStringLiteral("FA") + cislo)));
}

// An item saved as the user saves it, priced by the field given (the crown price, or the one in the
// invoice's currency): the header takes its totals and, posted automatically, its lines.
void addBatchItem(TdmS &dm, const TBatchSide &side, double mnozstvi, double cena, double sazba,
                  const QString &cenaField = QStringLiteral("JednCena"))
{
    TFTable &items = side.received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    items.Append();
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(cenaField)->SetAsFloat(cena);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(sazba);
    items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QLatin1String(side.ucetMD));
    items.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QLatin1String(side.ucetDal));
    items.FieldByName(QStringLiteral("Druh"))->SetAsString(QLatin1String(side.druh));
    items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QLatin1String(side.typDph));
    items.Post();
}

// Everything stored of invoice FA<cislo>: header totals, items' VAT and rate letters, journal lines and
// the receivable or payable.
QStringList storedBatchInvoice(TdmS &dm, const TBatchSide &side, const QString &cislo)
{
    QStringList state;
    TSqlStatement h(*dm.dbS(), QStringLiteral("SELECT ZaklDPHz, DPHz, ZaklDPHs, DPHs, Celkem, CelkemVlastni, "
                                              "PocetPolozek, Uctovano FROM %1 WHERE DoklSCislo = ?")
                                   .arg(QLatin1String(side.header)));
    h.bind(1, cislo);
    while (h.step())
        state << QStringLiteral("hlavička %1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(h.column(0).toDouble())
                     .arg(h.column(1).toDouble())
                     .arg(h.column(2).toDouble())
                     .arg(h.column(3).toDouble())
                     .arg(h.column(4).toDouble())
                     .arg(h.column(5).toDouble())
                     .arg(h.column(6).toInt())
                     .arg(h.column(7).toString());
    // the deducted advances, the part without a VAT mark and the columns in the invoice's currency
    TSqlStatement c(*dm.dbS(), QStringLiteral("SELECT Zalohy, ZalohyVlastni, BezDane, CelkemBezOzn, ZaklDPHzC, DPHzC, "
                                              "ZaklDPHsC, DPHsC, ZakladDPHzJ, DPHzJ, ZakladDPHsJ, DPHsJ FROM %1 WHERE "
                                              "DoklSCislo = ?")
                                   .arg(QLatin1String(side.header)));
    c.bind(1, cislo);
    while (c.step()) {
        QStringList values;
        for (int i = 0; i < 12; ++i)
            values << (c.column(i).isNull() ? QStringLiteral("-") : QString::number(c.column(i).toDouble()));
        state << QStringLiteral("hlavička dále %1").arg(values.join(u' '));
    }
    TSqlStatement p(*dm.dbS(), QStringLiteral("SELECT TypSazby, ZakladDPH, CelkemDPH, CelkemDPHC, TypPolozky FROM %1 "
                                              "WHERE DoklSCislo = ? ORDER BY Klic")
                                   .arg(QLatin1String(side.items)));
    p.bind(1, cislo);
    while (p.step())
        state << QStringLiteral("položka %1 %2 %3 %4 %5")
                     .arg(p.column(0).toString())
                     .arg(p.column(1).toDouble())
                     .arg(p.column(2).toDouble())
                     .arg(p.column(3).toDouble())
                     .arg(p.column(4).toString());
    TSqlStatement j(*dm.dbS(), QStringLiteral("SELECT Poradi, UcetMD, UcetD, Celkem FROM CDENIK WHERE DoklRada = 'FA' "
                                              "AND DoklCislo = ? ORDER BY Poradi"));
    j.bind(1, cislo);
    while (j.step())
        state << QStringLiteral("deník %1 %2/%3 %4")
                     .arg(j.column(0).toInt())
                     .arg(j.column(1).toString(), j.column(2).toString())
                     .arg(j.column(3).toDouble(), 0, 'f', 2);
    TSqlStatement r(*dm.dbS(), QStringLiteral("SELECT Celkem FROM CPZ WHERE DoklSRada = 'FA' AND DoklSCislo = ?"));
    r.bind(1, cislo);
    while (r.step())
        state << QStringLiteral("pohledávka %1").arg(r.column(0).toDouble());
    return state;
}

int batchJournalLines(TdmS &dm, const QString &cislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'FA' AND DoklCislo = ?"), {cislo})
        .toInt();
}

// A maintenance item that records the errors of its passes and stops at the given step (0: never).
struct TBatchRun
{
    explicit TBatchRun(int stopAt = 0)
        : item(QStringLiteral("Firma"), QString(), QString())
    {
        item.OnCheckStep = [stopAt](TUdrzbaItem &, const QString &, const QString &, int count) {
            return stopAt > 0 && count >= stopAt;
        };
        item.OnCheckEnd = [this](TUdrzbaItem &, const QStringList &, const QStringList &e, const QStringList &c,
                                 qint64) { errors << e << c; };
    }
    TUdrzbaItem item;
    QStringList errors;
};

// What the invoice of a row holds besides its items at 21 and 12 %.
enum class TRebuiltInvoice
{
    Domestic,
    Foreign,       // in euro at 25 Kč, the prices typed in euro
    WithAdvance,   // an advance of 50 at 21 % deducted
};

// A stale invoice: what a save once stored no longer agrees with its items.
struct TStaleRow
{
    const char *name;
    bool received;
    const char *staleSql; // %1 header table, %2 item table
    TRebuiltInvoice invoice = TRebuiltInvoice::Domestic;
};

void PrintTo(const TStaleRow &row, std::ostream *os)
{
    *os << row.name;
}

const TStaleRow staleRows[] = {
    {"IssuedHeaderTotals", false, "UPDATE %1 SET ZaklDPHz = 1, DPHz = 1, Celkem = 5, CelkemVlastni = 5"},
    {"ReceivedHeaderTotals", true, "UPDATE %1 SET ZaklDPHs = 7, DPHs = 0, Celkem = 9, CelkemVlastni = 9"},
    {"IssuedItemVatAndRateLetter", false, "UPDATE %2 SET CelkemDPH = 3, ZakladDPH = 4, TypSazby = NULL"},
    {"ReceivedItemVatAndRateLetter", true, "UPDATE %2 SET CelkemDPH = 3, ZakladDPH = 4, TypSazby = 'S'"},
    {"ItemCount", false, "UPDATE %1 SET PocetPolozek = 0"},
    {"IssuedInEuro", false, "UPDATE %2 SET CelkemDPH = 3, ZakladDPH = 4, CelkemDPHC = 5, TypSazby = NULL",
     TRebuiltInvoice::Foreign},
    {"ReceivedInEuro", true, "UPDATE %1 SET ZaklDPHz = 1, DPHz = 1, Celkem = 5, CelkemVlastni = 5",
     TRebuiltInvoice::Foreign},
    {"IssuedWithAdvance", false, "UPDATE %1 SET Zalohy = 0, ZalohyVlastni = 0, Celkem = 5, CelkemVlastni = 5",
     TRebuiltInvoice::WithAdvance},
    // the advance's own base and VAT are kept by the rebuild: only the priced items go stale here
    {"ReceivedWithAdvance", true, "UPDATE %2 SET CelkemDPH = 3, ZakladDPH = 4, TypSazby = 'S' WHERE Zaloha = 0",
     TRebuiltInvoice::WithAdvance},
};

// The header of the invoice in euro at 25 Kč for one euro, shown again in its table.
void batchInEuro(TdmS &dm, const TBatchSide &side)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena = 'EUR'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Kurz, Mnozstvi, EMU) VALUES ('EUR', 'euro', 25, 1, ?)"),
               {false});
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = ?"), {true});
    dm.dmL().taFirma->Refresh();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Mena = 'EUR', Kurz = 25, KurzMn = 1").arg(QLatin1String(side.header)));
    TFTable &h = batchHeadersOf(dm, side);
    h.Refresh();
    ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
}

// A deducted advance of 50 at 21 % saved as the user saves it.
void addBatchAdvance(TdmS &dm, const TBatchSide &side)
{
    TFTable &items = side.received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    items.Append();
    items.FieldByName(QStringLiteral("Zaloha"))->SetAsBoolean(true);
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(-1);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(50);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
    items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QLatin1String(side.ucetMD));
    items.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QLatin1String(side.ucetDal));
    items.FieldByName(QStringLiteral("Druh"))->SetAsString(QLatin1String(side.druh));
    items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QLatin1String(side.typDph));
    items.Post();
}

class InvoiceRebuild : public StockProgram, public testing::WithParamInterface<TStaleRow>
{
};

} // namespace

// A recount gives a stale invoice what the saves of its items gave it: the header rebuilt equals the
// totals of its items, and its lines and receivable follow.
TEST_P(InvoiceRebuild, GivesTheHeaderTheTotalsOfItsItems)
{
    const TStaleRow &row = GetParam();
    const TBatchSide &side = row.received ? batchReceived : batchIssued;
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addBatchInvoice(dm, side, QStringLiteral("1"));
        if (row.invoice == TRebuiltInvoice::Foreign) {
            batchInEuro(dm, side);
            addBatchItem(dm, side, 2, 2, 21, QStringLiteral("JednCenaC"));
            addBatchItem(dm, side, 1, 4, 12, QStringLiteral("JednCenaC"));
        } else {
            addBatchItem(dm, side, 2, 50, 21);
            addBatchItem(dm, side, 1, 100, 12);
        }
        if (row.invoice == TRebuiltInvoice::WithAdvance)
            addBatchAdvance(dm, side);
        // what the user's saves stored: the state the pass must give the stale invoice again
        const QStringList saved = storedBatchInvoice(dm, side, QStringLiteral("1"));
        const QString advance = row.invoice == TRebuiltInvoice::WithAdvance ? QStringLiteral("\npoložka Z -50 ")
                                                                            : QStringLiteral("\npoložka S 100 12 ");
        ASSERT_TRUE(saved.join(u'\n').contains(QStringLiteral("\npoložka S 100 12 ")) &&
                    saved.join(u'\n').contains(advance))
            << saved.join(u'\n').toStdString();
        dm.dbS()->ExecSQL(QString::fromLatin1(row.staleSql)
                              .replace(QStringLiteral("%1"), QLatin1String(side.header))
                              .replace(QStringLiteral("%2"), QLatin1String(side.items)));
        ASSERT_NE(storedBatchInvoice(dm, side, QStringLiteral("1")), saved);

        TBatchRun run;
        RecalcAndRepostInvoices(dm, run.item, true);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
        EXPECT_EQ(storedBatchInvoice(dm, side, QStringLiteral("1")), saved);
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceRebuild, testing::ValuesIn(staleRows),
                         [](const testing::TestParamInfo<TStaleRow> &info) { return std::string(info.param.name); });

namespace {

using InvoiceBatch = StockProgram;

// Three posted invoices whose stored totals, item VAT and journal lines no longer agree with their items;
// the state each one reaches when recounted and posted again (as its saves left it), and its state now.
struct TThreeInvoices
{
    QList<QStringList> before, done;
};

TThreeInvoices threeStaleInvoices(TdmS &dm)
{
    TThreeInvoices three;
    const QStringList numbers{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (const QString &cislo : numbers) {
        addBatchInvoice(dm, batchIssued, cislo);
        addBatchItem(dm, batchIssued, 1, 100, 21);
        three.done << storedBatchInvoice(dm, batchIssued, cislo);
    }
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET ZaklDPHz = 1, Celkem = 5, CelkemVlastni = 5"));
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFP SET CelkemDPH = 3, ZakladDPH = 4"));
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Celkem = Celkem + 1 WHERE DoklRada = 'FA'"));
    batchHeadersOf(dm, batchIssued).Refresh();
    for (const QString &cislo : numbers)
        three.before << storedBatchInvoice(dm, batchIssued, cislo);
    return three;
}

} // namespace

// A stop between two invoices undoes the run: every invoice stays exactly as it was, the one already
// recounted included, and no invoice loses its journal lines to a posting that never came.
TEST_F(InvoiceBatch, AStopLeavesEveryInvoiceAsItWas)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TThreeInvoices three = threeStaleInvoices(dm);
        ASSERT_NE(three.before[0], three.done[0]);
        ASSERT_GT(batchJournalLines(dm, QStringLiteral("2")), 0);

        TBatchRun run(2);
        RecalcAndRepostInvoices(dm, run.item, true);
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("1")), three.before[0]);
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("2")), three.before[1]);
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("3")), three.before[2]);
    });
}

// An invoice whose save fails half way (after its items and lines were written) ends the run, which is
// undone: every invoice stays as it was and the failing one is named.
TEST_F(InvoiceBatch, AFailingInvoiceStaysAsItWasAndIsNamed)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TThreeInvoices three = threeStaleInvoices(dm);
        dm.InvoiceSaveSteps.push_back({QStringLiteral("Rezervace"), [](TInvoiceSide, TDataSet &h, bool) {
                                           if (h.FieldByName(QStringLiteral("DoklSCislo"))->AsString() == u"2")
                                               throw Exception(QStringLiteral("rezervace nejde zapsat"));
                                       }});
        TBatchRun run;
        RecalcAndRepostInvoices(dm, run.item, true);
        dm.InvoiceSaveSteps.pop_back();
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("1")), three.before[0]);
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("2")), three.before[1]);
        EXPECT_EQ(storedBatchInvoice(dm, batchIssued, QStringLiteral("3")), three.before[2]);
        ASSERT_FALSE(run.errors.isEmpty());
        EXPECT_TRUE(run.errors.first().startsWith(QStringLiteral("Doklad: FA2"))) << run.errors.first().toStdString();
        EXPECT_EQ(dm.taVydaneFaktH->State(), dsBrowse);
    });
}

namespace {

// A pass over three invoices whose items were repriced after their posting, and the invoice whose save
// fails (none: the run is saved).
struct TTotalsRow
{
    const char *name;
    const char *failing;
};

void PrintTo(const TTotalsRow &row, std::ostream *os)
{
    *os << row.name;
}

const TTotalsRow totalsRows[] = {
    {"EveryInvoiceSaved", nullptr},
    {"TheFirstFails", "1"},
    {"TheLastFails", "3"},
};

class InvoiceBatchTotals : public StockProgram, public testing::WithParamInterface<TTotalsRow>
{
};

} // namespace

// The journal's running totals moved by the pass (gathered over it, an invoice's share dropped with
// its save) agree with a rebuild from the journal, whether the run is saved or undone.
TEST_P(InvoiceBatchTotals, AgreeWithTheJournalAfterThePass)
{
    const TTotalsRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        for (const QString &cislo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            addBatchInvoice(dm, batchIssued, cislo);
            addBatchItem(dm, batchIssued, 1, 100, 21);
        }
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFP SET JednCena = 150"));
        batchHeadersOf(dm, batchIssued).Refresh();
        const auto journal = [&] {
            return dm.dbS()->SelectValue(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklRada = 'FA'")).toDouble();
        };
        const double before = journal();
        if (row.failing)
            dm.InvoiceSaveSteps.push_back({QStringLiteral("Rezervace"), [&row](TInvoiceSide, TDataSet &h, bool) {
                                               if (h.FieldByName(QStringLiteral("DoklSCislo"))->AsString() ==
                                                   QLatin1String(row.failing))
                                                   throw Exception(QStringLiteral("rezervace nejde zapsat"));
                                           }});
        TBatchRun run;
        RecalcAndRepostInvoices(dm, run.item, true);
        if (row.failing)
            dm.InvoiceSaveSteps.pop_back();
        EXPECT_EQ(run.errors.isEmpty(), !row.failing) << run.errors.join(u'\n').toStdString();
        if (row.failing)
            EXPECT_NEAR(journal(), before, 1e-9);
        else
            EXPECT_GT(journal(), before + 1);
        const TPostingSettings &settings = dm.AccountingPosting()->Engine().Settings();
        EXPECT_EQ(CompareTotals(RebuiltTotals(*dm.dbS(), settings, false), StoredTotals(*dm.dbS())), QStringList());
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceBatchTotals, testing::ValuesIn(totalsRows),
                         [](const testing::TestParamInfo<TTotalsRow> &info) { return std::string(info.param.name); });

namespace {

// An invoice the batch must not post again: its journal lines stay as they are (none for a type that is
// never posted).
struct TKeptRow
{
    const char *name;
    const char *typDokladu;
    const char *uctovano; // set after the save
    bool repost;          // the option "znovu zaúčtovat"
};

void PrintTo(const TKeptRow &row, std::ostream *os)
{
    *os << row.name;
}

const TKeptRow keptRows[] = {
    {"Proforma", "P", nullptr, true},
    {"AdvanceInvoice", "Z", nullptr, true},
    {"LinesChangedByHand", "F", "R", true},
    {"LinesMarkedM", "F", "M", true},
    {"OptionOff", "F", nullptr, false},
};

class InvoiceBatchKeeps : public StockProgram, public testing::WithParamInterface<TKeptRow>
{
};

} // namespace

TEST_P(InvoiceBatchKeeps, TheJournalLinesOfTheInvoice)
{
    const TKeptRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addBatchInvoice(dm, batchIssued, QStringLiteral("1"), row.typDokladu);
        addBatchItem(dm, batchIssued, 1, 80, 21);
        if (row.uctovano)
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET Uctovano = ?"), {QString::fromLatin1(row.uctovano)});
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFP SET JednCena = 100"));
        dm.taVydaneFaktH->Refresh();
        const auto journal = [&] {
            return storedBatchInvoice(dm, batchIssued, QStringLiteral("1")).filter(QStringLiteral("deník"));
        };
        const QStringList lines = journal();
        ASSERT_EQ(lines.isEmpty(), QByteArray(row.typDokladu) != "F");

        TBatchRun run;
        RecalcAndRepostInvoices(dm, run.item, row.repost);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
        EXPECT_EQ(journal(), lines);
        // the totals are recounted all the same
        EXPECT_NEAR(dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SVFH")).toDouble(), 121, 1e-9);
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceBatchKeeps, testing::ValuesIn(keptRows),
                         [](const testing::TestParamInfo<TKeptRow> &info) { return std::string(info.param.name); });
