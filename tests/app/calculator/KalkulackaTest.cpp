#include "app/calculator/TfmKalkulacka.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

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
