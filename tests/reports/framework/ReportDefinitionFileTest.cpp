/*
 * Covers reading a report definition from bytes, looking up its values and writing it back. All
 * tests start from the same sample file: one compares the round trip with the input, one compares
 * an edited copy with a golden file, and one reads keys, defaults and raw sections. A change to
 * the sample therefore affects all three, and the golden file has to follow it.
 */
#include "reports/framework/ReportDefinitionFile.h"

#include "tests/support/GoldenFile.h"
#include "tests/support/SourceTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray sourceDefinition()
{
    QFile file(SourceTreePath(QStringLiteral("tests/reports/framework/data/definition.txt")));
    // A function that returns a value cannot use ASSERT, so a file that fails to open is recorded
    // as a failure and empty bytes are returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A definition read and written back is the same file: code page, line ends, blank lines and raw
// sections untouched.
TEST(ReportDefinitionFile, WrittenBackByteForByte)
{
    const QByteArray original = sourceDefinition();
    // Without this stop an unreadable sample would compare empty with empty and the round trip
    // would seem to hold.
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(TReportDefinitionFile::FromBytes(original).ToBytes(), original);
}

// Setting the template changes its one line and nothing else; a new key joins the end of its section.
TEST(ReportDefinitionFile, SetValuesKeepTheRest)
{
    TReportDefinitionFile file = TReportDefinitionFile::FromBytes(sourceDefinition());
    file.SetValue(QStringLiteral("Nastaveni"), QStringLiteral("Predloha"), QStringLiteral("Deník.qr2"));
    file.SetValue(QStringLiteral("Nastaveni"), QStringLiteral("PredlohaDir"), QStringLiteral("Predlohy"));
    ExpectGolden(QStringLiteral("tests/reports/framework/golden/definition-with-template.txt"), file.ToBytes());
}

TEST(ReportDefinitionFile, ReadsKeysDefaultsAndRawSections)
{
    const TReportDefinitionFile file = TReportDefinitionFile::FromBytes(sourceDefinition());
    EXPECT_EQ(file.IntValue(QStringLiteral("Nastaveni"), QStringLiteral("Typ"), -1), 2401);
    EXPECT_EQ(file.Value(QStringLiteral("nastaveni"), QStringLiteral("predloha"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_TRUE(file.BoolValue(QStringLiteral("Nastaveni"), QStringLiteral("OkrajeZPredlohy"), true));
    EXPECT_EQ(file.Value(QStringLiteral("Vzhled"), QStringLiteral("SestavaJePrazdna")),
              QStringLiteral("V deníku nejsou žádné zápisy"));
    // Raw sections come back as one text with a carriage return between lines and none at the end.
    // The %%Rozsah mark stays in place unexpanded.
    EXPECT_EQ(file.RawSection(QStringLiteral("qDenik")),
              QStringLiteral("SELECT D.KdyUcPripad, D.DoklRada, D.DoklCislo, D.Castka\rFROM \"CDENIK.DB\" D\r"
                             "WHERE D.KdyUcPripad >= :Od %%Rozsah\rORDER BY D.KdyUcPripad"));
    EXPECT_EQ(file.RawSection(QStringLiteral("Popis")),
              QStringLiteral("Přehled zápisů deníku za zvolené období,\rseřazený podle data účetního případu."));
    EXPECT_TRUE(file.RawSection(QStringLiteral("Chybi")).isEmpty());
    EXPECT_EQ(file.Keys(QStringLiteral("Obdobi")), QStringList{QStringLiteral("KdyUcPripad")});
}

} // namespace
