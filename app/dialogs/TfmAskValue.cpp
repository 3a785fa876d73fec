/*
 * Builds small dialogs at run time that ask for a number, a text or one or two dates. Each
 * AskValue function creates the form, adds a row per value, fills the edits, calls Arrange once
 * and reads the edits after ShowModal. Arrange must follow the last AddRow, because the columns
 * depend on the widest prompt and the buttons are placed under the rows. It also sets the default
 * and cancel buttons on which the key handling of the base class relies. The functions return the
 * modal result and take over the typed value whichever button closed the dialog, so callers must
 * go by the result.
 */
#include "app/dialogs/TfmAskValue.h"

#include "app/QFMain.h"
#include "lib/controls/FEdit.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int EditWidth = 121;

struct ButtonKind
{
    TMsgDlgBtn Button;
    const char *Caption;
    // With mrNone the button is shown but does not close the dialog.
    TModalResult Result;
};

// Right to left, as they are placed.
const ButtonKind buttonKinds[] = {
    {mbHelp, "N&ápověda", mrNone},
    {mbYesToAll, "Ano v&šem", mrYesToAll},
    {mbNoToAll, "N&e všem", mrNoToAll},
    {mbAll, "&Vše", mrAll},
    {mbAbort, "&Přerušit", mrAbort},
    {mbRetry, "O&pakovat", mrRetry},
    {mbCancel, "&Storno", mrCancel},
    {mbIgnore, "&Ignorovat", mrIgnore},
    {mbOK, "&OK", mrOk},
    {mbNo, "&Ne", mrNo},
    {mbYes, "&Ano", mrYes},
};

} // namespace

TfmAbsDialog::TfmAbsDialog(QWidget *parent)
    : TForm(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetKeyPreview(true);
}

void TfmAbsDialog::CenterOverMainForm()
{
    // Uses the current size, so it belongs after the layout; without a main window the dialog
    // stays where it is.
    if (const QWidget *main = MainForm())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TfmAbsDialog::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    QPushButton *button = nullptr;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier)
        button = DefaultButton;
    else if (key == Qt::Key_Escape && shift == Qt::NoModifier)
        button = CancelButton;
    // The key is consumed only when a button is really pressed; with a missing or disabled button
    // it is left as it was.
    if (button && button->isEnabled()) {
        key = 0;
        button->click();
    }
}

TfmAskValue::TfmAskValue(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                         TMsgDlgBtn cancelButton)
    : m_buttons(buttons)
    , m_default(defaultButton)
    , m_cancel(cancelButton)
{
    setObjectName(QStringLiteral("fmAskValue"));
    SetCaption(caption);
}

QString TfmAskValue::NextName(const char *prefix)
{
    // One counter serves all prefixes: a dialog with one row has ed0 and la1, and its buttons
    // start at bt2 from the right.
    return QString::fromLatin1(prefix) + QString::number(m_counter++);
}

TFEdit *TfmAskValue::AddRow(const QString &prompt, bool dateEdit)
{
    auto *edit = new TFEdit(ClientArea());
    edit->setObjectName(NextName("ed"));
    edit->SetEditValueType(dateEdit ? evtDate : evtText);
    edit->setGeometry(0, m_y, EditWidth, edit->sizeHint().height());
    auto *label = new QLabel(prompt, ClientArea());
    label->setObjectName(NextName("la"));
    label->setBuddy(edit);
    label->adjustSize();
    // Centres the prompt on its edit: with an edit 24 high and a label 16 high it sits 4 lower.
    // The horizontal places are provisional until Arrange.
    label->move(0, m_y + (edit->height() - label->height()) / 2);
    m_y += edit->height() + 8;
    // Both lists must grow together, since Arrange pairs edits and labels by index.
    Edits << edit;
    Labels << label;
    return edit;
}

void TfmAskValue::Arrange(int left, int top, int extraWidth)
{
    int widest = 0;
    for (const QLabel *label : Labels)
        widest = std::max(widest, label->width());
    int editsRight = 0;
    int editsBottom = 0;
    for (int i = 0; i < Edits.size(); ++i) {
        // Prompts are aligned right, ending at widest + 9, which leaves 8 before the edits.
        Labels[i]->move(widest - Labels[i]->width() + 9, Labels[i]->y());
        Edits[i]->move(widest + 17, Edits[i]->y());
        // QRect::right() is the last pixel inside, hence the + 1.
        editsRight = std::max(editsRight, Edits[i]->geometry().right() + 1);
        editsBottom = std::max(editsBottom, Edits[i]->geometry().bottom() + 1);
    }

    // Buttons run leftwards from the edits' right edge and may end up at negative positions, which
    // the shift below makes good.
    int x = editsRight;
    const int buttonTop = editsBottom + 15;
    for (const ButtonKind &kind : buttonKinds) {
        if (!m_buttons.testFlag(kind.Button))
            continue;
        x -= ButtonWidth;
        auto *button = new QPushButton(QString::fromUtf8(kind.Caption), ClientArea());
        button->setObjectName(NextName("bt"));
        button->setAutoDefault(false);
        button->setGeometry(x, buttonTop, ButtonWidth, ButtonHeight);
        const TModalResult result = kind.Result;
        if (result != mrNone)
            connect(button, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
        // If the button asked for is not in the set, DefaultButton or CancelButton stays null and
        // its key does nothing here.
        if (kind.Button == m_default) {
            button->setDefault(true);
            DefaultButton = button;
        }
        if (kind.Button == m_cancel)
            CancelButton = button;
        // Built from right to left, so prepending gives the list its left to right order.
        Buttons.prepend(button);
        x -= 8;
    }
    // Tabbing runs through the edits, then the buttons left to right.
    QWidget *previous = nullptr;
    for (QWidget *w : QList<QWidget *>(Edits.begin(), Edits.end()) + QList<QWidget *>(Buttons.begin(), Buttons.end())) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    int right = 0;
    int bottom = 0;
    // Measured before the shift, which is why the client width adds grow afterwards.
    for (const QWidget *w : ClientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const int leftmostButton = Buttons.isEmpty() ? 0 : Buttons.first()->x();
    // Brings the leftmost button to at least 9 from the edge. With a widest prompt of 60 the edits
    // end at 198 and three buttons stand at 123, 40 and -43; grow is then 9 + 43 = 52, moving the
    // last one to 9. The edits widen by the same amount, so their right edge still meets that of
    // the buttons.
    const int grow = 9 - std::min(0, leftmostButton) + extraWidth;
    for (QPushButton *button : Buttons)
        button->move(button->x() + grow, button->y());
    for (TFEdit *edit : Edits)
        edit->resize(edit->width() + grow, edit->height());
    const QSize client(right + 9 + grow, bottom + 8);
    setFixedSize(client);

    const QWidget *main = MainForm();
    const QRect area = main ? main->frameGeometry() : QRect();
    // Each coordinate is decided on its own. Without a main window -1 becomes 0, as does any other
    // negative value.
    move(left == -1 && main ? area.left() + (area.width() - client.width()) / 2 : std::max(left, 0),
         top == -1 && main ? area.top() + (area.height() - client.height()) / 2 : std::max(top, 0));
    if (!Edits.isEmpty())
        Edits.first()->setFocus();
}

int AskValueInteger(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                    const QString &prompt, int &value, int left, int top)
{
    FormPtr<TfmAskValue> form = TForm::Create<TfmAskValue>(caption, buttons, defaultButton, cancelButton);
    TFEdit *edit = form->AddRow(prompt, false);
    edit->setText(QString::number(value));
    form->Arrange(left, top);
    const int result = form->ShowModal();
    bool ok = false;
    const int typed = edit->text().trimmed().toInt(&ok);
    // A blank text, letters or a number too big for int leave value as it was.
    if (ok)
        value = typed;
    return result;
}

int AskValueString(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                   const QString &prompt, QString &value, int left, int top, int extraWidth)
{
    FormPtr<TfmAskValue> form = TForm::Create<TfmAskValue>(caption, buttons, defaultButton, cancelButton);
    TFEdit *edit = form->AddRow(prompt, false);
    edit->setText(value);
    form->Arrange(left, top, extraWidth);
    const int result = form->ShowModal();
    // Taken as typed, without trimming or a check, so it may be empty.
    value = edit->text();
    return result;
}

int AskValueFloat(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                  const QString &prompt, QDate &value, int left, int top)
{
    FormPtr<TfmAskValue> form = TForm::Create<TfmAskValue>(caption, buttons, defaultButton, cancelButton);
    TFEdit *edit = form->AddRow(prompt, true);
    edit->SetAsDate(value);
    form->Arrange(left, top);
    const int result = form->ShowModal();
    // Works on a date throughout; an invalid entry keeps the caller's date.
    if (edit->IsDateValid())
        value = edit->GetAsDate();
    return result;
}

int AskValueTwoFloats(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                      const QString &prompt1, QDate &value1, const QString &prompt2, QDate &value2, int left, int top)
{
    FormPtr<TfmAskValue> form = TForm::Create<TfmAskValue>(caption, buttons, defaultButton, cancelButton);
    TFEdit *first = form->AddRow(prompt1, true);
    first->SetAsDate(value1);
    TFEdit *second = form->AddRow(prompt2, true);
    second->SetAsDate(value2);
    form->Arrange(left, top);
    const int result = form->ShowModal();
    // The dates are checked separately, so one may change while the other keeps its old value.
    // Their order is not compared.
    if (first->IsDateValid())
        value1 = first->GetAsDate();
    if (second->IsDateValid())
        value2 = second->GetAsDate();
    return result;
}
