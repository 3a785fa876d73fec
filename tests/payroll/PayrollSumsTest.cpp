#include "tests/payroll/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

#include <QDate>

namespace {

using PayrollSums = PayrollProgram;

// A stored row of the table with the fields given.
void insertRow(TdmM &dm, TFTable &table, const QVariantMap &fields)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(GetSqlTableName(table), names.join(u','), marks.join(u',')),
                      values);
}

QVariantMap wage(int klic, const QString &prac, int rok, int mesic, double hruba)
{
    return {{QStringLiteral("Klic"), klic},           {QStringLiteral("Prac"), prac},
            {QStringLiteral("Rok"), rok},             {QStringLiteral("Mesic"), mesic},
            {QStringLiteral("MzOb"), QDate(rok, mesic, 1)}, {QStringLiteral("HrubaMzda"), hruba},
            {QStringLiteral("ZaklSP"), hruba},        {QStringLiteral("DovolenaD"), 1.5},
            {QStringLiteral("Pojistovna"), QStringLiteral("111")}};
}

// Averages are rounded half away: 10 000 and 15 001 give 12 501; a period without a wage gives 0.
TEST_F(PayrollSums, AveragesSumsAndCountsOverTheStoredWages)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertRow(dm, *dm.taMzdy, wage(1, QStringLiteral("NOV"), 2006, 1, 10000));
        insertRow(dm, *dm.taMzdy, wage(2, QStringLiteral("NOV"), 2006, 2, 15001));
        insertRow(dm, *dm.taMzdy, wage(3, QStringLiteral("SVO"), 2006, 2, 7000));
        EXPECT_EQ(CalcMzAVGHrubaMzda(dm, QStringLiteral("NOV"), QDate(2006, 1, 1), QDate(2006, 12, 31)), 12501);
        EXPECT_EQ(CalcMzAVGHrubaMzda(dm, QStringLiteral("NOV"), QDate(2007, 1, 1), QDate()), 0);
        EXPECT_EQ(CalcMzAVGHrubaMzda(dm, QString(), QDate(), QDate()), 10667); // 32 001 / 3
        EXPECT_EQ(SumZaklSP(dm, QDate(2006, 2, 1), QDate(2006, 2, 28)), 22001);
        EXPECT_EQ(SumDovolenaDoMesice(dm, QStringLiteral("NOV"), 2006, 1), 1.5);
        EXPECT_EQ(SumDovolenaDoMesice(dm, QStringLiteral("NOV"), 2006, 12), 3);

        insertRow(dm, *dm.taZamest, {{QStringLiteral("Prac"), QStringLiteral("OSSZ")},
                                     {QStringLiteral("Pojistovna"), QStringLiteral("111")},
                                     {QStringLiteral("PrehlOSSZ"), true}});
        EXPECT_EQ(CountZPPracovnici(dm, QStringLiteral("111"), 2006, 2), 3);
        EXPECT_EQ(CountZPPracovnici(dm, QStringLiteral("211"), 2006, 2), 0);
    });
}

TEST_F(PayrollSums, NonTaxablePartsChildrenAndAbsences)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        int klic = 1;
        for (const auto &[typ, castka] : std::vector<std::pair<QString, double>>{
                 {QStringLiteral("Z"), 600}, {QStringLiteral("D"), 500}, {QStringLiteral("E"), 1000},
                 {QStringLiteral("P"), 250}, {QStringLiteral("C"), 125}})
            insertRow(dm, *dm.taZa2OpNezdC, {{QStringLiteral("Klic"), klic++}, {QStringLiteral("Prac"), QStringLiteral("NOV")},
                                             {QStringLiteral("Rok"), 2006}, {QStringLiteral("Typ"), typ},
                                             {QStringLiteral("MesCastka"), castka}});
        EXPECT_EQ(SumMesicniOdpocty(dm, QStringLiteral("NOV"), 2006), 1000);
        EXPECT_EQ(SumMesicniSlevaDeti(dm, QStringLiteral("NOV"), 2006), 500);
        EXPECT_EQ(SumMesicniSlevy(dm, QStringLiteral("NOV"), 2006), 975);
        EXPECT_EQ(SumMesicniOdpocty(dm, QStringLiteral("NOV"), 2005), 0);
        EXPECT_EQ(GetKraceniMinMzdy(dm, QStringLiteral("NOV"), 2006), 75);

        insertRow(dm, *dm.taZa2Deti, {{QStringLiteral("Prac"), QStringLiteral("NOV")}, {QStringLiteral("Jmeno"), QStringLiteral("Eva")}});
        insertRow(dm, *dm.taZa2Deti, {{QStringLiteral("Prac"), QStringLiteral("NOV")}, {QStringLiteral("Jmeno"), QStringLiteral("Petr")}});
        EXPECT_EQ(GetPocetDeti(dm, QStringLiteral("NOV")), 2);
        EXPECT_EQ(GetPocetDeti(dm, QStringLiteral("NIKDO")), 0);

        klic = 1;
        for (const auto &[typ, dny] : std::vector<std::pair<QString, double>>{
                 {QStringLiteral("E"), 2}, {QStringLiteral("R"), 1}, {QStringLiteral("N"), 5}})
            insertRow(dm, *dm.taMz2Neodpr, {{QStringLiteral("Klic"), klic++}, {QStringLiteral("KlicMzdy"), 7},
                                            {QStringLiteral("TypSkladby"), typ}, {QStringLiteral("Dny"), dny}});
        EXPECT_EQ(SumDnyNeplaceneNeomluvene(dm, 7), 3);
        EXPECT_EQ(SumDnyNeplaceneNeomluvene(dm, 8), 0);
    });
}

} // namespace
