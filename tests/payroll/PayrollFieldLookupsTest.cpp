#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QDate>

namespace {

using PayrollFieldLookups = PayrollProgram;

// One stored row of a code table whose key field holds Key and whose field holds Value.
void storeRow(TdmM &dm, TFTable &table, const QString &keyField, const QString &key, const QString &field,
              const QVariant &value)
{
    const QString name = GetSqlTableName(table);
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(name, keyField), {key}).toInt() == 0)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(name, keyField), {key});
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(name, field, keyField), {value, key});
}

// A value of the field's kind that no look-up gives by default: a date is read back as its day number.
QVariant storedValueOf(TFTable &table, const QString &field)
{
    switch (table.FieldByName(field)->DataType()) {
    case ftDate:
    case ftDateTime:
        return QDate(2006, 3, 1);
    case ftString:
    case ftMemo:
        return QStringLiteral("x%1").arg(field.left(8));
    default:
        return 7;
    }
}

} // namespace

// Every look-up by name reads its own table's field of the stored record by its key, and gives the empty
// text, 0 or false for a key nobody has. A look-up of a field its table lacks would throw here.
TEST_F(PayrollFieldLookups, EachNamedLookupReadsItsFieldOrGivesTheDefault)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
#define TOVREL_CHECK_TEXT(name, table, key, field)                                                               \
    {                                                                                                           \
        SCOPED_TRACE(#name);                                                                                    \
        const QVariant value = storedValueOf(*dm.table, QStringLiteral(field));                                 \
        storeRow(dm, *dm.table, QStringLiteral(key), QStringLiteral("K1"), QStringLiteral(field), value);       \
        dm.table->Refresh();                                                                                    \
        EXPECT_EQ(name(dm, QStringLiteral("K1")), value.toString());                                            \
        EXPECT_EQ(name(dm, QStringLiteral("NIKDO")), QString());                                                \
    }
#define TOVREL_CHECK_NUMBER(name, table, key, field)                                                             \
    {                                                                                                           \
        SCOPED_TRACE(#name);                                                                                    \
        const QVariant value = storedValueOf(*dm.table, QStringLiteral(field));                                 \
        storeRow(dm, *dm.table, QStringLiteral(key), QStringLiteral("K1"), QStringLiteral(field), value);       \
        dm.table->Refresh();                                                                                    \
        EXPECT_EQ(name(dm, QStringLiteral("K1")), value.typeId() == QMetaType::QDate ? 38777.0 : 7.0);          \
        EXPECT_EQ(name(dm, QStringLiteral("NIKDO")), 0.0);                                                      \
    }
#define TOVREL_CHECK_FLAG(name, table, key, field)                                                               \
    {                                                                                                           \
        SCOPED_TRACE(#name);                                                                                    \
        storeRow(dm, *dm.table, QStringLiteral(key), QStringLiteral("K1"), QStringLiteral(field), true);        \
        dm.table->Refresh();                                                                                    \
        EXPECT_TRUE(name(dm, QStringLiteral("K1")));                                                            \
        EXPECT_FALSE(name(dm, QStringLiteral("NIKDO")));                                                        \
    }
        TOVREL_PAYROLL_TEXT_LOOKUPS(TOVREL_CHECK_TEXT)
        TOVREL_PAYROLL_NUMBER_LOOKUPS(TOVREL_CHECK_NUMBER)
        TOVREL_PAYROLL_FLAG_LOOKUPS(TOVREL_CHECK_FLAG)
#undef TOVREL_CHECK_TEXT
#undef TOVREL_CHECK_NUMBER
#undef TOVREL_CHECK_FLAG
    });
}

// The look-ups of two-part keys, of the posting parameters' accident insurance, and the views over a card.
TEST_F(PayrollFieldLookups, KeyedByYearOrFixedRowAndTheViewsOfACard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Rok, Mesic, Nazev, KalDny, PracDny, Svatek) VALUES (2006, 5, 'květen', "
                                  "31, 21, 2)")
                       .arg(GetSqlTableName(*dm.taPlankal)));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Rok, Narok, ZMinRoku) VALUES ('P1', 2006, 25, 3)")
                       .arg(GetSqlTableName(*dm.taZa2Dovol)));
        storeRow(dm, *dm.taMParUct, QStringLiteral("ID"), QStringLiteral("3090"), QStringLiteral("Firma"),
                 QStringLiteral("KOOP"));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, Ulice, PSC, Misto, "
                                  "MesTarif, Pojistovna, Prohlaseni, NaUcet) VALUES ('P1', 'Ing.', 'Eva', 'Malá', "
                                  "'Ph.D.', 'Dlouhá 5', '602 00', 'Brno', 30000, '111', 1, 2000)")
                       .arg(GetSqlTableName(*dm.taZamest)));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Pojistovna, Nazev, Misto, ICO) VALUES ('111', 'VZP ČR', 'Praha', "
                                  "'41197518')")
                       .arg(GetSqlTableName(*dm.taPojist)));
        for (TFTable *table : {dm.taPlankal, dm.taZa2Dovol, dm.taMParUct, dm.taZamest, dm.taPojist})
            table->Refresh();

        EXPECT_EQ(GetPlankalNazev(dm, 2006, 5), QStringLiteral("květen"));
        EXPECT_EQ(GetPlankalKalDny(dm, 2006, 5), 31.0);
        EXPECT_EQ(GetPlankalPracDny(dm, 2006, 5), 21.0);
        EXPECT_EQ(GetPlankalSvatek(dm, 2006, 5), 2.0);
        EXPECT_EQ(GetPlankalKalDny(dm, 2024, 2), 0.0) << "no month of the calendar";
        EXPECT_EQ(GetDovolNarok(dm, QStringLiteral("P1"), 2006), 25.0);
        EXPECT_EQ(GetDovolZMinRoku(dm, QStringLiteral("P1"), 2006), 3.0);
        EXPECT_EQ(GetDovolNarok(dm, QStringLiteral("P1"), 2007), 0.0);
        EXPECT_EQ(GetParUctZPFirma(dm), QStringLiteral("KOOP"));
        EXPECT_EQ(GetSkladbyTypSkladbyDef(dm, QStringLiteral("NIC"), QStringLiteral("M")), QStringLiteral("M"));

        TZamestJmeno jmeno;
        ASSERT_TRUE(GetZamestJmeno(dm, QStringLiteral("P1"), jmeno));
        EXPECT_EQ(QStringList({jmeno.Titul, jmeno.KrestniJmeno, jmeno.Prijmeni, jmeno.ZaPrijmenim}),
                  QStringList({QStringLiteral("Ing."), QStringLiteral("Eva"), QStringLiteral("Malá"), QStringLiteral("Ph.D.")}));
        TZamestAdresa adresa;
        ASSERT_TRUE(GetZamestAdresa(dm, QStringLiteral("P1"), adresa));
        EXPECT_EQ(QStringList({adresa.Ulice, adresa.PSC, adresa.Misto}),
                  QStringList({QStringLiteral("Dlouhá 5"), QStringLiteral("602 00"), QStringLiteral("Brno")}));
        TZamestMzdoveUdaje udaje;
        ASSERT_TRUE(GetZamestMzdoveUdaje(dm, QStringLiteral("P1"), udaje));
        EXPECT_EQ(udaje.MesTarif, 30000.0);
        EXPECT_EQ(udaje.Pojistovna, QStringLiteral("111"));
        EXPECT_TRUE(udaje.Prohlaseni);
        EXPECT_EQ(udaje.NaUcet, 2000.0);
        TPojistAdresa pojistovna;
        ASSERT_TRUE(GetPojistAdresa(dm, udaje.Pojistovna, pojistovna));
        EXPECT_EQ(QStringList({pojistovna.Nazev, pojistovna.Misto, pojistovna.ICO}),
                  QStringList({QStringLiteral("VZP ČR"), QStringLiteral("Praha"), QStringLiteral("41197518")}));

        EXPECT_FALSE(GetZamestJmeno(dm, QStringLiteral("NIKDO"), jmeno));
        EXPECT_TRUE(jmeno.Prijmeni.isEmpty()) << "a view of no card is empty";
        EXPECT_FALSE(GetZamestMzdoveUdaje(dm, QStringLiteral("NIKDO"), udaje));
        EXPECT_EQ(udaje.MesTarif, 0.0);
        EXPECT_FALSE(GetPojistAdresa(dm, QStringLiteral("999"), pojistovna));
    });
}
