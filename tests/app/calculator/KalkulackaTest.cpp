#include "app/calculator/TfmKalkulacka.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"
#include "tests/support/WhenShown.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

namespace {

class KalkulackaTest : public UsersFixture
{
protected:
    FormPtr<TfmKalkulacka> Open(double value)
    {
        auto form = TForm::Create<TfmKalkulacka>();
        form->Prepare(value, false, QDate(), false);
        form->show();
        return form;
    }
    ScriptedMessages messages;
};

TEST_F(KalkulackaTest, EvaluatesTheLineAndShowsTheValueWithTheDecimalComma)
{
    auto form = Open(0);
    EXPECT_EQ(form->Caption(), QStringLiteral("Kalkulačka"));
    form->cbExpr->setEditText(QStringLiteral("1,5*3"));
    ASSERT_TRUE(form->CalcExpr());
    EXPECT_DOUBLE_EQ(form->Value(), 4.5);
    EXPECT_EQ(form->cbExpr->currentText(), QStringLiteral("4,5"));
    EXPECT_EQ(form->cbExpr->itemText(0), QStringLiteral("1,5*3"));
}

TEST_F(KalkulackaTest, ABadExpressionSaysWhyAndKeepsTheValue)
{
    auto form = Open(1400);
    form->cbExpr->setEditText(QStringLiteral("12/(3-3)"));
    EXPECT_FALSE(form->CalcExpr());
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Caption, QStringLiteral("Kalkulačka"));
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Chyba: Dělení nulou."));
    EXPECT_DOUBLE_EQ(form->Value(), 1400);
    EXPECT_EQ(form->cbExpr->currentText(), QStringLiteral("12/(3-3)"));
}

TEST_F(KalkulackaTest, EscClearsTheLineFirst)
{
    auto form = Open(25);
    form->cbExpr->setFocus();
    form->activateWindow();
    QTest::keyClick(form->cbExpr->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(form->cbExpr->currentText().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// The keys as the user presses them in the opened calculator on the line "1000+800/2", each at the control
// that has the focus once the key before has had its effect, until one closes it. A calculator the keys
// leave open is closed, so that the test fails on its answer instead of waiting.
void pressKeys(const std::vector<Qt::Key> &keys)
{
    WhenShown<TfmKalkulacka>([keys](TfmKalkulacka &open) {
        open.cbExpr->setEditText(QStringLiteral("1000+800/2"));
        open.cbExpr->setFocus();
        for (const Qt::Key key : keys) {
            QApplication::processEvents();
            if (open.ModalResult() != mrNone)
                return;
            if (QWidget *focus = QApplication::focusWidget())
                QTest::keyClick(focus, key);
        }
        QApplication::processEvents();
        if (open.ModalResult() == mrNone)
            open.SetModalResult(mrAbort);
    });
}

// Enter evaluates the line and moves to OK; Enter there takes the value. Esc leaves OK for the line,
// clears the line, and only then closes without a value.
TEST_F(KalkulackaTest, EnterAndEscInTheOpenedCalculator)
{
    struct TCase
    {
        const char *name;
        std::vector<Qt::Key> keys;
        int answer;
        double result;
    };
    const TCase cases[] = {
        {"EnterEvaluatesEnterAgainTakes", {Qt::Key_Return, Qt::Key_Return}, 1, 1400},
        {"EscToTheLineEscClearsEscCloses", {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape}, 0, -1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        pressKeys(c.keys);
        double result = -1;
        EXPECT_EQ(ShowKalkulacka(result, 0), c.answer);
        EXPECT_DOUBLE_EQ(result, c.result);
    }
}

TEST_F(KalkulackaTest, WithoutAnOpenCompanyNoVatTable)
{
    auto form = Open(1000);
    EXPECT_FALSE(form->ckVypocetDPH->isEnabled());
    form->SetDphShown(true);
    EXPECT_FALSE(form->DphShown());
}

} // namespace

namespace {

class KalkulackaFirmaTest : public KalkulackaTest
{
protected:
    void SetUp() override
    {
        KalkulackaTest::SetUp();
        companies = CreateCompanyObjects();
        SetCurrentFirma(std::make_unique<TBoFirma>(&DbFirma()));
    }
    void TearDown() override
    {
        SetCurrentFirma(nullptr);
        companies.reset();
        KalkulackaTest::TearDown();
    }
    std::unique_ptr<TCompanyObjects> companies;
};

TEST_F(KalkulackaFirmaTest, VatTableWithoutTheLedgersSettingsIsAnErrorNamingTheSlot)
{
    ASSERT_FALSE(HasFirmaDphReader());
    auto form = Open(1000);
    EXPECT_TRUE(form->ckVypocetDPH->isEnabled());
    form->ckVypocetDPH->setChecked(true);
    EXPECT_FALSE(form->DphShown());
    EXPECT_FALSE(form->ckVypocetDPH->isChecked());
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Last().Text.contains(FirmaDphReaderName()));
    // The calculator itself goes on computing.
    form->cbExpr->setEditText(QStringLiteral("2*3"));
    EXPECT_TRUE(form->CalcExpr());
}

} // namespace
