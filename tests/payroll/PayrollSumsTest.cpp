#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/calc/DokladovaRadaCheck.h"
#include "payroll/calc/PayrollSums.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModL.h"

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

// Working days skip the weekend and the holidays of the program calendar.
TEST_F(PayrollSums, WorkingDaysOfAbsencesFollowTheProgramCalendar)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TDatabase &g = *dmG().dbS();
        const QString kalendar = GetSqlTableName(*dmG().taKalendar);
        const QDate holiday(2007, 7, 11);
        if (g.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Datum = ?").arg(kalendar), {holiday}).toInt() == 0)
            g.ExecSQL(QStringLiteral("INSERT INTO %1 (Datum) VALUES (?)").arg(kalendar), {holiday});
        g.ExecSQL(QStringLiteral("UPDATE %1 SET Svatek = ? WHERE Datum = ?").arg(kalendar), {true, holiday});
        dmG().taKalendar->Refresh();
        EXPECT_EQ(CountPracDny(QDate(2007, 7, 9), QDate(2007, 7, 15)), 4);
        EXPECT_EQ(CountPracDny(QDate(2007, 7, 15), QDate(2007, 7, 9)), 0);
        EXPECT_EQ(CountPracDny(QDate(), QDate(2007, 7, 9)), 0);

        insertRow(dm, *dm.taMz2Neodpr, {{QStringLiteral("Klic"), 1}, {QStringLiteral("KlicMzdy"), 9},
                                        {QStringLiteral("DatumOd"), QDate(2007, 7, 9)},
                                        {QStringLiteral("DatumDo"), QDate(2007, 7, 15)}});
        insertRow(dm, *dm.taMz2Neodpr, {{QStringLiteral("Klic"), 2}, {QStringLiteral("KlicMzdy"), 9},
                                        {QStringLiteral("DatumOd"), QDate(2007, 7, 16)},
                                        {QStringLiteral("DatumDo"), QDate(2007, 7, 17)}});
        EXPECT_EQ(SumPracDnyNeodpr(dm, 9), 6);
    });
}

TEST_F(PayrollSums, EarlierSurnamesComponentFlagsAndTheBenefitOfAnAbsenceLine)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        EXPECT_EQ(GetDrivejsiPrijmeni(dm, QStringLiteral("NOV")), QString());
        insertRow(dm, *dm.taZa2Prijm, {{QStringLiteral("Prac"), QStringLiteral("NOV")}, {QStringLiteral("Prijmeni"), QStringLiteral("Malá")}});
        insertRow(dm, *dm.taZa2Prijm, {{QStringLiteral("Prac"), QStringLiteral("NOV")}, {QStringLiteral("Prijmeni"), QStringLiteral("Horká")}});
        EXPECT_EQ(GetDrivejsiPrijmeni(dm, QStringLiteral("NOV")), QStringLiteral("Horká, Malá"));

        insertRow(dm, *dm.taSkladby, {{QStringLiteral("Skladba"), QStringLiteral("XNEM")}, {QStringLiteral("VyloucDoby"), true},
                                      {QStringLiteral("OmluvAbs"), false}, {QStringLiteral("Sazba"), 69}});
        dm.taSkladby->Refresh();
        EXPECT_EQ(VylDobyPodleSkladby(dm, QStringLiteral("XNEM"), 5), 5);
        EXPECT_EQ(OmlAbsPodleSkladby(dm, QStringLiteral("XNEM"), 5), 0);

        // The sample employee's two days of sickness in March 2006 with the installed figures: 2 × 297.
        insertRow(dm, *dm.taZamest, {{QStringLiteral("Prac"), QStringLiteral("NOV")}, {QStringLiteral("TydUvazHod"), 40},
                                     {QStringLiteral("TydUvazDnu"), 5}});
        dm.taZamest->Refresh();
        TNemDavVstup v;
        v.Rok = 2006;
        v.Mesic = 3;
        v.TypSkladby = QStringLiteral("N");
        v.DatumOd = QDate(2006, 3, 14);
        v.DatumDo = QDate(2006, 3, 15);
        v.PrumDav = 650;
        v.HodKon = 4;
        const TNemDav r = CalcNemDav(dm, QStringLiteral("NOV"), QStringLiteral("XNEM"), v);
        EXPECT_TRUE(r.Chybi.isEmpty());
        EXPECT_EQ(r.Dny[0], 1.5);
        EXPECT_EQ(r.Castka, 446); // 297 × 1.5 = 445.50 up
        v.Rok = 2008;
        v.Mesic = 1;
        v.DatumOd = QDate(2008, 1, 14);
        v.DatumDo = QDate(2008, 1, 15);
        EXPECT_FALSE(CalcNemDav(dm, QStringLiteral("NOV"), QStringLiteral("XNEM"), v).Chybi.isEmpty());
    });
}

TEST_F(PayrollSums, ADocumentSeriesMustBeGivenAndKnown)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->taDoklRady->First();
        ASSERT_FALSE(ledger->taDoklRady->Eof());
        const QString known = ledger->taDoklRady->FieldByName(QStringLiteral("Rada"))->AsString();
        QStringList list;
        EXPECT_TRUE(AddDokladovaRadaChyba(dm, list, known, QStringLiteral("prázdná"), QStringLiteral("neznámá")));
        EXPECT_FALSE(AddDokladovaRadaChyba(dm, list, QStringLiteral(" "), QStringLiteral("prázdná"), QStringLiteral("neznámá")));
        EXPECT_FALSE(AddDokladovaRadaChyba(dm, list, QStringLiteral("NIKDO"), QStringLiteral("prázdná"), QStringLiteral("neznámá")));
        EXPECT_EQ(list, QStringList({QStringLiteral("prázdná"), QStringLiteral("neznámá")}));
    });
}

} // namespace
