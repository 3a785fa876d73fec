/*
 * Fills a test company with the books, wages and posting rows that the transfer tests work on, and
 * gives them short ways to query the result. Settings and lists are written by SQL and the open
 * datasets are refreshed afterwards, while the wages go through the payroll datasets so that their
 * amounts are computed. setUpMarch calls processYear and setUpBooks itself, and setUpPostingRows
 * adds what only the internal documents need. Expected amounts and document numbers in the tests
 * rest on these values, so changing one here changes them there.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDate>

// Throws both when the company has no such module and when the module is of another type, since
// the cast gives null in either case.
TdmC &PayrollBooks::dmC()
{
    auto *dm = dynamic_cast<TdmC *>(dmM().Company().Module(TCompanyModule::C));
    if (!dm)
        throw Exception(QStringLiteral("the accounting module is not there"));
    return *dm;
}

// Works like dmC: a missing module ends in an exception and not in a null reference.
TdmL &PayrollBooks::dmL()
{
    auto *dm = dynamic_cast<TdmL *>(dmM().Company().Module(TCompanyModule::L));
    if (!dm)
        throw Exception(QStringLiteral("the ledger module is not there"));
    return *dm;
}

// Builds one INSERT from the pairs: Druh and Nazev for LDRUHY give INSERT INTO LDRUHY (Druh,Nazev)
// VALUES (?,?). Values are bound, but table and column names go into the text as they are, so they
// must come from the test code. Datasets already open on the table need a Refresh afterwards.
void PayrollBooks::row(const QString &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QStringList columns, marks;
    QVariantList bound;
    for (const auto &[name, v] : values) {
        columns << QLatin1String(name);
        marks << QStringLiteral("?");
        bound << v;
    }
    dmM().dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), bound);
}

QVariant PayrollBooks::value(const QString &sql, const QVariantList &params)
{
    return dmM().dbS()->SelectValue(sql, params);
}

// Gives one string per result row with the columns joined by a bar, in the order of the query. An
// empty column leaves two bars side by side, so a test that expects several rows should use ORDER
// BY.
QStringList PayrollBooks::rows(const QString &sql, const QVariantList &params)
{
    QStringList result;
    TSqlStatement st(*dmM().dbS(), sql);
    st.bindAll(params);
    while (st.step()) {
        QStringList one;
        for (int i = 0; i < st.columnCount(); ++i)
            one << st.column(i).toString();
        result << one.join(u'|');
    }
    return result;
}

// Writes the document series, kinds, partners, insurers and the parameters of the transfer to
// receivables and payables. The tests of both transfers build on it through setUpMarch.
void PayrollBooks::setUpBooks(TdmM &dm)
{
    // The agenda decides which transfer may use a series: MZP and MZZ serve the receivables and
    // payables, MZU the internal documents. Each starts at 0001, which the expected document
    // numbers rely on.
    for (const auto &[rada, agenda] : {std::pair{"MZP", "PZ"}, {"MZZ", "PZ"}, {"MZU", "ID"}, {"MZB", "B"}})
        row(QStringLiteral("LDOKLADY"), {{"Rada", QString::fromLatin1(rada)},
                                         {"Nazev", QString(QStringLiteral("Mzdy ") + QLatin1String(rada))},
                                         {"PristiCislo", QStringLiteral("0001")},
                                         {"Agenda", QString::fromLatin1(agenda)},
                                         {"Mena", QStringLiteral("CZK")}});
    for (const char *druh : {"MZZP", "MZSP", "MZDAN", "MZSD", "MZVYP", "MZHOT", "MZSRA", "MZDLU", "MZZAK", "MZHM"})
        row(QStringLiteral("LDRUHY"), {{"Druh", QString::fromLatin1(druh)}, {"Nazev", QString::fromLatin1(druh)}});
    // The insurers have longer names here than in MPOJIST below. The expected batch shows VZP ČR,
    // so the two spellings reveal which table a name was taken from.
    for (const auto &[firma, nazev] : {std::pair{"VZP", "Všeobecná zdravotní pojišťovna"},
                                       {"ZPMV", "Zdravotní pojišťovna ministerstva vnitra"},
                                       {"OSSZ", "Okresní správa sociálního zabezpečení"},
                                       {"FU", "Finanční úřad"},
                                       {"EXEK", "Exekutorský úřad"},
                                       {"KOOP", "Kooperativa pojišťovna"}})
        row(QStringLiteral("LADRESY"), {{"Firma", QString::fromLatin1(firma)}, {"Nazev", QString::fromUtf8(nazev)}});
    // VarSym, SpecSym and the account end up in the payable of this insurer, and AU is the suffix
    // that turns account 336 into 336111.
    row(QString::fromLatin1("MPOJIST"), {{"Pojistovna", QStringLiteral("VZP")},
                                         {"Nazev", QStringLiteral("VZP ČR")},
                                         {"Misto", QStringLiteral("Praha")},
                                         {"VarSym", QStringLiteral("111")},
                                         {"SpecSym", QStringLiteral("2006")},
                                         {"BaUcet", QStringLiteral("2000145399")},
                                         {"KodBanky", QStringLiteral("0800")},
                                         {"AU", QStringLiteral("111")}});
    // This insurer has no account and no SpecSym, so the batch is also tested with those columns
    // empty.
    row(QString::fromLatin1("MPOJIST"), {{"Pojistovna", QStringLiteral("ZPMV")},
                                         {"Nazev", QStringLiteral("ZP MV ČR")},
                                         {"Misto", QStringLiteral("Praha")},
                                         {"VarSym", QStringLiteral("211")},
                                         {"AU", QStringLiteral("211")}});
    // The lambda captures nothing and can still call row because row is a static member.
    const auto parUct = [](int id, const char *text, const char *druh, const char *firma, const char *varSym) {
        row(QStringLiteral("MPARUCT"), {{"ID", id},
                                        {"TypPar", 3},
                                        {"Text", QString::fromUtf8(text)},
                                        {"Druh", QString::fromLatin1(druh)},
                                        {"Firma", QString::fromLatin1(firma)},
                                        {"VarSym", QString::fromLatin1(varSym)}});
    };
    // Clears only the IDs from 3000 to 3999, the rows of type 3 written next; the posting rows
    // under 3000 are left to setUpPostingRows.
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM MPARUCT WHERE ID >= 3000 AND ID < 4000"));
    // Partner and symbol stay empty because they differ from wage to wage: the batch takes them
    // from the employee's insurer. Rows with a fixed recipient, such as OSSZ, name it here.
    parUct(3000, "Zdravotní pojištění", "MZZP", "", "");
    parUct(3010, "Sociální pojištění", "MZSP", "OSSZ", "1234567");
    parUct(3020, "Záloha daně", "MZDAN", "FU", "");
    parUct(3030, "Srážková daň", "MZSD", "FU", "");
    parUct(3050, "srážka ze mzdy", "MZSRA", "", "");
    parUct(3060, "Mzda na účet", "MZVYP", "", "");
    parUct(3070, "Mzda v hotovosti", "MZHOT", "", "");
    parUct(3080, "Dluh zaměstnance", "MZDLU", "", "");
    parUct(3090, "Zákonné pojištění odpovědnosti", "MZZAK", "KOOP", "77");
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARUCT SET KonSym = ?, BaUcet = ?, KodBanky = ? WHERE ID = 3090"),
                      {QStringLiteral("0558"), QStringLiteral("19-2000145399"), QStringLiteral("0800")});
    // Pay day 15 exists in every month, so it never causes a refusal by itself; for March it gives
    // the due date 15 April.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DoklRadaP = ?, DoklRadaZ = ?, DoklRadaU = ?, DenVyplaty = ?"),
                      {QStringLiteral("MZP"), QStringLiteral("MZZ"), QStringLiteral("MZU"), 15});
    // The rows above were written past the datasets, which would otherwise go on showing their
    // earlier content.
    for (TFTable *t : {dm.taMParZpr, dm.taMParUct, dm.taPojist})
        t->Refresh();
    for (TFTable *t : {dmL().taDoklRady, dmL().taDruhy, dmL().taAdresy})
        t->Refresh();
}

// Makes the given calendar year the processed period, both in the stored company row and in the
// running ledger module. After processYear(2007), for example, documents of March 2006 lie outside
// the period.
void PayrollBooks::processYear(int year)
{
    dmM().dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ZpracovavaneObdobiOd = ?, ZpracovavaneObdobiDo = ?"),
                         {QDate(year, 1, 1).toString(Qt::ISODate), QDate(year, 12, 31).toString(Qt::ISODate)});
    // what the company settings do when the period is changed there
    dmL().taFirma->Refresh();
    dmL().SetPeriod(QDate(year, 1, 1).startOfDay(), QDate(year, 12, 31).startOfDay());
    dmL().SetPeriodCheck(true);
}

// Finds the key of an employee's wage for March 2006. The period is fixed here and has to agree
// with the one setUpMarch writes into the parameters.
int PayrollMarch::wageOf(TdmM &dm, const char *prac)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT Klic FROM MMZDY WHERE Prac = ? AND Rok = 2006 AND Mesic = 3"),
                      {QString::fromLatin1(prac)})
        .toInt();
}

// Creates four employees with their wages for March 2006 and two deductions. Steps depend on each
// other: the wages need the cards, the insurers and the processed month, and a deduction needs the
// wage it belongs to.
void PayrollMarch::setUpMarch(TdmM &dm)
{
    processYear(2006);
    setUpBooks(dm);
    struct Card
    {
        const char *Prac, *Prijmeni, *Jmeno, *Pojistovna;
        double MesTarif;
        bool Prohlaseni;
        double NaUcet;
        const char *BaUcet, *KodBanky;
    };
    // Each card covers another path: Novák splits his pay between account and cash, Svobodová has
    // the other insurer, Dvořák has signed no declaration and earns less than the minimum base,
    // and Černá's pay is smaller than her deduction.
    const Card cards[] = {
        {"NOVAK", "Novák", "Petr", "VZP", 20000, true, 5000, "19-2000145399", "0800"},
        {"SVOBODOVA", "Svobodová", "Jana", "ZPMV", 18000, true, 0, "", ""},
        {"DVORAK", "Dvořák", "Karel", "VZP", 4000, false, 0, "", ""},
        {"CERNA", "Černá", "Eva", "VZP", 10000, true, 0, "", ""},
    };
    for (const Card &c : cards) {
        // The address stands only on the card, not in the address book row below, which lets a
        // test see where a partner's address came from.
        row(QStringLiteral("MZAMEST"), {{"Prac", QString::fromLatin1(c.Prac)},
                                        {"Prijmeni", QString::fromUtf8(c.Prijmeni)},
                                        {"KrestniJmeno", QString::fromUtf8(c.Jmeno)},
                                        {"Ulice", QStringLiteral("Dlouhá 1")},
                                        {"Misto", QStringLiteral("Brno")},
                                        {"Zamestnanec", true},
                                        {"Pojistovna", QString::fromLatin1(c.Pojistovna)},
                                        {"Odvod", QStringLiteral("HPP")},
                                        {"TydUvazHod", 40.0},
                                        {"TydUvazDnu", 5.0},
                                        {"MesTarif", c.MesTarif},
                                        {"Prohlaseni", c.Prohlaseni},
                                        {"MzdaNaUcet", c.NaUcet > 0},
                                        {"NaUcet", c.NaUcet},
                                        {"BaUcet", QString::fromLatin1(c.BaUcet)},
                                        {"KodBanky", QString::fromLatin1(c.KodBanky)},
                                        {"PrumVydelek", 120.0}});
        // The employee's code serves as the partner's code too, so cash pay and debts can name the
        // employee as their partner.
        row(QStringLiteral("LADRESY"), {{"Firma", QString::fromLatin1(c.Prac)},
                                        {"Prijmeni", QString::fromUtf8(c.Prijmeni)},
                                        {"KrestniJmeno", QString::fromUtf8(c.Jmeno)}});
    }
    // Comes before the wages because they are appended without a year or month of their own, and
    // wageOf looks for them under 2006 and 3.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET Rok = 2006, Mesic = 3"));
    for (TFTable *t : {dm.taZamest, dm.taMParZpr})
        t->Refresh();
    dmL().taAdresy->Refresh();
    dm.SetConfirmUsr(false, false);
    for (const Card &c : cards) {
        // Only the employee and the month's working time are set, 23 days of 8 hours making 184.
        // Gross pay, insurance and tax are left to the payroll module, which is why the wage is
        // not written with row.
        TFTable &mzdy = *dm.taMzdy;
        mzdy.Append();
        mzdy.FieldByName(QStringLiteral("Prac"))->SetAsString(QString::fromLatin1(c.Prac));
        mzdy.FieldByName(QStringLiteral("DnyVMes"))->SetAsFloat(23);
        mzdy.FieldByName(QStringLiteral("HodVMes"))->SetAsFloat(184);
        mzdy.Post();
    }
    const auto srazka = [&dm](const char *prac, const char *nazev, double castka) {
        // Nothing below sets the key of the wage, so the new deduction belongs to the one taMzdy
        // stands on. The dataset has to be moved there before Append.
        dm.taMzdy->Locate(QStringLiteral("Klic"), wageOf(dm, prac));
        TFTable &s = *dm.taMz2Srazky;
        s.Append();
        s.FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromUtf8(nazev));
        s.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        s.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("EXEK"));
        s.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("555"));
        s.Post();
    };
    // Svobodová's 13 455 of net pay covers her 1 000 and leaves 12 455. Černá's 7 694 does not
    // cover 12 000, and the missing 4 306 becomes her debt.
    srazka("SVOBODOVA", "Exekuce", 1000);
    srazka("CERNA", "Exekuce Černá", 12000);
}

// Replaces the posting rows and adds the accounts they lead to. It leaves the rows from 3000 up
// alone, so the books of setUpBooks stay as they were.
void PayrollMarch::setUpPostingRows(TdmM &dm)
{
    // The chart holds the finished accounts, 336111 and 336211, and not the bare 336. An account
    // absent from this list is reported as an error of the batch.
    for (const char *ucet : {"521100", "331000", "336111", "336211", "336300", "342000", "524100", "379100",
                             "335000"})
        row(QStringLiteral("LROZVRH"), {{"Ucet", QString::fromLatin1(ucet)}, {"TypUctu", QStringLiteral("A")},
                                        {"PocetAU", 0}});
    // The type follows from the ID: 1040 becomes type 1 and 2040 type 2.
    const auto p = [](int id, const char *text, const char *md, const char *d, const char *zpAUD) {
        row(QStringLiteral("MPARUCT"), {{"ID", id},
                                        {"TypPar", id < 2000 ? 1 : 2},
                                        {"Text", QString::fromUtf8(text)},
                                        {"Druh", QStringLiteral("MZHM")},
                                        {"UcetMD", QString::fromLatin1(md)},
                                        {"UcetD", QString::fromLatin1(d)},
                                        {"ZpAUD", QString::fromLatin1(zpAUD)}});
    };
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM MPARUCT WHERE ID < 3000"));
    p(1000, "Hrubé mzdy", "521100", "331000", "");
    // The credit side is given as 336 with mode P, so the insurer's suffix completes it: 111 gives
    // 336111 and 211 gives 336211.
    p(1010, "Zdravotní pojištění zaměstnance", "331000", "336", "P");
    p(1020, "Zdravotní pojištění zaměstnavatele", "524100", "336", "P");
    p(1030, "Sociální pojištění zaměstnance", "331000", "336300", "");
    p(1040, "Sociální pojištění zaměstnavatele", "524100", "336300", "");
    // All four employees of March are of the first type, so this row adds nothing to their batch.
    p(2040, "Sociální pojištění za společníky", "524100", "336300", "");
    p(1050, "Záloha daně", "331000", "342000", "");
    p(1060, "Srážková daň", "331000", "342000", "");
    p(1070, "mzdy", "331000", "342000", "");
    p(1090, "Dluh zaměstnance", "335000", "331000", "");
    // Both deductions are posted by this one row, each under its own name: Exekuce becomes Exekuce
    // (srážka).
    p(1100, "srážka", "331000", "379100", "");
    // The tests expect the pairing symbol 032006 on the rows that touch 331, and this is the
    // setting they are run with.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET Saldo331 = ?"), {true});
    for (TFTable *t : {dm.taMParUct, dm.taMParZpr})
        t->Refresh();
}
