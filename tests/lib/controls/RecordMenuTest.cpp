#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdPopMenu.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FMemoEdt.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TForm.h"

#include "tests/support/ScriptedMessages.h"

#include "PolozkyTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Polozky (Kod I primary, Nazev A20) with Kod 1..4 named "P<n>", an edit of Nazev and a plain line edit.
class RecordMenuTest : public PolozkyFixture
{
protected:
    void SetUp() override
    {
        PolozkyFixture::SetUp();
        if (HasFatalFailure())
            return;
        CreatePolozky(db.get());
        table = OpenPolozky(db.get(), 4);
        source = std::make_unique<TDataSource>(table.get());
        info = std::make_unique<TFFieldsInfo>();
        info->SetDataSource(source.get());

        form = TForm::Create<TForm>();
        edit = new TFDBEdit(form->ClientArea());
        edit->setGeometry(10, 10, 120, 22);
        edit->SetDataSource(source.get());
        edit->SetDataField(Nazev);
        edit->SetFieldsInfo(info.get());
        plain = new QLineEdit(form->ClientArea());
        plain->setGeometry(10, 40, 120, 22);
        menu = new TFEdPopMenu(form.get());
        edit->SetPopupMenu(menu);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
    }
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    int kod() const { return table->FieldByName(Kod)->AsInteger(); }
    QStringList kody()
    {
        QStringList list;
        for (table->First(); !table->Eof(); table->Next())
            list << QString::number(kod());
        return list;
    }

    std::unique_ptr<TFFieldsInfo> info;
    FormPtr<TForm> form;
    TFDBEdit *edit = nullptr;
    QLineEdit *plain = nullptr;
    TFEdPopMenu *menu = nullptr;
};

TEST_F(RecordMenuTest, ItemsInTheirOrderWithCaptionsAndShortcuts)
{
    QStringList top;
    for (QAction *a : menu->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(top, (QStringList{"-", "miUpravaPohledu", "miPohledy", "-", "miSestavy", "miFunkce", "miNavigator", "-",
                                "miZaznam", "miUdaj", "-", "miExport"}));
    QStringList record;
    for (QAction *a : menu->miZaznam->actions())
        record << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'|' + a->shortcut().toString());
    EXPECT_EQ(record, (QStringList{"&Nový|Ctrl+N", "&Smazat|Ctrl+Y", "&Editovat|", "&Zrušit změny|",
                                   "&Uložit a aktualizovat|F9", "-", "&Označit|F8", "Označit &všechny|Shift+F8", "-",
                                   "Najít &další|Ctrl+L"}));
    EXPECT_EQ(menu->miDefaultValue->text(), QStringLiteral("N&aplnit implicitně"));
    EXPECT_TRUE(menu->miNOorder->isChecked());
}

TEST_F(RecordMenuTest, WithoutADataControlTheFieldAndMarkItemsAreDisabled)
{
    focus(plain);
    menu->UpdateEdPopMenu();
    for (QAction *a : {menu->miAZorder, menu->miZAorder, menu->miNOorder, menu->miTabelator, menu->miDuplikace,
                       menu->miOznacZaznam, menu->miOznacVse})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    menu->miNovy->trigger();
    menu->miSmazat->trigger();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 4);
}

TEST_F(RecordMenuTest, ItemsFollowTheEditsFieldAndMarks)
{
    focus(edit);
    menu->UpdateEdPopMenu();
    for (QAction *a : {menu->miAZorder, menu->miTabelator, menu->miDuplikace, menu->miOznacZaznam, menu->miOznacVse})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(menu->miOznacZaznam->text(), QStringLiteral("&Označit"));
    EXPECT_EQ(menu->miOznacVse->text(), QStringLiteral("Označit &všechny"));

    table->MarkedRows().SetCurrentMarked(true);
    menu->UpdateEdPopMenu();
    EXPECT_EQ(menu->miOznacZaznam->text(), QStringLiteral("Zrušit &označení"));
    EXPECT_EQ(menu->miOznacVse->text(), QStringLiteral("Zrušit označení &všech"));

    table->Edit(); // marking needs the browse state
    menu->UpdateEdPopMenu();
    EXPECT_FALSE(menu->miOznacZaznam->isEnabled());
}

TEST_F(RecordMenuTest, MarkingTheLastRecordStaysOnIt)
{
    table->Last();
    focus(edit);
    menu->miOznacZaznam->trigger();
    EXPECT_EQ(kod(), 4);
    EXPECT_TRUE(table->MarkedRows().IsCurrentMarked());
    menu->miOznacVse->trigger();
    EXPECT_EQ(table->MarkedRows().Count(), 0);
}

TEST_F(RecordMenuTest, DeleteWithOneMarkedRecordDeletesTheMarkedOne)
{
    table->SetRecNo(2);
    table->MarkedRows().SetCurrentMarked(true);
    table->SetRecNo(4);
    focus(edit);
    messages.Answer(IDYES);
    menu->miSmazat->trigger();
    EXPECT_EQ(kody(), (QStringList{"1", "3", "4"}));
}

TEST_F(RecordMenuTest, RecordCommands)
{
    table->SetRecNo(2);
    focus(edit);
    menu->miEditovat->trigger();
    EXPECT_EQ(table->State(), dsEdit);
    menu->miZrusitZmeny->trigger();
    EXPECT_EQ(table->State(), dsBrowse);
    menu->miNovy->trigger();
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName(Kod)->SetAsInteger(10);
    menu->miUlozitAAktualizovat->trigger();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST_F(RecordMenuTest, FieldCommands)
{
    focus(edit);
    menu->UpdateEdPopMenu();
    menu->miZAorder->trigger();
    EXPECT_EQ(kody(), (QStringList{"4", "3", "2", "1"}));
    menu->UpdateEdPopMenu();
    EXPECT_TRUE(menu->miZAorder->isChecked());

    menu->miTabelator->trigger();
    EXPECT_TRUE(info->IsTabelator(Nazev));
    menu->miDuplikace->trigger();
    EXPECT_TRUE(info->IsDuplikace(Nazev));

    edit->OnDefaultDBValue = [](QObject *, TDataSet &, TField &f) { f.SetAsString(QStringLiteral("Výchozí")); };
    table->First();
    menu->miDefaultValue->trigger();
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("Výchozí"));
}

TEST_F(RecordMenuTest, DuplicateCopiesThePreviousValueAndMovesOn)
{
    table->Last();
    table->Append();
    focus(edit);
    menu->miDuplikovat->trigger();
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P4"));
    EXPECT_EQ(QApplication::focusWidget(), plain);
}

TEST_F(RecordMenuTest, OtherItemsGoToTheHandler)
{
    QStringList clicked;
    menu->OnItemClick = [&](QAction *a) { clicked << a->objectName(); };
    for (QAction *a : {menu->miUpravaPohledu, menu->miSestavy, menu->miNajitDalsi, menu->miExportDoTextu})
        a->trigger();
    EXPECT_EQ(clicked, (QStringList{"miUpravaPohledu", "miSestavy", "miNajitDalsi", "miExportDoTextu"}));
}

// --- the memo window

// Types text also beyond ASCII: each character with its key code as a keyboard sends it.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class MemoEditTest : public ::testing::Test
{
protected:
    // Runs the window modally while Script works on its editor; the window's result.
    TModalResult run(const std::function<void(QTextEdit *)> &script)
    {
        QTimer::singleShot(0, memo.get(), [&] { script(memo->RichEdit1); });
        return memo->ShowModal();
    }

    FormPtr<TMemoEdit> memo = TForm::Create<TMemoEdit>();
};

TEST_F(MemoEditTest, SetupShowsTheCurrentTextOrTheInitialOne)
{
    memo->Setup(QStringLiteral("původní"), QString(), false, true);
    EXPECT_EQ(memo->GetText(), QStringLiteral("původní"));
    EXPECT_FALSE(memo->IsModified());
    EXPECT_EQ(memo->RichEdit1->textCursor().position(), 0);
    memo->Setup(QStringLiteral("původní"), QStringLiteral("nový"), true, false);
    EXPECT_EQ(memo->GetText(), QStringLiteral("nový"));
    EXPECT_TRUE(memo->IsModified());
    EXPECT_EQ(memo->RichEdit1->textCursor().selectedText(), QStringLiteral("nový"));
}

TEST_F(MemoEditTest, EscKeepsTheEditedText)
{
    memo->Setup(QStringLiteral("řádek"), QString(), false, false);
    const TModalResult result = run([](QTextEdit *editor) {
        type(editor, QStringLiteral(" navíc"));
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(memo->IsModified());
    EXPECT_EQ(memo->GetText(), QStringLiteral("řádek navíc"));
}

TEST_F(MemoEditTest, RightClickClosesWithOk)
{
    memo->Setup(QStringLiteral("text"), QString(), false, false);
    const TModalResult result =
        run([](QTextEdit *editor) { QTest::mouseClick(editor->viewport(), Qt::RightButton, {}, QPoint(5, 5)); });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(memo->IsModified());
}

TEST_F(MemoEditTest, CtrlUPutsTheInitialTextBack)
{
    memo->Setup(QStringLiteral("původní"), QStringLiteral("rozepsaný"), false, false);
    const TModalResult result = run([](QTextEdit *editor) {
        QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(memo->GetText(), QStringLiteral("původní"));
}

} // namespace
