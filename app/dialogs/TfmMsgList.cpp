/*
 * Shows a list of lines in a modal window and tells the caller which one was picked. The four
 * functions at the end create the form, adapt its buttons, fill it through ShowItems, run it and
 * translate the current row into the caller's index before the form goes. ShowItems marks the bold
 * lines in the item data, and the delegate reads that mark both when it measures a line and when
 * it draws it. Heights depend on the width of the view, so a resize lays the items out again.
 */
#include "app/dialogs/TfmMsgList.h"

#include "platform/ui/NamedControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Measuring and painting both reserve this width plus 4 pixels, so the two must change together.
constexpr int ArrowWidth = 8;
// ShowItems stores the bold mark under this role and LineFont reads it.
constexpr int BoldRole = Qt::UserRole + 1;

// Draws a line word-wrapped behind a small arrow; error lines in bold.
class MessageDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Used by sizeHint and paint alike, so that the measured height fits the drawn text. An item
    // without the mark gives false and the regular weight.
    static QFont LineFont(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        QFont font = option.font;
        font.setBold(index.data(BoldRole).toBool());
        return font;
    }

    // Leaves out the arrow and its margins, 12 pixels in all: a 200 pixel line has 188 for text.
    // The lower bound of 1 keeps the width positive in a very narrow window.
    static int TextWidth(const QStyleOptionViewItem &option)
    {
        return std::max(1, option.rect.width() - ArrowWidth - 4);
    }

    // Wraps the text to the width of the viewport, or to the option's rectangle outside a list
    // widget. With a viewport of 212 pixels the text gets 200; if it wraps to a height of 32, the
    // answer is 212 by 34.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(LineFont(option, index));
        const auto *view = qobject_cast<const QListWidget *>(option.widget);
        const int width = std::max(1, (view ? view->viewport()->width() : option.rect.width()) - ArrowWidth - 4);
        // The tall rectangle only gives the wrapping room; boundingRect returns the height really
        // used.
        const QRect text =
            metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
        return {width + ArrowWidth + 4, text.height() + 2};
    }

    // Draws the whole line without the base class, so the selection background and the text colour
    // have to be set here.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
        const QFont font = LineFont(option, index);
        const QFontMetrics metrics(font);
        // Centres the arrow on the first line of text, not on the whole item: with a font height
        // of 16 it starts (16 + 2 - 8) / 2 = 5 pixels down. A small font gives 0 instead of a
        // negative offset.
        const int top = option.rect.top() + std::max(0, (metrics.height() + 2 - ArrowWidth) / 2);
        QPainterPath arrow;
        arrow.moveTo(option.rect.left() + 2, top);
        arrow.lineTo(option.rect.left() + 2 + ArrowWidth - 2, top + ArrowWidth / 2);
        arrow.lineTo(option.rect.left() + 2, top + ArrowWidth);
        arrow.closeSubpath();
        painter->fillPath(arrow, ink);
        painter->setFont(font);
        painter->setPen(ink);
        // The text starts 2 + 8 + 2 = 12 pixels from the left, the same 12 that TextWidth takes
        // off, so it ends at the item's right edge.
        const QRect text(option.rect.left() + 2 + ArrowWidth + 2, option.rect.top() + 1, TextWidth(option),
                         option.rect.height());
        painter->drawText(text, Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// A list that leaves "no line selected" as it is when it gets the focus.
class MessageListBox : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // Goes past the item view's own handler, which would make an item current when there is
        // none. The repaint is requested here because that handler is skipped.
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    }
};

FormPtr<TfmMsgList> CreateList(const QString &caption)
{
    FormPtr<TfmMsgList> form = TForm::Create<TfmMsgList>();
    form->SetCaption(caption);
    return form;
}

} // namespace

TfmMsgList::TfmMsgList(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmMsgList"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(4, 5, 4, 4);
    lbMsgs = new MessageListBox(ClientArea());
    lbMsgs->setObjectName(QStringLiteral("lbMsgs"));
    lbMsgs->setToolTip(QStringLiteral("Seznam hlášení"));
    // The view does not own its delegate, so the list is also given as its parent.
    lbMsgs->setItemDelegate(new MessageDelegate(lbMsgs));
    lbMsgs->setWordWrap(true);
    // Without horizontal scrolling a long line is readable only by wrapping, which is why the
    // delegate measures against the viewport.
    lbMsgs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbMsgs->setResizeMode(QListView::Adjust);
    column->addWidget(lbMsgs, 1);

    auto *buttons = new QHBoxLayout;
    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    // The two labels stay hidden and only store pictures, which the choosing functions use as
    // window icons.
    Image1->hide();
    Image2 = new QLabel(ClientArea());
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
    Image2->hide();
    btOpravit =
        NamedButton(ClientArea(), "btOpravit", QStringLiteral("&Opravit"), QStringLiteral("Opravit vybranou chybu"));
    btOpravit->setDefault(true);
    btIgnorovat = NamedButton(ClientArea(), "btIgnorovat", QStringLiteral("&Ignorovat"),
                              QStringLiteral("Ignorovat všechna chybová hlášení"));
    buttons->addStretch();
    buttons->addWidget(btOpravit);
    buttons->addWidget(btIgnorovat);
    column->addLayout(buttons);

    connect(btOpravit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    // The result stays mrIgnore when a caller renames the button to "&Storno", so callers cannot
    // expect mrCancel from it.
    connect(btIgnorovat, &QPushButton::clicked, this, [this] { SetModalResult(mrIgnore); });
    connect(lbMsgs, &QListWidget::itemDoubleClicked, this, [this] {
        if (lbMsgs->currentRow() >= 0)
            SetModalResult(mrOk);
    });
    resize(295, 182);
}

TfmMsgList::~TfmMsgList() = default;

// Replaces the earlier content. With three lines, index -1 selects row 0, index 1 selects row 1,
// and index 5 is cut to 3, which is past the end and selects none. An empty list has no selection
// for any index.
void TfmMsgList::ShowItems(const QStringList &items, int index, int boldCount)
{
    lbMsgs->clear();
    for (int i = 0; i < items.size(); ++i) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(items[i], lbMsgs);
        item->setData(BoldRole, i < boldCount);
    }
    const int row = std::max(0, std::min(index, int(items.size())));
    lbMsgs->setCurrentRow(row < items.size() ? row : -1);
}

void TfmMsgList::SetPlainList()
{
    // The standard delegate knows nothing of BoldRole, so bold marks have no effect from here on.
    lbMsgs->setItemDelegate(new QStyledItemDelegate(lbMsgs));
    lbMsgs->setWordWrap(false);
}

// Where the second button is hidden or disabled, Esc goes on to the base class like the other
// keys.
void TfmMsgList::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Esc is the second button's, while the user may press it.
    if (key == Qt::Key_Escape && shift == Qt::NoModifier && btIgnorovat->isVisible() && btIgnorovat->isEnabled()) {
        key = 0;
        btIgnorovat->click();
        return;
    }
    TfmAbs::OnKeyDown(key, shift);
}

void TfmMsgList::resizeEvent(QResizeEvent *event)
{
    TfmAbs::resizeEvent(event);
    // The wrapped lines take another height at another width.
    lbMsgs->doItemsLayout();
}

// The index goes in as the line to select and comes back as the chosen one. It is -1 after any
// result but mrOk, and also after mrOk with no line selected.
int ChooseFromMsgList(const QString &caption, const QStringList &items, int &index)
{
    FormPtr<TfmMsgList> form = CreateList(caption);
    form->setWindowIcon(QIcon(form->Image1->pixmap()));
    form->btOpravit->setText(QStringLiteral("&OK"));
    form->btIgnorovat->setText(QStringLiteral("&Storno"));
    form->ShowItems(items, index);
    const int result = form->ShowModal();
    index = result == mrOk ? form->lbMsgs->currentRow() : -1;
    return result;
}

// Only asks which line to delete; the deleting is left to the caller. The index works as in
// ChooseFromMsgList.
int ChooseItemToDelete(const QString &caption, const QStringList &items, int &index)
{
    FormPtr<TfmMsgList> form = CreateList(caption);
    form->setWindowIcon(QIcon(form->Image2->pixmap()));
    form->btOpravit->setText(QStringLiteral("S&mazat"));
    form->btIgnorovat->setText(QStringLiteral("&Storno"));
    form->SetPlainList();
    form->ShowItems(items, index);
    const int result = form->ShowModal();
    index = result == mrOk ? form->lbMsgs->currentRow() : -1;
    return result;
}

// Hiding the second button leaves one button, and Esc no longer means ignore.
int ShowErrorList(const QString &caption, const QStringList &items, int &index)
{
    FormPtr<TfmMsgList> form = CreateList(caption);
    form->btIgnorovat->hide();
    form->ShowItems(items, index);
    const int result = form->ShowModal();
    index = form->lbMsgs->currentRow();
    return result;
}

int ShowErrorWarningList(const QString &caption, const QStringList *errors, const QStringList *warnings, int &index,
                         bool &isWarning)
{
    // A null list counts as empty. This has to be a named local, since the references below may
    // refer to it until the end.
    const QStringList none;
    const QStringList &errorLines = errors ? *errors : none;
    const QStringList &warningLines = warnings ? *warnings : none;
    FormPtr<TfmMsgList> form = CreateList(caption);
    // While there are errors, neither the button nor Esc can ignore them.
    form->btIgnorovat->setEnabled(errorLines.isEmpty());
    form->ShowItems(errorLines + warningLines, 0, int(errorLines.size()));
    const int result = form->ShowModal();
    const int row = form->lbMsgs->currentRow();
    index = -1;
    isWarning = false;
    if (result == mrOk && row >= 0) {
        // Warnings follow the errors in the window. With two errors, row 3 is the warning at 3 - 2
        // = 1, and row 1 is the error at 1.
        isWarning = row >= errorLines.size();
        index = isWarning ? row - int(errorLines.size()) : row;
    }
    return result;
}
