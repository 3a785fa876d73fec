/*
 * Tests the generation of issued invoices from existing ones, first two pure helpers (variable
 * symbol and target type) and then whole runs against a company database. The database tests write
 * a target series and source invoices with plain SQL, refresh the datasets, call
 * GenerateIssuedInvoices and read the stored rows back with SELECTs. Sources are named by their
 * DokladS value, such as FV1, and the result lists the created documents and the failures
 * separately. Each fixture's numbers are chosen so that the expected totals, dates and document
 * numbers can be worked out by hand.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/generation/InvoiceGeneration.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using InvoiceGeneration = StockProgram;

// The issued invoice FV<cislo> of the type with one line of 2 pieces at 500 and 21 % VAT.
void genSourceInvoice(TdmS &dm, const char *cislo, const char *typ)
{
    TDatabase &db = *dm.dbS();
    const QString c = QString::fromLatin1(cislo);
    // The header totals must agree with the single line inserted below: 2 x 500 = 1000 base, 21 %
    // of that is 210 VAT, and 1210 in total. The number is stored as passed, without padding, so
    // "1" gives DokladS FV1. All three dates are 2 March 2026, which lets the tests tell a copied
    // date from a newly set one.
    db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, Kurz, KurzMn, "
                              "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Firma, FirmaNazev, Ukonceno, "
                              "ZaklDPHz, DPHz, Celkem, CelkemVlastni) VALUES ('FV', ?, ?, 'VF', ?, ?, ?, ?, 21, 12, "
                              "-2, -2, ?, 1, 1, 'B', 1, 'U', 'N', 'ABC', 'ABC s.r.o.', 0, 1000, 210, 1210, 1210)"),
               {c, QString(QStringLiteral("FV") + c), QString::fromLatin1(typ), QDate(2026, 3, 2), QDate(2026, 3, 2),
                QDate(2026, 3, 2), GetFirmaMena(dm)});
    db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, Text, Mnozstvi, ZaklJednVJedn, JednCena, "
                              "SazbaDPH, ZakladDPH, CelkemDPH) VALUES ('FV', ?, 1, 'Práce', 2, 1, 500, 21, 1000, 210)"),
               {c});
}

// Replaces the series row, so a series with the same Rada already in the company cannot affect the
// numbering or clash with the insert.
void genSeries(TdmS &dm, const char *rada, const char *typ)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {QString::fromLatin1(rada)});
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                              "VALUES (?, 'Generované', 'VF', ?, '', '0001')"),
               {QString::fromLatin1(rada), QString::fromLatin1(typ)});
    // The row was written by SQL past the dataset, so taDoklRady has to be reread before
    // generation can find the series through it.
    dm.dmL().taDoklRady->Refresh();
}

// Reads one value straight from the database, so the checks see what was really stored and not
// what a dataset holds in memory.
QVariant genValue(TdmS &dm, const QString &sql, const QVariantList &params = {})
{
    return dm.dbS()->SelectValue(sql, params);
}

} // namespace

// Letters and leading zeros go, but zeros after the first nonzero digit stay: 0012A7 becomes 127,
// while 1020 is unchanged.
TEST(InvoiceGenerationNumbers, TheVariableSymbolIsTheNumbersDigits)
{
    const struct
    {
        const char *Name, *Cislo, *VarSym;
    } rows[] = {
        {"leading zeros dropped", "0007", "7"},
        {"a letter dropped after the zeros", "0012A7", "127"},
        {"a first number", "0001", "1"},
        {"inner zeros kept", "1020", "1020"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(GeneratedVarSym(QString::fromLatin1(row.Cislo)), QString::fromLatin1(row.VarSym));
    }
}

// An empty target means that nothing can be generated from that type; QString compares null and
// empty as equal, so either result passes.
TEST(InvoiceGenerationNumbers, TheTargetTypeFollowsTheSource)
{
    const struct
    {
        const char *Name, *Typ, *Target;
    } rows[] = {
        {"an advance invoice makes a final invoice", "Z", "F"},
        {"a pro-forma invoice makes a final invoice", "P", "F"},
        {"an invoice makes a credit note", "F", "D"},
        {"a credit note makes nothing", "D", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(GeneratedInvoiceType(QString::fromLatin1(row.Typ)), QString::fromLatin1(row.Target));
    }
}

// A credit note from an invoice: header totals and VAT, item quantities and VAT negated, unit prices
// kept, the two invoices naming each other and the credit note's receivable written; the invoice is not
// turned into a second credit note.
TEST_F(InvoiceGeneration, ACreditNoteNegatesTheInvoiceOnce)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        genSeries(dm, "DV", "D");
        genSourceInvoice(dm, "1", "F");
        dm.taVydaneFaktH->Refresh();

        const TGeneratedInvoices first =
            GenerateIssuedInvoices(dm, {QStringLiteral("FV1")}, QStringLiteral("DV"), QStringLiteral("D"), QDate(2026, 4, 10));
        // Failures are checked first so that their text is printed when generation goes wrong. A
        // failed ASSERT returns only from this lambda, not from the whole test body.
        ASSERT_EQ(first.Failures, QStringList());
        ASSERT_EQ(first.Created, QStringList{QStringLiteral("DV0001")});
        // A column name cannot be bound as a query parameter, so it is put into the SQL text; pass
        // only literal names.
        const auto h = [&dm](const char *column) {
            return genValue(dm, QStringLiteral("SELECT %1 FROM SVFH WHERE DokladS = 'DV0001'").arg(QLatin1String(column)));
        };
        EXPECT_EQ(h("TypDokladu").toString(), QStringLiteral("D"));
        EXPECT_EQ(h("VarSym").toString(), QStringLiteral("1"));
        EXPECT_EQ(h("SouvisejiciDoklad").toString(), QStringLiteral("FV1"));
        // The source was stored with N, so P shows that this field is set by the generation and
        // not copied.
        EXPECT_EQ(h("ZpusobUctovani").toString(), QStringLiteral("P"));
        EXPECT_EQ(h("KdyVyhotUD").toDate(), QDate(2026, 4, 10));
        EXPECT_NEAR(h("ZaklDPHz").toDouble(), -1000, 0.001);
        EXPECT_NEAR(h("DPHz").toDouble(), -210, 0.001);
        EXPECT_NEAR(h("Celkem").toDouble(), -1210, 0.001);
        // The minus sign is carried by the quantity alone: -2 x 500 = -1000 matches the negated
        // base, whereas negating the price too would turn the line positive again.
        EXPECT_DOUBLE_EQ(genValue(dm, QStringLiteral("SELECT Mnozstvi FROM SVFP WHERE DoklSRada = 'DV'")).toDouble(), -2);
        EXPECT_DOUBLE_EQ(genValue(dm, QStringLiteral("SELECT JednCena FROM SVFP WHERE DoklSRada = 'DV'")).toDouble(), 500);
        EXPECT_NEAR(genValue(dm, QStringLiteral("SELECT CelkemDPH FROM SVFP WHERE DoklSRada = 'DV'")).toDouble(), -210,
                    0.001);
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT SouvisejiciDoklad FROM SVFH WHERE DokladS = 'FV1'")).toString(),
                  QStringLiteral("DV0001"));
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = 'DV' AND DoklSCislo = '0001'"))
                      .toInt(),
                  1);

        // the copy has keys of its own: another item can be added to it, and it shares no stock key
        EXPECT_NE(genValue(dm, QStringLiteral("SELECT KlicSklad FROM SVFP WHERE DoklSRada = 'DV'")),
                  genValue(dm, QStringLiteral("SELECT KlicSklad FROM SVFP WHERE DoklSRada = 'FV'")));
        // The header dataset is placed on the credit note before an item is appended; the count of
        // two DV lines below confirms that the new item landed there.
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("DV0001")));
        TFTable &items = *dm.taVydaneFaktP;
        items.Append();
        items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Doprava"));
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(-1);
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
        EXPECT_NO_THROW(items.Post());
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'DV'")).toInt(), 2);
        // EXPECT_NO_THROW lets the test go on after a failed Post, which could leave the record in
        // edit; cancelling it keeps the second run from starting with a pending item.
        if (items.State() != dsBrowse)
            items.Cancel();

        // The date differs from the first run, so the refusal cannot depend on an identical
        // request. It is reported in Failures, and the counts stay at one header and two items,
        // the copied one and the one added above.
        const TGeneratedInvoices again =
            GenerateIssuedInvoices(dm, {QStringLiteral("FV1")}, QStringLiteral("DV"), QStringLiteral("D"), QDate(2026, 4, 11));
        EXPECT_EQ(again.Created, QStringList());
        ASSERT_EQ(again.Failures.size(), 1);
        EXPECT_TRUE(again.Failures.at(0).contains(QStringLiteral("už byla převedena"))) << again.Failures.at(0).toStdString();
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFH WHERE DoklSRada = 'DV'")).toInt(), 1);
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'DV'")).toInt(), 2);
    });
}

// Two paid advance invoices become two final invoices numbered one after the other from the series'
// highest number, each with its advance as a deducted item and supplied on its last payment's date.
TEST_F(InvoiceGeneration, AdvanceInvoicesBecomeFinalInvoices)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        genSeries(dm, "KF", "F");
        TDatabase &db = *dm.dbS();
        // The series row says 0001, but this existing 0041 is higher, so the next numbers must be
        // 0042 and 0043.
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu) VALUES ('KF', '0041', "
                                  "'KF0041', 'F')"));
        genSourceInvoice(dm, "1", "Z");
        genSourceInvoice(dm, "2", "Z");
        // Only FV1 gets a payment row here, for the full 1210 on 20 March; FV2 has none, which
        // covers the other way of choosing the supply date.
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Uhrazeno, "
                                  "DatumPoslUhrady) VALUES ('FV', '1', 'FV1', 'Z', 'P', 1210, ?)"),
                   {QDate(2026, 3, 20)});
        dm.taVydaneFaktH->Refresh();

        const TGeneratedInvoices made = GenerateIssuedInvoices(dm, {QStringLiteral("FV1"), QStringLiteral("FV2")},
                                                               QStringLiteral("KF"), QStringLiteral("F"),
                                                               QDate(2026, 4, 10));
        ASSERT_EQ(made.Failures, QStringList());
        // The order matters: numbers are given out in the order in which the sources were passed.
        EXPECT_EQ(made.Created, (QStringList{QStringLiteral("KF0042"), QStringLiteral("KF0043")}));
        // 20 March is the payment date, distinct from both the source's 2 March and the requested
        // 10 April.
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT KdyUskutUP FROM SVFH WHERE DokladS = 'KF0042'")).toDate(),
                  QDate(2026, 3, 20));
        // With no payment row for FV2, the date passed to the call is used.
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT KdyUskutUP FROM SVFH WHERE DokladS = 'KF0043'")).toDate(),
                  QDate(2026, 4, 10));
        // Zaloha = 1 picks out the deduction line from the copied items; its text names the source
        // by its bare number, 1, without the series.
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT Text FROM SVFP WHERE DoklSRada = 'KF' AND DoklSCislo = '0042' AND "
                                              "Zaloha = 1"))
                      .toString(),
                  QStringLiteral("Zaplacená záloha (zál. faktura 1)"));
        EXPECT_NEAR(genValue(dm, QStringLiteral("SELECT Zalohy FROM SVFH WHERE DokladS = 'KF0042'")).toDouble(), 1210,
                    0.001);
        // Checking the second source proves that each invoice is linked to its own result and not
        // to the first one of the batch.
        EXPECT_EQ(genValue(dm, QStringLiteral("SELECT SouvisejiciDoklad FROM SVFH WHERE DokladS = 'FV2'")).toString(),
                  QStringLiteral("KF0043"));
    });
}
