// The status bar of the database window, its fast search and the colours of its grid rows.

#include "app/dataforms/QFAbsDb.h"

#include "app/QFMain.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/users/RightsPictures.h"
#include "app/users/TfmUzivVlast.h"
#include "data/DataModG.h"
#include "data/dmAbs.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/DataSetSearch.h"
#include "lib/search/QGHledani.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

namespace {

constexpr int CountWindowMs = 3000;

// The counts of the table in a small window that goes away after a while or when clicked.
class TCountWindow : public QLabel
{
public:
    TCountWindow(const QString &text, QWidget *owner)
        : QLabel(text, owner, Qt::ToolTip)
    {
        setObjectName(QStringLiteral("CountWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWordWrap(true);
        setMaximumWidth(100);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        adjustSize();
        QTimer::singleShot(CountWindowMs, this, &QWidget::close);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            close();
    }
};

} // namespace

void TfmAbsDb::buildStatusBar()
{
    auto *layout = new QHBoxLayout(paStatusBar);
    layout->setContentsMargins(0, 0, 0, 0);
    StatusBar1 = new TPanelStatusBar(paStatusBar);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->AddPanel(80, true);
    StatusBar1->AddPanel(21, true);
    StatusBar1->AddPanel(490, false);
    layout->addWidget(StatusBar1);
    StatusBar1->OnDrawPanel = [this](QPainter &painter, int panel, const QRect &rect) {
        drawStatusPanel(painter, panel, rect);
    };
    StatusBar1->OnPanelHint = [this](int panel, Qt::CursorShape &cursor) { return statusPanelHint(panel, cursor); };
    connect(StatusBar1, &TPanelStatusBar::panelClicked, this,
            [this](int panel, const QPoint &point) { runGuarded([&] { StatusBarClick(panel, point); }); });
    connect(StatusBar1, &TPanelStatusBar::panelDoubleClicked, this,
            [this](int panel, const QPoint &) { runGuarded([&] { StatusBarDoubleClick(panel); }); });
    connect(StatusBar1, &TPanelStatusBar::panelRightClicked, this, [this](int panel, const QPoint &point) {
        if (panel != 0)
            return;
        PreparePopupMenu();
        SubMenu(QStringLiteral("miVyberZaznamu"))->popup(StatusBar1->mapToGlobal(point));
    });
    connect(StatusBar1, &TPanelStatusBar::resized, this, [this] { layoutFastSearch(); });

    paFastSearch = new QWidget(paStatusBar);
    paFastSearch->setObjectName(QStringLiteral("paFastSearch"));
    paFastSearch->setAutoFillBackground(true);
    QPalette yellow = paFastSearch->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    paFastSearch->setPalette(yellow);
    auto *searchLayout = new QHBoxLayout(paFastSearch);
    searchLayout->setContentsMargins(2, 0, 2, 0);
    laSearchFieldName = new QLabel(QStringLiteral("Název údaje ="), paFastSearch);
    edFastSearch = new QLineEdit(paFastSearch);
    edFastSearch->setObjectName(QStringLiteral("edFastSearch"));
    edFastSearch->setFrame(false);
    searchLayout->addWidget(laSearchFieldName);
    searchLayout->addWidget(edFastSearch, 1);
    paFastSearch->hide();
    connect(edFastSearch, &QLineEdit::textChanged, this, [this] { runGuarded([this] { fastSearchTextChanged(); }); });
    connect(edFastSearch, &QLineEdit::editingFinished, this, [this] {
        // Leaving the edit keeps the record and leaves the focus where the user put it.
        if (m_fastSearch.running && !edFastSearch->hasFocus()) {
            m_fastSearch.previousControl = nullptr;
            EndFastSearch(true);
        }
    });
    ProgressBar1 = new QProgressBar(paStatusBar);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
}

// ---- drawing and hints

QString TfmAbsDb::StatusPanel0Text() const
{
    TDataSet *ds = GetActiveDataSet() ? GetActiveDataSet() : MainDataSet();
    if (!ds || !ds->Active())
        return {};
    QString marks;
    if (auto *table = dynamic_cast<TFTable *>(ds); table && table->MarkedRows().Count() > 0)
        marks = QStringLiteral(" (%1)").arg(table->MarkedRows().Count());
    return (HasFilterDefined(*ds) ? QStringLiteral("Výběr") : QStringLiteral("Vše")) + marks;
}

void TfmAbsDb::drawStatusPanel(QPainter &painter, int panel, const QRect &rect)
{
    TDataSet *ds = GetActiveDataSet() ? GetActiveDataSet() : MainDataSet();
    if (!ds || !ds->Active())
        return;
    if (panel == 0) {
        const bool filtered = HasFilterDefined(*ds);
        int left = rect.left() + 3;
        if (filtered) {
            // The filter mark: a small funnel in the colour the filter image has.
            painter.setBrush(Qt::yellow);
            painter.setPen(Qt::black);
            painter.drawPolygon(
                QPolygon({QPoint(rect.left() + 2, rect.top() + 4), QPoint(rect.left() + 14, rect.top() + 4),
                          QPoint(rect.left() + 9, rect.top() + 10), QPoint(rect.left() + 9, rect.top() + 15),
                          QPoint(rect.left() + 7, rect.top() + 15), QPoint(rect.left() + 7, rect.top() + 10)}));
            painter.setPen(Qt::red);
            left = rect.left() + 14 + 3;
        }
        painter.drawText(QRect(left, rect.top(), rect.right() - left, rect.height()), Qt::AlignVCenter,
                         StatusPanel0Text());
        return;
    }
    if (panel == 1 && AccessEntity()) {
        const QIcon picture = RightsPicture(CurrentUser().GetCurrentRightsImage(*AccessEntity()));
        picture.paint(&painter, QRect(rect.left() + 1, rect.top() + 2, 14, 14));
    }
}

QString TfmAbsDb::GetFilterHint() const
{
    auto *table = dynamic_cast<TFTable *>(GetActiveDataSet() ? GetActiveDataSet() : MainDataSet());
    if (!table || !table->Active())
        return {};
    const QString condition = HasFilterDefined(*table) ? QStringLiteral("Podmínka: %1.").arg(table->Filter())
                                                       : QStringLiteral("Všechny záznamy.");
    return condition +
           QStringLiteral("\nKlepnutím zjistíte počet záznamů v tabulce %1.").arg(GetDataSetCaption(*table));
}

QString TfmAbsDb::GetRightsHint() const
{
    if (!AccessEntity())
        return QStringLiteral("Entita nemá definována přístupová práva");
    return CurrentUser().GetCurrentRightsHint(*AccessEntity());
}

QString TfmAbsDb::statusPanelHint(int panel, Qt::CursorShape &cursor)
{
    if (m_countWindow)
        return {};
    if (panel == 0) {
        cursor = Qt::PointingHandCursor;
        return GetFilterHint();
    }
    if (panel == 1)
        return GetRightsHint();
    const QString text = StatusBar1->PanelText(2);
    const bool fits = fontMetrics().horizontalAdvance(text) + 16 < StatusBar1->width() - StatusBar1->FixedPanelsWidth();
    const bool hints = MainForm() && MainForm()->Settings().Hints;
    return hints || !fits ? text : QString();
}

// ---- clicks

void TfmAbsDb::StatusBarClick(int panel, const QPoint &point)
{
    if (m_countWindow) {
        delete m_countWindow;
        return;
    }
    auto *table = dynamic_cast<TFTable *>(GetActiveDataSet() ? GetActiveDataSet() : MainDataSet());
    if (panel != 0 || !table || !table->Active())
        return;
    QString text;
    {
        HourglassScope hourglass;
        text = GetDataSetCaption(*table) + QLatin1Char('\n') +
               (HasFilterDefined(*table) ? QStringLiteral("vybraných: %1") : QStringLiteral("všech: %1"))
                   .arg(table->RecordCount()) +
               QLatin1Char('\n') + QStringLiteral("označených: %1").arg(table->MarkedRows().Count());
    }
    auto *window = new TCountWindow(text, this);
    const QPoint corner = StatusBar1->mapToGlobal(point) + QPoint(-2, 2);
    window->move(corner - QPoint(window->width(), window->height()));
    window->show();
    m_countWindow = window;
}

void TfmAbsDb::StatusBarDoubleClick(int panel)
{
    if (m_countWindow)
        delete m_countWindow;
    if (panel == 0) {
        RunDbFormCommand(DbFormCommand::ToggleViewFilter, *this);
        RefreshStatus();
    } else if (panel == 1) {
        // A fresh copy of the user: the dialog works on it, and the current user is read again after OK.
        TBoUser user(&DbUser());
        user.SetUserName(CurrentUser().UserName());
        if (!user.LoadByName())
            return;
        FormPtr<TfmUzivVlast> form = TForm::Create<TfmUzivVlast>();
        form->Setup(user, AccessEntity());
        if (form->ShowModal() == mrOk) {
            CurrentUser().LoadByName();
            RefreshStatus();
        }
    }
}

// ---- fast search

void TfmAbsDb::layoutFastSearch()
{
    const int left = StatusBar1->PanelRect(1).right() + 1;
    if (m_fastSearch.running)
        paFastSearch->setGeometry(left, 1, std::max(40, StatusBar1->width() - 15 - left), paStatusBar->height() - 2);
    if (ProgressBar1->isVisible())
        ProgressBar1->setGeometry(StatusBar1->FixedPanelsWidth() + 3, 2,
                                  std::max(10, StatusBar1->width() - 3 - StatusBar1->FixedPanelsWidth() - 3), 15);
}

void TfmAbsDb::StartFastSearch()
{
    TField *field = GetActiveField();
    TDataSource *source = GetActiveDataSource();
    if (!field || !source || !source->DataSet() || !IsPlainDataField(field)) {
        RunDbFormCommand(DbFormCommand::FindDialog, *this);
        return;
    }
    m_fastSearch.running = true;
    m_fastSearch.source = source;
    m_fastSearch.dataSet = source->DataSet();
    m_fastSearch.start = source->DataSet()->GetBookmark();
    m_fastSearch.fieldName = field->FieldName();
    m_fastSearch.condition = {};
    laSearchFieldName->setText(field->DisplayLabel() + QStringLiteral(" =  "));
    m_fastSearch.suppress = true;
    edFastSearch->setText(field->Text());
    m_fastSearch.suppress = false;
    m_fastSearch.startText = edFastSearch->text();
    m_fastSearch.previousControl = ActiveControl();
    layoutFastSearch();
    paFastSearch->show();
    paFastSearch->raise();
    // A window too narrow for the edit searches in the find dialog instead.
    if (!edFastSearch->isVisibleTo(this) || edFastSearch->mapTo(this, QPoint(30, 0)).x() >= width()) {
        EndFastSearch(true);
        RunDbFormCommand(DbFormCommand::FindDialog, *this);
        return;
    }
    edFastSearch->installEventFilter(this);
    edFastSearch->setFocus();
    edFastSearch->selectAll();
}

void TfmAbsDb::fastSearchTextChanged()
{
    if (!m_fastSearch.running || m_fastSearch.suppress || !m_fastSearch.dataSet)
        return;
    TField *field = m_fastSearch.dataSet->FindField(m_fastSearch.fieldName);
    if (!field)
        return;
    m_fastSearch.condition = FastSearchCondition(*field, edFastSearch->text());
    if (m_fastSearch.condition.IsEmpty())
        return;
    HourglassScope hourglass;
    LocateFastSearch(*m_fastSearch.dataSet, m_fastSearch.fieldName, m_fastSearch.condition);
}

bool TfmAbsDb::fastSearchKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndFastSearch(edFastSearch->text() != m_fastSearch.startText);
        return true;
    case Qt::Key_Escape:
        EndFastSearch(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        EndFastSearch(true);
        return true;
    case Qt::Key_F3:
        return true;
    default:
        return false;
    }
}

QString TfmAbsDb::SearchSourceName(const TDataSource &source) const
{
    const auto *table = dynamic_cast<const TTable *>(source.DataSet());
    return GetIniSection() + QLatin1Char('.') +
           (table ? table->TableName() : QString::number(DataSources().indexOf(&source)));
}

void TfmAbsDb::EndFastSearch(bool keep)
{
    if (!m_fastSearch.running)
        return;
    m_fastSearch.running = false;
    edFastSearch->removeEventFilter(this);
    TDataSet *ds = m_fastSearch.dataSet;
    try {
        if (keep && m_fastSearch.source && !m_fastSearch.condition.IsEmpty()) {
            // The kept search joins the data source's search history, as the find dialog offers it.
            TDataSourceSearch source(*m_fastSearch.source, SearchSourceName(*m_fastSearch.source));
            THledani search(&source);
            search.SetSingle(m_fastSearch.fieldName, edFastSearch->text());
            THledaniHist history(&source, GetUserIniName());
            history.Load();
            history.Add(search);
        }
        if (!keep && ds && ds->Active() && !m_fastSearch.start.isEmpty() && ds->BookmarkValid(m_fastSearch.start) &&
            ds->CompareBookmarks(ds->GetBookmark(), m_fastSearch.start) != 0)
            ds->GotoBookmark(m_fastSearch.start);
    } catch (const Exception &) {
        // The search is over whatever the history or the way back did.
    }
    m_fastSearch.dataSet = nullptr;
    paFastSearch->hide();
    if (QWidget *previous = m_fastSearch.previousControl)
        previous->setFocus();
    m_fastSearch.previousControl = nullptr;
}

// ---- row colours

void TfmAbsDb::gridCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    auto *table = dynamic_cast<TFTable *>(grid.DataSet());
    if (!table || !table->Active())
        return;
    DoGridCalcCellColor(grid, dataRow, selected, colors);
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    const bool isCurrent = position < 0 || table->BookmarkAt(position) == table->GetBookmark();
    const bool inPeriod = isCurrent ? table->IsInDTInterval() : rowInPeriod(*table, position);
    if (!selected && !inPeriod) {
        // Outside the processed period: inactive, except the row the user is editing.
        const bool editing = table->State() == dsEdit || table->State() == dsInsert || table->State() == dsSetKey;
        if (!(editing && isCurrent)) {
            colors.Background = InactiveColor();
            colors.Text = InactiveTextColor();
        }
    }
    if (Marking() && isCurrent) {
        colors.Background = HighlightColor();
        colors.Text = HighlightTextColor();
    }
}

bool TfmAbsDb::rowInPeriod(TFTable &table, int position)
{
    if (!table.OnIsInDTInterval)
        return true;
    PeriodRows &rows = m_periodRows[&table];
    if (rows.orderVersion != table.OrderVersion()) {
        rows.inPeriod.clear();
        rows.orderVersion = table.OrderVersion();
    }
    const auto known = rows.inPeriod.constFind(position);
    if (known != rows.inPeriod.constEnd())
        return *known;
    const bool in = table.TestRecord(position, [&table] { return table.IsInDTInterval(); });
    rows.inPeriod.insert(position, in);
    return in;
}
