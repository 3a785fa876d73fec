#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/upkeep/PayrollUpkeep.h"
#include "payroll/wages/MzdaSums.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

struct HoursTimesRate : TWageItemAmounts
{
    double PriplatekCastka(const QString &, double hod, double sazba, double) const override { return hod * sazba; }
    double NeodprPracDny(TdmM &, int) const override { return 0; }
};

// The company's maintenance item: runs the payroll part alone.
class TPayrollItem : public TUdrzbaItem
{
public:
    TPayrollItem(TdmM &dm, const TWageItemAmounts &amounts)
        : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
        , m_dm(dm)
        , m_amounts(amounts)
    {
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
            Protocol << w << e << c;
        };
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { Captions << caption; };
    }
    QStringList Protocol, Captions;

protected:
    void Run() override
    {
        SetCheckState(usRunning);
        RunPayrollUpkeep(m_dm, *this, m_amounts, nullptr);
    }
    void PumpMessages() override {}

private:
    TdmM &m_dm;
    const TWageItemAmounts &m_amounts;
};

class PayrollUpkeep : public PayrollProgram
{
protected:
    static QVariant value(TdmM &dm, TFTable &table, const QString &column, const QString &where,
                          const QVariantList &params)
    {
        return dm.dbS()->SelectValue(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, GetSqlTableName(table), where), params);
    }
};

} // namespace

// Totals that went astray and holiday accounts that no longer match their compensations are recounted:
// each wage from its items, with its period date and the name on the card; each account from the
// compensations of its employee and year, a missing one created with the entitlement.
TEST_F(PayrollUpkeep, TheMaintenanceRecountsTheWagesAndTheHolidayAccounts)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
               {QStringLiteral("P1"), QStringLiteral("Malá"), QStringLiteral("Eva")});
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, Srazky, Priplatky, OmluvAbsence"),
               {1, QStringLiteral("P1"), 2024, 4, 999.0, 5.0, 7.0});
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic"), {2, QStringLiteral("P2"), 2024, 5});
        insert(dm, *dm.taMz2Srazky, QStringLiteral("Klic, KlicMzdy, Castka"), {1, 1, 1500.0});
        insert(dm, *dm.taMz2Pripl, QStringLiteral("Klic, KlicMzdy, Hod, Sazba"), {1, 1, 10.0, 50.0});
        insert(dm, *dm.taMz2Nahr, QStringLiteral("Klic, KlicMzdy, Prac, Rok, TypSkladby, Dny"),
               {1, 1, QStringLiteral("P1"), 2024, QStringLiteral("D"), 3.0});
        insert(dm, *dm.taMz2Nahr, QStringLiteral("Klic, KlicMzdy, Prac, Rok, TypSkladby, Dny"),
               {2, 1, QStringLiteral("P1"), 2024, QStringLiteral("P"), 2.0});
        insert(dm, *dm.taMz2Nahr, QStringLiteral("Klic, KlicMzdy, Prac, Rok, TypSkladby, Dny"),
               {3, 2, QStringLiteral("P2"), 2024, QStringLiteral("D"), 1.0});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, Vybrana, Proplacena"),
               {QStringLiteral("P1"), 2024, 25.0, 17.0, 9.0});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, Vybrana"),
               {QStringLiteral("P1"), 2023, 20.0, 4.0});

        HoursTimesRate amounts;
        TPayrollItem item(dm, amounts);
        TUdrzbaOptions options;
        item.Execute(options);
        EXPECT_EQ(item.Captions, (QStringList{"Inicializace tabulek mezd", "Přepočet měsíčních mezd", "Přepočet dovolené",
                                              "Ukončení údržby mezd"}));
        EXPECT_EQ(item.Protocol, QStringList());

        const QString klic1 = QStringLiteral("Klic = ?");
        EXPECT_DOUBLE_EQ(value(dm, *dm.taMzdy, QStringLiteral("Srazky"), klic1, {1}).toDouble(), 1500);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taMzdy, QStringLiteral("Priplatky"), klic1, {1}).toDouble(), 500);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taMzdy, QStringLiteral("DovolenaD"), klic1, {1}).toDouble(), 5);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taMzdy, QStringLiteral("OmluvAbsence"), klic1, {1}).toDouble(), 7)
            << "the days the user entered stay";
        EXPECT_EQ(value(dm, *dm.taMzdy, QStringLiteral("MzOb"), klic1, {1}).toDate(), QDate(2024, 4, 1));
        EXPECT_EQ(value(dm, *dm.taMzdy, QStringLiteral("Prijmeni"), klic1, {1}).toString(), QStringLiteral("Malá"));

        const QString account = QStringLiteral("Prac = ? AND Rok = ?");
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Vybrana"), account, {"P1", 2024}).toDouble(), 3);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Proplacena"), account, {"P1", 2024}).toDouble(), 2);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Narok"), account, {"P1", 2024}).toDouble(), 25);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Vybrana"), account, {"P1", 2023}).toDouble(), 0);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Vybrana"), account, {"P2", 2024}).toDouble(), 1);
        EXPECT_DOUBLE_EQ(value(dm, *dm.taZa2Dovol, QStringLiteral("Narok"), account, {"P2", 2024}).toDouble(), 20);
    });
}

// The record checks label each line by its record: a detail's by its master's label, its number among the
// master's rows and its table's caption.
TEST_F(PayrollUpkeep, TheRecordChecksNameEachRecord)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
               {QStringLiteral("P1"), QStringLiteral("Malá"), QStringLiteral("Eva")});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno, RC, Narozeni"),
               {QStringLiteral("P1"), QStringLiteral("Anna"), QStringLiteral("055101/1234"), QDate(2005, 1, 1)});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno"), {QStringLiteral("P1"), QStringLiteral("Bára")});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno, RC, Narozeni"),
               {QStringLiteral("P1"), QStringLiteral("Cyril"), QStringLiteral("070101/1234"), QDate(2007, 1, 1)});
        dm.taZamest->Refresh();

        HoursTimesRate amounts;
        TPayrollItem item(dm, amounts);
        TUdrzbaOptions options;
        options.CheckRecords = true;
        item.Execute(options);
        EXPECT_TRUE(item.Captions.contains(QStringLiteral("Zaměstnanci - kontrola chyb")));
        EXPECT_TRUE(item.Captions.contains(QStringLiteral("Mzdy - kontrola chyb")));
        EXPECT_EQ(item.Captions.last(), QStringLiteral("Ukončení údržby mezd"));
        EXPECT_TRUE(item.Protocol.contains(QStringLiteral("Malá Eva(2) Děti: Rodné číslo by mělo být vyplněno")))
            << item.Protocol.join(u'\n').toStdString();
        EXPECT_TRUE(item.Protocol.contains(QStringLiteral("Malá Eva(2) Děti: Datum narození by mělo být vyplněno")));
        for (const QString &line : item.Protocol) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("Malá Eva(1) Děti"))) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("Malá Eva(3) Děti"))) << line.toStdString();
        }
    });
}
