/*
 * Adds a navigator tree to the left of the record details in the database window and ties it to
 * the grid. The constructor puts both into a splitter; key presses in the tree go through
 * eventFilter to navigatorKey, which acts on them or passes them to the grid. The window owns a
 * table and a data source that other tables may follow as their master, so the destructor unhooks
 * those first. A width read from the settings waits in m_pendingWidth until SetViewMode applies
 * it. RefreshNavigators tells the open windows of this kind that a table has changed.
 */
#include "app/dataforms/QFAbsDbNvg.h"

#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "lib/controls/FDBGrid.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TObjectTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int DesignNavigatorWidth = 117;

} // namespace

TfmAbsDbNvg::TfmAbsDbNvg(QWidget *parent)
    : TfmAbsDb(parent)
    , m_table(std::make_unique<TTable>())
    , m_source(std::make_unique<TDataSource>(m_table.get()))
{
    // The detail panel gets the navigator at its left.
    auto *topLayout = static_cast<QVBoxLayout *>(paTop->layout());
    // The scroll box leaves the layout before it goes into the splitter, which then takes its
    // place there.
    topLayout->removeWidget(ScrollBox1);
    Splitter2 = new QSplitter(Qt::Horizontal, paTop);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(3);
    paNavig = new QWidget;
    paNavig->setObjectName(QStringLiteral("paNavig"));
    paNavig->setMinimumWidth(1);
    auto *navLayout = new QVBoxLayout(paNavig);
    navLayout->setContentsMargins(0, 0, 0, 0);
    laObsah = new QLabel(QStringLiteral("O&bsah"));
    twNavig = new TObjectTree;
    twNavig->setObjectName(QStringLiteral("twNavig"));
    twNavig->setRootIsDecorated(false);
    twNavig->AllowCollapse = false;
    twNavig->setContextMenuPolicy(Qt::CustomContextMenu);
    // Preparing before the popup opens moves the focus from the tree to the grid, so the menu is
    // worked out for the grid's field. The point arrives in viewport coordinates, hence the
    // mapping through the viewport.
    connect(twNavig, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        PreparePopupMenu();
        pmEditor->popup(twNavig->viewport()->mapToGlobal(point));
    });
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [this] { FocusGridOrFirstEdit(); });
    laObsah->setBuddy(twNavig);
    navLayout->addWidget(laObsah);
    navLayout->addWidget(twNavig, 1);
    Splitter2->addWidget(paNavig);
    Splitter2->addWidget(ScrollBox1);
    // When the window grows, the extra width goes to the details and the navigator keeps its own.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({DesignNavigatorWidth, 500});
    m_navigatorWidth = DesignNavigatorWidth;
    topLayout->addWidget(Splitter2);
    // The filter sees key presses before the tree does, so the tree's own key handling cannot
    // swallow them.
    twNavig->installEventFilter(this);
}

// The agenda's tables outlive the window: none of them may go on following the window's navigator.
TfmAbsDbNvg::~TfmAbsDbNvg()
{
    for (TDataSource *source : DataSources()) {
        auto *table = source ? dynamic_cast<TTable *>(source->DataSet()) : nullptr;
        // Only links to this window's own source are cut; a table that follows another master
        // keeps it.
        if (!table || table->MasterSource() != m_source.get())
            continue;
        // An exception leaving a destructor would end the program, so a failure is logged and the
        // remaining tables are still handled.
        try {
            table->SetMasterSource(nullptr);
            table->SetMasterFields(QString());
        } catch (const std::exception &e) {
            qWarning("TfmAbsDbNvg <%s>: %s", qPrintable(objectName()), e.what());
        }
    }
}

// Before the window is laid out the splitter has no sizes of its own yet: the width asked for stands.
int TfmAbsDbNvg::NavigatorWidth() const
{
    return Splitter2->isVisible() ? Splitter2->sizes().value(0) : m_navigatorWidth;
}

int TfmAbsDbNvg::DetailSideWidth() const
{
    // The handle counts as part of the side: a navigator of 117 with the handle of 3 makes 120.
    return NavigatorWidth() + Splitter2->handleWidth();
}

void TfmAbsDbNvg::SetNavigatorWidth(int width)
{
    m_navigatorWidth = width;
    const QList<int> sizes = Splitter2->sizes();
    // Keeps the total and leaves the details at least one pixel. With sizes 117 and 500, a width
    // of 200 gives 200 and 417; a width of 700 raises the total to 701 and gives 700 and 1.
    const int total = std::max(width + 1, sizes.value(0) + sizes.value(1));
    Splitter2->setSizes({width, total - width});
}

QWidget *TfmAbsDbNvg::GetNavigatorTarget() const
{
    // Null when the grid is disabled or takes no focus; keys and menu then stay with the tree.
    return FDBGrid1->isEnabled() && FDBGrid1->focusPolicy() != Qt::NoFocus ? FDBGrid1 : nullptr;
}

void TfmAbsDbNvg::ClearNavigator()
{
    twNavig->ClearNodes();
}

bool TfmAbsDbNvg::IsNavigatorNodeSelected() const
{
    // The first node does not count as a selection.
    return twNavig->currentItem() && twNavig->currentItem() != twNavig->FirstNode();
}

QString TfmAbsDbNvg::SelectedNodeKey() const
{
    const QTreeWidgetItem *node = twNavig ? twNavig->currentItem() : nullptr;
    const TTreeNodeObject *object = node ? twNavig->NodeObject(node) : nullptr;
    return object ? object->Key() : QString();
}

void TfmAbsDbNvg::SetViewMode(int mode)
{
    TfmAbsDb::SetViewMode(mode);
    // The base class arranges the panels first, then the stored width is applied once; -1 means
    // none is waiting.
    if (m_pendingWidth >= 0) {
        SetNavigatorWidth(m_pendingWidth);
        m_pendingWidth = -1;
    }
}

void TfmAbsDbNvg::ApplyDefaultSize(int detailHeight, int formWidth)
{
    detailHeight = FittedDetailHeight(detailHeight);
    formWidth = FittedFormWidth(formWidth);
    // Read before the default width changes, so that it tells about the size under the old
    // defaults.
    const bool atDefaultSize = IsFormDefaultSize(*this);
    SetDefaultWidth(formWidth);
    if (DefaultDetailHeight() != detailHeight) {
        SetSplitterPos(detailHeight);
        // Before the window is laid out its splitter has no sizes yet: the view mode tells.
        const bool onePanel = isVisible() ? IsFormView() || IsListView() : GetViewMode() != vmCombined;
        if (!onePanel)
            SetViewMode(vmCombined);
        // A new detail height resizes the window in any case. With an unchanged height only a
        // window still at its default size is resized, so a size set by the user survives.
        RestoreDesignSize();
    } else if (atDefaultSize) {
        RestoreDesignSize();
    }
}

void TfmAbsDbNvg::LoadFromIni(TExIniFile &ini)
{
    // Set before the base class loads its part, so that a later SetViewMode finds it. Without a
    // stored value the present width is used.
    m_pendingWidth = ini.ReadInteger(GetIniSection(), QStringLiteral("NvgW"), NavigatorWidth());
    TfmAbsDb::LoadFromIni(ini);
}

void TfmAbsDbNvg::SaveToIni(TExIniFile &ini)
{
    TfmAbsDb::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("NvgW"), NavigatorWidth());
}

void TfmAbsDbNvg::LockEditControls()
{
    TfmAbsDb::LockEditControls();
    // The flag records that the lock itself disabled the tree; one that was already disabled is
    // not enabled by unlocking.
    if (twNavig->isEnabled()) {
        twNavig->setEnabled(false);
        m_treeLocked = true;
    }
}

void TfmAbsDbNvg::UnlockEditControls()
{
    if (!IsLocked() && !m_treeLocked)
        return;
    if (m_treeLocked) {
        twNavig->setEnabled(true);
        m_treeLocked = false;
    }
    TfmAbsDb::UnlockEditControls();
}

bool TfmAbsDbNvg::ExecFieldAssist()
{
    // In the tree the key serves the navigator's own assist, and the field assist of the base
    // class is not tried.
    if (ActiveControl() == twNavig) {
        ExecNavigatorAssist();
        return false;
    }
    return TfmAbsDb::ExecFieldAssist();
}

void TfmAbsDbNvg::PreparePopupMenu()
{
    // With the focus moved to the grid, the base class finds a field to build the menu for.
    if (ActiveControl() == twNavig)
        if (QWidget *target = GetNavigatorTarget())
            target->setFocus();
    TfmAbsDb::PreparePopupMenu();
}

TDataSource *TfmAbsDbNvg::GetActiveDataSource() const
{
    // Commands given from the tree act on the grid's table.
    if (TDataSource *source = TfmAbsDb::GetActiveDataSource())
        return source;
    return MainDataSource();
}

void TfmAbsDbNvg::OnDestroy()
{
    TfmAbsDb::OnDestroy();
    ClearNavigator();
    FDBGrid1->SetDataSource(nullptr);
}

bool TfmAbsDbNvg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twNavig && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // True consumes the key; with false it goes on to the tree.
        if (navigatorKey(key->key(), key->modifiers()))
            return true;
    }
    return TfmAbsDb::eventFilter(watched, event);
}

bool TfmAbsDbNvg::navigatorKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier) {
        FocusGridOrFirstEdit();
        return true;
    }
    QWidget *target = GetNavigatorTarget();
    if (!target)
        return false;
    // The original event belongs to the tree, so a fresh one with the same key is sent straight to
    // the grid.
    const auto resend = [&](Qt::KeyboardModifiers mods) {
        QKeyEvent again(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &again);
    };
    const bool plainOrCtrl = modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    // These keys work on the record, so the focus moves to the grid before the key is repeated
    // there.
    if ((plainOrCtrl && (key == Qt::Key_Insert || key == Qt::Key_F2 || key == Qt::Key_F12 || key == Qt::Key_F4 ||
                         key == Qt::Key_F8)) ||
        (enter && modifiers == Qt::ControlModifier)) {
        target->setFocus();
        resend(modifiers);
        return true;
    }
    // Unlike the keys above, this one is also left to the tree after the grid has had it.
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        target->setFocus();
        resend(modifiers);
        return false;
    }
    // The grid gets the key while the focus stays in the tree.
    if (key == Qt::Key_F8 && modifiers == Qt::AltModifier) {
        resend(modifiers);
        return true;
    }
    if (key == Qt::Key_Escape) {
        target->setFocus();
        return true;
    }
    return false;
}

void RefreshNavigators(TTable &table)
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    const QList<TForm *> children = main->MdiChildren();
    // Windows of other kinds are passed over, and so are those already being destroyed, whose tree
    // may be gone.
    for (TForm *child : children)
        if (auto *navigator = qobject_cast<TfmAbsDbNvg *>(child); navigator && !navigator->IsDestroying())
            navigator->TableChanged(table);
}
