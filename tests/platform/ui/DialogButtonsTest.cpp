/*
 * Checks the row of buttons that AddDialogButtons builds for a form: its order, captions and
 * default button, and the modal result of each way to end the form. The form builds the row while
 * it is being created, and the test then makes a fresh form for each case, presses one thing and
 * reads the result.
 */
#include "platform/ui/DialogButtons.h"
#include "platform/ui/TForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class ButtonsForm : public TForm
{
public:
    // The choice is kept in a member because OnCreate, which builds the buttons, takes no
    // arguments.
    explicit ButtonsForm(TOkDefault okDefault)
        : m_okDefault(okDefault)
    {}
    TDialogButtons Buttons;

protected:
    void OnCreate() override
    {
        auto *layout = new QVBoxLayout(ClientArea());
        Buttons = AddDialogButtons(*this, m_okDefault);
        // Index 0 puts the label ahead of the space and the two buttons already in the row, which
        // makes the four items the test counts.
        Buttons.Row->insertWidget(0, new QLabel(QStringLiteral("Práva pro firmu"), ClientArea()));
        layout->addLayout(Buttons.Row);
    }

private:
    TOkDefault m_okDefault;
};

TEST(DialogButtonsTest, OkAndStornoEndTheFormAndEscIsStorno)
{
    const struct
    {
        const char *name;
        TOkDefault okDefault;
        int press; // 1 OK, 2 Storno, 3 Esc
        TModalResult result;
    } cases[] = {
        {"Ok", TOkDefault::Yes, 1, mrOk},
        {"Storno", TOkDefault::Yes, 2, mrCancel},
        {"Escape", TOkDefault::No, 3, mrCancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FormPtr<ButtonsForm> form = TForm::Create<ButtonsForm>(c.okDefault);
        form->show();
        const TDialogButtons &b = form->Buttons;
        EXPECT_EQ(b.OK->objectName(), QStringLiteral("btOK"));
        EXPECT_EQ(b.OK->text(), QStringLiteral("&OK"));
        EXPECT_EQ(b.Storno->text(), QStringLiteral("&Storno"));
        EXPECT_EQ(b.OK->isDefault(), c.okDefault == TOkDefault::Yes);
        // The caller's widget first, then the space, then the two buttons at the right.
        ASSERT_EQ(b.Row->count(), 4);
        EXPECT_NE(qobject_cast<QLabel *>(b.Row->itemAt(0)->widget()), nullptr);
        EXPECT_NE(b.Row->itemAt(1)->spacerItem(), nullptr);
        EXPECT_EQ(b.Row->itemAt(2)->widget(), b.OK);
        EXPECT_EQ(b.Row->itemAt(3)->widget(), b.Storno);
        if (c.press == 1) {
            b.OK->click();
        } else if (c.press == 2) {
            b.Storno->click();
        } else {
            QApplication::setActiveWindow(form.get());
            // Sent to the form and not to the Storno button, so the form itself has to turn Esc
            // into mrCancel.
            QTest::keyClick(form.get(), Qt::Key_Escape);
        }
        // The form was opened with show, so no modal loop returns a value and the result is read
        // from the form.
        EXPECT_EQ(form->ModalResult(), c.result);
    }
}

} // namespace
