#include "DialogsFixture.h"

#include "app/dialogs/TfmMsgList.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using MsgListTest = DialogsFixture;

const QStringList lines{QStringLiteral("Chybí datum dokladu."), QStringLiteral("Částka je nulová."),
                        QStringLiteral("Účet 311 neexistuje.")};

TEST_F(MsgListTest, ChooseFromMsgListSelectsAndReturnsTheLine)
{
    const struct
    {
        const char *name;
        int index;       // given
        int selectedRow; // when shown
        std::function<void(TfmMsgList &)> act;
        int result;
        int chosen;
    } rows[] = {
        {"MinusOneSelectsTheFirst", -1, 0, [](TfmMsgList &f) { f.btOpravit->click(); }, mrOk, 0},
        {"TheGivenLine", 1, 1, [](TfmMsgList &f) { f.btOpravit->click(); }, mrOk, 1},
        {"PastTheEndSelectsNothing", 3, -1, [](TfmMsgList &f) { f.btOpravit->click(); }, mrOk, -1},
        {"StornoGivesMinusOne", 2, 2, [](TfmMsgList &f) { f.btIgnorovat->click(); }, mrIgnore, -1},
        {"EnterChoosesTheSelectedLine", 0, 0,
         [](TfmMsgList &f) {
             f.lbMsgs->setFocus();
             f.lbMsgs->setCurrentRow(2);
             QTest::keyClick(f.lbMsgs, Qt::Key_Return);
         },
         mrOk, 2},
        {"EscIsStorno", 2, 2, [](TfmMsgList &f) { QTest::keyClick(f.lbMsgs, Qt::Key_Escape); }, mrIgnore, -1},
        {"DoubleClickChooses", 0, 0,
         [](TfmMsgList &f) {
             f.lbMsgs->setCurrentRow(2);
             Q_EMIT f.lbMsgs->itemDoubleClicked(f.lbMsgs->item(2));
         },
         mrOk, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int index = row.index;
        int shownRow = -2;
        WhenShown<TfmMsgList>([&](TfmMsgList &f) {
            shownRow = f.lbMsgs->currentRow();
            EXPECT_EQ(f.btOpravit->text(), QStringLiteral("&OK"));
            EXPECT_EQ(f.btIgnorovat->text(), QStringLiteral("&Storno"));
            EXPECT_EQ(f.Caption(), QStringLiteral("Vyberte chybu"));
            row.act(f);
        });
        EXPECT_EQ(ChooseFromMsgList(QStringLiteral("Vyberte chybu"), lines, index), row.result);
        EXPECT_EQ(shownRow, row.selectedRow);
        EXPECT_EQ(index, row.chosen);
    }
}

TEST_F(MsgListTest, ChooseItemToDeleteIsAPlainListWithDelete)
{
    int index = 0;
    WhenShown<TfmMsgList>([](TfmMsgList &f) {
        EXPECT_EQ(f.btOpravit->text(), QStringLiteral("S&mazat"));
        f.lbMsgs->setCurrentRow(1);
        f.btOpravit->click();
    });
    EXPECT_EQ(ChooseItemToDelete(QStringLiteral("Smazat pohled"), lines, index), mrOk);
    EXPECT_EQ(index, 1);
}

TEST_F(MsgListTest, ShowErrorListGivesTheSelectedLineWhateverTheButton)
{
    int index = 0;
    WhenShown<TfmMsgList>([](TfmMsgList &f) {
        EXPECT_FALSE(f.btIgnorovat->isVisible());
        f.lbMsgs->setCurrentRow(2);
        f.Close();
    });
    EXPECT_EQ(ShowErrorList(QStringLiteral("Chyby"), lines, index), mrCancel);
    EXPECT_EQ(index, 2);
}

TEST_F(MsgListTest, ErrorsAndWarningsGiveTheLineWithinItsOwnList)
{
    const QStringList errors{QStringLiteral("Chybí datum."), QStringLiteral("Chybí účet.")};
    const QStringList warnings{QStringLiteral("Text je prázdný."), QStringLiteral("Středisko chybí."),
                               QStringLiteral("Zakázka chybí.")};
    int index = -5;
    bool isWarning = false;
    WhenShown<TfmMsgList>([](TfmMsgList &f) {
        EXPECT_FALSE(f.btIgnorovat->isEnabled()); // errors cannot be ignored
        EXPECT_EQ(f.lbMsgs->currentRow(), 0);
        EXPECT_TRUE(f.lbMsgs->item(1)->data(Qt::UserRole + 1).toBool()); // an error line is bold
        EXPECT_FALSE(f.lbMsgs->item(2)->data(Qt::UserRole + 1).toBool());
        f.lbMsgs->setCurrentRow(4); // the third warning
        f.btOpravit->click();
    });
    EXPECT_EQ(ShowErrorWarningList(QStringLiteral("Kontrola"), &errors, &warnings, index, isWarning), mrOk);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(isWarning);

    WhenShown<TfmMsgList>([](TfmMsgList &f) {
        EXPECT_TRUE(f.btIgnorovat->isEnabled());
        f.btIgnorovat->click();
    });
    EXPECT_EQ(ShowErrorWarningList(QStringLiteral("Kontrola"), nullptr, &warnings, index, isWarning), mrIgnore);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(isWarning);
}

TEST_F(MsgListTest, LongLinesWrapIntoTallerRows)
{
    FormPtr<TfmMsgList> form = TForm::Create<TfmMsgList>();
    form->ShowItems({QStringLiteral("Krátká."), QString(QStringLiteral("Velmi dlouhé hlášení o chybě. ")).repeated(8)},
                    0);
    form->show();
    const int shortRow = form->lbMsgs->visualItemRect(form->lbMsgs->item(0)).height();
    const int longRow = form->lbMsgs->visualItemRect(form->lbMsgs->item(1)).height();
    EXPECT_GT(longRow, 2 * shortRow);
    form->resize(form->width() * 3, form->height());
    QCoreApplication::processEvents();
    EXPECT_LT(form->lbMsgs->visualItemRect(form->lbMsgs->item(1)).height(), longRow);
}

} // namespace
