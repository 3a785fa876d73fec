#include "DialogsFixture.h"

#include "app/dialogs/TfmLOpakovani.h"
#include "lib/controls/FEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using RepetitionDialogTest = DialogsFixture;

TEST_F(RepetitionDialogTest, OpensOnMonthlyWithTheRecordsDate)
{
    QStringList list;
    WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Vytvoření opakované kopie aktuálního záznamu"));
        EXPECT_EQ(f.ebZacatek->GetAsDate(), QDate(2025, 3, 16));
        EXPECT_TRUE(f.cbSobota->isChecked());
        EXPECT_FALSE(f.cbNedele->isChecked());
        EXPECT_EQ(f.ebDenXtyVMesici->text(), QStringLiteral("15"));
        EXPECT_TRUE(f.rbMesic->isChecked());
        EXPECT_TRUE(f.paMesic->isVisible());
        EXPECT_FALSE(f.paTyden->isVisible());
        EXPECT_TRUE(f.rbKonecXtyVyskyt->isChecked());
        EXPECT_EQ(f.ebKonecXtyVyskyt->text(), QStringLiteral("1"));
        f.rbTyden->setChecked(true);
        EXPECT_TRUE(f.paTyden->isVisible());
        EXPECT_FALSE(f.paMesic->isVisible());
        EXPECT_EQ(f.focusWidget(), f.ebTydenXty);
        QTest::keyClick(f.ebTydenXty, Qt::Key_Escape);
    });
    EXPECT_FALSE(AskOpakovani(list, QDate(2025, 3, 15)));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(RepetitionDialogTest, WeeklyDatesAreAppendedAsDateTexts)
{
    QStringList list{QStringLiteral("předchozí")};
    WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) {
        f.rbTyden->setChecked(true);
        f.ebTydenXty->setText(QStringLiteral("2"));
        f.cbStreda->setChecked(false);
        f.cbPondeli->setChecked(true);
        f.cbCtvrtek->setChecked(true);
        f.ebZacatek->SetAsDate(QDate(2025, 1, 1));
        QTest::keyClicks(f.ebKonecXtyVyskyt, QStringLiteral("4")); // typing selects "Konec po"
        f.ebKonecXtyVyskyt->setText(QStringLiteral("4"));
        f.btOK->click();
    });
    EXPECT_TRUE(AskOpakovani(list, QDate(2025, 1, 1)));
    EXPECT_EQ(list, (QStringList{"předchozí", "02.01.2025", "13.01.2025", "16.01.2025", "27.01.2025"}));
}

TEST_F(RepetitionDialogTest, YearlyByDateAndTypingTheEndSelectsIt)
{
    QStringList list;
    WhenShown<TfmLOpakovani>([](TfmLOpakovani &f) {
        f.rbRok->setChecked(true);
        EXPECT_EQ(f.focusWidget(), f.ebDen);
        f.ebZacatek->SetAsDate(QDate(2025, 3, 16));
        f.ebKonecDne->setFocus();
        QTest::keyClicks(f.ebKonecDne, QStringLiteral("31.12.2027"));
        EXPECT_TRUE(f.rbKonecDne->isChecked());
        f.btOK->click();
    });
    EXPECT_TRUE(AskOpakovani(list, QDate(2025, 3, 16)));
    EXPECT_EQ(list, (QStringList{"16.03.2026", "16.03.2027"}));
}

TEST_F(RepetitionDialogTest, AnErrorKeepsTheDialogOpenWithNothingAdded)
{
    QStringList list;
    WhenShown<TfmLOpakovani>([&](TfmLOpakovani &f) {
        f.ebMesicXty->setText(QStringLiteral("0"));
        f.btOK->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Opakovat lze nejméně každý 1. den, týden nebo měsíc."));
        f.ebMesicXty->setText(QStringLiteral("x"));
        f.btOK->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("'x' není platné celé číslo."));
        f.ebMesicXty->setText(QStringLiteral("12"));
        f.ebDenXtyVMesici->setText(QStringLiteral("31"));
        f.ebZacatek->SetAsDate(QDate(2025, 4, 1));
        f.btOK->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Žádný z opakovaných měsíců nemá 31. den."));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(list.isEmpty());
        f.ebDenXtyVMesici->setText(QStringLiteral("32")); // no month has it: OK with no date
        f.btOK->click();
    });
    EXPECT_TRUE(AskOpakovani(list, QDate(2025, 3, 15)));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(messages->Asked().size(), 3u);
}

} // namespace
