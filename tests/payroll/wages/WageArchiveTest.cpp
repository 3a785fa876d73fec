#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/yearend/WageArchive.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

class WageArchive : public PayrollProgram
{
protected:
    static QStringList rows(TdmM &dm, TFTable &table, const QString &expression)
    {
        QStringList all;
        const int n =
            dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(table))).toInt();
        for (int i = 0; i < n; ++i)
            all << dm.dbS()
                       ->SelectValue(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET %3")
                                         .arg(expression, GetSqlTableName(table))
                                         .arg(i))
                       .toString();
        // the engines order texts by their own collation
        all.sort();
        return all;
    }
};

} // namespace

// The closing of 31 December 2005, run twice: the January 2006 wage stays with its items, the wages of
// 2005 move into the archive with their absences copied into the history, the archive keeps the twelve
// months up to the day and the history what ends after 31 December 2004.
TEST_F(WageArchive, TheClosingOf2005KeepsJanuary2006AndArchivesTheYear)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni"), {QStringLiteral("P1"), QStringLiteral("Malá")});
        dm.dbS()->ExecSQL(
            QStringLiteral("DELETE FROM %1 WHERE Rok = ? AND Mesic = ?").arg(GetSqlTableName(*dm.taPlankal)),
            {2005, 12});
        insert(dm, *dm.taPlankal, QStringLiteral("Rok, Mesic, KalDny"), {2005, 12, 31.0});
        const struct
        {
            int Klic, Rok, Mesic;
        } wages[] = {{1, 2005, 12}, {2, 2005, 6}, {3, 2006, 1}, {4, 2004, 12}};
        for (const auto &w : wages) {
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, CistaMzda"),
                   {w.Klic, QStringLiteral("P1"), w.Rok, w.Mesic, 1000.0 * w.Klic});
            insert(dm, *dm.taMz2Srazky, QStringLiteral("Klic, KlicMzdy, Castka"), {w.Klic, w.Klic, 100.0});
            insert(dm, *dm.taMz2Neodpr, QStringLiteral("Klic, KlicMzdy, Nazev, DatumOd, DatumDo, Dny, Castka"),
                   {w.Klic, w.Klic, QStringLiteral("Nemoc %1").arg(w.Klic), QDate(w.Rok, w.Mesic, 5),
                    QDate(w.Rok, w.Mesic, 9), 5.0, 700.0});
        }
        insert(dm, *dm.taZa2ArMz, QStringLiteral("Klic, Prac, Rok, Mesic"), {91, QStringLiteral("P1"), 2004, 5});
        insert(dm, *dm.taZa2ArMz, QStringLiteral("Klic, Prac, Rok, Mesic"), {92, QStringLiteral("P1"), 0, 0});
        insert(dm, *dm.taZa2ArMz, QStringLiteral("Klic, Prac, Rok, Mesic"), {93, QStringLiteral("P1"), 2005, 1});
        insert(dm, *dm.taZa2Nesch, QStringLiteral("Klic, Prac, Nazev, DatumDo"),
               {81, QStringLiteral("P1"), QStringLiteral("staré"), QDate(2004, 12, 31)});
        insert(dm, *dm.taZa2Nesch, QStringLiteral("Klic, Prac, Nazev, DatumDo"),
               {82, QStringLiteral("P1"), QStringLiteral("letošní"), QDate(2005, 1, 10)});
        insert(dm, *dm.taZa2Nesch, QStringLiteral("Klic, Prac, Nazev"),
               {83, QStringLiteral("P1"), QStringLiteral("bez konce")});

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            ArchiveWagesAtYearEnd(dm, QDate(2005, 12, 31));
            EXPECT_EQ(rows(dm, *dm.taMzdy, QStringLiteral("Klic")), QStringList{"3"});
            EXPECT_EQ(rows(dm, *dm.taMz2Srazky, QStringLiteral("KlicMzdy")), QStringList{"3"});
            EXPECT_EQ(rows(dm, *dm.taMz2Neodpr, QStringLiteral("KlicMzdy")), QStringList{"3"});
            EXPECT_EQ(rows(dm, *dm.taZa2ArMz, QStringLiteral("Rok * 100 + Mesic")),
                      (QStringList{"200501", "200506", "200512"}));
            EXPECT_EQ(dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT KalDny FROM %1 WHERE Rok = ? AND Mesic = ?")
                                            .arg(GetSqlTableName(*dm.taZa2ArMz)),
                                        {2005, 12})
                          .toDouble(),
                      31);
            EXPECT_EQ(dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT CistaMzda FROM %1 WHERE Rok = ? AND Mesic = ?")
                                            .arg(GetSqlTableName(*dm.taZa2ArMz)),
                                        {2005, 6})
                          .toDouble(),
                      2000);
            EXPECT_EQ(rows(dm, *dm.taZa2Nesch, QStringLiteral("Nazev")),
                      (QStringList{"Nemoc 1", "Nemoc 2", "letošní"}));
            EXPECT_EQ(
                dm.dbS()
                    ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CisPozn = ? AND Prac = ? AND Dny = ?")
                                      .arg(GetSqlTableName(*dm.taZa2Nesch)),
                                  {-1, QStringLiteral("P1"), 5.0})
                    .toInt(),
                2);
        }
    });
}
