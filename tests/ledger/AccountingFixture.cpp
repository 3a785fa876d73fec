/*
 * Gives accounting tests a connected TdmC over a folder with empty accounting tables, and helpers
 * to store rows and read them back. The tables come in with the starting image, after the parts of
 * ListsFixture, and SetUp then connects dmC to the folder; ConnectAccounting does both for a
 * caller that brings its own folder. dmC is built on the dm of ListsFixture, so it is made after
 * it and released before the base TearDown.
 */
#include "AccountingFixture.h"

#include "data/schema/FolderBuilders.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "tests/support/FolderImage.h"

#include <QDir>

namespace {
void makeAccountingTables(const QString &folder)
{
    TDatabase tables(QDir(folder).filePath(QStringLiteral("CDATA/S")));
    CreateCDataSTables(tables);
}

std::unique_ptr<TdmC> connect(const TDataModuleContext &context, TdmL &dmL, const QString &root)
{
    auto dmC = std::make_unique<TdmC>(context, dmL);
    QString msg;
    // A refused connection becomes an exception with the module's message, so callers never
    // receive an unconnected dmC.
    if (!dmC->ConnectData(root, root, msg, false))
        throw Exception(msg);
    dmC->SetConfirmUsr(false, false);
    return dmC;
}
} // namespace

std::unique_ptr<TdmC> ConnectAccounting(const TDataModuleContext &context, TdmL &dmL, const QString &root)
{
    // Made once and copied where the engine allows.
    if (!CopyFolderImage(QStringLiteral("accounting's empty tables"), root, makeAccountingTables))
        makeAccountingTables(root);
    return connect(context, dmL, root);
}

std::vector<FolderImagePart> AccountingFixture::startingImage()
{
    auto parts = ListsFixture::startingImage();
    // The image name is the same as in ConnectAccounting, as both stand for the same tables.
    parts.push_back({QStringLiteral("accounting's empty tables"), dir.path(), makeAccountingTables});
    return parts;
}

void AccountingFixture::SetUp()
{
    ListsFixture::SetUp();
    if (HasFatalFailure())
        return;
    dmC = connect(context, *dm, dir.path());
}

void AccountingFixture::TearDown()
{
    dmC.reset();
    ListsFixture::TearDown();
}

void AccountingFixture::addRow(TFTable &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    TStoreEvents events(table);
    // With the store events detached the row goes in without the rules that hang on them, so
    // faulty documents can be stored as well. The events and the confirmation setting are put back
    // after Post.
    events.DetachAll();
    const bool confirm = table.ConfirmUsrPost;
    table.ConfirmUsrPost = false;
    table.Append();
    for (const auto &[name, value] : values)
        table.FieldByName(name)->SetValue(value);
    table.Post();
    table.ConfirmUsrPost = confirm;
    events.AttachAll();
}

int AccountingFixture::count(const QString &table)
{
    return dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

void AccountingFixture::addAccounts(std::initializer_list<const char *> accounts, const QString &typUctu)
{
    // PocetAU depends on the length alone: 211 gets 1 and 211000 gets 0, whether or not an account
    // under 211 is added.
    for (const char *ucet : accounts)
        storeRow(QStringLiteral("LROZVRH"),
                 {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                  {QStringLiteral("TypUctu"), typUctu},
                  {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
}

void AccountingFixture::addKind(const QString &druh, const QString &smer, const QString &md, const QString &d,
                                const QString &nazev)
{
    storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), druh},
                                        {QStringLiteral("Nazev"), nazev.isEmpty() ? druh : nazev},
                                        {QStringLiteral("SmerPlatby"), smer},
                                        {QStringLiteral("UcetMD"), md},
                                        {QStringLiteral("UcetD"), d}});
}

QStringList AccountingFixture::tableRows(const QString &table)
{
    // The name is pasted into the statement, so a bracketed SELECT with an alias works too. The
    // rows are sorted afterwards, which makes two results comparable whatever order the database
    // returns.
    TSqlStatement st(*dmC->dbS(), QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList result;
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i).toString();
        result << row.join(QLatin1Char('|'));
    }
    result.sort();
    return result;
}

void AccountingFixture::expectChartMatchesJournal()
{
    TDatabase &db = *dmC->dbS();
    const QString chart = QStringLiteral("(SELECT Ucet, PSMD, PSD, ObratMD, ObratD FROM LROZVRH) AS r");
    const QStringList stored = tableRows(chart);
    const TPostingSettings settings = LoadPostingSettings(dmC->Company(), db);
    TUdrzbaTotals udrzba(db, settings);
    ASSERT_TRUE(udrzba.BeginUdrzba());
    udrzba.PrepocetObratu();
    // The rebuilt rows are read while the maintenance is still open, before EndUdrzba(false),
    // after which no transaction may remain.
    const QStringList rebuilt = tableRows(chart);
    udrzba.EndUdrzba(false);
    EXPECT_EQ(stored, rebuilt);
    EXPECT_FALSE(db.InTransaction());
}

void AccountingFixture::cancelPending(std::initializer_list<TFTable *> tables)
{
    // Tables that are browsing or closed are passed over; one in any other state is cancelled.
    for (TFTable *t : tables)
        if (t->State() != dsBrowse && t->State() != dsInactive)
            t->Cancel();
}
