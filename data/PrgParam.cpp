/*
 * Holds the program-wide parameters of a running program: its folders, the user's session, usage
 * and backup times per data group, version texts and event handlers. One object exists at a time;
 * its constructor registers it and PrgParam() hands it out. Folder getters build their paths on
 * each call from the program root, the shared root and the run number, so a change to one of these
 * shows in the next path asked for. Logging on stores a session record, and logging off closes it
 * and then calls the logoff handler.
 */
#include "data/PrgParam.h"

#include "data/BuildNumber.h"
#include "data/ProgramFolders.h"
#include "data/session/TBoSession.h"
#include "data/session/TBoSeznamSession.h"
#include "data/session/TDbSession.h"
#include "data/session/TdbSeznamSession.h"
#include "lib/util/FileNames.h"
#include "lib/util/VersionInfo.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"
#include "platform/sys/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

TBoPrgParam *Instance = nullptr;

// The enumerator's value is used directly as the position in both time arrays and is not
// range-checked, so a new DataGroup value needs room in each of them.
int GroupIndex(DataGroup group)
{
    return static_cast<int>(group);
}

} // namespace

// Throws instead of returning a null pointer, so callers need no check but must not call it before
// the parameters are created or after they are destroyed.
TBoPrgParam &PrgParam()
{
    if (!Instance)
        throw Exception(QStringLiteral("PrgParam: parametry programu nejsou vytvoreny (data/PrgParam)"));
    return *Instance;
}

// Members are initialized in the order the class declares them. The session list receives raw
// pointers to the two database objects, so both must stay declared ahead of it.
TBoPrgParam::TBoPrgParam(const QString &programDir, const QStringList &arguments)
    : m_programDir(FromStoredPath(programDir))
    , m_dbSession(std::make_unique<TDbSession>())
    , m_dbSessions(std::make_unique<TdbSeznamSession>())
    , m_sessions(std::make_unique<TBoSeznamSession>(m_dbSession.get(), m_dbSessions.get()))
{
    // A throwing constructor never runs its own destructor, so the object registered first stays
    // registered.
    if (Instance)
        throw Exception(QStringLiteral("TBoPrgParam: parametry programu uz existuji (data/PrgParam)"));
    // The root has to be known before the next statement, because GetDataPrgDir builds on it.
    m_programRootDir = ProgramRootOf(programDir, arguments);
    // Until the station file is read, the shared root is the station's own program-data folder.
    m_netFileDir = GetDataPrgDir() + QLatin1Char('/');
    // Registered as the last step, so PrgParam() cannot return an object whose folders are not set
    // yet.
    Instance = this;
}

QString TBoPrgParam::ProgramRootOf(const QString &programDir, const QStringList &arguments)
{
    // Argument 0 is by convention the program's own path, so the first real argument, when present
    // and not empty, replaces the program folder as root.
    const QString root = arguments.size() > 1 ? arguments.at(1) : QString();
    return FromStoredPath(root.isEmpty() ? programDir : root);
}

TBoPrgParam::~TBoPrgParam()
{
    if (Instance == this)
        Instance = nullptr;
}

void TBoPrgParam::LogSessionOn(int userId, const QString &userName, const QString &iniFileName)
{
    m_lastUser = userName;
    m_lastIni = iniFileName;
    // The new session is kept in a local pointer until Save returns. If saving throws, m_session
    // and therefore GetSessionId stay as they were, while the last user and ini file name are
    // already changed.
    std::unique_ptr<TBoSession> session = m_sessions->AddSession(userId, m_idStanice, QDateTime::currentDateTime());
    session->Save();
    m_session = std::move(session);
}

void TBoPrgParam::LogSessionOff()
{
    // The logoff time is written to the stored record before the session object is released.
    if (m_session) {
        m_session->SetCasOdhlaseni(QDateTime::currentDateTime());
        m_session->Save();
        m_session.reset();
    }
    // Runs also when nobody was logged on. The session is already gone by then, so a handler that
    // asks GetSessionId gets -1.
    Logoff();
}

int TBoPrgParam::GetSessionId() const
{
    return m_session ? m_session->Id() : -1;
}

void TBoPrgParam::TakeRunNumber()
{
    // The monotonic clock's milliseconds, cut to 32 bits like a tick count.
    QElapsedTimer clock;
    clock.start();
    // The cut value wraps after 4294967296 ms, about 49.7 days. The private and work folder names
    // both contain this number, so take it before either path is used; taking it again changes
    // both.
    m_runNumber = static_cast<quint32>(clock.msecsSinceReference());
}

QString TBoPrgParam::GetDataPrgDir() const
{
    return JoinPath(m_programRootDir, QStringLiteral("DATAPRG"));
}
QString TBoPrgParam::GetPrivateDir() const
{
    // With run number 5000 the last folder is Pri5000, and its counterpart from GetWorkDir is
    // Wrk5000 under the same WORK folder.
    return JoinPath(JoinPath(GetDataPrgDir(), QStringLiteral("WORK")),
                    QStringLiteral("Pri") + QString::number(m_runNumber));
}
QString TBoPrgParam::GetWorkDir() const
{
    return JoinPath(JoinPath(GetDataPrgDir(), QStringLiteral("WORK")),
                    QStringLiteral("Wrk") + QString::number(m_runNumber));
}
QString TBoPrgParam::GetStationGDataLDir() const
{
    return JoinPath(GetDataPrgDir(), QStringLiteral("GDATA/L"));
}
QString TBoPrgParam::GetSharedGDataDir() const
{
    return JoinPath(GetSharedDataPrgDir(), QStringLiteral("GDATA/S"));
}
QString TBoPrgParam::GetSharedFiltryDir() const
{
    return JoinPath(GetSharedGDataDir(), QStringLiteral("Filtry"));
}
QString TBoPrgParam::GetLocalDataDir() const
{
    return JoinPath(m_programRootDir, QStringLiteral("DATA"));
}
QString TBoPrgParam::GetSharedDataDir() const
{
    // Follows the shared root, so its result changes after SetNetFileDir, whereas GetLocalDataDir
    // stays under the program root.
    return JoinPath(m_netFileDir, QStringLiteral("DATA"));
}
// One spelling for the station's and the shared program-data folder: on a case-sensitive file system
// two spellings would be two folders, and a single-station installation must find one file.
QString TBoPrgParam::GetSharedDataPrgDir() const
{
    return JoinPath(m_netFileDir, QStringLiteral("DATAPRG"));
}
QString TBoPrgParam::GetExportDir() const
{
    return JoinPath(m_programRootDir, QStringLiteral("Exporty"));
}

void TBoPrgParam::SetNetFileDir(const QString &value)
{
    m_netFileDir = FromStoredPath(value);
    // The program root at the moment of choice is remembered with the folder; IsNetFileDirForeign
    // later compares it with the current root.
    m_netFileDirChosenIn = m_programRootDir;
}

bool TBoPrgParam::IsNetFileDirForeign() const
{
    // A path that is still absolute after being made relative to the root lies outside it. Only
    // such a folder can be foreign; an empty one never is.
    if (m_netFileDir.isEmpty() || !QDir::isAbsolutePath(ToRootRelativePath(m_netFileDir)))
        return false; // inside the root
    // An outside folder counts as foreign when it was chosen under another program root, for
    // example chosen while the root was /a and read while it is /b.
    return !IsSamePath(m_netFileDirChosenIn, m_programRootDir);
}

QDateTime TBoPrgParam::GetKdyPouziti(DataGroup group) const
{
    return m_kdyPouziti[GroupIndex(group)];
}
QDateTime TBoPrgParam::GetKdyZaloha(DataGroup group) const
{
    return m_kdyZaloha[GroupIndex(group)];
}
void TBoPrgParam::SetKdyPouziti(DataGroup group, const QDateTime &value)
{
    m_kdyPouziti[GroupIndex(group)] = value;
}
void TBoPrgParam::SetKdyZaloha(DataGroup group, const QDateTime &value)
{
    m_kdyZaloha[GroupIndex(group)] = value;
}

int TBoPrgParam::GetVersionMajor()
{
    return TOVREL_VERSION_MAJOR;
}
int TBoPrgParam::GetVersionMinor()
{
    return TOVREL_VERSION_MINOR;
}
int TBoPrgParam::GetVersionRelease()
{
    return TOVREL_VERSION_PATCH;
}
int TBoPrgParam::GetVersionBuild()
{
    return TovrelBuildNumber();
}

QString TBoPrgParam::GetFullVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(GetVersionMajor())
        .arg(GetVersionMinor())
        .arg(GetVersionRelease())
        .arg(GetVersionBuild());
}

QString TBoPrgParam::GetVersion()
{
    return QStringLiteral("%1.%2.%3").arg(GetVersionMajor()).arg(GetVersionMinor()).arg(GetVersionRelease());
}

QString TBoPrgParam::GetMajorMinorVersion()
{
    return QStringLiteral("%1.%2").arg(GetVersionMajor()).arg(GetVersionMinor());
}

QString TBoPrgParam::GetBuildText()
{
    return QStringLiteral("Sestavení %1").arg(GetVersionBuild());
}
QString TBoPrgParam::GetVersionText()
{
    return QStringLiteral("verze ") + GetFullVersion();
}
QString TBoPrgParam::GetShortVersionText()
{
    return QStringLiteral("v.") + GetVersion();
}
QString TBoPrgParam::GetTitleWithVersion()
{
    // Uses the three-part version, so the title does not change with the build number.
    return GetProductTitle() + QLatin1Char(' ') + GetShortVersionText();
}
QString TBoPrgParam::GetProductTitle()
{
    return QStringLiteral("Tovrel 2006");
}
QString TBoPrgParam::GetProductSubtitle()
{
    return QStringLiteral("ekonomický software");
}
QString TBoPrgParam::GetFullProductName()
{
    return GetProductTitle() + QStringLiteral(" - ") + GetProductSubtitle();
}
QString TBoPrgParam::GetMakerName()
{
    return QStringLiteral("Dorvane software s.r.o.");
}

QString TBoPrgParam::GetCreatedInText()
{
    return QStringLiteral("Vytvořeno v programu ") + GetProductTitle() + QStringLiteral(" - www.dorvane.cz");
}

QString TBoPrgParam::GetHelpFileName() const
{
    return JoinPath(GetHelpDir(), QStringLiteral("s.chm"));
}

QDateTime TBoPrgParam::GetProgramFileDate() const
{
    return TVersionInfo(QCoreApplication::applicationFilePath()).GetFileDate();
}

QString TBoPrgParam::GetDataLocationText() const
{
    QString folder = m_netFileDir;
    // Drops one closing slash for display only: "/srv/data/" is shown as "/srv/data", and the
    // stored folder keeps its slash.
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QStringLiteral("Umístění dat programu: %1").arg(folder);
}

void TBoPrgParam::DataConnected(const QString &folder) const
{
    // The handler is optional; with none set the call does nothing. The same holds for the two
    // notifications below.
    if (m_onDataConnected)
        m_onDataConnected(folder);
}

void TBoPrgParam::BeforeDataDirChange(const QString &oldFolder, const QString &newFolder) const
{
    if (m_onBeforeDataDirChange)
        m_onBeforeDataDirChange(oldFolder, newFolder);
}

void TBoPrgParam::Logoff() const
{
    if (m_onLogoff)
        m_onLogoff();
}

bool TBoPrgParam::CheckColorDepth(int planes, int bitsPerPixel, QString &message) const
{
    const int bits = planes * bitsPerPixel;
    // Colours are two to the power of bits: 4 bits give 16 and are refused, 8 bits give 256 and
    // pass. Shifting a 64-bit value by 64 or more is undefined, so such depths are accepted before
    // the shift, and zero or negative depths are refused without one.
    const bool enough = bits >= 64 || (bits > 0 && (quint64(1) << bits) > 16);
    // The message is written only on refusal; otherwise the caller's text stays unchanged.
    if (!enough)
        message = QStringLiteral(
            "Program nelze spustit.\n\nProgram vyžaduje minimálně 256 barev. Nastavte vyšší barevné rozlišení "
            "(v menu Start / Ovládací panely / Zobrazení) a spustťe program znovu.");
    return enough;
}
