/*
 * Tests the payroll forms and yearly statements, from the choice window through the summing of
 * wages to the finished key=value text. Rows travel as generic records of column names and values;
 * some tests read them from the company's tables, others build them by hand to hit one rule.
 * Complete texts are compared with stored golden files, and single rules by looking for an exact
 * line. A shared example employee, inserted at the start of a test, supplies the card, the
 * children and the employer's data. Tests whose output holds local numbers switch the default
 * locale first.
 */
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/support/PayrollProgram.h"

#include "reports/providers/payroll/AnnualSettlement.h"
#include "reports/providers/payroll/IncomeTaxCertificate.h"
#include "reports/providers/payroll/InsurerOverviewForm.h"
#include "reports/providers/payroll/PensionRecordSheet.h"
#include "reports/providers/payroll/SicknessRegistrationForm.h"
#include "payroll/calc/PayrollLegal.h"
#include "reports/providers/payroll/TskpList.h"
#include "reports/providers/payroll/forms/TfmRCreateTskp.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include "data/company/TBoFirma.h"
#include "platform/sys/Exception.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/providers/ReportProviders.h"

#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The workstation's locale of a Czech office for one test, restored afterwards.
class CzechNumbers
{
public:
    CzechNumbers() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    ~CzechNumbers() { QLocale::setDefault(m_saved); }

private:
    // Initialised before the constructor's body runs, so it captures the default locale in force
    // before the switch. Setting the locale in an initialiser ahead of this member would save the
    // wrong one.
    QLocale m_saved;
};

QString payrollFormGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QLatin1String(file);
}

// The rows of a statement over the payroll tables as a form's list reads them.
TTskpList readPayrollList(TdmM &dm, const QString &sql, const QVariantList &values = {})
{
    TQuery q(dm.dbS());
    q.SetSQL(sql);
    // The parameters are named p1, p2 and so on from one, while the list counts from zero; the
    // statement has to use the names without gaps.
    for (int i = 0; i < values.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i + 1)) = values.at(i);
    q.Open();
    // The rows are read into the list while the query is still open; the caller gets a list that
    // no longer needs the query.
    TTskpList list = ReadTskpList(q);
    q.Close();
    return list;
}

// Splitting at the line ends makes later checks compare whole lines. "Ulice=" is then found only
// when the value is empty, whereas a search in the full text would also match "Ulice=Dlouhá".
QStringList valueKeyLines(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

using PayrollForms = PayrollProgram;

// The payroll reports prepared over the test's payroll module while the object lives, with the report
// types and the company's functions their templates call.
class PayrollReportsOf
{
public:
    explicit PayrollReportsOf(TdmM &dm)
    {
        RegisterReportTypes();
        UsePayrollTemplateFunctions(); // the company and the functions the program gives every template
        // The module is captured by reference, so the payroll module must outlive this object.
        TPayrollReportSources::Module = [&dm] { return &dm; };
    }
    // Resetting here means no later test can reach a payroll module that is already gone.
    ~PayrollReportsOf() { TPayrollReportSources::Module.Reset(); }
    // A copy's destructor would reset the module source while the first object still relies on it,
    // so copying is ruled out.
    PayrollReportsOf(const PayrollReportsOf &) = delete;
    PayrollReportsOf &operator=(const PayrollReportsOf &) = delete;
};

TTskpList handMadeList(const QStringList &columns, const QList<QVariantList> &rows)
{
    TTskpList list;
    list.Columns = columns;
    // The values of a row are paired with the columns by position, so they have to be given in the
    // order of the column list.
    for (const QVariantList &row : rows)
        list.Rows << TTskpRecord(columns, row);
    return list;
}

QStringList shownLabels(const TfmRCreateTskp &window)
{
    QStringList labels;
    // Hidden columns are skipped, so the result shows what the user sees, from left to right. The
    // window must have been prepared, since the labels are read from its header items.
    for (int c = 0; c < window.FDBGrid1->columnCount(); ++c)
        if (!window.FDBGrid1->isColumnHidden(c))
            labels << window.FDBGrid1->horizontalHeaderItem(c)->text();
    return labels;
}

// RC is part of the data but of none of the expected labels, which shows that a column without a
// place in the window stays hidden. The hand-made rows below follow this order.
const QStringList kEmployeeColumns{QStringLiteral("Prac"), QStringLiteral("Rok"), QStringLiteral("KrestniJmeno"),
                                   QStringLiteral("Prijmeni"), QStringLiteral("RC")};

// The employee lists show the code and the names, the year only in the list by years; the insurer list
// shows every column with its Czech label.
TEST_F(PayrollForms, WindowColumnsOfEachKind)
{
    inCompany("P", [&] {
        const TTskpList employees = handMadeList(kEmployeeColumns, {{QStringLiteral("NOV"), 2006, QStringLiteral("Jan"),
                                                                     QStringLiteral("Novák"), QStringLiteral("1")}});
        // The four kinds are given the same records, so any difference between their labels comes
        // from the kind alone.
        struct Case
        {
            const char *name;
            TTskpListKind kind;
            QStringList labels;
        } cases[] = {
            {"List",
             TTskpListKind::List,
             {QStringLiteral("Pracovník"), QStringLiteral("Křestní jméno"), QStringLiteral("Příjmení")}},
            {"MasterDetail",
             TTskpListKind::MasterDetail,
             {QStringLiteral("Pracovník"), QStringLiteral("Křestní jméno"), QStringLiteral("Příjmení")}},
            {"Registration",
             TTskpListKind::Registration,
             {QStringLiteral("Pracovník"), QStringLiteral("Křestní jméno"), QStringLiteral("Příjmení")}},
            {"YearList",
             TTskpListKind::YearList,
             {QStringLiteral("Pracovník"), QStringLiteral("Rok"), QStringLiteral("Křestní jméno"),
              QStringLiteral("Příjmení")}},
        };
        // The card joined to the yearly sums brings its code and names again; they show once.
        const TTskpList joined = handMadeList(kEmployeeColumns + QStringList{QStringLiteral("Prac"), QStringLiteral("KrestniJmeno")},
                                              {{QStringLiteral("NOV"), 2006, QStringLiteral("Jan"), QStringLiteral("Novák"),
                                                QStringLiteral("1"), QStringLiteral("NOV"), QStringLiteral("Jan")}});
        auto years = TForm::Create<TfmRCreateTskp>();
        // No filler is passed: the window is prepared for its columns and its button is not
        // pressed.
        years->Prepare({TTskpListKind::YearList, joined, {}, QStringLiteral("Prac"), {}});
        EXPECT_EQ(shownLabels(*years), QStringList({QStringLiteral("Pracovník"), QStringLiteral("Rok"),
                                                    QStringLiteral("Křestní jméno"), QStringLiteral("Příjmení")}));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            auto window = TForm::Create<TfmRCreateTskp>();
            window->Prepare({c.kind, employees, {}, QStringLiteral("Prac"), {}});
            EXPECT_EQ(shownLabels(*window), c.labels);
            EXPECT_EQ(window->windowTitle().contains(QStringLiteral("Vytvoření formuláře")), true);
        }
        auto insurers = TForm::Create<TfmRCreateTskp>();
        const QStringList columns{QStringLiteral("Rok"),     QStringLiteral("Mesic"), QStringLiteral("Pojistovna"),
                                  QStringLiteral("Nazev"),   QStringLiteral("KodZP"), QStringLiteral("ZaklZP"),
                                  QStringLiteral("Pojistne")};
        // The key column Prac does not occur among the insurer's columns; preparing such a list
        // must still work, and its seven columns are expected in the order given.
        insurers->Prepare({TTskpListKind::InsurerList,
                           handMadeList(columns, {{2006, 3, QStringLiteral("VZP"), QStringLiteral("Všeobecná"),
                                                   QStringLiteral("111"), 20000, 2700}}),
                           {},
                           QStringLiteral("Prac"),
                           {}});
        EXPECT_EQ(shownLabels(*insurers),
                  QStringList({QStringLiteral("Rok"), QStringLiteral("Měsíc"), QStringLiteral("Pojišťovna"),
                               QStringLiteral("Název pojišťovny"), QStringLiteral("Kód zdrav. poj."),
                               QStringLiteral("Základ"), QStringLiteral("Pojistné")}));
    });
}

// An empty list cannot create; one click makes one form of the current row, with the detail rows of that
// row only; a filler that fails tells why, hands nothing over and leaves the window as it was.
TEST_F(PayrollForms, WindowCreateMakesOneFormOfTheCurrentRow)
{
    inCompany("P", [&] {
        auto empty = TForm::Create<TfmRCreateTskp>();
        // The list has columns but no row, so there would be no current record to fill a form
        // from.
        empty->Prepare(
            {TTskpListKind::Registration, handMadeList(kEmployeeColumns, {}), {}, QStringLiteral("Prac"), {}});
        EXPECT_FALSE(empty->btnCreate->isEnabled());

        const TTskpList master = handMadeList(
            kEmployeeColumns,
            {{QStringLiteral("NOV"), 2006, QStringLiteral("Jan"), QStringLiteral("Novák"), QStringLiteral("1")},
             {QStringLiteral("SVO"), 2006, QStringLiteral("Eva"), QStringLiteral("Svobodová"), QStringLiteral("2")}});
        // The detail rows are mixed on purpose. SVO owns the first and the third, so the expected
        // "Petr,Jana" shows that rows are picked by the key and keep their order.
        const TTskpList children = handMadeList({QStringLiteral("Prac"), QStringLiteral("Jmeno")},
                                                {{QStringLiteral("SVO"), QStringLiteral("Petr")},
                                                 {QStringLiteral("NOV"), QStringLiteral("Ema")},
                                                 {QStringLiteral("SVO"), QStringLiteral("Jana")}});
        QStringList handed;
        auto window = TForm::Create<TfmRCreateTskp>();
        window->Prepare({TTskpListKind::MasterDetail, master, children, QStringLiteral("Prac"),
                         [](const TTskpRecord &row, const QList<TTskpRecord> &details) -> QString {
                             // No row of this list has RC 9, so the filler does not throw here;
                             // the failing window further down has its own filler.
                             if (row.Text(QStringLiteral("RC")) == u"9")
                                 throw Exception(QStringLiteral("Formulář nelze vyplnit."));
                             QStringList names;
                             for (const TTskpRecord &d : details)
                                 names << d.Text(QStringLiteral("Jmeno"));
                             return row.Text(QStringLiteral("Prac")) + QLatin1Char(':') + names.join(u',');
                         }});
        // The texts are collected through a reference, so the list is declared before the window
        // that may still call this function.
        window->SetHandOver([&](const QString &text) { handed << text; });
        EXPECT_TRUE(window->btnCreate->isEnabled());
        // Clicked without choosing a row: after Prepare the first one is current, which gives
        // "NOV:Ema".
        window->btnCreate->click();
        // Changing the row must change the detail rows too; had they been fixed at Prepare, the
        // second text would still hold Ema.
        window->SetCurrentRow(1);
        window->btnCreate->click();
        EXPECT_EQ(handed, QStringList({QStringLiteral("NOV:Ema"), QStringLiteral("SVO:Petr,Jana")}));

        TTskpList failing = master;
        failing.Rows[0] = TTskpRecord(kEmployeeColumns, {QStringLiteral("NOV"), 2006, QStringLiteral("Jan"),
                                                         QStringLiteral("Novák"), QStringLiteral("9")});
        auto broken = TForm::Create<TfmRCreateTskp>();
        QStringList none;
        // This filler throws for any row. The window has to catch the exception and show its text;
        // the empty list further down proves that nothing was handed over.
        broken->Prepare({TTskpListKind::List,
                         failing,
                         {},
                         QStringLiteral("Prac"),
                         [](const TTskpRecord &, const QList<TTskpRecord> &) -> QString {
                             throw Exception(QStringLiteral("Formulář nelze vyplnit."));
                         }});
        broken->SetHandOver([&](const QString &text) { none << text; });
        broken->btnCreate->click();
        EXPECT_TRUE(none.isEmpty());
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Formulář nelze vyplnit."));
        // After the failure the user can try again: the button stays enabled and the first row
        // remains current.
        EXPECT_TRUE(broken->btnCreate->isEnabled());
        EXPECT_EQ(broken->CurrentRow(), 0);
    });
}

// The employee card the forms are tried on: a married man with two children, an earlier surname, an
// address abroad and a weekly load of 37.5 hours.
void insertNovak(TdmM &dm)
{
    TDatabase &db = *dm.dbS();
    // The codes are the test's own, and the names are spelled in capitals, with a capital first
    // letter and in lower case, so that the registration tests can see how the spelling affects
    // the mapping.
    db.ExecSQL(
        QStringLiteral("INSERT INTO %1 (Stav, Nazev) VALUES ('ZX', 'ŽENATÝ'), ('SX', 'Svobodná'), ('JX', 'druh')")
            .arg(GetSqlTableName(*dm.taStav)));
    // The three question marks take the dates in the order of the list: the birth on 12 March
    // 1975, the start on 10 March 2006 and DuchodOd on 1 January 2004. A column added between them
    // must keep that order.
    db.ExecSQL(QStringLiteral(
                   "INSERT INTO %1 (Prac, Titul, KrestniJmeno, Prijmeni, Ulice, PSC, Misto, Narozeni, MistoNarozeni, "
                   "RodnePrijmeni, RC, RodinnyStav, MesTarif, HodTarif, TydUvazDnu, TydUvazHod, DatumNastupu, "
                   "DuchodDruh, DuchodOd, Stat, StatniObcanstvi, PrechBydUlice, PrechBydPSC, PrechBydMisto) "
                   "VALUES ('NOV', 'Ing.', 'Jan', 'Novák', 'Dlouhá 12', '110 00', 'Praha', ?, 'Brno', 'Novák', "
                   "'750312/1234', 'ZX', 18500.4, 0, 5, 37.5, ?, 'S', ?, 'CZ', 'česká', 'Hauptstraße 3', "
                   "'01234', 'Wien')")
                   .arg(GetSqlTableName(*dm.taZamest)),
               {QDate(1975, 3, 12), QDate(2006, 3, 10), QDate(2004, 1, 1)});
    // Petr claims the relief and Eva does not. Tests of the certificate rely on Petr being the one
    // child listed.
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Jmeno, Narozeni, RC, UplatnitNezdC) VALUES "
                              "('NOV', 'Petr', ?, '030415/1111', ?), ('NOV', 'Eva', ?, '065601/2222', ?)")
                   .arg(GetSqlTableName(*dm.taZa2Deti)),
               {QDate(2003, 4, 15), true, QDate(2006, 6, 1), false});
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Prijmeni) VALUES ('NOV', 'Dvořák')")
                   .arg(GetSqlTableName(*dm.taZa2Prijm)));
    db.ExecSQL(QStringLiteral("UPDATE %1 SET VarSymUOSSZ = '4455667788'").arg(GetSqlTableName(*dm.taMParZpr)));
    // The rows were written by direct SQL, past the open tables, which are read again so that code
    // using them sees the new data.
    for (TFTable *t : {dm.taStav, dm.taZamest, dm.taZa2Deti, dm.taZa2Prijm, dm.taMParZpr})
        t->Refresh();
    // The employer as the company's settings give it.
    TFirmaData &firma = dm.Company().Firma();
    // This is a reference to the company's own data, so the settings take effect at once for any
    // form filled later in the test.
    firma.Ulice = QStringLiteral("Hlavní");
    firma.CisloPopisne = QStringLiteral("5");
    firma.ICO = QStringLiteral("12345678");
    firma.DIC = QStringLiteral("CZ12345678");
    firma.Misto = QStringLiteral("Praha");
    firma.PSC = QStringLiteral("110 00");
    firma.Stat = QStringLiteral("CZ");
    firma.Telefon = QStringLiteral("222 333 444");
}

TTskpRecord novakCard(TdmM &dm, const QString &prac)
{
    const TTskpList list =
        readPayrollList(dm, QStringLiteral("SELECT * FROM %1 WHERE Prac = :p1").arg(GetSqlTableName(*dm.taZamest)), {prac});
    // An unknown employee gives an empty record rather than an access past the end, because
    // value(0) falls back to a default.
    return list.Rows.value(0);
}

// The example employee's card as it reads with one change of its columns (`set`, SQL of the test's own),
// the stored card left as it was.
TTskpRecord changedCard(TdmM &dm, const char *set)
{
    TDatabase &db = *dm.dbS();
    // The change is made inside a transaction, read back and withdrawn. The reading must come
    // before the rollback and through the same database, or it would return the unchanged card.
    db.StartTransaction();
    // Both placeholders are filled in a single call, so a percent sign in the change itself would
    // not be taken for another placeholder. The employee NOV must have been inserted beforehand.
    db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE Prac = 'NOV'").arg(GetSqlTableName(*dm.taZamest), QString::fromUtf8(set)));
    const TTskpRecord changed = novakCard(dm, QStringLiteral("NOV"));
    db.Rollback();
    return changed;
}

// The registration of the example employee, byte for byte: every key in its order, the whole-unit income,
// the load in tenths and hundredths with a Czech comma, no line for the end of employment.
TEST_F(PayrollForms, SicknessRegistrationOfAnEmployee)
{
    // The locale is set before anything is filled, because the load of 37.5 hours has to come out
    // as "37,5".
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        const QString text = FillPrihlaskaNP(dm, novakCard(dm, QStringLiteral("NOV")), QDate(2006, 3, 15));
        // The comparison is made on UTF-8 bytes, so it covers the order of the keys, the line ends
        // and the accented letters as well.
        ExpectGolden(payrollFormGolden("prihlaska-nemocenske.txt"), text.toUtf8());
        EXPECT_FALSE(text.contains(QStringLiteral("DatUkZam"))) << "no end of employment, no line";
        EXPECT_TRUE(valueKeyLines(text).contains(QStringLiteral("ZtelUvazHod=37,5")));
    });
}

// What the card decides in the registration, row by row.
TEST_F(PayrollForms, SicknessRegistrationRules)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        // The hourly case expects 4000, which is 100 × 5 × 8. In the birth number 755312 the month
        // is 03 plus 50, the mark of a woman. An address is divided at a blank: "Lhota" has none
        // and goes whole into the house number, while "Lhota " ends in one and leaves both parts
        // empty. ŽENATÝ maps to 2 and Svobodná to 1, the unmapped druh is passed on as it is, and
        // an unknown code gives an empty value.
        struct Case
        {
            const char *name;
            // Column assignments placed behind SET, so a case may change several columns at once.
            const char *set;
            // Must equal a complete line of the form. "RodStav=" therefore asks for an empty value
            // and does not match "RodStav=2".
            const char *line;
            bool present = true;
        } cases[] = {
            {"HourlyPaid", "MesTarif = 0, HodTarif = 100, TydUvazDnu = 5, TydUvazHod = 8", "ZtelPredpPrij=4000"},
            {"WomansBirthNumber", "RC = '755312/1234'", "Pohlavi=Ž"},
            {"NoBirthNumber", "RC = ''", "Pohlavi=0"},
            {"AddressWithoutABlankIsANumber", "Ulice = 'Lhota'", "CisDomu=Lhota"},
            {"AddressWithoutABlankHasNoStreet", "Ulice = 'Lhota'", "Ulice="},
            {"AddressEndingInABlankHasNoNumber", "Ulice = 'Lhota '", "CisDomu="},
            {"AddressEndingInABlankHasNoStreet", "Ulice = 'Lhota '", "Ulice="},
            {"StatusInCapitalsMaps", "RodinnyStav = 'ZX'", "RodStav=2"},
            {"SingleWoman", "RodinnyStav = 'SX'", "RodStav=1"},
            {"AnotherStatusInLowerCase", "RodinnyStav = 'JX'", "RodStav=druh"},
            {"UnknownStatusIsEmpty", "RodinnyStav = 'QQ'", "RodStav="},
            {"EndOfEmployment", "DatumUkonceni = '2006-12-31'", "DatUkZam=31.12.2006"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The card is changed afresh from the stored one for every case, so the cases do not
            // influence one another and may be reordered.
            const QStringList lines = valueKeyLines(FillPrihlaskaNP(dm, changedCard(dm, c.set), QDate(2006, 3, 15)));
            EXPECT_EQ(lines.contains(QString::fromUtf8(c.line)), c.present) << c.line;
        }
        // Without a date of filling the key itself is left out, not written with an empty value.
        const QStringList noDate = valueKeyLines(FillPrihlaskaNP(dm, novakCard(dm, QStringLiteral("NOV")), QDate()));
        EXPECT_FALSE(noDate.join(u'\n').contains(QStringLiteral("DatumVypln")));
    });
}

// A whole calendar year asks nothing; half a year asks with both dates and No stops.
TEST_F(PayrollForms, CertificatePeriodIsAYear)
{
    inCompany("P", [&] {
        EXPECT_TRUE(IsCelyRok(QDate(2006, 1, 1), QDate(2006, 12, 31)));
        EXPECT_FALSE(IsCelyRok(QDate(2006, 1, 1), QDate(2006, 6, 30)));
        // Starting on 1 January and ending on 31 December is not enough: both dates must lie in
        // the same year.
        EXPECT_FALSE(IsCelyRok(QDate(2006, 1, 1), QDate(2007, 12, 31)));
        // The number of messages is remembered so that silence can be proved; the result alone
        // would not show whether a question had been asked.
        const std::size_t before = messages->Asked().size();
        EXPECT_TRUE(CheckRokObdobi(QDate(2006, 1, 1), QDate(2006, 12, 31)));
        EXPECT_EQ(messages->Asked().size(), before);
        // The reply is prepared before the call, because the question is asked and answered inside
        // it.
        messages->Answer(IDNO);
        EXPECT_FALSE(CheckRokObdobi(QDate(2006, 1, 1), QDate(2006, 6, 30)));
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("od 1.1.2006 do 30.6.2006")));
        messages->Answer(IDYES);
        EXPECT_TRUE(CheckRokObdobi(QDate(2006, 1, 1), QDate(2006, 6, 30)));
    });
}

// The wage rows of the summing test list their values in this order; the amounts would land in
// other columns if a name were moved.
const QStringList kCertificateWageColumns{QStringLiteral("Prac"), QStringLiteral("Rok"), QStringLiteral("Mesic"), QStringLiteral("HrubaMzda"),
                               QStringLiteral("ZaklDanZv"), QStringLiteral("ZPZa"), QStringLiteral("SPZa"), QStringLiteral("Dan"),
                               QStringLiteral("TypDan"), QStringLiteral("DanZvyh")};

// The wages of March to October sum into one row: income with the added base, insurance, the base of the
// tax, the advances (a negative tax adds nothing) and the first and last period.
TEST_F(PayrollForms, CertificateSumsTheWages)
{
    QList<TTskpRecord> wages;
    // Eight months of 20000 make 160000, and the 500 added in May gives 160500. The insurance is 8
    // × (900 + 1600) = 20000, which leaves a tax base of 140500.
    for (int mesic = 3; mesic <= 10; ++mesic)
        wages << TTskpRecord(kCertificateWageColumns, {QStringLiteral("NOV"), 2006, mesic, 20000.0, mesic == 5 ? 500.0 : 0.0, 900.0, 1600.0,
                                            mesic == 4 ? -300.0 : 2000.0, QStringLiteral("Z"), 0.0});
    wages << TTskpRecord(kCertificateWageColumns, {QStringLiteral("SVO"), 2006, 1, 10000.0, 0.0, 450.0, 800.0, 1000.0, QStringLiteral("Z"), 600.0});
    // The same default legal values are returned for any year and month, so the sums depend on the
    // wages alone.
    const QList<TDanPrijmyRow> rows = SumDanPrijmy(wages, [](int, int) { return TMzdyZakon(); });
    // Both rows are read by index below, so the test stops here when the number is different.
    ASSERT_EQ(rows.size(), 2);
    const TDanPrijmyRow &nov = rows.at(0);
    EXPECT_EQ(nov.Prac, QStringLiteral("NOV"));
    EXPECT_DOUBLE_EQ(nov.UhrnPrijZC, 160500.0);
    EXPECT_DOUBLE_EQ(nov.Pojistne, 20000.0);
    EXPECT_DOUBLE_EQ(nov.ZaklDane, 140500.0);
    // Seven months of 2000 make 14000; with the -300 of April included the result would be 13700.
    EXPECT_DOUBLE_EQ(nov.ZalohaNaDan, 14000.0) << "the negative tax of April adds nothing";
    // Joining the two periods lets one comparison cover both ends of the range.
    EXPECT_EQ(nov.ZuctovanoOd + u'-' + nov.ZuctovanoDo, QStringLiteral("3.2006-10.2006"));
    EXPECT_DOUBLE_EQ(rows.at(1).DanZvyh, 600.0);
    EXPECT_EQ(rows.at(1).ZuctovanoOd, QStringLiteral("1.2006"));
}

// Children claiming the relief in 2006: one born in April from April, one born earlier from January, one
// born after the year and one not claiming are left out; seven children give five on the form.
TEST_F(PayrollForms, CertificateChildren)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        // Together with the two children of the example employee there are now four: Petr and Anna
        // qualify, Eva does not claim, and Karel is born on 1 January 2007, one day after the
        // period.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Jmeno, Narozeni, RC, UplatnitNezdC) VALUES "
                                         "('NOV', 'Karel', ?, '070101/3333', ?), ('NOV', 'Anna', ?, '065415/4444', ?)")
                              .arg(GetSqlTableName(*dm.taZa2Deti)),
                          {QDate(2007, 1, 1), true, QDate(2006, 4, 15), true});
        const TTskpList deti = ClaimingChildren(dm, QDate(2006, 1, 1), QDate(2006, 12, 31));
        QStringList got;
        for (const TTskpRecord &d : deti.Rows)
            got << d.Text(QStringLiteral("Jmeno")) + u' ' + d.Text(QStringLiteral("UplatneniOd")) + u' ' + d.Text(QStringLiteral("UplatneniDo"));
        // Sorted because the order in which the database returns the children is not what this
        // test is about.
        got.sort();
        EXPECT_EQ(got, QStringList({QStringLiteral("Anna 4.06 12.06"), QStringLiteral("Petr 1.06 12.06")}));

        QList<TTskpRecord> seven;
        // The hand-made children reuse the columns of the list read above, so their values must
        // follow its order: the employee, the name, the RC, a date and the two ends of the claim.
        for (int n = 1; n <= 7; ++n)
            seven << TTskpRecord(deti.Columns, {QStringLiteral("NOV"), QStringLiteral("Dítě%1").arg(n), QStringLiteral("RC%1").arg(n), QDate(),
                                                QStringLiteral("1.06"), QStringLiteral("12.06")});
        // Only the employee is given; the sums stay at their defaults, as this part looks at the
        // children alone.
        const TTskpList list = DanPrijmyList(dm, {TDanPrijmyRow{QStringLiteral("NOV")}});
        const QString text = FillDPFOZ5460(13, dm, list.Rows.at(0), seven, 2006, {QStringLiteral("Správce"), QDate(2007, 2, 10)});
        // The fifth child is still written and the sixth is not, so the limit is tested from both
        // sides.
        EXPECT_TRUE(valueKeyLines(text).contains(QStringLiteral("DetiJmRC5=Dítě5 RC5")));
        EXPECT_FALSE(text.contains(QStringLiteral("Dítě6")));
    });
}

// Both versions of the certificate of the example employee, byte for byte: the rows each version has,
// the difference rounded once, an empty child slot with a single blank.
TEST_F(PayrollForms, CertificateOfBothVersions)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        // The members are filled by position, so the order has to match the declaration of
        // TDanPrijmyRow. The haléře are there for the rounding: 160500.4 - 20000.4 gives exactly
        // 140500.
        TDanPrijmyRow sums{QStringLiteral("NOV"), 160500.4, QStringLiteral("3.2006"), QStringLiteral("10.2006"),
                           20000.4, 140500.0, 600.0, 4200.0, 1200.0, 14000.0};
        const TTskpList list = DanPrijmyList(dm, {sums});
        const TTskpList deti = ClaimingChildren(dm, QDate(2006, 1, 1), QDate(2006, 12, 31));
        const TTskpAuthor author{QStringLiteral("Správce"), QDate(2007, 2, 10)};
        // Both versions are filled from the same row, children and author, so any difference
        // between the two texts comes from the version number.
        const QString v13 = FillDPFOZ5460(13, dm, list.Rows.at(0), deti.Rows, 2006, author);
        const QString v14 = FillDPFOZ5460(14, dm, list.Rows.at(0), deti.Rows, 2006, author);
        ExpectGolden(payrollFormGolden("potvrzeni-prijmy-13.txt"), v13.toUtf8());
        ExpectGolden(payrollFormGolden("potvrzeni-prijmy-14.txt"), v14.toUtf8());
        EXPECT_TRUE(valueKeyLines(v13).contains(QStringLiteral("R6=140500"))) << "160500.4 - 20000.4 rounded once";
        // Petr takes the first child slot and Eva does not claim, so the second is unused. The
        // blank after the equals sign belongs to the expected line; trimming it would break the
        // match.
        EXPECT_TRUE(valueKeyLines(v13).contains(QStringLiteral("DetiJmRC2= ")));
        EXPECT_TRUE(valueKeyLines(v14).contains(QStringLiteral("ZdObdobi=2006")));
    });
}

// A row of the employee-years: the year's sums and months before the employee's card.
TTskpRecord employeeYear(const TTskpRecord &card, int rok, int mesOd, int mesDo, double doby, double zaklad)
{
    // The names and values are two parallel lists, and the order differs from the parameters: the
    // days and the base come before the months. The card's columns follow in both lists, which is
    // why Prac occurs twice.
    QStringList names{QStringLiteral("Rok"), QStringLiteral("Prac"), QStringLiteral("VylouceneDoby"), QStringLiteral("VymerZakl"),
                      QStringLiteral("MesOd"), QStringLiteral("MesDo")};
    QVariantList values{rok, card.Text(QStringLiteral("Prac")), doby, zaklad, mesOd, mesDo};
    names << card.Names();
    values << card.Values();
    return TTskpRecord(names, values);
}

// The record sheet of 2006 of the example employee, byte for byte: he started on 10 March, so the period
// runs from then to the end of the year, 297 days, with no line of an earlier start.
TEST_F(PayrollForms, PensionRecordSheetOfAnEmployee)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        // The months say March to December, but the period starts on the day of employment. From
        // 10 to 31 March there are 22 days and from April to December 275, together 297; the 4
        // excluded days are not deducted from that number.
        const QString text = FillELDP(dm, employeeYear(novakCard(dm, QStringLiteral("NOV")), 2006, 3, 12, 4, 185000.4), QDate(2006, 1, 1));
        ExpectGolden(payrollFormGolden("eldp-list.txt"), text.toUtf8());
        const QStringList lines = valueKeyLines(text);
        EXPECT_TRUE(lines.contains(QStringLiteral("Tr1Od=10.3.2006")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Tr1Do=31.12.2006")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Tr1Dny=297")));
        // The line end in front is needed, because the text also holds "Tr1Od=", which contains
        // the shorter key.
        EXPECT_FALSE(text.contains(QStringLiteral("\r\nOd=")));
    });
}

// What the card and the period decide on the sheet.
TEST_F(PayrollForms, PensionRecordSheetRules)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        // The period combines the months with the dates on the card: a start in 2004 is moved to 1
        // January 2006 and stated separately, and a departure on 20 June wins over the last month
        // 8. The post office is the town's first five characters, so Hradec Králové becomes Hrade
        // and Aš stays whole. A blank in the postcode is dropped.
        struct Case
        {
            const char *name;
            const char *set;
            int mesOd, mesDo;
            // With 0 the line about excluded days is expected to be missing, with 4 to read
            // "Tr1doby=4".
            double doby;
            const char *line;
            // False turns the case round: the line must not occur in the form.
            bool present = true;
        } cases[] = {
            {"EarlierStartFromJanuary", "DatumNastupu = '2004-05-01'", 1, 12, 0, "Tr1Od=1.1.2006"},
            {"EarlierStartIsStated", "DatumNastupu = '2004-05-01'", 1, 12, 0, "Od=1.5.2004"},
            {"LeftInJune", "DatumUkonceni = '2006-06-20'", 3, 8, 0, "Tr1Do=20.6.2006"},
            {"ShortTownIsThePostOffice", "Misto = 'Aš'", 3, 12, 0, "Posta=Aš"},
            {"LongTownIsCut", "Misto = 'Hradec Králové'", 3, 12, 0, "Posta=Hrade"},
            {"PostcodeWithoutABlank", "PSC = '11000'", 3, 12, 0, "PSC=11000"},
            {"PostcodeWithABlank", "PSC = '110 00'", 3, 12, 0, "PSC=11000"},
            {"NoExcludedDaysNoLine", "Misto = 'Praha'", 3, 12, 0, "Tr1doby=0", false},
            {"ExcludedDays", "Misto = 'Praha'", 3, 12, 4, "Tr1doby=4"},
            {"NoBirthDateIsEmpty", "Narozeni = NULL", 3, 12, 0, "DatumNarozeni="},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The base of 1000 is the same in every case and plays no part in the lines looked
            // for.
            const TTskpRecord row = employeeYear(changedCard(dm, c.set), 2006, c.mesOd, c.mesDo, c.doby, 1000.0);
            const QStringList lines = valueKeyLines(FillELDP(dm, row, QDate(2006, 1, 1)));
            EXPECT_EQ(lines.contains(QString::fromUtf8(c.line)), c.present) << c.line;
        }
    });
}

// Wages of one insurer and month make one row with their bases summed, each base a whole number with
// halves to the even neighbour; the insurance is recomputed from the bases.
TEST_F(PayrollForms, InsurerMonthsSumTheWages)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Pojistovna, Nazev, KodZP, OrgJednotka) VALUES "
                                         "('VZPX', 'Všeobecná zdravotní pojišťovna', '111', '01'), ('MVX', 'Pojišťovna MV', '211', '')")
                              .arg(GetSqlTableName(*dm.taPojist)));
        dm.taPojist->Refresh();
        const QStringList columns{QStringLiteral("Prac"), QStringLiteral("Rok"), QStringLiteral("Mesic"), QStringLiteral("Pojistovna"),
                                  QStringLiteral("ZaklZP")};
        // The two wages of March are rounded before they are added: 12345.5 becomes 12346 and
        // 12344.5 becomes 12344, together 24690. Rounding halves upwards would give 24691.
        const QList<TTskpRecord> wages{
            TTskpRecord(columns, {QStringLiteral("NOV"), 2006, 3, QStringLiteral("VZPX"), 12345.5}),
            TTskpRecord(columns, {QStringLiteral("SVO"), 2006, 3, QStringLiteral("VZPX"), 12344.5}),
            TTskpRecord(columns, {QStringLiteral("DVO"), 2006, 3, QStringLiteral("MVX"), 10000.0}),
            TTskpRecord(columns, {QStringLiteral("NOV"), 2006, 2, QStringLiteral("VZPX"), 12000.0}),
        };
        // The insurance is calculated from the summed base, not added up from the wages: 24690 ×
        // 0.135 = 3333.15. A fixed rate keeps the result independent of the legal tables.
        const TTskpList list = InsurerMonths(dm, wages, [](int, int, double zaklad) { return zaklad * 0.135; });
        QStringList rows;
        for (const TTskpRecord &r : list.Rows) {
            QStringList row;
            for (const QVariant &v : r.Values())
                row << v.toString();
            rows << row.join(u'|');
        }
        // February comes first although its wage is the last one in the input, so the months are
        // put in order. The insurer's name and code are supplied from the table of insurers, as
        // the wages carry only its short code.
        EXPECT_EQ(rows, QStringList({QStringLiteral("2006|2|VZPX|Všeobecná zdravotní pojišťovna|111|12000|1620"),
                                     QStringLiteral("2006|3|VZPX|Všeobecná zdravotní pojišťovna|111|24690|3333.15"),
                                     QStringLiteral("2006|3|MVX|Pojišťovna MV|211|10000|1350")}));
    });
}

// The insurer's official code chooses the form and its keys.
TEST(InsurerOverview, TheOfficialCodeChoosesTheForm)
{
    // One overview is shared by the cases; the loop changes nothing but the insurer's code, so the
    // forms can be compared on equal data.
    TZPPrehled p;
    p.CisloPlatce = QStringLiteral("12345678");
    p.CisloPlatce2 = QStringLiteral("01");
    p.Nazev = QStringLiteral("Mzdárna s.r.o.");
    p.Sidlo = QStringLiteral("Hlavní 5, 110 00 Praha");
    p.Telefon = QStringLiteral("222 333 444");
    p.Mesic = 3;
    p.Rok = 2006;
    p.Zamestnanci = 2;
    p.Zaklad = 24690;
    p.Pojistne = 3334;
    // The second payer number shows how the forms differ: 201 has a key of its own for it, 205
    // joins it behind a slash, and 207 writes it as Spc. An empty code falls back to the form of
    // 111, and so does 2110, which shows that the code is compared whole and not by its first
    // three digits.
    struct Case
    {
        const char *kod;
        const char *defId;
        const char *line;
        bool present = true;
    } cases[] = {
        {"201", "nj_03VoZPPrehlPlatPojist", "CisloPlatcePoj2=01"},
        {"205", "nj_04HZPPrehlPlatPojist", "CisloPlatcePoj=12345678/01"},
        {"207", "nj_04OZPPrehlPlatPojist", "Spc=01"},
        {"209", "nj_04ZPSPrehlPlatPojist", "PojMesic=3"},
        {"211", "nj_04ZPMVCRPrehlPlatPojist", "TelefonZamtele=222 333 444"},
        {"213", "nj_05RBPPrehlPlatPojist", "NazevAdr=Mzdárna s.r.o., Hlavní 5, 110 00 Praha"},
        {"217", "nj_04ZPMAHlasPlatPoj", "Dne=1.4.2006", false},
        {"222", "nj_04CNZPPrehlPlatPojist", "VysePojist=3334"},
        {"111", "nj_05VZPPrehlPlatPojist", "CisloPlatcePoj=12345678/01"},
        {"", "nj_05VZPPrehlPlatPojist", "Dne=1.4.2006"},
        {"2110", "nj_05VZPPrehlPlatPojist", "TelefonZamtele=222 333 444", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kod);
        p.KodZP = QString::fromLatin1(c.kod);
        const QString text = CreateZPPPTskp(p, QDate(2006, 4, 1));
        const QStringList lines = valueKeyLines(text);
        // The form's identifier is expected on the second line. A shorter text yields an empty
        // string here and fails the comparison without reading out of range.
        EXPECT_EQ(lines.value(1), QStringLiteral("DefID=") + QLatin1String(c.defId));
        EXPECT_EQ(lines.contains(QString::fromUtf8(c.line)), c.present) << c.line;
        EXPECT_FALSE(text.contains(QStringLiteral("[Comment]")));
    }
    p.KodZP = QStringLiteral("205");
    // The second number stays cleared from here on, so the golden file for 211 below is made
    // without it.
    p.CisloPlatce2.clear();
    EXPECT_TRUE(valueKeyLines(CreateZPPPTskp(p, QDate(2006, 4, 1))).contains(QStringLiteral("CisloPlatcePoj=12345678")))
        << "without the insurer's unit the payer number stands alone";
    p.KodZP = QStringLiteral("211");
    ExpectGolden(payrollFormGolden("prehled-zp-211.txt"), CreateZPPPTskp(p, QDate(2006, 4, 1)).toUtf8());
}

// The overview of a row: the employer from the company, a person without a company name by his names.
TEST_F(PayrollForms, InsurerOverviewOfARow)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertNovak(dm);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Pojistovna, Nazev, KodZP, OrgJednotka) VALUES ('VZPX', 'VZP', '111', '01')")
                              .arg(GetSqlTableName(*dm.taPojist)));
        dm.taPojist->Refresh();
        // The row needs neither an employee nor a tax column: the year, the month, the insurer and
        // the base are enough to build an insurer's month.
        const TTskpList list = InsurerMonths(dm, {TTskpRecord({QStringLiteral("Rok"), QStringLiteral("Mesic"), QStringLiteral("Pojistovna"),
                                                               QStringLiteral("ZaklZP")},
                                                              {2006, 3, QStringLiteral("VZPX"), 20000.0})},
                                             [](int, int, double) { return 2700.0; });
        // The golden file is compared while the company still has its name; the lines below change
        // the shared company data, so this check has to stay first.
        ExpectGolden(payrollFormGolden("prehled-zp-vzp.txt"), FillZPPP(dm, list.Rows.at(0), QDate(2006, 4, 1)).toUtf8());
        TFirmaData &firma = dm.Company().Firma();
        // An empty company name makes the form fall back to the title, first name and surname,
        // joined with blanks.
        firma.Nazev.clear();
        firma.Titul = QStringLiteral("Ing.");
        firma.Jmeno = QStringLiteral("Pavel");
        firma.Prijmeni = QStringLiteral("Malý");
        EXPECT_TRUE(valueKeyLines(FillZPPP(dm, list.Rows.at(0), QDate(2006, 4, 1))).contains(QStringLiteral("ZamteleNazev=Ing. Pavel Malý")));
    });
}

// The statutory yearly amounts of the settlement's tests: the taxpayer 38040, the spouse 38040, a
// child 6000 (500 a month).
TZuctovaniZakon settlementLaw()
{
    // The payroll law is left at its defaults for any month; only the yearly amounts matter here.
    // Divided by twelve, 38040 gives the monthly 3170 used in the wages below.
    return {[](int, int) { return TMzdyZakon(); },
            [](const QString &typ, int) {
                // An empty kind is replaced by a blank, since reading its first character would be
                // out of range; it then ends in the last branch with 0. Otherwise the first letter
                // alone decides.
                const QChar kind = typ.isEmpty() ? QChar(u' ') : typ.at(0);
                return kind == u'Z' || kind == u'N' ? 38040.0 : kind == u'D' ? 6000.0 : 0.0;
            }};
}

const QStringList kSettlementWage{QStringLiteral("Klic"), QStringLiteral("Prac"), QStringLiteral("Rok"), QStringLiteral("Mesic"),
                                  QStringLiteral("HrubaMzda"), QStringLiteral("ZPZa"), QStringLiteral("SPZa"), QStringLiteral("Dan"),
                                  QStringLiteral("TypDan"), QStringLiteral("DanZvyh"), QStringLiteral("DanSleva")};
// ZakladDane and OdvedUhrn are amounts from the card that are added to the sums of the wages, as
// the case MAN shows.
const QStringList kSettlementCard{QStringLiteral("Prac"), QStringLiteral("Prohlaseni"), QStringLiteral("Duchod"),
                                  QStringLiteral("ZakladDane"), QStringLiteral("OdvedUhrn")};

// The worked cases of the settlement, each on its own employee.
TEST(AnnualSettlement, ThreePasses)
{
    QList<TTskpRecord> wages;
    QMap<int, QList<TNezdItem>> items;
    int klic = 0;
    const auto wage = [&](const char *prac, int mesic, QList<TNezdItem> its) {
        // The running number is the link between a wage and its items: it is stored in the record
        // as Klic and is the key of the item map.
        ++klic;
        wages << TTskpRecord(kSettlementWage, {klic, QString::fromLatin1(prac), 2006, mesic, 20000.0, 900.0, 1600.0, 2000.0,
                                               QStringLiteral("Z"), 100.0, 50.0});
        items[klic] = its;
    };
    // MAN has the full twelve months with items of 3170, exactly one twelfth of the yearly amount,
    // so 12 × 3170 = 38040.
    for (int m = 1; m <= 12; ++m)
        wage("MAN", m, {{QStringLiteral("N"), 3170.0}, {QStringLiteral("Z"), 3170.0}});
    // These employees have a single wage each and test whether its items fit the law: 3000 differs
    // from 3170, 1000 is two children at 500, and 750 is no whole number of children.
    wage("DIF", 1, {{QStringLiteral("N"), 3000.0}});
    wage("DV2", 1, {{QStringLiteral("D"), 1000.0}});
    wage("D15", 1, {{QStringLiteral("D"), 750.0}});
    wage("DUC", 1, {});
    wage("MMM", 1, {{QStringLiteral("M"), 10.0}});
    // Having a card is not required: DIF, D15 and MMM have wages but no card and still get a row.
    // NIC is the opposite case, a card without wages.
    const QList<TTskpRecord> cards{
        TTskpRecord(kSettlementCard, {QStringLiteral("MAN"), false, 0.0, 1000.0, 500.0}),
        TTskpRecord(kSettlementCard, {QStringLiteral("DUC"), true, 50000.0, 0.0, 0.0}),
        TTskpRecord(kSettlementCard, {QStringLiteral("DV2"), true, 10000.0, 0.0, 0.0}),
        TTskpRecord(kSettlementCard, {QStringLiteral("NIC"), true, 0.0, 0.0, 0.0}),
    };
    QMap<QString, QList<TNezdItem>> yearly;
    yearly[QStringLiteral("DV2")] = {{QStringLiteral("A"), 2000.0}, {QStringLiteral("O"), 0.0}, {QStringLiteral("R"), 0.0}};
    const QList<TRocniZuctovaniRow> rows = RocniZuctovani(wages, items, cards, yearly, 2006, settlementLaw());
    // May be asked only for an employee who has a row, as the found position is dereferenced at
    // once.
    const auto row = [&](const char *prac) {
        return *std::find_if(rows.begin(), rows.end(), [&](const TRocniZuctovaniRow &r) { return r.Prac == QLatin1String(prac); });
    };
    EXPECT_EQ(rows.size(), 6) << "a card without wages has no row";
    const TRocniZuctovaniRow man = row("MAN");
    EXPECT_EQ(man.ManzelMes, 12);
    EXPECT_DOUBLE_EQ(man.ManzelC, 38040.0);
    EXPECT_TRUE(man.NezdCIsOK);
    EXPECT_DOUBLE_EQ(man.NezdC, 0.0) << "no declaration and no yearly taxpayer item: the wages' items do not count";
    // A month contributes 20000 - 900 - 1600 = 17500, and the card adds 1000 once: 210000 + 1000 =
    // 211000. The advances work the same way, 24000 + 500 = 24500.
    EXPECT_DOUBLE_EQ(man.ZaklDane, 12 * 17500.0 + 1000.0);
    EXPECT_DOUBLE_EQ(man.ZalohaNaDan, 12 * 2000.0 + 500.0);
    // The 150 a month are the 100 of DanZvyh and the 50 of DanSleva taken together.
    EXPECT_DOUBLE_EQ(man.DanZvyh, 12 * 150.0);
    EXPECT_DOUBLE_EQ(man.NezdCastkyCelkem, 38040.0);
    EXPECT_FALSE(row("DIF").NezdCIsOK) << "an amount other than the monthly one";
    EXPECT_TRUE(row("DV2").NezdCIsOK) << "twice a child's monthly amount";
    EXPECT_FALSE(row("D15").NezdCIsOK) << "one and a half times a child's monthly amount";
    EXPECT_FALSE(row("MMM").NezdCIsOK) << "an item of kind M";
    EXPECT_DOUBLE_EQ(row("DUC").NezdC, 0.0) << "a pension above the taxpayer's amount";
    const TRocniZuctovaniRow dv2 = row("DV2");
    // 38040 - 10000 = 28040. For DUC the pension of 50000 is larger than the amount, and the
    // result stops at 0 instead of going negative.
    EXPECT_DOUBLE_EQ(dv2.NezdC, 28040.0) << "the declaration's amount less the pension";
    EXPECT_DOUBLE_EQ(dv2.DarC, 2000.0);
    EXPECT_TRUE(dv2.NezdCIsOK) << "a yearly item of kind R with no amount is passed over";
    // The 28040 and the gift of 2000 make 30040; the 1000 for the children in the wage is not part
    // of this total.
    EXPECT_DOUBLE_EQ(dv2.NezdCastkyCelkem, 30040.0);
}

// The settlement sheet byte for byte: the amounts in whole units, the bonus in both of its rows.
TEST_F(PayrollForms, SettlementSheet)
{
    CzechNumbers czech;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // The row below carries the employee's own data; the example company and card are inserted
        // for what the form reads from the module.
        insertNovak(dm);
        const QStringList columns{QStringLiteral("Prac"), QStringLiteral("RC"), QStringLiteral("Ulice"), QStringLiteral("Misto"),
                                  QStringLiteral("PSC"), QStringLiteral("UhrnPrijZC"), QStringLiteral("Pojistne"), QStringLiteral("ZaklDane"),
                                  QStringLiteral("NezdC"), QStringLiteral("ManzelMes"), QStringLiteral("ManzelC"), QStringLiteral("DarC"),
                                  QStringLiteral("ZalohaNaDan"), QStringLiteral("DanZvyh"), QStringLiteral("DanSlevy"), QStringLiteral("DanBonusy")};
        // The sixteen values follow the columns one by one. The bonus of 1200.5 is chosen for the
        // rounding: it must print as 1201, while rounding halves to the even neighbour would give
        // 1200.
        const TTskpRecord row(columns, {QStringLiteral("NOV"), QStringLiteral("750312/1234"), QStringLiteral("Dlouhá 12"), QStringLiteral("Praha"),
                                        QStringLiteral("110 00"), 240000.4, 30000.0, 210000.0, 38040.0, 12.0, 38040.0, 2000.0, 24000.0,
                                        1800.0, 7200.0, 1200.5});
        const QString text = FillDPFOZ54601V10(dm, row);
        ExpectGolden(payrollFormGolden("rocni-zuctovani.txt"), text.toUtf8());
        EXPECT_TRUE(valueKeyLines(text).contains(QStringLiteral("R22=1201")));
        EXPECT_TRUE(valueKeyLines(text).contains(QStringLiteral("R25=1201")));
    });
}

// The yearly sums and the settlement print the year's wages with advance tax, one row per employee.
TEST_F(PayrollForms, TheYearlySumsArePrinted)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Has to live as long as reports are prepared, as its destructor takes the payroll module
        // away from them.
        const PayrollReportsOf reports(dm);
        insertNovak(dm);
        // Two equal months give the expected sums: income 2 × 20000 = 40000, insurance 2 × 2500 =
        // 5000, a base of 35000 and advances of 2 × 2000 = 4000.
        for (const int mesic : {3, 4})
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Prijmeni, Rok, Mesic, MzOb, HrubaMzda, ZPZa, SPZa, Dan, TypDan"),
                   {860 + mesic, QStringLiteral("NOV"), QStringLiteral("Novák"), 2006, mesic, QDate(2006, mesic, 1), 20000.0, 900.0,
                    1600.0, 2000.0, QStringLiteral("Z")});
        // The same year but TypDan "S" instead of "Z": this wage must be left out by the
        // statement's own selection, not by its date.
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Prijmeni, Rok, Mesic, MzOb, HrubaMzda, TypDan"),
               {870, QStringLiteral("SRA"), QStringLiteral("Srážková"), 2006, 3, QDate(2006, 3, 1), 5000.0, QStringLiteral("S")});
        dm.taMzdy->Refresh();
        // The same sums are expected in two layouts, with grouped digits and decimals in the first
        // report and as plain whole numbers in the second.
        struct Case
        {
            const char *group, *file, *line;
        } cases[] = {
            {"Mzdy/MesMzdy/RocniZuctovaniZaloh/PotvrzeniOPrij", "00050SS@Podklady potvrzení o příjmech.txt",
             "NOV Novák Jan 3.2006 4.2006 40 000,00 5 000,00 35 000,00 0,00 0,00 4 000,00"},
            {"Mzdy/MesMzdy/RocniZuctovaniZaloh/VypDane", "00050SS@Podklady ročního zúčtování.txt", "NOV Novák 40000 5000 35000"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file);
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.group), QString::fromUtf8(c.file), run, QDate(2006, 1, 1),
                                                  QDate(2006, 12, 31));
            ASSERT_NE(report, nullptr);
            // When the run is refused, the last message explains why; the check for an empty list
            // keeps the failure text itself from reading a message that does not exist.
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            const QString text = PrintedText(run);
            report->EndPrepare();
            const QStringList lines = SimplifiedLines(text);
            // Only the beginning of the line is compared, so columns behind the ones listed do not
            // affect the result.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const QString &line) { return line.startsWith(QString::fromUtf8(c.line)); }))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("SRA"))) << "a wage with withholding tax has no row";
        }
    });
}

// The certificate data print each employee's yearly sums with the children who claim the relief in the
// year beneath: from the month of birth for a child born in the year, none for a child not claimed, for a
// child born after the year or under an employee without advance-taxed wages.
TEST_F(PayrollForms, TheCertificateDataListTheClaimingChildrenUnderEachEmployee)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const PayrollReportsOf reports(dm);
        insertNovak(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, KrestniJmeno, Prijmeni, RC) VALUES ('SVO', 'Marie', 'Svobodová', "
                                  "'815512/3333'), ('SRA', 'Karel', 'Srážka', '700101/4444')")
                       .arg(GetSqlTableName(*dm.taZamest)));
        // Each new child stands for one rule: Adam is born within the year, Zdeněk after it, Jana
        // long before it, and Ota claims under an employee whose only wage has withholding tax.
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Jmeno, Narozeni, RC, UplatnitNezdC) VALUES "
                                  "('NOV', 'Adam', ?, '060820/5555', ?), ('NOV', 'Zdeněk', ?, '070105/6666', ?), "
                                  "('SVO', 'Jana', ?, '995710/7777', ?), ('SRA', 'Ota', ?, '010101/8888', ?)")
                       .arg(GetSqlTableName(*dm.taZa2Deti)),
                   {QDate(2006, 8, 20), true, QDate(2007, 1, 5), true, QDate(1999, 7, 10), true, QDate(2001, 1, 1), true});
        // The cards and children were inserted by direct SQL, so the open tables are read again
        // before the report uses them.
        dm.taZamest->Refresh();
        dm.taZa2Deti->Refresh();
        // NOV has two wages with different incomes, so the printed 41000.5 can only be their sum;
        // SRA has the one wage marked "S".
        const struct
        {
            int Klic;
            const char *Prac, *Prijmeni;
            int Mesic;
            double Hruba;
            const char *TypDan;
        } wages[] = {{880, "NOV", "Novák", 3, 20000.0, "Z"},
                     {881, "NOV", "Novák", 4, 21000.5, "Z"},
                     {882, "SVO", "Svobodová", 5, 15000.0, "Z"},
                     {883, "SRA", "Srážka", 5, 5000.0, "S"}};
        for (const auto &w : wages)
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Prijmeni, Rok, Mesic, MzOb, HrubaMzda, ZPZa, SPZa, Dan, TypDan"),
                   {w.Klic, QString::fromUtf8(w.Prac), QString::fromUtf8(w.Prijmeni), 2006, w.Mesic, QDate(2006, w.Mesic, 1),
                    w.Hruba, 900.0, 1600.0, 2000.0, QString::fromUtf8(w.TypDan)});
        dm.taMzdy->Refresh();

        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/RocniZuctovaniZaloh/PotvrzeniOPrij"),
                                              QStringLiteral("00050SS@Podklady potvrzení o příjmech.txt"), run,
                                              QDate(2006, 1, 1), QDate(2006, 12, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        const QString text = PrintedText(run);
        report->EndPrepare();
        ExpectGolden(ProviderGolden("potvrzeni-prijmy-podklady.txt"), text.toUtf8());
        const QStringList lines = SimplifiedLines(text);
        // Gives the index of the first line containing the text, or the number of lines when none
        // does, so positions can be compared directly.
        const auto lineOf = [&](const QString &start) {
            return std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(start); }) -
                   lines.begin();
        };
        // The chain fixes the nesting: the children come after their own employee and before the
        // next one. Adam is expected before Petr although he was inserted later.
        EXPECT_LT(lineOf(QStringLiteral("NOV")), lineOf(QStringLiteral("Adam")));
        EXPECT_LT(lineOf(QStringLiteral("Adam")), lineOf(QStringLiteral("Petr")));
        EXPECT_LT(lineOf(QStringLiteral("Petr")), lineOf(QStringLiteral("SVO")));
        EXPECT_LT(lineOf(QStringLiteral("SVO")), lineOf(QStringLiteral("Jana")));
        // Eva is not claimed, Zdeněk is born in 2007, and Ota is missing together with his parent
        // SRA, who has no advance-taxed wage.
        for (const char *absent : {"Eva", "Zdeněk", "Ota", "SRA"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    });
}

} // namespace
