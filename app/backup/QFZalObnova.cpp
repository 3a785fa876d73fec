#include "app/backup/QFZalObnova.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/backup/QFAskObnova.h"
#include "app/users/TfmLogon.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/backup/BackupArchive.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/RestoreRun.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/FolderUsers.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ZalObnovSection = QStringLiteral("ZalObnov");
const QString LineDone = QStringLiteral("✔ ");
const QString LineOpen = QStringLiteral("    ");

QString NotSelectedPhrase()
{
    switch (PrgParam().GetSubjectKind()) {
    case SubjectKind::Household:
        return QStringLiteral("některé domácnosti nebyly vybrány");
    case SubjectKind::Taxpayer:
        return QStringLiteral("někteří poplatníci nebyli vybráni");
    default:
        return QStringLiteral("některé firmy nebyly vybrány");
    }
}

} // namespace

TfmZalObnova::TfmZalObnova(QWidget *parent)
    : TfmAbsZalohy(parent)
{
    setObjectName(QStringLiteral("fmZalObnova"));
    SetCaption(QStringLiteral("Obnova"));
}

TfmZalObnova::~TfmZalObnova() = default;

TObnovaItem &TfmZalObnova::ObnovaItem(int index) const
{
    return static_cast<TObnovaItem &>(Item(index));
}

QString TfmZalObnova::ExtractDir() const
{
    return JoinPath(GetRunWorkDir(), QStringLiteral("obnova"));
}

void TfmZalObnova::CreateOwnControls()
{
    btProchazet->setText(QStringLiteral("P&rocházet ..."));
    btNacist = new QPushButton(QStringLiteral("&Načíst"), paZipName);
    btNacist->setObjectName(QStringLiteral("btNacist"));
    btNacist->hide();
    paZipNameRow->addWidget(btNacist);
    ckNoAskToOverwrite = new QCheckBox(paZipName);
    ckNoAskToOverwrite->setObjectName(QStringLiteral("ckNoAskToOverwrite"));
    ckObnovitJakoSdilene = new QCheckBox(paZipName);
    ckObnovitJakoSdilene->setObjectName(QStringLiteral("ckObnovitJakoSdilene"));
    ckObnovitJakoSdilene->setChecked(true);
    auto *nameLayout = static_cast<QVBoxLayout *>(paZipName->layout());
    nameLayout->addWidget(ckNoAskToOverwrite);
    nameLayout->addWidget(ckObnovitJakoSdilene);

    paPrubeh = new QWidget(pcZaloha);
    paPrubeh->setObjectName(QStringLiteral("tsPrubeh"));
    auto *progress = new QVBoxLayout(paPrubeh);
    laProbiha = new QLabel(paPrubeh);
    lbPrubeh = new QListWidget(paPrubeh);
    lbPrubeh->setObjectName(QStringLiteral("lbPrubeh"));
    laUnzippedFile = new QLabel(paPrubeh);
    laUnzippedFile->setObjectName(QStringLiteral("laUnzippedFile"));
    progress->addWidget(laProbiha);
    progress->addWidget(lbPrubeh, 1);
    progress->addWidget(laUnzippedFile);
    pcZaloha->addTab(paPrubeh, QStringLiteral("Průběh"));
    pcZaloha->setTabVisible(pcZaloha->indexOf(paPrubeh), false);

    connect(btProchazet, &QPushButton::clicked, this, [this] { Browse(); });
    connect(btNacist, &QPushButton::clicked, this, [this] { LoadBackup(true); });
}

void TfmZalObnova::FormCreate()
{
    TfmAbsZalohy::FormCreate();
    if (!m_history.History().isEmpty()) {
        const QSignalBlocker block(cbZipName);
        cbZipName->setCurrentIndex(0);
    }
}

void TfmZalObnova::LoadFromIni(TExIniFile &ini)
{
    TfmAbsZalohy::LoadFromIni(ini);
    if (!ckNoAskToOverwrite)
        CreateOwnControls();
    ckNoAskToOverwrite->setChecked(ini.ReadBool(ZalObnovSection, QStringLiteral("ckNoAskToOverwrite"), false));
}

void TfmZalObnova::SaveToIni(TExIniFile &ini)
{
    TfmAbsZalohy::SaveToIni(ini);
    ini.WriteBool(ZalObnovSection, QStringLiteral("ckNoAskToOverwrite"), ckNoAskToOverwrite->isChecked());
}

void TfmZalObnova::Start()
{
    if (!ckNoAskToOverwrite)
        CreateOwnControls();
    cklbZaloha->setToolTip(QStringLiteral("Zaškrtněte data, která chcete obnovit"));
    TfmAbsZalohy::Start();
    ckNoAskToOverwrite->setText(
        QStringLiteral("p&řepsat stejně pojmenované %1 bez dotazu").arg(GetSubjectNounPlural(4)));
    ckObnovitJakoSdilene->setText(QStringLiteral("ob&novit data %1 pro sdílení v síti").arg(GetSubjectNounPlural(2)));
    const bool remote = PrgParam().IsNetFileDirRemote();
    ckObnovitJakoSdilene->setChecked(remote);
    ckObnovitJakoSdilene->setVisible(remote);
}

void TfmZalObnova::OnActivate()
{
    TfmAbsZalohy::OnActivate();
    // The run's own questions and logon close back onto this dialog: the archive it works through
    // stays loaded until the run ends.
    if (m_running)
        return;
    LoadBackup(true);
}

void TfmZalObnova::ZipNameChosen()
{
    if (!m_running && cbZipName)
        LoadBackup(false);
}

void TfmZalObnova::Browse()
{
    const QString chosen = Dialogs().OpenFileName(BrowseRequest());
    if (!chosen.isEmpty()) {
        const QSignalBlocker block(cbZipName);
        cbZipName->setEditText(chosen);
        AddNameToHistory(chosen);
    }
    LoadBackup(false);
}

void TfmZalObnova::ClearBackup()
{
    meZipComment->clear();
    ClearItems();
    m_archive.reset();
    m_versionOk = false;
    Refresh();
}

void TfmZalObnova::LoadBackup(bool force)
{
    const QString name = cbZipName->currentText().trimmed();
    if (!force && name == m_loadedName)
        return;
    m_loadedName = name;
    ClearBackup();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    AddNameToHistory(name);
    QDir(ExtractDir()).removeRecursively();
    QDir().mkpath(ExtractDir());
    try {
        m_archive = std::make_unique<TBackupArchive>(name, ExtractDir());
    } catch (const Exception &e) {
        m_archive.reset();
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    meZipComment->setPlainText(m_archive->Comment().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_versionOk = m_archive->VersionOk(PrgParam().GetMajorMinorVersion());
    if (m_versionOk) {
        for (auto &item : m_archive->TakeItems())
            AddItem(std::move(item));
        if (IsFirmaOpen()) {
            const int line = CheckFirmaByOznaceni(CurrentFirma()->Oznaceni);
            if (line >= 0)
                cklbZaloha->setCurrentItem(cklbZaloha->topLevelItem(line));
        }
        RememberChecks();
    }
    Refresh();
    if (!m_versionOk)
        ShowInfoMsg(Caption(), QStringLiteral("Obnovu dat nelze provést.\n\nZáloha byla vytvořena v programu verze %1\n"
                                              "Současná verze programu je %2\nZálohu je možno obnovit pouze v programu "
                                              "stejné verze, v jakém byla vytvořena.")
                                   .arg(m_archive->Version(), PrgParam().GetMajorMinorVersion()));
}

void TfmZalObnova::Refresh()
{
    TfmAbsZalohy::Refresh();
    if (bibDalsi)
        bibDalsi->setEnabled(m_versionOk && AnyChecked() && !m_running);
}

void TfmZalObnova::ItemCheckChanged()
{
    if (IsKindChecked(BackupKind::Uzivatele)) {
        if (!m_recommended && !AllFirmyChecked() &&
            ShowQuestionMsg(Caption(),
                            QStringLiteral("Doporučujeme obnovit společně všechny %1 i jejich seznam.\nPokud obnovíte "
                                           "pouze některé %1, bude seznam obsahovat neplatné %1 bez dat.\n\nChcete, "
                                           "aby program nastavil doporučené podmínky obnovy dat?")
                                .arg(GetSubjectNounPlural(4)),
                            MB_YESNO) == IDYES)
            SetAllFirmyChecked(true);
        m_recommended = true;
    } else {
        m_recommended = false;
    }
    Refresh();
}

void TfmZalObnova::OkClicked()
{
    if (m_running || !m_archive)
        return;
    if (IsKindChecked(BackupKind::Uzivatele)) {
        // Replacing the users decides who may do anything afterwards: only the administrator may.
        if (!CurrentUser().IsDefaultAdmin()) {
            ShowErrorMsg(Caption(), QStringLiteral("Seznam uživatelů může obnovit pouze správce programu."));
            return;
        }
        if (ShowQuestionMsg(Caption(),
                            QStringLiteral("Chystáte se obnovit seznam uživatelů.\nPokud měl obnovovaný seznam "
                                           "uživatelů zapnuto přihlašování,\nbudete v průběhu obnovy vyzváni k "
                                           "přihlášení do programu s původním heslem.\n\nChcete pokračovat v "
                                           "obnově dat?"),
                            MB_YESNO) != IDYES)
            return;
        if (!AllFirmyChecked() &&
            ShowQuestionMsg(
                Caption(),
                QStringLiteral("Chystáte se obnovit seznam %1, ale %2 k obnově.\nPokud obnovíte pouze "
                               "některé, bude seznam obsahovat neplatné %3 bez dat.\nDoporučujeme obnovit "
                               "společně všechny %3 i jejich seznam.\n\nChcete přesto pokračovat v obnově dat?")
                    .arg(GetSubjectNounPlural(2), NotSelectedPhrase(), GetSubjectNounPlural(4)),
                MB_YESNO) != IDYES)
            return;
    }
    lbPrubeh->clear();
    laUnzippedFile->setText(QStringLiteral("Probíhá příprava seznamu souborů."));
    laProbiha->setText(QStringLiteral("Probíhá obnova dat, prosím vyčkejte."));
    pcZaloha->setTabVisible(pcZaloha->indexOf(paPrubeh), true);
    pcZaloha->setCurrentWidget(paPrubeh);
    bibDalsi->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{cklbZaloha, cbZipName, btProchazet, btNacist,
                                                             fckVsechnyFirmy, ckNoAskToOverwrite, ckObnovitJakoSdilene})
        control->setEnabled(false);
    const int openId = IsFirmaOpen() ? CurrentFirma()->Id() : -1;
    if (openId >= 0)
        CloseFirma();

    const bool ok = RunRestore();
    laProbiha->clear();
    bibStorno->setEnabled(false);
    if (!CurrentUser().LoggedOn()) {
        if (TfmMain *main = MainForm())
            main->Close();
        return;
    }
    if (ok && openId >= 0)
        OpenFirmaById(openId, true);
    if (ok)
        ShowInfoMsg(Caption(), QStringLiteral("Obnova dat ze zálohy byla dokončena."));
    else
        ShowWarningMsg(Caption(), QStringLiteral("Obnova dat ze zálohy nebyla dokončena."));
    Close();
}

QListWidgetItem *TfmZalObnova::AddProgressLine(const QString &caption)
{
    auto *line = new QListWidgetItem(LineOpen + caption, lbPrubeh);
    line->setData(Qt::UserRole, caption);
    return line;
}

void TfmZalObnova::WorkOn(QListWidgetItem *line)
{
    QFont font = line->font();
    font.setBold(true);
    line->setFont(font);
    line->setText(LineOpen + line->data(Qt::UserRole).toString());
    lbPrubeh->scrollToItem(line);
    ProcessMessages();
}

void TfmZalObnova::Done(QListWidgetItem *line, bool ok)
{
    laUnzippedFile->clear();
    if (ok) {
        QFont font = line->font();
        font.setBold(false);
        line->setFont(font);
        line->setText(LineDone + line->data(Qt::UserRole).toString());
    }
    ProcessMessages();
}

void TfmZalObnova::CheckStop()
{
    if (m_stopRequested)
        throw EObnovaUserAbort();
}

void TfmZalObnova::Progress(const QString &status, int position, int maximum)
{
    laUnzippedFile->setText(status);
    if (maximum > 0) {
        pbZipping->show();
        pbZipping->setMaximum(maximum);
        pbZipping->setValue(position);
    }
    ProcessMessages();
}

bool TfmZalObnova::RunRestore()
{
    m_running = true;
    m_stopRequested = false;
    bool result = false;
    try {
        bool usersRestored = false;
        const bool programOk = RestoreProgramData(usersRestored);
        if (usersRestored) {
            ReplaceCurrentUser(std::make_unique<TBoUser>(&DbUser()));
            if (!LogonUser(true, QStringLiteral("Správce"))) {
                m_running = false;
                return CheckedFirmaCount() == 0;
            }
        }
        if (!programOk) {
            if (!CurrentUser().LoggedOn())
                LogonUser(false, QString());
            m_running = false;
            pbZipping->hide();
            return false;
        }
        bool firmyOk = true;
        if (AnyFirmaChecked()) {
            TBoFirmy firmy(&DbFirmy(), &DbFirma());
            firmy.SetFilterAndLoad(true, true, false, PrgParam().GetIdStanice(), true);
            firmyOk = RestoreFirmy(firmy);
        }
        result = firmyOk;
    } catch (const EObnovaUserAbort &) {
        result = false;
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message() + QStringLiteral("\nObnovu nelze provést."));
        result = false;
    }
    m_running = false;
    pbZipping->hide();
    return result;
}

bool TfmZalObnova::RestoreProgramData(bool &usersRestored)
{
    usersRestored = false;
    TRestoreRun run(*m_archive, JoinPath(GetRunWorkDir(), QStringLiteral("obnova-data")),
                    [this](const QString &status, int position, int maximum) { Progress(status, position, maximum); });
    std::map<int, QListWidgetItem *> lines;
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsProgramData() && IsChecked(i))
            lines[Item(i).Kind] = AddProgressLine(Item(i).Caption);
    bool ok = true;
    const auto restore = [&](int kind) {
        WorkOn(lines[kind]);
        try {
            run.RestoreKind(kind);
            Done(lines[kind], true);
        } catch (const Exception &e) {
            Done(lines[kind], false);
            ShowErrorMsg(Caption(), QStringLiteral("Obnova dat %1 nebyla dokončena.\n%2")
                                        .arg(lines[kind]->data(Qt::UserRole).toString(), e.Message()));
            ok = false;
            return false;
        }
        return true;
    };
    if (IsKindChecked(BackupKind::Nastaveni)) {
        // The restored settings apply at once: the main window reads its own again.
        if (restore(BackupKind::Nastaveni))
            if (TfmMain *main = MainForm()) {
                main->LoadSettings();
                main->SaveSettings();
                activateWindow();
            }
        CheckStop();
    }
    const bool shared = IsKindChecked(BackupKind::Pohledy) || IsKindChecked(BackupKind::Seznamy) ||
                        IsKindChecked(BackupKind::Uzivatele);
    const bool local = IsKindChecked(BackupKind::Seznamy);
    if (!shared && !local && !IsKindChecked(BackupKind::Sestavy))
        return ok;
    for (const auto &[folder, used] :
         {std::pair{PrgParam().GetSharedGDataDir(), shared}, std::pair{PrgParam().GetStationGDataLDir(), local}})
        if (used && IsFolderUsedByOtherProgram(folder)) {
            ShowErrorMsg(Caption(), QStringLiteral("Data %1 jsou používána.\nObnova %2 nebude provedena.")
                                        .arg(QDir::toNativeSeparators(folder), QStringLiteral("dat programu")));
            return false;
        }
    bool closed = false;
    if (shared || local) {
        try {
            dmG().CloseAllDataSets();
            closed = true;
        } catch (const Exception &) {
        }
    }
    if (IsKindChecked(BackupKind::Uzivatele))
        CurrentUser().SetLoggedOn(false);
    for (int kind : {BackupKind::Sestavy, BackupKind::Pohledy, BackupKind::Seznamy, BackupKind::Uzivatele}) {
        if (!IsKindChecked(kind))
            continue;
        if (restore(kind) && kind == BackupKind::Uzivatele)
            usersRestored = true;
        if (m_stopRequested)
            break;
    }
    if (closed)
        dmG().ReopenDataSets();
    CheckStop();
    return ok;
}

bool TfmZalObnova::RestoreFirmy(TBoFirmy &firmy)
{
    TRestoreRun run(*m_archive, JoinPath(GetRunWorkDir(), QStringLiteral("obnova-data")),
                    [this](const QString &status, int position, int maximum) { Progress(status, position, maximum); });
    QList<TObnovaItem *> companies;
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsFirma() && IsChecked(i))
            companies << &ObnovaItem(i);
    TRestoreQuestions questions;
    questions.AskObnova = [](const QString &oznaceni, bool existingShared) {
        return AskObnova(oznaceni, existingShared);
    };
    questions.AskNewOznaceni = [](TBoFirmy &list, QString &oznaceni) { return AskNewOznaceni(list, oznaceni); };
    // A company another program works in is a part of the restore that was not done.
    bool ok = run.DecideFirmaActions(companies, firmy, ckObnovitJakoSdilene->isChecked(),
                                     IsKindChecked(BackupKind::Uzivatele), ckNoAskToOverwrite->isChecked(), questions,
                                     Caption()) == 0;
    std::vector<QListWidgetItem *> lines;
    for (TObnovaItem *item : companies) {
        QString oldPart;
        QString newPart;
        if (item->PlacementChanged) {
            oldPart = QStringLiteral(" (%1)").arg(item->Shared ? QStringLiteral("lokální data")
                                                               : QStringLiteral("sdílená data"));
            newPart = QStringLiteral(" (%1)").arg(item->Shared ? QStringLiteral("sdílená data")
                                                               : QStringLiteral("lokální data"));
        }
        QString caption = item->Caption;
        if (item->AsNewFirma && item->NewOznaceni != item->Caption)
            caption = item->Caption + oldPart + QStringLiteral(" -> ") + item->NewOznaceni + newPart;
        else if (item->PlacementChanged)
            caption = item->Caption + oldPart + QStringLiteral(" -> ") + item->Caption + newPart;
        lines.push_back(AddProgressLine(caption));
    }
    for (int i = 0; i < int(companies.size()); ++i) {
        CheckStop();
        WorkOn(lines[size_t(i)]);
        try {
            run.RestoreFirma(*companies[i], firmy);
            Done(lines[size_t(i)], true);
        } catch (const Exception &e) {
            Done(lines[size_t(i)], false);
            ok = false;
            ShowInfoMsg(Caption(),
                        QStringLiteral("Obnova dat %1 nebyla dokončena.\n%2").arg(companies[i]->Caption, e.Message()));
        }
    }
    if (TfmMain *main = MainForm())
        main->UpdateAllMenus();
    return ok;
}

void TfmZalObnova::StornoClicked()
{
    if (m_running) {
        m_stopRequested = true;
        ShowInfoMsg(Caption(),
                    QStringLiteral("Prosím vyčkejte na dokončení obnovy aktuální položky.\nProces obnovy bude "
                                   "poté přerušen."));
        return;
    }
    Close();
}

void TfmZalObnova::OnCloseQuery(bool &canClose)
{
    if (m_running)
        canClose = false;
}

void TfmZalObnova::OnDestroy()
{
    m_archive.reset();
    TfmAbsZalohy::OnDestroy();
    QDir(ExtractDir()).removeRecursively();
}
