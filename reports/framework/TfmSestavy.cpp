/*
 * Implements the report manager window: a tree of report groups and reports on the left, and on
 * the right the period, record range, copies and printer that a preview or print is run with. The
 * tree nodes hold bare pointers into the shared report catalogue, so whatever replaces the report
 * objects must first clear the nodes and forget m_shownReport. Nearly every user action ends in
 * UpdateCommands, which reads the selected report's definition file and from it enables the
 * controls. Running a report goes from the controls through requestFor to RunReportDefinition. The
 * print settings of a report are written back to its definition when the selection leaves it.
 */
#include "reports/framework/TfmSestavy.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmAskValue.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/Printers.h"
#include "platform/report/ReportFormat.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "reports/framework/GroupBasicReport.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportManagerFiles.h"
#include "reports/framework/ReportTemplateEditing.h"
#include "reports/framework/ReportTreeIcons.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/TfmPreview.h"
#include "reports/framework/TfmVlastnostiObalky.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPrinter>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kReportManager = 120; // access entity "Správce sestav"
// A node carries its object under one of these two roles: groups a TReportGroup pointer, reports a
// TReportRec pointer. Reading the role a node doesn't have gives a null pointer, and that is how
// the code below tells the two kinds apart.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kReportRole = Qt::UserRole + 1;
const QString kSettings = QStringLiteral("Nastaveni");
constexpr int kStoredLanguages = 3; // Czech, English and German keep their check in the settings

// The open manager window, or null. The constructor sets it, and OnDestroy and the destructor
// clear it, each after checking that it still points to the window going away.
TfmSestavy *g_sestavy = nullptr;

// The manager's reports run in the running program: its modules, windows and station.
TReportEnvironment runningProgram()
{
    // The data module is passed as null until it exists, so an environment can be asked for before
    // any company is open.
    return ProgramReportEnvironment(DmGExists() ? &dmG() : nullptr, MainForm(), PrgParam().GetIdStanice());
}

bool mayUse()
{
    return CurrentUser().HasRight(kReportManager, frUse);
}

bool mayChange()
{
    return CurrentUser().HasRight(kReportManager, frChange);
}

// The user's settings file; an empty name when there is no main window to ask.
QString userIni()
{
    TfmMain *main = MainForm();
    return main ? main->GetUserIniName() : QString();
}

// Returns a reference into the catalogue, not a copy: the groups and reports the tree nodes point
// to live there, and changes made through it are seen by every holder.
TReportGroup &catalogTree(const TReportEnvironment &env)
{
    return ReportCatalog().Tree(env.ReportsDir);
}

// Searches the group's own reports first and then its subgroups recursively, stopping at the first
// report in preparation. RebuildTree asks this before it reloads the catalogue.
bool anyPreparing(const TReportGroup &group)
{
    for (const auto &report : group.Reports())
        if (report->Preparing())
            return true;
    for (const auto &sub : group.SubGroups())
        if (anyPreparing(*sub))
            return true;
    return false;
}

// The open company's own row, whose tracked period the window takes over; null without a company.
TFTable *companyTable()
{
    // FindTable is a callable that may be unset, so it is tested before the call. A table that is
    // closed or has no row also counts as no company, which lets the caller read fields without
    // further checks.
    const TReportEnvironment env = runningProgram();
    TFTable *table = env.CompanyType.isNull() || !env.FindTable ? nullptr : env.FindTable(QStringLiteral("taFirma"));
    return table && table->Active() && !table->IsEmpty() ? table : nullptr;
}

// A node's picture: a group's by its depth, open when expanded or empty; a report's by its kind and
// whether its template was changed.
void showNodeImage(QTreeWidgetItem *item)
{
    // The starting index stays only for a node with neither role. For a group, the open picture
    // directly follows the closed one: with a base index of 4, a collapsed group with children
    // gets 4, an expanded or childless one 5.
    int index = 12;
    if (auto *group = static_cast<TReportGroup *>(item->data(0, kGroupRole).value<void *>()))
        index = group->GetImageIndex() + (item->isExpanded() || item->childCount() == 0 ? 1 : 0);
    else if (auto *report = static_cast<TReportRec *>(item->data(0, kReportRole).value<void *>()))
        index = report->GetImageIndex();
    item->setIcon(0, ReportTreeIcon(index));
}

// Tells whether a report's period entry needs the given bound. "Od" turns on only the start, "Do"
// only the end, and "OdDo" matches for either part; letter case doesn't matter.
bool uses(const QString &obdobi, const char *part)
{
    return obdobi.compare(QLatin1String(part), Qt::CaseInsensitive) == 0 ||
           obdobi.compare(QStringLiteral("OdDo"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds all controls in code, connects them, and fills the tree last, because RebuildTree ends in
// UpdateCommands, which touches nearly every control made here.
TfmSestavy::TfmSestavy(QWidget *parent)
    : TfmAbsMdi(parent)
{
    // Registered before anything else, so Instance already finds the window while the rest of the
    // constructor runs.
    g_sestavy = this;
    setObjectName(QStringLiteral("fmSestavy"));
    SetCaption(QStringLiteral("Sestavy"));

    auto *splitter = new QSplitter(Qt::Horizontal, ClientArea());
    auto *treeBox = new QWidget(splitter);
    auto *treeLayout = new QVBoxLayout(treeBox);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    auto *treeLabel = new QLabel(QStringLiteral("O&bsah"), treeBox);
    TreeView1 = new QTreeWidget(treeBox);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ShowWholeCaptions(*TreeView1);
    TreeView1->setToolTip(QStringLiteral("Seznam sestav.\r\nZákladní sestava je tučně."));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLabel->setBuddy(TreeView1);
    treeLayout->addWidget(treeLabel);
    treeLayout->addWidget(TreeView1);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    paPopisSestavy = new QSplitter(Qt::Vertical, right);
    paPopisSestavy->setObjectName(QStringLiteral("paPopisSestavy"));
    paPopisSestavy->setChildrenCollapsible(false);
    auto *pages = PageControl1 = new QTabWidget(paPopisSestavy);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("S&estava"));
    auto *pageLayout = new QVBoxLayout(page);

    auto *period = new QHBoxLayout;
    auto *periodLabel = new QLabel(QStringLiteral("Ob&dobí"), page);
    DatumOd = new TFEdit(page);
    DatumOd->setObjectName(QStringLiteral("DatumOd"));
    DatumOd->SetEditValueType(evtDate);
    DatumDo = new TFEdit(page);
    DatumDo->setObjectName(QStringLiteral("DatumDo"));
    DatumDo->SetEditValueType(evtDate);
    periodLabel->setBuddy(DatumOd);
    period->addWidget(periodLabel);
    period->addWidget(DatumOd);
    period->addWidget(new QLabel(QStringLiteral("–"), page));
    period->addWidget(DatumDo);
    pageLayout->addLayout(period);
    btSetObdobi = new QPushButton(QStringLiteral("Převzít &sledované období"), page);
    btSetObdobi->setObjectName(QStringLiteral("btSetObdobi"));
    btSetObdobi->setToolTip(QStringLiteral("Nastavit sledované období jako období pro výběr záznamů do sestavy"));
    pageLayout->addWidget(btSetObdobi, 0, Qt::AlignRight);

    auto *rangeBox = new QGroupBox(QStringLiteral(" Rozsah tisku "), page);
    auto *rangeLayout = new QVBoxLayout(rangeBox);
    Aktualni = new QRadioButton(QStringLiteral("&Aktuální záznam"), rangeBox);
    Oznacene = new QRadioButton(QStringLiteral("&Označené"), rangeBox);
    Vsechny = new QRadioButton(QStringLiteral("V&šechny záznamy"), rangeBox);
    PodleFiltru = new QRadioButton(QStringLiteral("&Podle filtru tabulky"), rangeBox);
    for (QRadioButton *b : {Aktualni, Oznacene, Vsechny, PodleFiltru})
        rangeLayout->addWidget(b);
    Vsechny->setChecked(true);
    pageLayout->addWidget(rangeBox);

    auto *copies = new QFormLayout;
    fseKopii = new QSpinBox(page);
    fseKopii->setRange(1, 1000);
    copies->addRow(QStringLiteral("Počet &kopií"), fseKopii);
    pageLayout->addLayout(copies);

    rbRepVychoziTiskarna = new QRadioButton(QStringLiteral("V&ýchozí tiskárna"), page);
    rbRepJinaTiskarna = new QRadioButton(QStringLiteral("&Jiná tiskárna"), page);
    rbRepVychoziTiskarna->setChecked(true);
    cbRepTiskarny = new QComboBox(page);
    cbRepTiskarny->addItems(QPrinterInfo::availablePrinterNames());
    // No printer is selected in the list while the default printer is in use. The same -1 is
    // restored whenever the default printer is chosen again.
    cbRepTiskarny->setCurrentIndex(-1);
    pageLayout->addWidget(rbRepVychoziTiskarna);
    pageLayout->addWidget(rbRepJinaTiskarna);
    pageLayout->addWidget(cbRepTiskarny);
    pageLayout->addStretch();
    pages->addTab(printerPage(pages), QStringLiteral("Tisk&árna"));
    paPopisSestavy->addWidget(pages);
    rightLayout->addWidget(paPopisSestavy);

    laPopisSestavy = new QLabel(paPopisSestavy);
    laPopisSestavy->setObjectName(QStringLiteral("laPopisSestavy"));
    laPopisSestavy->setWordWrap(true);
    laPopisSestavy->setMinimumHeight(60);
    laPopisSestavy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paPopisSestavy->addWidget(laPopisSestavy);
    paPopisSestavy->setStretchFactor(0, 1);
    paPopisSestavy->setStretchFactor(1, 0);

    acNahled = new QAction(QStringLiteral("&Náhled "), this);
    acNahled->setToolTip(QStringLiteral("Zobrazit náhled sestavy před tiskem"));
    acTisk = new QAction(QStringLiteral("&Tisk"), this);
    acTisk->setToolTip(QStringLiteral("Tisk sestavy"));
    // Ctrl+Q here and Delete below are limited to this window and its children, so the keys don't
    // reach the manager while another window has the focus.
    acUpravit = new QAction(QStringLiteral("&Upravit"), this);
    acUpravit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    acUpravit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acZkopirovat = new QAction(QStringLiteral("&Zkopírovat"), this);
    acSmazat = new QAction(QStringLiteral("&Smazat"), this);
    acSmazat->setShortcut(QKeySequence(Qt::Key_Delete));
    acSmazat->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acObnovit = new QAction(QStringLiteral("Obnov&it"), this);
    acNastavitVychozi = new QAction(QStringLiteral("Nastavit ja&ko základní sestavu"), this);
    // The actions must belong to the window itself, not just to the popup menu, for their
    // shortcuts to work while the menu is closed.
    addActions({acNahled, acTisk, acUpravit, acZkopirovat, acSmazat, acObnovit, acNastavitVychozi});
    // F6 previews the selected report, as the main window's "Náhled" shows; the key is this window's own,
    // so that it works without a printer too.
    auto *previewKey = new QAction(this);
    previewKey->setShortcut(QKeySequence(Qt::Key_F6));
    previewKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(previewKey);
    connect(previewKey, &QAction::triggered, this, [this] {
        if (HasBasicReport())
            PreviewBasicReport();
    });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addActions({acNahled, acTisk, acNastavitVychozi});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acUpravit, acZkopirovat, acSmazat, acObnovit});
    PopupMenu1->addSeparator();
    miJazykovaVerze = PopupMenu1->addMenu(QStringLiteral("&Jazyková verze sestav"));
    miJazykovaVerze->setObjectName(QStringLiteral("miJazykovaVerze"));
    miJazykovaVerze->menuAction()->setToolTip(QStringLiteral(
        "Otevře nabídku výběru jazykové verze sestav (v jiné jazykové verzi jsou připraveny pouze některé sestavy)"));
    auto *languages = new QActionGroup(this);
    const char *const languageCaptions[] = {"Č&eská",    "&Anglická",  "&Německá",   "&Francouzská",
                                            "&Italská",  "Š&panělská", "&Slovenská", "P&olská"};
    const char *const languageNames[] = {"miLangCZ", "miLangEN", "miLangDE", "miLangFr",
                                         "miLangIt", "miLangSp", "miLangSk", "miLangPl"};
    // Captions and object names are matched to the language codes by position, so all three lists
    // must keep the same order, and there must be no more codes than the eight entries of the
    // arrays above. The object names are also the keys under which the checks are stored.
    for (int i = 0; i < ReportLanguageCodes().size(); ++i) {
        QAction *item = miJazykovaVerze->addAction(QString::fromUtf8(languageCaptions[i]));
        item->setObjectName(QLatin1String(languageNames[i]));
        item->setCheckable(true);
        languages->addAction(item);
        const QString code = ReportLanguageCodes().at(i);
        // The code is captured by value, as the local variable is gone by the time the action is
        // triggered.
        connect(item, &QAction::triggered, this, [this, code] { ChooseLanguage(code); });
        LanguageItems.append(item);
    }
    // Hooked to the popup menu rather than to the language submenu, so the submenu entry itself is
    // already enabled or disabled when the popup appears.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { ShowAvailableLanguages(); });

    auto *buttons = new QHBoxLayout;
    Nahled = new QPushButton(QStringLiteral("&Náhled"), right);
    Nahled->setToolTip(acNahled->toolTip());
    Tisk = new QPushButton(QStringLiteral("&Tisk"), right);
    Tisk->setToolTip(acTisk->toolTip());
    btKonec = new QPushButton(QStringLiteral("&Zavřít"), right);
    buttons->addStretch();
    for (QPushButton *b : {Nahled, Tisk, btKonec})
        buttons->addWidget(b);
    rightLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({420, 380});
    resize(820, 660);

    connect(Nahled, &QPushButton::clicked, this, [this] { Preview(); });
    connect(Tisk, &QPushButton::clicked, this, [this] { Print(); });
    connect(btKonec, &QPushButton::clicked, this, [this] { Close(); });
    connect(acNahled, &QAction::triggered, this, [this] { Preview(); });
    connect(acTisk, &QAction::triggered, this, [this] { Print(); });
    connect(acUpravit, &QAction::triggered, this, [this] { EditReport(); });
    connect(acZkopirovat, &QAction::triggered, this, [this] { CopyReport(); });
    connect(acSmazat, &QAction::triggered, this, [this] { DeleteReport(); });
    connect(acObnovit, &QAction::triggered, this, [this] { RestoreReport(); });
    connect(acNastavitVychozi, &QAction::triggered, this, [this] { ToggleBasic(); });
    // A right click first selects the node under the pointer; the selection change runs
    // UpdateCommands, so the menu opens with commands that fit that node. A click on empty space
    // keeps the current selection.
    connect(TreeView1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QTreeWidgetItem *item = TreeView1->itemAt(pos))
            TreeView1->setCurrentItem(item);
        PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos));
    });
    // Activating a group node does nothing here, as it has no report role. For a report, the state
    // of the preview button decides, which already includes the rights and the available ranges.
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, kReportRole).isValid() && Nahled->isEnabled())
            Preview();
    });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { showNodeImage(item); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { showNodeImage(item); });
    // While the tree is being cleared or refilled, m_updating keeps these signals from reaching
    // UpdateCommands, which would otherwise follow pointers in nodes that are on their way out.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_updating)
            UpdateCommands();
    });
    // Uses clicked, which Qt sends for the user's action but not for setChecked; the range changes
    // made by UpdateCommands and repairRange therefore don't come back here.
    for (QRadioButton *b : {Aktualni, Oznacene, Vsechny, PodleFiltru})
        connect(b, &QRadioButton::clicked, this, [this] { UpdateCommands(); });
    connect(rbRepVychoziTiskarna, &QRadioButton::clicked, this, [this] { cbRepTiskarny->setCurrentIndex(-1); });
    // Switching to another printer starts from the program's current printer, but only when
    // nothing is picked yet, so an earlier choice isn't overwritten.
    connect(rbRepJinaTiskarna, &QRadioButton::clicked, this, [this] {
        if (cbRepTiskarny->currentIndex() < 0)
            cbRepTiskarny->setCurrentText(GetCurrentPrinterName());
    });
    // Picking a printer from the list implies "another printer". The activated signal comes only
    // from the user, so filling the list from a report's settings doesn't flip the radio button.
    connect(cbRepTiskarny, &QComboBox::activated, this, [this] { rbRepJinaTiskarna->setChecked(true); });
    connect(btSetObdobi, &QPushButton::clicked, this, [this] { TakeTrackedPeriod(); });
    connect(DatumOd, &QLineEdit::editingFinished, this, [this] { savePeriod(); });
    connect(DatumDo, &QLineEdit::editingFinished, this, [this] { savePeriod(); });

    RebuildTree();
}

// Builds the printer page and loads the current printer's profile before the change signals are
// connected, so that filling the controls doesn't count as editing them.
QWidget *TfmSestavy::printerPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *printerRow = new QFormLayout;
    cbTiskarny = new QComboBox(page);
    cbTiskarny->setObjectName(QStringLiteral("cbTiskarny"));
    // The long explanation without a printer must not widen the window.
    cbTiskarny->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTiskarny->setMinimumContentsLength(20);
    printerRow->addRow(QStringLiteral("V&ýchozí tiskárna programu"), cbTiskarny);
    layout->addLayout(printerRow);
    btVlastnostiTiskarny = new QPushButton(QStringLiteral("V&lastnosti"), page);
    layout->addWidget(btVlastnostiTiskarny, 0, Qt::AlignRight);
    auto *margins = new QGroupBox(QStringLiteral("Netisknutelná oblast v mm"), page);
    auto *marginsLayout = new QFormLayout(margins);
    // Makes one margin box and its row. The range is symmetric, so a limit of 210 accepts -210 to
    // 210; negative margins are allowed.
    auto spin = [&](QSpinBox *&box, const char *name, const QString &label, int limit) {
        box = new QSpinBox(margins);
        box->setObjectName(QLatin1String(name));
        box->setRange(-limit, limit);
        marginsLayout->addRow(label, box);
    };
    spin(HorniOkraj, "HorniOkraj", QStringLiteral("Naho&ře"), 297);
    spin(LevyOkraj, "LevyOkraj", QStringLiteral("&Vlevo"), 210);
    spin(PravyOkraj, "PravyOkraj", QStringLiteral("V&pravo"), 210);
    spin(SpodniOkraj, "SpodniOkraj", QStringLiteral("&Dole"), 297);
    layout->addWidget(margins);
    OvladacUmiKopie = new QCheckBox(QStringLiteral("Ovl&adač tiskárny 'umí' kopie"), page);
    OvladacUmiKopie->setToolTip(QStringLiteral("Zaškrtněte pokud ovladač tiskárny podporuje tisk kopií (rychlejší "
                                               "tisk). \r\nV opačném případě zajistí tisk kopií program."));
    layout->addWidget(OvladacUmiKopie);
    auto *small = new QGroupBox(QStringLiteral("Menší formáty tisknout"), page);
    auto *smallLayout = new QVBoxLayout(small);
    rbTiskVpravoNahoru = new QRadioButton(QStringLiteral("vpravo na&horu"), small);
    rbTiskVpravoNaStred = new QRadioButton(QStringLiteral("vpravo na s&třed"), small);
    rbTiskVlevoDolu = new QRadioButton(QStringLiteral("vlevo dol&ů"), small);
    for (QRadioButton *b : {rbTiskVpravoNahoru, rbTiskVpravoNaStred, rbTiskVlevoDolu})
        smallLayout->addWidget(b);
    layout->addWidget(small);
    layout->addStretch();

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // Without any printer the profile isn't loaded and m_profilePrinter stays empty, which makes
    // savePrinterProfile return at once even though its signals are connected below.
    if (printers.isEmpty()) {
        // Shown whole under the list, which stays empty.
        auto *noPrinter = new QLabel(
            QStringLiteral("Není definována žádná tiskárna.\r\nFunkce tisku a náhledu nebudou v programu dostupné."
                           "\r\n\r\nDoporučení: v Ovládacích panelech Windows vytvořte libovolnou\r\ntiskárnu "
                           "(např. s tiskem do souboru). Restartujte program.\r\nFunkce tisku a náhledu budou poté "
                           "již dostupné."),
            page);
        noPrinter->setObjectName(QStringLiteral("laZadnaTiskarna"));
        noPrinter->setWordWrap(true);
        layout->insertWidget(1, noPrinter);
        for (QWidget *w : std::initializer_list<QWidget *>{cbTiskarny, btVlastnostiTiskarny, margins, OvladacUmiKopie,
                                                           small})
            w->setEnabled(false);
    } else {
        cbTiskarny->addItems(printers);
        cbTiskarny->setCurrentText(GetCurrentPrinterName());
        if (cbTiskarny->currentIndex() < 0)
            cbTiskarny->setCurrentIndex(0);
        loadPrinterProfile();
    }
    for (QSpinBox *box : {HorniOkraj, LevyOkraj, PravyOkraj, SpodniOkraj})
        connect(box, &QSpinBox::valueChanged, this, [this] { savePrinterProfile(); });
    connect(OvladacUmiKopie, &QCheckBox::toggled, this, [this] { savePrinterProfile(); });
    // Changing the choice toggles two buttons, the old one off and the new one on. Reacting only
    // to the one switched on gives a single save, made when the new choice is in place.
    for (QRadioButton *b : {rbTiskVpravoNahoru, rbTiskVpravoNaStred, rbTiskVlevoDolu})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                savePrinterProfile();
        });
    // The order matters: the controls still hold the previous printer's values, so they are saved
    // under m_profilePrinter first; then the program's printer is switched, and only then are the
    // new printer's values loaded.
    connect(cbTiskarny, &QComboBox::activated, this, [this] {
        savePrinterProfile();
        // every print run of the program goes to the printer chosen here
        SetCurrentPrinterName(cbTiskarny->currentText());
        loadPrinterProfile();
    });
    connect(btVlastnostiTiskarny, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        printer.setPrinterName(m_profilePrinter);
        Dialogs().PrinterSetup(printer);
    });
    return page;
}

// Fills the page from the stored profile of the printer selected in the list and remembers that
// printer in m_profilePrinter as the one the controls now describe.
void TfmSestavy::loadPrinterProfile()
{
    // Each setValue and setChecked below can fire a change signal connected to savePrinterProfile.
    // The flag keeps those from storing a mixture of the old printer's values and the new one's.
    m_loadingProfile = true;
    m_profilePrinter = cbTiskarny->currentText();
    // Unlike a print run's, this page's defaults: the middle placement and copies as the driver makes them.
    TPrinterProfile defaults;
    defaults.SmallPosition = 2;
    // The driver itself is asked whether it can make copies, and the answer serves as the default
    // for a printer without a stored value.
    QPrinter driver;
    driver.setPrinterName(m_profilePrinter);
    defaults.PrinterMakesCopies = driver.supportsMultipleCopies();
    const TPrinterProfile profile = LoadPrinterProfile(userIni(), m_profilePrinter, defaults);
    // The profile holds fractional margins but the boxes whole millimetres, so values are rounded
    // to the nearest: 4.6 is shown as 5.
    HorniOkraj->setValue(qRound(profile.Margins.top()));
    LevyOkraj->setValue(qRound(profile.Margins.left()));
    PravyOkraj->setValue(qRound(profile.Margins.right()));
    SpodniOkraj->setValue(qRound(profile.Margins.bottom()));
    OvladacUmiKopie->setChecked(profile.PrinterMakesCopies);
    rbTiskVpravoNahoru->setChecked(profile.SmallPosition == 1);
    rbTiskVpravoNaStred->setChecked(profile.SmallPosition == 2);
    rbTiskVlevoDolu->setChecked(profile.SmallPosition == 3);
    m_loadingProfile = false;
}

// Stores the page's values under m_profilePrinter, not under the list's current text: when the
// user picks another printer, the list already shows the new name while the controls still
// describe the old one.
void TfmSestavy::savePrinterProfile()
{
    if (m_loadingProfile || m_profilePrinter.isEmpty())
        return;
    TPrinterProfile profile;
    // QMarginsF takes left, top, right, bottom, which differs from the order of the boxes on the
    // page.
    profile.Margins = QMarginsF(LevyOkraj->value(), HorniOkraj->value(), PravyOkraj->value(), SpodniOkraj->value());
    profile.PrinterMakesCopies = OvladacUmiKopie->isChecked();
    // The numbers match those loadPrinterProfile reads back: 1 right at the top, 2 right in the
    // middle, 3 left at the bottom. With no button checked, 0 is stored.
    profile.SmallPosition = rbTiskVpravoNahoru->isChecked()    ? 1
                            : rbTiskVpravoNaStred->isChecked() ? 2
                            : rbTiskVlevoDolu->isChecked()     ? 3
                                                               : 0;
    SavePrinterProfile(userIni(), m_profilePrinter, profile);
}

TfmSestavy::~TfmSestavy()
{
    if (g_sestavy == this)
        g_sestavy = nullptr;
}

TfmSestavy *TfmSestavy::Instance()
{
    return g_sestavy;
}

// Saves the shown report's print settings first, while the controls they are read from still hold
// its values, and then lets the base class do its part.
void TfmSestavy::OnDestroy()
{
    saveReportPrinting(m_shownReport);
    TfmAbsMdi::OnDestroy();
    if (g_sestavy == this)
        g_sestavy = nullptr;
}

void TfmSestavy::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    // The period is kept apart from this window's own section, through LoadReportPeriod and
    // SaveReportPeriod. A bound that wasn't given leaves its field empty.
    const TReportPeriod period = LoadReportPeriod(GetUserIniName());
    DatumOd->setText(period.FromGiven ? ReportFormat::DateText(period.From) : QString());
    DatumDo->setText(period.ToGiven ? ReportFormat::DateText(period.To) : QString());
    const QString section = GetIniSection();
    Aktualni->setChecked(ini.ReadBool(section, QStringLiteral("Aktualni"), false));
    Oznacene->setChecked(ini.ReadBool(section, QStringLiteral("Oznacene"), false));
    PodleFiltru->setChecked(ini.ReadBool(section, QStringLiteral("PodleFiltru"), false));
    // Falls back to all records when none of the other three ranges is stored, so the window
    // starts with one range checked whatever the settings contain.
    Vsechny->setChecked(ini.ReadBool(section, QStringLiteral("Vsechny"), true) ||
                        !(Aktualni->isChecked() || Oznacene->isChecked() || PodleFiltru->isChecked()));
    for (int i = 0; i < kStoredLanguages; ++i)
        LanguageItems[i]->setChecked(ini.ReadBool(section, LanguageItems[i]->objectName(), false));
    // Clamps the stored page to the existing tabs: with two tabs, a stored 5 opens the second and
    // a negative number the first.
    PageControl1->setCurrentIndex(qBound(0, ini.ReadInteger(section, QStringLiteral("PageControl1"), 0),
                                         PageControl1->count() - 1));
    // The stored number is the height of the description, and the pages get the rest: with 600 in
    // total and 100 stored, the sizes become 500 and 100. The pages get at least 1 even if the
    // stored height exceeds the total. A missing or zero value leaves the splitter alone.
    if (const int height = ini.ReadInteger(section, QStringLiteral("paPopisSestavy"), 0); height > 0) {
        const int total = paPopisSestavy->sizes().value(0) + paPopisSestavy->sizes().value(1);
        paPopisSestavy->setSizes({qMax(total - height, 1), height});
    }
    UpdateCommands();
}

void TfmSestavy::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdi::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("Aktualni"), Aktualni->isChecked());
    ini.WriteBool(section, QStringLiteral("Oznacene"), Oznacene->isChecked());
    ini.WriteBool(section, QStringLiteral("Vsechny"), Vsechny->isChecked());
    ini.WriteBool(section, QStringLiteral("PodleFiltru"), PodleFiltru->isChecked());
    for (int i = 0; i < kStoredLanguages; ++i)
        ini.WriteBool(section, LanguageItems[i]->objectName(), LanguageItems[i]->isChecked());
    ini.WriteInteger(section, QStringLiteral("PageControl1"), PageControl1->currentIndex());
    // Writes the height of the description label under the splitter's name; LoadFromIni reads it
    // back as the size of the lower part.
    ini.WriteInteger(section, QStringLiteral("paPopisSestavy"), laPopisSestavy->height());
}

// Stores both texts together whenever either date field is left, so the two bounds in the settings
// belong to the same moment.
void TfmSestavy::savePeriod()
{
    SaveReportPeriod(userIni(), DatumOd->text(), DatumDo->text());
}

// The company's type decides which groups and reports are shown and which report is the basic one,
// so the whole tree is built again.
void TfmSestavy::OnFirmaChanged()
{
    RebuildTree();
}

// UpdateCommands runs after the base class so that its button states, which combine rights with
// the selected report, are the ones that stand.
void TfmSestavy::ApplyFormAccess()
{
    TfmAbsMdi::ApplyFormAccess();
    UpdateCommands();
}

// Rereads the catalogue and builds the tree from it. The settings of the shown report are saved
// first, because afterwards its object may no longer exist and the controls will describe another
// selection.
void TfmSestavy::RebuildTree()
{
    saveReportPrinting(m_shownReport);
    m_shownReport = nullptr;
    const TReportEnvironment env = runningProgram();
    TReportGroup &root = catalogTree(env);
    // While a report is in preparation its object is still in use, so the catalogue isn't
    // reloaded; the tree is then filled again from the objects already there.
    if (!anyPreparing(root))
        root.Reload(env.ReportsDir, env.CompanyType);
    // Clearing the tree changes the current item, and UpdateCommands must not run on that signal
    // with the tree half built. It is called once at the end instead.
    m_updating = true;
    TreeView1->clear();
    for (const auto &group : root.SubGroups())
        addGroupNodes(TreeView1->invisibleRootItem(), *group);
    m_updating = false;
    // On a company switch the company's tables open after this window heard of it: the row is read
    // when the button is pressed.
    btSetObdobi->setEnabled(!runningProgram().CompanyType.isNull());
    UpdateCommands();
}

// Adds a node for the group, its reports and, recursively, its subgroups. A group not shown for
// the company is skipped with everything beneath it, while a global report appears for every
// company type.
void TfmSestavy::addGroupNodes(QTreeWidgetItem *parent, TReportGroup &group)
{
    const QChar companyType = runningProgram().CompanyType;
    if (!group.IsShown(companyType))
        return;
    auto *node = new QTreeWidgetItem(parent, {group.Caption()});
    node->setData(0, kGroupRole, QVariant::fromValue(static_cast<void *>(&group)));
    for (const auto &report : group.Reports()) {
        if (!report->IsShownForCompany(companyType) && !report->IsGlobal())
            continue;
        auto *item = new QTreeWidgetItem(node, {report->GetTitle()});
        item->setData(0, kReportRole, QVariant::fromValue(static_cast<void *>(report.get())));
        // Needs the report role set just above, as the picture is chosen from the object the node
        // carries.
        showNodeImage(item);
        if (report->IsBasicReport(companyType)) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
    }
    for (const auto &sub : group.SubGroups())
        addGroupNodes(node, *sub);
    // Done after the children are added: a group without children gets the open picture, so an
    // earlier call would give it to every group.
    showNodeImage(node);
}

// Selects and expands the first group of that name, ignoring letter case, and returns false when
// there is none. Groups without children are passed over, so a later one of the same name can
// still match.
bool TfmSestavy::SelectGroup(const QString &name)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        auto *group = static_cast<TReportGroup *>((*it)->data(0, kGroupRole).value<void *>());
        if (!group || group->Name().compare(name, Qt::CaseInsensitive) != 0 || (*it)->childCount() == 0)
            continue;
        // Walks from the current item up to the root. If the group is on that path, the user is
        // already in it and the selection stays on the report chosen there.
        for (QTreeWidgetItem *p = TreeView1->currentItem(); p; p = p->parent())
            if (p == *it)
                return true;
        TreeView1->setCurrentItem(*it);
        (*it)->setExpanded(true);
        return true;
    }
    return false;
}

// Null when nothing is selected and also when a group is selected, as a group node has no report
// role. Callers have to check it.
TReportRec *TfmSestavy::SelectedReport() const
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    return item ? static_cast<TReportRec *>(item->data(0, kReportRole).value<void *>()) : nullptr;
}

// Gives the range as the number a report request carries: 1 for the current record, 2 for the
// marked ones, 3 for the table's filter. All records give 0, and so does the state with no button
// checked.
quint8 TfmSestavy::chosenRange() const
{
    if (Aktualni->isChecked())
        return 1;
    if (Oznacene->isChecked())
        return 2;
    if (PodleFiltru->isChecked())
        return 3;
    return 0;
}

// Writes copies and printer from the controls into the report's definition file. The controls must
// still show this report, so callers save before they load another report's values. A null report
// is accepted and does nothing.
void TfmSestavy::saveReportPrinting(TReportRec *report)
{
    if (!report)
        return;
    const TReportEnvironment env = runningProgram();
    const QString path = report->GetFullPath(env.ReportsDir);
    try {
        TReportDefinitionFile file = TReportDefinitionFile::Load(path);
        const QString copies = QString::number(fseKopii->value());
        const QString useDefault = rbRepVychoziTiskarna->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        const QString printer = rbRepVychoziTiskarna->isChecked() ? QString() : cbRepTiskarny->currentText();
        // An unchanged definition isn't rewritten, so browsing the tree leaves the files alone.
        // The defaults count as stored values: for a file without these keys, one copy on the
        // default printer compares "1" with "1", "1" with "1" and an empty name with an empty
        // name, and nothing is saved.
        if (file.Value(kSettings, QStringLiteral("Kopii"), QStringLiteral("1")) == copies &&
            file.Value(kSettings, QStringLiteral("PouzitVychoziTiskarnu"), QStringLiteral("1")) == useDefault &&
            file.Value(kSettings, QStringLiteral("Tiskarna")) == printer)
            return;
        file.SetValue(kSettings, QStringLiteral("Kopii"), copies);
        file.SetValue(kSettings, QStringLiteral("PouzitVychoziTiskarnu"), useDefault);
        file.SetValue(kSettings, QStringLiteral("Tiskarna"), printer);
        file.Save(path);
    } catch (const std::exception &e) {
        // An error is shown rather than passed on, so a definition that can't be written doesn't
        // stop the selection change or the run that asked for the save.
        Messages().Show({MessageKind::Error, QString(), QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR});
    }
}

// Brings all controls in line with the selected report, its definition, the user's rights and the
// open tables. It can be called at any time: a call made while another is running, or while the
// tree is being rebuilt, returns at once.
void TfmSestavy::UpdateCommands()
{
    if (m_updating)
        return;
    m_updating = true;
    TReportRec *report = SelectedReport();
    // Must come before the controls are filled further down, since they still hold the copies and
    // printer of the report being left.
    if (report != m_shownReport)
        saveReportPrinting(m_shownReport);
    const TReportEnvironment env = runningProgram();
    const bool mayUse = ::mayUse();
    const bool mayChange = ::mayChange();

    // Everything starts disabled, which is the final state for a group node or an empty selection.
    // The period fields start enabled, so the dates can be set before a report is chosen.
    bool preview = false, print = false, edit = false, copy = false, remove = false, restore = false, basic = false;
    bool ranges[4] = {false, false, false, false}; // Vsechny, Aktualni, Oznacene, PodleFiltru
    bool from = true, to = true, printing = false, copiesOn = false;
    QString description;
    if (report) {
        const TReportDefinitionFile file = TReportDefinitionFile::Load(report->GetFullPath(env.ReportsDir));
        // The definition can switch off a command or control by a key of the same name; a missing
        // key means it is allowed.
        auto tag = [&](const char *key, bool def = true) {
            return file.BoolValue(kSettings, QLatin1String(key), def);
        };
        edit = tag("acUpravit");
        copy = tag("acZkopirovat");
        // Only a user's own report can be deleted and only a modified one restored, whatever the
        // definition says.
        remove = tag("acSmazat") && report->IsUserReport();
        restore = tag("acObnovit") && report->IsModified();
        if (report->IsGroupPrintLocked()) {
            from = to = false;
            cbRepTiskarny->setCurrentIndex(-1);
            rbRepVychoziTiskarna->setChecked(true);
        } else {
            preview = tag("acNahled");
            print = tag("acTisk");
            basic = true;
            printing = true;
            copiesOn = tag("fseKopii");
            ranges[0] = tag("Vsechny");
            ranges[1] = tag("Aktualni");
            ranges[2] = tag("Oznacene");
            ranges[3] = tag("PodleFiltru");
            // A period field is enabled if at least one entry in the "Obdobi" section needs it.
            // With one entry "Od" and another "Do" both fields are on; with no entries both are
            // off.
            from = to = false;
            for (const QString &field : file.Keys(QStringLiteral("Obdobi"))) {
                const QString obdobi = file.Value(QStringLiteral("Obdobi"), field);
                from = from || uses(obdobi, "Od");
                to = to || uses(obdobi, "Do");
            }
            // Without its records' table (none named, or not open) a report has neither a current, nor
            // marked, nor filtered records; a report that reads that very table has no records at all.
            const QString source = file.Value(kSettings, QStringLiteral("ZdrojOznacenychZaznamu"));
            TFTable *table = source.isEmpty() || !env.FindTable ? nullptr : env.FindTable(source);
            if (!table) {
                ranges[1] = ranges[2] = ranges[3] = false;
                for (const QString &section : file.Sections())
                    if (!source.isEmpty() && section.startsWith(QStringLiteral("Data"), Qt::CaseInsensitive) &&
                        file.Value(section, QStringLiteral("Tabulky")).contains(source, Qt::CaseInsensitive))
                        ranges[0] = false;
            } else if (table && table->MarkedRows().Count() == 0) {
                ranges[2] = false;
            }
            // Read only when the selection has changed, so a further call for the same report
            // keeps what the user has just entered. Code that sets m_shownReport to null makes the
            // settings be read again. A stored printer that isn't in the list gives -1, so none is
            // selected.
            if (report != m_shownReport) {
                const TReportRec::TPrintSettings settings = report->ReadPrintSettings(env);
                fseKopii->setValue(settings.Copies);
                rbRepVychoziTiskarna->setChecked(settings.DefaultPrinter);
                rbRepJinaTiskarna->setChecked(!settings.DefaultPrinter);
                cbRepTiskarny->setCurrentIndex(settings.DefaultPrinter ? -1 : cbRepTiskarny->findText(settings.Printer));
            }
        }
        acNastavitVychozi->setText(report->IsBasicReport(env.CompanyType)
                                       ? QStringLiteral("Zrušit označení sestavy jako základní")
                                       : QStringLiteral("Nastavit jako základní sestavu"));
        // The description's lines are joined into one running text for the wrapping label, and
        // empty lines are dropped: "a\r\rb" becomes "a b".
        description = file.RawSection(QStringLiteral("Popis")).split(u'\r', Qt::SkipEmptyParts).join(u' ');
    }
    m_shownReport = report;
    Vsechny->setEnabled(ranges[0]);
    Aktualni->setEnabled(ranges[1]);
    Oznacene->setEnabled(ranges[2]);
    PodleFiltru->setEnabled(ranges[3]);
    // Has to follow the setEnabled calls above, because it moves the choice away from a button
    // they have just disabled.
    repairRange();
    // When no button is checked, chosenRange gives 0 and this points to Vsechny, so the test below
    // must look at both enabled and checked. Without a usable range there is nothing to preview or
    // print.
    const QRadioButton *checked = chosenRange() == 1 ? Aktualni : chosenRange() == 2 ? Oznacene
                                  : chosenRange() == 3 ? PodleFiltru : Vsechny;
    if (!checked->isEnabled() || !checked->isChecked()) {
        preview = print = false;
        // A report of a print-locked group can still be edited.
        edit = edit && report && report->IsGroupPrintLocked();
    }
    // The current or marked records are picked directly, so the period takes no part in the
    // selection and its fields are turned off.
    if (Aktualni->isChecked() || Oznacene->isChecked())
        from = to = false;
    DatumOd->setEnabled(from);
    DatumDo->setEnabled(to);
    fseKopii->setEnabled(printing && copiesOn);
    rbRepVychoziTiskarna->setEnabled(printing);
    rbRepJinaTiskarna->setEnabled(printing);
    cbRepTiskarny->setEnabled(printing);
    laPopisSestavy->setText(description);

    // Missing rights hide a command, while a command that merely doesn't suit the selected report
    // stays visible but disabled.
    acNahled->setVisible(mayUse);
    acTisk->setVisible(mayUse);
    for (QAction *a : {acUpravit, acZkopirovat, acSmazat, acObnovit, acNastavitVychozi})
        a->setVisible(mayChange);
    acNahled->setEnabled(mayUse && preview);
    acTisk->setEnabled(mayUse && print);
    acUpravit->setEnabled(mayChange && edit);
    acZkopirovat->setEnabled(mayChange && copy);
    acSmazat->setEnabled(mayChange && remove);
    acObnovit->setEnabled(mayChange && restore);
    acNastavitVychozi->setEnabled(mayChange && basic);
    Nahled->setVisible(mayUse);
    Tisk->setVisible(mayUse);
    // The buttons copy the state of their actions. PreviewBasicReport, PrintBasicReport and
    // HasBasicReport read the buttons, so this has to stay in step.
    Nahled->setEnabled(acNahled->isEnabled());
    Tisk->setEnabled(acTisk->isEnabled());
    m_updating = false;
}

// Ensures that a disabled range isn't left checked and picks the first enabled one in the order
// Vsechny, Aktualni, Oznacene, PodleFiltru. If all are disabled, none stays checked.
void TfmSestavy::repairRange()
{
    for (QRadioButton *b : {Vsechny, Aktualni, Oznacene, PodleFiltru})
        if (b->isChecked() && !b->isEnabled()) {
            // Qt doesn't let the checked button of an exclusive group be unchecked, so exclusivity
            // is lifted for the moment of the change.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    if (Vsechny->isChecked() || Aktualni->isChecked() || Oznacene->isChecked() || PodleFiltru->isChecked())
        return;
    for (QRadioButton *b : {Vsechny, Aktualni, Oznacene, PodleFiltru})
        if (b->isEnabled()) {
            b->setChecked(true);
            return;
        }
}

// The common path of preview and print. It stops without the right to use reports, without a
// selected report, or when the report is still being prepared.
void TfmSestavy::run(bool preview)
{
    TReportRec *report = SelectedReport();
    if (!mayUse() || !report || !checkReportNotPreparing(*report))
        return;
    // Brings the definition file up to date with the controls before the report is run from it.
    saveReportPrinting(report);
    const TReportEnvironment env = runningProgram();
    TPrinterProfile profile;
    // Action 0 is a preview and 1 a print. The call also fills profile, whose PrinterMakesCopies
    // is needed for the output below.
    const TReportRequest request = requestFor(preview ? 0 : 1, chosenRange(), profile);
    {
        HourglassScope hourglass;
        RunReportDefinition(*report, request, {chosenPrinter(), fseKopii->value(), profile.PrinterMakesCopies}, env);
    }
    UpdateCommands();
}

// Collects the period, range, margins and placement into a request. The printer's profile is
// returned through the last parameter, as callers need more of it than the request carries.
TReportRequest TfmSestavy::requestFor(quint8 akce, quint8 range, TPrinterProfile &profile) const
{
    profile = LoadPrinterProfile(userIni(), chosenPrinter());
    TReportRequest request;
    request.Akce = akce;
    request.Rozsah = range;
    // A date that is empty or can't be read becomes a null QDate, and its Given flag turns false.
    // A report can thus be bounded on one side only: with just the end filled in, FromGiven is
    // false and ToGiven true.
    request.Period.From = DatumOd->IsDateValid() ? DatumOd->GetAsDate() : QDate();
    request.Period.To = DatumDo->IsDateValid() ? DatumDo->GetAsDate() : QDate();
    request.Period.FromGiven = request.Period.From.isValid();
    request.Period.ToGiven = request.Period.To.isValid();
    request.SmallPosition = profile.SmallPosition;
    request.Margins = profile.Margins;
    return request;
}

// The printer a run goes to: the program's current one, or the one picked for this report. The
// name is empty if another printer is asked for but none is picked.
QString TfmSestavy::chosenPrinter() const
{
    return rbRepVychoziTiskarna->isChecked() ? GetCurrentPrinterName() : cbRepTiskarny->currentText();
}

void TfmSestavy::EditReport()
{
    TReportRec *report = SelectedReport();
    if (!mayChange() || !report || !report->CheckNotPreparing())
        return;
    saveReportPrinting(report);
    // The request made below loads the profile from the settings, so the values now on the printer
    // page have to be stored first.
    savePrinterProfile();
    // An envelope's own settings come first; only "Upravit" goes on to its template.
    if (report->IsEnvelope() && !AskEnvelopeBeforeEdit())
        return;
    TPrinterProfile profile;
    // Action 2 stands for editing; the range is 0 because no records are being chosen.
    const TReportRequest request = requestFor(2, 0, profile);
    EditReportTemplate(*report, request, runningProgram(), this);
    // The definition may carry another origin letter now.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, kReportRole).value<void *>() == report)
            (*it)->setText(0, report->GetTitle());
    repaintTree();
    UpdateCommands();
}

void TfmSestavy::Preview()
{
    run(true);
}

// Goes through the button's click, so a preview asked for from outside the window takes the same
// path as the user's own. A disabled button gives a message instead of silence.
void TfmSestavy::PreviewBasicReport()
{
    if (Nahled->isEnabled())
        Nahled->click();
    else
        Messages().Show({MessageKind::Info, QString(), QStringLiteral("Náhled nelze zobrazit"), MB_OK | MB_ICONINFORMATION});
}

void TfmSestavy::PrintBasicReport()
{
    if (Tisk->isEnabled())
        Tisk->click();
    else
        Messages().Show({MessageKind::Info, QString(), QStringLiteral("Sestavu nelze vytiskout"), MB_OK | MB_ICONINFORMATION});
}

bool TfmSestavy::HasBasicReport() const
{
    return Nahled->isEnabled();
}

void TfmSestavy::Print()
{
    run(false);
}

// Compares the group as well as the file name, so a report of the same file name in another group
// isn't picked. The selection stays as it is when nothing matches.
void TfmSestavy::selectReport(const QString &fileName, TReportGroup *group)
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        auto *report = static_cast<TReportRec *>((*it)->data(0, kReportRole).value<void *>());
        if (report && report->Group() == group && report->GetFileName() == fileName) {
            TreeView1->setCurrentItem(*it);
            return;
        }
    }
}

void TfmSestavy::CopyReport()
{
    TReportRec *report = SelectedReport();
    if (!mayChange() || !report || !report->CheckNotPreparing())
        return;
    saveReportPrinting(report);
    // The copying below replaces the group's report objects, so the remembered pointer is dropped
    // now that the settings are saved.
    m_shownReport = nullptr;
    TReportGroup *group = report->Group();
    QString baseName = report->Name().BaseName;
    QString title = report->GetTitle();
    group->MakeCopyNames(baseName, title);
    if (AskValueString(QStringLiteral("Vytvořit kopii sestavy"), mbOK | mbCancel, mbOK, mbCancel,
                       QStringLiteral("Zadejte název kopie sestavy"), title) != mrOk)
        return;
    const TReportEnvironment env = runningProgram();
    m_updating = true; // the group's report objects are replaced
    TreeView1->clear();
    // The nodes are cleared before this call since they point to the objects it replaces. The
    // local report pointer mustn't be used afterwards either; the group is still used below.
    const QString copy = ::CopyReport(*report, title, env);
    m_updating = false;
    // The catalogue isn't reloaded here, unlike in RebuildTree: the nodes are built from the tree
    // as the copying left it.
    TReportGroup &root = catalogTree(env);
    for (const auto &sub : root.SubGroups())
        addGroupNodes(TreeView1->invisibleRootItem(), *sub);
    if (!copy.isEmpty())
        selectReport(copy, group);
    UpdateCommands();
}

void TfmSestavy::DeleteReport()
{
    TReportRec *report = SelectedReport();
    if (!mayChange() || !report || !report->IsUserReport() || !report->CheckNotPreparing())
        return;
    if (Messages().Show({MessageKind::Question, QString(),
                         QStringLiteral("Opravdu chcete smazat sestavu \n%1?").arg(report->GetTitle()),
                         MB_YESNO | MB_ICONQUESTION}) != IDYES)
        return;
    QTreeWidgetItem *item = TreeView1->currentItem();
    // Forgotten before the deletion, so that the next UpdateCommands doesn't write print settings
    // for a report that is gone.
    m_shownReport = nullptr;
    // The node goes only when the deletion succeeded. Removing it changes the current item, so
    // m_updating holds back UpdateCommands until the node is fully gone.
    if (::DeleteReport(report, runningProgram())) {
        m_updating = true;
        delete item;
        m_updating = false;
    }
    UpdateCommands();
}

void TfmSestavy::RestoreReport()
{
    TReportRec *report = SelectedReport();
    if (!mayChange() || !report || !report->CheckNotPreparing())
        return;
    ::RestoreReport(*report, runningProgram());
    repaintTree();
    UpdateCommands();
}

// Refreshes pictures and bold type in place. Unlike RebuildTree, it keeps the nodes, and with them
// the selection and the expanded groups.
void TfmSestavy::repaintTree()
{
    const QChar companyType = runningProgram().CompanyType;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        showNodeImage(*it);
        if (auto *r = static_cast<TReportRec *>((*it)->data(0, kReportRole).value<void *>())) {
            QFont font = (*it)->font(0);
            font.setBold(r->IsBasicReport(companyType));
            (*it)->setFont(0, font);
        }
    }
}

// Brings an open preview of the report to the front whether or not it is still being prepared; the
// return value then tells whether a new run may start.
bool TfmSestavy::checkReportNotPreparing(TReportRec &report)
{
    if (TfmPreview *preview = FindPreviewOfReport(report.GetFullPath(runningProgram().ReportsDir))) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    return report.CheckNotPreparing();
}

// Marks the selected report as the basic one of its group, or takes the mark away if it already
// has it.
void TfmSestavy::ToggleBasic()
{
    TReportRec *report = SelectedReport();
    if (!mayChange() || !report || !report->Group())
        return;
    const TReportEnvironment env = runningProgram();
    TReportGroup *group = report->Group();
    TReportRec *basic = group->GetBasicReport();
    if (basic == report) {
        report->SetBasicMark(false, env);
        group->SetBasicReport(nullptr);
    } else {
        // A group has one basic report, so the previous one loses its mark first. Both the mark on
        // the report and the pointer in the group are changed, as they have to agree.
        if (basic)
            basic->SetBasicMark(false, env);
        report->SetBasicMark(true, env);
        group->SetBasicReport(report);
    }
    repaintTree();
    m_shownReport = nullptr;
    UpdateCommands();
}

void TfmSestavy::TakeTrackedPeriod()
{
    TFTable *firma = companyTable();
    if (!firma) {
        Messages().Show({MessageKind::Info, QString(), QStringLiteral("Sledované období otevřené firmy nelze načíst."),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    // A field that is missing or null gives an empty text, so an open bound of the tracked period
    // clears the date field rather than leaving the old date in it.
    auto text = [firma](const char *name) {
        const TField *field = firma->FindField(QLatin1String(name));
        return field && !field->IsNull() ? ReportFormat::DateText(field->AsDateTime().date()) : QString();
    };
    DatumOd->setText(text("SledovaneObdobiOd"));
    DatumDo->setText(text("SledovaneObdobiDo"));
}

// Shows a language only if its folder exists. The folders are checked each time the popup opens,
// so one added while the window is open is noticed.
void TfmSestavy::ShowAvailableLanguages()
{
    const QString reportsDir = runningProgram().ReportsDir;
    bool any = false;
    for (int i = 0; i < LanguageItems.size(); ++i) {
        const bool present = QFileInfo(ReportLanguageFolder(reportsDir, ReportLanguageCodes().at(i))).isDir();
        LanguageItems[i]->setVisible(present);
        any = any || present;
    }
    // Without any variant the menu would open empty.
    miJazykovaVerze->menuAction()->setEnabled(any);
}

// Applies a language to the reports folder. An unknown code is ignored. The item is checked here
// too, so the menu is right when the call doesn't come from a click on it.
void TfmSestavy::ChooseLanguage(const QString &code)
{
    const int index = ReportLanguageCodes().indexOf(code);
    if (index < 0)
        return;
    LanguageItems[index]->setChecked(true);
    {
        HourglassScope hourglass;
        ApplyReportLanguage(runningProgram().ReportsDir, code);
    }
    // Makes UpdateCommands read the selected report's print settings again after the change of
    // language.
    m_shownReport = nullptr;
    UpdateCommands();
}

// Activates the open manager or creates one, so that a second window isn't opened beside the
// first.
TfmSestavy *OpenSestavy()
{
    if (TfmSestavy *open = TfmSestavy::Instance()) {
        open->ActivateForm();
        return open;
    }
    TfmSestavy *window = nullptr;
    // The main window takes over ownership of the new window. Without a main window nobody owns it
    // after release, so it is set to delete itself when closed.
    if (TfmMain *main = MainForm())
        window = main->AddChild(TForm::Create<TfmSestavy>());
    else {
        window = TForm::Create<TfmSestavy>().release();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    return window;
}

// Does nothing when the manager isn't open; it doesn't open one.
void PointSestavy(const QString &group)
{
    if (TfmSestavy *open = TfmSestavy::Instance())
        open->SelectGroup(group);
}
