/*
 * Builds the company that the single-entry report tests print from, and prepares shipped report
 * definitions over it. prepareCompany comes first: it registers the report types and functions and
 * rewrites the document tables with plain SQL. After it writeJournal may add the cash journal, and
 * prepare or prepareInRun turn a definition into a prepared run. Several tables retell the same
 * events, so the sale of 1 210 is both a cash voucher and a journal line. The copies are typed in
 * by hand, and a change to one has to be carried to the others and to the results the tests
 * expect.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "data/company/TFirmaData.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Cp1250Codec.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/providers/ReportProviders.h"
#include "reports/providers/singleentry/ReceivablesReports.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// The date the receivables reports take as today, handed to them by prepareCompany so that their
// results do not depend on the clock. The due dates in writeReceivables lie around it: FV0002 of
// 29 March is two days overdue, FP0001 falls due on the day itself and FV0003 of 8 April is eight
// days ahead.
const QDate kToday(2026, 3, 31);

// Writes one row from pairs of column and value. A column the pairs do not name gets no value from
// here, so a test that depends on one has to add it to the pairs.
void insertRow(TDatabase &db, const QString &table, const TSqlPairs &pairs)
{
    TQuery writer(&db);
    ExecSqlText(writer, BuildInsertSql(table, pairs));
}

// Decodes as UTF-8 because many literals here carry Czech letters, which fromLatin1 would turn
// into two wrong characters each. Document codes such as PO0003 are plain ASCII, so fromLatin1 is
// enough where they are joined below. An empty literal gives an empty string, which is not null,
// unlike the QString() used for Mena.
QVariant textValue(const char *value)
{
    return QString::fromUtf8(value);
}

// Replaces the document series and the addresses and sets two fields of the company row. Clearing
// LDOKLADY also drops the series UO that writeJournal adds, so a test that calls prepareCompany
// again has to call writeJournal again too.
void writeSeries(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY"));
    // Code, name and agenda of each series. The numbering checks offer series by agenda: P gives
    // PO and PK to the cash desk's check, while P, B and ID together give BV, ID, PK and PO to the
    // journal's. A series added here shows up in the offered lists, which the tests compare
    // exactly.
    const char *series[][3] = {{"PO", "Pokladna Kč", "P"},         {"PK", "Pokladna kancelář", "P"},
                               {"BV", "Běžný účet", "B"},          {"FV", "Vydané faktury", "PZ"},
                               {"FP", "Přijaté faktury", "PZ"},    {"ID", "Interní doklady", "ID"},
                               {"PP", "Příkazy k úhradě", "PP"}};
    // PristiCislo can be 0001 for each of these series because the documents below are inserted
    // with explicit numbers and none is drawn from it here.
    for (const auto &s : series)
        insertRow(db, QStringLiteral("LDOKLADY"),
               {{QStringLiteral("Rada"), textValue(s[0])}, {QStringLiteral("Nazev"), textValue(s[1])},
                {QStringLiteral("Agenda"), textValue(s[2])}, {QStringLiteral("Mena"), QString()},
                {QStringLiteral("PristiCislo"), QStringLiteral("0001")}});
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY"));
    // Vouchers and invoices carry their own copies of the partner's name, and the vouchers of the
    // address as well, so a change here does not reach the documents.
    insertRow(db, QStringLiteral("LADRESY"),
           {{QStringLiteral("Firma"), textValue("ODB")}, {QStringLiteral("Nazev"), textValue("Odběratel a.s.")},
            {QStringLiteral("Ulice"), textValue("Krátká 12")}, {QStringLiteral("PSC"), textValue("602 00")},
            {QStringLiteral("Misto"), textValue("Brno")}, {QStringLiteral("ICO"), textValue("12345678")}});
    insertRow(db, QStringLiteral("LADRESY"),
           {{QStringLiteral("Firma"), textValue("MLYN")}, {QStringLiteral("Nazev"), textValue("Mlýn Herink s.r.o.")},
            {QStringLiteral("Ulice"), textValue("U Mlýna 3")}, {QStringLiteral("PSC"), textValue("251 70")},
            {QStringLiteral("Misto"), textValue("Herink")}, {QStringLiteral("ICO"), textValue("87651234")}});
    // The company row is updated and not replaced, so its other columns keep what the opened
    // company holds. DruhPS gets the same kind PS that the opening voucher PO0001 carries in Druh.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS', BlizkaSplat = 10"));
}

// Replaces the cash vouchers. Up to 31 March series PO comes to 5000 - 300 + 1210 - 484 = 5426 and
// series PK to 80 - 80 - 50 = -50. PO0005 of 2 April falls outside the default period of prepare.
void writeCashDesk(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
    const struct
    {
        const char *Rada, *Cislo;
        QDate Datum;
        // Smer is P for money received and V for money paid out. PK0002 takes PK0001 back as a
        // receipt of -80, not as an expense of 80, so the pair sums to zero without adding
        // anything to the expenses.
        const char *Smer, *Druh, *Text, *Firma, *Nazev, *Ulice, *Psc, *Misto, *Ico, *VarSym;
        // Castka is the sum of the five parts after it: 1000 + 210 = 1210 for PO0003 and 400 + 48
        // + 36 = 484 for PO0004. The opening balance PO0001 is the exception, with 5000 and no
        // parts. Nothing checks the sum, so it has to be kept by hand.
        double Castka, ZaklZ, DphZ, ZaklS, DphS, BezDane;
    } vouchers[] = {
        {"PO", "0001", QDate(2026, 1, 2), "P", "PS", "Počáteční stav pokladny", "", "", "", "", "", "", "", 5000, 0, 0, 0, 0, 0},
        {"PO", "0002", QDate(2026, 2, 15), "V", "", "Kancelářské potřeby", "", "", "", "", "", "", "", 300, 0, 0, 0, 0, 300},
        {"PO", "0003", QDate(2026, 3, 5), "P", "", "Tržba za pečivo", "ODB", "Odběratel a.s.", "Krátká 12", "602 00",
         "Brno", "12345678", "2026001", 1210, 1000, 210, 0, 0, 0},
        {"PO", "0004", QDate(2026, 3, 12), "V", "", "Nákup mouky", "MLYN", "Mlýn Herink s.r.o.", "U Mlýna 3", "251 70",
         "Herink", "87651234", "112233", 484, 0, 0, 400, 48, 36},
        {"PO", "0005", QDate(2026, 4, 2), "P", "", "Tržba v dubnu", "", "", "", "", "", "", "", 100, 0, 0, 0, 0, 100},
        {"PK", "0001", QDate(2026, 2, 3), "P", "", "Záloha na drobné výdaje", "", "", "", "", "", "", "", 80, 0, 0, 0, 0, 80},
        {"PK", "0002", QDate(2026, 2, 4), "P", "", "Vrácení zálohy", "", "", "", "", "", "", "", -80, 0, 0, 0, 0, -80},
        {"PK", "0003", QDate(2026, 3, 20), "V", "", "Poštovné", "", "", "", "", "", "", "", 50, 0, 0, 0, 0, 50},
    };
    // One date fills both KdyVystaveno and KdyUcPripad, and one amount both Castka and
    // CastkaVlastni, so these rows cannot show which of the two columns a report reads. Doklad
    // joins series and number, PO and 0003 giving PO0003, and is the value by which the tests
    // delete or locate a voucher.
    for (const auto &v : vouchers)
        insertRow(db, QStringLiteral("CPOKL"),
               {{QStringLiteral("DoklRada"), textValue(v.Rada)},
                {QStringLiteral("DoklCislo"), textValue(v.Cislo)},
                {QStringLiteral("Doklad"), QString(QString::fromLatin1(v.Rada) + QString::fromLatin1(v.Cislo))},
                {QStringLiteral("KdyVystaveno"), v.Datum},
                {QStringLiteral("KdyUcPripad"), v.Datum},
                {QStringLiteral("SmerPlatby"), textValue(v.Smer)},
                {QStringLiteral("Druh"), textValue(v.Druh)},
                {QStringLiteral("Text"), textValue(v.Text)},
                {QStringLiteral("Firma"), textValue(v.Firma)},
                {QStringLiteral("FirmaNazev"), textValue(v.Nazev)},
                {QStringLiteral("FirmaJmeno"), QString()},
                {QStringLiteral("FirmaUlice"), textValue(v.Ulice)},
                {QStringLiteral("FirmaPSC"), textValue(v.Psc)},
                {QStringLiteral("FirmaMisto"), textValue(v.Misto)},
                {QStringLiteral("FirmaICO"), textValue(v.Ico)},
                {QStringLiteral("VarSym"), textValue(v.VarSym)},
                {QStringLiteral("Castka"), v.Castka},
                {QStringLiteral("CastkaVlastni"), v.Castka},
                {QStringLiteral("ZaklDPHz"), v.ZaklZ},
                {QStringLiteral("DPHz"), v.DphZ},
                {QStringLiteral("ZaklDPHs"), v.ZaklS},
                {QStringLiteral("DPHs"), v.DphS},
                {QStringLiteral("BezDane"), v.BezDane},
                {QStringLiteral("ZpusobUctovani"), textValue("A")},
                {QStringLiteral("Uctovano"), textValue("A")}});
}

// Replaces the bank statements and their lines. The totals and the item count of a statement are
// typed in, not summed: BV0002 has credit 1210, debit 484 and two items to match its lines, and a
// changed line needs its statement changed as well.
void writeBank(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CBANKA"));
    db.ExecSQL(QStringLiteral("DELETE FROM CBANKAP"));
    const struct
    {
        const char *Cislo;
        QDate Datum;
        double Kredit, Debet;
        int Pocet;
        const char *Poznamka;
    } statements[] = {{"0001", QDate(2026, 2, 28), 2000, 0, 1, "Únorový výpis"},
                      {"0002", QDate(2026, 3, 31), 1210, 484, 2, "Březnový výpis"}};
    for (const auto &s : statements)
        insertRow(db, QStringLiteral("CBANKA"),
               {{QStringLiteral("DoklRada"), textValue("BV")}, {QStringLiteral("DoklCislo"), textValue(s.Cislo)},
                {QStringLiteral("Doklad"), QString(QStringLiteral("BV") + QString::fromLatin1(s.Cislo))},
                {QStringLiteral("KdyVystaveno"), s.Datum}, {QStringLiteral("CelkemKredit"), s.Kredit},
                {QStringLiteral("CelkemDebet"), s.Debet}, {QStringLiteral("PocetPolozek"), s.Pocet},
                {QStringLiteral("Poznamka"), textValue(s.Poznamka)}});
    // Klic counts the lines within a statement and starts at 1 again in the next one, so a line is
    // identified by DoklRada, DoklCislo and Klic together. DokladS and SRada name the document a
    // line settles and stay empty for the deposit in BV0001.
    const struct
    {
        const char *Cislo;
        int Klic;
        const char *Smer, *DokladS, *SRada, *VarSym, *Text, *Firma;
        double Castka;
    } lines[] = {{"0001", 1, "P", "", "", "", "Vklad na účet", "", 2000},
                 {"0002", 1, "P", "FV0001", "FV", "2026001", "Úhrada faktury FV0001", "ODB", 1210},
                 {"0002", 2, "V", "FP0001", "FP", "112233", "Úhrada faktury za mouku", "MLYN", 484}};
    for (const auto &l : lines)
        insertRow(db, QStringLiteral("CBANKAP"),
               {{QStringLiteral("DoklRada"), textValue("BV")}, {QStringLiteral("DoklCislo"), textValue(l.Cislo)},
                {QStringLiteral("Klic"), l.Klic}, {QStringLiteral("SmerPlatby"), textValue(l.Smer)},
                {QStringLiteral("DokladS"), textValue(l.DokladS)}, {QStringLiteral("DoklSRada"), textValue(l.SRada)},
                {QStringLiteral("VarSym"), textValue(l.VarSym)}, {QStringLiteral("Text"), textValue(l.Text)},
                {QStringLiteral("Firma"), textValue(l.Firma)}, {QStringLiteral("Castka"), l.Castka},
                {QStringLiteral("CastkaVlastni"), l.Castka}, {QStringLiteral("Druh"), QString()}});
}

// Replaces the receivables, direction P, and the payables, direction V. What is paid is not worked
// out from the bank lines; Uhrazeno and Stav are stored as given and have to fit Celkem. FV0003
// has 605 - 300 = 305 still open, and FV0005 is overpaid by 150 - 100 = 50.
void writeReceivables(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CPZ"));
    const struct
    {
        const char *Rada, *Cislo, *Smer, *Firma, *Nazev, *Text;
        QDate Vystaveno, Splatnost;
        double Celkem, Uhrazeno;
        // In these rows U goes with full payment, N with none, C with a part and V with too much.
        // The cancelled FV0004 has N like an ordinary unpaid invoice, so only Stornovano tells it
        // apart.
        const char *Stav;
        bool Stornovano;
    } documents[] = {
        {"FV", "0001", "P", "ODB", "Odběratel a.s.", "Pečivo za únor", QDate(2026, 2, 25), QDate(2026, 3, 11), 1210, 1210, "U", false},
        {"FV", "0002", "P", "ODB", "Odběratel a.s.", "Pečivo za březen", QDate(2026, 3, 15), QDate(2026, 3, 29), 2420, 0, "N", false},
        {"FV", "0003", "P", "ODB", "Odběratel a.s.", "Dorty na oslavu", QDate(2026, 3, 25), QDate(2026, 4, 8), 605, 300, "C", false},
        {"FV", "0004", "P", "ODB", "Odběratel a.s.", "Stornovaná faktura", QDate(2026, 3, 26), QDate(2026, 4, 9), 500, 0, "N", true},
        {"FV", "0005", "P", "ODB", "Odběratel a.s.", "Koláče", QDate(2026, 3, 2), QDate(2026, 3, 16), 100, 150, "V", false},
        {"FP", "0001", "V", "MLYN", "Mlýn Herink s.r.o.", "Mouka", QDate(2026, 3, 10), QDate(2026, 3, 31), 484, 0, "N", false},
        {"FP", "0002", "V", "MLYN", "Mlýn Herink s.r.o.", "Pronájem pece", QDate(2026, 3, 20), QDate(2027, 6, 1), 1000, 0, "N", false},
    };
    // Both directions share the agenda PZ, the code that the series FV and FP have in LDOKLADY.
    // The date of issue also serves as KdyUcPripad, so a document falls into the same period by
    // either date.
    for (const auto &d : documents)
        insertRow(db, QStringLiteral("CPZ"),
               {{QStringLiteral("DoklSRada"), textValue(d.Rada)}, {QStringLiteral("DoklSCislo"), textValue(d.Cislo)},
                {QStringLiteral("DokladS"), QString(QString::fromLatin1(d.Rada) + QString::fromLatin1(d.Cislo))},
                {QStringLiteral("Agenda"), textValue("PZ")}, {QStringLiteral("SmerPlatby"), textValue(d.Smer)},
                {QStringLiteral("Firma"), textValue(d.Firma)}, {QStringLiteral("FirmaNazev"), textValue(d.Nazev)},
                {QStringLiteral("FirmaJmeno"), QString()}, {QStringLiteral("Text"), textValue(d.Text)},
                {QStringLiteral("KdyVystaveno"), d.Vystaveno}, {QStringLiteral("KdyUcPripad"), d.Vystaveno},
                {QStringLiteral("DatumSpl"), d.Splatnost}, {QStringLiteral("Celkem"), d.Celkem},
                {QStringLiteral("CelkemVlastni"), d.Celkem}, {QStringLiteral("Uhrazeno"), d.Uhrazeno},
                {QStringLiteral("UhrazVlastni"), d.Uhrazeno}, {QStringLiteral("StavUhrad"), textValue(d.Stav)},
                {QStringLiteral("Stornovano"), d.Stornovano}, {QStringLiteral("UhrazenoVse"), false},
                {QStringLiteral("Mena"), QString()}});
}

// Replaces the internal documents with the write-off ID0001, and the payment orders with PP0001
// and its items. Celkem of the order is 484 + 1000 = 1484 and PocetPolozek is 2; both are typed
// in, so another item needs both adjusted.
void writeOtherDocuments(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CINTDOKL"));
    insertRow(db, QStringLiteral("CINTDOKL"),
           {{QStringLiteral("DoklRada"), textValue("ID")}, {QStringLiteral("DoklCislo"), textValue("0001")},
            {QStringLiteral("Doklad"), textValue("ID0001")}, {QStringLiteral("KdyVystaveno"), QDate(2026, 3, 31)},
            {QStringLiteral("KdyUcPripad"), QDate(2026, 3, 31)}, {QStringLiteral("Text"), textValue("Odpis nedobytné pohledávky")},
            {QStringLiteral("Poznamka"), textValue("Dlužník v likvidaci")}, {QStringLiteral("Firma"), textValue("ODB")},
            {QStringLiteral("Castka"), 200.0}, {QStringLiteral("CastkaVlastni"), 200.0},
            {QStringLiteral("SmerPlatby"), textValue("V")}, {QStringLiteral("Mena"), QString()}});
    db.ExecSQL(QStringLiteral("DELETE FROM CPREPR"));
    db.ExecSQL(QStringLiteral("DELETE FROM CPREPRP"));
    insertRow(db, QStringLiteral("CPREPR"),
           {{QStringLiteral("DoklRada"), textValue("PP")}, {QStringLiteral("DoklCislo"), textValue("0001")},
            {QStringLiteral("Doklad"), textValue("PP0001")}, {QStringLiteral("Datum"), QDate(2026, 3, 30)},
            {QStringLiteral("DatumSpl"), QDate(2026, 3, 31)}, {QStringLiteral("BaUcet"), textValue("123456789")},
            {QStringLiteral("KodBanky"), textValue("0800")}, {QStringLiteral("Banka"), textValue("Česká spořitelna, a.s.")},
            {QStringLiteral("Mena"), QString()}, {QStringLiteral("Celkem"), 1484.0}, {QStringLiteral("PocetPolozek"), 2},
            {QStringLiteral("IBAN"), QString()}});
    // The first item repeats the amount 484 and the symbol 112233 of the bank line that names
    // FP0001. Ucet has to stay text, as an account number may carry a prefix and a dash, like that
    // of the second item.
    const struct
    {
        int Klic;
        const char *Ucet, *Banka, *VarSym, *Zprava;
        double Castka;
    } items[] = {{1, "2400112233", "2010", "112233", "Faktura za mouku", 484},
                 {2, "19-2000145399", "0800", "2026002", "Nájem za březen", 1000}};
    for (const auto &i : items)
        insertRow(db, QStringLiteral("CPREPRP"),
               {{QStringLiteral("DoklRada"), textValue("PP")}, {QStringLiteral("DoklCislo"), textValue("0001")},
                {QStringLiteral("Klic"), i.Klic}, {QStringLiteral("BaUcet"), textValue(i.Ucet)},
                {QStringLiteral("KodBanky"), textValue(i.Banka)}, {QStringLiteral("VarSym"), textValue(i.VarSym)},
                {QStringLiteral("KonSym"), textValue("0308")}, {QStringLiteral("SpecSym"), QString()},
                {QStringLiteral("Zprava"), textValue(i.Zprava)}, {QStringLiteral("Castka"), i.Castka}});
}

} // namespace

// Call it after prepareCompany, whose writeSeries would otherwise clear the series UO added at the
// end. The other tables are emptied before they are filled, but LDOKLADY only gains a row, so a
// second call without prepareCompany in between would insert UO again.
void SingleEntryCompany::writeJournal()
{
    TDatabase &db = *dmS().dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LSLOUPCE"));
    // The March lines below come to 1210 + 100 + 1210 = 2520 in column 09, 484 + 484 = 968 in
    // column 10 and 50 + 200 = 250 in column 17. No journal line uses column 11; it serves the
    // closing operations.
    const char *columns[][3] = {{"09", "Příjmy z prodeje", "P"},
                                {"10", "Výdaje na materiál", "V"},
                                {"11", "Pohledávky", "P"},
                                {"17", "Ostatní výdaje", "V"}};
    for (const auto &c : columns)
        insertRow(db, QStringLiteral("LSLOUPCE"),
                  {{QStringLiteral("Sloupec"), textValue(c[0])},
                   {QStringLiteral("Nazev"), textValue(c[1])},
                   {QStringLiteral("Typ"), textValue(c[2])}});
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY"));
    insertRow(db, QStringLiteral("LDRUHY"),
              {{QStringLiteral("Druh"), textValue("TR")},
               {QStringLiteral("Nazev"), textValue("Tržby")},
               {QStringLiteral("Zdanovany"), true}});
    insertRow(db, QStringLiteral("LDRUHY"),
              {{QStringLiteral("Druh"), textValue("MAT")},
               {QStringLiteral("Nazev"), textValue("Materiál")},
               {QStringLiteral("Zdanovany"), false}});
    db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    // The account number and bank code are the ones the payment order PP0001 carries, and DoklRada
    // ties the account to the series of the bank statements.
    insertRow(db, QStringLiteral("LFIRMAUC"),
              {{QStringLiteral("NazevUctu"), textValue("BU")},
               {QStringLiteral("BaUcet"), textValue("123456789")},
               {QStringLiteral("KodBanky"), textValue("0800")},
               {QStringLiteral("Hlavni"), true},
               {QStringLiteral("DoklRada"), textValue("BV")}});
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    // In March series PO has the numbers 3, 4 and 99, from which the numbering check gets the run
    // 5 to 98. A line added with a number in between would split that run and change the expected
    // result.
    const struct
    {
        const char *Rada, *Cislo;
        int Klic;
        QDate Datum;
        const char *Agenda, *Smer, *Druh, *Sloupec, *Text, *Firma;
        // Dph is the tax contained in Celkem, not added to it: 210 of 1210 for PO0003, and 48 + 36
        // = 84 of 484 for PO0004, the same tax as in the vouchers.
        double Celkem, Dph;
    } lines[] = {
        {"PO", "0001", 1, QDate(2026, 1, 2), "P", "P", "PS", "", "Počáteční stav pokladny", "", 5000, 0},
        {"PO", "0003", 1, QDate(2026, 3, 5), "P", "P", "TR", "09", "Tržba za pečivo", "ODB", 1210, 210},
        {"PO", "0004", 1, QDate(2026, 3, 12), "P", "V", "MAT", "10", "Nákup mouky", "MLYN", 484, 84},
        {"PK", "0003", 1, QDate(2026, 3, 20), "P", "V", "", "17", "Poštovné", "", 50, 0},
        {"PO", "0099", 1, QDate(2026, 3, 25), "P", "P", "TR", "09", "Tržba bez dokladu", "", 100, 0},
        {"BV", "0002", 1, QDate(2026, 3, 31), "B", "P", "TR", "09", "Úhrada faktury FV0001", "ODB", 1210, 0},
        {"BV", "0002", 2, QDate(2026, 3, 31), "B", "V", "MAT", "10", "Úhrada faktury za mouku", "MLYN", 484, 0},
        {"ID", "0001", 1, QDate(2026, 3, 31), "ID", "V", "", "17", "Odpis nedobytné pohledávky", "ODB", 200, 0},
    };
    // Klic separates the lines of one document, as with the two of BV0002, while Poradi is 1
    // throughout. The link to a settled document stays empty even for the bank lines whose text
    // names an invoice.
    for (const auto &l : lines)
        insertRow(db, QStringLiteral("CDENIK"),
                  {{QStringLiteral("DoklRada"), textValue(l.Rada)},
                   {QStringLiteral("DoklCislo"), textValue(l.Cislo)},
                   {QStringLiteral("Klic"), l.Klic},
                   {QStringLiteral("Poradi"), 1},
                   {QStringLiteral("Doklad"), QString(QString::fromLatin1(l.Rada) + QString::fromLatin1(l.Cislo))},
                   {QStringLiteral("KdyUcPripad"), l.Datum},
                   {QStringLiteral("Agenda"), textValue(l.Agenda)},
                   {QStringLiteral("SmerPlatby"), textValue(l.Smer)},
                   {QStringLiteral("Druh"), textValue(l.Druh)},
                   {QStringLiteral("Sloupec"), textValue(l.Sloupec)},
                   {QStringLiteral("Text"), textValue(l.Text)},
                   {QStringLiteral("Firma"), textValue(l.Firma)},
                   {QStringLiteral("Celkem"), l.Celkem},
                   {QStringLiteral("DPH"), l.Dph},
                   {QStringLiteral("TypDokladuS"), QString()},
                   {QStringLiteral("DokladS"), QString()},
                   {QStringLiteral("Uhrada"), false}});
    db.ExecSQL(QStringLiteral("DELETE FROM CUZAVOP"));
    // The numbers skip 0003, which the numbering check of the closing operations reports as its
    // single gap.
    const struct
    {
        const char *Cislo, *Typ, *Sloupec, *Text;
        double Castka;
    } closings[] = {{"0001", "P", "11", "Pohledávky na konci roku", 500},
                    {"0002", "Z", "11", "Úprava základu daně", 800},
                    {"0004", "V", "17", "Zásoby na konci roku", 120}};
    for (const auto &c : closings)
        insertRow(db, QStringLiteral("CUZAVOP"),
                  {{QStringLiteral("DoklRada"), textValue("UO")},
                   {QStringLiteral("DoklCislo"), textValue(c.Cislo)},
                   {QStringLiteral("Doklad"), QString(QStringLiteral("UO") + QString::fromLatin1(c.Cislo))},
                   {QStringLiteral("KdyUcPripad"), QDate(2026, 3, 31)},
                   {QStringLiteral("TypUzavOp"), textValue(c.Typ)},
                   {QStringLiteral("Sloupec"), textValue(c.Sloupec)},
                   {QStringLiteral("Text"), textValue(c.Text)},
                   {QStringLiteral("Castka"), c.Castka}});
    // The check of the closing operations offers the series of this agenda, so it needs this row
    // to have a choice at all. The next number 0005 follows UO0004.
    insertRow(db, QStringLiteral("LDOKLADY"),
              {{QStringLiteral("Rada"), textValue("UO")},
               {QStringLiteral("Nazev"), textValue("Uzávěrkové operace")},
               {QStringLiteral("Agenda"), textValue("UO")},
               {QStringLiteral("Mena"), QString()},
               {QStringLiteral("PristiCislo"), QStringLiteral("0005")}});
    dmL().taFirma->Refresh();
}

void SingleEntryCompany::TearDown()
{
    // The receivables' fixed "today" is this suite's alone.
    ReportTypes().Clear();
}

// May be called repeatedly within a test. The report types are cleared and each writer empties its
// document tables first, so rows a test has added or deleted there return to the starting set; the
// numbering test relies on this between its cases.
void SingleEntryCompany::prepareCompany()
{
    ReportTypes().Clear();
    RegisterReportTypes();
    // These four numbers are freed so that the handlers below, which pass kToday, can take them
    // over from whatever RegisterReportTypes put there.
    for (int type : {2700, 2712, 2701, 2710})
        ReportTypes().Unregister(type);
    // One function serves three types and learns from its argument which one is printed. The
    // handler is kept after the loop has ended, so it captures type by value.
    for (int type : {2700, 2712, 2701})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareReceivablesList(info, type, kToday); });
    ReportTypes().Register(2710, [](TrppInfo &info) { return PrepareReceivablesByDueDate(info, kToday); });
    // The lambda set as the source below holds its own copy of the shared pointer. That keeps the
    // company data alive after this method returns, when the report functions ask for it.
    auto firma = std::make_shared<TFirmaData>();
    firma->Nazev = QStringLiteral("Pekárna Novák");
    firma->Ulice = QStringLiteral("Dlouhá");
    firma->CisloPopisne = QStringLiteral("5");
    firma->PSC = QStringLiteral("110 00");
    firma->Misto = QStringLiteral("Praha 1");
    firma->ICO = QStringLiteral("87654321");
    TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
    RegisterGeneralReportFunctions();
    RegisterCompanyReportFunctions();
    TDatabase &db = *dmS().dbS();
    writeSeries(db);
    writeCashDesk(db);
    writeBank(db);
    writeReceivables(db);
    writeOtherDocuments(db);
    // The rows above were written by SQL, past any data set already open, so taFirma is read again
    // before a report uses it.
    dmL().taFirma->Refresh();
}

// Passes the test's running program on as the environment; the null result and the duty to end the
// preparation are those of prepareInRun.
TReportRec *SingleEntryCompany::prepare(const char *group, const char *file, TPreparedRun &run, const QDate &from,
                                        const QDate &to)
{
    return prepareInRun(RunningProgram(), group, file, run, from, to);
}

// Finds the definition, begins the preparation and stores its outcome in run. A null result means
// that there is no such definition: the failure is already recorded, run is untouched and there is
// nothing to end. After any other result the caller has to call EndPrepare, even when run.Ok is
// false.
TReportRec *SingleEntryCompany::prepareInRun(const TReportEnvironment &env, const char *group, const char *file,
                                             TPreparedRun &run, const QDate &from, const QDate &to)
{
    TReportRec *report = ShippedDefinition(env, QString::fromLatin1(group), QString::fromUtf8(file));
    if (!report) {
        // ADD_FAILURE records the failure but does not leave, and a fatal assertion cannot be used
        // in a function that returns a value. The caller therefore has to stop on null itself.
        ADD_FAILURE() << "no definition " << file;
        return nullptr;
    }
    // Only the period is set here. A test that prints the current record alone needs Rozsah as
    // well and builds its own request.
    TReportRequest request;
    request.Period.From = from;
    request.Period.To = to;
    report->BeginPrepare();
    run = report->Prepare(request, env);
    return report;
}

// Creates the folder when needed and overwrites a file of the same name, so a test can write the
// same definition again with other settings.
void SingleEntryCompany::writeDefinition(const char *folder, const char *file, int typ, const char *table,
                                         const char *periodField, const char *orderBy)
{
    const TReportEnvironment env = RunningProgram();
    const QString dir = QDir(env.ReportsDir).filePath(QStringLiteral("Ucetnictvi/") + QString::fromLatin1(folder));
    QDir().mkpath(dir);
    QFile out(QDir(dir).filePath(QString::fromUtf8(file)));
    // A failed open leaves only this method; the calling test goes on unless it checks for the
    // fatal failure itself.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first arg puts the type into both places of %1, and the second fills %2 to %4 in one
    // pass. Type 2700 over table CPZ gives Typ=2700, Zdroj=Sestava2700 and CPZ in three places.
    // Without an order %4 becomes empty and leaves just a blank line in [Data2].
    const QString text = QStringLiteral("[Nastaveni]\nTyp=%1\nZdrojOznacenychZaznamu=%2\nZdrojProObdobi=%2\n\n"
                                        "[Data1]\nZdroj=Datamodul\nTabulky=%2\n\n[Data2]\nZdroj=Sestava%1\n%4\n"
                                        "[Obdobi]\n%3=OdDo\n")
                             .arg(typ)
                             .arg(QString::fromLatin1(table), QString::fromLatin1(periodField),
                                  orderBy ? QStringLiteral("OrderBy=") + QString::fromUtf8(orderBy) + u'\n' : QString());
    // The bytes are in code page 1250, not UTF-8, so the text is limited to the letters of that
    // page. The file is closed when out goes out of scope, which makes it complete once the method
    // returns.
    out.write(ToCp1250(text));
}
