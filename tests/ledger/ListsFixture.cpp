/*
 * Sets up the program-wide module next to the ledger module and replaces the discrepancy window
 * with a recorder. The program-wide data is written as an extra part of the starting image, and
 * SetUp connects the module to the folder of that part. From then on a window that would open
 * during a save is noted down and answered from a member. TearDown removes the hooks and then
 * drops the modules in reverse order.
 */
#include "ListsFixture.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/ProgramWideTables.h"

namespace {

// Values are bound by position, so they must follow the order of the fields. Three bank fields
// give "INSERT INTO GBANKY (Kod,Nazev,FormatHB) VALUES (?,?,?)". The table and field names go into
// the text as they are.
void insertRow(TDatabase &database, const QString &table, const QStringList &fields, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    database.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

// The program-wide tables, the catalogues merged in as the module's opening would, with the banks and
// municipalities of the cases.
void makeProgramWideData(TDatabase &local, TDatabase &shared)
{
    MakeProgramWideTables(local, shared);
    const QStringList bank{QStringLiteral("Kod"), QStringLiteral("Nazev"), QStringLiteral("FormatHB")};
    insertRow(local, QStringLiteral("GBANKY"), bank,
              {QStringLiteral("0100"), QStringLiteral("Komerční banka"), QStringLiteral("MBEST")});
    insertRow(local, QStringLiteral("GBANKY"), bank,
              {QStringLiteral("0800"), QStringLiteral("Česká spořitelna"), QStringLiteral("ABOOL")});
    insertRow(local, QStringLiteral("GBANKY"), bank,
              {QStringLiteral("2400"), QStringLiteral("eBanka"), QStringLiteral("ABO")});
    const QStringList obec{QStringLiteral("PSC"), QStringLiteral("Obec"), QStringLiteral("HlavniPosta")};
    insertRow(local, QStringLiteral("GOBCE"), obec, {QStringLiteral("11000"), QStringLiteral("Praha 1"), true});
    insertRow(local, QStringLiteral("GOBCE"), obec, {QStringLiteral("60200"), QStringLiteral("Brno 2"), true});
}

} // namespace

void ListsFixture::SetUp()
{
    LedgerFixture::SetUp();
    // The context is completed before TdmG is constructed from it.
    gContext.UserId = [] { return 1; };
    BindRunObjects(gContext.Company);
    g = std::make_unique<TdmG>(gContext);
    BindProgramWideModule(gContext, *g);
    BindProgramWideLists(context.Company, *g);
    g->FirmaKind = [] { return QStringLiteral("P"); };
    QString msg;
    ASSERT_TRUE(g->ConnectData(gdir.path(), gdir.path(), msg, true)) << msg.toStdString();
    g->OpenTables();
    // The counter and the discrepancies list grow over the whole test, while the shown texts are
    // cleared for each window. The answer is read when the window is asked for, so a test may
    // change it between two saves.
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
        ++windows;
        shownErrors.clear();
        shownWarnings.clear();
        QStringList lines{model.Caption()};
        for (int row = 0; row < model.rowCount(); ++row) {
            (model.IsWarning(row) ? shownWarnings : shownErrors) << model.Entry(row).Text;
            lines << model.Entry(row).Text;
        }
        discrepancies.push_back(lines);
        return answer;
    };
    TNesrovnalostiServices::FocusField = [](TField &) {};
    // Opened last, when the program-wide tables are ready and the recorder is in place.
    dm->OpenTables();
}

std::vector<FolderImagePart> ListsFixture::startingImage()
{
    auto parts = LedgerFixture::startingImage();
    // The function uses the folder it is given and captures nothing of the fixture. Both databases
    // are closed when it returns.
    parts.push_back({QStringLiteral("ledger lists' program-wide data"), gdir.path(), [](const QString &folder) {
                         TDatabase local(JoinPath(folder, QStringLiteral("GDATA/L")), TDatabase::OpenMode::CreateFolder);
                         TDatabase shared(JoinPath(folder, QStringLiteral("GDATA/S")), TDatabase::OpenMode::CreateFolder);
                         makeProgramWideData(local, shared);
                     }});
    return parts;
}

void ListsFixture::TearDown()
{
    // The hooks are static and the window function captures this fixture, so it must not outlive
    // the test.
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusField.Reset();
    dm.reset();
    g.reset();
    LedgerFixture::TearDown();
}

void ListsFixture::setText(TFTable &table, const char *field, const QString &value)
{
    table.FieldByName(field)->SetAsString(value);
}

QString ListsFixture::text(TFTable &table, const char *field)
{
    return table.FieldByName(field)->AsString();
}

int ListsFixture::count(TFTable &table)
{
    // Counts in the database itself, which leaves the current record of the table where it was.
    TSqlStatement select(*table.Database(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(table)));
    select.step();
    return select.column(0).toInt();
}
