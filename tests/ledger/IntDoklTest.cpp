/*
 * Types internal documents and their items into the tables taIntDokl and taIntDoklSD as a user
 * would, then reads the database to see what the saves did to the journal CDENIK, the chart
 * LROZVRH and the paid records in CPZ. A header is filled by newDoc and posted; a summary document
 * is then located again and gets items, whose saves through the rules object recompute the header.
 * Tests of refusals take a snapshot of the tables before the step and compare it afterwards.
 * IntDoklChecks removes the typed-value checks and calls the record checks directly on unsaved
 * records. An item under change holds its header in edit, so pending items are cancelled before
 * the document.
 */
#include "AgendaFixture.h"

#include "ledger/DataModL.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/IntDoklSD.h"
#include "ledger/PZPicker.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>

#include <functional>

namespace {

// The day of issue in these tests and the date expected back as last payment, posting date and VAT
// date. It lies inside the VAT period of 2026 set by the closed-period test.
const QDate kDay(2026, 3, 2);

// Internal documents with the program's posting engine behind them, on a double-entry company whose
// opening-balance kind is "PS"; series "ID" in the own currency, "IE" in euros.
class IntDokl : public AgendaFixture
{
protected:
    // The base comes first, as it supplies dmC and the database. The rest is shared ground for all
    // tests here: two series, a small chart, four posting kinds and one rate for the euro.
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("IE"), QStringLiteral("ID"), QStringLiteral("0001"));
        // Only IE is changed; documents in ID come out in CZK. The currency belongs to the series,
        // so a test picks it by the first two letters of the designation.
        db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'IE'"));
        // 311 and 602 stand beside 311000 and 602000 on purpose: an account with analytic accounts
        // below it is refused in posting, and one check needs such an account. 999000 must stay
        // out of the list, as two tests use it as an unknown account.
        addAccounts({"311", "311000", "602", "602000", "501000", "321000", "343000"});
        kind(QStringLiteral("VYN"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        kind(QStringLiteral("NAK"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("321000"));
        // A kind without a direction, for the case where a credit note has nothing to turn around.
        kind(QStringLiteral("BEZ"), QString(), QStringLiteral("311000"), QStringLiteral("602000"));
        kind(QStringLiteral("PS"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        // One euro is 25.50 crowns: the rate is given for Mnozstvi units, here 1.
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), 25.5},
                                           {QStringLiteral("Mnozstvi"), 1}});
        // Both are taken as addresses of objects that dmC hands out by reference, so the fixture
        // does not delete them.
        rules = &dmC->IntDokl();
        items = &dmC->IntDoklSD();
    }
    void TearDown() override
    {
        // A test that failed midway may leave a record in edit. Items go first because an item
        // being changed keeps its header in edit.
        cancelPending({dmC->taIntDoklSD, dmC->taIntDokl});
        // The data module must let go of the form before the base TearDown runs, or it could be
        // left with a pointer to a form that is gone.
        if (form)
            dmC->SetAgendaForm(doc(), nullptr);
        AgendaFixture::TearDown();
    }

    TFTable &doc() { return *dmC->taIntDokl; }
    TFTable &sd() { return *dmC->taIntDoklSD; }
    TField &f(const char *name) { return *doc().FieldByName(name); }
    TField &item(const char *name) { return *sd().FieldByName(name); }
    // A posting kind named "Druh " and its code.
    void kind(const QString &druh, const QString &smer, const QString &md, const QString &d)
    {
        addKind(druh, smer, md, d, QStringLiteral("Druh ") + druh);
    }

    // A new document as a user types it: designation, date, mode, kind, the amount in the own currency.
    void newDoc(const QString &doklad, const QString &druh, double castka, const QString &mode = QStringLiteral("A"))
    {
        // Leaves the document unsaved, so the caller has to Post or Cancel it before the next
        // Append.
        doc().Append();
        // The designation is a series of two letters followed by a number. It is set first because
        // the series brings the currency and its rate, which the amounts depend on.
        f("Doklad").SetAsString(doklad);
        f("KdyVystaveno").SetValue(kDay);
        f("ZpusobUctovani").SetAsString(mode);
        f("Druh").SetAsString(druh);
        // Zero means that no amount is typed at all, which differs from typing 0: taking data over
        // from a paid record fills the amount if none was entered.
        if (castka != 0)
            f("CastkaVlastni").SetAsFloat(castka);
    }
    void locate(const QString &rada, const QString &cislo) { AgendaFixture::locate(doc(), rada, cislo); }
    // A saved summary document whose items post themselves, as the current document.
    void summaryDoc(const QString &doklad = QStringLiteral("ID0001"))
    {
        // Mode S with no amount: the header's sums come later from its items.
        newDoc(doklad, QStringLiteral("VYN"), 0, QStringLiteral("S"));
        doc().Post();
        // ID0001 is split into ID and 0001. The search makes sure the document just saved is the
        // current one, since the items appended next belong to the current header.
        locate(doklad.left(2), doklad.mid(2));
    }
    // Fills an item that can be posted and saves it through the rules object. The callback runs
    // after the usual fields and before the save, so it can add a VAT part or a paid record, or
    // replace a value set here. The amount is in the own currency.
    void addItem(double castka, const std::function<void()> &more = {})
    {
        sd().Append();
        item("UcetMD").SetAsString(QStringLiteral("311000"));
        item("UcetD").SetAsString(QStringLiteral("602000"));
        item("SmerPlatby").SetAsString(QStringLiteral("P"));
        item("CastkaVlastni").SetAsFloat(castka);
        if (more)
            more();
        items->Save();
    }
    // Reads the stored value by SQL, so it shows what was saved and not what a dataset holds.
    // There is no condition in the query, so it suits tests with one document; a null counts as 0.
    // The column name is put into the text, so it has to be a plain literal.
    double header(const char *column)
    {
        return value(QStringLiteral("SELECT COALESCE(%1, 0) FROM CINTDOKL").arg(QString::fromLatin1(column)))
            .toDouble();
    }
    // Counts the whole journal, not the lines of one document; tests with several documents have
    // to allow for that.
    int lines() { return value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")).toInt(); }
    double journal() { return value(QStringLiteral("SELECT COALESCE(SUM(Celkem), 0) FROM CDENIK")).toDouble(); }
    // The tables a save can touch: documents, items, series, journal, chart and paid records. Two
    // equal lists mean that a refused or cancelled step left nothing behind in them.
    QStringList state() { return snapshot({"CINTDOKL", "CINTDOKLSD", "LDOKLADY", "CDENIK", "LROZVRH", "CPZ"}); }
    // A receivable (P) or payable (V) of 1000.00 in the given currency, with its work-table row.
    void pz(const QString &dokladS, const QString &smer, const QString &mena = {},
            const QString &typ = QStringLiteral("F"))
    {
        // The series FV is added with the first record, as a test may call this twice, for FV001
        // and FV002.
        if (value(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'FV'")).toInt() == 0)
            addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("001"));
        // No currency is stored as null, not as an empty string; the tests use it for a record in
        // the own currency.
        const QVariant m = mena.isEmpty() ? QVariant() : QVariant(mena);
        // The total is 1000 in both currencies and nothing is paid yet, so the paid amounts read
        // later come from the documents alone. The checks of Firma and Text expect ALFA and
        // Faktura from here.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, "
                                    "Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, Text, Firma) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 1000, 1000, 0, 0, 'Faktura', 'ALFA')"),
                     {dokladS.left(2), dokladS.mid(2), dokladS, typ, smer, m});
        db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, ?, ?)"),
                     {dokladS.left(2), dokladS.mid(2), smer, m});
    }
    // Reads one record by its full designation, such as FV001; a null amount counts as 0.
    double paid(const char *column, const QString &dokladS = QStringLiteral("FV001"))
    {
        return db()
            .SelectValue(
                QStringLiteral("SELECT COALESCE(%1, 0) FROM CPZ WHERE DokladS = ?").arg(QString::fromLatin1(column)),
                {dokladS})
            .toDouble();
    }

    // Null until SetUp has run; both belong to the data module.
    TIntDoklRules *rules = nullptr;
    TIntDoklSDRules *items = nullptr;
};

// --- foreign currency

const CurrencyRow kCurrency[] = {
    {"100 EUR at 25.50", 25.5, 1, 100, 2550},
    {"10 EUR at 25.148, rounded to the haléř", 25.148, 1, 10, 251.48},
    {"a rate per 100 units", 7.5, 100, 1000, 75},
};

// The own amount is the foreign one times the rate, divided by the units the rate is for: 10 ×
// 25.148 = 251.48, and 1000 × 7.5 / 100 = 75. The journal gets the own amount.
TEST_F(IntDokl, ADocumentInAForeignCurrencyIsConvertedPostedInTheOwnOne)
{
    for (const CurrencyRow &row : kCurrency) {
        SCOPED_TRACE(row.name);
        // The rate is changed before the document is opened, because the document takes it over
        // with its series.
        db().ExecSQL(QStringLiteral("UPDATE LMENY SET Kurz = ?, Mnozstvi = ? WHERE Mena = 'EUR'"),
                     {row.kurz, row.mnozstvi});
        newDoc(QStringLiteral("IE0001"), QStringLiteral("VYN"), 0);
        EXPECT_EQ(f("Mena").AsString(), QStringLiteral("EUR")) << "the series' currency";
        EXPECT_DOUBLE_EQ(f("Kurz").AsFloat(), row.kurz);
        EXPECT_EQ(f("KurzMn").AsInteger(), row.mnozstvi);
        f("Castka").SetAsFloat(row.castka);
        EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), row.vlastni);
        EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), row.castka) << "the own amount leaves the foreign one";
        doc().Post();
        EXPECT_DOUBLE_EQ(journal(), row.vlastni);
        EXPECT_EQ(value(QStringLiteral("SELECT Agenda FROM CDENIK")).toString(), QStringLiteral("ID"));
        expectChartMatchesJournal();
        // The document is deleted at the end of each pass, so the next can use IE0001 again and
        // the journal sum starts from 0.
        locate(QStringLiteral("IE"), QStringLiteral("0001"));
        doc().Delete();
        EXPECT_EQ(lines(), 0);
    }
}

// The link works one way here. Typing 500 as the own amount fills Castka with 500, but changing
// Castka to 700 afterwards leaves the own amount at 500, unlike a euro document, where Castka
// drives the conversion.
TEST_F(IntDokl, InTheOwnCurrencyTheOwnAmountIsTheAmount)
{
    newDoc(QStringLiteral("ID0001"), QStringLiteral("VYN"), 500);
    EXPECT_EQ(f("Mena").AsString(), QStringLiteral("CZK"));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 500.0);
    f("Castka").SetAsFloat(700);
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 500.0) << "the amount alone converts nothing";
}

// --- the posting kind and credit notes

struct KindRow
{
    // Shown by SCOPED_TRACE to tell which row failed.
    const char *name;
    // D makes the document a credit note; the empty string stands for an ordinary one.
    const char *typDokladuS;
    const char *druh;
    // The values expected after the kind is typed: direction, debit account, credit account.
    const char *smer, *md, *d;
};

// With D, the direction P turns into V and V into P, and the accounts change places: VYN with
// 311000/602000 gives 602000/311000. BEZ has no direction to turn, and its credit note ends up as
// P.
const KindRow kKinds[] = {
    {"a receipt kind: its direction and accounts", "", "VYN", "P", "311000", "602000"},
    {"an expense kind", "", "NAK", "V", "501000", "321000"},
    {"a credit note turns the direction and swaps the accounts", "D", "VYN", "V", "602000", "311000"},
    {"a credit note of an expense kind", "D", "NAK", "P", "321000", "501000"},
    {"a credit note under a kind without a direction pays in", "D", "BEZ", "P", "602000", "311000"},
};

TEST_F(IntDokl, ThePostingKindSetsDirectionAndAccountsSwappedForACreditNote)
{
    for (const KindRow &row : kKinds) {
        SCOPED_TRACE(row.name);
        doc().Append();
        f("Doklad").SetAsString(QStringLiteral("ID0001"));
        // The type is set before the kind, because the kind's direction and accounts are worked
        // out when Druh is typed. The test covers this order alone.
        f("TypDokladuS").SetAsString(QString::fromLatin1(row.typDokladuS));
        f("Druh").SetAsString(QString::fromLatin1(row.druh));
        EXPECT_EQ(f("SmerPlatby").AsString(), QString::fromLatin1(row.smer));
        EXPECT_EQ(f("UcetMD").AsString(), QString::fromLatin1(row.md));
        EXPECT_EQ(f("UcetD").AsString(), QString::fromLatin1(row.d));
        // Nothing is saved, so the same designation serves every row.
        doc().Cancel();
    }
}

TEST_F(IntDokl, TheOpeningBalanceKindNamesTheDocument)
{
    newDoc(QStringLiteral("ID0001"), QStringLiteral("PS"), 100);
    // The fixture names each kind "Druh " and its code, and typing the kind is enough to fill the
    // text; no save is needed.
    EXPECT_EQ(f("Text").AsString(), QStringLiteral("Druh PS"));
}

TEST_F(IntDokl, ACreditNotePostsWithTheSwappedAccounts)
{
    doc().Append();
    f("Doklad").SetAsString(QStringLiteral("ID0001"));
    f("KdyVystaveno").SetValue(kDay);
    f("TypDokladuS").SetAsString(QStringLiteral("D"));
    f("Druh").SetAsString(QStringLiteral("VYN"));
    f("CastkaVlastni").SetAsFloat(300);
    doc().Post();
    // The query has no condition and relies on the document giving a single journal line. A slash
    // between the accounts lets one comparison cover both sides.
    EXPECT_EQ(value(QStringLiteral("SELECT UcetMD || '/' || UcetD FROM CDENIK")).toString(),
              QStringLiteral("602000/311000"));
    // The turnover of 300 lands on the debit side of 602000, the kind's credit account, so the
    // swap reached the chart as well as the journal.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ObratMD FROM LROZVRH WHERE Ucet = '602000'")).toDouble(), 300.0);
    expectChartMatchesJournal();
}

// --- the paid receivable or payable

struct PaidRow
{
    const char *name;
    const char *smerPZ;
    // Empty for a record in the own currency.
    const char *menaPZ;
    const char *mena; // of the document: its series
    double castka, vlastni;
    double uhrazeno, uhrazVlastni; // of the record afterwards
};

// Direction sets the sign and currency decides which columns move. A receipt of 100 against a
// payable gives -100. Crowns paid on a euro record leave Uhrazeno at 0 and put 100 in
// UhrazVlastni; 10 euros on it move both, by 10 and by 10 × 25.5 = 255.
const PaidRow kPaid[] = {
    {"a receipt paying a receivable in the own currency", "P", "", "ID", 100, 100, 100, 100},
    {"a receipt against a payable takes its amounts back", "V", "", "ID", 100, 100, -100, -100},
    {"a receivable in euros paid in crowns: only the own amount moves", "P", "EUR", "ID", 100, 100, 0, 100},
    {"a receivable in euros paid in euros: both move", "P", "EUR", "IE", 10, 255, 10, 255},
};

TEST_F(IntDokl, ThePaidAmountsOfThePaidRecordFollowTheDocument)
{
    for (const PaidRow &row : kPaid) {
        SCOPED_TRACE(row.name);
        // Each pass starts from a fresh unpaid record; both tables are emptied because pz writes a
        // row to each.
        db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        db().ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
        pz(QStringLiteral("FV001"), QString::fromLatin1(row.smerPZ), QString::fromLatin1(row.menaPZ));
        newDoc(QString::fromLatin1(row.mena) + QStringLiteral("0001"), QStringLiteral("VYN"), 0);
        f("Castka").SetAsFloat(row.castka);
        // Both amounts are typed, since in the own currency Castka alone does not set the own
        // amount.
        f("CastkaVlastni").SetAsFloat(row.vlastni);
        // The paid record is named by series and number, not through DokladS, which would start
        // the question about taking its data over; no answer is set up here.
        f("DoklSRada").SetAsString(QStringLiteral("FV"));
        f("DoklSCislo").SetAsString(QStringLiteral("001"));
        doc().Post();
        EXPECT_DOUBLE_EQ(paid("Uhrazeno"), row.uhrazeno);
        EXPECT_DOUBLE_EQ(paid("UhrazVlastni"), row.uhrazVlastni);
        EXPECT_EQ(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).toDate(), kDay);
        locate(QString::fromLatin1(row.mena), QStringLiteral("0001"));
        // Deleting the document has to take its payment back with the same sign, so both columns
        // return to 0 even in the row where they had gone negative.
        doc().Delete();
        EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 0.0);
        EXPECT_DOUBLE_EQ(paid("UhrazVlastni"), 0.0);
        EXPECT_TRUE(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).isNull())
            << "the record left loses its date";
        expectChartMatchesJournal();
    }
}

// Changing only the number re-targets the payment: the save takes 400 off FV001, which also loses
// its date of last payment, and adds 400 to FV002. The old link has to be undone with the old
// values, or both records would count as paid.
TEST_F(IntDokl, APaymentMovedToAnotherRecordLeavesTheFirst)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    pz(QStringLiteral("FV002"), QStringLiteral("P"));
    newDoc(QStringLiteral("ID0001"), QStringLiteral("VYN"), 400);
    f("DoklSRada").SetAsString(QStringLiteral("FV"));
    f("DoklSCislo").SetAsString(QStringLiteral("001"));
    doc().Post();
    locate(QStringLiteral("ID"), QStringLiteral("0001"));
    doc().Edit();
    f("DoklSCislo").SetAsString(QStringLiteral("002"));
    doc().Post();
    EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 0.0);
    EXPECT_TRUE(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ WHERE DokladS = 'FV001'")).isNull());
    EXPECT_DOUBLE_EQ(paid("Uhrazeno", QStringLiteral("FV002")), 400.0);
    // 400 of 1000 is paid, and the state of a partly paid record is C.
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ WHERE DokladS = 'FV002'")).toString(),
              QStringLiteral("C"));
}

// --- the paid document chosen by designation

TEST_F(IntDokl, ThePaidDocumentTakesItsDataOverWhenTheUserAgrees)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    // Of 1000, 250 is already paid, so the amount offered is 750 and not the full total.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 250, UhrazVlastni = 250, Stredisko = 'S1'"));
    struct TakeRow
    {
        const char *name;
        bool agree;
        // Decides two things: whether the question offers the amount, and whether the amount
        // survives the takeover. With 100 typed it stays 100, with 0 it becomes 750.
        double castka; // typed before
        const char *text;
        double afterwards;
    };
    const TakeRow rows[] = {
        {"taken over with the remaining amount", true, 0, "Faktura", 750},
        {"a typed amount stays", true, 100, "Faktura", 100},
        {"refused: nothing taken", false, 0, "", 0},
    };
    for (const TakeRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The hook stands in for the question box and is shared by the program, not held by the
        // fixture. It refers to the loop's row, so it has to be set again in each pass.
        TPZPickerServices::AskTakeOver = [&](TdmC &, const QString &dokladS, bool showAmount, bool &takeData,
                                             QVariantList &) {
            EXPECT_EQ(dokladS, QStringLiteral("FV001"));
            EXPECT_EQ(showAmount, row.castka == 0);
            // The answer is given twice, as the result and in takeData; in the refused row both
            // are false.
            takeData = row.agree;
            return row.agree;
        };
        // The kind is left empty, so text and amount cannot come from a posting kind and must come
        // from the record.
        newDoc(QStringLiteral("ID0001"), QString(), row.castka);
        f("DokladS").SetAsString(QStringLiteral("FV001"));
        // Series, number, type and pairing symbol are filled even when the user refuses; refusal
        // concerns the text, the centre and the amount.
        EXPECT_EQ(f("DoklSRada").AsString(), QStringLiteral("FV"));
        EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("001"));
        EXPECT_EQ(f("TypDokladuS").AsString(), QStringLiteral("F"));
        EXPECT_EQ(f("Text").AsString(), QString::fromLatin1(row.text));
        EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), row.afterwards);
        EXPECT_EQ(f("Stredisko").AsString(), row.agree ? QStringLiteral("S1") : QString());
        EXPECT_EQ(f("ParZnak").AsString(), QStringLiteral("FV001")) << "the designation pairs the lines";
        doc().Cancel();
    }
}

TEST_F(IntDokl, APaidOrCancelledRecordIsNamedInAWarning)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 1000, Stornovano = 1"));
    // The assignment sets takeData and its value is returned, so both say yes.
    TPZPickerServices::AskTakeOver = [](TdmC &, const QString &, bool, bool &takeData, QVariantList &) {
        return takeData = true;
    };
    newDoc(QStringLiteral("ID0001"), QString(), 0);
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    // The two last boxes are read from the end, which needs at least two of them; earlier boxes do
    // not matter. The cancelled state is reported before the paid one.
    ASSERT_GE(messages->Asked().size(), 2u);
    const auto &asked = messages->Asked();
    EXPECT_EQ(asked[asked.size() - 2].Text, QStringLiteral("Upozornění: uhrazovaný doklad FV001 je stornován."));
    EXPECT_EQ(asked.back().Text, QStringLiteral("Upozornění: uhrazovaný doklad FV001 je již uhrazen."));
    // The record is paid in full, 1000 of 1000, so the remaining amount is 0.
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 0.0) << "a paid record gives no amount";
}

// --- summary documents: the header recomputed from its items

TEST_F(IntDokl, TheHeaderIsRecomputedFromItsItems)
{
    summaryDoc();
    struct ItemRow
    {
        const char *name;
        // Used by the added rows; the deleting rows leave this, the VAT flag and the base at
        // values that are not read.
        double castka;
        bool vat;
        double header;
        int count;
        double zaklad; // the header's standard base
        int lines;     // base and VAT lines of the items
    };
    // The header sums up: 100 + 121 = 221. The first item posts one line; the second posts its
    // base and its VAT on separate lines, which makes 3 in all.
    const ItemRow added[] = {
        {"first item of 100.00", 100, false, 100, 1, 0, 1},
        {"second item of 121.00 with VAT", 121, true, 221, 2, 100, 3},
    };
    // The VAT type has to be stored before an item names it. Account 343000 takes the VAT line, so
    // it must be in the chart.
    storeRow(QStringLiteral("LSDPH"), {{QStringLiteral("TypDPH"), QStringLiteral("U21")},
                                       {QStringLiteral("Plneni"), QStringLiteral("U")},
                                       {QStringLiteral("UcetDPHz"), QStringLiteral("343000")},
                                       {QStringLiteral("RadekZakladZ"), QStringLiteral("1")},
                                       {QStringLiteral("RadekDanZ"), QStringLiteral("1")}});
    for (const ItemRow &row : added) {
        SCOPED_TRACE(row.name);
        // Runs inside addItem before the save; an item without VAT returns at once.
        addItem(row.castka, [&] {
            if (!row.vat)
                return;
            // The VAT date comes first, since it switches the VAT flag on and brings the rate of
            // 21. The base of 100 then gives 21 of VAT, and the two make up the item's 121.
            item("DatumDPH").SetValue(kDay);
            EXPECT_TRUE(item("ZpracovatDPH").AsBoolean());
            EXPECT_DOUBLE_EQ(item("ESazbaDPHz").AsFloat(), 21.0);
            item("TypDPH").SetAsString(QStringLiteral("U21"));
            item("ZaklDPHz").SetAsFloat(100);
            EXPECT_DOUBLE_EQ(item("DPHz").AsFloat(), 21.0);
        });
        EXPECT_DOUBLE_EQ(header("Castka"), row.header);
        EXPECT_DOUBLE_EQ(header("CastkaVlastni"), row.header);
        EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM CINTDOKL")).toInt(), row.count);
        EXPECT_EQ(value(QStringLiteral("SELECT SlozenyDokl FROM CINTDOKL")).toInt(), 1);
        EXPECT_DOUBLE_EQ(header("ZaklDPHz"), row.zaklad);
        // The header gathers base and VAT but is not flagged for VAT processing itself, while the
        // item carrying the VAT is.
        EXPECT_EQ(value(QStringLiteral("SELECT ZpracovatDPH FROM CINTDOKL")).toInt(), 0);
        EXPECT_EQ(lines(), row.lines) << "the header in mode S posts nothing itself";
        expectChartMatchesJournal();
    }
    // Date, type and VAT of the one item with VAT have been carried up to the header.
    EXPECT_EQ(value(QStringLiteral("SELECT DatumDPH FROM CINTDOKL")).toDate(), kDay);
    EXPECT_EQ(value(QStringLiteral("SELECT TypDPH FROM CINTDOKL")).toString(), QStringLiteral("U21"));
    EXPECT_DOUBLE_EQ(header("DPHz"), 21.0);

    // The item with VAT was added last and goes first: the header falls from 221 to 100 and the
    // journal from three lines to one. With the other item gone, sum, count and lines are 0.
    const ItemRow removed[] = {{"the item with VAT deleted", 0, false, 100, 1, 0, 1},
                               {"the last item deleted", 0, false, 0, 0, 0, 0}};
    for (const ItemRow &row : removed) {
        SCOPED_TRACE(row.name);
        // The table is read again and moved to its last row, because the delete works on the
        // current item.
        sd().Refresh();
        sd().Last();
        items->Delete();
        EXPECT_DOUBLE_EQ(header("CastkaVlastni"), row.header);
        EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM CINTDOKL")).toInt(), row.count);
        EXPECT_EQ(value(QStringLiteral("SELECT SlozenyDokl FROM CINTDOKL")).toInt(), row.count > 0 ? 1 : 0);
        // No item left has a VAT date, so the header's is cleared; a stale one would still claim
        // VAT for the document.
        EXPECT_TRUE(value(QStringLiteral("SELECT DatumDPH FROM CINTDOKL")).isNull());
        EXPECT_EQ(lines(), row.lines);
        expectChartMatchesJournal();
    }
}

// The items are typed here by hand because addItem enters the own amount, while these need the
// euro amount converted. 10 and 20 euros give 255 and 510 crowns, so the header holds 30 in euros
// and 765 in crowns, equal to the journal.
TEST_F(IntDokl, AForeignHeaderSumsItsItemsInTheirCurrencyAndConverts)
{
    summaryDoc(QStringLiteral("IE0001"));
    for (double castka : {10.0, 20.0}) {
        sd().Append();
        // A new item starts with the currency and rate of its header, before anything is typed
        // into it.
        EXPECT_EQ(item("Mena").AsString(), QStringLiteral("EUR"));
        EXPECT_DOUBLE_EQ(item("Kurz").AsFloat(), 25.5);
        item("UcetMD").SetAsString(QStringLiteral("311000"));
        item("UcetD").SetAsString(QStringLiteral("602000"));
        item("SmerPlatby").SetAsString(QStringLiteral("P"));
        item("Castka").SetAsFloat(castka);
        EXPECT_DOUBLE_EQ(item("CastkaVlastni").AsFloat(), castka * 25.5);
        items->Save();
    }
    EXPECT_DOUBLE_EQ(header("Castka"), 30.0);
    EXPECT_DOUBLE_EQ(header("CastkaVlastni"), 765.0);
    EXPECT_DOUBLE_EQ(journal(), 765.0);
    expectChartMatchesJournal();
}

TEST_F(IntDokl, AnItemUnderAnAutomaticHeaderAsksToLeaveThePostingToTheItems)
{
    // Mode A is the default of newDoc, so the header would post itself; with posting items below
    // it the amount would be posted twice.
    newDoc(QStringLiteral("ID0001"), QStringLiteral("VYN"), 0);
    doc().Post();
    locate(QStringLiteral("ID"), QStringLiteral("0001"));
    sd().Append();
    EXPECT_TRUE(item("ZpusobUctovani").AsString().isEmpty()) << "only under a header in S";
    item("ZpusobUctovani").SetAsString(QStringLiteral("A"));
    item("UcetMD").SetAsString(QStringLiteral("311000"));
    item("UcetD").SetAsString(QStringLiteral("602000"));
    item("SmerPlatby").SetAsString(QStringLiteral("P"));
    item("CastkaVlastni").SetAsFloat(80);
    // The answer is queued before the save, because the question comes up inside Save. Yes
    // switches the stored header to S, and the journal holds the item's 80 once.
    messages->Answer(IDYES);
    items->Save();
    EXPECT_EQ(messages->Asked().front().Caption, QStringLiteral("Položky interních dokladů"));
    EXPECT_EQ(value(QStringLiteral("SELECT ZpusobUctovani FROM CINTDOKL")).toString(), QStringLiteral("S"));
    EXPECT_EQ(lines(), 1) << "posted once, by the item";
    EXPECT_DOUBLE_EQ(journal(), 80.0);
    expectChartMatchesJournal();
}

TEST_F(IntDokl, AFailingItemPostingLeavesEverythingAsItWas)
{
    summaryDoc();
    addItem(100);
    // Taken after one good item, so the comparison also shows that the earlier item's posting and
    // the header's sums survive the failure.
    const QStringList before = state();
    sd().Append();
    item("UcetMD").SetAsString(QStringLiteral("311000"));
    // an account not in the chart, past its typed-value check: the posting refuses it
    const auto validate = std::exchange(item("UcetD").OnValidate, nullptr);
    item("UcetD").SetAsString(QStringLiteral("999000"));
    item("UcetD").OnValidate = validate;
    item("SmerPlatby").SetAsString(QStringLiteral("P"));
    item("CastkaVlastni").SetAsFloat(250);
    // The posting fails after the save has begun its work, so whatever was already written has to
    // be rolled back. An open transaction left behind would hold up the steps that follow.
    EXPECT_THROW(items->Save(), EAbort);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(db().InTransaction());
    // The refused item is still being edited, as its save failed; it has to be dropped by hand.
    sd().Cancel();
    expectChartMatchesJournal();
}

// An item can pay a record by itself: its 150 goes to FV001 under the date of the header, and
// deleting the item takes it back to 0.
TEST_F(IntDokl, ItemsPayTheirOwnRecords)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    summaryDoc();
    addItem(150, [&] {
        item("DoklSRada").SetAsString(QStringLiteral("FV"));
        item("DoklSCislo").SetAsString(QStringLiteral("001"));
    });
    EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 150.0);
    EXPECT_EQ(value(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).toDate(), kDay) << "the document's date";
    // After the save the table is read again and set on the first row, as Delete removes the
    // current item.
    sd().Refresh();
    sd().First();
    items->Delete();
    EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 0.0);
}

// One item pays FV001 and the other pays nothing. Deleting the header must remove both items,
// their two journal lines and the payment of 100; otherwise lines or paid amounts would remain
// with no document behind them.
TEST_F(IntDokl, DeletingAHeaderTakesItsItemsAndTheirPaymentsAlongInOneUnit)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    summaryDoc();
    addItem(100, [&] {
        item("DoklSRada").SetAsString(QStringLiteral("FV"));
        item("DoklSCislo").SetAsString(QStringLiteral("001"));
    });
    addItem(250);
    ASSERT_EQ(lines(), 2);
    locate(QStringLiteral("ID"), QStringLiteral("0001"));
    doc().Delete();
    EXPECT_EQ(count(QStringLiteral("CINTDOKL")), 0);
    EXPECT_EQ(count(QStringLiteral("CINTDOKLSD")), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 0.0);
    expectChartMatchesJournal();
}

TEST_F(IntDokl, AnItemOfAClosedVatPeriodRefusesTheHeadersDelete)
{
    summaryDoc();
    addItem(100);
    // The date is written by SQL, past the checks a typed date would meet. 31 January 2020 lies
    // before the period that starts on 1 January 2026.
    db().ExecSQL(QStringLiteral("UPDATE CINTDOKLSD SET DatumDPH = ?"), {QDate(2020, 1, 31)});
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObdobiDPHOd = ?, ObdobiDPHDo = ?"),
                 {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    // The period was changed behind the dataset's back, so it is read again before the delete is
    // tried.
    dm->taFirma->Refresh();
    // Taken after the preparations, so that only the effect of the refused delete is compared.
    const QStringList before = state();
    locate(QStringLiteral("ID"), QStringLiteral("0001"));
    // refused before the unit opens: no other station waits on the box
    messages->NoBoxInUnitOf(db());
    EXPECT_THROW(doc().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Interní doklady"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, datum DPH některé z položek je mimo "
                                                    "zpracovávané období DPH. Období lze změnit v nastavení firmy."));
    EXPECT_EQ(state(), before);
}

// An item posted by hand and saved again is asked about before its unit opens; No keeps its hand-made
// lines while the item's new amount is stored.
TEST_F(IntDokl, AHandPostedItemIsAskedAboutBeforeItsUnit)
{
    summaryDoc();
    addItem(100);
    ASSERT_EQ(journal(), 100);
    // R marks an item whose journal lines were made or changed by hand; the test sets it directly
    // instead of editing the journal.
    db().ExecSQL(QStringLiteral("UPDATE CINTDOKLSD SET Uctovano = 'R'"));
    sd().Refresh();
    sd().First();
    messages->NoBoxInUnitOf(db());
    sd().Edit();
    item("CastkaVlastni").SetAsFloat(150);
    // The number of boxes so far is kept, so that exactly one new question can be required of the
    // save.
    const std::size_t asked = messages->Asked().size();
    messages->Answer(IDNO);
    items->Save();
    ASSERT_EQ(messages->Asked().size(), asked + 1);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"));
    // After No, amount and journal part on purpose: the item holds 150, its lines stay at 100 and
    // the mark R remains, so a later save can tell that the lines are hand-made.
    EXPECT_EQ(journal(), 100);
    EXPECT_EQ(value(QStringLiteral("SELECT Uctovano FROM CINTDOKLSD")).toString(), QStringLiteral("R"));
    EXPECT_EQ(value(QStringLiteral("SELECT CastkaVlastni FROM CINTDOKLSD")).toDouble(), 150);
    EXPECT_FALSE(db().InTransaction());
}

// Unlike a changed item, where the user is asked, a delete is refused outright while hand-made
// lines exist. The item pays FV001 so that the snapshot would also show a payment taken back too
// early.
TEST_F(IntDokl, AManuallyPostedItemCannotBeDeleted)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    summaryDoc();
    addItem(100, [&] {
        item("DoklSRada").SetAsString(QStringLiteral("FV"));
        item("DoklSCislo").SetAsString(QStringLiteral("001"));
    });
    db().ExecSQL(QStringLiteral("UPDATE CINTDOKLSD SET Uctovano = 'R'"));
    sd().Refresh();
    sd().First();
    const QStringList before = state();
    EXPECT_THROW(items->Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                    "smazat, smažte nejprve zaúčtování v deníku."));
    EXPECT_EQ(state(), before) << "the paid amounts stay";
}

// --- the designation

TEST_F(IntDokl, AChangedDesignationMovesItemsAndJournalOnlyWithTheSave)
{
    summaryDoc();
    addItem(100);
    const QStringList before = state();
    locate(QStringLiteral("ID"), QStringLiteral("0001"));
    doc().Edit();
    // Changing the designation of a document with items asks a question while the value is being
    // typed, so the answer must be waiting before the assignment.
    messages->Answer(IDYES);
    f("Doklad").SetAsString(QStringLiteral("ID0005"));
    EXPECT_EQ(state(), before) << "nothing moves before the save";
    // Edit, change and cancel is tried first; if typing the designation had already moved items or
    // lines, the second comparison would show them under ID0005.
    doc().Cancel();
    EXPECT_EQ(state(), before) << "a cancel leaves everything where it was";

    doc().Edit();
    messages->Answer(IDYES);
    f("Doklad").SetAsString(QStringLiteral("ID0005"));
    doc().Post();
    // The items follow by their key, here the number 0005, and the journal by the full
    // designation. Either left at the old value would no longer belong to the document.
    EXPECT_EQ(value(QStringLiteral("SELECT DoklCislo FROM CINTDOKLSD")).toString(), QStringLiteral("0005"));
    EXPECT_EQ(value(QStringLiteral("SELECT Doklad FROM CDENIK")).toString(), QStringLiteral("ID0005"));
    expectChartMatchesJournal();
}

TEST_F(IntDokl, WithTheFormOpenADesignationOutsideTheNavigatorsSeriesIsRefused)
{
    // The fixture's form field is set, so TearDown detaches it from the data module again.
    form = std::make_unique<TForm>();
    dmC->SetAgendaForm(doc(), form.get());
    // The navigator is limited to ID. The series IE exists and would be valid otherwise, so the
    // refusal comes from the navigator alone.
    linkNavigator(doc(), QStringLiteral("ID"));
    doc().Append();
    const QStringList shown = refusedValue(f("Doklad"), "IE0001");
    EXPECT_TRUE(shown.contains(QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu ID nastavenou v obsahu.")))
        << shown.join(QLatin1Char('\n')).toStdString();
    doc().Cancel();
}

// --- record checks

// A document that passes every check: own currency, kind VYN, automatic posting.
void validDocument(TFTable &doc)
{
    // Leaves the record in insert state and unsaved; the caller changes what it wants to be wrong
    // and cancels it afterwards.
    doc.Append();
    // Values go in by the same order as newDoc uses: the designation brings the series' currency,
    // and the kind fills direction and accounts.
    const auto set = [&](const char *name, const QVariant &v) {
        doc.FieldByName(name)->SetValue(v);
    };
    set("Doklad", QStringLiteral("ID0001"));
    set("KdyVystaveno", kDay);
    set("ZpusobUctovani", QStringLiteral("A"));
    set("Druh", QStringLiteral("VYN"));
    set("CastkaVlastni", 100.0);
}

} // namespace

// Asks the record checks directly about records that are not saved. The series, accounts and kinds
// come from the base fixture.
class IntDoklChecks : public IntDokl
{
protected:
    // The records are filled past the typed-value checks: the checks themselves are asked here.
    void SetUp() override
    {
        IntDokl::SetUp();
        // Runs over every field of both tables, so wrong values such as the direction X can be put
        // in without being refused on typing. It follows the base SetUp, which supplies the
        // tables.
        for (TFTable *t : {&doc(), &sd()})
            for (int i = 0; i < t->FieldCount(); ++i)
                t->Fields(i)->OnValidate = nullptr;
    }
    // Chooses the list of warnings or of errors. With full false, checks outside the VAT part are
    // left out. Without a field the whole record is checked.
    TCheckList run(bool warnings, bool full, TField *field = nullptr)
    {
        TCheckList list;
        if (warnings)
            CheckIntDoklWarnings(*dmC, list, field, full);
        else
            CheckIntDoklErrors(*dmC, list, field, full, false);
        return list;
    }
    void set(const char *name, const QVariant &v) { f(name).SetValue(v); }
};

// The ground for the table of messages below: if the valid document gave an entry of its own, a
// row could no longer be put down to its one change.
TEST_F(IntDoklChecks, AValidDocumentGivesNoEntry)
{
    validDocument(doc());
    EXPECT_TRUE(run(false, true).isEmpty());
    EXPECT_TRUE(run(true, true).isEmpty());
}

TEST_F(IntDoklChecks, RecordsGiveTheirMessages)
{
    // A received supply, type P21, needed by the row that puts it on a receipt.
    storeRow(QStringLiteral("LSDPH"), {{QStringLiteral("TypDPH"), QStringLiteral("P21")},
                                       {QStringLiteral("Plneni"), QStringLiteral("P")},
                                       {QStringLiteral("RadekZakladZ"), QStringLiteral("40")},
                                       {QStringLiteral("RadekDanZ"), QStringLiteral("40")}});
    struct Row
    {
        const char *name;
        // Spoils a valid document; it runs after validDocument, so the fields it touches are those
        // of the record being filled.
        std::function<void()> fill;
        // Which list to ask for, and whether the complete check or the VAT part alone is run.
        bool warning, full;
        // The field the entry must point to; the same text on another field does not count.
        const char *field;
        const char *text;
    };
    const Row rows[] = {
        {"an empty posting mode", [&] { f("ZpusobUctovani").Clear(); }, false, true, "ZpusobUctovani",
         "Chybný způsob účtování  (seznam možných hodnot zobrazíte klávesou F12)."},
        {"an unknown direction", [&] { f("SmerPlatby").SetAsString(QStringLiteral("X")); }, false, true, "SmerPlatby",
         "Chybný směr platby X (seznam možných hodnot zobrazíte klávesou F12)."},
        {"a variable symbol with a letter", [&] { f("VarSym").SetAsString(QStringLiteral("12a")); }, false, true,
         "VarSym", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
        {"automatic posting without accounts", [&] { f("UcetD").Clear(); }, false, true, "UcetD",
         "Nezadaná hodnota údaje UcetD. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"a synthetic account with analytics", [&] { f("UcetMD").SetAsString(QStringLiteral("311")); }, false, true,
         "UcetMD",
         "Použitý syntetický účet 311 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické účty, použijte "
         "analytický účet."},
        {"VAT amounts without a VAT date", [&] { f("BezDane").SetAsFloat(10); }, false, false, "DatumDPH",
         "Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u nezdanitelného "
         "plnění smažte informace o DPH."},
        {"a received supply on a receipt",
         [&] {
             // The kind VYN is a receipt, so it goes with a supply made; P21 is a received one,
             // and the two do not fit. Date and base are filled so that no other VAT check is
             // needed to explain the entry.
             f("DatumDPH").SetValue(kDay);
             f("TypDPH").SetAsString(QStringLiteral("P21"));
             f("ZaklDPHz").SetAsFloat(100);
         },
         false, false, "TypDPH",
         "Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ DPH do souladu s "
         "druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje přijaté plnění nebo vrácení daně "
         "cizincům."},
        {"a total smaller than its VAT",
         [&] {
             // The base of 100 together with its VAT is more than the total of 10. The total is
             // set last, so filling the base cannot change it again.
             f("DatumDPH").SetValue(kDay);
             f("ZaklDPHz").SetAsFloat(100);
             f("CastkaVlastni").SetAsFloat(10);
         },
         true, false, "CastkaVlastni", "Celková částka je menší než DPH. Zkontrolujte."},
        {"a euro document without its amount",
         [&] {
             // The series is one of crowns, so the currency is overwritten and the amount in it
             // cleared.
             f("Mena").SetAsString(QStringLiteral("EUR"));
             f("Castka").SetAsFloat(0);
         },
         true, true, "Castka",
         "Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v záložce Měna)."},
        {"a VAT flag without a VAT date", [&] { f("ZpracovatDPH").SetAsBoolean(true); }, true, true, "ZpracovatDPH",
         "Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných plnění příznak "
         "nastavte, "
         "u záznamů bez DPH zrušte."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        validDocument(doc());
        row.fill();
        const TCheckList list = run(row.warning, row.full);
        // Text and field must match in the same entry. Further entries are allowed, as one wrong
        // value can break more than one rule.
        const auto found = std::find_if(list.begin(), list.end(), [&](const TCheckEntry &e) {
            return e.Text == QString::fromUtf8(row.text) && e.Field == &f(row.field);
        });
        // If the entry is missing, the failure lists the texts that were found instead.
        EXPECT_NE(found, list.end()) << [&] {
            QStringList texts;
            for (const TCheckEntry &e : list)
                texts << e.Text;
            return texts.join(QLatin1Char('\n')).toStdString();
        }();
        doc().Cancel();
    }
}

// The document gets an empty mode, a letter in the variable symbol and a euro currency without an
// amount, none of which concerns VAT. The VAT part therefore gives nothing, while the full check
// finds both errors and warnings, which shows the mistakes are really there.
TEST_F(IntDoklChecks, TheVatReturnGetsOnlyTheVatPart)
{
    validDocument(doc());
    f("ZpusobUctovani").Clear();
    f("VarSym").SetAsString(QStringLiteral("x"));
    f("Mena").SetAsString(QStringLiteral("EUR"));
    f("Castka").SetAsFloat(0);
    EXPECT_TRUE(run(false, false).isEmpty());
    EXPECT_TRUE(run(true, false).isEmpty());
    EXPECT_FALSE(run(false, true).isEmpty());
    EXPECT_FALSE(run(true, true).isEmpty());
}

TEST_F(IntDoklChecks, AnItemMayNotLeaveItsPostingToItsItems)
{
    summaryDoc();
    sd().Append();
    // The mode S is valid for a header and can be set here because the typed-value checks are off.
    item("ZpusobUctovani").SetAsString(QStringLiteral("S"));
    TCheckList list;
    EXPECT_TRUE(CheckIntDoklSDErrors(*dmC, list, nullptr, true));
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const TCheckEntry &e) {
        return e.Text == QStringLiteral("Chybný způsob účtování S (seznam možných hodnot zobrazíte klávesou F12).");
    }));
    item("ZpusobUctovani").SetAsString(QStringLiteral("A"));
    item("Castka").SetAsFloat(0);
    // Emptied first, so that the search below cannot find an entry left from the errors.
    list.clear();
    CheckIntDoklSDWarnings(*dmC, list, nullptr, true);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const TCheckEntry &e) { return e.Text == QStringLiteral("Nulová častka."); }));
    sd().Cancel();
}

// --- the paid document chosen by variable symbol

TEST_F(IntDokl, AVariableSymbolOfAReceivableOpensThePickerAndTakesTheChoiceOver)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET VarSym = '2026001'"));
    int asked = 0;
    // Stands in for the picker. The chosen row is handed back as a list with the designation
    // first, and takeData says that its data are wanted; the amount is offered because none was
    // typed.
    TPZPickerServices::PickByVarSym = [](TdmC &, const QString &varSym, bool showAmount, bool &takeData,
                                         QVariantList &row) {
        EXPECT_EQ(varSym, QStringLiteral("2026001"));
        EXPECT_TRUE(showAmount);
        row = {QStringLiteral("FV001")};
        takeData = true;
        return true;
    };
    // Counts the call and refuses. If the program asked again after the picker, the count would
    // show it and the refusal would stop the takeover.
    TPZPickerServices::AskTakeOver = [&](TdmC &, const QString &, bool, bool &, QVariantList &) {
        return ++asked, false;
    };
    newDoc(QStringLiteral("ID0001"), QString(), 0);
    f("VarSym").SetAsString(QStringLiteral("2026001"));
    EXPECT_EQ(f("DokladS").AsString(), QStringLiteral("FV001"));
    EXPECT_EQ(asked, 0) << "the picker's answer stands";
    // Nothing is paid on the record, so the whole 1000 remains to be taken.
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 1000.0);
    EXPECT_EQ(f("Text").AsString(), QStringLiteral("Faktura"));
}

// No record is stored at all, so the symbol 77 finds nothing: the user gets a warning with the
// symbol in it, and no paid document is filled in.
TEST_F(IntDokl, AnUnknownVariableSymbolIsNamedInAWarning)
{
    newDoc(QStringLiteral("ID0001"), QString(), 0);
    f("VarSym").SetAsString(QStringLiteral("77"));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Interní doklady"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("V pohledávkách a závazcích neexistuje variabilní symbol 77.\r\n"
                                                    "Pokud chcete pohledávky a závazky otevřít, použijte Navigátor "
                                                    "(F12) z údaje Uhrazovaný doklad."));
    EXPECT_TRUE(f("DokladS").AsString().isEmpty());
}

// AskTakeOver is deliberately not set. The program must then fail with the name of the service,
// not go on as if the user had answered.
TEST_F(IntDokl, AnUnsetPickerIsAnErrorNamingIt)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    newDoc(QStringLiteral("ID0001"), QString(), 0);
    try {
        f("DokladS").SetAsString(QStringLiteral("FV001"));
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("AskTakeOver"))) << e.Message().toStdString();
    }
}

TEST_F(IntDokl, WithoutTheUserTheDataAreTakenOverUnasked)
{
    pz(QStringLiteral("FV001"), QStringLiteral("P"));
    // Switched off before the document is opened, so no step of typing may ask. No answer is
    // prepared either, which would be an error if the question were tried.
    dmC->Interactive = false;
    newDoc(QStringLiteral("ID0001"), QString(), 0);
    f("DokladS").SetAsString(QStringLiteral("FV001"));
    // Put back at once, before the checks, so a failed one cannot leave the module without its
    // user.
    dmC->Interactive = true;
    EXPECT_EQ(f("Firma").AsString(), QStringLiteral("ALFA"));
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 0.0) << "amounts only for a user who sees them";
    EXPECT_TRUE(messages->Asked().empty());
}

// --- proposed values

TEST_F(IntDokl, TheDefaultValueKeyProposes)
{
    storeRow(QStringLiteral("LSDPH"),
             {{QStringLiteral("TypDPH"), QStringLiteral("U21")}, {QStringLiteral("Plneni"), QStringLiteral("U")}});
    // The VAT type is tied to the kind, so that it can be proposed from it later in the test.
    db().ExecSQL(QStringLiteral("UPDATE LDRUHY SET TypDPH = 'U21' WHERE Druh = 'VYN'"));
    // The own currency needs a stored rate to be proposed from.
    db().ExecSQL(QStringLiteral("UPDATE LMENY SET Kurz = 1, Mnozstvi = 1 WHERE Mena = 'CZK'"));
    newDoc(QStringLiteral("ID0001"), QStringLiteral("VYN"), 0);
    f("ESazbaDPHz").SetAsFloat(21);
    f("ZaklDPHz").SetAsFloat(1000);
    // The VAT is set back to 0 after the base, so that the proposed 210 must be computed: 1000 ×
    // 21 / 100.
    f("DPHz").SetAsFloat(0);
    f("BezDane").SetAsFloat(5);
    struct Row
    {
        const char *name;
        const char *field;
        // An empty value means that nothing is proposed.
        QVariant proposed;
    };
    const Row rows[] = {
        {"the posting date from the issue", "KdyUcPripad", kDay},
        {"the text from the kind", "Text", QStringLiteral("Druh VYN")},
        {"the VAT date from the posting date for a payer", "DatumDPH", kDay},
        {"the VAT of the base at its rate", "DPHz", 210.0},
        {"the total of bases, VAT and the rest", "CastkaVlastni", 1005.0},
        {"the direction of the kind", "SmerPlatby", QStringLiteral("P")},
        {"the rate of the currency", "Kurz", 1.0},
        {"no VAT type without a VAT date", "TypDPH", QVariant()},
    };
    // A proposal does not change the record: the VAT of 210 is proposed before the total is asked
    // for, yet the total is 1000 + 0 + 5 = 1005 and not 1215.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rules->DefaultValue(f(row.field)), row.proposed);
    }
    // The same question as in the last row, now with a VAT date, and the type of the kind is
    // proposed.
    f("DatumDPH").SetValue(kDay);
    EXPECT_EQ(rules->DefaultValue(f("TypDPH")).toString(), QStringLiteral("U21"));
    // The first document is dropped so that the summary document can use the designation ID0001.
    doc().Cancel();

    summaryDoc();
    sd().Append();
    // Hides the fixture's method of the same name inside this test; both give a field of the
    // items.
    const auto item = [&](const char *name) -> TField & { return *sd().FieldByName(name); };
    EXPECT_EQ(rules->DefaultValue(item("UcetMD")).toString(), QStringLiteral("311000")) << "the header's accounts";
    EXPECT_EQ(rules->DefaultValue(item("KdyUcPripad")).toDate(), kDay) << "the header's posting date";
    // The town is found by the post code typed just before, so the code has to be filled first.
    item("FirmaPSC").SetAsString(QStringLiteral("60200"));
    EXPECT_EQ(rules->DefaultValue(item("FirmaMisto")).toString(), QStringLiteral("Brno 2"));
    sd().Cancel();
}

TEST_F(IntDokl, AHeaderLockedByAnotherUserRefusesItsItems)
{
    summaryDoc();
    addItem(100);
    const QStringList before = state();
    // The fixture's own hooks are kept, to pass other locks on to them and to put them back at the
    // end.
    const TLockHooks own = db().LockHooks();
    TLockHooks hooks = own;
    // Plays another user who holds the header: a lock on CINTDOKL fails with that user's name,
    // other tables go on as before. The hooks are copied into the function, as it outlives this
    // statement in the database. The test for an unset hook is needed because calling an empty
    // function would throw.
    hooks.LockRecord = [own](const QString &folder, const QString &table, const QString &key) {
        if (table.compare(QStringLiteral("CINTDOKL"), Qt::CaseInsensitive) == 0)
            throw EDBEngineError::recordLocked(table, QStringLiteral("Novák"));
        if (own.LockRecord)
            own.LockRecord(folder, table, key);
    };
    db().SetLockHooks(hooks);
    const QString refused = QStringLiteral("Nelze uzamknout hlavičku dokladu. Záznam je blokován uživatelem Novák. "
                                           "Položky můžete editovat až bude doklad uvolněn.");
    struct Row
    {
        const char *name;
        std::function<void()> step;
    };
    // All three ways to touch an item have to take the header's lock first; a delete goes through
    // the rules object, the others through the table.
    const Row rows[] = {
        {"a new item", [&] { sd().Append(); }},
        {"a changed item", [&] { sd().Edit(); }},
        {"a deleted item", [&] { items->Delete(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each step starts on the first stored item, so Edit and Delete have a record to work on.
        sd().Refresh();
        sd().First();
        EXPECT_THROW(row.step(), EAbort);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Interní doklady"));
        EXPECT_EQ(messages->Last().Text, refused);
        // The refused item is not left half open, so the user can go on in the list, and nothing
        // has been written.
        EXPECT_EQ(sd().State(), dsBrowse);
        EXPECT_EQ(state(), before);
    }
    // The hooks go back before TearDown, which still works with this database.
    db().SetLockHooks(own);
}

// Cancelling the item must let the header go as well; otherwise it would stay in edit, and locked
// for others, after the item is gone.
TEST_F(IntDokl, ACancelledItemReleasesItsHeader)
{
    summaryDoc();
    sd().Append();
    EXPECT_EQ(doc().State(), dsEdit) << "the header is held while its item changes";
    sd().Cancel();
    EXPECT_EQ(doc().State(), dsBrowse);
}

TEST_F(IntDokl, AnItemsTypedValueTheCheckFindsWrongIsRefused)
{
    summaryDoc();
    // One new item serves all rows: a refused value leaves it open, so the next field can be tried
    // without another Append.
    sd().Append();
    const TypedValueRow rows[] = {
        {"an unknown posting kind", "Druh", "XYZ",
         "Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
        {"an account not in the chart", "UcetD", "999000",
         "Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu."},
        {"a summary mode in an item", "ZpusobUctovani", "S",
         "Chybný způsob účtování S (seznam možných hodnot zobrazíte klávesou F12)."},
    };
    for (const TypedValueRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Types the value and returns the messages shown; the expected text must be among them.
        const QStringList shown = refusedValue(item(row.field), row.value);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(row.error))) << shown.join(QLatin1Char('\n')).toStdString();
    }
    sd().Cancel();
}

TEST_F(IntDokl, DataMaintenanceChecksEveryItemAgainstItsOwnDocument)
{
    storeRow(QStringLiteral("LSDPH"), {{QStringLiteral("TypDPH"), QStringLiteral("P21")},
                                       {QStringLiteral("Plneni"), QStringLiteral("P")},
                                       {QStringLiteral("RadekZakladZ"), QStringLiteral("40")},
                                       {QStringLiteral("RadekDanZ"), QStringLiteral("40")}});
    // a received supply in an item: wrong under a receipt, right under an expense
    for (const char *doklad : {"ID0001", "ID0002"}) {
        // The kind gives the direction: VYN makes ID0001 a receipt and NAK makes ID0002 an
        // expense. Mode S leaves the posting to the items.
        newDoc(QString::fromLatin1(doklad),
               QLatin1String(doklad) == QLatin1String("ID0001") ? QStringLiteral("VYN") : QStringLiteral("NAK"), 0,
               QStringLiteral("S"));
        doc().Post();
    }
    // The items are stored straight into the table with mode N and the same content, so the
    // document above is the one difference that matters. Klic 1 and 2 tell them apart; the number
    // in brackets in the report, as in ID0001(1), is this key.
    for (const char *cislo : {"0001", "0002"})
        addRow(sd(), {{"DoklRada", QStringLiteral("ID")},
                      {"DoklCislo", QString::fromLatin1(cislo)},
                      {"Klic", QString::fromLatin1(cislo).toInt()},
                      {"ZpusobUctovani", QStringLiteral("N")},
                      {"Castka", 121.0},
                      {"CastkaVlastni", 121.0},
                      {"DatumDPH", kDay},
                      {"TypDPH", QStringLiteral("P21")},
                      {"ZpracovatDPH", true},
                      {"ESazbaDPHz", 21.0},
                      {"ESazbaDPHs", 15.0},
                      {"ZaklDPHz", 100.0},
                      {"DPHz", 21.0}});
    // The current document is the expense. If items were checked against it and not against their
    // own, the one under ID0001 would seem right and no error would be reported.
    locate(QStringLiteral("ID"), QStringLiteral("0002"));
    QStringList warnings, errors;
    items->CheckAll(warnings, errors);
    // The whole list is compared, so an error for the item of ID0002 would fail the test too.
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "ID0001(1): Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). "
                          "Uveďte typ DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné "
                          "plnění, u výdeje přijaté plnění nebo vrácení daně cizincům.")});
    EXPECT_EQ(doc().FieldByName(QStringLiteral("DoklCislo"))->AsString(), QStringLiteral("0002"))
        << "the document stands where it stood";
}

// With no form open, a run nobody watches (an import) is refused by the record's errors, which it keeps
// for its report: the document's own save and an item's alike.
TEST_F(IntDokl, WithNoFormAnUnattendedRunIsRefusedByTheRecordsErrors)
{
    const QString noAccount =
        QStringLiteral("Nezadaná hodnota údaje UcetD. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");
    // Saved before the unattended run begins; it is the header for the second row.
    summaryDoc(QStringLiteral("ID0002"));
    const struct
    {
        const char *name;
        // The table whose Post is tried, so one loop covers the document and the item.
        TFTable *table;
        std::function<void()> type;
    } rows[] = {
        {"a document without its credit account", &doc(),
         [this] {
             newDoc(QStringLiteral("ID0001"), QStringLiteral("VYN"), 100);
             // Cleared last, because typing the kind fills the account in.
             f("UcetD").Clear();
         }},
        {"an item without its credit account", &sd(),
         [this] {
             locate(QStringLiteral("ID"), QStringLiteral("0002"));
             sd().Append();
             item("UcetMD").SetAsString(QStringLiteral("311000"));
             item("SmerPlatby").SetAsString(QStringLiteral("P"));
             item("CastkaVlastni").SetAsFloat(100);
             item("UcetD").Clear();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Lives for one pass of the loop, so each row reads the errors of its own run.
        TUnattendedChecks run;
        // Taken before the values are typed, so the comparison covers the typing and the refused
        // save together.
        const QStringList before = state();
        row.type();
        // Post is called on the table itself, not through the rules object, so the refusal is
        // shown to belong to the save of either table.
        EXPECT_THROW(row.table->Post(), EAbort);
        EXPECT_EQ(state(), before) << "nothing written";
        EXPECT_TRUE(run.Take().contains(noAccount));
        // The refused record is still open and has to be dropped before the next row; the item
        // goes before the header it holds.
        cancelPending({&sd(), &doc()});
    }
}
