/*
 * Checks the report definitions built into the program and their installation into a reports
 * folder. The first test walks the whole list from ShippedReports, reads each definition from the
 * resources and follows one of two paths: definitions with a Typ are checked for captions and for
 * having no SQL, the others also for their basic mark and for SQL that translates. The second test
 * installs into an empty folder, changes one file, removes another and installs again.
 */
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportFileName.h"
#include "reports/framework/ReportSql.h"
#include "reports/framework/ShippedReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a definition from the resources by its path in the ShippedReports list. A file that fails
// to open is reported, but the check goes on with empty content.
TReportDefinitionFile shipped(const QString &relative)
{
    QFile file(QStringLiteral(":/reports/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return TReportDefinitionFile::FromBytes(file.readAll());
}

// Every definition the program brings with SQL of its own is basic for every kind of books and reads only
// the company's tables; every definition gives every column it prints a Czech caption.
TEST(ShippedReports, ReadOnlyTheirTablesAndCaptionEveryColumn)
{
    const QStringList files = ShippedReports();
    ASSERT_TRUE(files.contains(QStringLiteral("Ucetnictvi/Denik/00100SS@79@Deník.txt")));
    ASSERT_TRUE(files.contains(QStringLiteral("Ucetnictvi/Pokladna/00100SS@79@Pokladní kniha.txt")));
    for (const QString &relative : files) {
        // Templates lie beside the definitions.
        if (!relative.endsWith(QStringLiteral(".txt")))
            continue;
        // Adds the definition's path to every failure below, as the loop runs through many files
        // in one test.
        SCOPED_TRACE(relative.toStdString());
        const TReportFileName name = ParseReportFileName(QFileInfo(relative).fileName());
        const TReportDefinitionFile file = shipped(relative);
        // A definition whose data a provider prepares names its source without SQL of its own (the
        // framework's query would take the provider's name).
        if (file.IntValue(QStringLiteral("Nastaveni"), QStringLiteral("Typ"), -1) != -1) {
            // Zdroj names the source, and SQL would stand in a section of that same name; that
            // section has to be empty here.
            for (const QString &section : file.Sections())
                if (section.startsWith(QStringLiteral("Data")))
                    EXPECT_TRUE(file.RawSection(file.Value(section, QStringLiteral("Zdroj"))).isEmpty());
            for (const QString &column : file.Value(QStringLiteral("Vzhled"), QStringLiteral("Sloupce")).split(u';', Qt::SkipEmptyParts))
                EXPECT_FALSE(file.Value(QStringLiteral("Nazev2Navesti"), column).isEmpty()) << column.toStdString();
            continue;
        }
        for (QChar type : QStringLiteral("HJPCN"))
            EXPECT_TRUE(IsBasicFor(name.BasicMark, type)) << QString(type).toStdString();
        int statements = 0;
        for (const QString &section : file.Sections()) {
            if (!section.startsWith(QStringLiteral("Data")))
                continue;
            // Datamodul marks a data section without SQL of its own, so it is neither translated
            // nor counted.
            const QString zdroj = file.Value(section, QStringLiteral("Zdroj"));
            if (zdroj == u"Datamodul")
                continue;
            TReportSqlInput in;
            in.Sql = file.RawSection(zdroj);
            in.DefinitionName = relative;
            // Stands in for the company's database: the two journal tables resolve in any letter
            // case, so cDenik gives "main"."CDENIK", and any other name gives an empty string.
            in.ResolveTable = [](const QString &table) {
                return QStringList{QStringLiteral("CDENIK"), QStringLiteral("CPOKL")}.contains(table.toUpper())
                           ? QStringLiteral("\"main\".\"") + table.toUpper() + u'"'
                           : QString();
            };
            EXPECT_NO_THROW(TranslateReportSql(in));
            ++statements;
        }
        // However many data sections a definition has, exactly one of them must bring SQL.
        EXPECT_EQ(statements, 1);
        // Empty parts are kept here, unlike above, so a missing Sloupce value yields one empty
        // column name that is looked up as well.
        for (const QString &column : file.Value(QStringLiteral("Vzhled"), QStringLiteral("Sloupce")).split(u';'))
            EXPECT_FALSE(file.Value(QStringLiteral("Nazev2Navesti"), column).isEmpty()) << column.toStdString();
    }
}

// A definition the user changed stays his; a missing one comes back.
TEST(ShippedReports, OnlyMissingDefinitionsAreWritten)
{
    QTemporaryDir reports;
    const QString journal = reports.filePath(QStringLiteral("Ucetnictvi/Denik/00100SS@79@Deník.txt"));
    // The result lists the files written, so into an empty folder it must equal the whole shipped
    // list, order included.
    EXPECT_EQ(InstallShippedReports(reports.path()), ShippedReports());
    QFile changed(journal);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("[Nastaveni]\r\n");
    changed.close();
    QFile::remove(reports.filePath(QStringLiteral("Ucetnictvi/Pokladna/00100SS@79@Pokladní kniha.txt")));
    // Only the removed file may be reported; the changed one exists and is left out.
    EXPECT_EQ(InstallShippedReports(reports.path()),
              QStringList{QStringLiteral("Ucetnictvi/Pokladna/00100SS@79@Pokladní kniha.txt")});
    QFile kept(journal);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[Nastaveni]\r\n"));
}

} // namespace
