#include "DialogsFixture.h"

#include "app/dialogs/TfmAskValue.h"
#include "lib/controls/FEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using AskValueTest = DialogsFixture;

QStringList Captions(const TfmAskValue &form)
{
    QStringList captions;
    for (const QPushButton *b : form.Buttons)
        captions << b->text();
    return captions;
}

TEST_F(AskValueTest, AnIntegerIsTakenOnlyWhenTheTextIsANumber)
{
    const struct
    {
        const char *name;
        const char *typed;
        bool viaEsc;
        int result;
        int value;
    } rows[] = {
        {"Number", "25", false, mrOk, 25},
        {"NotANumberKeepsTheValue", "12a", false, mrOk, 7},
        {"CancelStillTakesTheNumber", "30", true, mrCancel, 30},
        {"Blank", "", false, mrOk, 7},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int value = 7;
        WhenShown<TfmAskValue>([&](TfmAskValue &f) {
            EXPECT_EQ(f.Edits.first()->text(), QStringLiteral("7"));
            EXPECT_EQ(f.focusWidget(), f.Edits.first());
            f.Edits.first()->setText(QString::fromLatin1(row.typed));
            QTest::keyClick(f.Edits.first(), row.viaEsc ? Qt::Key_Escape : Qt::Key_Return);
        });
        EXPECT_EQ(AskValueInteger(QStringLiteral("Počet"), mbOK | mbCancel, mbOK, mbCancel,
                                  QStringLiteral("Počet &kopií"), value),
                  row.result);
        EXPECT_EQ(value, row.value);
    }
}

TEST_F(AskValueTest, ButtonsReadLeftToRightAndEndAtTheEditsEdge)
{
    QString value = QStringLiteral("Leden");
    WhenShown<TfmAskValue>([](TfmAskValue &f) {
        EXPECT_EQ(Captions(f), (QStringList{"&Ano", "&Ne", "&OK", "&Ignorovat", "&Storno", "O&pakovat", "&Přerušit",
                                            "&Vše", "N&e všem", "Ano v&šem", "N&ápověda"}));
        // The row of buttons is wider than the edit: it starts 9 pixels inside the left edge.
        EXPECT_EQ(f.Buttons.first()->x(), 9);
        for (int i = 1; i < f.Buttons.size(); ++i)
            EXPECT_EQ(f.Buttons[i]->x(), f.Buttons[i - 1]->x() + 75 + 8);
        EXPECT_EQ(f.Buttons.last()->geometry().right() + 1, f.Edits.first()->geometry().right() + 1);
        EXPECT_EQ(f.width(), f.Buttons.last()->geometry().right() + 1 + 9);
        f.Buttons[9]->click(); // Ano všem
    });
    EXPECT_EQ(
        AskValueString(QStringLiteral("Název"), TMsgDlgButtons(0x7ff), mbOK, mbCancel, QStringLiteral("&Název"), value),
        mrYesToAll);

    WhenShown<TfmAskValue>([](TfmAskValue &f) {
        // Labels right-aligned to one edge, edits 8 pixels right of it; two buttons fit under the edit.
        EXPECT_EQ(f.Labels.first()->geometry().right() + 1, f.Labels.first()->width() + 9);
        EXPECT_EQ(f.Edits.first()->x(), f.Labels.first()->width() + 17);
        EXPECT_EQ(f.Buttons.last()->geometry().right() + 1, f.Edits.first()->geometry().right() + 1);
        EXPECT_EQ(f.width(), f.Edits.first()->geometry().right() + 1 + 9);
        EXPECT_GE(f.Edits.first()->width(), 121 + 9 + 40); // the extra width goes to the edit
        f.Edits.first()->setText(QStringLiteral("Únor"));
        f.Close();
    });
    EXPECT_EQ(AskValueString(QStringLiteral("Název"), mbOK | mbCancel, mbOK, mbCancel, QStringLiteral("&Název"), value,
                             -1, -1, 40),
              mrCancel);
    EXPECT_EQ(value, QStringLiteral("Únor")); // the text is always taken
}

TEST_F(AskValueTest, DatesAreTakenWhenValid)
{
    QDate from(2025, 1, 1);
    QDate to(2025, 12, 31);
    WhenShown<TfmAskValue>([](TfmAskValue &f) {
        ASSERT_EQ(f.Edits.size(), 2);
        EXPECT_EQ(f.Edits[0]->EditValueType(), evtDate);
        EXPECT_EQ(f.focusWidget(), f.Edits[0]);
        EXPECT_EQ(f.Labels[1]->text(), QStringLiteral("&Do"));
        f.Edits[0]->SetAsDate(QDate(2025, 3, 1));
        f.Edits[1]->setText(QStringLiteral("---"));
        f.Buttons.first()->click(); // OK alone
    });
    EXPECT_EQ(AskValueTwoFloats(QStringLiteral("Období"), mbOK, mbOK, mbOK, QStringLiteral("&Od"), from,
                                QStringLiteral("&Do"), to),
              mrOk);
    EXPECT_EQ(from, QDate(2025, 3, 1));
    EXPECT_EQ(to, QDate(2025, 12, 31));

    QDate day(2025, 5, 5);
    WhenShown<TfmAskValue>([](TfmAskValue &f) {
        EXPECT_EQ(f.Edits[0]->GetAsDate(), QDate(2025, 5, 5));
        f.Edits[0]->clear();
        QTest::keyClick(f.Edits[0], Qt::Key_Return);
    });
    EXPECT_EQ(AskValueFloat(QStringLiteral("Datum"), mbOK | mbCancel, mbOK, mbCancel, QStringLiteral("&Datum"), day),
              mrOk);
    EXPECT_EQ(day, QDate(2025, 5, 5));
}

} // namespace
