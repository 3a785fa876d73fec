// The data connection of the program parameters: this run's folders, the version and creation stamp of
// the shared data, new shared data and the change of the shared data folder while the program runs.

#include "data/PrgParam.h"

#include "data/ProgramFolders.h"
#include "data/SharedDataDamaged.h"
#include "data/TableCopy.h"
#include "data/VersionTable.h"
#include "data/company/CompanyObjects.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileContent.h"
#include "lib/util/FileNames.h"
#include "lib/util/FileTree.h"
#include "platform/db/DataRootCopy.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
const QStringList UserAndCompanyTables = {QStringLiteral("GUSR"), QStringLiteral("GUSRFI"), QStringLiteral("GUSRRI"),
                                          QStringLiteral("GFIRMY"), QStringLiteral("GFIRMAST")};

void makePath(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(folder)));
}

// Another run ending at the same moment may be clearing the folder as the run of a dead program: what it
// removed first is gone all the same, and a second pass takes what is left.
void removeFolder(const QString &folder)
{
    for (int pass = 0; pass < 2; ++pass)
        if (!QFileInfo::exists(folder) || DeleteDirTree(folder) || !QFileInfo::exists(folder))
            return;
    throw Exception(QStringLiteral("Nelze odstranit složku %1").arg(QDir::toNativeSeparators(folder)));
}

// Users and companies start anew in new shared data; the lock tables belong to the folder they lie in.
bool isCopiedToNewSharedData(const QString &table)
{
    return !MatchesMask(table, QStringLiteral("GUSR*")) && !MatchesMask(table, QStringLiteral("GFIRM*")) &&
           !table.startsWith(QLatin1String("tovrel_"), Qt::CaseInsensitive);
}

bool isDataFile(const QString &name)
{
    return name.startsWith(TDatabase::fileName(), Qt::CaseInsensitive) ||
           name.startsWith(TDatabase::CompanyFileName(), Qt::CaseInsensitive);
}

// The files and subfolders of a folder beside its data file, which is copied table by table.
void copyFilesBesideData(const QString &source, const QString &target)
{
    const QDir dir(source);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString destination = JoinPath(target, entry.fileName());
        if (entry.isDir()) {
            if (CopyDirTree(entry.filePath(), destination) < 0)
                throw Exception(
                    QStringLiteral("Nelze zkopírovat složku %1").arg(QDir::toNativeSeparators(entry.filePath())));
            CopyTreeTables(entry.filePath(), destination);
        } else if (!isDataFile(entry.fileName()) && !MatchesMask(entry.fileName(), QStringLiteral("*.lck"))) {
            QFile::remove(destination);
            if (!QFile::copy(entry.filePath(), destination))
                throw Exception(
                    QStringLiteral("Nelze zkopírovat soubor %1").arg(QDir::toNativeSeparators(entry.filePath())));
        }
    }
}
} // namespace

bool TBoPrgParam::CheckDataEngine(QString &message) const
{
    const QString folder = GetDataPrgDir();
    if (QDir().mkpath(folder) && CanWriteToDir(folder))
        return true;
    message = QStringLiteral("Program nelze spustit.\n\nDo složky %1 nelze zapisovat. Složka s daty programu "
                             "musí být přístupná pro zápis.")
                  .arg(QDir::toNativeSeparators(folder));
    return false;
}

void TBoPrgParam::claimRunFolders()
{
    TakeRunNumber();
    const QString workRoot = JoinPath(GetDataPrgDir(), QStringLiteral("WORK"));
    makePath(workRoot);
    // Two runs that start in the same tick would share their folders and delete each other's files: a
    // run claims its number by creating its private folder and takes the next one while another has it.
    const QDir root(workRoot);
    for (int attempt = 0;; ++attempt) {
        if (!QFileInfo::exists(GetWorkDir()) && root.mkdir(QFileInfo(GetPrivateDir()).fileName()))
            break;
        if (attempt >= 1000)
            throw Exception(QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(GetPrivateDir())));
        ++m_runNumber;
    }
    // The session alone, without a connection to the folder's tables: nothing is stored there. The
    // sessions of a folder count beside its data file (IsFolderLocked), so an empty one is made first.
    QFile dataFile(TDatabase::DataFileOf(GetPrivateDir()));
    if (!dataFile.exists() && !dataFile.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nelze vytvořit soubor %1").arg(QDir::toNativeSeparators(dataFile.fileName())));
    dataFile.close();
    m_runHold = std::make_unique<TLockManager>(GetPrivateDir(), GetWinUserName());
    makePath(GetWorkDir());
}

// A run's private folder holds its session in the folder's lock table for as long as the run lives.
// A folder whose lock table has no live session is left by a run that died; a folder without a lock
// table may belong to a run starting this moment (or to an older program) and is left alone.
void TBoPrgParam::removeFoldersOfDeadRuns()
{
    const QDir workRoot(JoinPath(GetDataPrgDir(), QStringLiteral("WORK")));
    for (const QString &name : workRoot.entryList({QStringLiteral("Pri*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString privateDir = workRoot.filePath(name);
        if (IsSamePath(privateDir, GetPrivateDir()) || !HasLockTable(privateDir) || IsFolderLocked(privateDir))
            continue;
        const QString workDir = workRoot.filePath(QStringLiteral("Wrk") + name.mid(3));
        DeleteDirTree(workDir);
        DeleteDirTree(privateDir);
    }
}

void TBoPrgParam::ConnectBdeSession(bool isNew)
{
    m_sessionOpen = false;
    claimRunFolders();
    m_sessionOpen = true;
    // Our engine releases the locks of programs that died by itself; there are no lock files to clear.
    StampDataCreation(isNew);
    completeUserAndCompanyTables();
}

// Users, passwords and companies are never replaced at a connect: a missing table is created empty on
// its own, and the default administrator only comes to shared data that hold no users, rights or
// companies at all (a new installation's tables come empty from the data image). Users gone while
// rights or companies remain is damage: a new administrator without a password would let anyone in
// past the logon.
void TBoPrgParam::completeUserAndCompanyTables()
{
    TDatabase &db = DbUser().Database();
    const QString schema = db.SchemaFor(GetSharedGDataDir());
    const auto rowsOf = [&](const QString &table) {
        if (!db.TableExists(schema, table))
            return qint64(-1);
        return db
            .SelectValue(
                QStringLiteral("SELECT COUNT(*) FROM \"%1\".\"%2\"").arg(schema, TDatabase::TableIdentifier(table)))
            .toLongLong();
    };
    const QString &usersTable = UserAndCompanyTables.first();
    const bool noUsers = rowsOf(usersTable) <= 0;
    bool othersHoldRows = false;
    for (const QString &table : UserAndCompanyTables.mid(1))
        othersHoldRows = othersHoldRows || rowsOf(table) > 0;
    if (noUsers && othersHoldRows)
        throw ESharedDataDamaged(
            QStringLiteral("Ve sdílených datech programu ve složce %1 chybí uživatelé (tabulka %2), ale práva "
                           "uživatelů nebo seznam firem v nich zůstaly.\n\nProgram nelze spustit, dokud data "
                           "nebudou v pořádku: spusťte kontrolu dat, nebo obnovte data ze zálohy.")
                .arg(QDir::toNativeSeparators(GetSharedGDataDir()), usersTable));
    DbUser().CreateTables();
    DbFirma().CreateTables();
    if (!noUsers)
        return;
    TBoUser admin(&DbUser());
    admin.MakeDefaultAdmin();
    admin.SetId(1);
    if (admin.Save() != 1)
        throw EDatabaseError(QStringLiteral("Nelze uložit správce programu."));
}

void TBoPrgParam::DisconnectBdeSession()
{
    m_sessionOpen = false;
    // The work folder goes while the run still holds its private folder, so no other run takes it for the
    // work folder of a dead program meanwhile.
    removeFolder(GetWorkDir());
    m_runHold.reset();
    removeFolder(GetPrivateDir());
}

QString TBoPrgParam::GetDataVersion(const QString &folder) const
{
    try {
        const std::unique_ptr<TVersionTable> table = TVersionTable::Open(folder, GetWorkDir());
        return table ? table->MajorMinor() : QString();
    } catch (const Exception &) {
        return QString(); // a damaged table holds no usable version
    }
}

bool TBoPrgParam::StampDataCreation(bool force)
{
    const std::unique_ptr<TVersionTable> table = TVersionTable::Open(m_netFileDir);
    if (!table)
        throw EDatabaseError(QStringLiteral("Tabulka %1 ve složce %2 chybí nebo je poškozená.")
                                 .arg(TVersionTable::TableName(), QDir::toNativeSeparators(GetSharedGDataDir())));
    const bool stamp = force || !table->KdyZalozeno().isValid();
    if (stamp)
        table->SetKdyZalozeno(QDateTime::currentDateTime(), GetVersionMajor(), GetVersionMinor(), GetVersionRelease());
    m_dataSeed = table->KdyZalozeno().toMSecsSinceEpoch();
    // The major and minor version were checked before the connect; an older release means an update.
    // New data are made with this release and are no update.
    m_firstRunAfterUpdate = false;
    if (table->Release() < GetVersionRelease()) {
        try {
            table->SetRelease(GetVersionRelease());
            m_firstRunAfterUpdate = true;
        } catch (const EDatabaseError &) {
            // Data that cannot be written now (read-only, held by another station) keep the earlier
            // release, and the first start that can write them tells of the update.
        }
    }
    return stamp;
}

// The user rows carry no signature of the data seed: passwords are salted hashes of their own.
void TBoPrgParam::ResetDataCreation()
{
    StampDataCreation(true);
}

void TBoPrgParam::FillNewSharedData(const QString &folder)
{
    HourglassScope hourglass;
    const QString source = JoinPath(GetDataPrgDir(), QStringLiteral("GDATA/S"));
    const QString target = SharedGDataDirOf(folder);
    makePath(target);
    copyFilesBesideData(source, target);
    TDatabase database(target);
    for (const QString &table : TablesOfFolder(source)) {
        if (isCopiedToNewSharedData(table))
            CopyTableFrom(database, source, table, true);
    }
}

bool TBoPrgParam::CheckSharedDataDir(const QString &folder, bool &isNew)
{
    isNew = false;
    const QString shown = QDir::toNativeSeparators(folder);
    try {
        if (QFileInfo(folder).isDir()) {
            const QString version = GetDataVersion(folder);
            if (!version.isEmpty() && version != GetMajorMinorVersion()) {
                ShowErrorMsg(QString(),
                             QStringLiteral("Složka %1 již obsahuje data\npro verzi programu %2,\n"
                                            "ale vaše verze programu je %3.")
                                     .arg(shown, version, GetMajorMinorVersion()) +
                                 QStringLiteral("\n\nVyberte prosím jinou složku pro sdílená dat programu."));
                return false;
            }
            if (!version.isEmpty())
                return true;
            if (ShowQuestionMsg(QString(),
                                QStringLiteral("Složka %1 neobsahuje data programu.\n"
                                               "Chcete naplnit složku daty programu?")
                                    .arg(shown),
                                MB_YESNO) != IDYES)
                return false;
        } else {
            if (ShowQuestionMsg(QString(), QStringLiteral("Složka %1 neexistuje.\nChcete složku vytvořit?").arg(shown),
                                MB_YESNO) != IDYES)
                return false;
            makePath(folder);
        }
        FillNewSharedData(folder);
        isNew = true;
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
        return false;
    }
}

void TBoPrgParam::connectProgramData()
{
    QString message;
    if (!m_onConnectProgramData(message))
        throw Exception(message);
}

// The logon asks for the password whenever user 1 has one; without a password user 1 is logged on.
void TBoPrgParam::logOnByRules()
{
    TBoUser &user = CurrentUser();
    user.LoadUser();
    if (user.IsLogonRequired()) {
        m_onLogonDialog();
    } else {
        user.LogOnDefault();
    }
}

bool TBoPrgParam::ChangeDataDir(const QString &newFolder)
{
    if (!CanWriteToDir(newFolder)) {
        ShowErrorMsg(QString(), QStringLiteral("Nemáte právo zápisu do adresáře %1.\n\nAdresář s daty programu musíte "
                                               "mít přístupný pro zápis.")
                                    .arg(QDir::toNativeSeparators(newFolder)));
        return false;
    }
    TBoUser &user = CurrentUser();
    user.SetLoggedOn(false);
    const QString oldFolder = m_netFileDir;
    bool isNew = false;
    if (!CheckSharedDataDir(newFolder, isNew)) {
        user.SetLoggedOn(true);
        return false;
    }
    BeforeDataDirChange(oldFolder, newFolder);
    bool connected = false;
    try {
        DisconnectBdeSession();
        SetNetFileDir(newFolder);
        ConnectBdeSession(isNew);
        connectProgramData();
        logOnByRules();
        if (!CurrentUser().LoggedOn())
            throw Exception(QStringLiteral("Uživatel nebyl přihlášen."));
        connected = true;
    } catch (const Exception &e) {
        ShowErrorMsg(
            QString(),
            QStringLiteral("Chyba při připojování dat %1\r\r%2").arg(QDir::toNativeSeparators(newFolder), e.Message()));
        // Back to the previous data. Whoever logs on there passes the same logon as at any other time:
        // a password of user 1 is asked for, never passed over.
        try {
            if (CurrentUser().LoggedOn())
                CurrentUser().SetLoggedOn(false);
            if (m_sessionOpen)
                DisconnectBdeSession();
            SetNetFileDir(oldFolder);
            ConnectBdeSession(false);
            connectProgramData();
            logOnByRules();
        } catch (const Exception &rollbackError) {
            ShowErrorMsg(QString(), rollbackError.Message());
        }
    }
    DataConnected(m_netFileDir);
    if (!CurrentUser().LoggedOn())
        m_onTerminate();
    return connected;
}

bool TBoPrgParam::IsNetFileDirRemote() const
{
    static const QStringList remote = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
                                       QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
                                       QStringLiteral("9p"),   QStringLiteral("afs"),   QStringLiteral("ceph")};
    return remote.contains(QString::fromLatin1(QStorageInfo(m_netFileDir).fileSystemType()));
}

void TBoPrgParam::ShutDown()
{
    ClearAppStarted();
    DisconnectBdeSession();
    removeFoldersOfDeadRuns();
    SaveCfg();
    // Another run (of this or another program version) may still work in the common work folder: it
    // goes only when nothing of anyone is left in it.
    QDir().rmdir(JoinPath(GetDataPrgDir(), QStringLiteral("WORK")));
}
