#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QDate>

namespace {

using PayrollDefaultValues = PayrollProgram;

TField &fieldOf(TFTable &table, const char *name)
{
    return *table.FieldByName(QLatin1String(name));
}

// A row being inserted into the table, cancelled when the case ends.
struct TInsertedRow
{
    explicit TInsertedRow(TFTable &t)
        : table(t)
    {
        table.Append();
    }
    ~TInsertedRow() { table.Cancel(); }
    TFTable &table;
};

TEST_F(PayrollDefaultValues, EmployeeCardProposals)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Trida, HodTarif, MesTarif) VALUES (?, ?, ?)")
                              .arg(GetSqlTableName(*dm.taPlTridy)),
                          {QStringLiteral("T1"), 120, 21000});
        dm.taPlTridy->Refresh();
        TInsertedRow row(*dm.taZamest);
        fieldOf(*dm.taZamest, "Prijmeni").SetAsString(QStringLiteral("Nováková"));
        fieldOf(*dm.taZamest, "Narozeni").SetAsDateTime(QDateTime(QDate(1975, 3, 5), QTime()));
        fieldOf(*dm.taZamest, "Trida").SetAsString(QStringLiteral("T1"));
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "RC")), QVariant(QStringLiteral("755305/")));
        fieldOf(*dm.taZamest, "Prijmeni").SetAsString(QStringLiteral("Novák"));
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "RC")), QVariant(QStringLiteral("750305/")));
        // Both tariffs empty: each from the pay class; one filled: none for the other.
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "HodTarif")).toDouble(), 120);
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "MesTarif")).toDouble(), 21000);
        fieldOf(*dm.taZamest, "HodTarif").SetAsFloat(100);
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "MesTarif")).toDouble(), 0);
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "PracPravVztah")), QVariant(QStringLiteral("P")));
        EXPECT_EQ(GetZamestDefaultValue(dm, fieldOf(*dm.taZamest, "TydUvazHod")).toDouble(),
                  fieldOf(*dm.taMParZpr, "TydUvazHod").AsFloat());
    });
}

TEST_F(PayrollDefaultValues, CodeListProposals)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        {
            TInsertedRow row(*dm.taPlankal);
            fieldOf(*dm.taPlankal, "Rok").SetValue(2008);
            fieldOf(*dm.taPlankal, "Mesic").SetValue(2);
            EXPECT_EQ(GetPlankalDefaultValue(dm, fieldOf(*dm.taPlankal, "KalDny")).toInt(), 29);
            fieldOf(*dm.taPlankal, "Rok").SetValue(2007);
            EXPECT_EQ(GetPlankalDefaultValue(dm, fieldOf(*dm.taPlankal, "KalDny")).toInt(), 28);
        }
        TInsertedRow row(*dm.taSkladby);
        fieldOf(*dm.taSkladby, "DruhSkladby").SetAsString(QStringLiteral("D"));
        EXPECT_FALSE(GetSkladbyDefaultValue(dm, fieldOf(*dm.taSkladby, "TypSkladby")).isValid());
        fieldOf(*dm.taSkladby, "DruhSkladby").SetAsString(QStringLiteral("A"));
        EXPECT_EQ(GetSkladbyDefaultValue(dm, fieldOf(*dm.taSkladby, "TypSkladby")), QVariant(QStringLiteral("N")));
    });
}

TEST_F(PayrollDefaultValues, WageItemProposals)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        {
            TInsertedRow row(*dm.taMz2Neodpr);
            fieldOf(*dm.taMz2Neodpr, "DatumOd").SetAsDateTime(QDateTime(QDate(2008, 3, 3), QTime()));
            fieldOf(*dm.taMz2Neodpr, "Dny").SetAsFloat(5);
            EXPECT_EQ(GetNeodprDefaultValue(dm, fieldOf(*dm.taMz2Neodpr, "DatumDo")).toDate(), QDate(2008, 3, 7));
            fieldOf(*dm.taMz2Neodpr, "DatumDo").SetAsDateTime(QDateTime(QDate(2008, 3, 7), QTime()));
            fieldOf(*dm.taMz2Neodpr, "Dny").SetAsFloat(0);
            EXPECT_EQ(GetNeodprDefaultValue(dm, fieldOf(*dm.taMz2Neodpr, "Dny")).toDouble(), 5);
        }
        {
            TInsertedRow row(*dm.taMz2Nahr);
            fieldOf(*dm.taMz2Nahr, "DatumOd").SetAsDateTime(QDateTime(QDate(2008, 3, 3), QTime()));
            fieldOf(*dm.taMz2Nahr, "Dny").SetAsFloat(5);
            EXPECT_EQ(GetNahrDefaultValue(dm, fieldOf(*dm.taMz2Nahr, "DatumDo")).toDate(), QDate(2008, 3, 8));
            fieldOf(*dm.taMz2Nahr, "PrumVydelek").SetAsFloat(150.5);
            fieldOf(*dm.taMz2Nahr, "Hod").SetAsFloat(3);
            EXPECT_EQ(GetNahrDefaultValue(dm, fieldOf(*dm.taMz2Nahr, "Celkem")).toDouble(), 452); // 451.50
        }
        {
            TInsertedRow row(*dm.taMz2Srazky);
            fieldOf(*dm.taMz2Srazky, "Firma").SetAsString(QStringLiteral("BANKA"));
            EXPECT_EQ(GetSrazkyDefaultValue(dm, fieldOf(*dm.taMz2Srazky, "BaUcet")).toString(), QString());
        }
        {
            TInsertedRow row(*dm.taMz2Slozky);
            fieldOf(*dm.taMz2Slozky, "TypSkladby").SetAsString(QStringLiteral("O"));
            fieldOf(*dm.taMz2Slozky, "Zaklad").SetAsFloat(777);
            EXPECT_EQ(GetSlozkyDefaultValue(dm, fieldOf(*dm.taMz2Slozky, "Zaklad")).toDouble(), 777);
            fieldOf(*dm.taMz2Slozky, "Sazba").SetAsFloat(10);
            EXPECT_EQ(GetSlozkyDefaultValue(dm, fieldOf(*dm.taMz2Slozky, "Celkem")).toDouble(), 78); // 77.70
        }
    });
}

void storeSql(TdmM &dm, TFTable &table, const QString &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(GetSqlTableName(table), columns, marks.join(u',')), values);
    table.Refresh();
}

// The wage's insurance and tax fields take its calculation's proposals with the installed figures of March 2006
// (the sample employee's: 18 262 gross, 822 and 1 461 insurance, 2 333 tax before credits); the bank transfer
// stays within the amount to pay; a wage of 2008 gets no proposal; a wage without its employee gets nothing.
TEST_F(PayrollDefaultValues, WageProposalsComeFromItsCalculation)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        storeSql(dm, *dm.taOdvody, QStringLiteral("Odvod, ZdrPoj, SocPoj, Nem"),
                 {QStringLiteral("ZAM"), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("A")});
        storeSql(dm, *dm.taZamest,
                 QStringLiteral("Prac, Odvod, MesTarif, TydUvazHod, TydUvazDnu, Prohlaseni, MzdaNaUcet, NaUcet"),
                 {QStringLiteral("NOV"), QStringLiteral("ZAM"), 20000, 40, 5, true, true, 5000});
        TInsertedRow row(*dm.taMzdy);
        TFTable &t = *dm.taMzdy;
        EXPECT_FALSE(GetMzdyDefaultValue(dm, fieldOf(t, "ZPZa")).isValid());
        fieldOf(t, "Prac").SetAsString(QStringLiteral("NOV"));
        fieldOf(t, "Odvod").SetAsString(QStringLiteral("ZAM"));
        fieldOf(t, "Rok").SetValue(2006);
        fieldOf(t, "Mesic").SetValue(3);
        fieldOf(t, "DnyVMes").SetAsFloat(23);
        fieldOf(t, "HodVMes").SetAsFloat(184);
        fieldOf(t, "MesTarif").SetAsFloat(20000);
        fieldOf(t, "OdpracovaneD").SetAsFloat(21);
        fieldOf(t, "OdpracovaneH").SetAsFloat(168);
        fieldOf(t, "MesicniMzdaH").SetAsFloat(168);
        fieldOf(t, "Prohlaseni").SetAsBoolean(true);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "HodVMes")).toDouble(), 184);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "ZaklZP")).toDouble(), 18262);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "ZPZa")).toDouble(), 822);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "SPZa")).toDouble(), 1461);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "TypDan")).toString(), QStringLiteral("Z"));
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "Dan")).toDouble(), 2333);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "NaUcet")).toDouble(), 5000);
        fieldOf(t, "Zaloha").SetAsFloat(10000); // 13 646 − 10 000 left to pay
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "NaUcet")).toDouble(), 3646);
        fieldOf(t, "Rok").SetValue(2008);
        fieldOf(t, "ZPZa").SetAsFloat(111);
        EXPECT_EQ(GetMzdyDefaultValue(dm, fieldOf(t, "ZPZa")).toDouble(), 111);
    });
}

// Fixed values of a new row, from a form or from code alike.
TEST_F(PayrollDefaultValues, NewRowsTakeTheirFixedValues)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        {
            TInsertedRow row(*dm.taZamest);
            EXPECT_TRUE(fieldOf(*dm.taZamest, "Prohlaseni").AsBoolean());
            EXPECT_TRUE(fieldOf(*dm.taZamest, "Zamestnanec").AsBoolean());
            EXPECT_EQ(fieldOf(*dm.taZamest, "Vyber").AsString(), QStringLiteral("F"));
            EXPECT_FALSE(fieldOf(*dm.taZamest, "MzdaNaUcet").AsBoolean());
            EXPECT_FALSE(fieldOf(*dm.taZamest, "MzdaNaUcet").IsNull());
        }
        {
            TInsertedRow row(*dm.taZa2Deti);
            EXPECT_TRUE(fieldOf(*dm.taZa2Deti, "UplatnitNezdC").AsBoolean());
        }
        {
            TInsertedRow row(*dm.taSkladby);
            EXPECT_FALSE(fieldOf(*dm.taSkladby, "OmluvAbs").IsNull());
            EXPECT_FALSE(fieldOf(*dm.taSkladby, "VyloucDoby").AsBoolean());
        }
        // The company's own row was made with the premium-base switches on, a new one has them off.
        EXPECT_TRUE(fieldOf(*dm.taMParZpr, "ZaklPremHodM").AsBoolean());
        EXPECT_TRUE(fieldOf(*dm.taMParZpr, "MalaOrg").AsBoolean());
        EXPECT_EQ(fieldOf(*dm.taMParZpr, "ZakPojSazba").AsFloat(), 5.6);
        // a second row is refused: the defaults show on a table that lost its row
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*dm.taMParZpr)));
        dm.taMParZpr->Refresh();
        TInsertedRow row(*dm.taMParZpr);
        const QDate previous = QDate::currentDate().addMonths(-1);
        EXPECT_EQ(fieldOf(*dm.taMParZpr, "Rok").AsFloat(), previous.year());
        EXPECT_EQ(fieldOf(*dm.taMParZpr, "Mesic").AsFloat(), previous.month());
        EXPECT_FALSE(fieldOf(*dm.taMParZpr, "ZaklPremHodM").AsBoolean());
        EXPECT_EQ(fieldOf(*dm.taMParZpr, "RocZucMinCast").AsFloat(), 50);
        EXPECT_EQ(fieldOf(*dm.taMParZpr, "DoklRadaP").AsString(), QStringLiteral("pm"));
    });
}

} // namespace
