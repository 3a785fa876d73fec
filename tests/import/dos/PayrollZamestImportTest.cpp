/*
 * Converts small employee files, built in a temporary directory in the old table format, into the
 * payroll tables and compares what arrives there. The three conversion tests share one course:
 * fill the company's tables, describe the old files with PayrollDosFirm, call convert, then read
 * the rows back as text joined with '|' and look up lines of the protocol. Long texts such as the
 * children's list are kept apart from the cards, which hold only the number returned when the text
 * was added. The last three tests call the mapping functions directly and need no company or
 * files.
 */
#include "import/vuvo/payroll/PayrollZamestImport.h"

#include "tests/import/dos/PayrollDosFirm.h"
#include "tests/support/PayrollProgram.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using PayrollZamestImport = PayrollProgram;

// The card fields of the later layouts.
const std::vector<TVuvoTestField> kZamestLayout{{QStringLiteral("Číslo"), TVuvoKind::A, 10},
                                                {QStringLiteral("Narození"), TVuvoKind::D},
                                                {QStringLiteral("RodnéPříjm"), TVuvoKind::A, 15},
                                                {QStringLiteral("RČ"), TVuvoKind::A, 11},
                                                {QStringLiteral("RodinStav"), TVuvoKind::A, 12},
                                                {QStringLiteral("Pojišťovna"), TVuvoKind::A, 10},
                                                {QStringLiteral("Odvod"), TVuvoKind::A, 5},
                                                {QStringLiteral("MěsTarif"), TVuvoKind::F, 7, 2},
                                                {QStringLiteral("DatNástup"), TVuvoKind::D},
                                                {QStringLiteral("DatUkonč"), TVuvoKind::D},
                                                {QStringLiteral("MzdaBÚ"), TVuvoKind::F, 7, 2},
                                                {QStringLiteral("BÚčet"), TVuvoKind::A, 25},
                                                {QStringLiteral("SpecSym"), TVuvoKind::A, 10},
                                                {QStringLiteral("TýdÚvazHod"), TVuvoKind::F, 3, 1},
                                                {QStringLiteral("Prohlášení"), TVuvoKind::B},
                                                {QStringLiteral("NezdMin"), TVuvoKind::B},
                                                {QStringLiteral("VyžDítěMěs"), TVuvoKind::F, 2},
                                                {QStringLiteral("DaryRČ"), TVuvoKind::F, 6},
                                                {QStringLiteral("NováDovol"), TVuvoKind::F, 3, 1},
                                                {QStringLiteral("StaráDovol"), TVuvoKind::F, 3, 1},
                                                {QStringLiteral("Děti"), TVuvoKind::T},
                                                {QStringLiteral("PředešláJm"), TVuvoKind::T}};

// A line of the old children's text: name in columns 1 to 30, birth date 32 to 39, note 42 to 71,
// birth number 72 to 82.
QString childLine(const QString &name, const QString &born, const QString &note, const QString &rc)
{
    // The widths 31, 10 and 30 include the blank columns between the fields, so the note starts at
    // 42 and the birth number at 72. An empty argument is padded to its full width and keeps the
    // later fields in place. leftJustified doesn't cut by default, so a longer value would push
    // everything after it to the right.
    return name.leftJustified(31, u' ') + born.leftJustified(10, u' ') + note.leftJustified(30, u' ') + rc +
           QStringLiteral("\r\n");
}

} // namespace

// Two employees of a firm of 2006: the one the address book knows takes his name from it, his two
// children of the same name are told apart, his yearly allowances and gifts become non-taxable parts of
// the year; the divorced one keeps her former surnames. A card of a code twice is named and brings none
// of its rows.
TEST_F(PayrollZamestImport, CardsWithChildrenSurnamesLeaveAndAllowances)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Firma equals the code on the card, and this is how the address is found. The layout
        // above has no field for first name, surname or town, so Jan, Novák and Brno in the
        // expected row can only come from here. SVOBODOVA has no such address and is expected with
        // all three empty.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, KrestniJmeno, Prijmeni, Misto) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {QStringLiteral("NOVAK"), QStringLiteral("Jan Novák"), QStringLiteral("Jan"),
                           QStringLiteral("Novák"), QStringLiteral("Brno")});
        // Declared before the firm that gets its path, so the directory is removed only after the
        // firm is destroyed.
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // This date is the only 2006 in the input, and the leave and allowance rows below are
        // expected for that year.
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("15"), QDate(2006, 3, 1)));
        OldMemo memo;
        // Four pieces, of which two become children. The first is complete, and its year 98 must
        // arrive as 1998. The second repeats the name, so it gets the suffix 2, and its date of
        // bare dots counts as no date. The third has a date but no name and is left out. The
        // fourth has no line end after it and is not read.
        const qint32 children =
            memo.add(childLine(QStringLiteral("Petr Novák"), QStringLiteral("12.05.98"), QStringLiteral("syn"),
                               QStringLiteral("980512/1234")) +
                     childLine(QStringLiteral("Petr Novák"), QStringLiteral("  .  .  "), QString(), QString()) +
                     childLine(QString(), QStringLiteral("01.01.01"), QString(), QString()) +
                     QStringLiteral("Nečtený za posledním řádkem"));
        // The last surname has no line end either, yet it is expected in the table, unlike the
        // tail of the children's text.
        const qint32 surnames = memo.add(QStringLiteral("Malá\r\nKrátká"));
        // Belongs to the repeated card. Eva must not turn up among the children.
        const qint32 secondChildren =
            memo.add(childLine(QStringLiteral("Eva"), QStringLiteral("3.2.2004"), QString(), QString()));
        // Fields left out of a card stay unset. For NOVAK, NezdMin gives 12 × 600 = 7200 for the
        // year, VyžDítěMěs 12 gives 12 × 500 = 6000, and DaryRČ passes on as 3000. The third card
        // repeats his code with other values (leave 5, six months of a child, another children's
        // text), so any trace of it would show in the rows compared below.
        firm.add(QStringLiteral("MZAMEST"),
                 listFile(kZamestLayout, {{{QStringLiteral("Číslo"), QStringLiteral("NOVAK")},
                                           {QStringLiteral("Narození"), delphiDays(QDate(1970, 4, 2))},
                                           {QStringLiteral("RodinStav"), QStringLiteral("ženatý")},
                                           {QStringLiteral("Pojišťovna"), QStringLiteral("111")},
                                           {QStringLiteral("MěsTarif"), 18000},
                                           {QStringLiteral("DatNástup"), delphiDays(QDate(2001, 9, 1))},
                                           {QStringLiteral("MzdaBÚ"), 5000},
                                           {QStringLiteral("BÚčet"), QStringLiteral("19-123457/0800")},
                                           {QStringLiteral("SpecSym"), QStringLiteral("77")},
                                           {QStringLiteral("TýdÚvazHod"), 40},
                                           {QStringLiteral("Prohlášení"), true},
                                           {QStringLiteral("NezdMin"), true},
                                           {QStringLiteral("VyžDítěMěs"), 12},
                                           {QStringLiteral("DaryRČ"), 3000},
                                           {QStringLiteral("NováDovol"), 20},
                                           {QStringLiteral("StaráDovol"), 3.5},
                                           {QStringLiteral("Děti"), children}},
                                          {{QStringLiteral("Číslo"), QStringLiteral("SVOBODOVA")},
                                           {QStringLiteral("RodnéPříjm"), QStringLiteral("Malá")},
                                           {QStringLiteral("RodinStav"), QStringLiteral("rozvedená")},
                                           {QStringLiteral("Odvod"), QStringLiteral("ZAM")},
                                           {QStringLiteral("TýdÚvazHod"), 20},
                                           {QStringLiteral("NováDovol"), 25},
                                           {QStringLiteral("PředešláJm"), surnames}},
                                          {{QStringLiteral("Číslo"), QStringLiteral("NOVAK")},
                                           {QStringLiteral("NováDovol"), 5},
                                           {QStringLiteral("VyžDítěMěs"), 6},
                                           {QStringLiteral("Děti"), secondChildren}}}));
        // The cards hold only numbers into this text file, so it has to be in place before convert
        // runs, and written after the last add.
        memo.write(firm.old.Path(QStringLiteral("GAMA.04/MZAMEST.T00")));
        TImportProtocol protocol;
        // A refused card doesn't make the whole conversion fail: the result is still true, and the
        // refusal is told only in the protocol.
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        // COALESCE shows a NULL as empty text, so these columns don't tell the two apart. The
        // account 19-123457/0800 is split at the slash into number and bank code. An amount in
        // MzdaBÚ sets MzdaNaUcet to 1, and a card without one gets 0. SVOBODOVA has neither date
        // of entry nor of leaving and so becomes M, while NOVAK with an entry date is P. His
        // missing Odvod is filled with OST.
        EXPECT_EQ(rows(dm, "SELECT Prac, COALESCE(KrestniJmeno, ''), COALESCE(Prijmeni, ''), COALESCE(Misto, ''), "
                           "COALESCE(Narozeni, ''), RodinnyStav, Odvod, PracPravVztah, COALESCE(DatumNastupu, ''), "
                           "COALESCE(DatumUkonceni, ''), BaUcet, KodBanky, SpecSym, TydUvazHod, MzdaNaUcet, NaUcet, "
                           "MesTarif, Prohlaseni FROM MZAMEST ORDER BY Prac"),
                  (QStringList{"NOVAK|Jan|Novák|Brno|1970-04-02|ze|OST|P|2001-09-01||19-123457|0800|77|40.00|1|"
                               "5000.00|18000.00|1",
                               "SVOBODOVA|||||ra|ZAM|M||||||20.00|0|0.00|0.00|0"}))
            << log;
        EXPECT_EQ(rows(dm, "SELECT Prac, Jmeno, COALESCE(Narozeni, ''), Poznamka, RC, UplatnitNezdC FROM MDETI "
                           "ORDER BY Prac, Jmeno"),
                  (QStringList{"NOVAK|Petr Novák|1998-05-12|syn|980512/1234|1", "NOVAK|Petr Novák2||||1"}));
        // Malá is also her maiden name on the card, but is expected just once. The order is the
        // query's, not that of the text.
        EXPECT_EQ(rows(dm, "SELECT Prac, Prijmeni FROM MPRIJM ORDER BY Prac, Prijmeni"),
                  (QStringList{"SVOBODOVA|Krátká", "SVOBODOVA|Malá"}));
        // Narok comes from NováDovol and ZMinRoku from StaráDovol, with 0.00 where the card has
        // none. The leave of 5 on the repeated card must not replace the 20.
        EXPECT_EQ(rows(dm, "SELECT Prac, Rok, Narok, Vybrana, ZMinRoku FROM MDOVOL ORDER BY Prac"),
                  (QStringList{"NOVAK|2006|20.00|0.00|3.50", "SVOBODOVA|2006|25.00|0.00|0.00"}));
        // 2006: 600 a month for the taxpayer, 500 for a child
        EXPECT_EQ(
            rows(dm, "SELECT Prac, Rok, Typ, Nazev, MesCastka, RocCastka FROM MOPNEZDC ORDER BY Klic"),
            (QStringList{"NOVAK|2006|Z|Základní sleva na poplatníka|0.00|7200.00",
                         "NOVAK|2006|D|Vyživované dítě|0.00|6000.00", "NOVAK|2006|A|Dary (odpočet)|0.00|3000.00"}));
        // The lines about the cards follow this heading directly, so the checks below count from
        // its position.
        const qsizetype at = protocol.indexOf(QStringLiteral("Import personálních karet"));
        // indexOf gives -1 when the heading is missing, and the offsets below would then point at
        // unrelated lines. ASSERT leaves only the lambda, not the whole test function.
        ASSERT_GE(at, 0) << log;
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("NOVAK Novák"));
        // Only the indented beginning is compared, so the wording of the error itself may change.
        EXPECT_TRUE(protocol.at(at + 2).startsWith(QStringLiteral("  chyba: "))) << log;
        // The two counts together make up the three cards of the file.
        EXPECT_EQ(protocol.mid(at + 3, 2),
                  (QStringList{QStringLiteral("přeneseno záznamů: 2"), QStringLiteral("nepřeneseno: 1")}));
    });
}

// An employee file without the employee's code is refused before anything is emptied: the company keeps
// its employees, their children and their wages.
TEST_F(PayrollZamestImport, MissingCodeLeavesTheEmployeesAsTheyWere)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // One row in each of three tables, so that emptying any of them too early would be
        // noticed.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MZAMEST (Prac, Prijmeni) VALUES ('STARY', 'Starý')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MDETI (Prac, Jmeno) VALUES ('STARY', 'Jana')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MMZDY (Klic, Prac, Rok, Mesic) VALUES (1, 'STARY', 2006, 1)"));
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The field is called Cislo, without the accents of Číslo, and so doesn't count as the
        // employee's code, although the card has a value in it.
        firm.add(QStringLiteral("MZAMEST"), listFile({{QStringLiteral("Cislo"), TVuvoKind::A, 10},
                                                      {QStringLiteral("NováDovol"), TVuvoKind::F, 3, 1}},
                                                     {{{QStringLiteral("Cislo"), QStringLiteral("NOVY")}}}));
        TImportProtocol protocol;
        firm.convert(dm, protocol);
        const std::string log = protocol.join(u'\n').toStdString();
        EXPECT_EQ(rows(dm, "SELECT Prac, Prijmeni FROM MZAMEST"), QStringList{"STARY|Starý"}) << log;
        EXPECT_EQ(rows(dm, "SELECT Prac, Jmeno FROM MDETI"), QStringList{"STARY|Jana"});
        EXPECT_EQ(rows(dm, "SELECT Prac FROM MMZDY"), QStringList{"STARY"});
        // contains compares whole lines, so the message must name the full path of the file
        // exactly. The heading checked next would show that the import of cards had begun after
        // all.
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("MZAMEST")))))
            << log;
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import personálních karet")));
    });
}

// The layouts before version 8 count the week's hours a day; empty dates of entry and leaving make the
// employee one of an agreement ("M"); an optional field the layout lacks leaves its column empty.
TEST_F(PayrollZamestImport, OlderLayoutHoursAndEmptyDates)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        // With version 7 the 8 hours on the card are hours a day, and 8 × 5 gives the 40.00
        // expected below. In the first test, with version 9, 40 is taken over unchanged.
        PayrollDosFirm firm(dir.path(), 7);
        firm.add(QStringLiteral("MZAMEST"), listFile({{QStringLiteral("Číslo"), TVuvoKind::A, 10},
                                                      {QStringLiteral("DatNástup"), TVuvoKind::D},
                                                      {QStringLiteral("DatUkonč"), TVuvoKind::D},
                                                      {QStringLiteral("TýdÚvazHod"), TVuvoKind::F, 3, 1},
                                                      {QStringLiteral("MzdaBÚ"), TVuvoKind::F, 7, 2}},
                                                     {{{QStringLiteral("Číslo"), QStringLiteral("DOHODA")},
                                                       {QStringLiteral("TýdÚvazHod"), 8},
                                                       {QStringLiteral("MzdaBÚ"), 1000}}}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        // CASE is used for NaUcet because COALESCE would hide the difference between NULL and an
        // amount. Here 1000 in MzdaBÚ sets MzdaNaUcet to 1 while NaUcet stays NULL. The layout has
        // no Odvod or RodinStav: the first still gets OST, the second stays empty.
        EXPECT_EQ(rows(dm, "SELECT Prac, TydUvazHod, PracPravVztah, COALESCE(DatumNastupu, ''), "
                           "COALESCE(DatumUkonceni, ''), MzdaNaUcet, CASE WHEN NaUcet IS NULL THEN 'none' ELSE "
                           "'set' END, Odvod, "
                           "COALESCE(RodinnyStav, '') FROM MZAMEST"),
                  QStringList{"DOHODA|40.00|M|||1|none|OST|"})
            << protocol.join(u'\n').toStdString();
    });
}

TEST(PayrollZamestMapping, MaritalStateOfTheOldWord)
{
    struct Case
    {
        const char *name, *word, *maiden, *code;
    };
    // A maiden name of blanks must give the same code as none. Capitals are accepted in Rozvedený
    // and SVOBODNÝ, but not in the first letter of Ženatý. A word that isn't recognised gives an
    // empty code.
    const Case cases[] = {
        {"divorced woman", "rozvedená", "Malá", "ra"},
        {"divorced man", "rozvedený", "", "ry"},
        {"maiden name of blanks", "Rozvedený", "   ", "ry"},
        {"single woman", "svobodná", "Malá", "sva"},
        {"single man", "SVOBODNÝ", "", "svy"},
        {"married woman", "vdaná", "", "vd"},
        {"widow", "vdova", "Malá", "vda"},
        {"married man", "ženatý", "", "ze"},
        {"capital Ž is not lowered", "Ženatý", "", ""},
        {"unknown word", "druh", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapRodinnyStav(QString::fromUtf8(c.word), QString::fromUtf8(c.maiden)), QString::fromUtf8(c.code))
            << c.name;
}

TEST(PayrollZamestMapping, LinesOfAnOldText)
{
    // The flag decides about text after the last line end: with false the unfinished "c" is
    // dropped, with true it is kept. An empty line between two line ends counts as a line, but a
    // final line end doesn't add another one after it.
    EXPECT_EQ(OldMemoLines(QStringLiteral("a\r\nb\r\nc"), false), (QStringList{"a", "b"}));
    EXPECT_EQ(OldMemoLines(QStringLiteral("a\r\nb\r\nc"), true), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(OldMemoLines(QStringLiteral("a\r\n\r\n"), true), (QStringList{"a", ""}));
}

TEST(PayrollZamestMapping, ProgressStepBySize)
{
    // The values on both sides of 50, 100 and 500 fix where the step changes: each limit already
    // belongs to the larger step.
    EXPECT_EQ(GetImportProgressStep(49), 1);
    EXPECT_EQ(GetImportProgressStep(50), 5);
    EXPECT_EQ(GetImportProgressStep(99), 5);
    EXPECT_EQ(GetImportProgressStep(100), 10);
    EXPECT_EQ(GetImportProgressStep(499), 10);
    EXPECT_EQ(GetImportProgressStep(500), 30);
}
