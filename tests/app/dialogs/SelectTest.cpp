#include "DialogsFixture.h"

#include "app/dialogs/TfmSelect.h"
#include "lib/controls/FEdit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using SelectTest = DialogsFixture;

const QStringList units{QStringLiteral("ks"), QStringLiteral("  1.000"), QStringLiteral("bal"),
                        QStringLiteral(" 12.000"), QStringLiteral("kart"), QStringLiteral("144.000")};

TEST_F(SelectTest, PairChoiceAnswersTheChosenPair)
{
    const struct
    {
        const char *name;
        std::function<void(TfmSelect &)> act;
        int result;
        int index;
    } rows[] = {
        {"OkOnTheSecondRow",
         [](TfmSelect &f) {
             f.StringGrid1->setCurrentCell(1, 0);
             f.Button2->click();
         },
         mrOk, 1},
        {"EnterOnTheGrid",
         [](TfmSelect &f) {
             f.StringGrid1->setCurrentCell(2, 1);
             QTest::keyClick(f.StringGrid1, Qt::Key_Return);
         },
         mrOk, 2},
        {"DoubleClick",
         [](TfmSelect &f) {
             f.StringGrid1->setCurrentCell(1, 0);
             Q_EMIT f.StringGrid1->cellDoubleClicked(1, 0);
         },
         mrOk, 1},
        {"StornoGivesNoIndex",
         [](TfmSelect &f) {
             f.StringGrid1->setCurrentCell(1, 0);
             f.Button1->click();
         },
         mrCancel, -1},
        {"EscOnTheGridGivesNoIndex",
         [](TfmSelect &f) {
             f.StringGrid1->setCurrentCell(1, 0);
             QTest::keyClick(f.StringGrid1, Qt::Key_Escape);
         },
         mrCancel, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int index = 7;
        WhenShown<TfmSelect>([&](TfmSelect &f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Vyberte jednotku"));
            EXPECT_EQ(f.paPanels->currentWidget(), f.paGrid);
            EXPECT_EQ(f.StringGrid1->rowCount(), 3);
            EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Jednotka"));
            EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Počet jednotek"));
            EXPECT_EQ(f.StringGrid1->item(1, 0)->text(), QStringLiteral("bal"));
            EXPECT_EQ(f.StringGrid1->item(1, 1)->text(), QStringLiteral(" 12.000"));
            EXPECT_EQ(f.Button2->text(), QStringLiteral("&OK"));
            EXPECT_EQ(f.Button1->text(), QStringLiteral("&Storno"));
            EXPECT_FALSE(f.btnTisk->isVisible());
            row.act(f);
        });
        EXPECT_EQ(SelectJednotka(QStringLiteral("Vyberte jednotku"), units, index), row.result);
        EXPECT_EQ(index, row.index);
    }
}

TEST_F(SelectTest, OnlyTheFiguresListShowsItsFirstRowBold)
{
    const auto bold = [](TfmSelect &f, int row) { return f.StringGrid1->item(row, 0)->font().bold(); };
    int index = -1;
    WhenShown<TfmSelect>([&](TfmSelect &f) {
        EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Vlastnost"));
        EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Množství"));
        EXPECT_TRUE(bold(f, 0));
        EXPECT_TRUE(f.StringGrid1->item(0, 1)->font().bold());
        EXPECT_FALSE(bold(f, 1));
        EXPECT_FALSE(f.Button1->isVisible()); // nothing to cancel
        f.Button2->click();
    });
    EXPECT_EQ(ShowVlastnosti(QStringLiteral("Stav Skladu"), units, index), mrOk);
    EXPECT_EQ(index, 0);

    WhenShown<TfmSelect>([&](TfmSelect &f) {
        EXPECT_FALSE(bold(f, 0));
        f.Button2->click();
    });
    SelectJednotka(QStringLiteral("Vyberte jednotku"), units, index);
}

TEST_F(SelectTest, TextModesAnswerTheirButtonsAndEsc)
{
    const QString text = QStringLiteral("Faktura 240001\nFaktura 240007");
    const struct
    {
        const char *name;
        std::function<int()> run;
        const char *ok;     // empty when hidden
        const char *cancel;
        bool print;
        bool readOnly;
        bool esc; // press Esc, else the cancel button
        int result;
    } rows[] = {
        {"IgnoreEsc", [&] { return ShowTextIgnore(QStringLiteral("Duplicity"), text); }, "&Ignorovat", "&Zrušit",
         true, true, true, mrIgnore},
        {"IgnoreZrusit", [&] { return ShowTextIgnore(QStringLiteral("Duplicity"), text); }, "&Ignorovat", "&Zrušit",
         true, true, false, mrCancel},
        {"PrintEsc", [&] { return ShowTextPrint(QStringLiteral("Chyby"), text); }, "", "&OK", true, true, true,
         mrCancel},
        {"PrintOk", [&] { return ShowTextPrint(QStringLiteral("Chyby"), text); }, "", "&OK", true, true, false,
         mrCancel},
        {"ExecuteEsc", [&] { return ShowTextExecute(QStringLiteral("Dotaz"), text); }, "&Provést", "&Storno", true,
         false, true, mrCancel},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        WhenShown<TfmSelect>([&](TfmSelect &f) {
            EXPECT_EQ(f.paPanels->currentWidget(), f.paSQL);
            EXPECT_EQ(f.mmText->toPlainText(), text);
            EXPECT_EQ(f.mmText->isReadOnly(), row.readOnly);
            EXPECT_EQ(f.Button2->isVisible(), *row.ok != 0);
            if (*row.ok) {
                EXPECT_EQ(f.Button2->text(), QString::fromUtf8(row.ok));
            }
            EXPECT_EQ(f.Button1->text(), QString::fromUtf8(row.cancel));
            EXPECT_EQ(f.btnTisk->isVisible(), row.print);
            if (row.esc)
                QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
            else
                f.Button1->click();
        });
        EXPECT_EQ(row.run(), row.result);
    }
}

TEST_F(SelectTest, TypedTextOnlyComesBack)
{
    const struct
    {
        const char *name;
        bool ok;
        const char *expected;
    } rows[] = {
        {"Provest", true, "DELETE FROM SCENIK;\nSELECT 1"},
        {"StornoLeavesItAsItWas", false, "před"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QString text = QStringLiteral("před");
        WhenShown<TfmSelect>([&](TfmSelect &f) {
            EXPECT_TRUE(f.mmText->toPlainText().isEmpty());
            EXPECT_FALSE(f.mmText->isReadOnly());
            EXPECT_EQ(f.Button2->text(), QStringLiteral("&Provést"));
            EXPECT_FALSE(f.btnTisk->isVisible());
            QTest::keyClicks(f.mmText, QStringLiteral("DELETE FROM SCENIK;"));
            QTest::keyClick(f.mmText, Qt::Key_Return); // a new line, not the answer
            QTest::keyClicks(f.mmText, QStringLiteral("SELECT 1"));
            (row.ok ? f.Button2 : f.Button1)->click();
        });
        EXPECT_EQ(AskText(QStringLiteral("SQL"), text), row.ok ? mrOk : mrCancel);
        EXPECT_EQ(text, QString::fromUtf8(row.expected));
    }
}

TEST_F(SelectTest, UntickedLinesComeBackUnticked)
{
    const QStringList lines{QStringLiteral("Faktura 1"), QStringLiteral("Faktura 2"), QStringLiteral("Faktura 3")};
    std::vector<bool> ticked;
    WhenShown<TfmSelect>([](TfmSelect &f) {
        EXPECT_EQ(f.Button2->text(), QStringLiteral("&Vybrat"));
        EXPECT_EQ(f.focusWidget(), f.Button2);
        for (int i = 0; i < f.lbCheck->count(); ++i)
            EXPECT_EQ(f.lbCheck->item(i)->checkState(), Qt::Checked);
        f.lbCheck->item(1)->setCheckState(Qt::Unchecked);
        f.Button2->click();
    });
    EXPECT_EQ(SelectCheckedItems(QStringLiteral("Vyberte dokument/y pro import"), lines, ticked), mrOk);
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));

    std::vector<bool> untouched{true, true, true};
    WhenShown<TfmSelect>([](TfmSelect &f) {
        f.lbCheck->item(0)->setCheckState(Qt::Unchecked);
        f.Button1->click();
    });
    EXPECT_EQ(SelectCheckedItems(QStringLiteral("Vyberte dokument/y pro import"), lines, untouched), mrCancel);
    EXPECT_EQ(untouched, (std::vector<bool>{true, true, true}));
}

TEST_F(SelectTest, MarginsStartWithTheGivenOnesAndComeBackOnOk)
{
    const struct
    {
        const char *name;
        bool ok;
        double marze, d4;
        bool all;
    } rows[] = {
        {"Ok", true, 25.5, -3, true},
        {"Storno", false, 10, 4, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TMarzeVolby volby;
        volby.Marze = 10;
        volby.MarzeD = {1, 2, 3, 4};
        WhenShown<TfmSelect>([&](TfmSelect &f) {
            EXPECT_EQ(f.paPanels->currentWidget(), f.paEdit);
            EXPECT_DOUBLE_EQ(f.feMarze->GetAsFloat(), 10);
            EXPECT_DOUBLE_EQ(f.feMarzeD[2]->GetAsFloat(), 3);
            f.feMarze->SetAsFloat(25.5);
            f.feMarzeD[3]->SetAsFloat(-3);
            f.fChkAll->setChecked(true);
            (row.ok ? f.Button2 : f.Button1)->click();
        });
        EXPECT_EQ(AskMarze(QStringLiteral("Přepočet cen"), volby), row.ok ? mrOk : mrCancel);
        EXPECT_DOUBLE_EQ(volby.Marze, row.marze);
        EXPECT_DOUBLE_EQ(volby.MarzeD[3], row.d4);
        EXPECT_DOUBLE_EQ(volby.MarzeD[0], 1);
        EXPECT_EQ(volby.VsechnyZaznamy, row.all);
        EXPECT_FALSE(volby.Aktualizovat);
    }
}

TEST_F(SelectTest, PrintSendsTheTextLines)
{
    FormPtr<TfmSelect> form = TForm::Create<TfmSelect>();
    form->mmText->setPlainText(QStringLiteral("Řádek jedna\nŘádek dva"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = root.filePath(QStringLiteral("tisk.pdf"));
    printer.setOutputFileName(file);
    form->Print(printer);
    EXPECT_GT(QFileInfo(file).size(), 0);
}

} // namespace
