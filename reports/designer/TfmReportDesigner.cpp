/*
 * Edits a report template in a dialog that joins a band canvas, a tool palette and a property
 * panel over one shared TReportDesign. The commands here change that design and then call
 * changed(), which refreshes the canvas first and the panel and buttons after it; edits made in
 * the canvas or the panel arrive at the same place through their Changed signals. A palette tool
 * stays armed until the canvas asks for a place, and Place() then turns the tool's code into a
 * control. Only Save() writes the file, and reject() stands between unsaved changes and closing.
 */
#include "reports/designer/TfmReportDesigner.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/ui/MessageService.h"
#include "reports/designer/DesignerProperties.h"
#include "reports/designer/OwnReportControls.h"
#include "reports/designer/PageSetupDialog.h"
#include "reports/designer/ReportCanvas.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The designer's own tools, codes below those of the program's own controls.
struct PaletteTool
{
    // Kept as the data of the tool's action, where ToolAction() finds it, and passed to ownKind()
    // on placing; 0 is selection.
    int code;
    const char *text;
    const char *hint;
};
const PaletteTool tools[] = {
    {0, "Výběr", "Výběr a přesun prvků"},    {1, "Popisek", "Přidat popisek"},
    {2, "Pole", "Přidat datové pole"},       {3, "Výraz", "Přidat výraz"},
    {4, "Systém", "Přidat systémová data"},  {5, "Text", "Přidat víceřádkový text"},
    {6, "Obrázek", "Přidat obrázek"},        {7, "Čára", "Přidat čáru"},
    {8, "Tvar", "Přidat obdélník"},          {ToolDBBarcode, "EAN z pole", "add new barcode data field"},
    {ToolBarcode, "EAN", "add new barcode"}, {ToolRoundRect, "Zaoblení", "přidat zaoblený obdélník"}};

// Builds the control for a tool code with its upper left corner at (x, y) and a starting size in
// millimetres. The height of 4 holds unless a case replaces it: code 5 at (12, 30) gives a wrapped
// memo at Left 12, Top 30, 40 wide and 10 high, while code 1 gives a label 20 wide and still 4
// high.
std::optional<TReportControl> ownKind(int code, const TDesignDataSets &dataSets, double x, double y)
{
    TReportControl c;
    c.Left = x;
    c.Top = y;
    c.Height = 4;
    switch (code) {
    case 1:
        c.Kind = TControlKind::Label;
        c.Text = QStringLiteral("Popisek");
        c.Width = 20;
        return c;
    case 2:
        c.Kind = TControlKind::DataField;
        // The first data set is only a starting choice; with none offered the name stays empty.
        c.DataSet = dataSets.empty() ? QString() : dataSets.front().Name;
        c.Width = 30;
        return c;
    case 3:
        c.Kind = TControlKind::Expression;
        c.Width = 30;
        return c;
    case 4:
        c.Kind = TControlKind::SystemData;
        c.Width = 25;
        return c;
    case 5:
        c.Kind = TControlKind::Memo;
        c.WordWrap = true;
        c.Width = 40;
        c.Height = 10;
        return c;
    case 6:
        c.Kind = TControlKind::Image;
        c.Width = 20;
        c.Height = 20;
        return c;
    case 7:
        c.Kind = TControlKind::Shape;
        c.Shape = TShapeKind::HorizontalLine;
        c.Width = 40;
        c.Height = 1;
        return c;
    case 8:
        c.Kind = TControlKind::Shape;
        c.Width = 30;
        c.Height = 10;
        return c;
    default:
        // Codes outside 1 to 8 are left to the program's own controls; an empty answer makes
        // Place() add nothing.
        return CreateOwnControl(code, dataSets, x, y);
    }
}
} // namespace

// The order matters: the canvas and the panel are built over m_design, the signals are connected
// once both exist, and SetTool() and updateCommands() come last because they use the palette, the
// canvas and the actions.
TfmReportDesigner::TfmReportDesigner(TReport report, QString path, TDesignDataSets dataSets,
                                     std::function<void(const TReport &)> preview, QWidget *parent)
    : QDialog(parent)
    , m_design(std::move(report))
    , m_path(std::move(path))
    , m_dataSets(std::move(dataSets))
    , m_preview(std::move(preview))
{
    setWindowTitle(QStringLiteral("Návrh sestavy – %1").arg(m_design.Report().Title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *commands = new QToolBar(this);
    commands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acUlozit = commands->addAction(QStringLiteral("&Uložit"), this, [this] { Save(); });
    acUlozit->setShortcut(QKeySequence::Save);
    acZpet = commands->addAction(QStringLiteral("&Zpět"), this, [this] {
        if (m_design.Undo())
            changed();
    });
    acZpet->setShortcut(QKeySequence::Undo);
    acZnovu = commands->addAction(QStringLiteral("Z&novu"), this, [this] {
        if (m_design.Redo())
            changed();
    });
    acZnovu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // A selected control takes precedence over its band, so the band is deleted only when no
    // control is selected. The views are refreshed only if the design reports a deletion.
    acSmazat = commands->addAction(QStringLiteral("&Smazat"), this, [this] {
        if (m_canvas->Selected().IsValid() ? m_design.DeleteControl(m_canvas->Selected())
                                           : m_design.DeleteBand(m_canvas->SelectedBand()))
            changed();
    });
    commands->addSeparator();
    auto *bandMenu = new QMenu(this);
    for (TBandKind kind :
         {TBandKind::Title, TBandKind::PageHeader, TBandKind::ColumnHeader, TBandKind::GroupHeader, TBandKind::Detail,
          TBandKind::SubDetail, TBandKind::GroupFooter, TBandKind::Summary, TBandKind::PageFooter, TBandKind::Child})
        bandMenu->addAction(BandCaption(kind), this, [this, kind] { AddBand(kind); });
    auto *bandButton = new QToolButton(commands);
    bandButton->setText(QStringLiteral("Přidat &pás"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    commands->addWidget(bandButton);
    commands->addAction(QStringLiteral("&Vzhled stránky ..."), this, [this] { PageSetup(); });
    commands->addSeparator();
    // Hands over the template as it stands in memory, so unsaved edits show in the preview too.
    acNahled = commands->addAction(QStringLiteral("&Náhled"), this, [this] {
        if (m_preview)
            m_preview(m_design.Report());
    });
    acNahled->setEnabled(bool(m_preview));
    commands->addSeparator();
    // The starting values of these three fields are set before their signals are connected, so
    // they never reach the canvas. They must equal the defaults in TReportCanvas: snapping on, a 1
    // mm grid, frames shown.
    m_snap = new QCheckBox(QStringLiteral("&Mřížka"), commands);
    m_snap->setChecked(true);
    commands->addWidget(m_snap);
    m_grid = new QDoubleSpinBox(commands);
    m_grid->setRange(0.5, 20);
    m_grid->setSingleStep(0.5);
    m_grid->setDecimals(1);
    m_grid->setSuffix(QStringLiteral(" mm"));
    m_grid->setValue(1);
    commands->addWidget(m_grid);
    m_frames = new QCheckBox(QStringLiteral("&Rámečky prvků"), commands);
    m_frames->setChecked(true);
    commands->addWidget(m_frames);
    commands->addSeparator();
    commands->addAction(QStringLiteral("&Zavřít"), this, [this] { reject(); });
    layout->addWidget(commands);

    auto *palette = new QToolBar(this);
    palette->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // An action group is exclusive by default, so checking one tool unchecks the one before it.
    m_tools = new QActionGroup(this);
    for (const PaletteTool &t : tools) {
        QAction *a = palette->addAction(QString::fromUtf8(t.text));
        a->setToolTip(QString::fromUtf8(t.hint));
        a->setStatusTip(QString::fromUtf8(t.hint));
        a->setCheckable(true);
        a->setData(t.code);
        m_tools->addAction(a);
        // Listens to triggered, which setChecked() does not emit; SetTool() can therefore check
        // the button without calling itself again.
        connect(a, &QAction::triggered, this, [this, code = t.code] { SetTool(code); });
    }
    layout->addWidget(palette);

    auto *splitter = new QSplitter(this);
    // The canvas keeps a reference to m_design, so the design must remain this same member object;
    // undo and edits change it in place.
    m_canvas = new TReportCanvas(m_design);
    m_scroll = new QScrollArea(splitter);
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_properties = new TDesignerProperties(m_design, m_dataSets);
    auto *panel = new QScrollArea(splitter);
    panel->setWidget(m_properties);
    panel->setWidgetResizable(true);
    splitter->addWidget(m_scroll);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({900, 340});
    layout->addWidget(splitter, 1);

    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) {
        m_canvas->SetSnap(on);
        m_grid->setEnabled(on);
    });
    connect(m_grid, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        // SetGrid() only stores the step, so the repaint has to be asked for here.
        m_canvas->SetGrid(mm);
        m_canvas->update();
    });
    connect(m_frames, &QCheckBox::toggled, this, [this](bool on) { m_canvas->SetFrames(on, Qt::gray, Qt::DotLine); });
    connect(m_canvas, &TReportCanvas::Changed, this, [this] { changed(); });
    connect(m_canvas, &TReportCanvas::SelectionChanged, this, [this] { selectionChanged(); });
    connect(m_canvas, &TReportCanvas::PlaceRequested, this,
            [this](TBandRef band, double x, double y) { Place(band, x, y); });
    connect(m_canvas, &TReportCanvas::EditRequested, this, [this](TControlRef c) { EditControl(c); });
    connect(m_properties, &TDesignerProperties::Changed, this, [this] { changed(); });
    m_properties->OpenOwnDialog = [this](TControlRef c) { EditControl(c); };
    SetTool(0);
    updateCommands();
    resize(1200, 800);
}

QAction *TfmReportDesigner::ToolAction(int code) const
{
    for (QAction *a : m_tools->actions())
        if (a->data().toInt() == code)
            return a;
    return nullptr;
}

// Keeps the palette, the cursor and the canvas in step with m_tool. A code without a palette
// button is still taken as the tool, but the checked button stays as it was.
void TfmReportDesigner::SetTool(int code)
{
    m_tool = code;
    if (QAction *a = ToolAction(code))
        a->setChecked(true);
    m_canvas->SetToolActive(code != 0);
    m_canvas->setCursor(code != 0 ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TfmReportDesigner::Place(TBandRef band, double left, double top)
{
    // Read before SetTool(0) overwrites it. Each choice of a tool places at most one control, and
    // the tool is dropped even when no control comes of it.
    const int tool = m_tool;
    SetTool(0);
    const std::optional<TReportControl> control = ownKind(tool, m_dataSets, left, top);
    if (!control)
        return;
    const TControlRef added = m_design.AddControl(band, *control);
    // The canvas takes in the changed model before the new control is selected in it.
    changed();
    m_canvas->Select(added);
}

// A control that no longer exists or has BlockEdit set is passed over, before either kind of
// editor opens. Cancelling an own dialog ends the editing; it does not fall through to the panel.
void TfmReportDesigner::EditControl(TControlRef ref)
{
    const TReportControl *control = m_design.Control(ref);
    if (!control || control->BlockEdit)
        return;
    // The own controls' dialogs come first; for the others the panel is the editor.
    if (std::unique_ptr<TOwnControlDialog> dialog = OwnPropertyDialog(*control, m_dataSets, this)) {
        // The dialog's result reaches the design only on acceptance, and by the reference rather
        // than the pointer read above.
        if (dialog->exec() == QDialog::Accepted && m_design.ChangeControl(ref, dialog->Result()))
            changed();
        return;
    }
    m_canvas->Select(ref);
    m_properties->setFocus();
}

// The selected band is handed over as the parent for every kind, but only a child band cannot do
// without one; the other kinds may be added with nothing selected.
void TfmReportDesigner::AddBand(TBandKind kind)
{
    TBandRef parent = m_canvas->SelectedBand();
    if (kind == TBandKind::Child && !parent.IsValid()) {
        Messages().Show({MessageKind::Info, windowTitle(), QStringLiteral("Vyberte pás, za který se má pás přidat."),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    const TBandRef added = m_design.AddBand(kind, parent);
    changed();
    m_canvas->SelectBand(added);
}

void TfmReportDesigner::PageSetup()
{
    TfmPageSetup dialog(m_design.Report().Page, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_design.SetPage(dialog.Page());
        changed();
    }
}

bool TfmReportDesigner::Save()
{
    try {
        ReportTemplateFile::Save(m_design.Report(), m_path);
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
        return false;
    }
    // Reached only after a successful write. After an EReportError the design still counts as
    // modified, so the star in the title, the save command and the question on closing all remain.
    m_design.MarkSaved();
    updateCommands();
    return true;
}

// Escape and the window's close button also end up here through QDialog. Cancel keeps the dialog
// open, and so does Yes when saving fails; No closes and drops the changes. The dialog's result is
// Rejected even after a successful save, so a caller cannot learn from it whether the file was
// written.
void TfmReportDesigner::reject()
{
    if (m_design.IsModified()) {
        const int answer =
            Messages().Show({MessageKind::Question, windowTitle(), QStringLiteral("Uložit změny předlohy sestavy?"),
                             MB_YESNOCANCEL | MB_ICONQUESTION});
        if (answer == IDCANCEL || (answer == IDYES && !Save()))
            return;
    }
    QDialog::reject();
}

// Refresh() must come first: it checks the canvas's selection against the changed model, and the
// panel then shows what that selection has become.
void TfmReportDesigner::changed()
{
    m_canvas->Refresh();
    selectionChanged();
}

void TfmReportDesigner::selectionChanged()
{
    m_properties->Show(m_canvas->Selected(), m_canvas->SelectedBand());
    updateCommands();
}

void TfmReportDesigner::updateCommands()
{
    acZpet->setEnabled(m_design.CanUndo());
    acZnovu->setEnabled(m_design.CanRedo());
    acUlozit->setEnabled(m_design.IsModified());
    const TReportControl *c = m_design.Control(m_canvas->Selected());
    // A selected control decides by its own BlockDelete; without one, an existing selected band is
    // enough.
    acSmazat->setEnabled(c ? !c->BlockDelete : m_design.Band(m_canvas->SelectedBand()) != nullptr);
    // Both values go into one arg() call, so a title that itself contains %2 is not taken for the
    // place of the star.
    setWindowTitle(QStringLiteral("Návrh sestavy – %1%2")
                       .arg(m_design.Report().Title, m_design.IsModified() ? QStringLiteral(" *") : QString()));
}
