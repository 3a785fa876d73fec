#include "app/backup/QFZalArchivace.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupNames.h"
#include "data/backup/BackupRun.h"
#include "data/backup/ZalohaItems.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ZalArchiSection = QStringLiteral("ZalArchi");

QString DateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd/MM/yy  hh:mm"));
}

QString FilePart(const QString &name)
{
    const QString text = QDir::fromNativeSeparators(name);
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderPart(const QString &name)
{
    const QString text = QDir::fromNativeSeparators(name);
    return text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsTaxpayers()
{
    return PrgParam().GetSubjectKind() == SubjectKind::Taxpayer;
}

} // namespace

TfmZalArchivace::TfmZalArchivace(QWidget *parent)
    : TfmAbsZalohy(parent)
{
    setObjectName(QStringLiteral("fmZalArchivace"));
    SetCaption(QStringLiteral("Zálohování"));
}

TfmZalArchivace::~TfmZalArchivace() = default;

TArchivaceItem &TfmZalArchivace::ArchivaceItem(int index) const
{
    return static_cast<TArchivaceItem &>(Item(index));
}

void TfmZalArchivace::CreateOwnControls()
{
    laZipName->setText(QStringLiteral("U&místění"));
    cbZipName->setToolTip(QStringLiteral("Výchozí adresář pro zálohy můžete změnit v dialogu Nastavení programu."));
    cklbZaloha->setHeaderLabels(
        {QStringLiteral("Název"), QStringLiteral("Kdy použito"), QStringLiteral("Kdy zálohováno")});
    cklbZaloha->setColumnWidth(0, 190);
    cklbZaloha->setColumnWidth(1, 110);

    auto *nameOptions = new QHBoxLayout;
    ckSamostatneSoubory = new QCheckBox(paZipName);
    ckSamostatneSoubory->setObjectName(QStringLiteral("ckSamostatneSoubory"));
    btOznacitVse = new QPushButton(QStringLiteral("Označit v&še"), paZipName);
    btOznacitVse->setObjectName(QStringLiteral("btOznacitVse"));
    nameOptions->addWidget(ckSamostatneSoubory, 1);
    nameOptions->addWidget(btOznacitVse);
    static_cast<QVBoxLayout *>(paZipName->layout())->addLayout(nameOptions);

    meUserComment = new QPlainTextEdit(tsInfo);
    meUserComment->setObjectName(QStringLiteral("meUserComment"));
    static_cast<QVBoxLayout *>(tsInfo->layout())->insertWidget(0, meUserComment);

    tsDetaily = new QWidget(pcZaloha);
    tsDetaily->setObjectName(QStringLiteral("tsDetaily"));
    auto *details = new QFormLayout(tsDetaily);
    tbPackLevel = new QSlider(Qt::Horizontal, tsDetaily);
    tbPackLevel->setObjectName(QStringLiteral("tbPackLevel"));
    tbPackLevel->setRange(1, 9);
    tbPackLevel->setToolTip(
        QStringLiteral("Stupeň komprese, větší stupeň znamená menší soubor zálohy ale delší dobu zálohování"));
    details->addRow(QStringLiteral("&Komprese"), tbPackLevel);
    ckBlocks = new QCheckBox(QStringLiteral("&Rozdělit na bloky"), tsDetaily);
    ckBlocks->setObjectName(QStringLiteral("ckBlocks"));
    details->addRow(ckBlocks);
    edFirstBlock = new QLineEdit(tsDetaily);
    edFirstBlock->setObjectName(QStringLiteral("edFirstBlock"));
    details->addRow(QStringLiteral("Pr&vní blok (kB)"), edFirstBlock);
    edNextBlock = new QLineEdit(tsDetaily);
    edNextBlock->setObjectName(QStringLiteral("edNextBlock"));
    details->addRow(QStringLiteral("D&alší blok (kB)"), edNextBlock);
    ckVcetneIndexu = new QCheckBox(QStringLiteral("Zálohovat i inde&xové soubory"), tsDetaily);
    ckVcetneIndexu->setObjectName(QStringLiteral("ckVcetneIndexu"));
    details->addRow(ckVcetneIndexu);
    pcZaloha->addTab(tsDetaily, QStringLiteral("&Nastavení"));

    connect(ckSamostatneSoubory, &QCheckBox::clicked, this, [this] {
        ApplyAutoZipName();
        Refresh();
    });
    connect(btOznacitVse, &QPushButton::clicked, this, [this] {
        SetAllChecked(!AllChecked());
        ItemCheckChanged();
    });
    connect(btProchazet, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ckBlocks, &QCheckBox::toggled, this, [this] { UpdateOptionControls(); });
    connect(cbZipName, &QComboBox::editTextChanged, this, [this] { Refresh(); });
}

void TfmZalArchivace::FormCreate()
{
    TfmAbsZalohy::FormCreate();
    AddNameToHistory(cbZipName->currentText());
    UpdateOptionControls();
    Refresh();
}

void TfmZalArchivace::LoadFromIni(TExIniFile &ini)
{
    TfmAbsZalohy::LoadFromIni(ini);
    if (!ckBlocks)
        CreateOwnControls();
    ckBlocks->setChecked(ini.ReadBool(ZalArchiSection, QStringLiteral("Multi"), false));
    edFirstBlock->setText(ini.ReadString(ZalArchiSection, QStringLiteral("First"), QStringLiteral("1423")));
    edNextBlock->setText(ini.ReadString(ZalArchiSection, QStringLiteral("Block"), QStringLiteral("1423")));
    tbPackLevel->setValue(ini.ReadInteger(ZalArchiSection, QStringLiteral("Level"), 9));
    ckSamostatneSoubory->setChecked(ini.ReadBool(ZalArchiSection, QStringLiteral("ckSamostatneSoubory"), false));
    ckVcetneIndexu->setChecked(ini.ReadBool(ZalArchiSection, QStringLiteral("ckVcetneIndexu"), false));
    m_allFirmySetting = ini.ReadBool(ZalArchiSection, QStringLiteral("fckVsechnyFirmy"), false);
}

void TfmZalArchivace::SaveToIni(TExIniFile &ini)
{
    TfmAbsZalohy::SaveToIni(ini);
    ini.WriteBool(ZalArchiSection, QStringLiteral("Multi"), ckBlocks->isChecked());
    ini.WriteString(ZalArchiSection, QStringLiteral("First"), edFirstBlock->text());
    ini.WriteString(ZalArchiSection, QStringLiteral("Block"), edNextBlock->text());
    ini.WriteInteger(ZalArchiSection, QStringLiteral("Level"), tbPackLevel->value());
    ini.WriteBool(ZalArchiSection, QStringLiteral("ckSamostatneSoubory"), ckSamostatneSoubory->isChecked());
    ini.WriteBool(ZalArchiSection, QStringLiteral("ckVcetneIndexu"), ckVcetneIndexu->isChecked());
    ini.WriteBool(ZalArchiSection, QStringLiteral("fckVsechnyFirmy"), fckVsechnyFirmy->isChecked());
}

void TfmZalArchivace::Start()
{
    if (!ckBlocks)
        CreateOwnControls();
    cklbZaloha->setToolTip(QStringLiteral("Zaškrtněte data, která chcete zálohovat"));
    const QString word = IsTaxpayers() ? QStringLiteral("každého") : QStringLiteral("každou");
    ckSamostatneSoubory->setText(QStringLiteral("&vytvořit samostatný soubor pro %1 %2").arg(word, GetSubjectNoun(4)));
    ckSamostatneSoubory->setToolTip(
        QStringLiteral("Vytvoří soubor zálohy pro %1 %2 %3 \r\na jeden soubor pro zálohovaná data programu.")
            .arg(word, IsTaxpayers() ? QStringLiteral("zálohovaného") : QStringLiteral("zálohovanou"),
                 GetSubjectNoun(4)));
    TfmAbsZalohy::Start();

    m_firmy = std::make_unique<TBoFirmy>(&DbFirmy(), &DbFirma());
    m_firmy->SetFilterAndLoad(true, true, false, PrgParam().GetIdStanice(), true);
    m_firmy->SortByOznaceni();
    const int interval = PrgParam().GetIntervalProZalohy();
    for (int i = 0; i < m_firmy->Count(); ++i) {
        auto item = std::make_unique<TArchivaceItem>(*m_firmy->GetFirma(i));
        const QStringList columns{item->Caption, ItemColumn(*item, 1), ItemColumn(*item, 2)};
        AddItem(std::move(item), columns);
    }
    for (int kind : BackupKindsInDialogOrder) {
        const DataGroup group = BackupKindGroup(kind);
        auto item =
            std::make_unique<TArchivaceItem>(kind, PrgParam().GetKdyZaloha(group), PrgParam().GetKdyPouziti(group));
        const QStringList columns{item->Caption, ItemColumn(*item, 1), ItemColumn(*item, 2)};
        AddItem(std::move(item), columns);
    }
    for (int i = 0; i < Count(); ++i) {
        const bool needs = ArchivaceItem(i).NeedsBackup(interval);
        SetChecked(i, needs);
        if (needs)
            cklbZaloha->topLevelItem(i)->setForeground(2, QColor(Qt::red));
    }
    RememberChecks();
    cbZipName->setEditText(GetDefaultZipName());
    m_autoName = true;
    meUserComment->setPlainText(BackupNotePlaceholder());
    meUserComment->selectAll();
    Refresh();
    if (m_allFirmySetting) {
        fckVsechnyFirmy->setChecked(true);
        RememberChecks();
        SetAllFirmyChecked(true);
        ItemCheckChanged();
    }
}

QString TfmZalArchivace::ItemColumn(const TArchivaceItem &item, int column) const
{
    if (column == 1)
        return item.IsFirma() && item.KdyPouziti.isValid() ? DateText(item.KdyPouziti) : QString();
    return item.KdyZaloha.isValid() ? DateText(item.KdyZaloha) : QStringLiteral("nezálohováno");
}

bool TfmZalArchivace::IsSeparateFiles() const
{
    if (!ckSamostatneSoubory || !ckSamostatneSoubory->isChecked())
        return false;
    return CheckedFirmaCount() > 1 || (CheckedFirmaCount() >= 1 && CheckedProgramCount() >= 1);
}

QString TfmZalArchivace::GetDefaultZipName() const
{
    QString folder;
    if (TfmMain *main = MainForm())
        folder = main->Settings().DirZaloh;
    if (folder.isEmpty())
        folder = GetBackupDir();
    const QDate today = QDate::currentDate();
    if (IsSeparateFiles())
        return JoinPath(folder, SeparateFilesPattern(today));
    TBackupSelection selection;
    for (int i = 0; i < Count(); ++i) {
        if (Item(i).IsFirma())
            ++selection.FirmaCount;
        if (!IsChecked(i))
            continue;
        if (Item(i).IsFirma())
            selection.Firmy << Item(i).Caption;
        else
            selection.Kinds << Item(i).Kind;
    }
    return JoinPath(folder, BackupFileName(today, BackupLabel(selection, PrgParam().GetSubjectKind())));
}

void TfmZalArchivace::ApplyAutoZipName()
{
    QString folder = FolderPart(cbZipName->currentText());
    if (folder.isEmpty())
        folder = FolderPart(GetDefaultZipName());
    const QSignalBlocker block(cbZipName);
    cbZipName->setEditText(folder + FilePart(GetDefaultZipName()));
    m_autoName = true;
}

void TfmZalArchivace::Refresh()
{
    TfmAbsZalohy::Refresh();
    if (!bibDalsi || !btOznacitVse)
        return;
    bibDalsi->setEnabled(AnyChecked() && (IsSeparateFiles() || IsValidFileName(FilePart(cbZipName->currentText()))));
    btOznacitVse->setText(AllChecked() ? QStringLiteral("Zrušit v&še") : QStringLiteral("Označit v&še"));
    QStringList captions;
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(i))
            captions << Item(i).Caption;
    meZipComment->setPlainText(
        MakeBackupComment(QString(), captions).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfmZalArchivace::ItemCheckChanged()
{
    if (IsKindChecked(BackupKind::Uzivatele)) {
        if (!m_recommended && (!AllFirmyChecked() || IsSeparateFiles()))
            OfferRecommendation();
        m_recommended = true;
    } else {
        m_recommended = false;
    }
    if (m_autoName || IsSeparateFiles())
        ApplyAutoZipName();
    Refresh();
}

bool TfmZalArchivace::OfferRecommendation()
{
    const int answer = ShowQuestionMsg(
        Caption(),
        QStringLiteral("Doporučujeme zálohovat společně všechny %1 a jejich seznam do jednoho souboru.\n\n"
                       "Chcete, aby program nastavil doporučené podmínky zálohování?")
            .arg(GetSubjectNounPlural(4)),
        MB_YESNO);
    if (answer != IDYES)
        return false;
    ckSamostatneSoubory->setChecked(false);
    SetAllFirmyChecked(true);
    return true;
}

void TfmZalArchivace::ZipNameChosen()
{
    if (!cbZipName)
        return;
    m_autoName = FilePart(cbZipName->currentText()).compare(FilePart(GetDefaultZipName()), Qt::CaseInsensitive) == 0;
}

void TfmZalArchivace::Browse()
{
    const QString chosen = Dialogs().SaveFileName(BrowseRequest());
    if (chosen.isEmpty())
        return;
    cbZipName->setEditText(chosen);
    if (IsSeparateFiles())
        ApplyAutoZipName();
    else
        AddNameToHistory(chosen);
}

void TfmZalArchivace::UpdateOptionControls()
{
    if (!ckBlocks)
        return;
    edFirstBlock->setEnabled(ckBlocks->isChecked());
    edNextBlock->setEnabled(ckBlocks->isChecked());
}

void TfmZalArchivace::SetBusy(bool on)
{
    m_busy = on;
    laArchiveFile->setVisible(on);
    pbZipping->setVisible(on);
    if (on)
        laArchiveFile->setText(QStringLiteral("Probíhá kontrola dat k zálohování"));
    for (QWidget *control :
         std::initializer_list<QWidget *>{cklbZaloha, cbZipName, btProchazet, meUserComment, meZipComment, tsDetaily,
                                          fckVsechnyFirmy, ckSamostatneSoubory, btOznacitVse})
        control->setEnabled(!on);
    bibDalsi->setVisible(!on);
    if (!on)
        pcZaloha->setCurrentWidget(tsObsah);
}

void TfmZalArchivace::OkClicked()
{
    if (m_busy)
        return;
    if (IsKindChecked(BackupKind::Uzivatele) && !(AllFirmyChecked() && !IsSeparateFiles()) && OfferRecommendation()) {
        if (m_autoName || IsSeparateFiles())
            ApplyAutoZipName();
        Refresh();
        return;
    }
    SetBusy(true);
    m_cancel = false;
    const int openId = IsFirmaOpen() ? CurrentFirma()->Id() : -1;
    if (openId >= 0)
        CloseFirma();
    AddNameToHistory(cbZipName->currentText());

    TBackupOptions options;
    options.PackLevel = 10 - tbPackLevel->value();
    options.Blocks = ckBlocks->isChecked();
    options.FirstBlock = qint64(edFirstBlock->text().trimmed().toLongLong()) * 1024;
    options.NextBlock = qint64(edNextBlock->text().trimmed().toLongLong()) * 1024;
    options.VcetneIndexu = ckVcetneIndexu->isChecked();
    options.Note = meUserComment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    options.Caption = Caption();
    options.SeparateFiles = ckSamostatneSoubory->isChecked();
    options.SeparateFilesCaption = ckSamostatneSoubory->text();
    options.IndexesCaption = ckVcetneIndexu->text();
    options.SettingsTabCaption = pcZaloha->tabText(pcZaloha->indexOf(tsDetaily));

    QList<TArchivaceItem *> checked;
    std::vector<QDateTime> lastBackup;
    for (int i = 0; i < Count(); ++i) {
        lastBackup.push_back(ArchivaceItem(i).KdyZaloha);
        if (IsChecked(i))
            checked << &ArchivaceItem(i);
    }
    TBackupRun run(options, [this](const QString &status, int position, int maximum) {
        if (!status.isEmpty())
            laArchiveFile->setText(status);
        if (maximum > 0) {
            pbZipping->setMaximum(maximum);
            pbZipping->setValue(position);
        }
        ProcessMessages();
        return !m_cancel;
    });
    // The user settings go into the archive as they are now, the main window's among them.
    if (TfmMain *main = MainForm(); main && IsKindChecked(BackupKind::Nastaveni))
        main->SaveSettingsNow();
    TBackupResult result;
    bool closedData = false;
    try {
        dmG().CloseAllDataSets();
        closedData = true;
    } catch (const Exception &) {
    }
    result = run.Run(checked, Count(), IsSeparateFiles(), cbZipName->currentText());
    if (closedData)
        dmG().ReopenDataSets();
    bibStorno->setEnabled(false);
    if (openId >= 0)
        OpenFirmaById(openId, false);
    if (result.Success) {
        ShowInfoMsg(Caption(), QStringLiteral("Záloha byla vytvořena."));
        m_busy = false;
        Close();
        return;
    }
    if (result.Planned > result.Written)
        ShowWarningMsg(
            Caption(),
            QStringLiteral("Záloha nebyla dokončena.\n\nMělo být vytvořeno: %1 zálohy.\nBylo vytvořeno: %2 zálohy.")
                .arg(FileCountText(result.Planned), FileCountText(result.Written)));
    // Written items are stamped; their lines show the new time and are no longer checked.
    for (int i = 0; i < Count(); ++i) {
        cklbZaloha->topLevelItem(i)->setText(2, ItemColumn(ArchivaceItem(i), 2));
        if (ArchivaceItem(i).KdyZaloha != lastBackup[size_t(i)])
            SetChecked(i, false);
    }
    SetBusy(false);
    bibStorno->setEnabled(true);
    Refresh();
}

void TfmZalArchivace::StornoClicked()
{
    if (m_busy) {
        m_cancel = true;
        return;
    }
    Close();
}

void TfmZalArchivace::OnCloseQuery(bool &canClose)
{
    if (m_busy) {
        m_cancel = true;
        canClose = false;
    }
}
