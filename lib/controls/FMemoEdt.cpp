/*
 * Builds a pop-up text editor and turns its closing gestures into an OK result. Setup loads the
 * text before editing, and GetText and IsModified read the outcome. The constructor routes the
 * events of the text edit and its viewport through eventFilter, which takes the closing and
 * restoring gestures before the editor sees them.
 */
#include "lib/controls/FMemoEdt.h"

#include <QKeyEvent>
#include <QSizeGrip>
#include <QTextEdit>
#include <QVBoxLayout>

TMemoEdit::TMemoEdit(QWidget *parent)
    : TForm(parent)
    , RichEdit1(new QTextEdit(ClientArea()))
{
    setObjectName(QStringLiteral("MemoEdit"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->installEventFilter(this);
    // Keys go to the text edit but mouse events go to its viewport, so both are filtered.
    RichEdit1->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1);
    // A borderless window is resized by its corner.
    layout->addWidget(new QSizeGrip(ClientArea()), 0, Qt::AlignBottom | Qt::AlignRight);
}

void TMemoEdit::Setup(const QString &initial, const QString &current, bool selectAll, bool caretAtStart)
{
    RichEdit1->clear();
    m_initial = initial;
    RichEdit1->setPlainText(current.isEmpty() ? initial : current);
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.movePosition(caretAtStart ? QTextCursor::Start : QTextCursor::End);
    // Selecting the document replaces the position set above, so caretAtStart matters only without
    // selectAll.
    if (selectAll)
        cursor.select(QTextCursor::Document);
    RichEdit1->setTextCursor(cursor);
    // Has to follow setPlainText, which resets the flag to unmodified.
    RichEdit1->document()->setModified(!current.isEmpty());
}

QString TMemoEdit::GetText() const
{
    return RichEdit1->toPlainText();
}

bool TMemoEdit::IsModified() const
{
    return RichEdit1->document()->isModified();
}

bool TMemoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            SetModalResult(mrOk); // Esc keeps what was written
            return true;
        }
        if (key->key() == Qt::Key_U && key->modifiers().testFlag(Qt::ControlModifier)) {
            RichEdit1->setPlainText(m_initial);
            // setPlainText has just cleared the flag; setting it again makes the restored text
            // count as an edit.
            RichEdit1->document()->setModified(true);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        SetModalResult(mrOk);
        return true;
    }
    // Swallowed so that the editor's own menu does not open on a right click.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return TForm::eventFilter(watched, event);
}
