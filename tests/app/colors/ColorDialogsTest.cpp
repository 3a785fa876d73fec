#include "app/colors/TfmBarvy.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A form standing in for a data window and for the message window.
class TfmTarget : public TfmAbs, public TMessageColors
{
public:
    TfmTarget()
    {
        setObjectName(QStringLiteral("fmTarget"));
        SetCaption(QStringLiteral("Pokladna"));
    }
    QColor ErrorColor() const override { return m_error; }
    QColor WarningColor() const override { return m_warning; }
    QColor TipColor() const override { return m_tip; }
    QColor InvalidColor() const override { return m_invalid; }
    void SetErrorColor(const QColor &c) override { m_error = c; }
    void SetWarningColor(const QColor &c) override { m_warning = c; }
    void SetTipColor(const QColor &c) override { m_tip = c; }
    void SetInvalidColor(const QColor &c) override { m_invalid = c; }

private:
    QColor m_error{255, 0, 0}, m_warning{0, 0, 255}, m_tip{0, 128, 0}, m_invalid{0, 0, 0};
};

class ColorDialogsTest : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        target = TForm::Create<TfmTarget>();
        target->SetUseRootColors(false);
        target->SetGridColor(QPalette().color(QPalette::Base));
        target->SetSelColor(QColor(255, 255, 0));
        target->SetLkpColor(QColor(0, 0, 255));
        target->SetCalcColor(QColor(0, 0, 128));
    }
    void TearDown() override
    {
        target.reset();
        UsersFixture::TearDown();
    }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    FormPtr<TfmTarget> target;
};

TEST_F(ColorDialogsTest, DesignColoursOpenWithBasicSettingsCheckedAndTheCaptionNamesTheForm)
{
    auto dialog = TForm::Create<TfmBarvyDb>();
    dialog->InitFromForm(target.get());
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Barvy formuláře - Pokladna"));
    EXPECT_TRUE(dialog->ckPuvodniNastaveni->isChecked());
    EXPECT_FALSE(dialog->ckSpolecne->isChecked());
    EXPECT_EQ(dialog->Rows().size(), 5);
}

TEST_F(ColorDialogsTest, BasicOnAndOffReturnsExactlyToTheColoursBefore)
{
    target->SetGridColor(QColor(1, 2, 3));
    target->SetCalcColor(QColor(4, 5, 6));
    auto dialog = TForm::Create<TfmBarvyDb>();
    dialog->InitFromForm(target.get());
    EXPECT_FALSE(dialog->ckPuvodniNastaveni->isChecked());
    dialog->ckPuvodniNastaveni->setChecked(true);
    EXPECT_EQ(target->CalcColor(), QColor(0, 0, 128));
    dialog->ckPuvodniNastaveni->setChecked(false);
    EXPECT_EQ(target->GridColor(), QColor(1, 2, 3));
    EXPECT_EQ(target->CalcColor(), QColor(4, 5, 6));
}

TEST_F(ColorDialogsTest, ChangesShowAtOnceAndCancelRestoresEverythingWithTheMessageColours)
{
    auto dialog = TForm::Create<TfmBarvyMsg>(*target);
    dialog->InitFromForm(target.get());
    ASSERT_EQ(dialog->Rows().size(), 6);
    dialogs.Answer(QColor(200, 0, 0)).Answer(QColor(9, 9, 9));
    dialog->ChangeColor(0);
    dialog->ChangeColor(2);
    EXPECT_EQ(target->GridColor(), QColor(200, 0, 0));
    EXPECT_EQ(target->ErrorColor(), QColor(9, 9, 9));
    EXPECT_FALSE(dialog->ckPuvodniNastaveni->isChecked());
    dialog->RestoreOpening();
    EXPECT_EQ(target->GridColor(), QPalette().color(QPalette::Base));
    EXPECT_EQ(target->ErrorColor(), QColor(255, 0, 0));
    EXPECT_FALSE(target->UsesRootColors());
}

TEST_F(ColorDialogsTest, CancelledPickerKeepsTheColour)
{
    auto dialog = TForm::Create<TfmBarvy>();
    dialog->InitFromForm(target.get());
    const QColor before = target->GetColorForm();
    dialogs.Cancel();
    dialog->ChangeColor(0);
    EXPECT_EQ(target->GetColorForm(), before);
}

} // namespace
