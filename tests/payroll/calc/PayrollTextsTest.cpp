#include "payroll/calc/PayrollDefaults.h"
#include "payroll/calc/PayrollTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(PayrollTexts, CaptionsLookAtTheFirstLetterOrTheWholeCode)
{
    EXPECT_EQ(GetNezdCTypNazev(QStringLiteral("B")), QString());
    EXPECT_EQ(GetNezdCTypNazev(QStringLiteral("Z")), QStringLiteral("Základní sleva na poplatníka"));
    EXPECT_EQ(GetDuchodDruhNazev(QStringLiteral("3")), QString());
    EXPECT_EQ(GetPracPravVztahNazev(QStringLiteral("Pracovní")), QStringLiteral("Pracovní poměr"));
    EXPECT_EQ(GetTypDanNazev(QStringLiteral("SZ")), QString());
    EXPECT_EQ(GetTypDanNazev(QStringLiteral("S")), QStringLiteral("Srážková daň"));
    EXPECT_EQ(GetDruhSkladbyNazev(QStringLiteral("AX")), QString());
    EXPECT_EQ(GetZaokrouhleniRadNazev(2), QStringLiteral("stokoruny"));
    EXPECT_EQ(GetZaokrouhleniTypNazev(3), QString());
}

TEST(PayrollTexts, CaptionsWithTheirUnits)
{
    const TNazevJednotka p = GetPriplatekTypNazev(QStringLiteral("C"), QStringLiteral("Kč"));
    EXPECT_EQ(p.Nazev, QStringLiteral("Částkou (paušální)"));
    EXPECT_EQ(p.Jednotka, QStringLiteral("Kč"));
    EXPECT_EQ(GetSlozkaTypNazev(QStringLiteral("P"), QStringLiteral("Kč")).Jednotka, QStringLiteral("%"));
    EXPECT_EQ(GetNahradaTypNazev(QStringLiteral("S")).Jednotka, QString());
    EXPECT_EQ(GetNepritomnostTypNazev(QStringLiteral("X")).Jednotka, QStringLiteral("%"));

    const TSkladbaDruhInfo d = GetSkladbaDruhInfo(QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("Kč"));
    EXPECT_EQ(d.Druh, QStringLiteral("Dávka"));
    EXPECT_EQ(d.Typ, QString());
    EXPECT_EQ(d.Jednotka, QStringLiteral("Kč"));
    const TSkladbaDruhInfo x = GetSkladbaDruhInfo(QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("Kč"));
    EXPECT_TRUE(x.Druh.isEmpty() && x.Typ.isEmpty() && x.Jednotka.isEmpty());
    EXPECT_EQ(GetChybaDruhuMzdy(QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("Kč")),
              QStringLiteral("Chybně vybraný druh mzdy. Vámi pořizovaný druh mzdy Náhrada zadáte na záložce Náhrady."));
}

TEST(PayrollTexts, PeriodsAndNames)
{
    EXPECT_EQ(EncodeMzOb(2006, 5), QDate(2006, 5, 1));
    EXPECT_FALSE(EncodeMzOb(0, 5).isValid());
    EXPECT_EQ(FormatMzOb(2006, 5), QStringLiteral("5.2006"));
    EXPECT_EQ(FormatMzObKratce(QDate(2006, 1, 31)), QStringLiteral("1.06"));
    EXPECT_EQ(FormatMesicColumnName(0, 3), QStringLiteral("mo03"));
    EXPECT_EQ(FormatMesicColumnName(2006, 11), QStringLiteral("mo112006"));
    EXPECT_EQ(FormatPracovnikID(QStringLiteral(" Novák"), QStringLiteral("Jan "), QStringLiteral(" NOV ")),
              QStringLiteral("Novák Jan (NOV)"));
    EXPECT_EQ(FormatPracovnikID(QStringLiteral("Novák"), QString(), QString()), QStringLiteral("Novák"));
}

TEST(PayrollTexts, BirthNumberPrefixAndSex)
{
    EXPECT_EQ(FormatRodneCisloZData(false, QDate(1975, 3, 5)), QStringLiteral("750305/"));
    EXPECT_EQ(FormatRodneCisloZData(true, QDate(1975, 3, 5)), QStringLiteral("755305/"));
    EXPECT_EQ(FormatRodneCisloZData(true, QDate()), QString());
    EXPECT_EQ(GetPohlaviZRodnehoCisla(QStringLiteral("756305/1234")), QStringLiteral("Ž"));
    EXPECT_EQ(GetPohlaviZRodnehoCisla(QStringLiteral("751305/1234")), QStringLiteral("M"));
    EXPECT_EQ(GetPohlaviZRodnehoCisla(QStringLiteral("75")), QStringLiteral("0"));
}

TEST(PayrollTexts, DaysAndRanges)
{
    EXPECT_TRUE(IsDateInRange(QDate(), QDate(), QDate(2006, 1, 1)));
    EXPECT_FALSE(IsDateInRange(QDate(2006, 2, 1), QDate(), QDate(2006, 1, 1)));
    EXPECT_EQ(CountKalDny(QDate(2006, 3, 3), QDate(2006, 3, 7)), 5);
    EXPECT_EQ(CountKalDny(QDate(), QDate(2006, 3, 7)), 0);
    EXPECT_EQ(GetDnyZamestnaniVMesici(QDate(2006, 3, 10), QDate(2006, 3, 20), 2006, 3, 31), 11);
    EXPECT_EQ(GetDnyZamestnaniVMesici(QDate(2006, 3, 10), QDate(), 2006, 3, 31), 22);
    EXPECT_EQ(GetDnyZamestnaniVMesici(QDate(2005, 1, 1), QDate(2006, 3, 20), 2006, 3, 31), 20);
    EXPECT_EQ(GetDnyZamestnaniVMesici(QDate(2005, 1, 1), QDate(), 2006, 3, 31), 31);
}

TEST(PayrollDefaults, BankTransferProposal)
{
    EXPECT_EQ(NavrhNaUcet(true, 5000, 3000), 3000);
    EXPECT_EQ(NavrhNaUcet(true, 5000, 8000), 5000);
    EXPECT_EQ(NavrhNaUcet(true, 0, -200), 0);
    EXPECT_EQ(NavrhNaUcet(true, 0, 7000), 7000);
    EXPECT_FALSE(NavrhNaUcet(false, 5000, 8000).has_value());
}

TEST(PayrollDefaults, AbsenceAndCompensationEndDates)
{
    EXPECT_EQ(NavrhNeodprDatumDo(QDate(2008, 3, 3), 5), QDate(2008, 3, 7));
    EXPECT_EQ(NavrhNeodprDny(QDate(2008, 3, 3), QDate(2008, 3, 7)), 5);
    EXPECT_EQ(NavrhNahrDatumDo(QDate(2008, 3, 3), 5), QDate(2008, 3, 8));
    EXPECT_FALSE(NavrhNeodprDatumDo(QDate(), 5).has_value());
    EXPECT_FALSE(NavrhNeodprDny(QDate(2008, 3, 3), QDate()).has_value());
}

TEST(PayrollDefaults, ComponentTypeAndPremiumBase)
{
    EXPECT_EQ(NavrhTypSkladby(QStringLiteral("A")), QStringLiteral("N"));
    EXPECT_FALSE(NavrhTypSkladby(QStringLiteral("D")).has_value());
    EXPECT_FALSE(NavrhTypSkladby(QString()).has_value());
    EXPECT_EQ(NavrhSlozkyZaklad(QStringLiteral("P"), {}, 1000, 20000, 300, 500), 0);
    TZakladPremii hodAPripl;
    hodAPripl.HodM = true;
    hodAPripl.Pripl = true;
    EXPECT_EQ(NavrhSlozkyZaklad(QStringLiteral("P"), hodAPripl, 1000, 20000, 300, 500), 1500);
    EXPECT_FALSE(NavrhSlozkyZaklad(QStringLiteral("O"), hodAPripl, 1000, 20000, 300, 500).has_value());
}

} // namespace
