#include "app/backup/QFAbsZalohy.h"

#include "data/SubjectNouns.h"
#include "data/backup/ZalohaItems.h"
#include "lib/util/FileNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmAbsZalohy::TfmAbsZalohy(QWidget *parent)
    : TfmAbs(parent)
{}

TfmAbsZalohy::~TfmAbsZalohy() = default;

void TfmAbsZalohy::CreateControls()
{
    auto *layout = new QVBoxLayout(ClientArea());

    paZipName = new QWidget(ClientArea());
    paZipName->setObjectName(QStringLiteral("paZipName"));
    auto *nameLayout = new QVBoxLayout(paZipName);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    laZipName = new QLabel(QStringLiteral("U&místění zálohy"), paZipName);
    nameLayout->addWidget(laZipName);
    paZipNameRow = new QHBoxLayout;
    cbZipName = new QComboBox(paZipName);
    cbZipName->setObjectName(QStringLiteral("cbZipName"));
    cbZipName->setEditable(true);
    cbZipName->setInsertPolicy(QComboBox::NoInsert);
    cbZipName->setMinimumWidth(380);
    laZipName->setBuddy(cbZipName);
    btProchazet = new QPushButton(QStringLiteral("&Procházet ..."), paZipName);
    btProchazet->setObjectName(QStringLiteral("btProchazet"));
    btProchazet->setToolTip(QStringLiteral("Otevřít dialog pro výběr souboru se zálohou"));
    paZipNameRow->addWidget(cbZipName, 1);
    paZipNameRow->addWidget(btProchazet);
    nameLayout->addLayout(paZipNameRow);
    layout->addWidget(paZipName);

    pcZaloha = new QTabWidget(ClientArea());
    pcZaloha->setObjectName(QStringLiteral("pcZaloha"));
    tsObsah = new QWidget(pcZaloha);
    tsObsah->setObjectName(QStringLiteral("tsObsah"));
    auto *obsah = new QVBoxLayout(tsObsah);
    cklbZaloha = new QTreeWidget(tsObsah);
    cklbZaloha->setObjectName(QStringLiteral("cklbZaloha"));
    cklbZaloha->setRootIsDecorated(false);
    cklbZaloha->setHeaderLabels({QStringLiteral("Název")});
    cklbZaloha->setMinimumHeight(220);
    obsah->addWidget(cklbZaloha, 1);
    fckVsechnyFirmy = new QCheckBox(QStringLiteral("vš&echny %s"), tsObsah);
    fckVsechnyFirmy->setObjectName(QStringLiteral("fckVsechnyFirmy"));
    obsah->addWidget(fckVsechnyFirmy);
    pcZaloha->addTab(tsObsah, QStringLiteral("O&bsah"));
    tsInfo = new QWidget(pcZaloha);
    tsInfo->setObjectName(QStringLiteral("tsInfo"));
    auto *info = new QVBoxLayout(tsInfo);
    meZipComment = new QPlainTextEdit(tsInfo);
    meZipComment->setObjectName(QStringLiteral("meZipComment"));
    meZipComment->setReadOnly(true);
    info->addWidget(meZipComment);
    pcZaloha->addTab(tsInfo, QStringLiteral("&Informace"));
    layout->addWidget(pcZaloha, 1);

    paButtons = new QWidget(ClientArea());
    auto *buttons = new QHBoxLayout(paButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    laArchiveFile = new QLabel(paButtons);
    laArchiveFile->setObjectName(QStringLiteral("laArchiveFile"));
    laArchiveFile->hide();
    pbZipping = new QProgressBar(paButtons);
    pbZipping->setObjectName(QStringLiteral("pbZipping"));
    pbZipping->setRange(0, 100);
    pbZipping->hide();
    bibDalsi = new QPushButton(QStringLiteral("&OK"), paButtons);
    bibDalsi->setObjectName(QStringLiteral("bibDalsi"));
    bibDalsi->setDefault(true);
    bibStorno = new QPushButton(QStringLiteral("&Storno"), paButtons);
    bibStorno->setObjectName(QStringLiteral("bibStorno"));
    buttons->addWidget(laArchiveFile, 1);
    buttons->addWidget(pbZipping, 1);
    buttons->addStretch();
    buttons->addWidget(bibDalsi);
    buttons->addWidget(bibStorno);
    layout->addWidget(paButtons);

    connect(cklbZaloha, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0 && !m_guard)
            ItemCheckChanged();
    });
    connect(fckVsechnyFirmy, &QCheckBox::clicked, this, [this](bool on) { AllFirmyClicked(on); });
    connect(cbZipName, qOverload<int>(&QComboBox::activated), this, [this](int index) { HistoryPicked(index); });
    connect(cbZipName, &QComboBox::editTextChanged, this, [this] { ZipNameChosen(); });
    connect(bibDalsi, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(bibStorno, &QPushButton::clicked, this, [this] { StornoClicked(); });
}

void TfmAbsZalohy::FormCreate()
{
    CreateControls();
    m_history.SetOnlyExistingFiles(true);
    m_history.Load();
    pcZaloha->setCurrentWidget(tsObsah);
    TfmAbs::FormCreate();
    Start();
}

void TfmAbsZalohy::OnDestroy()
{
    m_history.Save();
    TfmAbs::OnDestroy();
    ClearItems();
}

void TfmAbsZalohy::Start()
{
    fckVsechnyFirmy->setText(QStringLiteral("vš&echny %1").arg(GetSubjectNounPlural(4)));
    fckVsechnyFirmy->setToolTip(QStringLiteral("Označí/zruší označení všech %1.").arg(GetSubjectNounPlural(2)));
    Refresh();
    LoadHistoryList();
}

void TfmAbsZalohy::Refresh()
{
    SyncAllFirmyBox();
}

void TfmAbsZalohy::LoadHistoryList()
{
    const QString text = cbZipName->currentText();
    const QSignalBlocker block(cbZipName);
    cbZipName->clear();
    cbZipName->addItems(m_history.History());
    cbZipName->setEditText(text);
}

void TfmAbsZalohy::AddNameToHistory(const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    m_history.SetValue(name);
    m_history.AddToHistory(name);
    LoadHistoryList();
}

void TfmAbsZalohy::HistoryPicked(int index)
{
    if (index <= 0)
        return;
    const QString name = cbZipName->itemText(index);
    m_history.AddToHistory(name);
    LoadHistoryList();
    cbZipName->setEditText(name);
    ZipNameChosen();
}

FileDialogRequest TfmAbsZalohy::BrowseRequest() const
{
    const QString text = QDir::fromNativeSeparators(cbZipName->currentText());
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    FileDialogRequest request;
    request.Caption = Caption();
    request.Directory = slash < 0 ? QString() : text.left(slash + 1);
    request.FileName = RemoveInvalidFileChars(text.mid(slash + 1));
    request.Filter = QStringLiteral("Zip soubory (*.zip);;Dělené zip soubory (*.0\?\?);;Všechny soubory (*)");
    return request;
}

void TfmAbsZalohy::ProcessMessages()
{
    QApplication::processEvents();
}

void TfmAbsZalohy::ClearItems()
{
    m_guard = true;
    if (cklbZaloha)
        cklbZaloha->clear();
    m_guard = false;
    m_items.clear();
    m_rememberedChecks.clear();
}

void TfmAbsZalohy::AddItem(std::unique_ptr<TZalohaItem> item, const QStringList &columns)
{
    m_guard = true;
    auto *line = new QTreeWidgetItem(cklbZaloha, columns.isEmpty() ? QStringList{item->Caption} : columns);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(0, Qt::Unchecked);
    if (item->IsProgramData())
        line->setForeground(0, QColor(Qt::darkBlue));
    m_guard = false;
    m_items.push_back(std::move(item));
}

bool TfmAbsZalohy::IsChecked(int index) const
{
    return cklbZaloha->topLevelItem(index)->checkState(0) == Qt::Checked;
}

void TfmAbsZalohy::SetChecked(int index, bool on)
{
    m_guard = true;
    cklbZaloha->topLevelItem(index)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_guard = false;
}

int TfmAbsZalohy::CheckFirmaById(int id)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsFirmaId(id)) {
            SetChecked(i, true);
            return i;
        }
    return -1;
}

int TfmAbsZalohy::CheckFirmaByOznaceni(const QString &text)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsFirma() && Item(i).Caption == text) {
            SetChecked(i, true);
            return i;
        }
    return -1;
}

void TfmAbsZalohy::SetKindChecked(int code, bool on)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsKind(code))
            SetChecked(i, on);
}

bool TfmAbsZalohy::IsKindChecked(int code) const
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsKind(code) && IsChecked(i))
            return true;
    return false;
}

int TfmAbsZalohy::CheckedFirmaCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Item(i).IsFirma() && IsChecked(i) ? 1 : 0;
    return count;
}

int TfmAbsZalohy::CheckedProgramCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Item(i).IsProgramData() && IsChecked(i) ? 1 : 0;
    return count;
}

void TfmAbsZalohy::SetAllChecked(bool on)
{
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, on);
}

void TfmAbsZalohy::SetAllFirmyChecked(bool on)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsFirma())
            SetChecked(i, on);
}

bool TfmAbsZalohy::AllChecked() const
{
    for (int i = 0; i < Count(); ++i)
        if (!IsChecked(i))
            return false;
    return true;
}

bool TfmAbsZalohy::AnyChecked() const
{
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(i))
            return true;
    return false;
}

bool TfmAbsZalohy::AnyFirmaChecked() const
{
    return CheckedFirmaCount() > 0;
}

bool TfmAbsZalohy::AllFirmyChecked() const
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsFirma() && !IsChecked(i))
            return false;
    return true;
}

bool TfmAbsZalohy::AllProgramChecked() const
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).IsProgramData() && !IsChecked(i))
            return false;
    return true;
}

bool TfmAbsZalohy::SingleCheckedFirma(int &index) const
{
    index = -1;
    int checked = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(i)) {
            if (Item(i).IsProgramData())
                return false;
            ++checked;
            index = i;
        }
    return checked == 1;
}

bool TfmAbsZalohy::SingleCheckedProgram(int &index) const
{
    index = -1;
    int checked = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(i) && Item(i).IsProgramData()) {
            ++checked;
            index = i;
        }
    return checked == 1;
}

bool TfmAbsZalohy::OnlyFirmyChecked() const
{
    return CheckedFirmaCount() > 0 && CheckedProgramCount() == 0;
}

bool TfmAbsZalohy::OnlyProgramChecked() const
{
    return CheckedProgramCount() > 0 && CheckedFirmaCount() == 0;
}

void TfmAbsZalohy::SyncAllFirmyBox()
{
    m_guard = true;
    fckVsechnyFirmy->setChecked(AllFirmyChecked());
    m_guard = false;
}

void TfmAbsZalohy::RememberChecks()
{
    m_rememberedChecks.assign(size_t(Count()), false);
    for (int i = 0; i < Count(); ++i)
        m_rememberedChecks[size_t(i)] = IsChecked(i);
}

void TfmAbsZalohy::AllFirmyClicked(bool on)
{
    if (m_guard)
        return;
    if (on) {
        RememberChecks();
        SetAllFirmyChecked(true);
    } else {
        for (int i = 0; i < Count(); ++i)
            if (Item(i).IsFirma())
                SetChecked(i, i < int(m_rememberedChecks.size()) && m_rememberedChecks[size_t(i)]);
    }
    ItemCheckChanged();
}
