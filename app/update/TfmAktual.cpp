#include "app/update/TfmAktual.h"

#include "app/QFMain.h"
#include "app/update/TfmDefGr.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/update/FolderUpdateSource.h"
#include "data/update/UpdateArchive.h"
#include "data/update/UpdateLists.h"
#include "data/update/UpdateSettings.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

TfmAktual *g_aktualInstance = nullptr;

const QString MsgCaption = QStringLiteral("Aktualizace");
const QString Aborted = QStringLiteral("Aktualizace byla přerušena. Průvodce aktualizací ukončíte tlačítkem Storno.");
const QString ProgramNote = QStringLiteral(
    "Části programu v této instalaci aktualizují balíčky systému, ne tento průvodce. Průvodce aktualizuje "
    "formuláře a seznamy.");
constexpr int LastStep = 6;
constexpr int HistoryMax = 10;

QTableWidgetItem *Cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

QTableWidgetItem *Mark(bool on)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QString Kb(int size)
{
    return QStringLiteral("%1 kB").arg(size);
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

} // namespace

TfmAktual::TfmAktual(QWidget *parent)
    : TfmAbsMdi(parent)
    , m_updater(std::make_unique<TUpdater>(TUpdateFolders(PrgParam().GetProgramDir()), *this))
{
    g_aktualInstance = this;
    setObjectName(QStringLiteral("fmAktual"));
    CreateControls();
}

TfmAktual::~TfmAktual()
{
    if (g_aktualInstance == this)
        g_aktualInstance = nullptr;
}

TfmAktual *TfmAktual::Instance()
{
    return g_aktualInstance;
}

void TfmAktual::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(7070));
}

template <class F>
void TfmAktual::Guarded(F &&step)
{
    try {
        step();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

// ---- controls

void TfmAktual::CreateControls()
{
    SetCaption(QStringLiteral("Aktualizace programu a formulářů"));
    auto *layout = new QVBoxLayout(ClientArea());
    nbPages = new QStackedWidget(ClientArea());
    nbPages->setObjectName(QStringLiteral("nbPages"));
    nbPages->addWidget(CreateDefaultPage());
    nbPages->addWidget(CreateGridPage(
        QStringLiteral("Nové a změněné formuláře"), QStringLiteral("Vyberte formuláře, které chcete aktualizovat"),
        grForms,
        {QStringLiteral("Aktualizovat"), QStringLiteral("Název"), QStringLiteral("Popis změn"), QStringLiteral("Verze"),
         QStringLiteral("Velikost"), QStringLiteral("Označení definice"), QStringLiteral("Skupina")},
        laFormSize));
    nbPages->addWidget(CreateGridPage(
        QStringLiteral("Nové a změněné seznamy"), QStringLiteral("Vyberte seznamy, které chcete aktualizovat"), grSezn,
        {QStringLiteral("Aktualizovat"), QStringLiteral("Název"), QStringLiteral("Verze"), QStringLiteral("Platný od"),
         QStringLiteral("Velikost"), QStringLiteral("Seznam")},
        laListSize));
    QWidget *program = CreateGridPage(
        QStringLiteral("Změněné části programu"), QString(), grPrgs,
        {QStringLiteral("Program"), QStringLiteral("Verze"), QStringLiteral("Velikost"), QStringLiteral("Poznamka")},
        laPrgSize);
    chkAktualPrgs = new QCheckBox(QStringLiteral("Aktualizovat"), program);
    chkAktualPrgs->setObjectName(QStringLiteral("chkAktualPrgs"));
    // Program files are the system's packages' to replace: the box stays off.
    chkAktualPrgs->setChecked(false);
    chkAktualPrgs->setEnabled(false);
    chkAktualPrgs->setToolTip(QStringLiteral("Zaškrtněte, pokud chcete aktualizovat program. "));
    laPrgNote = new QLabel(ProgramNote, program);
    laPrgNote->setWordWrap(true);
    static_cast<QVBoxLayout *>(program->layout())->addWidget(chkAktualPrgs);
    static_cast<QVBoxLayout *>(program->layout())->addWidget(laPrgNote);
    nbPages->addWidget(program);

    auto *info = new QWidget;
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(new QLabel(QStringLiteral("<b>Rekapitulace</b>"), info));
    meInfo = new QPlainTextEdit(info);
    meInfo->setObjectName(QStringLiteral("meInfo"));
    meInfo->setReadOnly(true);
    infoLayout->addWidget(meInfo);
    nbPages->addWidget(info);
    layout->addWidget(nbPages, 1);

    auto *sum = new QHBoxLayout;
    laSum = new QLabel(QStringLiteral("Celkem ke stažení:"), ClientArea());
    laSumSize = new QLabel(Kb(0), ClientArea());
    laSumSize->setObjectName(QStringLiteral("laSumSize"));
    sum->addWidget(laSum);
    sum->addWidget(laSumSize);
    sum->addStretch();
    layout->addLayout(sum);
    pgBarMajor = new QProgressBar(ClientArea());
    pgBarMinor = new QProgressBar(ClientArea());
    for (QProgressBar *bar : {pgBarMajor, pgBarMinor}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(12);
        layout->addWidget(bar);
    }

    auto *buttons = new QHBoxLayout;
    bibZpet = new QPushButton(QStringLiteral("<< &Zpět"), ClientArea());
    bibDalsi = new QPushButton(QStringLiteral("&Další >>"), ClientArea());
    bibStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    bibDalsi->setDefault(true);
    buttons->addStretch();
    for (QPushButton *b : {bibZpet, bibDalsi, bibStorno})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(bibDalsi, &QPushButton::clicked, this, [this] { Guarded([this] { NextPage(); }); });
    connect(bibZpet, &QPushButton::clicked, this, [this] { Guarded([this] { PrevPage(); }); });
    connect(bibStorno, &QPushButton::clicked, this, [this] { Guarded([this] { StornoClick(); }); });
    resize(640, 480);
}

QWidget *TfmAktual::CreateDefaultPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Tlačítkem Další provedete vyhledání nových součástí programu."), page));

    auto *way = new QGroupBox(QStringLiteral("Způsob aktualizace"), page);
    auto *grid = new QGridLayout(way);
    rbInternet = new QRadioButton(QStringLiteral("Z internetu"), way);
    rbAdresar = new QRadioButton(QStringLiteral("Z adresáře"), way);
    rbInternet->setChecked(true);
    cbPath = new QComboBox(way);
    cbPath->setObjectName(QStringLiteral("cbPath"));
    cbPath->setEditable(true);
    cbPath->setToolTip(QStringLiteral("Výchozí adresář pro zálohy můžete změnit v dialogu Nastavení programu."));
    btProchazet = new QPushButton(QStringLiteral("&Procházet ..."), way);
    btProchazet->setToolTip(QStringLiteral("Otevřít dialog pro výběr souboru se zálohou"));
    edRokAkt = new QLineEdit(way);
    edRokAkt->setObjectName(QStringLiteral("edRokAkt"));
    btnSk = new QPushButton(QStringLiteral("&Skupiny"), way);
    chkFormsAll = new QCheckBox(QStringLiteral("Obnovit všechny formuláře"), way);
    chkAktJazVer = new QCheckBox(QStringLiteral("Aktualizovat jazykové verze"), way);
    grid->addWidget(rbInternet, 0, 0, 1, 3);
    grid->addWidget(rbAdresar, 1, 0);
    grid->addWidget(cbPath, 1, 1);
    grid->addWidget(btProchazet, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Aktualizovat od roku"), way), 2, 0);
    grid->addWidget(edRokAkt, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vybrané skupiny formulářů"), way), 3, 0);
    grid->addWidget(btnSk, 3, 1);
    grid->addWidget(chkFormsAll, 4, 0, 1, 3);
    grid->addWidget(chkAktJazVer, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(way);

    auto *net = new QGroupBox(QStringLiteral("Připojení k internetu"), page);
    auto *netGrid = new QGridLayout(net);
    chkProxy = new QCheckBox(QStringLiteral("Použít proxy server"), net);
    edProxyAdr = new QLineEdit(net);
    edProxyPort = new QLineEdit(net);
    netGrid->addWidget(chkProxy, 0, 0, 1, 4);
    netGrid->addWidget(new QLabel(QStringLiteral("Adresa"), net), 1, 0);
    netGrid->addWidget(edProxyAdr, 1, 1);
    netGrid->addWidget(new QLabel(QStringLiteral("Port"), net), 1, 2);
    netGrid->addWidget(edProxyPort, 1, 3);
    netGrid->setColumnStretch(1, 1);
    layout->addWidget(net);
    layout->addStretch();

    connect(rbInternet, &QRadioButton::toggled, this, [this] { UpdateSourceControls(); });
    connect(rbAdresar, &QRadioButton::toggled, this, [this] { UpdateSourceControls(); });
    connect(chkProxy, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
    connect(btProchazet, &QPushButton::clicked, this, [this] { Guarded([this] { Browse(); }); });
    connect(btnSk, &QPushButton::clicked, this, [this] { Guarded([this] { ShowDefGroups(); }); });
    connect(chkAktJazVer, &QCheckBox::clicked, this, [](bool on) {
        if (TBoFirma *firma = CurrentFirma())
            firma->AktualJazVer = on;
    });
    return page;
}

QWidget *TfmAktual::CreateGridPage(const QString &title, const QString &hint, QTableWidget *&grid,
                                   const QStringList &columns, QLabel *&sizeLabel)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), page));
    if (!hint.isEmpty())
        layout->addWidget(new QLabel(hint, page));
    grid = new QTableWidget(0, int(columns.size()), page);
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Ke stažení:"), page));
    sizeLabel = new QLabel(Kb(0), page);
    row->addWidget(sizeLabel);
    row->addStretch();
    if (grid != grPrgs) {
        auto *all = new QPushButton(QStringLiteral("Označit vše"), page);
        auto *none = new QPushButton(QStringLiteral("Zrušit vše"), page);
        const bool defs = grid == grForms;
        connect(all, &QPushButton::clicked, this, [this, defs] { defs ? MarkAllDefs(true) : MarkAllLists(true); });
        connect(none, &QPushButton::clicked, this, [this, defs] { defs ? MarkAllDefs(false) : MarkAllLists(false); });
        row->addWidget(all);
        row->addWidget(none);
    }
    layout->addLayout(row);
    return page;
}

// ---- creation and settings

void TfmAktual::FormCreate()
{
    TfmAbsMdi::FormCreate();
    StartPruv();
    if (const TBoFirma *firma = CurrentFirma())
        chkAktJazVer->setChecked(firma->AktualJazVer);
}

void TfmAktual::StartPruv()
{
    m_step = 0;
    UpdateButtons();
    m_updater->LoadLocalDefs();
    m_updater->LoadLocalLists();
    // The group dialog offers the groups before any search.
    m_updater->LoadDefGroups(PrgParam().GetCfgFileName());
}

void TfmAktual::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    const QString s = GetIniSection();
    rbInternet->setChecked(ini.ReadBool(s, QStringLiteral("rbInternet"), true));
    rbAdresar->setChecked(ini.ReadBool(s, QStringLiteral("rbAdresar"), false));
    chkProxy->setChecked(ini.ReadBool(s, QStringLiteral("chkProxy"), false));
    edProxyAdr->setText(ini.ReadString(s, QStringLiteral("edProxyAdr"), QString()));
    edProxyPort->setText(ini.ReadString(s, QStringLiteral("edProxyPort"), QString()));
    edRokAkt->setText(ini.ReadString(s, QStringLiteral("edRokAkt"), QString::number(QDate::currentDate().year() - 1)));
    cbPath->clear();
    const int count = ini.ReadInteger(s, QStringLiteral("cbPathit"), 0);
    for (int i = 0; i <= std::min(HistoryMax, count); ++i) {
        const QString entry = ini.ReadString(s, QStringLiteral("cbPathitt%1").arg(i), QString());
        if (!entry.isEmpty())
            cbPath->addItem(entry);
    }
    cbPath->setEditText(ini.ReadString(s, QStringLiteral("cbPath"), QString()));
    UpdateSourceControls();
    UpdateProxyControls();
}

void TfmAktual::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdi::SaveToIni(ini);
    const QString s = GetIniSection();
    ini.WriteBool(s, QStringLiteral("rbInternet"), rbInternet->isChecked());
    ini.WriteBool(s, QStringLiteral("rbAdresar"), rbAdresar->isChecked());
    ini.WriteString(s, QStringLiteral("cbPath"), cbPath->currentText());
    ini.WriteBool(s, QStringLiteral("chkProxy"), chkProxy->isChecked());
    ini.WriteString(s, QStringLiteral("edProxyAdr"), edProxyAdr->text());
    ini.WriteString(s, QStringLiteral("edProxyPort"), edProxyPort->text());
    ini.WriteString(s, QStringLiteral("edRokAkt"), edRokAkt->text());
    ini.WriteInteger(s, QStringLiteral("cbPathit"), cbPath->count());
    for (int i = 0; i <= std::min(cbPath->count() - 1, HistoryMax); ++i)
        ini.WriteString(s, QStringLiteral("cbPathitt%1").arg(i), cbPath->itemText(i));
}

void TfmAktual::UpdateSourceControls()
{
    cbPath->setEnabled(rbAdresar->isChecked());
}

void TfmAktual::UpdateProxyControls()
{
    edProxyAdr->setEnabled(chkProxy->isChecked());
    edProxyPort->setEnabled(chkProxy->isChecked());
}

void TfmAktual::Browse()
{
    FileDialogRequest request;
    request.Caption = QStringLiteral("Otevřít");
    request.FileName = cbPath->currentText();
    request.Filter = QStringLiteral("Komprimované archívy (*.zip);;Textové soubory (*.txt);;Všechny soubory (*)");
    const QString chosen = Dialogs().OpenFileName(request);
    if (chosen.isEmpty())
        return;
    cbPath->insertItem(0, cbPath->currentText());
    cbPath->setEditText(chosen);
}

// ---- steps and buttons

void TfmAktual::UpdateButtons()
{
    bibDalsi->setText(m_step >= 5 ? QStringLiteral("&Dokončit") : QStringLiteral("&Další >>"));
    switch (m_step) {
    case 0:
        nbPages->setCurrentIndex(0);
        bibZpet->hide();
        break;
    case 1:
    case 2:
    case 3:
        nbPages->setCurrentIndex(m_step);
        bibZpet->show();
        bibZpet->setEnabled(true);
        break;
    case 4:
        nbPages->setCurrentIndex(4);
        bibZpet->show();
        bibZpet->setEnabled(true);
        laSum->show();
        laSumSize->show();
        bibDalsi->setText(QStringLiteral("&Aktualizovat"));
        break;
    case 5:
        nbPages->setCurrentIndex(4);
        bibZpet->hide();
        laSum->hide();
        laSumSize->hide();
        break;
    default:
        break;
    }
}

void TfmAktual::NextPage()
{
    switch (m_step) {
    case 0:
        m_step = 1;
        bibDalsi->setEnabled(false);
        bibStorno->setEnabled(false);
        try {
            m_updater->LoadDefGroups(PrgParam().GetCfgFileName());
            SearchUpdates();
        } catch (...) {
            bibDalsi->setEnabled(true);
            bibStorno->setEnabled(true);
            UpdateButtons();
            throw;
        }
        if (!m_updater->HasSelections())
            m_step = 5;
        bibDalsi->setEnabled(true);
        bibStorno->setEnabled(true);
        break;
    case 1:
    case 2:
    case 3:
        ++m_step;
        break;
    case 4: {
        AddInfoLine(QString());
        AddInfoLine(QStringLiteral("Probíhá aktualizace, čekejte prosím"));
        bibDalsi->setEnabled(false);
        bibZpet->setEnabled(false);
        m_running = true;
        bool prepared = false;
        try {
            prepared = RunUpdate();
        } catch (const EAbort &) {
            // The stop has set the last step; only Storno is left, and it closes the wizard.
            m_running = false;
            pgBarMajor->setValue(0);
            pgBarMinor->setValue(0);
            UpdateButtons();
            return;
        } catch (...) {
            m_running = false;
            if (!m_updater->Aborted()) {
                bibDalsi->setEnabled(true);
                bibZpet->setEnabled(true);
            }
            throw;
        }
        m_running = false;
        m_step = prepared ? 5 : LastStep;
        pgBarMajor->setValue(0);
        pgBarMinor->setValue(0);
        if (!m_updater->Aborted()) {
            bibDalsi->setEnabled(true);
            bibZpet->setEnabled(true);
        }
        break;
    }
    case 5:
        // Nothing is left to install after a run here: program modules come from the system's packages.
        m_step = LastStep;
        if (CountOpenDataForms() >= 1 && !m_updater->HasSelections()) {
            Close();
            return;
        }
        break;
    default:
        Close();
        return;
    }
    UpdateButtons();
}

void TfmAktual::PrevPage()
{
    if (m_step == 0)
        return;
    if (m_step == 1) {
        ResetSelections();
        m_step = 0;
    } else {
        --m_step;
    }
    UpdateButtons();
}

void TfmAktual::StornoClick()
{
    if (m_step == LastStep - 2) {
        if (m_running) {
            // A stop asked for during the run: the run itself runs the abort procedure at its next step.
            if (!m_updater->Aborted() && ShowQuestionMsg(MsgCaption, QStringLiteral("Chcete přerušit aktualizaci?"),
                                                         MB_YESNO | MB_DEFBUTTON2) == IDYES)
                m_updater->SetAborted(true);
            return;
        }
        AbortUpdate();
        UpdateButtons();
        return;
    }
    Close();
}

void TfmAktual::AbortUpdate()
{
    if (!m_updater->Aborted() &&
        ShowQuestionMsg(MsgCaption, QStringLiteral("Chcete přerušit aktualizaci?"), MB_YESNO | MB_DEFBUTTON2) == IDYES)
        m_updater->SetAborted(true);
    if (!m_updater->Aborted())
        return;
    ResetSelections();
    AddInfoLine(Aborted);
    Messages().Show({MessageKind::Question, MsgCaption, Aborted, MB_OK | MB_ICONQUESTION});
    m_updater->SetAborted(true);
    m_step = LastStep;
}

// ---- search and run

std::unique_ptr<TUpdateSource> TfmAktual::MakeSource(QString &sourcePath) const
{
    if (rbAdresar->isChecked()) {
        const QString p = cbPath->currentText();
        if (IsZipFile(p)) {
            sourcePath = p;
            return std::make_unique<TZipUpdateSource>(p);
        }
        QString folder = QDir::fromNativeSeparators(p);
        folder = folder.left(folder.lastIndexOf(u'/') + 1);
        sourcePath = folder;
        return std::make_unique<TFolderUpdateSource>(folder);
    }
    TUpdateSettings settings = ReadUpdateSettings(PrgParam().GetCfgFileName());
    if (chkProxy->isChecked()) {
        settings.Server.UseProxy = true;
        settings.Server.ProxyHost = edProxyAdr->text().trimmed();
        settings.Server.ProxyPort = edProxyPort->text().trimmed();
    }
    m_updater->PublicKey = settings.PublicKey;
    sourcePath = settings.Server.Url;
    return std::make_unique<THttpUpdateSource>(settings.Server);
}

void TfmAktual::SearchUpdates()
{
    meInfo->clear();
    m_updater->SetAborted(false);
    m_updater->ResetSelections();
    FillGrids();
    m_updater->Year = StrToIntZero(edRokAkt->text());
    m_updater->AllForms = chkFormsAll->isChecked();
    m_updater->LangVersions = chkAktJazVer->isChecked();
    QString sourcePath;
    if (rbAdresar->isChecked())
        m_updater->PublicKey = ReadUpdateSettings(PrgParam().GetCfgFileName()).PublicKey;
    auto source = MakeSource(sourcePath);
    try {
        m_updater->FindUpdates(std::move(source));
    } catch (const EAbort &) {
    }
    FillGrids();
    if (!m_updater->HasSelections()) {
        AddInfoLine(QStringLiteral("Nejsou k dispozici žádné aktualizace. Aktualizaci opakujte později."));
    } else {
        // The information text of the source comes first when it has lines.
        QFile infoFile(m_updater->UpdateInfoFile());
        if (infoFile.open(QIODevice::ReadOnly)) {
            QStringList lines = FromCp1250(infoFile.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            if (!lines.isEmpty()) {
                meInfo->clear();
                AddInfoLine(QStringLiteral("Informace:"));
                for (const QString &line : lines)
                    AddInfoLine(line);
                AddInfoLine(QString());
            }
        }
        AddInfoLine(QStringLiteral("Aktualizace našla nové: "));
        if (!m_updater->SelectPrgs.empty())
            AddInfoLine(QStringLiteral("  - moduly programu"));
        if (!m_updater->SelectDefs.empty())
            AddInfoLine(QStringLiteral("  - formuláře"));
        if (!m_updater->SelectLists.empty())
            AddInfoLine(QStringLiteral("  - seznamy"));
        AddInfoLine(QString());
        AddInfoLine(QStringLiteral("Můžete zahájit vlastní aktualizaci tlačítkem Aktualizovat"));
    }
    UpdateSizeLabels();
}

bool TfmAktual::RunUpdate()
{
    m_updater->SetAborted(false);
    return m_updater->ApplyUpdates();
}

void TfmAktual::ResetSelections()
{
    pgBarMajor->setValue(0);
    pgBarMinor->setValue(0);
    m_updater->ResetSelections();
    FillGrids();
    UpdateSizeLabels();
}

void TfmAktual::FillGrids()
{
    const auto &defs = m_updater->SelectDefs;
    grForms->setRowCount(int(defs.size()));
    for (int r = 0; r < int(defs.size()); ++r) {
        const TDefCandidate &d = defs[r];
        grForms->setItem(r, 0, Mark(d.Aktualizovat));
        grForms->setItem(r, 1, Cell(d.Nazev));
        grForms->setItem(r, 2, Cell(d.PopisZmen));
        grForms->setItem(r, 3, Cell(QString::number(d.Verze)));
        grForms->setItem(r, 4, Cell(QString::number(d.VelikostAll())));
        grForms->setItem(r, 5, Cell(d.DefID));
        grForms->setItem(r, 6, Cell(d.Skupina));
    }
    const auto &lists = m_updater->SelectLists;
    grSezn->setRowCount(int(lists.size()));
    for (int r = 0; r < int(lists.size()); ++r) {
        const TListCandidate &t = lists[r];
        grSezn->setItem(r, 0, Mark(t.Aktualizovat));
        grSezn->setItem(r, 1, Cell(ListText(t.Server.value(ListsCol::Caption))));
        grSezn->setItem(r, 2, Cell(QString::number(t.Version())));
        grSezn->setItem(r, 3, Cell(DateText(ListDate(t.Server.value(ListsCol::PlatiOd)))));
        grSezn->setItem(r, 4, Cell(QString::number(t.Size())));
        grSezn->setItem(r, 5, Cell(t.Seznam()));
    }
    const auto &prgs = m_updater->SelectPrgs;
    grPrgs->setRowCount(int(prgs.size()));
    for (int r = 0; r < int(prgs.size()); ++r) {
        grPrgs->setItem(r, 0, Cell(ListText(prgs[r].value(PrgsCol::UpdateName))));
        grPrgs->setItem(r, 1, Cell(ListText(prgs[r].value(PrgsCol::Version))));
        grPrgs->setItem(r, 2, Cell(QString::number(ListInt(prgs[r].value(PrgsCol::Size)))));
        grPrgs->setItem(r, 3, Cell(ListText(prgs[r].value(PrgsCol::Comment))));
    }
    for (QTableWidget *grid : {grForms, grSezn, grPrgs})
        grid->resizeColumnsToContents();
}

void TfmAktual::UpdateSizeLabels()
{
    int prg = 0, forms = 0, lists = 0;
    if (chkAktualPrgs->isChecked())
        for (const ListRow &m : m_updater->SelectPrgs)
            prg += ListInt(m.value(PrgsCol::Size));
    for (const TDefCandidate &d : m_updater->SelectDefs)
        if (d.Aktualizovat)
            forms += d.VelikostAll();
    for (const TListCandidate &t : m_updater->SelectLists)
        if (t.Aktualizovat)
            lists += t.Size();
    laPrgSize->setText(Kb(prg));
    laFormSize->setText(Kb(forms));
    laListSize->setText(Kb(lists));
    laSumSize->setText(Kb(prg + forms + lists));
}

void TfmAktual::MarkAllDefs(bool mark)
{
    for (TDefCandidate &d : m_updater->SelectDefs)
        d.Aktualizovat = mark;
    FillGrids();
    UpdateSizeLabels();
}

void TfmAktual::MarkAllLists(bool mark)
{
    for (TListCandidate &t : m_updater->SelectLists)
        t.Aktualizovat = mark;
    FillGrids();
    UpdateSizeLabels();
}

void TfmAktual::ShowDefGroups()
{
    ShowDefGroupsDialog(m_updater->Groups, PrgParam().GetCfgFileName());
    m_updater->Year = StrToIntZero(edRokAkt->text());
    m_updater->AllForms = chkFormsAll->isChecked();
    m_updater->LangVersions = chkAktJazVer->isChecked();
    m_updater->CompareDefinitions();
    FillGrids();
    UpdateSizeLabels();
}

int TfmAktual::CountOpenDataForms() const
{
    const TfmMain *main = MainForm();
    return main ? main->CountChildren("TfmAbsMdiData") - main->CountChildren("TfmGPoplatnici") : 0;
}

// ---- what the updater reports

void TfmAktual::AddInfoLine(const QString &text)
{
    meInfo->appendPlainText(text);
}

void TfmAktual::AppendToLastInfoLine(const QString &text)
{
    QTextCursor cursor = meInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TfmAktual::SetMajor(int position, int maximum)
{
    pgBarMajor->setRange(0, std::max(1, maximum));
    pgBarMajor->setValue(position);
}

void TfmAktual::StepMajor()
{
    pgBarMajor->setValue(std::min(pgBarMajor->value() + 1, pgBarMajor->maximum()));
}

void TfmAktual::SetMinor(int position, int maximum)
{
    pgBarMinor->setRange(0, std::max(1, maximum));
    pgBarMinor->setValue(position);
}

void TfmAktual::SetMinorPosition(int position)
{
    pgBarMinor->setValue(position);
}

void TfmAktual::ProcessMessages()
{
    ::ProcessMessages();
}
