#include "app/TfmMsgList.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

TCheckList Lines(std::initializer_list<const char *> texts)
{
    TCheckList list;
    for (const char *text : texts)
        list.append(TCheckEntry{QString::fromUtf8(text), nullptr});
    return list;
}

// Shows the window and lets Act work on it once it is up; the window's answer.
TNesrovnalostiAnswer ShowAndDo(TNesrovnalostiModel &model, std::function<void(TfmMsgList &)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto *form = qobject_cast<TfmMsgList *>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "the discrepancy window is not shown";
            return;
        }
        act(*form);
    });
    return ShowErrorWarningList(model);
}

TEST(MsgList, ErrorsFirstThenWarningsUnderTheCaption)
{
    TNesrovnalostiModel model(QStringLiteral("Faktury"), Lines({"Chybí odběratel"}), Lines({"Datum je v budoucnosti"}));
    QStringList lines;
    QString caption;
    bool canIgnore = true;
    ShowAndDo(model, [&](TfmMsgList &form) {
        caption = form.windowTitle();
        for (int row = 0; row < form.lbSeznam->count(); ++row)
            lines << form.lbSeznam->item(row)->toolTip() + QStringLiteral(": ") + form.lbSeznam->item(row)->text();
        canIgnore = form.btIgnorovat->isEnabled();
        form.btOpravit->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Nesrovnalosti - Faktury"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Chyba: Chybí odběratel"),
                                  QStringLiteral("Upozornění: Datum je v budoucnosti")}));
    EXPECT_FALSE(canIgnore) << "errors cannot be ignored";
}

struct AnswerCase
{
    const char *name;
    bool errors;
    std::function<void(TfmMsgList &)> act;
    bool ok;
    int index;
};

void PrintTo(const AnswerCase &row, std::ostream *os) { *os << row.name; }

class MsgListAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(MsgListAnswer, TellsWhetherALineWasChosen)
{
    const AnswerCase &row = GetParam();
    TNesrovnalostiModel model(QStringLiteral("Sklad"), row.errors ? Lines({"Chyba 1"}) : TCheckList(),
                              Lines({"Upozornění 1", "Upozornění 2"}));
    const TNesrovnalostiAnswer answer = ShowAndDo(model, row.act);
    EXPECT_EQ(answer.Ok, row.ok);
    EXPECT_EQ(answer.Index, row.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, MsgListAnswer, testing::Values(
    AnswerCase{"OpravitOnTheFirstLine", true, [](TfmMsgList &f) { f.btOpravit->click(); }, true, 0},
    AnswerCase{"OpravitOnAChosenWarning", false, [](TfmMsgList &f) {
        f.lbSeznam->setCurrentRow(1);
        f.btOpravit->click();
    }, true, 1},
    AnswerCase{"DoubleClickOnALine", true, [](TfmMsgList &f) {
        f.lbSeznam->setCurrentRow(2);
        Q_EMIT f.lbSeznam->itemDoubleClicked(f.lbSeznam->item(2));
    }, true, 2},
    AnswerCase{"EnterOnAChosenLine", true, [](TfmMsgList &f) {
        f.lbSeznam->setCurrentRow(1);
        QTest::keyClick(f.lbSeznam, Qt::Key_Return);
    }, true, 1},
    AnswerCase{"IgnorovatWithWarningsOnly", false, [](TfmMsgList &f) { f.btIgnorovat->click(); }, false, -1},
    AnswerCase{"EscWithWarningsOnly", false, [](TfmMsgList &f) { QTest::keyClick(f.lbSeznam, Qt::Key_Escape); }, false, -1},
    AnswerCase{"EscIsRefusedWhileThereAreErrors", true, [](TfmMsgList &f) {
        QTest::keyClick(f.lbSeznam, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.close();
    }, false, -1}),
    [](const testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

} // namespace
