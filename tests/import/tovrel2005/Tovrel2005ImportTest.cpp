/*
 * Drives the import of an older installation from end to end and checks what reaches the program.
 * A test writes an old installation into a temporary folder, closes the open company, runs
 * RunTovrel2005 with a scripted window in place of the wizard, then reopens the companies made and
 * reads their tables. The window and the protocol carry the outcome: the window decides where the
 * run is stopped and what the user answers, the protocol holds the texts the tests count.
 * Comparisons go by company designation, because ids are given out during the run. The later tests
 * call the settings copy, the folder checks and the cash calculation directly, without a run.
 */
#include "import/forms/Tovrel2005Run.h"
#include "import/tovrel2005/ImportRunControl.h"
#include "import/tovrel2005/Tovrel2005Installation.h"
#include "import/tovrel2005/Tovrel2005ModuleCopies.h"
#include "import/tovrel2005/Tovrel2005ProgramData.h"

#include "tests/import/tovrel2005/OldInstallation.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "assets/RegisterAssets.h"
#include "office/RegisterOffice.h"

#include "app/FirmaSwitch.h"
#include "data/DataModG.h"
#include "data/dmAbsS.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/CommonRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

namespace {

// Gives the database of a module for the company open at the moment, so a company has to be opened
// first and the reference fetched again after a switch. A module of another type, or none, ends in
// an exception here instead of a null dereference in the test.
TDatabase &dbOf(TCompanyModule module)
{
    auto *dm = dynamic_cast<TdmAbsS *>(dmG().CompanyModule(module));
    if (!dm)
        throw Exception(QStringLiteral("the module is not there"));
    return *dm->dbS();
}

// The wizard as a test drives it: every step recorded, a stop asked for at a chosen company.
class ScriptedRunWindow : public TTovrel2005RunWindow
{
public:
    int StopAllAtFirm = -1; // StartFirm of that index asks to stop everything
    bool StopWhileCreating = false; // the user stops the company in work while it is being made
    // Firms gets a company's text before the stop is checked, so a company at which the run was
    // stopped is listed too, and a missing text means StartFirm was not called for it.
    QStringList Firms, Steps;

    // The program data are announced through the same call as the companies, so their text is
    // excluded from the stop: their index could otherwise equal StopAllAtFirm.
    void StartFirm(int index, int, const QString &, const QString &firmText, int) override
    {
        Firms << firmText;
        if (index == StopAllAtFirm && firmText != u"Data programu")
            m_abort = 2;
        // Throws straight away when a stop was just set, so the company is abandoned before any of
        // its data are taken.
        CheckAbort();
    }
    void Step(const QString &caption, bool) override
    {
        Steps << caption;
        CheckAbort();
    }
    // Unlike Step, this tells the caller of a stop by returning false and throws nothing.
    bool Record(int, int) override { return m_abort == 0; }
    // Turns the stored request into one of two exceptions: 2 gives up the whole run, 1 gives up
    // the company in work. With 0 it returns and the run goes on. The request itself stays set
    // until ResetAbort.
    void CheckAbort() override
    {
        if (m_abort == 2)
            throw EAbortPrevodAll(QStringLiteral("Uživatel přerušil převod dat."));
        if (m_abort == 1)
            throw EAbortPrevodCurrent(QStringLiteral("Uživatel přerušil převod dat."));
    }
    // The stop is raised at the first progress report and passed back as false, not as an
    // exception, so the code that makes the company has to notice the result and undo its work.
    bool CreateProgress(int, int, const QString &, int) override
    {
        if (StopWhileCreating)
            m_abort = 1;
        return m_abort == 0;
    }
    QStringList Designations; // the user's answers to the designation question, in turn; then the proposal
    // Takes the answers off the front one by one. An empty string in the list is a real answer,
    // that of a user who entered nothing; once the list is used up, the proposal is accepted.
    QString AskDesignation(const QString &proposal, const QStringList &) override
    {
        return Designations.isEmpty() ? proposal : Designations.takeFirst();
    }
    int AbortRequest() const override { return m_abort; }
    void ResetAbort() override { m_abort = 0; }

private:
    // 0 is no stop, 1 stops the company in work, 2 stops everything.
    int m_abort = 0;
};

// Every file of a folder with its bytes' digest, to see that nothing in it changed.
QMap<QString, QByteArray> digestOf(const QString &folder)
{
    // Keyed by the full path, so comparing two of these maps shows files added, removed or renamed
    // as well as changed contents. Permissions are not part of it, which lets a test change them
    // between two digests.
    QMap<QString, QByteArray> files;
    // Hidden files are included so that a stray one left behind by the import would show. Linked
    // folders are not entered, as the iterator is not told to follow links.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

// Takes the write permission from the folder and everything below it, so an import that tries to
// write into its source fails instead of passing unnoticed.
void makeReadOnly(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The paths are gathered before any permission changes, so the walk is finished by the time
    // the folders it goes through are altered.
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths << folder;
    // Folders keep the execute permission, without which the files in them could not be reached;
    // files are left with reading alone.
    for (const QString &path : paths)
        QFile::setPermissions(path, QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                             : QFileDevice::ReadOwner);
}

// Undoes makeReadOnly. The temporary folder can be deleted at the end of the test only if its
// subfolders can be written again. The files get the execute permission as well, which does not
// matter for a digest of contents.
void makeWritable(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Stock program with the assets and office modules registered and the company templates kept, as
// each run may make new companies. It also owns the folder the old installation is written into.
class Tovrel2005Import : public StockProgram
{
protected:
    void SetUp() override
    {
        // The base sets the program up first, because programRoot and the registrations below
        // build on it.
        StockProgram::SetUp();
        programRoot.KeepTemplates(); // the import makes companies
        RegisterAssets();
        RegisterOffice();
    }
    // Unregisters in the opposite order of SetUp.
    void TearDown() override
    {
        UnregisterOffice();
        UnregisterAssets();
    }

    // The companies of the program by designation, with their ids.
    static std::map<QString, int> companies()
    {
        // The list is loaded anew on each call, so a result taken before a run and one taken after
        // it can be compared with == to see which companies appeared or vanished.
        TBoFirmy list(&DbFirmy(), &DbFirma());
        list.LoadForStation();
        std::map<QString, int> ids;
        for (int i = 0; i < list.Count(); ++i)
            ids[list.GetFirma(i)->Oznaceni] = list.GetFirma(i)->Id();
        return ids;
    }

    // Lives as long as the fixture and deletes its contents when destroyed, so a test that makes
    // it read-only has to make it writable again.
    QTemporaryDir oldDir;
};

// The tables compared and the key of their old rows (the stock adds its e-shop series beside the old ones).
const struct
{
    // The path within the old company; its file name without the extension is also the name of the
    // new table.
    const char *Table;
    // Where the new table is looked up once the company is open.
    TCompanyModule Module;
    // Column by which the old row is found again. The new table may hold further rows, which this
    // filter leaves out.
    const char *Key;
} kCompared[] = {
    {"LDATA/S/LADRESY.DB", TCompanyModule::L, "Firma"},   {"LDATA/S/LROZVRH.DB", TCompanyModule::L, "Ucet"},
    {"LDATA/S/LDOKLADY.DB", TCompanyModule::L, "Rada"},   {"CDATA/S/CPOKL.DB", TCompanyModule::C, "DoklRada"},
    {"SDATA/S/SCENIK.DB", TCompanyModule::S, "Sklad"},    {"MDATA/S/MZAMEST.DB", TCompanyModule::M, "Prac"},
    {"JDATA/S/JMAJETEK.DB", TCompanyModule::J, "InvCislo"},
};

// The fields of the old rows that the new table has, value by value.
void expectSameRows(const OldInstallation &old, const QString &key)
{
    // Needs the converted company to be open, since dbOf reads whichever company is current; old
    // rows are looked up by the key of the old company.
    for (const auto &c : kCompared) {
        const QString relative = QLatin1String(c.Table);
        const std::vector<QVariantMap> &expected = old.Rows(key, relative);
        // Takes the first old row as the pattern for the columns, so each compared table must have
        // at least one row written.
        QStringList columns = expected.front().keys();
        columns.removeAll(QStringLiteral("StarePole")); // the new table has no such field
        TQuery q(&dbOf(c.Module));
        // The table name is cut out of the path: "LDATA/S/LADRESY.DB" gives "LADRESY.DB" after the
        // second slash and "LADRESY" before the dot. Names are put into the text because SQL takes
        // parameters for values only; the key's value is bound below.
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key")
                     .arg(columns.join(QStringLiteral(", ")), relative.section(u'/', 2).section(u'.', 0, 0),
                          QLatin1String(c.Key)));
        q.ParamByName(QStringLiteral("key")) = expected.front().value(QLatin1String(c.Key));
        q.Open();
        std::vector<QVariantMap> got;
        for (; !q.Eof(); q.Next()) {
            QVariantMap row;
            for (const QString &column : columns)
                row.insert(column, q.FieldByName(column)->Value());
            got.push_back(row);
        }
        // The count of all old rows is set against the new rows with the first row's key, and
        // below only the first rows are compared, so the check suits tables with one written row.
        // Stopping here also keeps front() from being called on an empty result.
        ASSERT_EQ(got.size(), expected.size()) << key.toStdString() << " " << c.Table;
        for (const QString &column : columns) {
            // The type of the old value decides how the two are compared: numbers with a fraction
            // within rounding, dates as dates, the rest as text, so that a whole number stored in
            // another integer type still counts as equal.
            const QVariant want = expected.front().value(column);
            const QVariant have = got.front().value(column);
            if (want.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(have.toDouble(), want.toDouble()) << c.Table << " " << column.toStdString();
            else if (want.typeId() == QMetaType::QDate)
                EXPECT_EQ(have.toDate(), want.toDate()) << c.Table << " " << column.toStdString();
            else
                EXPECT_EQ(have.toString(), want.toString()) << c.Table << " " << column.toStdString();
        }
    }
}

TEST_F(Tovrel2005Import, TwoCompaniesConvertedFieldByFieldFromAReadOnlyInstallation)
{
    const OldInstallation old(oldDir.path());
    // a link among the document texts leads out of the installation
    QTemporaryDir outside;
    QFile secret(outside.filePath(QStringLiteral("tajne.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    ASSERT_TRUE(QFile::link(secret.fileName(), old.Root() + QStringLiteral("/Data/ALFA/Vzory/Odkaz.txt")));
    ASSERT_TRUE(QFileInfo(old.Root() + QStringLiteral("/Data/ALFA/Vzory/Odkaz.txt")).isSymLink());
    // Taken after the link was added and before the permissions change, so it describes exactly
    // what the import gets to see.
    const auto before = digestOf(old.Root());
    makeReadOnly(old.Root());
    inCompany("P", [&] {
        // The run opens and closes companies by itself, so none is left open when it starts.
        CloseFirma();
        ScriptedRunWindow window;
        TImportProtocol protocol;
        // The second of the two options brings in the program data besides the companies; the runs
        // below that leave it false convert companies alone.
        const int last = RunTovrel2005(old.Root(), {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {false, true},
                                       window, protocol);
        EXPECT_GT(last, 0);
        // Three entries: ALFA, BETA and the program data.
        EXPECT_EQ(protocol.count(QStringLiteral("Data byla převedena.")), 3) << protocol.join(u'\n').toStdString();
        const auto ids = companies();
        ASSERT_TRUE(ids.count(QStringLiteral("ALFA")) && ids.count(QStringLiteral("BETA")));
        for (const QString &key : {QStringLiteral("ALFA"), QStringLiteral("BETA")}) {
            // The id comes from the register after the run; the old key says nothing about it.
            openCompany(ids.at(key));
            expectSameRows(old, key);
            EXPECT_EQ(CurrentFirma()->Nazev, key == u"ALFA" ? QStringLiteral("Alfa pekárna s.r.o.")
                                                             : QStringLiteral("Beta řeznictví"));
            // The plain text file must have been copied, while the link that leads out of the
            // installation must have been left out, along with the contents it points to.
            const QDir vzory(CurrentFirma()->GetFirmaVzoryDir());
            EXPECT_TRUE(vzory.exists(QStringLiteral("Faktura.txt")));
            EXPECT_FALSE(vzory.exists(QStringLiteral("Odkaz.txt")));
            CloseFirma();
        }
        // the wage's cash part, the posting parameters the current version adds beside the old one
        openCompany(ids.at(QStringLiteral("ALFA")));
        TDatabase *m = &dbOf(TCompanyModule::M);
        EXPECT_DOUBLE_EQ(m->SelectValue(QStringLiteral("SELECT VHotovosti FROM MMZDY")).toDouble(), 7500.0);
        EXPECT_EQ(m->SelectValue(QStringLiteral("SELECT COUNT(*) FROM MPARUCT WHERE ID IN (1001, 1005, 2005)")).toInt(), 3);
        CloseFirma();
        openCompany(ids.at(QStringLiteral("BETA")));
        // Fetched again because another company is open now; the pointer from ALFA belongs to a
        // company that was closed.
        m = &dbOf(TCompanyModule::M);
        EXPECT_DOUBLE_EQ(m->SelectValue(QStringLiteral("SELECT VHotovosti FROM MMZDY")).toDouble(), 0.0);
        CloseFirma();
        // the calendar of the old program data
        EXPECT_EQ(dmG().dbS()->SelectValue(QStringLiteral("SELECT Akce FROM GKALEND WHERE Datum = ?"),
                                           {QDate(2026, 12, 24)}).toString(),
                  QStringLiteral("Zavřeno"));
    });
    // An ASSERT that fails inside the lambda leaves only the lambda, so the permissions are
    // restored even then.
    makeWritable(old.Root());
    EXPECT_EQ(digestOf(old.Root()), before);
}

// Old password signatures cannot be checked and old company ids name the old register, so the old users
// join ours: nobody of ours is replaced, rights follow the companies made of theirs.
TEST_F(Tovrel2005Import, TheOldUsersJoinOursWithTheirRightsInTheCompaniesMadeOfTheirs)
{
    OldInstallation old(oldDir.path());
    old.AddUsers();
    inCompany("P", [&] {
        CloseFirma();
        TBoUser admin(&DbUser());
        // Loads our administrator by id and gives him a password of his own, so that the checks
        // below can tell whether the run replaced him with the old one.
        admin.SetId(1);
        ASSERT_TRUE(admin.LoadUser());
        admin.SetPassword(QStringLiteral("nase-heslo"));
        ASSERT_GT(admin.Save(), 0);
        ScriptedRunWindow window;
        TImportProtocol protocol;
        RunTovrel2005(old.Root(), {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {false, true}, window, protocol);
        const QString text = protocol.join(u'\n');
        EXPECT_EQ(protocol.count(QStringLiteral("Data byla převedena.")), 3) << text.toStdString();
        EXPECT_TRUE(protocol.contains(QStringLiteral("Uživatel novak byl převeden."))) << text.toStdString();
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Uživatel dvorak byl převeden; jeho heslo převést nelze, nové mu nastaví správce.")))
            << text.toStdString();
        const auto ids = companies();
        const int alfa = ids.at(QStringLiteral("ALFA")), beta = ids.at(QStringLiteral("BETA"));

        // Reads the user from the database by name into a new object, so the checks see what was
        // saved and not what some object still holds in memory.
        const auto load = [](const char *name) {
            auto user = std::make_unique<TBoUser>(&DbUser());
            user->SetUserName(QString::fromUtf8(name));
            EXPECT_TRUE(user->LoadByName()) << name;
            return user;
        };
        // ours stays ours, with the two rights the old version lacked
        const auto spravce = load("Správce");
        EXPECT_EQ(spravce->Id(), 1);
        EXPECT_TRUE(spravce->CheckPassword(QStringLiteral("nase-heslo")));
        EXPECT_EQ(spravce->GetRightState(CommonRights, 5035, 101), rsGranted);
        EXPECT_EQ(spravce->GetRightState(CommonRights, 5220, 101), rsGranted);
        // 1 is the state expected here and below wherever no right was carried over.
        EXPECT_EQ(spravce->GetRightState(CommonRights, 1010, 11), 1); // not the old administrator's rights

        const auto novak = load("novak");
        EXPECT_GT(novak->Id(), 1);
        EXPECT_EQ(novak->DisplayName(), QStringLiteral("Jan Novák"));
        EXPECT_EQ(novak->Views(), (QStringList{QStringLiteral("Pokladna=Měsíc"), QStringLiteral("Banka=Vše")}));
        EXPECT_FALSE(novak->HasPassword()); // he had none
        EXPECT_EQ(novak->Companies().Ids(), (QList<int>{alfa}));
        EXPECT_EQ(novak->GetRightState(CommonRights, 1010, 12), rsGranted);
        EXPECT_EQ(novak->GetRightState(alfa, 1010, 14), rsGranted);
        EXPECT_EQ(novak->GetRightState(alfa, 1020, 14), 1); // the lost company's right went nowhere
        // The right is looked for under ALFA's new id and under the bare id 5, and must be found
        // under neither.
        EXPECT_EQ(novak->GetRightState(5, 1020, 14), 1);

        const auto dvorak = load("dvorak");
        EXPECT_TRUE(dvorak->HasPassword());
        // He has a password, yet neither an empty one nor this one is accepted: the account stays
        // shut until a new password is set, as the protocol line above announces.
        EXPECT_FALSE(dvorak->CheckPassword(QString()));
        EXPECT_FALSE(dvorak->CheckPassword(QStringLiteral("987654")));
        EXPECT_EQ(dvorak->Companies().Ids(), (QList<int>{beta}));
        // A mixed state has to survive as such and not be rounded to granted or refused.
        EXPECT_EQ(dvorak->GetRightState(beta, 2040, 12), rsMixed);
        EXPECT_EQ(dvorak->GetRightState(beta, 2040, 13), 1);
        EXPECT_EQ(dvorak->GetRightState(CommonRights, 1020, 11), rsGranted); // only the low seven bits count

        // a second run adds nobody twice
        CloseFirma();
        TImportProtocol again;
        // With no company chosen the run takes the program data alone, hence the single entry
        // expected below.
        RunTovrel2005(old.Root(), {}, {false, true}, window, again);
        EXPECT_EQ(again.count(QStringLiteral("Data byla převedena.")), 1) << again.join(u'\n').toStdString();
        // The protocol has a line with this word for each user converted above, so its absence
        // shows that no one was taken again.
        EXPECT_FALSE(again.join(u'\n').contains(QStringLiteral("Uživatel"))) << again.join(u'\n').toStdString();
        // The id must be unchanged too, which rules out a user deleted and made anew under the
        // same name.
        EXPECT_EQ(load("novak")->Id(), novak->Id());
    });
}

TEST_F(Tovrel2005Import, ADamagedTableStopsOnlyItsCompanyAndRemovesIt)
{
    const OldInstallation old(oldDir.path());
    // the cash vouchers of ALFA say they hold more blocks than the file has
    PatchTestFile(old.FirmTable(QStringLiteral("ALFA"), QStringLiteral("CDATA/S/CPOKL.DB")), 6,
                  LittleEndianBytes(40, 2));
    inCompany("P", [&] {
        CloseFirma();
        ScriptedRunWindow window;
        TImportProtocol protocol;
        RunTovrel2005(old.Root(), {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {false, false}, window, protocol);
        const QString text = protocol.join(u'\n');
        // The protocol has to name the damaged table, so the user can tell what stopped the
        // company.
        EXPECT_TRUE(text.contains(QStringLiteral("CPOKL"))) << text.toStdString();
        // the user is told once, after the company's unit of work was undone
        int shown = 0;
        // Counts the messages shown that mention the table; a second one would mean the same
        // failure was reported at two levels.
        for (const MessageRequest &asked : messages->Asked())
            shown += asked.Text.contains(QStringLiteral("CPOKL")) ? 1 : 0;
        EXPECT_EQ(shown, 1);
        // One entry each way: ALFA failed, and BETA after it was still converted.
        EXPECT_EQ(protocol.count(QStringLiteral("Data nebyla převedena.")), 1) << text.toStdString();
        EXPECT_EQ(protocol.count(QStringLiteral("Data byla převedena.")), 1) << text.toStdString();
        const auto ids = companies();
        EXPECT_FALSE(ids.count(QStringLiteral("ALFA")));
        ASSERT_TRUE(ids.count(QStringLiteral("BETA")));
        openCompany(ids.at(QStringLiteral("BETA")));
        expectSameRows(old, QStringLiteral("BETA"));
        CloseFirma();
    });
}

TEST_F(Tovrel2005Import, AStopAfterTheFirstCompanyKeepsItAndConvertsNothingMore)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        CloseFirma();
        // Kept to show that undoing BETA removes nothing but what this run made.
        const auto idsBefore = companies();
        ScriptedRunWindow window;
        // Indexes start at 0, so 1 is BETA: ALFA is finished by the time the stop comes.
        window.StopAllAtFirm = 1;
        TImportProtocol protocol;
        const int last =
            RunTovrel2005(old.Root(), {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {false, true}, window, protocol);
        const auto ids = companies();
        ASSERT_TRUE(ids.count(QStringLiteral("ALFA")));
        // The run returns the id of the last company it finished, not of the one it was stopped
        // at.
        EXPECT_EQ(last, ids.at(QStringLiteral("ALFA")));
        EXPECT_FALSE(ids.count(QStringLiteral("BETA")));
        EXPECT_EQ(ids.size(), idsBefore.size() + 1); // nothing else removed
        // The options did ask for the program data, so they are missing because of the stop.
        // StartFirm lists a text before it checks for a stop, so they were not even begun.
        EXPECT_FALSE(window.Firms.contains(QStringLiteral("Data programu"))); // the program data are not taken
        EXPECT_EQ(protocol.count(QStringLiteral("Data nebyla převedena.")), 1);
    });
}

TEST_F(Tovrel2005Import, AStopWhileTheCompanyIsMadeLeavesNeitherCompanyNorFolder)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        CloseFirma();
        const auto before = companies();
        ScriptedRunWindow window;
        window.StopWhileCreating = true;
        TImportProtocol protocol;
        // With no company finished there is no id to return, and the result is -1.
        EXPECT_EQ(RunTovrel2005(old.Root(), {QStringLiteral("ALFA")}, {false, false}, window, protocol), -1);
        EXPECT_EQ(companies(), before);
        EXPECT_TRUE(protocol.contains(QStringLiteral("Uživatel přerušil přípravu dat."))) << protocol.join(u'\n').toStdString();
        // Checked apart from the register, because a company can be gone from the list while its
        // folder stays on the disk.
        EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/DATA/ALFA")));
    });
}

TEST_F(Tovrel2005Import, PostingParametersThatTheCompanyHasAreKeptAndTheOtherUpgradesStillRun)
{
    const OldInstallation old(oldDir.path());
    const_cast<OldInstallation &>(old).AddTable(
        QStringLiteral("Data/ALFA/MDATA/s/MPARUCT.DB"),
        {{QStringLiteral("ID"), TPxFieldKind::Long}, {QStringLiteral("TypPar"), TPxFieldKind::Long},
         {QStringLiteral("Text"), TPxFieldKind::Alpha, 40}, {QStringLiteral("UcetMD"), TPxFieldKind::Alpha, 6}},
        {{{"ID", 1005}, {"TypPar", 1}, {"Text", QStringLiteral("Vlastní hrubá mzda")}, {"UcetMD", "521100"}}});
    inCompany("P", [&] {
        CloseFirma();
        ScriptedRunWindow window;
        TImportProtocol protocol;
        RunTovrel2005(old.Root(), {QStringLiteral("ALFA")}, {false, false}, window, protocol);
        openCompany(companies().at(QStringLiteral("ALFA")));
        TDatabase *m = &dbOf(TCompanyModule::M);
        // The old table has a row 1005 of its own, and its account must win over the one the
        // upgrade would add.
        EXPECT_EQ(m->SelectValue(QStringLiteral("SELECT UcetMD FROM MPARUCT WHERE ID = 1005")).toString(),
                  QStringLiteral("521100"));
        // Row 2005 is not in the old table, so it must come from the upgrade: a row that is
        // already there does not keep the others from being added.
        EXPECT_EQ(m->SelectValue(QStringLiteral("SELECT UcetD FROM MPARUCT WHERE ID = 2005")).toString(),
                  QStringLiteral("366"));
        // The cash part and the calendar rows come from other upgrade steps, which must run even
        // though one posting parameter was already present.
        EXPECT_DOUBLE_EQ(m->SelectValue(QStringLiteral("SELECT VHotovosti FROM MMZDY")).toDouble(), 7500.0);
        EXPECT_GT(m->SelectValue(QStringLiteral("SELECT COUNT(*) FROM MPLANKAL WHERE Rok = 2006")).toInt(), 0);
        CloseFirma();
    });
}

TEST_F(Tovrel2005Import, TheSettingsKeepTheTextsTheOldCompanyHadAndDropTheOthers)
{
    OldInstallation old(oldDir.path());
    const QString nad = QStringLiteral("Fakturujeme Vám za dodané pečivo:");
    old.AddTable(QStringLiteral("Data/ALFA/LDATA/s/LMEMO.DB"),
                 {{QStringLiteral("Klic"), TPxFieldKind::Long}, {QStringLiteral("Poznamka"), TPxFieldKind::Memo, 30}},
                 {{{"Klic", 7}, {"Poznamka", nad}}});
    // the text under the items was lost in the old company: its key leads nowhere
    old.AddTable(QStringLiteral("Data/ALFA/LDATA/s/LFIRMA.DB"),
                 {{QStringLiteral("Mena"), TPxFieldKind::Alpha, 3}, {QStringLiteral("TextNadKlic"), TPxFieldKind::Long},
                  {QStringLiteral("TextPodKlic"), TPxFieldKind::Long}},
                 {{{"Mena", "CZK"}, {"TextNadKlic", 7}, {"TextPodKlic", 8}}});
    inCompany("P", [&] {
        CloseFirma();
        ScriptedRunWindow window;
        TImportProtocol protocol;
        RunTovrel2005(old.Root(), {QStringLiteral("ALFA")}, {false, false}, window, protocol);
        EXPECT_EQ(protocol.count(QStringLiteral("Data byla převedena.")), 1) << protocol.join(u'\n').toStdString();
        openCompany(companies().at(QStringLiteral("ALFA")));
        TDatabase &l = dbOf(TCompanyModule::L);
        // Key 7 leads to a text in the old LMEMO and is kept as it is.
        EXPECT_EQ(l.SelectValue(QStringLiteral("SELECT TextNadKlic FROM LFIRMA")).toInt(), 7);
        // Key 8 has no row in the old LMEMO, so the reference is set to 0 instead of pointing at
        // nothing.
        EXPECT_EQ(l.SelectValue(QStringLiteral("SELECT TextPodKlic FROM LFIRMA")).toInt(), 0); // no text
        // The text itself is found in another module's database than the settings that refer to
        // it, although both old tables lay in the same folder.
        EXPECT_EQ(dbOf(TCompanyModule::Lsys).SelectValue(QStringLiteral("SELECT Poznamka FROM LMEMO WHERE Klic = ?"), {7})
                      .toString(),
                  nad);
        CloseFirma();
    });
}

TEST_F(Tovrel2005Import, ADesignationAnotherCompanyHasIsNoAnswerToTheQuestion)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        CloseFirma();
        {
            // The first run takes both designations, so that converting ALFA again below has to
            // ask for another one.
            ScriptedRunWindow first;
            TImportProtocol protocol;
            RunTovrel2005(old.Root(), {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {false, false}, first, protocol);
        }
        const auto before = companies();
        ASSERT_TRUE(before.count(QStringLiteral("BETA")));
        const struct
        {
            const char *Name;
            // Handed to the window in turn. Two refused answers end the company; a third question
            // would get the proposal and could make a company, which the comparison of the
            // registers would show.
            QStringList Answers;
            // Null means the register must stay as it was.
            const char *Made;       // the designation of the company made, or none
            const char *Protocol;   // a line of the company's entry
        } cases[] = {
            {"a taken designation in another case twice", {QStringLiteral("beta"), QStringLiteral("Beta")}, nullptr,
             "Označení Beta je již použito."},
            {"no answer twice", {QString(), QString()}, nullptr, "Uživatel nezadal označení."},
            {"a taken one, then a free one", {QStringLiteral("BETA"), QStringLiteral("Alfa 2006")}, "Alfa 2006",
             "Data byla převedena."},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            ScriptedRunWindow window;
            window.Designations = c.Answers;
            TImportProtocol protocol;
            RunTovrel2005(old.Root(), {QStringLiteral("ALFA")}, {false, false}, window, protocol);
            EXPECT_TRUE(protocol.contains(QString::fromUtf8(c.Protocol))) << protocol.join(u'\n').toStdString();
            // The new company's id is not known beforehand, so it is copied from the present
            // register; the rest must equal the state before the loop. That state is not refreshed
            // between cases, so a case that makes a company has to come last.
            auto expected = before;
            const auto now = companies();
            if (c.Made) {
                ASSERT_TRUE(now.count(QString::fromUtf8(c.Made)));
                expected[QString::fromUtf8(c.Made)] = now.at(QString::fromUtf8(c.Made));
            }
            EXPECT_EQ(now, expected);
        }
    });
}

TEST_F(Tovrel2005Import, AKeyThatLeavesTheInstallationIsRefusedBeforeACompanyIsMade)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        CloseFirma();
        const auto before = companies();
        ScriptedRunWindow window;
        TImportProtocol protocol;
        // The key climbs out of the folder the companies lie in. It must end as a company not
        // converted, with the register untouched.
        RunTovrel2005(old.Root(), {QStringLiteral("../ALFA")}, {false, false}, window, protocol);
        EXPECT_EQ(companies(), before);
        EXPECT_EQ(protocol.count(QStringLiteral("Data nebyla převedena.")), 1);
    });
}

TEST_F(Tovrel2005Import, TheCalendarOverwritesTheSixFieldsOfADateItHas)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        TDatabase &g = *dmG().dbS();
        // Both dates are cleared first in case the calendar already has them, then one is put back
        // with differing values. This gives one date to overwrite and one to add.
        g.ExecSQL(QStringLiteral("DELETE FROM GKALEND WHERE Datum IN (?, ?)"), {QDate(2026, 12, 24), QDate(2026, 3, 2)});
        g.ExecSQL(QStringLiteral("INSERT INTO GKALEND (Datum, Dan, Akce, Svatek, Upozornit) VALUES (?, ?, ?, ?, ?)"),
                  {QDate(2026, 12, 24), QStringLiteral("starý"), QStringLiteral("otevřeno"), false, false});
        // Counted after the preparation, so the expected growth is exactly one: 24 December is
        // updated in place and 2 March is added.
        const int rows = g.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GKALEND")).toInt();
        ImportTovrelCalendar(old.Root() + QStringLiteral("/DataPrg/GDATA/s/GKalend.DB"), *dmG().taKalendar, nullptr);
        // the date it had keeps its one row; the other date is added
        EXPECT_EQ(g.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GKALEND")).toInt(), rows + 1);
        TQuery q(&g);
        q.SetSQL(QStringLiteral("SELECT Dan, Akce, Upozornit, Poznamka, Jmeno, Svatek FROM GKALEND WHERE Datum = :d"));
        // The date that was already there is the one examined. Dan, Akce, Upozornit and Svatek
        // were given other values above, while Poznamka and Jmeno were not filled in, so both
        // overwriting and filling are covered.
        q.ParamByName(QStringLiteral("d")) = QDate(2026, 12, 24);
        q.Open();
        EXPECT_EQ(q.FieldByName(QStringLiteral("Dan"))->AsString(), QStringLiteral("Štědrý den"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Akce"))->AsString(), QStringLiteral("Zavřeno"));
        EXPECT_TRUE(q.FieldByName(QStringLiteral("Upozornit"))->AsBoolean());
        EXPECT_EQ(q.FieldByName(QStringLiteral("Poznamka"))->AsString(), QStringLiteral("celý den"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Adam a Eva"));
        EXPECT_TRUE(q.FieldByName(QStringLiteral("Svatek"))->AsBoolean());
    });
}

// The settings copy: which old values reach the user's settings file.
const struct SettingsCase
{
    // Also becomes part of the test's name, so two cases must differ in more than spaces and
    // punctuation.
    const char *Name;
    const char *Section, *Key, *Value;
    // Whether the value must be in the new file; when false, the key must be missing altogether,
    // not merely empty.
    bool Copied;
} kSettingsCases[] = {
    {"a whole listed section", "tbAgendy", "Visible", "1", true},
    {"a key of every section", "fmCPokladna", "SepThousand", "1", true},
    {"a key of a named section", "Main", "ConfDel", "0", true},
    {"a key the named section does not list", "Main", "Heslo", "tajne", false},
    {"an unlisted section", "Ostatni", "ConfDel", "1", false},
    {"a folder history of a Windows path", "Params.TParDirTovrelDosLRoot", "Val", "C:\\TOVRELXI\\", false},
    {"a listed key naming a missing file", "Preview", "File", "D:\\Tisk\\sestava.pdf", false},
};

class SettingsCopy : public testing::TestWithParam<SettingsCase>
{};

TEST_P(SettingsCopy, TakesOnlyListedKeysAndLiveValues)
{
    const SettingsCase &c = GetParam();
    QTemporaryDir dir;
    {
        // Written out and destroyed at the end of this block, so the conversion finds a complete
        // file and no other object has it open.
        TExIniFile old(dir.filePath(QStringLiteral("TovrelUsr00.ini")));
        old.WriteString(QLatin1String(c.Section), QLatin1String(c.Key), QString::fromUtf8(c.Value));
        old.UpdateFile();
    }
    // The file does not exist yet, so whatever is found in it afterwards was put there by the
    // conversion.
    const QString target = dir.filePath(QStringLiteral("novy.ini"));
    ConvertTovrelUserSettings(dir.path(), target);
    TExIniFile result(target);
    // Existence is checked apart from the value, because reading a missing key gives the default,
    // which looks the same as an empty value.
    EXPECT_EQ(result.ValueExists(QLatin1String(c.Section), QLatin1String(c.Key)), c.Copied);
    if (c.Copied)
        EXPECT_EQ(result.ReadString(QLatin1String(c.Section), QLatin1String(c.Key), {}), QString::fromUtf8(c.Value));
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCopy, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase> &info) {
                             std::string name;
                             // GoogleTest allows letters, digits and underscores in such names, so
                             // "a whole listed section" becomes "a_whole_listed_section". The cast
                             // matters because isalnum is undefined for negative char values.
                             for (const char *p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Tovrel2005Settings, TheCopyListsHaveTheirEntriesInOrder)
{
    const QStringList user = Tovrel2005UserSettingsEntries();
    // The size with the first and last entries pins the list down: adding or dropping an entry has
    // to be matched here on purpose.
    EXPECT_EQ(user.size(), 139);
    EXPECT_EQ(user.front(), QStringLiteral("Params.THistExpr;;;"));
    EXPECT_EQ(user.back(), QStringLiteral("SVydaneD;LastDatum;;"));
    EXPECT_EQ(Tovrel2005SystemSettingsEntries().size(), 6);
}

TEST(Tovrel2005Installation, AFolderIsRecognisedByItsProgramDataFolder)
{
    QTemporaryDir dir;
    EXPECT_FALSE(IsTovrel2005Dir(dir.path()));
    // The empty folder is enough; nothing inside it is needed for the installation to be
    // recognised.
    QDir(dir.path()).mkpath(QStringLiteral("DataPrg"));
    EXPECT_TRUE(IsTovrel2005Dir(dir.path()));
    // The checks for the other kinds of source must not claim the same folder, or one installation
    // would pass for two.
    EXPECT_FALSE(IsTovrelDosDir(dir.path()));
    EXPECT_FALSE(IsVexoDir(dir.path()));
}

TEST(Tovrel2005Installation, ALockFileOfTheOldDatabaseEngineMarksItInUse)
{
    QTemporaryDir dir;
    const OldInstallation old(dir.path());
    // Checked before the lock exists, which shows that the installation's own files do not count
    // as use.
    EXPECT_FALSE(IsTovrel2005InUse(old.Root()));
    // An empty file will do, since the name alone marks the use. It lies deep in one company's
    // folder, so the search has to reach the companies' data and not just the top folder.
    QFile lock(dir.filePath(QStringLiteral("Data/ALFA/CDATA/s/PARADOX.LCK")));
    lock.open(QIODevice::WriteOnly);
    lock.close();
    EXPECT_TRUE(IsTovrel2005InUse(old.Root()));
}

TEST(Tovrel2005Payroll, TheCashPartIsWhatTheAccountLeaves)
{
    // The same 7500 is expected in MMZDY after the conversion of ALFA.
    EXPECT_DOUBLE_EQ(CalcVHotovosti(20000, 1000, 2000, 0, 500, 10000), 7500);
    // Only the last amount differs, by 10000. Plain subtraction would take 7500 down to -2500, so
    // the result is held at zero.
    EXPECT_DOUBLE_EQ(CalcVHotovosti(20000, 1000, 2000, 0, 500, 20000), 0);
}

} // namespace

namespace {

// Writes the test's older installation into the folder TOVREL_OLD_INSTALLATION, for trying the wizard by
// hand: run with --gtest_also_run_disabled_tests --gtest_filter='*WritesTheSample*'.
TEST(Tovrel2005Sample, DISABLED_WritesTheSampleInstallation)
{
    const QString folder = qEnvironmentVariable("TOVREL_OLD_INSTALLATION");
    // Without the variable there is no folder to write to, and the test stops before it creates
    // anything.
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    // The folder is not a temporary one, so the files written by the constructor and by AddUsers
    // stay there after the test.
    OldInstallation old(folder);
    old.AddUsers();
    EXPECT_TRUE(IsTovrel2005Dir(folder));
}

} // namespace
