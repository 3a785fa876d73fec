// Moving the shared data root of the program parameters between local files and a database server.

#include "data/PrgParam.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DataRootCopy.h"
#include "platform/db/FolderUsers.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDir>

namespace {

QString usedText(const QString &root)
{
    return QStringLiteral("Data programu ve složce %1 právě používají jiné programy.\n\nPřesun dat lze provést, až "
                          "budou všechny ostatní programy pracující s těmito daty ukončeny.")
        .arg(QDir::toNativeSeparators(root));
}

} // namespace

// Returns true only when the copy was completed and the server setting switched. The early returns
// leave the session and the logged-on user as they were. Once the session is closed, a copy that
// ends in EAbort or Exception is reported here, so control still reaches the reconnect.
bool TBoPrgParam::MoveDataRoot(const QString &connectionInfo, const DataRootCopyRun &run)
{
    const QString root = m_netFileDir;
    const QString from = GetDataServer();
    // An empty connection info means local files, so two empty texts are equal too and give the
    // first message.
    if (from == connectionInfo) {
        ShowInfoMsg(QString(), connectionInfo.isEmpty()
                                   ? QStringLiteral("Data programu již jsou uložena v místních souborech.")
                                   : QStringLiteral("Data programu již jsou uložena na zvoleném serveru."));
        return false;
    }
    if (IsFolderUsedByOtherProgram(root)) {
        ShowErrorMsg(QString(), usedText(root));
        return false;
    }
    TBoUser &user = CurrentUser();
    user.SetLoggedOn(false);
    BeforeDataDirChange(root, root);
    DisconnectBdeSession();
    bool moved = false;
    try {
        TDataRootCopy copy(root, from, connectionInfo);
        copy.Prepare();
        if (!run(copy) || !copy.Complete()) {
            ShowWarningMsg(QString(), QStringLiteral("Přesun dat byl přerušen. Program pracuje dál s původními daty."));
        } else if (IsFolderUsedByOtherProgram(root)) {
            // Someone started on the old data while they were copied: the copy may miss their work.
            ShowErrorMsg(QString(), usedText(root));
        } else {
            // The setting changes last: an interrupted or failed copy leaves the old one in place
            // for the reconnect.
            SetDataServer(connectionInfo);
            moved = true;
        }
    } catch (const EAbort &) {
        ShowWarningMsg(QString(), QStringLiteral("Přesun dat byl přerušen. Program pracuje dál s původními daty."));
    } catch (const Exception &e) {
        ShowErrorMsg(
            QString(),
            QStringLiteral("Přesun dat se nezdařil.\n\n%1\n\nProgram pracuje dál s původními daty.").arg(e.Message()));
    }
    // Runs whether or not the data moved. Its own try keeps a failed reconnect from losing the
    // result in moved; the steps after the one that threw are skipped.
    try {
        ConnectBdeSession(false);
        connectProgramData();
        logOnByRules();
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
    DataConnected(m_netFileDir);
    // The user was logged off above, so unless someone is logged on again by now, m_onTerminate
    // runs, even after a successful move.
    if (!CurrentUser().LoggedOn())
        m_onTerminate();
    return moved;
}
