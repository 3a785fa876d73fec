/*
 * Tests the Intrastat statement from stored records to the text of its sheets. The plain TEST
 * cases need no database: they pass hand-built rows and a company to IntrastatSheets and compare
 * the captions and key=value lines it returns, with the rounding functions checked on their own.
 * The TEST_F cases insert into SINTRASTAT inside inCompany, then group the records into rows,
 * check them, and finally run the whole path through the wizard. Sheets come back with arrivals
 * before dispatches, and the tests pick them by index on that order. The builders in the anonymous
 * namespace supply the shared row and company, so a changed default there alters expected texts in
 * several tests.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockWizardPeriod.h"
#include "stock/forms/TfmSIntrastatPruv.h"
#include "stock/intrastat/IntrastatStatement.h"

#include "ledger/vat/VatTaxForms.h"

#include "lib/controls/FEdit.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using IntrastatStatement = StockProgram;

// The statistical value is the invoiced one plus 10 (100 gives 110), so a sheet that mixed up the
// two would show a wrong number. StatZnak and ZvlPohyb stay empty unless a test sets them.
TIntraStatementRow intraRow(const char *kod, double fakt = 100)
{
    TIntraStatementRow r;
    r.KodPol = QLatin1String(kod);
    r.ZemeOdPrij = QStringLiteral("DE");
    r.ZemePuvodu = QStringLiteral("AT");
    r.KrajOdPrij = QStringLiteral("52");
    r.HodnotaFakt = fakt;
    r.HodnotaStat = fakt + 10;
    r.VlHmotnost = 2;
    r.MnozstviMJ = 3;
    r.Transakce = QStringLiteral("11");
    r.DodPodminky = QStringLiteral("EXW");
    r.DruhDopravy = QStringLiteral("3");
    return r;
}

// The rows differ in the invoiced value alone, 100 plus the index, so a value tells which row
// landed where: the 1st row has 100, the 15th 114 and the 16th 115.
std::vector<TIntraStatementRow> intraRows(int count)
{
    std::vector<TIntraStatementRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(intraRow("84713000", 100 + i));
    return rows;
}

// Carries both a company name and an owner's name, as well as a representative. A test can
// therefore flip PravnickaOsoba or clear the representative and see which name the sheet falls
// back to.
TIntraStatementCompany intraCompany()
{
    TIntraStatementCompany c;
    c.DIC = QStringLiteral("CZ12345678");
    c.PravnickaOsoba = true;
    c.ObchJmeno = QStringLiteral("Kovárna Žďár s.r.o.");
    c.Jmeno = QStringLiteral("Jan");
    c.Prijmeni = QStringLiteral("Novák");
    c.Ulice = QStringLiteral("Dlouhá");
    c.CisloPopisne = QStringLiteral("12");
    c.PSC = QStringLiteral("591 01");
    c.Misto = QStringLiteral("Žďár nad Sázavou");
    c.Telefon = QStringLiteral("566 123 456");
    c.Email = QStringLiteral("kovarna@example.cz");
    c.FullIntrastat = true;
    c.ZastupceJmeno = QStringLiteral("Eva");
    c.ZastupcePrijmeni = QStringLiteral("Malá");
    return c;
}

// The value of a key on a sheet; "<none>" when the sheet lacks it.
QString intraValue(const TIntraSheet &sheet, const QString &key)
{
    for (const QString &line : sheet.Lines)
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QStringLiteral("<none>");
}

// Joins the caption with the sheet's own PocRadku, so one string comparison covers the direction,
// the numbering and the row count, as in "Intrastat dovoz 1 z 2 (15)".
QStringList intraCaptions(const std::vector<TIntraSheet> &sheets)
{
    QStringList captions;
    for (const TIntraSheet &s : sheets)
        captions << s.Caption + QStringLiteral(" (%1)").arg(intraValue(s, QStringLiteral("PocRadku")));
    return captions;
}

} // namespace

// Values are rounded as the form takes them: the invoiced and statistical values up, away from zero; the mass
// and the quantity half away from zero.
TEST(IntrastatRounding, ValuesUpAndQuantitiesHalfAway)
{
    // One value goes through both functions, so a row shows where they part: 1234.01 becomes 1235
    // as a value but 1234 as a quantity. The negative half pins the direction, since rounding by
    // adding a half and taking the floor would turn -12.5 into -12 instead of -13.
    const struct
    {
        const char *name;
        double value;
        qint64 valueRounded, quantityRounded;
    } rows[] = {
        {"a cent over a whole number", 1234.01, 1235, 1234},
        {"a negative value", -10.2, -11, -10},
        {"a whole number", 1234, 1234, 1234},
        {"a half", 12.5, 13, 13},
        {"just under a half", 12.49, 13, 12},
        {"a negative half", -12.5, -13, -13},
        {"a sum with a representation error", 0.1 + 0.2 + 0.7, 1, 1},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(IntraValueRounded(row.value), row.valueRounded) << row.name;
        EXPECT_EQ(IntraQuantityRounded(row.value), row.quantityRounded) << row.name;
    }
}

// The rows of a direction are cut into sheets of 15; a direction without rows makes one negative sheet.
TEST(IntrastatSheets, FifteenRowsASheetAndNegativeSheets)
{
    // The counts sit on both sides of the limits: 15 still fits one sheet while 16 needs two, and
    // 30 fits two while 31 needs three. The total in a caption counts the sheets of its own
    // direction, not of the whole statement.
    const struct
    {
        const char *name;
        int arrivals, dispatches;
        QStringList captions;
    } rows[] = {
        {"no records at all",
         0,
         0,
         {QStringLiteral("Intrastat negativní dovoz 1 z 1 (0)"), QStringLiteral("Intrastat negativní vývoz 1 z 1 (0)")}},
        {"15 arrivals fill one sheet",
         15,
         0,
         {QStringLiteral("Intrastat dovoz 1 z 1 (15)"), QStringLiteral("Intrastat negativní vývoz 1 z 1 (0)")}},
        {"16 arrivals make sheets of 15 and 1",
         16,
         1,
         {QStringLiteral("Intrastat dovoz 1 z 2 (15)"), QStringLiteral("Intrastat dovoz 2 z 2 (1)"),
          QStringLiteral("Intrastat vývoz 1 z 1 (1)")}},
        {"30 dispatches fill two sheets",
         0,
         30,
         {QStringLiteral("Intrastat negativní dovoz 1 z 1 (0)"), QStringLiteral("Intrastat vývoz 1 z 2 (15)"),
          QStringLiteral("Intrastat vývoz 2 z 2 (15)")}},
        {"31 dispatches need a third",
         0,
         31,
         {QStringLiteral("Intrastat negativní dovoz 1 z 1 (0)"), QStringLiteral("Intrastat vývoz 1 z 3 (15)"),
          QStringLiteral("Intrastat vývoz 2 z 3 (15)"), QStringLiteral("Intrastat vývoz 3 z 3 (1)")}},
    };
    for (const auto &row : rows) {
        // The first date gives the statement's year and month, the second is the date written on
        // the sheet.
        const auto sheets = IntrastatSheets(intraRows(row.arrivals), intraRows(row.dispatches), intraCompany(),
                                            QDate(2026, 3, 1), QDate(2026, 4, 2));
        EXPECT_EQ(intraCaptions(sheets), row.captions) << row.name;
    }
}

// A sheet's rows are numbered from 1 on every sheet, and their keys belong to the sheet's own rows only.
TEST(IntrastatSheets, RowNumbersRestartOnEverySheet)
{
    // Sixteen arrivals and no dispatches give two arrival sheets at indexes 0 and 1 and a negative
    // dispatch sheet at index 2.
    const auto sheets =
        IntrastatSheets(intraRows(16), {}, intraCompany(), QDate(2026, 3, 1), QDate(2026, 4, 2));
    // An assertion that stops the test, because the indexing below would run past the end of a
    // shorter vector.
    ASSERT_EQ(sheets.size(), 3u);
    const TIntraSheet &second = sheets[1];
    EXPECT_EQ(intraValue(second, QStringLiteral("List")), QStringLiteral("2"));
    EXPECT_EQ(intraValue(second, QStringLiteral("ZListu")), QStringLiteral("2"));
    EXPECT_EQ(intraValue(second, QStringLiteral("NegativHl")), QStringLiteral("FALSE"));
    // the 16th row, invoiced 115, is row 1 of the second sheet
    EXPECT_EQ(intraValue(second, QStringLiteral("FakturHodn1")), QStringLiteral("115"));
    // The second sheet holds one row, so keys numbered 2 are left out altogether rather than
    // written empty.
    EXPECT_EQ(intraValue(second, QStringLiteral("KodZb2")), QStringLiteral("<none>"));
    // The last row of the full first sheet is the 15th one, invoiced 100 + 14.
    EXPECT_EQ(intraValue(sheets[0], QStringLiteral("FakturHodn15")), QStringLiteral("114"));
    const TIntraSheet &negative = sheets[2];
    EXPECT_EQ(intraValue(negative, QStringLiteral("NegativHl")), QStringLiteral("TRUE"));
    // The negative sheet is counted within its own direction, so it is 1 of 1 and not 3 of 3.
    EXPECT_EQ(intraValue(negative, QStringLiteral("List")), QStringLiteral("1"));
    EXPECT_EQ(intraValue(negative, QStringLiteral("ZListu")), QStringLiteral("1"));
    EXPECT_EQ(intraValue(negative, QStringLiteral("KodZb1")), QStringLiteral("<none>"));
    EXPECT_EQ(negative.Lines.at(1), QStringLiteral("DefID=ni_05IntrastatOdesl"));
}

// The whole text of an arrival sheet of the older form and a dispatch sheet of the form of July 2005: the
// older carries the statistical value, the dispatch names destination and origin.
TEST(IntrastatSheets, TheTextsOfBothGenerations)
{
    // The numbers make each rounding visible in the text: 1234.01 is written as 1235, -10.2 as
    // -11, 12.5 as 13 and 12.49 as 12.
    TIntraStatementRow row = intraRow("84713000", 1234.01);
    row.HodnotaStat = -10.2;
    row.VlHmotnost = 12.5;
    row.MnozstviMJ = 12.49;
    row.StatZnak = QStringLiteral("A");
    // Lines common to both forms, from the row count to the date. The whole list is compared, so
    // their order counts, and keys without a value, such as Fax, must still be present with
    // nothing after the equals sign.
    const QStringList head = {
        QStringLiteral("PocRadku=1"),        QStringLiteral("List=1"),
        QStringLiteral("ZListu=1"),          QStringLiteral("DIC=CZ12345678"),
        QStringLiteral("SpecPrah=TRUE"),     QStringLiteral("NegativHl=FALSE"),
        QStringLiteral("Nazev=Kovárna Žďár s.r.o."),
        QStringLiteral("Adresa=Dlouhá 12, 591 01 Žďár nad Sázavou"),
        QStringLiteral("Telefon=566 123 456"), QStringLiteral("Email=kovarna@example.cz"),
        QStringLiteral("Fax="),              QStringLiteral("EmailTretiStr="),
        QStringLiteral("TelefonTretiStr="),  QStringLiteral("FaxTretiStr="),
        QStringLiteral("DICTretiStr="),      QStringLiteral("JmenoPrijmeni=Jan Novák"),
        QStringLiteral("KontaktOsoba=Eva Malá"), QStringLiteral("KontaktOsobaTretiStr=Eva Malá"),
        QStringLiteral("Datum=2.7.2005")};
    // The end of a row's keys, also the same in both forms. The empty ZvlPohyb1 is written here,
    // unlike the statistical value, which the newer form leaves out as a key.
    const QStringList tail = {QStringLiteral("VlastHmot1=13"),  QStringLiteral("MJ1=12"),
                              QStringLiteral("Transakce1=11"),  QStringLiteral("DodPodm1=EXW"),
                              QStringLiteral("DruhDopr1=3"),    QStringLiteral("StatZnak1=A"),
                              QStringLiteral("ZvlPohyb1=")};

    // The period decides the form, not the date on the sheet: both calls are dated 2 July 2005,
    // yet the period date of 30 June gives ni_04 and that of 1 July gives ni_05.
    const auto older = IntrastatSheets({row}, {}, intraCompany(), QDate(2005, 6, 30), QDate(2005, 7, 2));
    QStringList expected = {QStringLiteral("[FormHead]"), QStringLiteral("DefID=ni_04IntrastatPrijeti"),
                            QStringLiteral("Group=Statistika"), QStringLiteral("[Values]"), QStringLiteral("Rok=2005"),
                            QStringLiteral("Mesic=6")};
    // For an arrival StatOdesl comes from ZemeOdPrij (DE), StatPuv from ZemePuvodu (AT) and
    // KrajUrc from KrajOdPrij (52).
    expected << head << QStringLiteral("KodZb1=84713000") << QStringLiteral("StatOdesl1=DE")
             << QStringLiteral("StatPuv1=AT") << QStringLiteral("KrajUrc1=52") << QStringLiteral("FakturHodn1=1235")
             << QStringLiteral("StatisHodn1=-11") << tail;
    EXPECT_EQ(older.at(0).Lines, expected);
    // The negative sheet of the other direction follows the same period and so has the older
    // identifier too.
    EXPECT_EQ(older.at(1).Lines.at(1), QStringLiteral("DefID=ni_04IntrastatOdesl"));

    const auto newer = IntrastatSheets({}, {row}, intraCompany(), QDate(2005, 7, 1), QDate(2005, 7, 2));
    EXPECT_EQ(newer.at(0).Lines.at(1), QStringLiteral("DefID=ni_05IntrastatPrijeti"));
    expected = QStringList{QStringLiteral("[FormHead]"), QStringLiteral("DefID=ni_05IntrastatOdesl"),
                           QStringLiteral("Group=Statistika"), QStringLiteral("[Values]"), QStringLiteral("Rok=2005"),
                           QStringLiteral("Mesic=7")};
    // A dispatch takes its destination StatUrc from ZemePuvodu, hence AT and not DE; ZemeOdPrij is
    // not written at all. The region 52 now goes under KrajPuv, and no StatisHodn line follows the
    // invoiced value.
    expected << head << QStringLiteral("KodZb1=84713000") << QStringLiteral("StatUrc1=AT")
             << QStringLiteral("KrajPuv1=52") << QStringLiteral("FakturHodn1=1235") << tail;
    // Index 1, because the arrivals without rows put their negative sheet first.
    EXPECT_EQ(newer.at(1).Lines, expected);
}

// A company that is not a legal person is named by its owner; without a representative the contact is the
// owner and the third party's contact is not written.
TEST(IntrastatSheets, APersonWithoutARepresentative)
{
    // The company name stays filled in, so the test shows that PravnickaOsoba chooses the name and
    // not whether ObchJmeno is empty. Both parts of the representative's name are cleared.
    TIntraStatementCompany company = intraCompany();
    company.PravnickaOsoba = false;
    company.ZastupceJmeno.clear();
    company.ZastupcePrijmeni.clear();
    const auto sheets = IntrastatSheets({}, {}, company, QDate(2026, 3, 1), QDate(2026, 4, 2));
    EXPECT_EQ(intraValue(sheets[0], QStringLiteral("Nazev")), QStringLiteral("Jan Novák"));
    EXPECT_EQ(intraValue(sheets[0], QStringLiteral("KontaktOsoba")), QStringLiteral("Jan Novák"));
    // The whole line is missing here, whereas the other third party keys are written empty when
    // they have no value.
    EXPECT_EQ(intraValue(sheets[0], QStringLiteral("KontaktOsobaTretiStr")), QStringLiteral("<none>"));
}

// Records of one direction that agree in the nine grouping columns make one row with their sums, whatever
// their document or item; other directions, other values and other dates stay apart.
TEST_F(IntrastatStatement, RecordsAgreeingInTheGroupingMakeOneRow)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // Records 1 and 2 differ in source, document, item and date but agree in the grouping, and
        // they lie on the first and last day of the period, so both ends must be included. Record
        // 3 differs in Transakce, record 4 in direction, and record 5 falls one day after the
        // period.
        db.ExecSQL(QStringLiteral(
            "INSERT INTO SINTRASTAT (Klic, Source, Doklad, Datum, DovozVyvoz, PolozkaSkl, KodPol, ZemeOdPrij, "
            "ZemePuvodu, KrajOdPrij, Transakce, DodPodminky, DruhDopravy, StatZnak, ZvlPohyb, HodnotaFakt, "
            "HodnotaStat, VlHmotnost, MnozstviMJ) VALUES "
            "(1, 'PF', 'FP1', '2026-03-01', 1, 'A', '84713000', 'DE', 'DE', '52', '11', 'EXW', '3', NULL, NULL, "
            "100.4, 110, 1.25, 2), "
            "(2, 'SO', 'PR7', '2026-03-31', 1, 'B', '84713000', 'DE', 'DE', '52', '11', 'EXW', '3', NULL, NULL, "
            "200.2, 210, 1.25, 3), "
            "(3, 'PF', 'FP2', '2026-03-15', 1, 'A', '84713000', 'DE', 'DE', '52', '12', 'EXW', '3', NULL, NULL, "
            "5, 5, 1, 1), "
            "(4, 'VF', 'FV1', '2026-03-15', 2, 'A', '84713000', NULL, 'SK', '52', '11', 'EXW', '3', NULL, NULL, "
            "7, 7, 1, 1), "
            "(5, 'PF', 'FP3', '2026-04-01', 1, 'A', '84713000', 'DE', 'DE', '52', '11', 'EXW', '3', NULL, NULL, "
            "1000, 1000, 1, 1)"));
        const auto arrivals = IntrastatStatementRows(dm, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
        ASSERT_EQ(arrivals.size(), 2u);
        EXPECT_EQ(arrivals[0].Transakce, QStringLiteral("11"));
        // The sums are not rounded yet: 100.4 + 200.2 stays 300.6 until a sheet is made. Rounding
        // the records first would give 101 + 201 = 302 where the sheet should have 301. The
        // comparison is approximate because these decimals have no exact binary form.
        EXPECT_NEAR(arrivals[0].HodnotaFakt, 300.6, 1e-9);
        EXPECT_NEAR(arrivals[0].VlHmotnost, 2.5, 1e-9);
        EXPECT_NEAR(arrivals[0].MnozstviMJ, 5, 1e-9);
        EXPECT_EQ(arrivals[1].Transakce, QStringLiteral("12"));
        const auto dispatches = IntrastatStatementRows(dm, 2, QDate(2026, 3, 1), QDate(2026, 3, 31));
        ASSERT_EQ(dispatches.size(), 1u);
        EXPECT_EQ(dispatches[0].ZemePuvodu, QStringLiteral("SK"));
        // A NULL country is read as an empty text, so a dispatch without one still makes a row.
        EXPECT_EQ(dispatches[0].ZemeOdPrij, QString());
    });
}

// The check counts the period's records only; a goods code that needs a statistical sign without one is an
// error, written into the work table and the protocol beside it.
TEST_F(IntrastatStatement, TheCheckFindsAMissingStatisticalSign)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // All three have the same goods code. The first lacks the sign, the second has it, and the
        // third lacks it too but is dated in April, so it must raise neither the record count nor
        // the error count.
        db.ExecSQL(QStringLiteral(
            "INSERT INTO SINTRASTAT (Klic, Source, Doklad, Datum, DovozVyvoz, Sklad, PolozkaSkl, NazevPolSkl, KodPol, "
            "StatZnak) VALUES "
            "(1, 'PF', 'FP1', '2026-03-02', 1, 'HL', 'OLEJ', 'Olej motorový', '27101999', NULL), "
            "(2, 'PF', 'FP1', '2026-03-02', 1, 'HL', 'OLEJ2', 'Olej s znakem', '27101999', 'A'), "
            "(3, 'VF', 'FV1', '2026-04-02', 2, 'HL', 'OLEJ', 'Olej motorový', '27101999', NULL)"));
        const TIntraCheck check = CheckIntrastatRecords(dm, QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_EQ(check.Records, 2);
        EXPECT_EQ(check.Errors, 1);
        // Passed is false because of the error alone, as the check ran to its end and Interrupted
        // stayed false.
        EXPECT_FALSE(check.Passed());
        EXPECT_FALSE(check.Interrupted);
        EXPECT_TRUE(check.Text().startsWith(QStringLiteral("Kontrolované záznamy Intrastatu obsahují chyby.")));
        // After the title, the period and a rule of 60 dashes, a faulty record takes two lines,
        // one naming it and one giving the error. The faultless record 2 leaves no trace.
        EXPECT_EQ(check.Protocol,
                  (QStringList{QStringLiteral("Kontrola záznamů Intrastatu"),
                               QStringLiteral("Kontrolované období od 1.3.2026 do 31.3.2026"), QString(60, u'-'),
                               QStringLiteral("PF\tFP1,\t2.3.2026,\tOLEJ,\tOlej motorový"),
                               QStringLiteral("Chyba: Statistický znak musí být u zadaného druhu zboží vyplněn")}));

        // Declared before the table that reads from it, so on leaving the scope the table is
        // destroyed first and the directory is removed after it.
        QTemporaryDir work;
        WriteIntraCheckFiles(db, check, work.path());
        WriteIntraCheckFiles(db, check, work.path()); // made anew, not added to
        // Reads the work table back through a dataset of its own, with the directory given as its
        // database name.
        TFTable messages(&db);
        messages.SetDatabaseName(work.path());
        messages.SetTableName(QStringLiteral("MsgIntra"));
        messages.Open();
        // Would be 2 if the second call had added to the table instead of replacing it.
        EXPECT_EQ(messages.RecordCount(), 1);
        EXPECT_EQ(messages.FieldByName(QStringLiteral("Agenda"))->AsString(), QStringLiteral("PF"));
        EXPECT_EQ(messages.FieldByName(QStringLiteral("TypChyby"))->AsString(), QStringLiteral("Ch"));
        EXPECT_EQ(messages.FieldByName(QStringLiteral("NazevPolSkl"))->AsString(), QStringLiteral("Olej motorový"));
        messages.Close();
        QFile protocol(QDir(work.path()).filePath(QStringLiteral("Kontroly Intrastat.rtf")));
        // The searched text has accented letters and the bytes are read as UTF-8, so the protocol
        // has to be written in that encoding.
        ASSERT_TRUE(protocol.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(protocol.readAll()).contains(QStringLiteral("Chyba: Statistický znak")));

        // A period without records passes, since nothing in it is wrong; Records is what tells it
        // from a period that was really checked.
        const TIntraCheck none = CheckIntrastatRecords(dm, QDate(2026, 5, 1), QDate(2026, 5, 31));
        EXPECT_EQ(none.Records, 0);
        EXPECT_TRUE(none.Passed());
        EXPECT_EQ(none.Text(),
                  QStringLiteral("Kontrolované záznamy Intrastatu jsou bez chyby.\nMůžete pokračovat tlačítkem Další."));
    });
}

// The wizard over a month with an arrival and a record lacking its statistical sign: the check stops it, the
// skipped check reaches the sheets, a sheet goes to the tax forms as its value text, and back from the
// sheets the check has to be made again.
TEST_F(IntrastatStatement, TheWizardMakesTheMonthsSheets)
{
    // A default-constructed QLocale is the current default, kept here to be put back at the end,
    // because the default applies to the whole process and would carry over into later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The first record is faultless and has values that need rounding; the second has the
        // goods code that requires a statistical sign and lacks one.
        dm.dbS()->ExecSQL(QStringLiteral(
            "INSERT INTO SINTRASTAT (Klic, Source, Doklad, Datum, DovozVyvoz, KodPol, ZemeOdPrij, ZemePuvodu, "
            "HodnotaFakt, HodnotaStat, VlHmotnost, MnozstviMJ, StatZnak) VALUES "
            "(1, 'PF', 'FP1', '2026-03-10', 1, '84713000', 'DE', 'DE', 1234.01, 1234.01, 12.5, 0, NULL), "
            "(2, 'PF', 'FP2', '2026-03-11', 1, '27101999', 'DE', 'DE', 10, 10, 1, 1, NULL)"));
        // False means that no wizard was open before and a new one was made, not that opening
        // failed; the second call returns true because it finds the first one.
        EXPECT_FALSE(OpenSIntrastatPruv());
        auto *wizard = qobject_cast<TfmSIntrastatPruv *>(FindSForm(QStringLiteral("TfmSIntrastatPruv")));
        ASSERT_TRUE(wizard);
        EXPECT_TRUE(OpenSIntrastatPruv()) << "one wizard, brought to the front";
        wizard->Period->feDatumOd->SetAsDate(QDate(2026, 3, 1));
        wizard->Period->feDatumDo->SetAsDate(QDate(2026, 3, 31));
        // Dates spanning a whole month tick that month's button; the buttons are indexed from 0,
        // so 2 is March.
        EXPECT_TRUE(wizard->Period->rbMesic[2]->isChecked());
        EXPECT_TRUE(wizard->NextPage());
        // The step returns true even though the check found an error. The outcome has to be read
        // from LastCheck and from the disabled button, not from the return value.
        EXPECT_TRUE(wizard->NextPage()) << "the check";
        EXPECT_EQ(wizard->LastCheck().Records, 2);
        EXPECT_EQ(wizard->LastCheck().Errors, 1);
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        // Asks isHidden, which reflects the widget's own state; isVisible would also be false
        // whenever a parent is not shown.
        EXPECT_FALSE(wizard->btKontrolaReport->isHidden());
        EXPECT_EQ(wizard->laErrIntra->text(), QStringLiteral("1"));

        wizard->PrevPage();
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_TRUE(wizard->NextPage());
        // Has to be ticked before the next step, which would otherwise run the check again and
        // stop at the same error.
        wizard->ckSkipChk->setChecked(true);
        EXPECT_TRUE(wizard->NextPage()) << "the check skipped";
        ASSERT_EQ(wizard->lbTiskopisy->count(), 2);
        EXPECT_EQ(wizard->lbTiskopisy->item(0)->text(), QStringLiteral("Intrastat dovoz 1 z 1"));
        EXPECT_EQ(wizard->lbTiskopisy->item(1)->text(), QStringLiteral("Intrastat negativní vývoz 1 z 1"));
        // The first sheet is chosen beforehand, so OpenSheet below works without a click in the
        // list.
        EXPECT_EQ(wizard->lbTiskopisy->currentRow(), 0);

        QStringList handed;
        // Takes the place of the tax forms' entry point and collects the texts, so the test sees
        // exactly what would be handed over.
        VatTaxFormFromData = [&handed](const QString &text) { handed << text; };
        wizard->OpenSheet();
        ASSERT_EQ(handed.size(), 1);
        EXPECT_TRUE(handed[0].startsWith(QStringLiteral("[FormHead]\r\nDefID=ni_05IntrastatPrijeti\r\n")));
        // the rows in the order of their goods codes: the oil first
        EXPECT_TRUE(handed[0].contains(QStringLiteral("\r\nKodZb1=27101999\r\n")));
        // Record 1 is the second row, as 84713000 sorts after 27101999, and its 1234.01 is rounded
        // up to 1235. The line breaks in the searched text pin the whole line, so neither a longer
        // key nor a longer value can match.
        EXPECT_TRUE(handed[0].contains(QStringLiteral("\r\nFakturHodn2=1235\r\n")));
        EXPECT_TRUE(handed[0].contains(QStringLiteral("\r\nVlastHmot2=13\r\n")));
        wizard->lbTiskopisy->setCurrentRow(-1);
        wizard->OpenSheet();
        EXPECT_EQ(handed.size(), 1) << "nothing without a chosen sheet";

        // records changed meanwhile are taken over when the sheets are made again
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SINTRASTAT SET DovozVyvoz = 2 WHERE Klic = 2"));
        // The skip box is still ticked, so going back and forward again makes the sheets without
        // stopping at the check.
        EXPECT_TRUE(wizard->PrevPage());
        EXPECT_EQ(wizard->Page(), 1);
        EXPECT_TRUE(wizard->NextPage());
        // Record 2 is now a dispatch, so the negative sheet seen before gives way to an ordinary
        // one.
        EXPECT_EQ(wizard->lbTiskopisy->item(1)->text(), QStringLiteral("Intrastat vývoz 1 z 1"));
        // False on the last page means there is no further page, so this has to be the wizard's
        // last use in the test.
        EXPECT_FALSE(wizard->NextPage()) << "Dokončit closes the wizard";
    });
    // Stands outside the lambda on purpose of order: a failed ASSERT inside returns from the
    // lambda only, and the locale is still restored.
    QLocale::setDefault(saved);
}
