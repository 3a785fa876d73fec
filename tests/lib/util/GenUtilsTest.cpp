#include "lib/util/QGGenUtils.h"

#include <gtest/gtest.h>

namespace {

struct DphCase
{
    const char *name;
    bool up, slovensko, whole;
    double x;
    int order;
    double expected;
};

TEST(GenUtilsTest, RoundDph)
{
    const DphCase cases[] = {
        {"order 0 is the standard hundredths", false, false, false, 6.9993, 0, 7.00},
        {"up to tenths", true, false, false, 6.9993, 9, 7.0},
        {"up: hundredths first, then tenths", true, false, false, 6.9449, 9, 7.0},
        {"whole crowns", false, false, true, 6.9449, 9, 7.0},
        {"up and whole crowns", true, false, true, 6.9449, 9, 7.0},
        {"Slovak tenths", false, true, false, 6.9449, 9, 6.9},
        {"Slovak rule wins over up and whole", true, true, true, 6.9449, 9, 6.9},
        {"hundredths", false, false, false, 6.9449, 9, 6.94},
        {"negative up away from zero", true, false, false, -6.94, 9, -7.0},
        {"negative whole crowns away from zero", false, false, true, -6.01, 9, -7.0},
        {"order -2: binary half up", false, false, false, 2.675, -2, 2.68},
        {"order -2: negative binary half", false, false, false, -2.675, -2, -2.68},
        {"order 2: hundreds", false, false, false, 1250, 2, 1300},
        {"up keeps an exact tenth", true, false, false, 7.0, 9, 7.0},
        {"whole crowns after hundredths: 6.001 stays", false, false, true, 6.001, 9, 6.0},
    };
    for (const DphCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(RoundDph(c.up, c.slovensko, c.whole, c.x, c.order), c.expected)
            << c.x << " up=" << c.up << " sk=" << c.slovensko << " whole=" << c.whole << " order=" << c.order;
    }
}

TEST(GenUtilsTest, VatFromBaseAndTotal)
{
    EXPECT_DOUBLE_EQ(CalcDphFromZaklad(false, false, false, 21, 100, 0), 21.00);
    EXPECT_DOUBLE_EQ(CalcDphFromZaklad(false, false, false, 21, 33.33, 0), 7.00);
    EXPECT_NEAR(DphFromCelkem(21, 121), 21.0056, 1e-9);
    EXPECT_DOUBLE_EQ(CalcDphFromCelkem(false, false, false, 21, 121, 0), 21.01);
    EXPECT_DOUBLE_EQ(DphFromCelkem2(21, 121), 21.01);
    EXPECT_DOUBLE_EQ(DphFromZaklad2(21, 33.33), 7.00);
    EXPECT_DOUBLE_EQ(CalcDphFromZakladUp(false, false, 9, 21, 33.07), 7.0); // 6.9447 -> 6.94 -> 7.0
    EXPECT_DOUBLE_EQ(CalcDphFromCelkemUp(false, true, 9, 21, 121), 22);
}

TEST(GenUtilsTest, AddressTexts)
{
    EXPECT_EQ(FormatAddress("", "", "", "602 00", "Brno", "", "", false), "602 00 Brno");
    EXPECT_EQ(FormatAddress("Masarykova", "12", "", "602 00", "Brno", "Brno-město", "Česko", false),
              QStringLiteral("Masarykova 12, Brno-město, 602 00 Brno, Česko"));
    EXPECT_EQ(FormatAddress("Masarykova", "12", "7", "602 00", "Brno", "Brno-město", "Česko", true),
              QStringLiteral("Masarykova 12, P.O.Box 7\r\nBrno-město\r\n602 00 Brno, Česko"));
    EXPECT_EQ(FormatAddress("", "", "", "", "", "", "Česko", true), QStringLiteral("Česko"));
    EXPECT_EQ(JoinAddressPart("a", "", true), "a");
    EXPECT_EQ(JoinWithSlash("", "B"), "/B");
    EXPECT_EQ(JoinWithSlash("A", ""), "A");
    EXPECT_EQ(FormatPersonName("Ing.", "Jana", "Nováková", "Dvořáková", "ml."),
              QStringLiteral("Ing. Jana Nováková, roz. Dvořáková, ml."));
    EXPECT_EQ(FormatPersonName("", "Jana", "", "", ""), "Jana");
}

TEST(GenUtilsTest, FreeDiskSpaceWarning)
{
    QString asked;
    bool askedYesNo = false;
    bool answer = true;
    const DiskSpaceWarning warn = [&](const QString &message, bool ask) {
        asked = message;
        askedYesNo = ask;
        return answer;
    };
    EXPECT_TRUE(CheckFreeDiskSpaceOf("/data", 30, 30, true, true, warn));
    EXPECT_TRUE(CheckFreeDiskSpaceOf("/data", -1, 30, true, true, warn));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(CheckFreeDiskSpaceOf("/data", 29, 30, false, true, warn));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_TRUE(CheckFreeDiskSpaceOf("/data", 29, 30, true, true, warn));
    EXPECT_TRUE(askedYesNo);
    EXPECT_EQ(asked, QStringLiteral("Volné místo na disku s daty /data je již pouze 29,00 MB.\nMinimální "
                                    "doporučovaná velikost je 30 MB.\nDoporučuje se nejprve uvolnit příslušný "
                                    "prostor.\nChcete přesto pokračovat?"));
    answer = false;
    EXPECT_FALSE(CheckFreeDiskSpaceOf("/data", 29, 30, true, true, warn));
    answer = true;
    EXPECT_FALSE(CheckFreeDiskSpaceOf("/data", 29, 30, true, false, warn)) << "without a question it stops";
    EXPECT_FALSE(askedYesNo);
    EXPECT_TRUE(CheckFreeDiskSpace("/", 0, true, true, warn));
}

} // namespace
