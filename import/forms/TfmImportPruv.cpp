#include "import/forms/TfmImportPruv.h"

#include "import/forms/RememberedFolders.h"
#include "import/forms/VuvoRuns.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoLayouts.h"

#include "office/forms/TfmKTiskopisy.h"

#include "app/FirmaSwitch.h"
#include "app/company/TfmFirmy.h"
#include "app/QFMain.h"
#include "app/dataforms/QFUlozJako.h"
#include "app/dialogs/TfmShowRTF.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}

// The folders under Start that hold an installation of the kind (their program data folder, or the old
// program beside it), in the order met.
QStringList findInstallations(TOldInstallation kind, const QString &start, bool &anyFound)
{
    QStringList found;
    anyFound = false;
    QDirIterator it(start, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = entry.fileName();
        bool marker = false;
        switch (kind) {
        case TOldInstallation::Tovrel2005:
            marker = (entry.isDir() && name.compare(QLatin1String("DATAPRG"), Qt::CaseInsensitive) == 0) ||
                     (entry.isFile() && name.compare(QLatin1String("Tovrel2005.exe"), Qt::CaseInsensitive) == 0);
            break;
        case TOldInstallation::TovrelDos:
            marker = entry.isFile() && name.compare(QLatin1String("t.rdb"), Qt::CaseInsensitive) == 0;
            break;
        case TOldInstallation::Vexo:
            marker = entry.isFile() && name.startsWith(QLatin1String("vexo"), Qt::CaseInsensitive) &&
                     name.endsWith(QLatin1String(".rdb"), Qt::CaseInsensitive);
            break;
        case TOldInstallation::Tovrel2000:
            break;
        }
        if (!marker)
            continue;
        anyFound = true;
        const QString folder = AddBackslash(entry.absolutePath());
        if (IsOldInstallationDir(kind, folder) && !found.contains(folder))
            found << folder;
    }
    return found;
}

} // namespace

TfmImportPruv::TfmImportPruv(QWidget *parent)
    : TfmAbsPruv(parent)
    , m_dirTovrel2005(std::make_unique<TParDirTovrel71xJUPULRoot>())
    , m_dirTovrel2000(std::make_unique<TParDirTovrel2K21xJUDULRoot>())
    , m_dirDos(std::make_unique<TParDirTovrelDosLRoot>())
    , m_dirVexo(std::make_unique<TParDirVexoLRoot>())
{
    setObjectName(QStringLiteral("fmImportPruv"));
    SetBaseCaption(QStringLiteral("Průvodce převodem dat"));
    SetCaption(BaseCaption());
    for (TQParametrHist *p : {m_dirTovrel2005.get(), m_dirTovrel2000.get(), m_dirDos.get(), m_dirVexo.get()})
        p->SetOnlyExistingDirs(true);
    Layout.bibStorno->setToolTip(QStringLiteral("Zavře průvodce importem."));
    createControls();
    resize(640, 460);
}

TfmImportPruv::~TfmImportPruv() = default;

void TfmImportPruv::freeCatalogues()
{
    m_dosCatalog.reset();
    m_vexoCatalog.reset();
    m_layouts.reset();
}

// The catalogue of the installation and the layouts of the old files; false, after saying why, when either
// cannot be opened.
bool TfmImportPruv::openOldFormat()
{
    freeCatalogues();
    TVuvoCatalog *catalog = nullptr;
    if (m_kind == TOldInstallation::TovrelDos) {
        m_dosCatalog = std::make_unique<TTovrel5xCatalog>(m_root, 13);
        catalog = m_dosCatalog.get();
    } else {
        for (int year = 1998; year <= 2006 && !m_vexoCatalog; ++year)
            if (IsVexoYearDir(m_root, year))
                m_vexoCatalog = std::make_unique<TVexoCatalog>(m_root, year);
        catalog = m_vexoCatalog.get();
    }
    if (catalog)
        catalog->SetActive(true);
    if (!catalog || !catalog->Active()) {
        ShowErrorMsg(BaseCaption(), QStringLiteral("Nelze otevřít %1.")
                                        .arg(QDir::toNativeSeparators(catalog ? catalog->FileName() : m_root)));
        freeCatalogues();
        return false;
    }
    // the layout tables are opened only for this: their rows are read whole and they are closed again
    m_layouts = std::make_unique<TVuvoLayouts>();
    TFTable &tables = *dmG().taIeTables, &fields = *dmG().taIeFields;
    bool read = false;
    try {
        const bool tablesOpen = tables.Active(), fieldsOpen = fields.Active();
        tables.Open();
        fields.Open();
        read = tables.Database() &&
               TVuvoLayouts::OpenIeTables(*tables.Database(), GetSqlTableName(tables), GetSqlTableName(fields), *m_layouts);
        if (!tablesOpen)
            tables.Close();
        if (!fieldsOpen)
            fields.Close();
    } catch (const Exception &) {
        read = false;
    }
    if (!read) {
        ShowErrorMsg(BaseCaption(), QStringLiteral("Nelze otevřít tabulky s popisem struktur."));
        freeCatalogues();
        return false;
    }
    return true;
}

QString TfmImportPruv::GetSourceLabel(TOldInstallation kind)
{
    switch (kind) {
    case TOldInstallation::Tovrel2005:
        return QStringLiteral("Tovrel 2005 - jednoduché a podvojné účetnictví v.7.1");
    case TOldInstallation::Tovrel2000:
        return QStringLiteral("Tovrel 2000 - jednoduché a domácí účetnictví v.2.1");
    case TOldInstallation::TovrelDos:
        return QStringLiteral("Tovrel 13");
    case TOldInstallation::Vexo:
        return QStringLiteral("Věxo 2000 - 2006");
    }
    return {};
}

void TfmImportPruv::createControls()
{
    auto *area = static_cast<QVBoxLayout *>(Layout.paMain->layout());
    Notebook = named(new QStackedWidget(Layout.paMain), "Notebook");
    area->addWidget(Notebook);
    Notebook->addWidget(createFolderPage());
    Notebook->addWidget(createFirmsPage());
}

QWidget *TfmImportPruv::createFolderPage()
{
    auto *page = named(new QWidget(Notebook), "VyberSlozky");
    auto *grid = new QGridLayout(page);
    laVyberteSlozku = named(new QLabel(page), "laVyberteSlozku");
    cbDirLRoot = named(new QComboBox(page), "cbDirLRoot");
    cbDirLRoot->setEditable(true);
    cbDirLRoot->setToolTip(QStringLiteral("Umístění programu, ze kterého se má provést import."));
    laVyberteSlozku->setBuddy(cbDirLRoot);
    btProchazet = named(new QPushButton(QStringLiteral("&Procházet ..."), page), "btProchazet");
    btVyhledat = named(new QPushButton(QStringLiteral("&Vyhledat"), page), "btVyhledat");
    auto *laNalezene = new QLabel(QStringLiteral("&Nalezené instalace"), page);
    lbLRootDirs = named(new QListWidget(page), "lbLRootDirs");
    laNalezene->setBuddy(lbLRootDirs);
    grid->addWidget(laVyberteSlozku, 0, 0, 1, 3);
    grid->addWidget(cbDirLRoot, 1, 0);
    grid->addWidget(btProchazet, 1, 1);
    grid->addWidget(btVyhledat, 1, 2);
    grid->addWidget(laNalezene, 2, 0, 1, 3);
    grid->addWidget(lbLRootDirs, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);

    connect(cbDirLRoot, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(btProchazet, &QPushButton::clicked, this, [this] {
        const QString folder =
            Dialogs().FolderName(withoutAmpersands(laVyberteSlozku->text()), cbDirLRoot->currentText());
        if (!folder.isEmpty())
            SetRootDir(folder);
        UpdateButtons();
        raise();
        activateWindow();
    });
    connect(btVyhledat, &QPushButton::clicked, this, [this] { Search(); });
    const auto takeFound = [this] {
        if (QListWidgetItem *item = lbLRootDirs->currentItem()) {
            SetRootDir(item->text());
            UpdateButtons();
        }
    };
    connect(lbLRootDirs, &QListWidget::itemDoubleClicked, this, takeFound);
    connect(lbLRootDirs, &QListWidget::itemActivated, this, takeFound);
    return page;
}

QWidget *TfmImportPruv::createFirmsPage()
{
    auto *page = named(new QWidget(Notebook), "VyberFirmy");
    auto *box = new QVBoxLayout(page);
    laVyberteFirmu = named(new QLabel(page), "laVyberteFirmu");
    clbFirmy = named(new QTreeWidget(page), "clbFirmy");
    clbFirmy->setColumnCount(2);
    clbFirmy->setHeaderLabels({QStringLiteral("Adresář"), QStringLiteral("Název")});
    clbFirmy->setRootIsDecorated(false);
    clbFirmy->header()->resizeSection(0, 150);
    clbFirmy->header()->setStretchLastSection(true);
    laVyberteFirmu->setBuddy(clbFirmy);
    fckVsechnyFirmy = named(new QCheckBox(page), "fckVsechnyFirmy");
    fckVsechnyFirmy->setChecked(true);
    fckJenNeuhrazenePZ =
        named(new QCheckBox(QStringLiteral("převést jen neuhrazené &pohledávky, závazky a seznamy"), page),
              "fckJenNeuhrazenePZ");
    fckJenNeuhrazenePZ->setToolTip(QStringLiteral("Převede jen neuhrazené pohledávky a závazky, \r\nv opačném případě "
                                                  "převede i záznamy účetního deníku."));
    fckJenNeuhrazenePZ->setChecked(true);
    fckDosPrgOdstranitLomitka = named(
        new QCheckBox(QStringLiteral("&odstranit lomítko z označení dokladů"), page), "fckDosPrgOdstranitLomitka");
    fckDosPrgOdstranitLomitka->setToolTip(QStringLiteral("Při převodu odstraní lomítko v označení dokladů."));
    fckDosPrgOdstranitLomitka->setChecked(true);
    fckNastaveniProgramu = named(new QCheckBox(QStringLiteral("př&evést i nastavení programu a Kalendář"), page),
                                 "fckNastaveniProgramu");
    fckNastaveniProgramu->setToolTip(QStringLiteral("Převede Kalendář a informace z 'Nastavení programu'."));
    fckUdrzba =
        named(new QCheckBox(QStringLiteral("po pře&vodu firmy spustit údržbu dat"), page), "fckUdrzba");
    fckUdrzba->setToolTip(QStringLiteral("Při převodu firmy spouštět údržbu dat."));
    fckUdrzba->setChecked(true);
    paProgress = named(new QFrame(page), "paProgress");
    auto *progress = new QGridLayout(paProgress);
    progress->setContentsMargins(0, 0, 0, 0);
    laPrsSubjekt = named(new QLabel(QStringLiteral("Firma"), paProgress), "laPrsSubjekt");
    laPrsModul = named(new QLabel(QStringLiteral("Modul"), paProgress), "laPrsModul");
    pbModuly = named(new QProgressBar(paProgress), "pbModuly");
    pbTable = named(new QProgressBar(paProgress), "pbTable");
    progress->addWidget(laPrsSubjekt, 0, 0);
    progress->addWidget(laPrsModul, 1, 0);
    progress->addWidget(pbModuly, 2, 0);
    progress->addWidget(pbTable, 3, 0);
    box->addWidget(laVyberteFirmu);
    box->addWidget(clbFirmy, 1);
    for (QCheckBox *check : {fckVsechnyFirmy, fckJenNeuhrazenePZ, fckDosPrgOdstranitLomitka, fckNastaveniProgramu,
                             fckUdrzba})
        box->addWidget(check);
    box->addWidget(paProgress);
    paProgress->hide();

    connect(clbFirmy, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (m_syncing)
            return;
        item->setData(0, Qt::UserRole, item->checkState(0) == Qt::Checked ? 1 : 0);
        UpdateButtons();
    });
    connect(fckVsechnyFirmy, &QCheckBox::clicked, this, [this] { allBoxClicked(); });
    connect(fckNastaveniProgramu, &QCheckBox::clicked, this, [this] { UpdateButtons(); });
    return page;
}

void TfmImportPruv::Init(TOldInstallation kind)
{
    m_kind = kind;
    laVyberteSlozku->setText(QStringLiteral("Vy&berte složku s programem %1").arg(GetSourceLabel(kind)));
    laVyberteFirmu->setText(QStringLiteral("&Vyberte %1 nebo %2 pro převod").arg(GetSubjectNoun(4), GetSubjectNounPlural(4)));
    fckVsechnyFirmy->setText(QStringLiteral("&převést všechny %1").arg(GetSubjectNounPlural(4)));
    fckVsechnyFirmy->setToolTip(QStringLiteral("Označí/zruší označení všech %1 pro převod.").arg(GetSubjectNounPlural(2)));
    LoadSettings();
    fillRootDirCombo();
    SetLastPage(1);
    m_page = 0;
    setUpFolderPage();
    ShowPage();
    UpdateButtons();
}

TQParametrHist &TfmImportPruv::remembered() const
{
    switch (m_kind) {
    case TOldInstallation::Tovrel2005:
        return *m_dirTovrel2005;
    case TOldInstallation::Tovrel2000:
        return *m_dirTovrel2000;
    case TOldInstallation::TovrelDos:
        return *m_dirDos;
    case TOldInstallation::Vexo:
        break;
    }
    return *m_dirVexo;
}

void TfmImportPruv::LoadFromIni(TExIniFile &ini)
{
    TfmAbsPruv::LoadFromIni(ini);
    fckDosPrgOdstranitLomitka->setChecked(ini.ReadBool(GetIniSection(), QStringLiteral("fckDosPrgOdstranitLomitka"), true));
    fckJenNeuhrazenePZ->setChecked(ini.ReadBool(GetIniSection(), QStringLiteral("fckJenNeuhrazenePZ"), true));
    for (TQParametrHist *p : {m_dirTovrel2005.get(), m_dirDos.get(), m_dirVexo.get()})
        p->LoadFromIni(ini);
}

void TfmImportPruv::SaveToIni(TExIniFile &ini)
{
    TfmAbsPruv::SaveToIni(ini);
    ini.WriteBool(GetIniSection(), QStringLiteral("fckDosPrgOdstranitLomitka"), fckDosPrgOdstranitLomitka->isChecked());
    ini.WriteBool(GetIniSection(), QStringLiteral("fckJenNeuhrazenePZ"), fckJenNeuhrazenePZ->isChecked());
    for (TQParametrHist *p : {m_dirTovrel2005.get(), m_dirDos.get(), m_dirVexo.get()})
        p->SaveToIni(ini);
}

void TfmImportPruv::fillRootDirCombo()
{
    const QSignalBlocker block(cbDirLRoot);
    cbDirLRoot->clear();
    cbDirLRoot->addItems(remembered().History());
    if (cbDirLRoot->count() > 0)
        cbDirLRoot->setCurrentIndex(0);
}

void TfmImportPruv::SetRootDir(const QString &folder)
{
    const QString dir = AddBackslash(folder);
    remembered().SetValue(dir);
    fillRootDirCombo();
    cbDirLRoot->setCurrentText(dir);
}

bool TfmImportPruv::folderPasses() const
{
    return IsOldInstallationDir(m_kind, cbDirLRoot->currentText().trimmed());
}

void TfmImportPruv::setUpFolderPage()
{
    SetNextCaption(false);
    const QString value = remembered().GetValue().toString();
    if (IsOldInstallationDir(m_kind, value))
        cbDirLRoot->setCurrentText(value);
    else if (m_kind == TOldInstallation::Vexo)
        cbDirLRoot->setCurrentText(QString());
}

void TfmImportPruv::Search()
{
    QString start = AddBackslash(cbDirLRoot->currentText().trimmed());
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        const QString home = AddBackslash(QDir::homePath());
        if (ShowQuestionMsg(BaseCaption(),
                            QStringLiteral("Není zadána existující složka nebo disk pro vyhledání programu.\nMůžete ji "
                                           "zadat v políčku 'Vyberte složku'.\n\nChcete nyní provést vyhledání v %1 ?")
                                .arg(QDir::toNativeSeparators(home)),
                            MB_YESNO) != IDYES)
            return;
        start = home;
    }
    lbLRootDirs->clear();
    lbLRootDirs->addItem(QStringLiteral("Probíhá hledání v") + u' ' + QDir::toNativeSeparators(start));
    processMessages();
    bool anyFound = false;
    QStringList found;
    {
        HourglassScope hourglass;
        found = findInstallations(m_kind, start, anyFound);
    }
    lbLRootDirs->clear();
    if (!anyFound) {
        ShowInfoMsg(BaseCaption(), QStringLiteral("Program %1\nnebyl v %2 nalezen.")
                                   .arg(GetSourceLabel(m_kind), QDir::toNativeSeparators(start)));
        return;
    }
    lbLRootDirs->addItems(found);
}

void TfmImportPruv::ShowPage()
{
    Notebook->setCurrentIndex(m_page);
}

void TfmImportPruv::UpdateButtons()
{
    if (m_running)
        return;
    Layout.bibZpet->setEnabled(m_page > 0);
    if (m_page == 0) {
        Layout.bibDalsi->setEnabled(folderPasses());
        return;
    }
    syncAllBox();
    bool any = fckNastaveniProgramu->isChecked() && m_kind == TOldInstallation::Tovrel2005;
    for (int i = 0; i < clbFirmy->topLevelItemCount(); ++i)
        any = any || clbFirmy->topLevelItem(i)->checkState(0) == Qt::Checked;
    Layout.bibDalsi->setEnabled(any);
}

void TfmImportPruv::syncAllBox()
{
    bool all = true;
    for (int i = 0; i < clbFirmy->topLevelItemCount(); ++i)
        all = all && clbFirmy->topLevelItem(i)->checkState(0) == Qt::Checked;
    m_syncing = true;
    fckVsechnyFirmy->setChecked(all);
    m_syncing = false;
}

void TfmImportPruv::allBoxClicked()
{
    if (m_syncing)
        return;
    m_syncing = true;
    for (int i = 0; i < clbFirmy->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = clbFirmy->topLevelItem(i);
        if (fckVsechnyFirmy->isChecked()) {
            item->setData(0, Qt::UserRole, item->checkState(0) == Qt::Checked ? 1 : 0);
            item->setCheckState(0, Qt::Checked);
        } else {
            item->setCheckState(0, item->data(0, Qt::UserRole).toInt() ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_syncing = false;
    UpdateButtons();
}

bool TfmImportPruv::setUpFirmsPage()
{
    SetNextCaption(true);
    const bool tovrel2005 = m_kind == TOldInstallation::Tovrel2005;
    fckNastaveniProgramu->setChecked(tovrel2005);
    fckUdrzba->setChecked(tovrel2005);
    fckNastaveniProgramu->setVisible(tovrel2005);
    fckUdrzba->setVisible(tovrel2005);
    fckJenNeuhrazenePZ->setVisible(!tovrel2005);
    fckDosPrgOdstranitLomitka->setVisible(!tovrel2005);
    if (m_kind == TOldInstallation::TovrelDos)
        fckDosPrgOdstranitLomitka->setChecked(false);
    paProgress->hide();
    m_keys.clear();
    m_names.clear();
    m_syncing = true;
    clbFirmy->clear();
    m_syncing = false;
    if (m_kind == TOldInstallation::Tovrel2000)
        return true;
    if (!tovrel2005)
        return fillFirms();
    if (IsTovrel2005InUse(m_root)) {
        ShowErrorMsg(BaseCaption(), QStringLiteral("Import nelze provést.\n\nK datům %1 přistupuje ještě jiný program.\n"
                                               "Ukončete nejprve ostatní programy.")
                                    .arg(QDir::toNativeSeparators(m_root)));
        return false;
    }
    try {
        for (const QVariantMap &row : ReadTovrel2005Register(m_root)) {
            m_keys << row.value(QStringLiteral("Adresar")).toString().trimmed();
            m_names << row.value(QStringLiteral("Nazev")).toString().trimmed();
        }
    } catch (const Exception &e) {
        ShowErrorMsg(BaseCaption(), e.Message());
        return false;
    }
    return fillFirms();
}

bool TfmImportPruv::fillFirms()
{
    QStringList display = m_keys;
    if (m_kind != TOldInstallation::Tovrel2005) {
        try {
            const QList<TVuvoFirm> firms = m_kind == TOldInstallation::TovrelDos
                                               ? ReadTovrelDosFirms(m_root)
                                               : ReadVexoFirms(m_vexoCatalog->Version(), m_root);
            for (const TVuvoFirm &firm : firms) {
                m_keys << firm.Key;
                display << firm.Display;
                m_names << firm.Name;
            }
        } catch (const Exception &e) {
            ShowErrorMsg(BaseCaption(), e.Message());
            return false;
        }
    }
    if (m_keys.isEmpty() && m_kind != TOldInstallation::Vexo) {
        ShowInfoMsg(BaseCaption(), QStringLiteral("Instalace neobsahuje žádnou evidovanou firmu."));
        return false;
    }
    m_syncing = true;
    for (int i = 0; i < m_keys.size(); ++i) {
        auto *item = new QTreeWidgetItem(clbFirmy, {display[i], m_names[i]});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, 1);
    }
    m_syncing = false;
    if (clbFirmy->topLevelItemCount() > 0)
        clbFirmy->setCurrentItem(clbFirmy->topLevelItem(0));
    clbFirmy->setFocus();
    return true;
}

void TfmImportPruv::NextPage()
{
    if (m_page == 1) {
        finish();
        return;
    }
    Layout.bibZpet->setEnabled(false);
    m_root = AddBackslash(cbDirLRoot->currentText().trimmed());
    SetRootDir(m_root);
    if ((m_kind == TOldInstallation::TovrelDos || m_kind == TOldInstallation::Vexo) && !openOldFormat())
        return;
    m_page = 1;
    if (!setUpFirmsPage()) {
        m_page = 0;
        freeCatalogues();
        setUpFolderPage();
    }
}

void TfmImportPruv::PrevPage()
{
    if (m_running)
        return;
    m_page = 0;
    freeCatalogues();
    setUpFolderPage();
}

void TfmImportPruv::CancelPruv()
{
    if (!m_running || m_abort != 0) {
        if (!m_running)
            Close();
        return;
    }
    switch (ShowQuestionMsg(BaseCaption(),
                            QStringLiteral("Chcete ukončit převod všech dat?\n\nAno - ukončit převod všech dat,\nNe - "
                                           "ukončit pouze převod dat %1,\nStorno - pokračovat v převodu.")
                                .arg(QStringLiteral("firmy")),
                            MB_YESNOCANCEL)) {
    case IDYES:
        m_abort = 2;
        break;
    case IDNO:
        m_abort = 1;
        break;
    default:
        m_abort = 0;
        break;
    }
}

void TfmImportPruv::OnCloseQuery(bool &canClose)
{
    if (!m_running)
        return;
    canClose = false;
    CancelPruv();
}

void TfmImportPruv::beginRun()
{
    m_running = true;
    m_abort = 0;
    paProgress->show();
    for (QWidget *w : std::initializer_list<QWidget *>{clbFirmy, fckVsechnyFirmy, fckJenNeuhrazenePZ,
                                                       fckDosPrgOdstranitLomitka, fckNastaveniProgramu, fckUdrzba})
        w->setEnabled(false);
    Layout.bibDalsi->setEnabled(false);
    Layout.bibZpet->setEnabled(false);
}

void TfmImportPruv::endRun()
{
    m_running = false;
    for (QWidget *w : std::initializer_list<QWidget *>{clbFirmy, fckVsechnyFirmy, fckJenNeuhrazenePZ,
                                                       fckDosPrgOdstranitLomitka, fckNastaveniProgramu, fckUdrzba})
        w->setEnabled(true);
}

void TfmImportPruv::finish()
{
    QStringList keys, names;
    for (int i = 0; i < clbFirmy->topLevelItemCount(); ++i)
        if (clbFirmy->topLevelItem(i)->checkState(0) == Qt::Checked) {
            keys << m_keys.value(i);
            names << m_names.value(i);
        }
    const bool hadNone = DbFirmy().GetFirmaList(true, true, false, PrgParam().GetIdStanice()).isEmpty();
    CloseFirma();
    beginRun();
    TImportProtocol protocol;
    int id = -1;
    bool returned = false;
    {
        HourglassScope hourglass;
        try {
            const TVuvoRunOptions options{
                VuvoOptionWord(fckJenNeuhrazenePZ->isChecked(), fckDosPrgOdstranitLomitka->isChecked())};
            if (m_kind == TOldInstallation::TovrelDos && m_dosCatalog && m_layouts)
                id = RunTovrelDos(*m_dosCatalog, *m_layouts, m_root, keys, names, options, *this, protocol);
            else if (m_kind == TOldInstallation::Vexo && m_vexoCatalog && m_layouts)
                id = RunVexo(*m_vexoCatalog, *m_layouts, m_root, keys, names, options, *this, protocol);
            else if (m_kind == TOldInstallation::Tovrel2005)
                id = RunTovrel2005(m_root, keys, {fckUdrzba->isChecked(), fckNastaveniProgramu->isChecked()}, *this,
                                   protocol);
            returned = true;
        } catch (const Exception &e) {
            protocol << e.Message();
        }
    }
    if (id > 0)
        OpenFirmaById(id, true);
    endRun();
    if (returned)
        SetModalResult(mrOk);
    Layout.bibStorno->setEnabled(true);
    if (TfmMain *main = MainForm()) {
        if (hadNone && id > 0)
            main->ArrangeToolbars();
        main->UpdateAllMenus();
    }
    // the managers that list companies and stored forms show the new ones
    if (TfmFirmy *firmy = TfmFirmy::Instance())
        firmy->RefreshData();
    if (TfmKTiskopisy *tiskopisy = TfmKTiskopisy::Instance())
        tiskopisy->RefreshData();
    if (!protocol.isEmpty()) {
        protocol.prepend(QString());
        protocol.prepend(QStringLiteral("Protokol o importu dat"));
        ShowRtfText(QStringLiteral("Protokol o importu dat"), protocol.join(u'\n'));
    }
}

void TfmImportPruv::processMessages()
{
    ProcessMessages();
}

void TfmImportPruv::StartFirm(int index, int count, const QString &moduleText, const QString &firmText, int steps)
{
    if (!moduleText.isEmpty())
        laPrsModul->setText(moduleText);
    laPrsSubjekt->setText(count >= 2 ? firmText + QStringLiteral(", %1 z %2").arg(index + 1).arg(count) : firmText);
    pbModuly->setValue(0);
    pbTable->setValue(0);
    m_stepCounter = 0;
    m_steps = std::max(steps, 1);
    pbModuly->setMaximum(m_steps);
    processMessages();
    CheckAbort();
}

void TfmImportPruv::Step(const QString &caption, bool tableBar)
{
    if (m_stepCounter == 0) // the company's making used the bar for its own steps
        pbModuly->setMaximum(m_steps);
    if (!caption.isEmpty())
        laPrsModul->setText(caption);
    pbTable->setVisible(tableBar);
    pbTable->setValue(0);
    pbModuly->setValue(std::min(m_stepCounter, pbModuly->maximum()));
    ++m_stepCounter;
    processMessages();
    CheckAbort();
}

bool TfmImportPruv::Record(int position, int total)
{
    if (position == 0)
        pbTable->setMaximum(std::max(total, 1));
    const int every = std::max(1, pbTable->maximum() / 10);
    if (position % every == 0 || position >= total) {
        pbTable->setValue(std::min(position, pbTable->maximum()));
        processMessages();
    }
    return m_abort == 0;
}

void TfmImportPruv::CheckAbort()
{
    if (m_abort == 2)
        throw EAbortPrevodAll(QStringLiteral("Uživatel přerušil převod dat."));
    if (m_abort == 1)
        throw EAbortPrevodCurrent(QStringLiteral("Uživatel přerušil převod dat."));
}

bool TfmImportPruv::CreateProgress(int step, int position, const QString &, int total)
{
    if (step < 0) {
        if (position == 0)
            pbTable->setMaximum(std::max(total, 1));
        pbTable->setValue(std::min(position, pbTable->maximum()));
    } else {
        if (step == 0)
            pbModuly->setMaximum(std::max(total, 1));
        pbModuly->setValue(std::min(step, pbModuly->maximum()));
    }
    processMessages();
    return m_abort == 0;
}

QString TfmImportPruv::AskDesignation(const QString &proposal, const QStringList &used)
{
    QString answer = proposal;
    const bool ok = AskSaveFirmaAs(answer, used);
    // the run goes on in the wizard: it stays in front of the main window
    raise();
    activateWindow();
    return ok ? answer : QString();
}

bool RunImportPruv(TOldInstallation kind)
{
    if (TfmMain *main = MainForm()) {
        main->CloseDbForms();
        if (main->HasDbChild()) {
            ShowInfoMsg(QString(), QStringLiteral("Akci nelze provést, nejprve uzavřete všechny formuláře."));
            return false;
        }
    }
    FormPtr<TfmImportPruv> form = TForm::Create<TfmImportPruv>();
    form->Init(kind);
    const bool ok = form->ShowModal() == mrOk;
    form->SaveSettings();
    return ok;
}
