#include "CompanyFixture.h"

#include "tests/support/TestProgramRoot.h"
#include "tests/support/TestServer.h"

#include "data/company/TDbFirma.h"
#include "data/schema/DataImage.h"
#include "platform/db/EngineAccess.h" // the copies compared by their schema and row ids
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QDirIterator>

namespace {

// The copy of a whole company into a new one, as the year-end makes it, against the copy of the same
// company table by table (what a target that has its company file already still gets).
class CompanyCopy : public CompanyFixture
{
protected:
    void SetUp() override
    {
        const bool imageCopied = CopyDataImage(root.path()); // before the program's objects, as NewCompanyData
        CompanyFixture::SetUp();
        if (TestServer::Active())
            GTEST_SKIP() << "a company on a server is copied table by table only";
        if (!imageCopied)
            BuildDataImage(nullptr);
        ASSERT_TRUE(DbFirma().CreateNewData(QStringLiteral("P"), 2024, local("Zdroj"), shared("Zdroj"), false));
        // Rows of the company's own beyond the template's, in two folders.
        TDatabase db(QDir(shared("Zdroj")).filePath(QStringLiteral("CDATA/S")));
        db.ExecSQL(QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo) VALUES ('B', '1')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet) VALUES ('Běžný účet', '123/0800')"));
        // Tables the copy leaves out: the layer's own and one of the program-wide folder's.
        db.ExecSQL(QStringLiteral("CREATE TABLE tovrel_prace (X TEXT)"));
        db.ExecSQL(QStringLiteral("CREATE TABLE GDPH (X TEXT)"));
    }
    QString local(const char *name) const { return root.filePath(QStringLiteral("DATA/") + QLatin1String(name)); }
    QString shared(const char *name) const { return root.filePath(QStringLiteral("NET/") + QLatin1String(name)); }
    bool copy(const char *name) const
    {
        return DbFirma().CreateFromOther(QStringLiteral("P"), 2025, shared("Zdroj"), local(name), shared(name), {},
                                         false);
    }

    // The company's schema (every table, index and trigger as stored) and every row of every table, as text.
    static QStringList content(const QString &sharedDir)
    {
        TDatabase db(QDir(sharedDir).filePath(QStringLiteral("LDATA/S")), TDatabase::OpenMode::Existing);
        QStringList lines = db.SelectValue(QStringLiteral("SELECT group_concat(x, char(10)) FROM (SELECT type || ' ' || "
                                                          "name || ' ' || tbl_name || ' ' || sql AS x FROM "
                                                          "sqlite_master WHERE sql IS NOT NULL ORDER BY type, name)"))
                                .toString()
                                .split(QLatin1Char('\n'));
        for (const QString &table : db.TableNames()) {
            const QString columns =
                db.SelectValue(QStringLiteral("SELECT group_concat('quote(\"' || name || '\")', ' || ''|'' || ') "
                                              "FROM pragma_table_info(?)"),
                               {table})
                    .toString();
            lines << table
                  << db.SelectValue(QStringLiteral("SELECT group_concat(x, char(10)) FROM (SELECT rowid || '|' || %1 "
                                                   "AS x FROM \"%2\" ORDER BY rowid)")
                                        .arg(columns, table))
                         .toString();
        }
        return lines;
    }
    // The files of the company's folders (the texts beside the tables), without the engine's and the locks'.
    static QStringList files(const QString &sharedDir)
    {
        QStringList names;
        QDirIterator it(sharedDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(sharedDir).relativeFilePath(it.next());
            if (!name.endsWith(QLatin1String(".sqlite")) && !name.contains(QLatin1String(".sqlite-")))
                names << name;
        }
        names.sort();
        return names;
    }
};

TEST_F(CompanyCopy, WholeFileHoldsWhatTheTableByTableCopyHolds)
{
    ASSERT_TRUE(copy("Cela"));
    // A company file already there makes the copy go table by table.
    TDatabase::CreateCompanyFile(shared("PoTabulkach"));
    ASSERT_TRUE(copy("PoTabulkach"));
    const QStringList whole = content(shared("Cela"));
    EXPECT_EQ(whole, content(shared("PoTabulkach")));
    EXPECT_TRUE(whole.join(QLatin1Char('\n')).contains(QStringLiteral("Běžný účet")));
    EXPECT_TRUE(whole.join(QLatin1Char('\n')).contains(QStringLiteral("index search$")));
    TDatabase copied(QDir(shared("Cela")).filePath(QStringLiteral("LDATA/S")));
    for (const char *left : {"tovrel_prace", "GDPH"})
        EXPECT_FALSE(copied.TableExists(QStringLiteral("main"), QLatin1String(left))) << left;
    EXPECT_EQ(files(shared("Cela")), files(shared("PoTabulkach")));
    EXPECT_EQ(files(shared("Cela")), files(shared("Zdroj")));
    EXPECT_EQ(TDatabase::DataFileOf(QDir(shared("Cela")).filePath(QStringLiteral("SDATA/S"))),
              QDir(shared("Cela")).filePath(TDatabase::CompanyFileName()));
}

} // namespace
