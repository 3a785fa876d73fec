/*
 * Builds small old installations in temporary folders and checks how their catalogues, firm lists
 * and marker files are read. A catalogue is opened with SetActive, placed on a row with LocateFile
 * and then asked for the folder or path of that row. The last test joins these steps: a logical
 * name goes through the catalogue to a path, the path to a file and the file to its layout, and a
 * failure at any step ends in the protocol. Expected paths are built from the temporary folder, so
 * nothing depends on the drives stored in the catalogues.
 */
#include "import/tovrel2005/Tovrel2005Installation.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"

#include "tests/support/OldDosInstallation.h"
#include "tests/support/VuvoTestFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the given number of zero bytes, creating the parent folder first. The content carries no
// information, so whatever is recognised from such a file comes from its name and size. A failed
// ASSERT leaves just this helper; the calling test runs on.
void catalogFileOfSize(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, '\0'));
}

// The field names and widths must agree with what TVexoCatalog expects, because a file whose
// record size differs from the reader's layout does not open.
TVuvoTestFile vexoCatalogFile()
{
    return TVuvoTestFile({{QStringLiteral("NazevUlohy"), TVuvoKind::A, 8},
                          {QStringLiteral("NazevSouboru"), TVuvoKind::A, 8},
                          {QStringLiteral("Ar"), TVuvoKind::N, 2},
                          {QStringLiteral("Cesta"), TVuvoKind::A, 79},
                          {QStringLiteral("Navesti"), TVuvoKind::A, 11}});
}

// Sets the three fields the lookups depend on: the logical name, the area code and the stored
// path. The other two fields get no value here.
void catalogRow(TVuvoTestFile &catalog, const char *file, const char *ar, const char *cesta)
{
    catalog.Append({{QStringLiteral("NazevSouboru"), QLatin1String(file)},
                    {QStringLiteral("Ar"), QLatin1String(ar)},
                    {QStringLiteral("Cesta"), QLatin1String(cesta)}});
}

} // namespace

// The DOS catalogue's rows of 107 bytes: a logical file found by its exact name, its folder by its area
// code, its file by the last part of the stored path.
TEST(VuvoCatalog, TheDosCatalogueFindsEachFilesFolder)
{
    QTemporaryDir dir;
    OldDosInstallation old(dir.path());
    // The area code decides the folder, not the stored path: 20 leads to the firm's folder, 09 and
    // 99 to DATAPRG, and 12 to the shared folder. So the stored folder FIRMA does not matter,
    // although the folder passed in is FIRMA.04.
    old.AddCatalogRow(QStringLiteral("DENIK"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\FIRMA\\UDENIK.000"));
    old.AddCatalogRow(QStringLiteral("GPARAM"), QStringLiteral("09"), QStringLiteral("C:\\TOVREL\\DATAPRG\\GPARAM.000"));
    old.AddCatalogRow(QStringLiteral("GOBCE"), QStringLiteral("99"), QStringLiteral("GOBCE.000"));
    // The stored drive F: and folder SERVER are ignored; just GSPOL.000 is kept.
    old.AddCatalogRow(QStringLiteral("GSPOL"), QStringLiteral("12"), QStringLiteral("F:\\SERVER\\GSPOL.000"));
    // The last part of this path is "..", which must not pass as a file name, so the row's file
    // name is expected to be empty.
    old.AddCatalogRow(QStringLiteral("ZPET"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\.."));
    old.Write();

    TTovrel5xCatalog catalog(old.Root(), 13);
    // The record size comes from the layout, so it is known before the catalogue is opened.
    EXPECT_EQ(catalog.GetRecordSize(), 107);
    catalog.SetActive(true);
    ASSERT_TRUE(catalog.Active());
    EXPECT_EQ(catalog.Version(), 13);
    // The lookup is case sensitive: the row is stored as DENIK.
    EXPECT_FALSE(catalog.LocateFile(QStringLiteral("denik")));
    const QString install = old.Root(), firm = old.Path(QStringLiteral("FIRMA.04")), shared = old.Path(QStringLiteral("SPOL"));
    const struct
    {
        const char *file;
        QString folder;
        const char *name;
    } cases[] = {{"DENIK", firm, "UDENIK.000"},
                 {"GPARAM", old.Path(QStringLiteral("DATAPRG")), "GPARAM.000"},
                 {"GOBCE", old.Path(QStringLiteral("DATAPRG")), "GOBCE.000"},
                 {"GSPOL", shared, "GSPOL.000"},
                 {"ZPET", firm, ""}};
    // GetDataDir and RowFileName take no logical name; they answer for the row that LocateFile has
    // just found, so the lookup has to come first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(catalog.LocateFile(QLatin1String(c.file)));
        EXPECT_EQ(catalog.GetDataDir(install, firm, shared), c.folder);
        EXPECT_EQ(catalog.RowFileName(), QLatin1String(c.name));
    }
}

// The sibling product's catalogue of a year: a file's path by its area code, every folder inside the
// installation, whatever drive and folder the old program stored.
TEST(VuvoCatalog, TheSiblingCatalogueKeepsEveryPathInsideTheInstallation)
{
    QTemporaryDir dir;
    const QString install = dir.path();
    // The folder is spelled Adresar on disk but ADRESAR in the catalogue. The path expected below
    // has the spelling on disk, so the match ignores case.
    QDir(install).mkpath(QStringLiteral("Adresar/F1"));
    QDir(install).mkpath(QStringLiteral("F1"));
    TVuvoTestFile catalog = vexoCatalogFile();
    // The row ADR01 names the address book's folder. Its path ends with a backslash, so the last
    // folder name, ADRESAR, is the one looked for in the installation.
    catalogRow(catalog, "ADR01", "01", "C:\\VEXO\\ADRESAR\\");
    catalogRow(catalog, "ADRESY", "01", "C:\\VEXO\\ADRESAR\\ADRESY.000");
    // Code 02 leads to the firm's subfolder of the address book, whatever the stored drive D: and
    // folder JINDE say. Code 01 means the address book itself, 03 the root of the installation and
    // 20 the firm's folder in the root.
    catalogRow(catalog, "CISDRUH", "02", "D:\\JINDE\\CISDRUH.000");
    catalogRow(catalog, "PARAM", "03", "PARAM3.000");
    catalogRow(catalog, "DENIK", "20", "C:\\VEXO\\F1\\DENIK.000");
    catalog.Write(dir.filePath(QStringLiteral("vexo2003.cat")));

    TVexoCatalog vexo(install, 2003);
    vexo.SetActive(true);
    ASSERT_TRUE(vexo.Active());
    // The address book's folder is found first because GetFilePath needs it as an argument for the
    // rows with codes 01 and 02.
    const QString adr = vexo.GetAdrDir(install);
    EXPECT_EQ(adr, QDir(install).filePath(QStringLiteral("Adresar")));
    // A path is returned although none of the four data files exists; the folder is what has to be
    // there. The firm ".." would lead out of the installation and the folder F2 is missing, so
    // both give an empty path.
    const struct
    {
        const char *file;
        QString firm;
        QString path;
    } cases[] = {{"ADRESY", QStringLiteral("F1"), QDir(adr).filePath(QStringLiteral("ADRESY.000"))},
                 {"CISDRUH", QStringLiteral("F1"), QDir(adr).filePath(QStringLiteral("F1/CISDRUH.000"))},
                 {"PARAM", QStringLiteral("F1"), QDir(install).filePath(QStringLiteral("PARAM3.000"))},
                 {"DENIK", QStringLiteral("F1"), QDir(install).filePath(QStringLiteral("F1/DENIK.000"))},
                 {"DENIK", QStringLiteral(".."), QString()},
                 {"DENIK", QStringLiteral("F2"), QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.firm.toStdString());
        ASSERT_TRUE(vexo.LocateFile(QLatin1String(c.file)));
        EXPECT_EQ(vexo.GetFilePath(install, adr, c.firm), c.path);
    }

    // an address book in a folder the installation lacks is not looked for elsewhere
    TVuvoTestFile other = vexoCatalogFile();
    catalogRow(other, "ADR01", "01", "C:\\WINDOWS\\");
    other.Write(dir.filePath(QStringLiteral("vexo2004.cat")));
    TVexoCatalog outside(install, 2004);
    outside.SetActive(true);
    EXPECT_EQ(outside.GetAdrDir(install), QString());

    // The name has a two-digit year for 1998 and four digits in the 2003 and 2004 catalogues
    // above. For 1997 there is no name.
    EXPECT_EQ(TVexoCatalog::CatalogFileName(1997), QString());
    EXPECT_EQ(TVexoCatalog::CatalogFileName(1998), QStringLiteral("vexo98.cat"));
    TVexoCatalog none(install, 1997);
    // Opening a year without a catalogue throws nothing; the caller has to ask Active().
    none.SetActive(true);
    EXPECT_FALSE(none.Active());
}

// The firm lists of every old version: the DOS generation's keys of folder and year, the sibling product's
// lists of 2000 and 2001 in 46-byte rows and of 2002 on in 47-byte rows (in "{GLOB}" from 2001), and its
// own firm "{DATA}" first.
TEST(VuvoCatalog, TheFirmListsOfEveryVersion)
{
    QTemporaryDir dir;
    OldDosInstallation old(dir.path());
    // The key joins the folder and the two-digit year with a dot: ALFA and 04 give ALFA.04.
    old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby s.r.o."));
    old.AddFirm(QStringLiteral("BETA"), QStringLiteral("99"), QStringLiteral("Beta řeznictví"));
    old.Write();
    const QList<TVuvoFirm> dos = ReadTovrelDosFirms(old.Root());
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(dos[0].Key, QStringLiteral("ALFA.04"));
    EXPECT_EQ(dos[0].Display, QStringLiteral("ALFA.04"));
    EXPECT_EQ(dos[1].Name, QStringLiteral("Beta řeznictví"));

    TTovrel8Firmy list(old.Path(QStringLiteral("DATAPRG")));
    // The size is asked for without opening the list, so it checks the layout alone.
    EXPECT_EQ(list.GetRecordSize(), 52);

    // The sizes add up from the fields: texts of 8 and 30 give 38, a date of 6 bytes and a
    // three-digit number packed in 2 bytes make 46, and a one-byte flag makes 47. An empty folder
    // means the root of the installation.
    const struct
    {
        int year;
        const char *folder;
        int size;
    } cases[] = {{1999, "", 38}, {2000, "", 46}, {2001, "{GLOB}", 46}, {2002, "{GLOB}", 47}, {2006, "{GLOB}", 47}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        QTemporaryDir vexoDir;
        const QString folder = QDir(vexoDir.path()).filePath(QLatin1String(c.folder));
        QDir().mkpath(folder);
        QDir(vexoDir.path()).mkpath(QStringLiteral("{DATA}"));
        std::vector<TVuvoTestField> layout{{QStringLiteral("Dir"), TVuvoKind::A, 8}, {QStringLiteral("Firma"), TVuvoKind::A, 30}};
        if (c.size >= 46)
            layout.insert(layout.end(), {{QStringLiteral("Zalozeno"), TVuvoKind::D}, {QStringLiteral("Cislo"), TVuvoKind::N, 3}});
        if (c.size == 47)
            layout.push_back({QStringLiteral("Vyber"), TVuvoKind::B});
        TVuvoTestFile firms(layout);
        // Guards the test's own layout: if the fields did not add up to the year's size, the
        // results below would say nothing about the reader.
        ASSERT_EQ(firms.RecordSize(), c.size);
        firms.Append({{QStringLiteral("Dir"), QStringLiteral("PEKAR")}, {QStringLiteral("Firma"), QStringLiteral("Pekařství")}});
        firms.Write(QDir(folder).filePath(QStringLiteral("FIRMY.000")));
        const QList<TVuvoFirm> vexo = ReadVexoFirms(c.year, vexoDir.path());
        // The file holds one row, yet two firms are expected. The first, with its fixed name, is
        // added by the reader, so a caller must not match positions in the result to rows of the
        // file.
        ASSERT_EQ(vexo.size(), 2);
        EXPECT_EQ(vexo[0].Key, QStringLiteral("{DATA}"));
        EXPECT_EQ(vexo[0].Name, QStringLiteral("Vlastní firma"));
        EXPECT_EQ(vexo[1].Key, QStringLiteral("PEKAR"));
        EXPECT_EQ(vexo[1].Name, QStringLiteral("Pekařství"));
    }

    // A missing list is an exception, not an empty result. The message is checked at its start and
    // end because the path of the temporary folder stands between them.
    QTemporaryDir empty;
    try {
        ReadTovrelDosFirms(empty.path());
        ADD_FAILURE() << "a missing list was read";
    } catch (const EVuvoDataError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nelze otevřít "))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("FIRMY.000."))) << e.Message().toStdString();
    }
}

// Which old program a folder holds, by its marker files and their sizes.
TEST(VuvoCatalog, DetectionByFilesAndSizes)
{
    // The marker and the size must both fit: tovrel0.trg needs 523 bytes and t.rdb beside it, and
    // param3.000 needs the size of its own year. The case of 2003 and 2004 is accepted without
    // param3.000. The years 1998 and 1999 pass the test by year but not IsVexoDir.
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, qint64>> files;
        bool dos, vexo;
        int firstYear; // the first year whose test holds, 0 none
    } cases[] = {
        {"DOS generation", {{"t.rdb", 1}, {"tovrel0.trg", 523}}, true, false, 0},
        {"DOS marker of another size", {{"t.rdb", 1}, {"tovrel0.trg", 524}}, false, false, 0},
        {"DOS marker alone", {{"tovrel0.trg", 523}}, false, false, 0},
        {"Vexo 1998", {{"vexo98.rdb", 1}, {"param3.000", 1058}}, false, false, 1998},
        {"Vexo 1998 of a wrong size", {{"vexo98.rdb", 1}, {"param3.000", 1057}}, false, false, 0},
        {"Vexo 1999", {{"vexo99.rdb", 1}, {"param3.000", 1092}}, false, false, 1999},
        {"Vexo 2000", {{"vexo2000.rdb", 1}, {"param3.000", 1199}}, false, true, 2000},
        {"Vexo 2000 with the 1999 size", {{"vexo2000.rdb", 1}, {"param3.000", 1092}}, false, false, 0},
        {"Vexo 2003 and 2004", {{"vexo2003.rdb", 1}, {"vexo2004.rdb", 1}}, false, true, 2003},
        {"Vexo 98 alone", {{"vexo98.rdb", 1}}, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const auto &[name, size] : c.files)
            catalogFileOfSize(dir.filePath(QLatin1String(name)), size);
        EXPECT_EQ(IsTovrelDosDir(dir.path()), c.dos);
        EXPECT_EQ(IsVexoDir(dir.path()), c.vexo);
        int first = 0;
        // The loop stops at the first year that fits, so a folder with the markers of 2003 and
        // 2004 counts as 2003.
        for (int year = 1998; year <= 2006 && first == 0; ++year)
            if (IsVexoYearDir(dir.path(), year))
                first = year;
        EXPECT_EQ(first, c.firstYear);
    }
}

// A file the catalogue lacks, a layout that is missing or leaves bytes of the record undescribed, a path
// out of the installation and a file that is not there: each refused with its reason in the protocol.
TEST(VuvoCatalog, AFileIsOpenedOnlyWithAWholeLayoutInsideTheInstallation)
{
    QTemporaryDir dir;
    OldDosInstallation old(dir.path());
    old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa"));
    // A record has 5 + 20 = 25 bytes, the number quoted in the message about SCISPOH.
    TVuvoTestFile sklady({{QStringLiteral("Sklad"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 20}});
    sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("00001")}, {QStringLiteral("Název"), QStringLiteral("Hlavní")}});
    // The same content goes under four names, so the cases differ just in their catalogue row and
    // layout.
    old.AddFile(QStringLiteral("SCISSKL"), QStringLiteral("ALFA.04/SCISSKL.000"), sklady);
    old.AddFile(QStringLiteral("SCISPOH"), QStringLiteral("ALFA.04/SCISPOH.000"), sklady);
    old.AddFile(QStringLiteral("GPAR"), QStringLiteral("ALFA.04/GPAR.000"), sklady);
    old.AddFile(QStringLiteral("SPRYC"), QStringLiteral("ALFA.04/SPRYC.000"), sklady);
    // the layout of SCISPOH misses the last field; GPAR has none
    old.Layouts = TVuvoLayouts();
    // Layouts are kept under a product name with its version, here Tovrel13, which has to agree
    // with the version 13 given to the catalogue and to the run.
    sklady.AddLayoutTo(old.Layouts, QStringLiteral("Tovrel13"), QStringLiteral("SCISSKL"));
    sklady.AddLayoutTo(old.Layouts, QStringLiteral("Tovrel13"), QStringLiteral("SPRYC"));
    sklady.AddLayoutTo(old.Layouts, QStringLiteral("Tovrel13"), QStringLiteral("CHYBI"));
    // This layout describes 5 of the 25 bytes. Reading with it would split the file at wrong
    // places, so the file has to be refused.
    TVuvoTestFile({{QStringLiteral("Sklad"), TVuvoKind::A, 5}}).AddLayoutTo(old.Layouts, QStringLiteral("Tovrel13"), QStringLiteral("SCISPOH"));
    // The stored name is in mixed case while the file on disk is SCISSKL.000; it still has to
    // open.
    old.AddCatalogRow(QStringLiteral("SCISSKL"), QStringLiteral("20"), QStringLiteral("C:\\T\\ALFA.04\\scissKL.000"));
    old.AddCatalogRow(QStringLiteral("SCISPOH"), QStringLiteral("20"), QStringLiteral("C:\\T\\ALFA.04\\SCISPOH.000"));
    old.AddCatalogRow(QStringLiteral("GPAR"), QStringLiteral("20"), QStringLiteral("GPAR.000"));
    old.AddCatalogRow(QStringLiteral("SPRYC"), QStringLiteral("20"), QStringLiteral("C:\\T\\.."));
    // CHYBI has a catalogue row and a layout but no file, so it passes the earlier checks and
    // fails at opening.
    old.AddCatalogRow(QStringLiteral("CHYBI"), QStringLiteral("20"), QStringLiteral("CHYBI.000"));
    old.Write();
    TTovrel5xCatalog catalog(old.Root(), 13);
    catalog.SetActive(true);
    ASSERT_TRUE(catalog.Active());

    TImportProtocol protocol;
    TVuvoImportRun run;
    // The run holds pointers to the catalogue, the layouts and the protocol and owns none of them,
    // so these locals have to outlive its use.
    run.Args.Catalogue = &catalog;
    run.Args.Number = 13;
    run.Args.Text1 = old.Root();
    run.Args.Text2 = run.Args.Text3 = old.Path(QStringLiteral("ALFA.04"));
    run.Layouts = &old.Layouts;
    run.Protocol = &protocol;
    const QString firm = QDir::toNativeSeparators(old.Path(QStringLiteral("ALFA.04")));
    const struct
    {
        // The second name, when given, takes the place of the file name from the catalogue.
        // SCISSKL opens by itself but is refused with "..\SCISSKL.000", which leads out of the
        // firm's folder.
        const char *file;
        const char *alt;
        QString reason; // empty: it opens
    } cases[] = {
        {"SCISSKL", "", {}},
        {"SCISSKL", "..\\SCISSKL.000", QStringLiteral("Cesta k souboru SCISSKL vede mimo složky staré instalace.")},
        {"UDENIK", "", QStringLiteral("Chybí záznam o UDENIK v katalogu.")},
        {"GPAR", "", QStringLiteral("Chybí popis struktury v metadatech.")},
        {"SCISPOH", "", QStringLiteral("Popis struktury nepopisuje celý záznam souboru %1/SCISPOH.000: záznam má 25 bajtů, popis 5.").arg(firm)},
        {"SPRYC", "", QStringLiteral("Cesta k souboru SPRYC vede mimo složky staré instalace.")},
        {"CHYBI", "", QStringLiteral("Nelze otevřít %1/CHYBI.000.").arg(firm)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.alt);
        // The protocol is shared by the cases, so lines left from one would break the exact
        // comparison in the next.
        protocol.clear();
        const std::unique_ptr<TVuvoData> data = OpenTovrel5xVuvoData(run, QLatin1String(c.file), QLatin1String(c.alt));
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(data);
            EXPECT_TRUE(data->Active());
            // The field is read without First(): an opened reader already stands on its first
            // record.
            EXPECT_EQ(data->FindField(QStringLiteral("Název"))->AsTrimString(), QStringLiteral("Hlavní"));
            EXPECT_TRUE(protocol.isEmpty());
        } else {
            EXPECT_FALSE(data);
            // The heading names the second name when there is one, while the reason below it still
            // names the logical file.
            const QString shown = *c.alt ? QLatin1String(c.alt) : QLatin1String(c.file);
            // A refusal returns null and writes exactly two lines, the heading and then the
            // reason.
            EXPECT_EQ(protocol, (QStringList{QStringLiteral("Chyba při převodu dat z %1.").arg(shown), c.reason}));
        }
    }
}
