/*
 * Sets up a working ledger for each test and takes it down again. SetUp lays the starting tables
 * into a temporary folder, creates the user, rights and company objects the module relies on,
 * fills the context, and only then connects the module and opens a company. TearDown lets go of
 * the module first and of what it used afterwards. The helpers write either through the module's
 * own datasets, where its rules apply, or through a separate TFTable that carries none of them.
 */
#include "LedgerFixture.h"

#include "data/Nesrovnalosti.h"
#include "data/ProgramFolders.h"
#include "data/RecordErrors.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/FolderImage.h"

namespace {
// The ledger's empty tables with one company record.
void makeLedgerTables(TDatabase &shared, TDatabase &local)
{
    CreateLDataSTables(shared);
    CreateLDataLTables(local);
    // A dataset of its own on the shared database, closed again before the caller's database
    // objects go away.
    TFTable firma(&shared);
    firma.SetTableName(QStringLiteral("LFIRMA.DB"));
    firma.ConfirmUsrPost = false;
    firma.Open();
    firma.Append();
    firma.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("CZK"));
    firma.Post();
    firma.Close();
}
} // namespace

std::unique_ptr<TdmL> ConnectLedger(const TDataModuleContext &context, const QString &root)
{
    auto module = std::make_unique<TdmL>(context);
    QString msg;
    // The same root serves as both folders. On failure the text from ConnectData becomes the
    // exception, and the half-connected module is freed by its unique_ptr.
    if (!module->ConnectData(root, root, msg, true))
        throw Exception(msg);
    module->OpenTables();
    return module;
}

std::vector<FolderImagePart> LedgerFixture::startingImage()
{
    // The builder uses only the folder it is handed and captures nothing of the fixture. Both
    // databases are local to it, so they are closed when it returns.
    return {{QStringLiteral("ledger's empty tables"), dir.path(), [](const QString &folder) {
                 TDatabase shared(JoinPath(folder, QStringLiteral("LDATA/S")), TDatabase::OpenMode::CreateFolder);
                 TDatabase local(JoinPath(folder, QStringLiteral("LDATA/L")), TDatabase::OpenMode::CreateFolder);
                 makeLedgerTables(shared, local);
             }}};
}

void LedgerFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // The tables must be in place before ConnectLedger runs below. Calling the virtual
    // startingImage() from SetUp rather than from a constructor lets a derived fixture's override
    // take part.
    serverDatabase = StartFromFolderImage(startingImage());
    messages.emplace();
    param = std::make_unique<TBoPrgParam>(dir.path(), QStringList{QStringLiteral("tovrel"), dir.path()});
    param->SetNetFileDir(dir.path());
    CreateAccessControl(SubjectKind::Firm);
    companies = CreateCompanyObjects();
    CreateCurrentUser();
    DbUser().CreateTables();
    // The lists guard their writes by the user's rights: an administrator may do everything.
    CurrentUser().MakeDefaultAdmin();
    CurrentUser().SetUserName(QStringLiteral("novak"));
    // Company 5 is the one openFirma() opens; the two numbers must stay equal for the user's
    // rights to apply to it.
    CurrentUser().AddFirmaWithAdminDefaults(5);
    context.UserId = [] { return 1; };
    // Comes before the two assignments below so that their empty lists have the last word.
    BindRunObjects(context.Company);
    // The ledger by itself: no program-wide lists, no company system module.
    context.Company.Banky = [] { return nullptr; };
    context.Company.Lsys = [] { return nullptr; };
    // The discrepancy window is closed without choosing a line, as "Ignorovat" does.
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
        // Keeps the caption as the first string and the entries after it, so a test can check both
        // what was shown and how often.
        QStringList lines{model.Caption()};
        for (int row = 0; row < model.rowCount(); ++row)
            lines << model.Entry(row).Text;
        discrepancies.push_back(lines);
        return TNesrovnalostiAnswer{};
    };
    // There is no form whose field could take the focus, so the request is swallowed.
    TNesrovnalostiServices::FocusField = [](TField &) {};
    context.TableDisplayLabel = [](const TFTable &table) { return table.TableName(); };
    // A failed write of a table without its own handler meets the program's: a used key is named.
    context.HandleKeyViolation = HandleKeyViolation;
    // The context must be complete by now, since the module is built from it.
    dm = ConnectLedger(context, dir.path());
    dm->SetConfirmUsr(false, false);
    // Has to follow the connection because openFirma() ends with a call on dm.
    openFirma(QStringLiteral("P"), true);
}

void LedgerFixture::TearDown()
{
    // The module goes first, while the user, the rights and the company objects it was built on
    // still exist.
    dm.reset();
    // The handler is static and captures this fixture, so it must not outlive it.
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusField.Reset();
    SetOpenCompanySource({});
    SetCurrentFirma(nullptr);
    FreeCurrentUser();
    FreeAccessControl();
    companies.reset();
    param.reset();
    messages.reset();
}

// Replaces the open company, so a test can call it again to switch the kind of organisation or the
// VAT status. The module is told last, when both the current company and the open-company source
// already give the new state.
void LedgerFixture::openFirma(const QString &typOrganizace, bool platDph)
{
    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->SetId(5);
    firma->Oznaceni = QStringLiteral("Pekárna");
    firma->SetAdresar(QStringLiteral("PEKARNA"));
    firma->TypOrganizace = typOrganizace;
    firma->PlatDPH = platDph;
    SetCurrentFirma(std::move(firma));
    SetOpenCompanySource([] { return std::optional<TRightsCompany>(TRightsCompany{5}); });
    dm->FirmaChanged();
}

void LedgerFixture::addRada(const QString &rada, const QString &agenda, const QString &cislo, const QString &ucet)
{
    // What the series' checks ask for: its agenda, the company's currency, its account.
    ensureRow(*dm->taAgendy, QStringLiteral("Agenda"), agenda);
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    if (!ucet.isEmpty())
        ensureRow(*dm->taRozvrh, QStringLiteral("Ucet"), ucet);
    // Unlike the rows above, the series goes through the module's own table, so its checks run on
    // Post.
    TFTable &t = *dm->taDoklRady;
    t.ConfirmUsrPost = false;
    t.Append();
    t.FieldByName(QStringLiteral("Rada"))->SetAsString(rada);
    t.FieldByName(QStringLiteral("Agenda"))->SetAsString(agenda);
    t.FieldByName(QStringLiteral("PristiCislo"))->SetAsString(cislo);
    t.FieldByName(QStringLiteral("Ucet"))->SetAsString(ucet);
    t.Post();
    t.ConfirmUsrPost = true;
}

// Works on a second dataset over the same table, which has none of the handlers attached to the
// module's one. Looking for the key first makes repeated calls harmless, as when addRada() asks
// for CZK each time.
void LedgerFixture::ensureRow(TFTable &table, const QString &keyField, const QString &key)
{
    TFTable t(table.Database());
    t.SetTableName(table.TableName());
    t.SetDatabaseName(table.DatabaseName());
    t.ConfirmUsrPost = false;
    t.Open();
    if (!t.Locate(keyField, key)) {
        t.Append();
        t.FieldByName(keyField)->SetAsString(key);
        t.Post();
    }
    t.Close();
    // Refreshes only while browsing, so that a record being edited or inserted in the module's
    // table is not disturbed.
    if (table.Active() && table.State() == dsBrowse)
        table.Refresh();
}

// Uses a separate dataset as ensureRow() does, but does not look for an existing row first.
void LedgerFixture::storeRow(const QString &tableName, const QVariantMap &values)
{
    TFTable t(dm->dbS());
    t.SetTableName(tableName);
    t.ConfirmUsrPost = false;
    t.Open();
    t.Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.FieldByName(it.key())->SetValue(it.value());
    t.Post();
    t.Close();
    // Compares names without regard to case and refreshes every matching dataset of the module,
    // skipping those that are closed or hold an unsaved record.
    for (TFTable *table : dm->Tables())
        if (table->TableName().compare(tableName, Qt::CaseInsensitive) == 0 && table->Active() &&
            table->State() == dsBrowse)
            table->Refresh();
}

QString LedgerFixture::pristiCislo(const QString &rada)
{
    // The number may have been advanced through another dataset, so the list is read again first.
    // A missing series gives "(chybí)", which cannot be mistaken for an empty number.
    dm->taDoklRady->Refresh();
    return dm->taDoklRady->FindKey({rada}) ? dm->taDoklRady->FieldByName(QStringLiteral("PristiCislo"))->AsString()
                                           : QStringLiteral("(chybí)");
}

// An invalid date empties the field. No search is needed, because the starting tables hold a
// single company record.
void LedgerFixture::setFirmaDate(const QString &field, const QDate &date)
{
    TFTable &f = *dm->taFirma;
    f.Edit();
    if (date.isValid())
        f.FieldByName(field)->SetValue(date);
    else
        f.FieldByName(field)->Clear();
    f.Post();
}

void LedgerFixture::setFirmaSwitch(const char *field, bool on)
{
    TFTable &f = *dm->taFirma;
    f.Edit();
    f.FieldByName(field)->SetAsBoolean(on);
    f.Post();
}

QStringList LedgerFixture::standardTexts()
{
    QStringList result;
    TFTable &texty = *dm->taTexty;
    texty.Refresh();
    // Walks the module's own dataset, so its cursor stands at the end afterwards.
    for (texty.First(); !texty.Eof(); texty.Next())
        result << texty.FieldByName(QStringLiteral("Text"))->AsString();
    return result;
}

std::unique_ptr<TFTable> DocumentTable(TDatabase *database)
{
    auto t = std::make_unique<TFTable>(database);
    t->SetTableName(QStringLiteral("TDOKLADY.DB"));
    // The table is made on the first call for a database; later calls open the one already there
    // with its rows.
    if (!t->Exists()) {
        t->FieldDefs().AddCode(QStringLiteral("Doklad"), QStringLiteral("A12"));
        t->FieldDefs().AddCode(QStringLiteral("DoklRada"), QStringLiteral("A5"));
        t->FieldDefs().AddCode(QStringLiteral("DoklCislo"), QStringLiteral("A11"));
        t->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A30"));
        // Series and number together must be unique. Doklad is outside the key, so the index does
        // not check that it matches them.
        t->IndexDefs().Add(QString(), QStringLiteral("DoklRada;DoklCislo"), ixPrimary | ixUnique);
        t->CreateTable();
    }
    t->ConfirmUsrPost = false;
    t->ConfirmUsrDelete = false;
    t->Open();
    return t;
}
