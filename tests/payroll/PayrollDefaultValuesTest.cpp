#include "tests/payroll/PayrollProgram.h"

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

} // namespace
