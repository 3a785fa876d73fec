/*
 * Drives the editor window shared by the office forms: a contents tree beside a stack of pages
 * whose boxes and ticks hold the form's values. OpenTskp must run first: it builds the pages,
 * fills them from the stored row or with defaults, takes the saved baseline and ties the
 * notifications. Edits then pass through updateModified, whose result stands in the save button
 * and decides what saving, printing and closing ask. Values travel between controls and storage as
 * a TTskpBody, matched by object name. PDF output is filled from the stored row, XML export from
 * the controls.
 */
#include "office/editor/TfmKAbsTskp.h"

#include "office/DataModK.h"
#include "office/editor/TskpPdfFolder.h"
#include "office/editor/VykazItems.h"
#include "office/editor/forms/TskpEditors.h"
#include "office/forms/OfficeModule.h"
#include "office/forms/TfmKTiskopisy.h"
#include "office/print/TfmPrintTskpDlg.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpRegister.h"
#include "office/tskp/TskpStore.h"
#include "office/tskp/TskpTitle.h"
#include "office/tskp/TskpXml.h"

#include "app/ColorValues.h"
#include "app/calculator/TfmKalkulacka.h"
#include "app/MainSettings.h"
#include "app/QFMain.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "ledger/CsvFields.h"
#include "ledger/DataModL.h"
#include "ledger/EditRoutines.h"
#include "ledger/statements/UcRozvrh.h"
#include "ledger/statements/Vykaz.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FKalendarDlg.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/DatePictures.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "lib/util/Printers.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/NamedControls.h"
#include "platform/ui/RtfText.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The attachment and the notes are rich texts stored as RTF; a text stored plain (or by an older
// release) is read as it is. An empty page stores nothing.
QString richText(const QTextEdit &edit)
{
    // RTF bytes become one character each. The same text is stored by formToBody and compared by
    // IsModified, so a change of formatting alone also counts as a change.
    return edit.document()->isEmpty() ? QString() : QString::fromLatin1(WriteRtf(*edit.document()));
}

// The format is judged from the text's own beginning by IsRtfText, as no flag is stored beside it.
// An empty string takes the plain branch and leaves an empty page. Either branch replaces what the
// page held before.
void setRichText(QTextEdit &edit, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (IsRtfText(bytes))
        ReadRtf(bytes, *edit.document());
    else
        edit.setPlainText(text);
}

// One entity serves both the window's access entity and the direct checks in hasRight, so the two
// have to stay on the same number.
constexpr int kTiskopisyEntityOfEditor = 6010;

const QString kChangedByOther = QStringLiteral(
    "Tiskopis byl v průběhu práce změněn jiným uživatelem.\nUložením tiskopisu přepíšete jím provedené změny.");
// The common start of two questions: SaveCommand adds the warning about another user's change, and
// OnCloseQuery adds a line for the Cancel answer.
const QString kSaveQuestion = QStringLiteral("Chcete uložit provedené změny?\n\nAno - uložit změny\nNe - zrušit změny");

// Used both as the visible caption of a tick with tag 0 and as the output text stored for each
// tick in formToBody.
QString tickCaption(bool checked)
{
    return checked ? QStringLiteral("ano") : QStringLiteral("ne");
}

// The three filing ticks work as one choice kept by SetFilingKind. SetValues and bodyToForm pass
// over them, because setting one alone would leave two kinds ticked or m_filingKind out of step
// with the screen.
bool isFilingTick(const QObject *tick, const TfmKAbsTskp &editor)
{
    return tick == editor.ckRadne || tick == editor.ckDodatecne || tick == editor.ckOpravne;
}

// A widget without the property gives 0, since an unset property converts to zero. A tick with no
// tag therefore gets the "ano"/"ne" caption, while the filing ticks carry 1 and keep their own
// words.
int widgetTag(const QWidget *widget)
{
    return widget->property("tag").toInt();
}

// The folder when it exists; else none, and the dialog starts where the system chooses.
QString existingFolder(const QString &folder)
{
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

// The workstation's time separator, as its short time format writes it.
QChar localTimeSeparator()
{
    // The first character that is not a letter is taken: "H:mm" gives ":", "HH.mm" gives ".". A
    // format of letters only falls back to ":".
    for (const QChar ch : QLocale().timeFormat(QLocale::ShortFormat))
        if (!ch.isLetter())
            return ch;
    return u':';
}

// A stored date ("." between the date's parts, ":" between the time's) as the workstation writes it, and
// back.
QString dateToLocal(QString value)
{
    // The date's points are replaced before the time's colons. With "/" for dates and "." for
    // times, "5.3.2024 14:30" becomes "5/3/2024 14.30"; in the other order the new point in the
    // time would be turned into "/" as well.
    value.replace(u'.', WorkstationDateSeparator());
    return value.replace(u':', localTimeSeparator());
}

QString dateToStored(QString value)
{
    value.replace(WorkstationDateSeparator(), u'.');
    return value.replace(localTimeSeparator(), u':');
}

// The user's program settings as the main window holds them; their defaults without a main window.
TMainSettings programSettings()
{
    if (TfmMain *main = MainForm())
        return main->Settings();
    return TMainSettings();
}

// The open company's ledger module, which keeps the standard texts and the statements; null without one.
TdmL *openLedgerOfEditor()
{
    // Null comes back in four cases: no general data module, a company module of another class, no
    // open company, or a module that is not connected. Callers ask again on each use, because the
    // company can be closed while the editor stays open.
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    return IsFirmaOpen() && dm && dm->IsConnected() ? dm : nullptr;
}

// The variant for work that cannot go on without the ledger: it throws where openLedgerOfEditor
// returns null, so the reference it returns is valid.
TdmL &ledgerOfEditor()
{
    TdmL *dm = openLedgerOfEditor();
    if (!dm)
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

// The print button at the right under a text page.
QPushButton *addTextPrintButton(QWidget *page, const char *name, const QString &caption, const QString &hint)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *button = NamedButton(page, name, caption, hint);
    row->addWidget(button);
    // The cast is unchecked and relies on the page coming from NewPage, which gives its content a
    // QVBoxLayout. A page with another layout must not be passed here.
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    return button;
}

void setStrikeOut(QWidget *widget, bool on)
{
    QFont font = widget->font();
    font.setStrikeOut(on);
    widget->setFont(font);
}

} // namespace

// Builds the parts common to the forms; a form's own pages come later, from CreatePages called in
// OpenTskp. OpenDocument, SendMail and PrintText are callable members given their usual behaviour
// here, and the methods below go through them, so a function assigned later takes effect without
// other changes.
TfmKAbsTskp::TfmKAbsTskp(QWidget *parent)
    : TfmAbsMdiData(parent)
{
    setObjectName(QStringLiteral("fmKAbsTskp"));
    OpenDocument = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    SendMail = [](const QString &path, QString &error) {
        // the user's client shows the message: the recipient is left for the user to fill in
        return SendMapiMail(QStringLiteral("@"), QString(), QString(), {path}, true, error);
    };
    PrintText = [](const QTextDocument &document, const QString &title, QString &error) {
        return PrintTextDocument(document, title, error);
    };

    auto *root = new QHBoxLayout(ClientArea());
    root->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, ClientArea());
    root->addWidget(splitter);

    paLeft = new QWidget(splitter);
    paLeft->setObjectName(QStringLiteral("paLeft"));
    auto *left = new QVBoxLayout(paLeft);
    auto *contentsLabel = new QLabel(QStringLiteral("O&bsah"), paLeft);
    twNavig = new QTreeWidget(paLeft);
    twNavig->setObjectName(QStringLiteral("twNavig"));
    twNavig->setHeaderHidden(true);
    twNavig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twNavig->setToolTip(QStringLiteral("Dvojitě klepněte na oddíl do kterého se chcete přepnout."));
    contentsLabel->setBuddy(twNavig);
    imZamek = new QLabel(QStringLiteral("Tiskopis je zamčen"), paLeft);
    imZamek->setObjectName(QStringLiteral("imZamek"));
    imZamek->setToolTip(QStringLiteral("Tiskopis lze pouze prohlížet."));
    imZamek->hide();
    auto *noteLabel = new QLabel(QStringLiteral("&Poznámka"), paLeft);
    fedPoznamka = new QLineEdit(paLeft);
    fedPoznamka->setObjectName(QStringLiteral("fedPoznamka"));
    // The limit holds for loaded text too: QLineEdit cuts a longer text given to setText down to
    // its maximum length.
    fedPoznamka->setMaxLength(30);
    fedPoznamka->setToolTip(QStringLiteral(
        "Zadejte libovolný text. Ve Správci tiskopisů Vám\r\npomůže rozlišit tiskopisy stejného typu."));
    noteLabel->setBuddy(fedPoznamka);
    pbPages = new QProgressBar(paLeft);
    pbPages->setObjectName(QStringLiteral("pbPages"));
    pbPages->hide();
    left->addWidget(contentsLabel);
    left->addWidget(twNavig, 1);
    left->addWidget(imZamek);
    left->addWidget(noteLabel);
    left->addWidget(fedPoznamka);
    left->addWidget(pbPages);

    auto *right = new QWidget(splitter);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    auto *paHeader = new QWidget(right);
    paHeader->setObjectName(QStringLiteral("paHeader"));
    auto *header = new QHBoxLayout(paHeader);
    laHeader = new QLabel(paHeader);
    laHeader->setObjectName(QStringLiteral("laHeader"));
    QFont headerFont = laHeader->font();
    headerFont.setBold(true);
    laHeader->setFont(headerFont);
    // a long page title is cut rather than pushing the contents panel narrower
    laHeader->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const auto toolButton = [paHeader](const char *name, const QString &text, const QString &hint) {
        auto *button = new QToolButton(paHeader);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        // Without a focus policy a click on these buttons leaves the cursor in the box being
        // filled.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    sbtPrior = toolButton("sbtPrior", QStringLiteral("◀"), QStringLiteral("Předchozí (PageUp)"));
    sbtNext = toolButton("sbtNext", QStringLiteral("▶"), QStringLiteral("Další (PageDown)"));
    sbtSave = toolButton("sbtSave", QStringLiteral("Uložit"), QStringLiteral("Uložit (F9)"));
    sbtSave->setEnabled(false);
    sbtCalculateEnabled = toolButton("sbtCalculateEnabled", QStringLiteral("Přepočet"),
                                     QStringLiteral("Zapnout/vypnout přepočet vypočtených údajů. (Ctrl F9) \r\nPřepočet "
                                                    "probíhá ve stisknutém stavu při přechodu mezi údaji."));
    sbtCalculateEnabled->setCheckable(true);
    sbtCalculateEnabled->setChecked(true);
    btFunkce = NamedButton(paHeader, "btFunkce", QStringLiteral("&Funkce"), QStringLiteral("Funkce (F10)"));
    btTisk = NamedButton(paHeader, "btTisk", QStringLiteral("&Tisk"));
    header->addWidget(laHeader, 1);
    for (QWidget *w : {static_cast<QWidget *>(sbtPrior), static_cast<QWidget *>(sbtNext),
                       static_cast<QWidget *>(sbtSave), static_cast<QWidget *>(sbtCalculateEnabled),
                       static_cast<QWidget *>(btFunkce), static_cast<QWidget *>(btTisk)})
        header->addWidget(w);
    rightColumn->addWidget(paHeader);

    paMain = new QStackedWidget(right);
    paMain->setObjectName(QStringLiteral("paMain"));
    rightColumn->addWidget(paMain, 1);
    splitter->setStretchFactor(1, 1);

    m_firstContent = NewPage("FScrollBoxFirst");
    // QScrollArea places its widget inside a viewport, so the scroll area is two parents above the
    // content: content, viewport, area. The same climb is used for the attachment and notes pages.
    FScrollBoxFirst = qobject_cast<QScrollArea *>(m_firstContent->parentWidget()->parentWidget());
    auto *filing = new QHBoxLayout;
    const auto filingTick = [this](const char *name, const QString &caption, const QString &hint) {
        auto *tick = new TFCheckBox(m_firstContent);
        tick->setObjectName(QLatin1String(name));
        tick->setText(caption);
        tick->setToolTip(hint);
        // Any tag other than 0 keeps wireItems from replacing the caption with "ano" or "ne".
        tick->setProperty("tag", 1);
        return tick;
    };
    ckRadne = filingTick("ckRadne", QStringLiteral("řádné"), QStringLiteral("Řádné přiznání."));
    ckDodatecne = filingTick("ckDodatecne", QStringLiteral("dodatečné"), QStringLiteral("Dodatečné přiznání."));
    ckOpravne = filingTick("ckOpravne", QStringLiteral("opravné"), QStringLiteral("Opravné přiznání."));
    filing->addWidget(ckRadne);
    filing->addWidget(ckDodatecne);
    filing->addWidget(ckOpravne);
    filing->addStretch();
    static_cast<QVBoxLayout *>(m_firstContent->layout())->addLayout(filing);

    QWidget *attachment = NewPage("FScrollBoxPrilohy");
    FScrollBoxPrilohy = qobject_cast<QScrollArea *>(attachment->parentWidget()->parentWidget());
    auto *attachmentLabel = new QLabel(
        QStringLiteral("&Zde můžete zadat informace, které tvoří součást tiskopisu, ale pro které ve formuláři chybí "
                       "řádek nebo tabulka. Přílohu vytisknete tlačítkem 'Tisk přílohy' vpravo dole."),
        attachment);
    attachmentLabel->setWordWrap(true);
    rePrilohy = new QTextEdit(attachment);
    rePrilohy->setObjectName(QStringLiteral("rePrilohy"));
    rePrilohy->setAcceptRichText(true);
    attachmentLabel->setBuddy(rePrilohy);
    attachment->layout()->addWidget(attachmentLabel);
    attachment->layout()->addWidget(rePrilohy);
    btTiskPrilohy = addTextPrintButton(attachment, "btTiskPrilohy", QStringLiteral("Ti&sk přílohy"),
                                       QStringLiteral("Vytiskne přílohu na tiskárnu (bez náhledu)"));

    QWidget *notes = NewPage("FScrollBoxPoznamky");
    FScrollBoxPoznamky = qobject_cast<QScrollArea *>(notes->parentWidget()->parentWidget());
    auto *notesLabel = new QLabel(
        QStringLiteral("&Zde můžete zadat libovolné poznámky k tiskopisu, které nejsou jeho součástí ani přílohou, "
                       "ale které chcete mít s tiskopisem uložené. Poznámky vytisknete tlačítkem 'Tisk poznámek' "
                       "vpravo dole."),
        notes);
    notesLabel->setWordWrap(true);
    rePoznamky = new QTextEdit(notes);
    rePoznamky->setObjectName(QStringLiteral("rePoznamky"));
    rePoznamky->setAcceptRichText(true);
    notesLabel->setBuddy(rePoznamky);
    notes->layout()->addWidget(notesLabel);
    notes->layout()->addWidget(rePoznamky);
    btTiskPoznamky = addTextPrintButton(notes, "btTiskPoznamky", QStringLiteral("Ti&sk poznámek"),
                                        QStringLiteral("Vytiskne pozanámky na tiskárnu (bez náhledu)"));

    pmFunkce = new QMenu(this);
    pmFunkce->setObjectName(QStringLiteral("pmFunkce"));
    miInformace = pmFunkce->addAction(QStringLiteral("I&nformace o čase"));
    miInformace->setObjectName(QStringLiteral("miInformace"));
    pmFunkce->addSeparator();
    // F6 itself is taken by the window's keys: the item only shows it
    miTisk = pmFunkce->addAction(QStringLiteral("&Tisk\tF6"));
    miTisk->setObjectName(QStringLiteral("miTisk"));
    miOpenPDF = pmFunkce->addAction(QStringLiteral("&Zobrazit v PDF"));
    miOpenPDF->setObjectName(QStringLiteral("miOpenPDF"));
    miOpenPDF->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    miSendViaEmailWithPDF = pmFunkce->addAction(QStringLiteral("&Odeslat e-mailem v PDF"));
    miSendViaEmailWithPDF->setObjectName(QStringLiteral("miSendViaEmailWithPDF"));
    // shown when the menu opens on a form with PDF templates
    miOpenPDF->setVisible(false);
    miSendViaEmailWithPDF->setVisible(false);
    pmFunkce->addSeparator();
    miExport = pmFunkce->addAction(QStringLiteral("&Export"));
    miExport->setObjectName(QStringLiteral("miExport"));
    miImport = pmFunkce->addAction(QStringLiteral("&Import"));
    miImport->setObjectName(QStringLiteral("miImport"));

    connect(sbtPrior, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(sbtNext, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(sbtSave, &QToolButton::clicked, this, [this] { RunGuarded([this] { SaveCommand(); }); });
    // Switching on recalculates first and only then locks the calculated boxes; switching off
    // opens them for typing, unless the form is read only. The signal also comes when code changes
    // the state, as LoadFromIni does when the stored setting is off.
    connect(sbtCalculateEnabled, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            Recalculate();
        for (TFEdit *box : valueBoxes()) {
            const int tag = widgetTag(box);
            if (tag == kCalculated || tag == kCalculatedWhole)
                box->setReadOnly(on || m_readOnly);
        }
    });
    connect(btFunkce, &QPushButton::clicked, this, [this] {
        preparePopup();
        pmFunkce->popup(btFunkce->mapToGlobal(btFunkce->rect().bottomLeft()));
        // the keyboard starts on the menu's first item
        for (QAction *item : pmFunkce->actions())
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                pmFunkce->setActiveAction(item);
                break;
            }
    });
    connect(btTisk, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintWithDialog(); }); });
    connect(miTisk, &QAction::triggered, this, [this] { RunGuarded([this] { PrintWithDialog(); }); });
    connect(miOpenPDF, &QAction::triggered, this, [this] { RunGuarded([this] { OpenPdf(); }); });
    connect(miSendViaEmailWithPDF, &QAction::triggered, this, [this] { RunGuarded([this] { SendPdfByEmail(); }); });
    connect(btTiskPrilohy, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintAttachment(); }); });
    connect(btTiskPoznamky, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintNotes(); }); });
    connect(miExport, &QAction::triggered, this, [this] { RunGuarded([this] { ExportXml(); }); });
    connect(miImport, &QAction::triggered, this, [this] { RunGuarded([this] { ImportXml(); }); });
    connect(miInformace, &QAction::triggered, this, [this] { ShowTimes(); });
    // Selecting a node shows its page but leaves the focus in the tree, so the arrow keys can go
    // on through it. The m_loading test keeps setActivePage, which selects the node itself, from
    // being called again through this signal.
    connect(twNavig, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (node && !m_loading)
            showPageOf(node, false);
    });
    // Only a node without children moves the focus into the page; on a section the double click is
    // left to the tree's own expanding.
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        if (node && node->childCount() == 0)
            showPageOf(node, true);
    });
    twNavig->installEventFilter(this); // Enter shows a page or opens a section
    // Making the first child current fires currentItemChanged in turn, so opening a section also
    // shows its first page.
    connect(twNavig, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (node->childCount() > 0)
            twNavig->setCurrentItem(node->child(0));
    });
    // The clicked signal is used because setChecked does not emit it: ticks changed by code do not
    // come back here. For the same reason SetFilingKind has to call filingKindClicked itself.
    for (TFCheckBox *tick : {ckRadne, ckDodatecne, ckOpravne})
        connect(tick, &QCheckBox::clicked, this, [this, tick] { filingKindClicked(tick); });
    // an open form follows the user's changed number settings at once
    if (TfmMain *main = MainForm())
        connect(main, &TfmMain::settingsApplied, this, [this] {
            const TMainSettings settings = programSettings();
            if (settings.U2DD != m_twoDecimals)
                SetTwoDecimals(settings.U2DD);
            if (settings.SepThousand != m_sepThousand)
                SetSepThousand(settings.SepThousand);
        });
    resize(760, 520);
}

TfmKAbsTskp::~TfmKAbsTskp()
{
    // A window deleted while shown loses the focus only in the widget's own destruction, when this
    // editor is gone: its items must not call back into it then.
    for (TFEdit *box : valueBoxes())
        disconnect(box, nullptr, this, nullptr);
    for (TFCheckBox *tick : ticks())
        disconnect(tick, nullptr, this, nullptr);
}

// Returns the content widget, to which controls are added, not the scroll area that stands in
// paMain. The area belongs to paMain and the content to the area, so nothing has to be deleted by
// the caller. The vertical layout is part of the agreement, since other code casts to it.
QWidget *TfmKAbsTskp::NewPage(const char *name)
{
    auto *area = new QScrollArea(paMain);
    area->setObjectName(QLatin1String(name));
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignTop);
    area->setWidget(content);
    paMain->addWidget(area);
    return content;
}

// Ties a tree node to a page. The climb stops at the widget whose parent is paMain, because only
// that one can be made current in the stack; a page outside paMain is kept as given. Several nodes
// may lead to the same page, which NextPage, PriorPage and updateHeader allow for.
void TfmKAbsTskp::AddPage(QTreeWidgetItem *node, QWidget *page, QWidget *firstControl, int pageNo)
{
    QWidget *shown = page;
    // A page given by its content stands in the main area through its scroll area.
    while (shown && shown->parentWidget() != paMain)
        shown = shown->parentWidget();
    m_pages.push_back(TPageItem{node, shown ? shown : page, firstControl, pageNo});
}

void TfmKAbsTskp::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kTiskopisyEntityOfEditor));
}

bool TfmKAbsTskp::hasRight(int right) const
{
    return CurrentUser().HasRight(kTiskopisyEntityOfEditor, right);
}

// The gate to the office tables: it throws instead of returning a module that is missing or not
// connected. Callers that must not fail without a company, such as ShowTimes, ask OfficeModule
// directly and test the result.
TdmK &TfmKAbsTskp::office() const
{
    TdmK *dm = OfficeModule();
    if (!IsFirmaOpen() || !dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

// The settings are kept under the object name, so a form that sets its own name gets its own
// copies, colour and panel width. The export and import folders lie in the station's section and
// are not split by form.
QString TfmKAbsTskp::GetIniSection() const
{
    return objectName();
}

// A missing panel width reads as 0 and leaves the layout's own width. Both folders fall back to
// the export folder. The keys have to match those written by SaveToIni, otherwise a setting
// silently returns to its default.
void TfmKAbsTskp::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdiData::LoadFromIni(ini);
    const QString section = GetIniSection();
    sbtCalculateEnabled->setChecked(ini.ReadBool(section, QStringLiteral("CalcEn"), true));
    const int width = ini.ReadInteger(section, QStringLiteral("paLeft"), 0);
    if (width > 0)
        paLeft->resize(width, paLeft->height());
    m_copies = ini.ReadInteger(section, QStringLiteral("Kopii"), 1);
    m_colorPrint = ini.ReadBool(section, QStringLiteral("ClrPrn"), false);
    const QString station = GetStationIniSection();
    m_dirExport = ini.ReadString(station, QStringLiteral("DirExport"), PrgParam().GetExportDir());
    m_dirImport = ini.ReadString(station, QStringLiteral("DirImport"), PrgParam().GetExportDir());
}

void TfmKAbsTskp::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdiData::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("CalcEn"), sbtCalculateEnabled->isChecked());
    ini.WriteInteger(section, QStringLiteral("paLeft"), paLeft->width());
    ini.WriteInteger(section, QStringLiteral("Kopii"), m_copies);
    ini.WriteBool(section, QStringLiteral("ClrPrn"), m_colorPrint);
    const QString station = GetStationIniSection();
    ini.WriteString(station, QStringLiteral("DirExport"), m_dirExport);
    ini.WriteString(station, QStringLiteral("DirImport"), m_dirImport);
}

// ---- opening ----

void TfmKAbsTskp::OpenTskp(bool isNew, bool readOnly, const TTskp &tskp, const QString &caption, int klic)
{
    // Held until the form is complete: while it is set, tree selection shows no page and leaving a
    // box starts no recalculation, so half-filled values are not worked on. The catch branch
    // clears it too before passing the exception on.
    m_loading = true;
    try {
        m_readOnly = readOnly;
        imZamek->setVisible(readOnly);
        sbtCalculateEnabled->setEnabled(!readOnly);
        // The page list and the tree are emptied together, because each page entry keeps a plain
        // pointer to a node that clear() deletes.
        m_pages.clear();
        twNavig->clear();
        // The form's own pages go first, since addTextPages continues their numbering, and
        // styleBoxes further down reaches only boxes that already exist.
        CreatePages();
        addTextPages();
        SetCaption(caption);
        laHeader->clear();
        m_new = isNew;
        m_tskp = tskp;
        m_klic = klic;
        const TMainSettings settings = programSettings();
        m_twoDecimals = settings.U2DD;
        m_sepThousand = settings.SepThousand;
        // Has to run after the two number settings are taken over, which it uses for the formats,
        // and before the values are filled in, because it clears each box.
        styleBoxes();
        if (isNew) {
            setNewDefaults();
            initAttachment();
        } else {
            loadTskp();
        }
        // The state of the row as this editor knows it; changedMeanwhile compares against it to
        // find another user's save.
        m_snapshot = TskpRowSnapshot(office(), klic);
        // Read for a new form as well: its row is already stored under klic and may carry a note,
        // while loadTskp runs only for existing forms.
        if (std::optional<TTskpBody> stored = ReadStoredTskp(office(), klic))
            fedPoznamka->setText(stored->UsrPozn);
        if (sbtCalculateEnabled->isChecked())
            Recalculate();
        // Taken after the recalculation, so values computed on opening belong to the baseline and
        // do not make an untouched form look changed.
        rememberSaved();
        if (isNew) {
            // the filing kind counts as changed: a new form always asks to be saved
            for (TFCheckBox *tick : {ckRadne, ckDodatecne, ckOpravne})
                tick->SetSavedChecked(!tick->isChecked());
        }
        // On the first opening the notifications are connected only now, with the values already
        // in place, so filling the controls did not trigger them.
        wireItems();
        if (!m_pages.empty())
            setActivePage(0);
    } catch (...) {
        m_loading = false;
        updateModified();
        throw;
    }
    m_loading = false;
    m_openedAt = QDateTime::currentDateTime();
    updateModified();
}

void TfmKAbsTskp::SetValues(const QStringList &lines)
{
    // Each line is "name=value", split at the first "=" and trimmed: " r1 = a=b " puts "a=b" into
    // r1. Lines without "=" or without a name are skipped, and so are names that match no box or
    // tick. A tick is set by any value except "0", even by an empty one. The result counts as an
    // edit, as the baseline is not renewed.
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name.isEmpty())
            continue;
        QWidget *control = paMain->findChild<QWidget *>(name);
        if (auto *box = qobject_cast<TFEdit *>(control))
            box->setText(value);
        else if (auto *tick = qobject_cast<TFCheckBox *>(control); tick && !isFilingTick(tick, *this))
            tick->setChecked(value != QLatin1String("0"));
    }
    if (sbtCalculateEnabled->isChecked())
        Recalculate();
    updateModified();
}

void TfmKAbsTskp::addTextPages()
{
    // The numbers continue from the last page added: after page 4 the attachment is 5 and the
    // notes 6; with no pages they are 1 and 2. Only the last entry is looked at, so CreatePages
    // should add its pages in rising order.
    const int pageNo = m_pages.empty() ? 1 : m_pages.back().PageNo + 1;
    auto *attachment = new QTreeWidgetItem(twNavig, {QStringLiteral("Textová příloha")});
    AddPage(attachment, FScrollBoxPrilohy, rePrilohy, pageNo);
    auto *notes = new QTreeWidgetItem(twNavig, {QStringLiteral("Poznámky")});
    AddPage(notes, FScrollBoxPoznamky, rePoznamky, pageNo + 1);
}

// Searched anew on each call through the whole page stack, so boxes made by CreatePages are found
// without being registered. The note field lies in the left panel and is not among them, which is
// why it is loaded, saved and compared separately.
QList<TFEdit *> TfmKAbsTskp::valueBoxes() const
{
    return paMain->findChildren<TFEdit *>();
}

// Includes the three filing ticks; code that must treat them apart asks isFilingTick or looks at
// the tag.
QList<TFCheckBox *> TfmKAbsTskp::ticks() const
{
    return paMain->findChildren<TFCheckBox *>();
}

void TfmKAbsTskp::styleBoxes()
{
    const QColor calcColor = CalcColor().isValid() ? CalcColor() : QColor(Qt::darkBlue);
    for (TFEdit *box : valueBoxes()) {
        box->clear();
        box->SetNegNumberColor(Qt::red);
        // 32767 is QLineEdit's own default, so 300 is given only to boxes whose form has set no
        // limit.
        if (box->maxLength() == 32767)
            box->setMaxLength(300);
        const int tag = widgetTag(box);
        const bool calculated = tag == kCalculated || tag == kCalculatedWhole;
        if (calculated) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Base, QColor(Qt::lightGray));
            palette.setColor(QPalette::Text, calcColor);
            box->setPalette(palette);
            // Tab passes over a calculated box, yet it can still be clicked, for example to read a
            // long value.
            box->setFocusPolicy(Qt::ClickFocus);
        }
        applyNumberFormat(*box);
        // A form's own hint wins. Otherwise a box with OnDefaultValue is told about the space bar
        // even when it is calculated, and the text for calculated boxes is used only without such
        // a handler.
        if (box->toolTip().isEmpty()) {
            QString hint = QStringLiteral("Zadejte hodnotu.\r\nPokyny k vyplnění zobrazíte klávesou F1.");
            if (box->OnDefaultValue)
                hint += QStringLiteral("\r\nÚdaj umožňuje naplnit nebo vypočítat podle jiných údajů (mezerníkem).");
            else if (calculated)
                hint = QStringLiteral("Vypočtený údaj na základě jiných údajů.\r\nNápovědu k obsahu údaje zobrazíte "
                                      "klávesou F1.");
            box->setToolTip(hint);
        }
    }
}

// Amounts in whole units show hundredths only when the user enters values with them; every formatted
// number separates thousands when the user wants them separated.
void TfmKAbsTskp::applyNumberFormat(TFEdit &box) const
{
    if (box.EditValueType() != evtFloat)
        return;
    const int tag = widgetTag(&box);
    if (tag == kInputWhole || tag == kCalculatedWhole) {
        box.SetDisplayFormat(m_twoDecimals ? QStringLiteral("0.00") : QStringLiteral("0"));
        box.SetDecimalPlaces(m_twoDecimals ? 2 : 0);
    }
    // The test for a leading comma lets the method run again on the same box without doubling it.
    // A whole-unit box with hundredths and separated thousands goes from "0.00" to ",0.00"; a box
    // with no format is left alone.
    const QString format = box.DisplayFormat();
    if (m_sepThousand && !format.isEmpty() && !format.startsWith(u','))
        box.SetDisplayFormat(QLatin1Char(',') + format);
}

void TfmKAbsTskp::SetTwoDecimals(bool on)
{
    m_twoDecimals = on;
    for (TFEdit *box : valueBoxes())
        applyNumberFormat(*box);
}

void TfmKAbsTskp::SetSepThousand(bool on)
{
    m_sepThousand = on;
    for (TFEdit *box : valueBoxes())
        applyNumberFormat(*box);
}

void TfmKAbsTskp::wireItems()
{
    // The first half, up to the m_wired test, runs on each opening, because the read-only state
    // may differ from the last time. Calculated boxes are locked only while recalculation is on,
    // in step with the button's handler.
    for (TFEdit *box : valueBoxes()) {
        const int tag = widgetTag(box);
        const bool calculated = tag == kCalculated || tag == kCalculatedWhole;
        box->setReadOnly(m_readOnly || (calculated && sbtCalculateEnabled->isChecked()));
    }
    for (TFCheckBox *tick : ticks()) {
        if (widgetTag(tick) == 0)
            tick->setText(tickCaption(tick->isChecked()));
        tick->setEnabled(!m_readOnly);
    }
    for (QTextEdit *text : {rePrilohy, rePoznamky})
        text->setReadOnly(m_readOnly);
    fedPoznamka->setReadOnly(m_readOnly);
    // The notifications are tied once, when the window is first opened.
    if (m_wired)
        return;
    // Without this flag a second OpenTskp on the same window would connect everything again, and
    // one keystroke would be handled twice.
    m_wired = true;
    for (TFEdit *box : valueBoxes()) {
        connect(box, &QLineEdit::textChanged, this, [this] { updateModified(); });
        // Recalculation waits until the box is left or Enter is pressed, so a half-typed number is
        // not computed with.
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (sbtCalculateEnabled->isChecked() && !m_readOnly && !m_loading)
                Recalculate();
        });
    }
    // A text item is completed from the standard texts while typed, and what Enter confirms is added to them.
    for (TFEdit *box : valueBoxes()) {
        if (box->EditValueType() != evtText)
            continue;
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (TdmL *dm = openLedgerOfEditor(); dm && !m_readOnly)
                RunGuarded([dm, box] { AutoCompleteEditText(*dm, *box); });
        });
        box->OnKeyEnterPress = [this, box](QWidget *, QWidget *&) {
            if (TdmL *dm = openLedgerOfEditor(); dm && !m_readOnly)
                RunGuarded([dm, box] { AddEditTextToTexty(*dm, *box); });
        };
    }
    for (TFCheckBox *tick : ticks())
        connect(tick, &QCheckBox::toggled, this, [this, tick](bool on) {
            if (widgetTag(tick) == 0)
                tick->setText(tickCaption(on));
            updateModified();
        });
    for (QTextEdit *text : {rePrilohy, rePoznamky})
        connect(text, &QTextEdit::textChanged, this, [this] { updateModified(); });
    connect(fedPoznamka, &QLineEdit::textChanged, this, [this] { updateModified(); });
}

void TfmKAbsTskp::setNewDefaults()
{
    // The ticks are cleared first and the filing kind is set last, since clearing also unticks the
    // three filing ticks and one of them has to be chosen.
    for (TFEdit *box : valueBoxes())
        box->clear();
    for (TFCheckBox *tick : ticks())
        tick->setChecked(false);
    SetFilingKind(kRadne);
}

void TfmKAbsTskp::initAttachment()
{
    // Starts the attachment with the company's name, then its IČO or, only when that is empty, its
    // RČ, and the DIČ when there is one. Empty details leave no line. The notes begin empty, and
    // without an open company the attachment does too.
    rePrilohy->clear();
    rePoznamky->clear();
    if (!IsFirmaOpen())
        return;
    const TBoFirma &firma = *CurrentFirma();
    QString text = QStringLiteral("Název: %1").arg(firma.Nazev);
    if (!firma.ICO.isEmpty())
        text += QStringLiteral("\r\nIČO: %1").arg(firma.ICO);
    else if (!firma.RodneCislo.isEmpty())
        text += QStringLiteral("\r\nRČ: %1").arg(firma.RodneCislo);
    if (!firma.DIC.isEmpty())
        text += QStringLiteral("\r\nDIČ: %1").arg(firma.DIC);
    rePrilohy->setPlainText(text);
}

// ---- filing kind ----

void TfmKAbsTskp::filingKindClicked(TFCheckBox *tick)
{
    // Keeps exactly one of the three ticks set. Clicking "dodatečné" while "řádné" is chosen
    // unticks and strikes out the other two and stores kDodatecne. Clicking the chosen tick again
    // would clear it, so it is ticked back. The flag stops a nested call while the ticks are being
    // changed.
    if (m_inFilingClick)
        return;
    m_inFilingClick = true;
    if (!tick->isChecked())
        tick->setChecked(true); // one kind is always chosen
    for (TFCheckBox *other : {ckRadne, ckDodatecne, ckOpravne}) {
        if (other != tick)
            other->setChecked(false);
        setStrikeOut(other, other != tick);
    }
    m_filingKind = ckRadne->isChecked() ? kRadne : ckDodatecne->isChecked() ? kDodatecne : ckOpravne->isChecked() ? kOpravne : 0;
    m_inFilingClick = false;
    updateModified();
}

// An unknown kind, such as the 0 of a row never saved with a kind, changes nothing and keeps the
// present choice. For a known one the click handler is called directly, as it also unticks the
// others and updates m_filingKind.
void TfmKAbsTskp::SetFilingKind(int kind)
{
    TFCheckBox *tick = kind == kRadne ? ckRadne : kind == kOpravne ? ckOpravne : kind == kDodatecne ? ckDodatecne : nullptr;
    if (!tick)
        return;
    tick->setChecked(true);
    filingKindClicked(tick);
}

// Saved as the row's SysPozn, from which SaveCommand builds the window's caption.
QString TfmKAbsTskp::GetFilingKindText() const
{
    switch (m_filingKind) {
    case kRadne:
        return QStringLiteral("řádné");
    case kOpravne:
        return QStringLiteral("opravné");
    case kDodatecne:
        return QStringLiteral("dodatečné");
    default:
        return {};
    }
}

// ---- loading and saving ----

bool TfmKAbsTskp::loadTskp()
{
    // Gives false and leaves the controls untouched when no row is stored under the key. The type
    // and name are taken from the definition the editor was opened with, not from the row.
    HourglassScope hourglass;
    std::optional<TTskpBody> body = ReadStoredTskp(office(), m_klic);
    if (!body)
        return false;
    body->Typ = m_tskp.Tskp;
    body->Nazev = m_tskp.Nazev;
    bodyToForm(*body);
    return true;
}

void TfmKAbsTskp::bodyToForm(const TTskpBody &body)
{
    // Shared by loading and by XML import. Items are matched to controls by object name; an item
    // without a control is ignored, and a control without an item keeps its value. The separator
    // used in the body is detected from its number items: with a stored "," and a local ".",
    // "1234,50" is shown as "1234.50".
    SetFilingKind(body.AuxSubTskp);
    const QChar stored = body.DetectDecimalSeparator(GetNumberItemIds());
    const QString local = QLocale().decimalPoint();
    for (int i = 0; i < body.Count(); ++i) {
        const TTskpBodyItem item = body.GetItem(i);
        QWidget *control = paMain->findChild<QWidget *>(item.Id);
        if (auto *box = qobject_cast<TFEdit *>(control)) {
            QString value = item.Value;
            if (box->EditValueType() == evtFloat)
                value.replace(stored, local);
            else if (box->EditValueType() == evtDate)
                value = dateToLocal(value);
            box->setText(value);
        } else if (auto *tick = qobject_cast<TFCheckBox *>(control); tick && !isFilingTick(tick, *this)) {
            tick->setChecked(item.Flag);
        }
    }
    fedPoznamka->setText(body.UsrPozn);
    setRichText(*rePrilohy, body.Priloha);
    setRichText(*rePoznamky, body.Poznamka);
}

QString TfmKAbsTskp::GetOutputText(const TFEdit &box) const
{
    // The text meant for output, beside the raw value. A calculated number equal to zero gives
    // "---" when O0P is set, an empty box gives "---" when NP is set, and anything else is written
    // as the box displays it. The zero test comes first, so it holds whatever NP says.
    const int tag = widgetTag(&box);
    const bool calculated = tag == kCalculated || tag == kCalculatedWhole;
    const TMainSettings settings = programSettings();
    if (settings.O0P && calculated && box.EditValueType() == evtFloat && box.GetAsFloat() == 0)
        return QStringLiteral("---");
    if (settings.NP)
        return box.text().isEmpty() ? QStringLiteral("---") : box.DisplayText();
    return box.DisplayText();
}

TTskpBody TfmKAbsTskp::formToBody()
{
    // Collects the form for saving and for export. The stored row is read first so that its order
    // and time of creation are carried over; only the time of change is renewed. Without a stored
    // row the definition's order and the present time are used.
    TTskpBody body;
    std::optional<TTskpBody> stored = ReadStoredTskp(office(), m_klic);
    body.Id = m_klic;
    body.Typ = m_tskp.Tskp;
    body.Nazev = m_tskp.Nazev;
    body.RokPodani = GetRokPodani();
    body.RokZdanovaciObdobi = GetRokZdanovaciObdobi();
    body.AuxOrder = stored ? stored->AuxOrder : m_tskp.AuxOrder;
    body.Porizeno = stored ? stored->Porizeno : QDateTime::currentDateTime();
    body.Zmeneno = QDateTime::currentDateTime();
    const QString local = QLocale().decimalPoint();
    const QList<TFEdit *> boxes = valueBoxes();
    const QList<TFCheckBox *> allTicks = ticks();
    for (TFEdit *box : boxes) {
        // Numbers are stored with a decimal comma whatever the workstation uses: "1234.5" typed
        // under a "." locale is stored as "1234,5".
        QString value = box->text();
        if (box->EditValueType() == evtFloat)
            value.replace(local, QStringLiteral(","));
        else if (box->EditValueType() == evtDate)
            value = dateToStored(value);
        // The output text is fixed at the moment the body is made, so a later change of the
        // display settings reaches the stored text only with the next save.
        body.SetItem(box->objectName(), TTskpBody::kValue, false, value, GetOutputText(*box));
    }
    for (TFCheckBox *tick : allTicks)
        body.SetItem(tick->objectName(), TTskpBody::kTick, tick->isChecked(), QString(), tickCaption(tick->isChecked()));
    // A body with a different number of items than there are controls is only reported; it is
    // still returned, and the save goes on with the items it has.
    if (body.Count() != boxes.size() + allTicks.size())
        ShowErrorMsg(Caption(), QStringLiteral("Chyba: Bylo uloženo pouze %1 z %2 údajů")
                                    .arg(body.Count())
                                    .arg(boxes.size() + allTicks.size()));
    body.Priloha = richText(*rePrilohy);
    body.Poznamka = richText(*rePoznamky);
    body.UsrPozn = fedPoznamka->text();
    body.SysPozn = GetFilingKindText();
    body.AuxSubTskp = m_filingKind;
    return body;
}

bool TfmKAbsTskp::saveTskp()
{
    // The snapshot is read again after the write; otherwise the next save would take this editor's
    // own change for another user's. m_savedOnce also protects the row of a new form from
    // discardNewRow. The baseline of the controls is not renewed here, SaveCommand does that.
    HourglassScope hourglass;
    const TTskpBody body = formToBody();
    if (!SaveStoredTskp(office(), body))
        return false;
    m_savedOnce = true;
    m_snapshot = TskpRowSnapshot(office(), m_klic);
    return true;
}

// Sets the baseline IsModified compares with. The texts are kept in the form richText returns, not
// as they were loaded, so an attachment stored as plain text does not appear changed just by being
// opened.
void TfmKAbsTskp::rememberSaved()
{
    for (TFEdit *box : valueBoxes())
        box->SetSavedText();
    for (TFCheckBox *tick : ticks())
        tick->SetSavedChecked(tick->isChecked());
    m_savedPrilohy = richText(*rePrilohy);
    m_savedPoznamky = richText(*rePoznamky);
    m_savedPoznamka = fedPoznamka->text();
}

bool TfmKAbsTskp::IsModified() const
{
    for (TFEdit *box : valueBoxes())
        if (box->text() != box->SavedText())
            return true;
    for (TFCheckBox *tick : ticks())
        if (tick->isChecked() != tick->SavedChecked())
            return true;
    return richText(*rePrilohy) != m_savedPrilohy || richText(*rePoznamky) != m_savedPoznamky ||
           fedPoznamka->text() != m_savedPoznamka;
}

void TfmKAbsTskp::updateModified()
{
    // A new form counts as modified until its first save, even with no edit. Turning modified
    // starts the clock and turning unmodified adds the period to m_editDays in days: 6 hours are
    // 21600000 ms, divided by 86400000 gives 0.25. A period still running is added by ShowTimes
    // and OnDestroy themselves.
    const bool modified = m_loading ? (m_new || IsModified()) : ((m_new && !m_savedOnce) || IsModified());
    if (modified && !m_modified)
        m_editStart = QDateTime::currentDateTime();
    else if (!modified && m_modified && m_editStart.isValid())
        m_editDays += m_editStart.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
    m_modified = modified;
    sbtSave->setEnabled(modified && !m_readOnly);
}

// Reads the button's state, not the controls, so a change is noticed only once updateModified has
// run. A read-only form answers false, because its button stays disabled.
bool TfmKAbsTskp::HasUnsavedChanges() const
{
    return sbtSave->isEnabled();
}

bool TfmKAbsTskp::changedMeanwhile()
{
    // An empty present snapshot does not count as a change, so no warning is shown in that case.
    const QVariantList now = TskpRowSnapshot(office(), m_klic);
    return !now.isEmpty() && now != m_snapshot;
}

bool TfmKAbsTskp::SaveCommand()
{
    // True means that the form is stored; printing and PDF commands stop on false. False comes
    // from a read-only form, a declined overwrite of another user's change, a refusal by CanSave,
    // or a failed write. Nothing is written before the first three are settled.
    if (m_readOnly)
        return false;
    if (changedMeanwhile() &&
        Messages().Show({MessageKind::Warning, Caption(), kSaveQuestion + QStringLiteral("\n") + kChangedByOther,
                         MB_YESNO | MB_ICONWARNING}) != IDYES)
        return false;
    if (!CanSave())
        return false;
    if (!saveTskp())
        return false;
    // Only after a successful write is the baseline moved; updateModified then disables the button
    // and closes the running edit period.
    rememberSaved();
    updateModified();
    if (std::optional<TTskpBody> stored = ReadStoredTskp(office(), m_klic))
        SetCaption(GetTskpName(m_tskp.Tskp, stored->SysPozn, stored->UsrPozn));
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        manager->RefreshForm();
    return true;
}

void TfmKAbsTskp::discardNewRow()
{
    // A new form has its row in the table before it is first saved. The row is deleted only when
    // the form was new, was not saved in this window and still has 0 as its stored filing kind, so
    // a row saved with a kind is kept.
    if (!m_new || m_savedOnce)
        return;
    TdmK &dm = office();
    if (std::optional<TTskpBody> stored = ReadStoredTskp(dm, m_klic); stored && stored->AuxSubTskp == 0)
        DeleteTskp(dm, m_klic);
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        manager->RefreshForm();
}

// ---- closing ----

void TfmKAbsTskp::OnCloseQuery(bool &canClose)
{
    // The order of the tests matters: a forced close asks nothing, a running print blocks closing,
    // and only then are unsaved changes looked at. Paths that do not set canClose to false let the
    // window go.
    canClose = true;
    if (m_discard) {
        RunGuarded([this] { discardNewRow(); });
        return;
    }
    if (m_printing) {
        Messages().Show({MessageKind::Info, Caption(), QStringLiteral("Prosím vyčkejte až se dokončí tisk."),
                         MB_OK | MB_ICONINFORMATION});
        canClose = false;
        return;
    }
    if (!HasUnsavedChanges())
        return;
    // Without the right to change, the window still closes and the edits are dropped; the user is
    // only told so.
    if (!hasRight(frChange)) {
        Messages().Show({MessageKind::Info, Caption(),
                         QStringLiteral("Nemáte nastaveno právo uložit změny.\nZměny nebyly uloženy."),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    bool changed = false;
    RunGuarded([&] { changed = changedMeanwhile(); });
    const QString text = kSaveQuestion + QStringLiteral("\nStorno - pokračovat v editaci") +
                         (changed ? QStringLiteral("\n") + kChangedByOther : QString());
    const int answer = Messages().Show({changed ? MessageKind::Warning : MessageKind::Question, Caption(), text,
                                        MB_YESNOCANCEL | (changed ? MB_ICONWARNING : MB_ICONQUESTION)});
    if (answer == IDYES) {
        // Stays false when CanSave refuses or the save does not complete, which keeps the window
        // open with the user's values in it.
        bool saved = false;
        RunGuarded([&] {
            if (CanSave())
                saved = saveTskp();
        });
        canClose = saved;
    } else if (answer == IDNO) {
        // Answering No also removes the row of a new form that was never saved, so no empty form
        // stays in the list.
        RunGuarded([this] { discardNewRow(); });
    } else {
        canClose = false;
    }
}

void TfmKAbsTskp::OnDestroy()
{
    // m_openedAt is set only at the end of a successful OpenTskp, so a window that failed to open
    // adds no times. An edit period still running is closed here before both times are added to
    // the row.
    if (m_openedAt.isValid() && OfficeModule() && IsFirmaOpen()) {
        if (m_modified && m_editStart.isValid())
            m_editDays += m_editStart.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
        const double openDays = m_openedAt.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
        // the times are a courtesy: a window closing never fails on them
        try {
            AddTskpTimes(office(), m_klic, openDays, m_editDays);
        } catch (const Exception &) {
        }
    }
    TfmAbsMdiData::OnDestroy();
    // Queued, so the list is refreshed after this window's closing has run on. With the manager as
    // context, the call is dropped if the manager is deleted in the meantime.
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        QMetaObject::invokeMethod(manager, [manager] { manager->RefreshForm(); }, Qt::QueuedConnection);
}

void TfmKAbsTskp::ApplyFormAccess()
{
    TfmAbsMdiData::ApplyFormAccess();
    const bool print = hasRight(frPrint);
    for (QPushButton *button : {btTisk, btTiskPrilohy}) {
        button->setVisible(print);
        button->setEnabled(print);
    }
    miTisk->setVisible(print);
    miTisk->setEnabled(print);
    // Once a form is open, losing the right to change closes the editor. m_discard makes
    // OnCloseQuery skip its questions, and the queued call lets the present method finish before
    // the window goes.
    if (m_klic != 0 && !hasRight(frChange)) {
        m_discard = true;
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
}

// ---- pages ----

void TfmKAbsTskp::setActivePage(int index)
{
    if (index < 0 || index >= int(m_pages.size())) {
        ShowErrorMsg(Caption(), QStringLiteral("SetActiveT2PPage, AItemT2P je nil"));
        return;
    }
    m_current = index;
    paMain->setCurrentWidget(m_pages.at(size_t(index)).Page);
    // Selecting the node would fire currentItemChanged and lead back here, so the flag is raised
    // around it. The former value is restored rather than false, because OpenTskp calls this while
    // it is still loading.
    const bool wasLoading = m_loading;
    m_loading = true;
    twNavig->setCurrentItem(m_pages.at(size_t(index)).Node);
    m_loading = wasLoading;
    updateHeader();
}

void TfmKAbsTskp::updateHeader()
{
    if (m_current < 0)
        return;
    // A page under a section is headed "section - page". The arrows compare page widgets, not
    // positions: when the first two nodes share one page, the back arrow is disabled on both.
    const TPageItem &item = m_pages.at(size_t(m_current));
    QString text = item.Node->text(0);
    if (item.Node->parent())
        text = item.Node->parent()->text(0) + QStringLiteral(" - ") + text;
    laHeader->setText(text);
    sbtNext->setEnabled(item.Page != m_pages.back().Page);
    sbtPrior->setEnabled(item.Page != m_pages.front().Page);
}

void TfmKAbsTskp::showPageOf(QTreeWidgetItem *node, bool focus)
{
    // A node with no page entry, such as a plain section heading, changes nothing, and the page
    // shown before stays.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].Node == node) {
            setActivePage(int(i));
            if (focus && m_pages[i].FirstControl)
                m_pages[i].FirstControl->setFocus();
            return;
        }
}

void TfmKAbsTskp::NextPage()
{
    // Entries leading to the same page are stepped over. With pages A, A, B, going on from the
    // first entry lands on the third, since the second would show nothing new.
    if (!sbtNext->isEnabled() || m_current < 0)
        return;
    for (size_t i = size_t(m_current) + 1; i < m_pages.size(); ++i)
        if (m_pages[i].Page != m_pages[size_t(m_current)].Page) {
            setActivePage(int(i));
            if (m_pages[i].FirstControl && m_pages[i].FirstControl->isEnabled())
                m_pages[i].FirstControl->setFocus();
            return;
        }
}

void TfmKAbsTskp::PriorPage()
{
    // Stops at the nearest earlier entry with a different page, which may be the last of several
    // nodes sharing it: with A, A, B, going back from B selects the second A.
    if (!sbtPrior->isEnabled() || m_current <= 0)
        return;
    for (int i = m_current - 1; i >= 0; --i)
        if (m_pages[size_t(i)].Page != m_pages[size_t(m_current)].Page) {
            setActivePage(i);
            if (m_pages[size_t(i)].FirstControl && m_pages[size_t(i)].FirstControl->isEnabled())
                m_pages[size_t(i)].FirstControl->setFocus();
            return;
        }
}

void TfmKAbsTskp::FirstPage()
{
    if (sbtPrior->isEnabled() && !m_pages.empty())
        setActivePage(0);
}

void TfmKAbsTskp::LastPage()
{
    if (sbtNext->isEnabled() && !m_pages.empty())
        setActivePage(int(m_pages.size()) - 1);
}

void TfmKAbsTskp::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Setting key to 0 marks it as used and returns before the base class sees it. Keys not used
    // here, including plain F5 and Up, Ctrl+S on a read-only form and an assistant key with
    // nothing to assist, go on to the base handling.
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        ctrl ? FirstPage() : PriorPage();
        key = 0;
        return;
    case Qt::Key_PageDown:
        ctrl ? LastPage() : NextPage();
        key = 0;
        return;
    case Qt::Key_F9:
        if (ctrl) {
            // The button is disabled on a read-only form, and toggle() itself would not mind that,
            // so the key checks it.
            if (sbtCalculateEnabled->isEnabled())
                sbtCalculateEnabled->toggle();
        } else if (!m_readOnly) {
            RunGuarded([this] { SaveCommand(); });
        }
        key = 0;
        return;
    case Qt::Key_S:
        if (ctrl && !m_readOnly) {
            RunGuarded([this] { SaveCommand(); });
            key = 0;
            return;
        }
        break;
    case Qt::Key_F6:
        if (shift & Qt::ShiftModifier)
            RunGuarded([this] { OpenPdf(); });
        else if (btTisk->isVisible() && btTisk->isEnabled())
            RunGuarded([this] { PrintWithDialog(); });
        key = 0;
        return;
    case Qt::Key_F10:
        btFunkce->click();
        key = 0;
        return;
    case Qt::Key_F12:
    case Qt::Key_F5:
    case Qt::Key_Up:
        // F12, Ctrl+F5 and Ctrl+Up: the field assistant
        if ((key == Qt::Key_F12 || ctrl) && ExecFieldAssist()) {
            key = 0;
            return;
        }
        break;
    default:
        break;
    }
    TfmAbsMdiData::OnKeyDown(key, shift);
}

// ---- the functions menu ----

bool TfmKAbsTskp::hasPdf() const
{
    // Whether a form has a PDF is told by its output name alone; an empty name means none, as in
    // MakePdf.
    QStringList templates;
    QString name;
    GetPdfTemplates(templates, name);
    return !name.isEmpty();
}

bool TfmKAbsTskp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twNavig && event->type() == QEvent::KeyPress) {
        // Enter opens or closes a section and, on a page node, shows the page and moves the focus
        // to its first control. The event ends here, so the tree does not act on the key as well.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (QTreeWidgetItem *node = twNavig->currentItem(); node && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (node->childCount() > 0)
                node->setExpanded(!node->isExpanded());
            else
                showPageOf(node, true);
            return true;
        }
    }
    // Shift+F6 is a key of the main window too: in an item of an editor with a PDF the editor's command
    // wins, and the key comes on as a key press to the window's keys.
    if (event->type() == QEvent::ShortcutOverride && !IsDestroying()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::ShiftModifier && target &&
            target == QApplication::focusWidget() && isAncestorOf(target) &&
            hasPdf()) {
            event->accept();
            return true;
        }
    }
    return TfmAbsMdiData::eventFilter(watched, event);
}

// Called just before the menu is shown, so the items follow the rights and templates valid at that
// moment. Import is visible on a read-only form to those with the right, but disabled.
void TfmKAbsTskp::preparePopup()
{
    const bool pdf = hasPdf();
    miOpenPDF->setVisible(pdf);
    miSendViaEmailWithPDF->setVisible(pdf);
    miExport->setVisible(hasRight(frExport));
    miExport->setEnabled(hasRight(frExport));
    miImport->setVisible(hasRight(frImport));
    miImport->setEnabled(hasRight(frImport) && !m_readOnly);
}

void TfmKAbsTskp::ShowTimes()
{
    // Adds this session to the times stored in the row. If the row cannot be read, the session's
    // times are shown alone. The format drops part minutes: 0.0625 days is 90 minutes, shown as "1
    // hod 30 min".
    double openDays = 0;
    double editDays = m_editDays;
    RunGuarded([&] {
        if (TdmK *dm = OfficeModule(); dm && LocateTskp(*dm, m_klic)) {
            openDays = dm->taTskp->FieldByName(QStringLiteral("DobaOtevreni"))->AsFloat();
            editDays += dm->taTskp->FieldByName(QStringLiteral("DobaUprav"))->AsFloat();
        }
    });
    openDays += m_openedAt.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
    if (m_modified && m_editStart.isValid())
        editDays += m_editStart.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
    const auto format = [](double days) {
        const qint64 minutes = qint64(days * 24 * 60);
        return QStringLiteral("%1 hod %2 min").arg(minutes / 60).arg(minutes % 60);
    };
    Messages().Show({MessageKind::Info, Caption(),
                     QStringLiteral("Tiskopis byl otevřen celkem %1, editován %2").arg(format(openDays), format(editDays)),
                     MB_OK | MB_ICONINFORMATION});
}

// ---- PDF and printing ----

TTskpPdfOptions TfmKAbsTskp::pdfOptions() const
{
    TTskpPdfOptions options;
    const TMainSettings settings = programSettings();
    options.Texts.RepeatIdentification = settings.TI;
    options.Texts.StrikeEmpty = settings.NP;
    options.UserFont = settings.DKUsrFo;
    options.UserFontSize = settings.DKfoSi;
    options.UserFontColor = IntToColor(settings.DKfoCl);
    if (settings.SL)
        options.FooterText = QStringLiteral("Vytvořeno v programu Tovrel - www.tovrel.cz");
    options.RemoveBackground = settings.OB;
    options.Title = RemoveDiacritics(Caption());
    options.Now = QDateTime::currentDateTime();
    return options;
}

QString TfmKAbsTskp::MakePdf(const std::optional<QList<int>> &pages, int copies, bool empty)
{
    // Fills the PDF from the stored row, so values not yet saved are missing from it; OpenPdf and
    // the print commands save first. An empty path is returned when the form has no PDF, the row
    // is not stored or no work file name can be made, and handPdfToUser takes that as nothing to
    // do.
    QStringList templates;
    QString name;
    GetPdfTemplates(templates, name);
    if (name.isEmpty())
        return {};
    std::optional<TTskpBody> body = ReadStoredTskp(office(), m_klic);
    if (!body)
        return {};
    // The blank body replaces the stored one only after the row was found, so an empty form also
    // needs a stored row.
    if (empty) // the form's pages as printed on paper to fill by hand
        body = TTskpBody();
    QStringList paths;
    for (const QString &templ : templates)
        paths << TskpTemplatePath(templ);
    QDir().mkpath(PrgParam().GetWorkDir());
    const QString output = MakeNumberedFileName(PrgParam().GetWorkDir(), name);
    if (output.isEmpty()) {
        ShowErrorMsg(Caption(), QStringLiteral("Nelze vytvořit pracovní soubor ") + name);
        return {};
    }
    HourglassScope hourglass;
    FillTskpPdf(paths, *body, pdfOptions(), output, pages, copies);
    return output;
}

namespace {

// The PDF reaches the user through the system's program for it, else as a file the user saves.
void handPdfToUser(const TfmKAbsTskp &editor, const QString &path)
{
    if (path.isEmpty() || editor.OpenDocument(path))
        return;
    if (Messages().Show({MessageKind::Warning, editor.Caption(),
                         QStringLiteral("Typu souboru PDF není přiřazen žádný program na otevření.\n"
                                        "Chcete vytvořený soubor uložit na disk?"),
                         MB_YESNO | MB_ICONWARNING}) != IDYES)
        return;
    const QString target = Dialogs().SaveFileName(
        {editor.Caption(), PrgParam().GetExportDir(), QFileInfo(path).fileName(),
         QStringLiteral("PDF soubory (*.pdf *.PDF);;Všechny soubory (*)"), true});
    if (target.isEmpty())
        return;
    // QFile::copy does not overwrite, so an existing target has to be removed first. If that
    // fails, for instance because the file is open elsewhere, the exception names the file and
    // nothing is copied.
    if (QFile::exists(target) && !QFile::remove(target))
        throw Exception(QStringLiteral("Soubor %1 nelze přepsat.").arg(target));
    if (!QFile::copy(path, target))
        throw Exception(QStringLiteral("Soubor %1 nelze uložit.").arg(target));
}

} // namespace

void TfmKAbsTskp::OpenPdf()
{
    // A form with changes is saved first, and a refused or failed save ends the command. A
    // read-only form reports no unsaved changes and goes straight to the PDF.
    if (HasUnsavedChanges() && !SaveCommand())
        return;
    handPdfToUser(*this, MakePdf());
}

void TfmKAbsTskp::SendPdfByEmail()
{
    const QString path = MakePdf();
    if (path.isEmpty())
        return;
    QString error;
    if (!SendMail(path, error))
        ShowErrorMsg(Caption(), error);
}

void TfmKAbsTskp::printText(QTextEdit *text, const QString &what)
{
    QString error;
    if (!PrintText(*text->document(), m_tskp.Nazev + QStringLiteral(" - ") + what, error))
        ShowErrorMsg(Caption(), error);
}

void TfmKAbsTskp::PrintAttachment()
{
    if (hasRight(frPrint))
        printText(rePrilohy, QStringLiteral("textová příloha"));
}

void TfmKAbsTskp::PrintNotes()
{
    // Notes are printed without asking for the print right, in line with ApplyFormAccess, which
    // hides the attachment's print button but not this one.
    printText(rePoznamky, QStringLiteral("poznámky"));
}

void TfmKAbsTskp::PrintWithDialog()
{
    btTisk->setEnabled(false);
    pbPages->setValue(0);
    pbPages->show();
    // The destructor puts the button, the progress bar and m_printing back on each way out,
    // including the early returns and an exception. A path that skipped it would leave the window
    // refusing to close.
    struct TRestore
    {
        TfmKAbsTskp *editor;
        ~TRestore()
        {
            editor->btTisk->setEnabled(true);
            editor->pbPages->hide();
            editor->m_printing = false;
        }
    } restore{this};
    if (HasUnsavedChanges() && !SaveCommand())
        return;
    FormPtr<TfmPrintTskpDlg> dialog = TForm::Create<TfmPrintTskpDlg>(m_tskp);
    // The page count function is optional in the form's definition; without one the dialog is
    // given 0 pages.
    const int pages = m_tskp.PocetStran ? m_tskp.PocetStran(m_tskp, m_klic) : 0;
    dialog->Setup(pages, true, m_copies, m_tskp.NabiziBarevnyTisk, m_colorPrint, m_tskp.NabiziPrazdnyTiskopis, false);
    // just below the Tisk button, kept on the screen
    dialog->adjustSize();
    // The dialog's right edge is lined up with the button's. On a screen 0 to 1919 wide a 600 wide
    // dialog wanted at 1500 is moved to 1319. The inner std::max keeps the upper bound from
    // falling below the lower one, which std::clamp requires, when the dialog is larger than the
    // screen.
    QPoint place = btTisk->mapToGlobal(btTisk->rect().bottomRight()) - QPoint(dialog->width(), 0);
    if (const QScreen *screen = btTisk->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - dialog->width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - dialog->height())));
    }
    dialog->move(place);
    const int answer = dialog->ShowModal();
    if (answer == mrCancel)
        return;
    // Taken over for any answer but Cancel and written out later by SaveToIni.
    m_copies = dialog->fseKopii->value();
    m_colorPrint = dialog->fckColorPrint->isChecked();
    // an empty form is printed this once: the tick is never remembered
    const bool empty = m_tskp.NabiziPrazdnyTiskopis && dialog->fckPrintEmptyTskp->isChecked();
    // OK makes one copy of the whole form without a page choice; the dialog's other answer goes on
    // with the chosen pages and number of copies.
    if (answer == mrOk) {
        handPdfToUser(*this, MakePdf(std::nullopt, 1, empty));
        return;
    }
    const std::optional<QList<int>> chosen = dialog->GetPageList();
    if (chosen && chosen->isEmpty()) {
        // none of the chosen pages is the form's: the user is told why nothing comes out
        Messages().Show({MessageKind::Info, Caption(),
                         QStringLiteral("Tiskopis má strany 1-%1, žádnou z nich jste nevybrali.\nNic nebylo vytištěno.")
                             .arg(pages),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    // From here OnCloseQuery refuses to close the window, until the restoring object clears the
    // flag at the end of the method.
    m_printing = true;
    handPdfToUser(*this, MakePdf(chosen, m_copies, empty));
}

void TfmKAbsTskp::PrintDirect()
{
    // Prints without the dialog: no page choice and one copy, leaving the remembered number of
    // copies untouched. The state is put back on leaving, as in PrintWithDialog.
    btTisk->setEnabled(false);
    pbPages->setValue(0);
    pbPages->show();
    const auto restore = qScopeGuard([this] {
        btTisk->setEnabled(true);
        pbPages->hide();
        m_printing = false;
    });
    if (HasUnsavedChanges() && !SaveCommand())
        return;
    m_printing = true;
    handPdfToUser(*this, MakePdf(std::nullopt, 1));
}

void TfmKAbsTskp::PrintBasicReport()
{
    // The button's state stands for two conditions at once: it is hidden without the print right
    // and disabled while a print is under way.
    if (btTisk->isVisible() && btTisk->isEnabled())
        RunGuarded([this] { PrintWithDialog(); });
}

void TfmKAbsTskp::PreviewBasicReport()
{
    RunGuarded([this] {
        if (HasUnsavedChanges() && !SaveCommand())
            return;
        handPdfToUser(*this, MakePdf());
    });
}

// ---- XML ----

void TfmKAbsTskp::ExportXml()
{
    // The body is made from the controls, so unsaved edits are exported and the stored row is left
    // alone. The proposed name joins the company's label and the form's name, and the folder
    // chosen is remembered for the next export.
    if (!hasRight(frExport))
        return;
    TTskpBody body = formToBody();
    const QString company = IsFirmaOpen() ? CurrentFirma()->Oznaceni : QString();
    const QString file = Dialogs().SaveFileName(
        {Caption(), existingFolder(m_dirExport), QStringLiteral("%1 %2.xml").arg(company, m_tskp.Nazev),
         QStringLiteral("XML soubory (*.xml *.XML);;Všechny soubory (*)"), true});
    if (file.isEmpty())
        return;
    m_dirExport = QFileInfo(file).absolutePath();
    HourglassScope hourglass;
    QString error;
    if (!WriteTskpXml(file, body, error))
        ShowErrorMsg(Caption(), error);
}

void TfmKAbsTskp::ImportXml()
{
    if (!hasRight(frImport) || m_readOnly)
        return;
    const QString file = Dialogs().OpenFileName({Caption(), existingFolder(m_dirImport), QString(),
                                                 QStringLiteral("XML soubory (*.xml *.XML);;Všechny soubory (*)")});
    if (file.isEmpty())
        return;
    QList<TTskpBody> bodies;
    QString error;
    if (!ReadTskpXml(file, bodies, error)) {
        ShowErrorMsg(Caption(), error);
        return;
    }
    m_dirImport = QFileInfo(file).absolutePath();
    // The first body meant for the same editor is taken and later ones are ignored; SameTskpEditor
    // decides, so the types need not be identical. The values only go into the controls: the form
    // becomes modified and the user still has to save it. With no match the form is left as it
    // was.
    for (const TTskpBody &body : bodies)
        if (SameTskpEditor(body.Typ, m_tskp.Tskp)) {
            bodyToForm(body);
            updateModified();
            return;
        }
    ShowErrorMsg(Caption(), QStringLiteral("Soubor %1\nneobsahuje tiskopis %2.\n\nImport nebyl proveden.")
                                .arg(file, m_tskp.Nazev));
}

// ---- field assistants ----

TFEdit *TfmKAbsTskp::activeValueBox() const
{
    auto *box = qobject_cast<TFEdit *>(ActiveControl());
    return box && paMain->isAncestorOf(box) ? box : nullptr;
}

// Covers calculated boxes as well, since they are read only while recalculation is on. The
// calculator and calendar can still be opened over such a box, but their result is not written.
bool TfmKAbsTskp::canWriteInto(const TFEdit &box) const
{
    return !m_readOnly && box.isEnabled() && !box.isReadOnly();
}

bool TfmKAbsTskp::ExecFieldAssist()
{
    // False means there was no box or no lookup to open, and OnKeyDown then passes the key on.
    // Numbers get the calculator, dates the calendar, other boxes the lookup.
    TFEdit *box = activeValueBox();
    if (!box)
        return false;
    // the box's highlight is off while a dialog stands over it
    const bool frame = box->Frame();
    box->SetFrame(false);
    // The box may be deleted while a dialog is open; the guarded pointer then becomes null and the
    // frame is not restored on a dead object.
    const QPointer<TFEdit> guard(box);
    bool done = true;
    switch (box->EditValueType()) {
    case evtFloat:
        calculatorAssist(*box);
        break;
    case evtDate:
        DateAssist(*box);
        break;
    default:
        done = OpenLookupForField();
        break;
    }
    if (guard)
        guard->SetFrame(frame);
    return done;
}

void TfmKAbsTskp::calculatorAssist(TFEdit &box)
{
    double result = 0;
    // The calculator starts from the box's value, and the result is written only when it returns
    // 1. Whether the box may be written to is asked after the dialog has closed, so the state at
    // that moment counts.
    if (ShowKalkulacka(result, box.GetAsFloat()) == 1 && canWriteInto(box))
        box.SetAsFloat(result);
}

void TfmKAbsTskp::DateAssist(TFEdit &box)
{
    // An empty or unreadable date opens the calendar on today, but the box stays unchanged unless
    // a date is confirmed.
    QDate date = box.GetAsDate();
    if (!date.isValid())
        date = QDate::currentDate();
    if (ShowKalendarDlg(date, QStringLiteral("Datum"), box.mapToGlobal(QPoint(0, box.height()))) && canWriteInto(box))
        box.SetAsDate(date);
}

TfmAbsMdiData *TfmKAbsTskp::OpenLookupSource()
{
    // Only a text box can be filled from the standard texts; null tells the caller there is no
    // lookup. The box is remembered because the focus moves to the opened window, so it could not
    // be found as the active control when the choice comes back.
    TFEdit *box = activeValueBox();
    if (!box || box->EditValueType() != evtText)
        return nullptr;
    bool wasOpen = false;
    bool known = false;
    auto *chosen = qobject_cast<TfmAbsMdiData *>(OpenAgendaForm(QStringLiteral("TfmLTexty"), wasOpen, known, true));
    if (!chosen)
        return nullptr;
    m_lookupRequester = box;
    SetLookupState(chosen, !wasOpen, QStringLiteral("Text"), box->text());
    return chosen;
}

void TfmKAbsTskp::ApplyLookupSelection()
{
    // The remembered box is cleared as it is read, so one choice is written at most once. Nothing
    // is written when no box was waiting, the chosen form has no data, or the box has become read
    // only meanwhile.
    const QPointer<TFEdit> box = std::exchange(m_lookupRequester, nullptr);
    TfmAbsMdiData *chosen = ChosenForm();
    if (!box || !chosen || !chosen->MainDataSet() || !canWriteInto(*box))
        return;
    box->setText(chosen->MainDataSet()->FieldByName(QStringLiteral("Text"))->AsString());
}

// ---- a financial statement ----

void TfmKAbsTskp::FillFromVykaz(const QString &statementId, bool thousands)
{
    // Throws when no company's ledger is open, before any box is touched.
    TdmL &dm = ledgerOfEditor();
    // the values stored by the statement's last computation are read; nothing is computed here
    const TUcRozvrh noBalances;
    const TVykaz vykaz(*dm.dbS(), noBalances, statementId, thousands);
    QStringList inputs;
    QSet<QString> items;
    for (TFEdit *box : valueBoxes()) {
        items.insert(box->objectName());
        // Only boxes tagged kInput are offered as inputs, while the set of items holds the names
        // of all the boxes, calculated ones included.
        if (widgetTag(box) == kInput)
            inputs.append(box->objectName());
    }
    for (const TVykazItemValue &given : VykazItemValues(vykaz, inputs, items)) {
        // The box is used without a null test, so VykazItemValues has to return only names from
        // the set passed to it.
        TFEdit *box = paMain->findChild<TFEdit *>(given.Item);
        // A number goes into a number box as a number, so the box formats it itself; text, or a
        // value for another kind of box, is written as text.
        if (box->EditValueType() == evtFloat && !given.Value.IsString())
            box->SetAsFloat(given.Value.ToReal());
        else
            box->setText(given.Value.ToText());
    }
    updateModified();
}
