#include "app/settings/TfmNastPrgSdileni.h"

#include "app/QFMain.h"
#include "app/settings/DataRootMove.h"
#include "app/settings/FolderRelation.h"
#include "app/settings/SettingsHistories.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int RefreshInterval = 20000;
constexpr int SessionIdRole = Qt::UserRole;
constexpr int StationRole = Qt::UserRole + 1;

} // namespace

TfmNastPrgSdileni::TfmNastPrgSdileni(QWidget *parent)
    : QWidget(parent)
    , m_history(std::make_unique<THistNetFileDir>())
{
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(QStringLiteral("Nastavte prosím na všech stanicích stejnou cestu ke sdíleným složkám "
                                           "programu, např. \\\\SERVER\\Data\\TovrelNet."),
                            this);
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *folderLabel = new QLabel(QStringLiteral("&Sdílené složky programu"), this);
    layout->addWidget(folderLabel);
    auto *folderLine = new QHBoxLayout;
    cbSdilene = new QComboBox(this);
    cbSdilene->setObjectName(QStringLiteral("cbSdilene"));
    cbSdilene->setToolTip(QStringLiteral("Cesta ke sdíleným složkám s daty, musí být na všech stanicích stejná"));
    folderLabel->setBuddy(cbSdilene);
    folderLine->addWidget(cbSdilene, 1);
    btProchazetSdilene = new QPushButton(QStringLiteral("Pro&cházet ..."), this);
    btProchazetSdilene->setObjectName(QStringLiteral("btProchazetSdilene"));
    folderLine->addWidget(btProchazetSdilene);
    layout->addLayout(folderLine);
    auto *moveLine = new QHBoxLayout;
    moveLine->addStretch();
    btPresunout = new QPushButton(QStringLiteral("Přesu&nout data ..."), this);
    btPresunout->setObjectName(QStringLiteral("btPresunout"));
    btPresunout->setToolTip(QStringLiteral("Přesune data programu na databázový server nebo zpět do místních souborů"));
    moveLine->addWidget(btPresunout);
    layout->addLayout(moveLine);

    auto *statusLine = new QHBoxLayout;
    imStatus = new QLabel(this);
    laStatus = new QLabel(QStringLiteral("program pracuje lokálně"), this);
    laStatus->setObjectName(QStringLiteral("laStatus"));
    statusLine->addWidget(imStatus);
    statusLine->addWidget(laStatus, 1);
    layout->addLayout(statusLine);
    laSpravce = new QLabel(QStringLiteral("Změnu nastavení může provést pouze uživatel Správce."), this);
    laSpravce->setObjectName(QStringLiteral("laSpravce"));
    layout->addWidget(laSpravce);

    auto *sessionLabel = new QLabel(QStringLiteral("P&řihlášení uživatelé"), this);
    layout->addWidget(sessionLabel);
    twSession = new QTreeWidget(this);
    twSession->setObjectName(QStringLiteral("twSession"));
    twSession->setHeaderHidden(true);
    twSession->setRootIsDecorated(false);
    twSession->setToolTip(QStringLiteral("Seznam uživatelů, připojených ke sdíleným datům programu."));
    twSession->setContextMenuPolicy(Qt::CustomContextMenu);
    sessionLabel->setBuddy(twSession);
    layout->addWidget(twSession, 1);

    pmSession = new QMenu(this);
    miObnovit = pmSession->addAction(QStringLiteral("&Obnovit"));
    miObnovit->setToolTip(QStringLiteral("Aktualizuje seznam přihlášených uživatelů"));
    miSmazat = pmSession->addAction(QStringLiteral("&Smazat"));
    miSmazat->setToolTip(QStringLiteral("Smaže vybraný záznam o přihlášeném uživateli"));
    tiAutoRefreshSession = new QTimer(this);
    tiAutoRefreshSession->setInterval(RefreshInterval);

    connect(tiAutoRefreshSession, &QTimer::timeout, this, &TfmNastPrgSdileni::RefreshSessions);
    connect(miObnovit, &QAction::triggered, this, &TfmNastPrgSdileni::RefreshSessions);
    connect(miSmazat, &QAction::triggered, this, &TfmNastPrgSdileni::DeleteSelected);
    connect(twSession, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        miSmazat->setEnabled(twSession->currentItem() != nullptr);
        pmSession->popup(twSession->viewport()->mapToGlobal(at));
    });
    connect(btProchazetSdilene, &QPushButton::clicked, this, &TfmNastPrgSdileni::Browse);
    connect(btPresunout, &QPushButton::clicked, this, [this] {
        tiAutoRefreshSession->stop();
        MoveDataRootFromSettings();
        Fill();
        tiAutoRefreshSession->start();
    });
    connect(cbSdilene, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            ApplyChange();
    });
}

TfmNastPrgSdileni::~TfmNastPrgSdileni() = default;

void TfmNastPrgSdileni::Fill()
{
    FillFolders();
    RefreshSessions();
    RefreshStatus();
    ApplyAccess();
}

void TfmNastPrgSdileni::FillFolders()
{
    m_filling = true;
    m_history->Load();
    const QString current = PrgParam().GetNetFileDir();
    m_history->AddToHistory(current);
    cbSdilene->clear();
    cbSdilene->addItems(m_history->History());
    cbSdilene->setCurrentIndex(cbSdilene->findText(current));
    m_filling = false;
}

void TfmNastPrgSdileni::RefreshStatus()
{
    const bool remote = PrgParam().IsNetFileDirRemote();
    laStatus->setText(remote ? QStringLiteral("sdílení dat je dostupné") : QStringLiteral("sdílení dat není dostupné"));
    laStatus->setEnabled(remote);
    imStatus->setPixmap(
        style()->standardIcon(remote ? QStyle::SP_DriveNetIcon : QStyle::SP_DriveHDIcon).pixmap(16, 16));
    laSpravce->setVisible(CurrentUser().IsLogonRequired());
}

void TfmNastPrgSdileni::ApplyAccess()
{
    const bool admin = IsSharingAdmin(CurrentUser().Id());
    miSmazat->setVisible(admin);
    cbSdilene->setEnabled(admin);
    btProchazetSdilene->setEnabled(admin);
    btPresunout->setEnabled(admin);
}

void TfmNastPrgSdileni::RefreshSessions()
{
    const bool running = tiAutoRefreshSession->isActive();
    tiAutoRefreshSession->stop();
    int selectedId = -1;
    bool stationSelected = false;
    if (QTreeWidgetItem *item = twSession->currentItem()) {
        selectedId = item->data(0, SessionIdRole).toInt();
        stationSelected = item->parent() == nullptr;
    }
    m_groups = GroupByStation(ReadOpenSessions());
    const QString ownStation = PrgParam().GetIdStanice();
    const int ownSession = PrgParam().GetSessionId();
    const QIcon stationIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    const QIcon userIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem *reselect = nullptr;
    twSession->setUpdatesEnabled(false);
    twSession->clear();
    for (const TStationGroup &group : m_groups) {
        auto *station = new QTreeWidgetItem(twSession, {group.PcName});
        station->setIcon(0, stationIcon);
        station->setData(0, SessionIdRole, group.Sessions.first().Id);
        station->setData(0, StationRole, group.StationId);
        if (group.StationId == ownStation) {
            QFont bold = station->font(0);
            bold.setBold(true);
            station->setFont(0, bold);
        }
        for (const TSessionEntry &session : group.Sessions) {
            auto *node = new QTreeWidgetItem(station, {SessionCaption(session)});
            node->setIcon(0, userIcon);
            node->setData(0, SessionIdRole, session.Id);
            if (selectedId < 0 ? session.Id == ownSession : session.Id == selectedId)
                reselect = stationSelected ? station : node;
        }
        station->setExpanded(true);
    }
    twSession->setUpdatesEnabled(true);
    if (reselect)
        twSession->setCurrentItem(reselect);
    if (running || isVisible())
        tiAutoRefreshSession->start();
}

QVector<TSessionEntry> TfmNastPrgSdileni::SessionsOf(QTreeWidgetItem *item) const
{
    QVector<TSessionEntry> sessions;
    if (!item)
        return sessions;
    const int id = item->data(0, SessionIdRole).toInt();
    const QString station = item->data(0, StationRole).toString();
    for (const TStationGroup &group : m_groups)
        for (const TSessionEntry &session : group.Sessions)
            if (item->parent() ? session.Id == id : group.StationId == station)
                sessions.append(session);
    return sessions;
}

void TfmNastPrgSdileni::DeleteSelected()
{
    if (!IsSharingAdmin(CurrentUser().Id()))
        return;
    const QVector<TSessionEntry> sessions = SessionsOf(twSession->currentItem());
    if (sessions.isEmpty())
        return;
    const int refused = RemoveSessions(sessions, PrgParam().GetSessionId(), LiveStations());
    if (refused > 0)
        ShowWarningMsg(QString(), QStringLiteral("Záznam o přihlášení nelze smazat, dokud program uživatele běží "
                                                 "(nesmazáno: %1).")
                                      .arg(refused));
    RefreshSessions();
}

void TfmNastPrgSdileni::Browse()
{
    const QString folder =
        Dialogs().FolderName(QStringLiteral("Vyberte umístění sdílených dat programu"), cbSdilene->currentText());
    if (folder.isEmpty())
        return;
    const QString dataPrg = PrgParam().GetDataPrgDir();
    if (IsSamePath(folder, dataPrg) || IsSubFolderOf(folder, dataPrg)) {
        ShowErrorMsg(QString(), QStringLiteral("Sdílená data programu nemohou být umístěna ve složce\n%1,\nkterá již "
                                               "obsahuje obraz sdílených dat.\n\nPro sdílená data programu vyberte "
                                               "prosím sdílenou složku\ndostupnou i ostatním uživatelům v síti.")
                                    .arg(QDir::toNativeSeparators(dataPrg)));
        return;
    }
    if (!IsRemoteDrive(folder) &&
        ShowWarningMsg(QString(),
                       QStringLiteral("Složka %1 není přístupná okolním počítačům v síti.\n\nPokud chcete data "
                                      "programu sdílet, zadejte složku ve tvaru:\nF:\\TovrelNet, kde F je síťový "
                                      "disk nebo\n\\\\%2\\TovrelNet.\n\nSdílená data programu nyní nebudou "
                                      "přístupná ostatním uživatelům.\nOpravdu chcete použít tuto složku pro "
                                      "sdílená data programu?")
                           .arg(QDir::toNativeSeparators(folder), GetComputerNameStr()),
                       MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    m_filling = true;
    m_history->AddToHistory(folder);
    cbSdilene->clear();
    cbSdilene->addItems(m_history->History());
    cbSdilene->setCurrentIndex(cbSdilene->findText(folder));
    m_filling = false;
    ApplyChange();
}

bool TfmNastPrgSdileni::ApplyChange()
{
    const QString folder = cbSdilene->currentText();
    if (TfmMain *main = MainForm();
        main && !main->CheckNoUnsavedRecords(QStringLiteral("Změnu dat programu nelze provést."))) {
        FillFolders();
        return false;
    }
    if (folder.isEmpty() || IsSamePath(folder, PrgParam().GetNetFileDir()))
        return false;
    tiAutoRefreshSession->stop();
    bool changed = false;
    {
        HourglassScope hourglass;
        setEnabled(false);
        ProcessMessages();
        m_history->AddToHistory(folder);
        m_history->Save();
        changed = PrgParam().ChangeDataDir(folder);
        Fill();
        setEnabled(true);
    }
    tiAutoRefreshSession->start();
    if (changed)
        ShowInfoMsg(QString(), QStringLiteral("Změna dat programu byla provedena.\nSeznam %1 byl aktualizován podle "
                                              "nových dat programu.")
                                   .arg(GetSubjectNounPlural(2)));
    else
        ShowWarningMsg(QString(), QStringLiteral("Změna dat programu nebyla provedena."));
    return changed;
}

void TfmNastPrgSdileni::StartTimer()
{
    tiAutoRefreshSession->start();
}

void TfmNastPrgSdileni::StopTimer()
{
    tiAutoRefreshSession->stop();
}

void TfmNastPrgSdileni::SaveHistory()
{
    m_history->Save();
}
