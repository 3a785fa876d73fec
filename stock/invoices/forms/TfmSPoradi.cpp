/*
 * Lets the user put rows into another order in a modal list and hands back their texts and keys as
 * they finally stand. The list widget is the only store: SetRows writes each key into its item's
 * data, moves shift whole items, and Rows reads them back from top to bottom. Arrow buttons, Ctrl
 * with an arrow key and mouse drags all end in moveRow, which checks the bounds and keeps the
 * moved row current. Keys and mouse arrive through eventFilter, which passes what it does not use
 * to the base class.
 */
#include "stock/invoices/forms/TfmSPoradi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int KlicRole = Qt::UserRole + 10;

QToolButton *arrowButton(QWidget *parent, const char *name, Qt::ArrowType arrow, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TfmSPoradi::TfmSPoradi(QWidget *parent)
    : TfmMsgList(parent)
{
    setObjectName(QStringLiteral("fmSPoradi"));
    SetCaption(QStringLiteral("Změna pořadí položek"));
    btOpravit->setText(QStringLiteral("&OK"));
    btOpravit->setToolTip(QString());
    btIgnorovat->setText(QStringLiteral("&Storno"));
    btIgnorovat->setToolTip(QString());
    lbMsgs->setToolTip(QStringLiteral("Položky dokladu v novém pořadí"));
    // a double click chooses nothing here
    disconnect(lbMsgs, &QListWidget::itemDoubleClicked, nullptr, nullptr);

    bibRowUp = arrowButton(ClientArea(), "bibRowUp", Qt::UpArrow, QStringLiteral("Posunout položku nahoru (Ctrl+↑)"));
    bibRowDown =
        arrowButton(ClientArea(), "bibRowDown", Qt::DownArrow, QStringLiteral("Posunout položku dolů (Ctrl+↓)"));
    if (auto *buttons = btOpravit->parentWidget()->layout()->findChild<QHBoxLayout *>()) {
        buttons->addSpacing(12);
        buttons->addWidget(bibRowUp);
        buttons->addWidget(bibRowDown);
    }
    connect(bibRowUp, &QToolButton::clicked, this, [this] { bibRowUpClick(); });
    connect(bibRowDown, &QToolButton::clicked, this, [this] { bibRowDownClick(); });
    connect(lbMsgs, &QListWidget::currentRowChanged, this, [this](int row) { UpdateRowButtons(row); });
    // Key presses reach the list itself but mouse events reach its viewport, so both are watched.
    lbMsgs->installEventFilter(this);
    lbMsgs->viewport()->installEventFilter(this);
    resize(380, 300);
}

void TfmSPoradi::SetRows(const std::vector<TSPoradiRow> &rows)
{
    QStringList texts;
    for (const TSPoradiRow &row : rows)
        texts << row.Text;
    ShowItems(texts, -1);
    // Keys are attached by position, so the items must stand in the order of rows, one for each.
    for (int i = 0; i < int(rows.size()); ++i)
        lbMsgs->item(i)->setData(KlicRole, rows[size_t(i)].Id.Klic);
    UpdateRowButtons();
}

std::vector<TSPoradiRow> TfmSPoradi::Rows() const
{
    std::vector<TSPoradiRow> rows;
    for (int i = 0; i < lbMsgs->count(); ++i)
        rows.push_back({lbMsgs->item(i)->text(), TIDRecord{lbMsgs->item(i)->data(KlicRole).toInt()}});
    return rows;
}

void TfmSPoradi::UpdateRowButtons(int row)
{
    const int count = lbMsgs->count();
    // With three rows, row 0 enables only down, row 1 both and row 2 only up; a single row enables
    // neither.
    bibRowUp->setEnabled(count > 0 && row > 0 && row < count);
    bibRowDown->setEnabled(count > 0 && row >= 0 && row < count - 1);
}

void TfmSPoradi::UpdateRowButtons()
{
    const int row = lbMsgs->currentRow();
    // With no current row the count stands in as a row past the end, which disables both buttons.
    UpdateRowButtons(row < 0 ? lbMsgs->count() : row);
}

// The row moves and stays selected.
void TfmSPoradi::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= lbMsgs->count() || to >= lbMsgs->count())
        return;
    // takeItem hands over the item and insertItem gives it back to the list, so nothing is copied
    // or freed. The target is the final row in either direction: in A B C D, moving 0 to 2 leaves
    // B C D, then B C A D.
    QListWidgetItem *item = lbMsgs->takeItem(from);
    lbMsgs->insertItem(to, item);
    lbMsgs->setCurrentRow(to);
    UpdateRowButtons();
}

void TfmSPoradi::bibRowUpClick()
{
    const int row = lbMsgs->currentRow();
    if (row > 0)
        moveRow(row, row - 1);
    UpdateRowButtons();
}

void TfmSPoradi::bibRowDownClick()
{
    const int row = lbMsgs->currentRow();
    if (row >= 0 && row < lbMsgs->count() - 1)
        moveRow(row, row + 1);
    UpdateRowButtons();
}

bool TfmSPoradi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbMsgs && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys may carry the keypad modifier, which must not hide a plain Ctrl.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const int row = lbMsgs->currentRow();
            if (key->key() == Qt::Key_Down && row >= 0 && row < lbMsgs->count() - 1)
                moveRow(row, row + 1);
            else if (key->key() == Qt::Key_Up && row > 0)
                moveRow(row, row - 1);
            // Ctrl with an arrow is consumed even at the ends of the list, so the list never acts
            // on it itself.
            return true;
        }
    } else if (watched == lbMsgs->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_pressedRow = lbMsgs->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row();
    } else if (watched == lbMsgs->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex at = lbMsgs->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        const int target = at.isValid() ? at.row() : lbMsgs->currentRow();
        // Taking the pressed row also clears it, so a release without a press on a row moves
        // nothing.
        const int pressed = std::exchange(m_pressedRow, -1);
        if (pressed >= 0 && target >= 0 && target != pressed) {
            // The base class handles the release while the rows still stand in their old order;
            // only then are they moved.
            const bool handled = TfmMsgList::eventFilter(watched, event);
            moveRow(pressed, target);
            return handled;
        }
        UpdateRowButtons();
    }
    return TfmMsgList::eventFilter(watched, event);
}

int ShowSPoradi(const std::vector<TSPoradiRow> &rows, std::vector<TSPoradiRow> &result)
{
    FormPtr<TfmSPoradi> form = TForm::Create<TfmSPoradi>();
    form->SetRows(rows);
    const int modal = form->ShowModal();
    if (modal == mrOk) {
        const std::vector<TSPoradiRow> ordered = form->Rows();
        // The rows are appended, so whatever result already holds stays in front of them.
        result.insert(result.end(), ordered.begin(), ordered.end());
    }
    return modal;
}
