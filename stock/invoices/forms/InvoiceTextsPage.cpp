/*
 * Shows a document's two texts and keeps them in step with the state of its header table. Typed
 * text is not written to the table here: each change goes to the TTypedTexts held for the save,
 * and Load chooses between that and the stored text. m_loaded is what Esc returns to, and m_quiet
 * marks the page's own changes so that they are not taken for typing. The holder and the store are
 * fetched anew at each use, and either may be null.
 */
#include "stock/invoices/forms/InvoiceTextsPage.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "ledger/DataSetStates.h"
#include "platform/sys/Exception.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *textMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    // Tab is typed into the text as a character and does not leave the memo.
    memo->setTabChangesFocus(false);
    return memo;
}

// The memo exists before its box and is moved into it here. As the label's buddy it gets the focus
// from the caption's & key.
QWidget *captioned(QWidget *parent, const QString &caption, QPlainTextEdit *memo)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *label = new QLabel(caption, box);
    label->setBuddy(memo);
    layout->addWidget(label);
    memo->setParent(box);
    layout->addWidget(memo, 1);
    return box;
}

} // namespace

TInvoiceTextsPage::TInvoiceTextsPage(TFTable &header, std::function<TTypedTexts *()> texts,
                                     std::function<TdmLsys *()> lsys,
                                     TInvoiceTexts (*defaults)(TdmLsys &, const TDataSet &), QWidget *parent)
    : QWidget(parent)
    , m_header(header)
    , m_texts(std::move(texts))
    , m_defaults(defaults)
    , m_lsys(std::move(lsys))
{
    setObjectName(QStringLiteral("paTexty"));
    meTextNad = textMemo(this, "meTextNad");
    meTextPod = textMemo(this, "meTextPod");
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(captioned(splitter, QStringLiteral("&Text nad položkami"), meTextNad));
    splitter->addWidget(captioned(splitter, QStringLiteral("Text p&od položkami"), meTextPod));
    for (int i = 0; i < 2; ++i)
        splitter->widget(i)->setMinimumHeight(50);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    for (QPlainTextEdit *memo : {meTextNad, meTextPod}) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { typed(); });
        // The page sees the memo's keys before the memo does, which eventFilter needs to take over
        // Esc.
        memo->installEventFilter(this);
    }
}

void TInvoiceTextsPage::show(const TInvoiceTexts &texts)
{
    // Filling a memo fires textChanged just as typing does; the flag keeps typed() out and goes
    // back to its former value on leaving. Equal text is not set again, because setPlainText would
    // lose the cursor position and the undo history.
    const QScopedValueRollback quiet(m_quiet, true);
    if (meTextNad->toPlainText() != texts.Above)
        meTextNad->setPlainText(texts.Above);
    if (meTextPod->toPlainText() != texts.Below)
        meTextPod->setPlainText(texts.Below);
}

TInvoiceTexts TInvoiceTextsPage::shown() const
{
    return {meTextNad->toPlainText(), meTextPod->toPlainText()};
}

void TInvoiceTextsPage::Load()
{
    // Should starting the edit in typed() lead back here, the memos keep what the user has just
    // typed.
    if (m_quiet)
        return;
    const TTypedTexts *held = m_texts();
    TdmLsys *lsys = m_lsys();
    // A record still in insert has no stored texts to read, so its loaded texts are empty.
    const bool stored = m_header.Active() && !m_header.IsEmpty() && m_header.State() != dsInsert;
    m_loaded = stored && lsys ? ReadInvoiceTexts(*lsys, m_header) : TInvoiceTexts{};
    // Held texts count only while the header is being edited; otherwise the stored ones are shown.
    show(held && held->Typed() && IsEditing(m_header) ? *held->Typed() : m_loaded);
}

void TInvoiceTextsPage::SetDefaultTexts(const TDataSet &firma)
{
    TTypedTexts *held = m_texts();
    TdmLsys *lsys = m_lsys();
    if (!held || !lsys || !firma.Active())
        return;
    const TInvoiceTexts defaults = m_defaults(*lsys, firma);
    if (defaults != TInvoiceTexts{})
        held->Type(defaults);
    // Nothing is stored for a new invoice, so Esc in a memo goes back to an empty text, not to the
    // defaults. A hidden page is not filled now; the defaults wait in the holder for a later Load.
    m_loaded = {};
    if (isVisible())
        show(held->Typed().value_or(TInvoiceTexts{}));
}

// The first key typed into a text of a stored invoice starts its edit; what is typed is kept for the save.
void TInvoiceTextsPage::typed()
{
    if (m_quiet)
        return;
    TTypedTexts *held = m_texts();
    if (!held || !m_header.Active())
        return;
    // Taken before the edit starts, so the holder gets what the user typed whatever Edit does to
    // the memos.
    const TInvoiceTexts texts = shown();
    if (!IsEditing(m_header)) {
        try {
            const QScopedValueRollback quiet(m_quiet, true);
            // Abort raises the same EAbort as a refused edit, so an empty table and a refusal both
            // end in the handler, which takes the typed text back. Other exceptions pass through
            // to the caller.
            if (m_header.IsEmpty())
                Abort();
            m_header.Edit();
        } catch (const EAbort &) {
            show(m_loaded);
            return;
        }
    }
    held->Type(texts);
}

bool TInvoiceTextsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape ||
        !IsEditing(m_header))
        return QWidget::eventFilter(watched, event);
    auto *memo = static_cast<QPlainTextEdit *>(watched);
    const QString loaded = memo == meTextNad ? m_loaded.Above : m_loaded.Below;
    // Only the memo with the cursor is compared, so Esc in an unchanged text cancels the whole
    // edit even if the other text was changed. Setting the text back runs outside m_quiet on
    // purpose of the holder: typed() then records the restored text for the save.
    if (memo->toPlainText() != loaded) {
        memo->setPlainText(loaded);
        memo->selectAll();
    } else {
        // Cancel comes first, so that Load finds the header no longer in edit and shows the stored
        // texts instead of the held ones.
        m_header.Cancel();
        Load();
    }
    return true;
}
