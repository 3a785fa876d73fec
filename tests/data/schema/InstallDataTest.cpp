/*
 * Checks how tab-separated data files become table rows, first on small texts held in memory and
 * then on the program's own files. ParseInstallData is given a file name for its messages, the
 * bytes and the table definition, and either returns columns with typed values or throws an
 * EDatabaseError that tells where the fault is. The last test opens a database for each folder
 * below a temporary directory, loads the folder's files through LoadInstallData and counts the
 * rows. It then loads one folder twice, since a second load has to replace rows and not add to
 * them.
 */
#include "data/schema/InstallData.h"
#include "data/schema/TableDefs.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The result is dereferenced without a check, so the name must stay one that FindTableDef knows;
// it returns null for any other.
const TTableDef &gdph()
{
    return *FindTableDef(QStringLiteral("Gdph"));
}

const char *const kHead = "# Sazby DPH.\n# Zdroj: zákon č. 235/2004 Sb.\nDatumOd\tSazbaDPHz\tOznDPHz\n";

TEST(InstallData, ParsesValuesIntoTheirStoredForms)
{
    // The input mixes a CRLF ending, an empty line and a row whose last two values are empty. The
    // empty line must give no row, and the empty values must come back as null.
    const TInstallTable parsed = ParseInstallData(
        QStringLiteral("GDATA/S/Gdph.tsv"), QByteArray(kHead) + "2004-05-01\t19\t19%\r\n\n2008-01-01\t\t\n", gdph());
    EXPECT_EQ(parsed.columns,
              (QStringList{QStringLiteral("DatumOd"), QStringLiteral("SazbaDPHz"), QStringLiteral("OznDPHz")}));
    ASSERT_EQ(parsed.rows.size(), 2u);
    EXPECT_EQ(parsed.rows[0], (QVariantList{QDate(2004, 5, 1), 19.0, QStringLiteral("19%")}));
    EXPECT_TRUE(parsed.rows[1][1].isNull());
    EXPECT_TRUE(parsed.rows[1][2].isNull());
}

TEST(InstallData, AFaultNamesTheFileAndTheLine)
{
    const struct
    {
        const char *name;
        QByteArray content;
        const char *message;
    } rows[] = {
        {"no source", "# Sazby DPH.\nDatumOd\n", "řádku 2: záhlaví souboru neuvádí zdroj údajů (Zdroj:)"},
        {"unknown field", "# Zdroj: zákon\nDatumOd\tSazba\n", "řádku 2: tabulka Gdph.DB nemá pole Sazba"},
        {"no header", "# Zdroj: zákon\n", "soubor nemá řádek s názvy polí"},
        {"too few values", QByteArray(kHead) + "2004-05-01\t19\n", "řádku 4: řádek má 2 hodnot místo 3"},
        {"bad date", QByteArray(kHead) + "2004-02-30\t19\t19%\n",
         "řádku 4: hodnota pole DatumOd \"2004-02-30\" neodpovídá typu D"},
        {"bad number", QByteArray(kHead) + "\n2004-05-01\t19,5\t19%\n",
         "řádku 5: hodnota pole SazbaDPHz \"19,5\" neodpovídá typu N"},
        {"text too long", QByteArray(kHead) + "2004-05-01\t19\t19 procent\n",
         "řádku 4: hodnota pole OznDPHz je delší než 6 znaků"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParseInstallData(QStringLiteral("GDATA/S/Gdph.tsv"), row.content, gdph());
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chyba v datovém souboru GDATA/S/Gdph.tsv na ")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8(row.message))) << e.Message().toStdString();
        }
    }
    const TTableDef &svatky = *FindTableDef(QStringLiteral("GSvatky"));
    EXPECT_THROW(
        ParseInstallData(QStringLiteral("GDATA/L/GSvatky.tsv"), "# Zdroj: zákon\nMesic\tSvatek\n1\tano\n", svatky),
        EDatabaseError);
}

// Every data file of the program parses, names its source and belongs to a table of its folder (or is an
// example's identity).
TEST(InstallData, EveryDataFileLoadsAndLoadingAgainReplacesItsRows)
{
    QTemporaryDir dir;
    const QStringList folders = InstallDataFolders();
    ASSERT_TRUE(folders.contains(QStringLiteral("GDATA/L")));
    ASSERT_TRUE(folders.contains(QStringLiteral("GDATA/S")));
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = dir.filePath(folder);
        ASSERT_TRUE(QDir().mkpath(path));
        TDatabase database(path);
        LoadInstallData(database, folder);
        const QStringList files = InstallDataFiles(folder);
        if (files.isEmpty()) {
            // An example's own folder holds only the example company's identity.
            EXPECT_TRUE(WriteInstallFirmaCfg(folder, QDir(path).filePath(QStringLiteral("Firma.cfg"))));
            continue;
        }
        for (const QString &file : files) {
            // The file name without its extension is the table name, so Gdph.tsv fills Gdph.
            const QString table = QFileInfo(file).completeBaseName();
            EXPECT_GT(
                database
                    .SelectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(TDatabase::TableIdentifier(table)))
                    .toInt(),
                0)
                << file.toStdString();
        }
    }
    // Opens the folder already filled in the loop above, so the count taken before the second load
    // is that of the first.
    TDatabase database(dir.filePath(QStringLiteral("GDATA/S")));
    const int rates = database.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GDPH")).toInt();
    LoadInstallData(database, QStringLiteral("GDATA/S"));
    EXPECT_EQ(database.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GDPH")).toInt(), rates);
}

} // namespace
