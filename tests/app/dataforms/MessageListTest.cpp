#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "app/dataforms/QFLsysMsg.h"
#include "lib/controls/FDBGrid.h"
#include "data/AgendaForms.h"
#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BookmarkText.h"
#include "platform/db/TField.h"
#include "platform/ui/EventPump.h"

#include <QAction>
#include <QDateTime>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

class MessageListTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        DataFormsFixture::SetUp();
        dm = std::make_unique<TdmLsys>(context);
        QString msg;
        ASSERT_TRUE(dm->ConnectData(company.path(), company.path(), msg, true)) << msg.toStdString();
        CreateLDataSTables(*dm->dbS());
        CreateLDataLTables(*dm->dbL());
        dm->OpenTables();
        dm->taMsg->ConfirmUsrPost = false;
        dm->taMsg->ConfirmUsrDelete = false;
        banky = makeBanky(3);
        form = main->AddChild(TForm::Create<TfmBanky>(*banky));
        form->show();
        banky->First();
        const QString first = BookmarkToText(banky->GetBookmark());
        banky->Next();
        const QString second = BookmarkToText(banky->GetBookmark());
        banky->First();
        add(QStringLiteral("E1"), 0, QStringLiteral("TfmBanky"), first);
        add(QStringLiteral("W1"), 1, QStringLiteral("TfmBanky"), first);
        add(QStringLiteral("T2"), 2, QStringLiteral("TfmBanky"), second);
        add(QStringLiteral("X1"), 0, QStringLiteral("TfmJine"), first);
        add(QStringLiteral("G1"), 1, QString(), first);
        list = main->AddChild(TForm::Create<TfmLsysMsg>(*dm));
        list->show();
        list->ActiveFormChanged(form);
    }
    void TearDown() override
    {
        if (list)
            list->Close();
        if (form)
            form->Close();
        ProcessMessages();
        dm.reset();
        DataFormsFixture::TearDown();
    }
    void add(const QString &kod, int typ, const QString &formClass, const QString &bookmark)
    {
        TFTable &t = *dm->taMsg;
        t.Append();
        t.FieldByName(QStringLiteral("FormClass"))->SetAsString(formClass);
        t.FieldByName(QStringLiteral("Bookmark"))->SetAsString(bookmark);
        t.FieldByName(QStringLiteral("Kod"))->SetAsString(kod);
        t.FieldByName(QStringLiteral("Zmeneno"))->SetValue(QDateTime::currentDateTime());
        t.FieldByName(QStringLiteral("Typ"))->SetAsInteger(typ);
        t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Hlášení ") + kod);
        t.FieldByName(QStringLiteral("Valid"))->SetAsBoolean(true);
        t.Post();
    }
    QStringList shown() const
    {
        QStringList codes;
        TFTable &t = *dm->taMsg;
        for (t.First(); !t.Eof(); t.Next())
            codes << t.FieldByName(QStringLiteral("Kod"))->AsString();
        codes.sort();
        return codes;
    }

    QTemporaryDir company;
    TDataModuleContext context;
    std::unique_ptr<TdmLsys> dm;
    TFTable *banky = nullptr;
    QPointer<TfmBanky> form;
    QPointer<TfmLsysMsg> list;
};

TEST_F(MessageListTest, ModeAndTypesChooseTheMessages)
{
    struct Row
    {
        const char *name;
        int mode;
        int mask;
        QStringList codes;
        const char *caption;
    };
    const int all = TfmLsysMsg::tmErrors | TfmLsysMsg::tmWarnings | TfmLsysMsg::tmTips;
    const Row rows[] = {
        {"all messages", TfmLsysMsg::vmAll, all, {"E1", "G1", "T2", "W1", "X1"}, "Hlášení - všechny tabulky"},
        {"errors off hides them", TfmLsysMsg::vmAll, all & ~TfmLsysMsg::tmErrors, {"G1", "T2", "W1"}, "Hlášení - všechny tabulky"},
        {"the active window's and unowned ones", TfmLsysMsg::vmForm, all, {"E1", "G1", "T2", "W1"}, "Hlášení - Banky"},
        {"the current record's", TfmLsysMsg::vmRecord, all, {"E1", "G1", "W1"}, "Hlášení - Banky/aktuální záznam"},
        {"the current record's warnings", TfmLsysMsg::vmRecord, TfmLsysMsg::tmWarnings, {"G1", "W1"},
         "Hlášení - Banky/aktuální záznam"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        list->SetTypeMask(row.mask);
        list->SetMsgViewMode(row.mode);
        EXPECT_EQ(shown(), row.codes);
        EXPECT_EQ(list->Caption(), QString::fromUtf8(row.caption));
    }
    // The next bank has only a tip, which the warnings-only mask hides.
    banky->Next();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MessageListTest, TypeColumnShowsThePictureOfTheType)
{
    list->SetMsgViewMode(TfmLsysMsg::vmAll);
    TFDBGrid &grid = *list->FDBGrid1;
    const int typ = grid.DataModel()->ColumnOf(dm->taMsg->FieldByName(QStringLiteral("Typ")));
    const int text = grid.DataModel()->ColumnOf(dm->taMsg->FieldByName(QStringLiteral("Text")));
    ASSERT_GE(typ, 0);
    EXPECT_FALSE(grid.OnGetCellIcon(grid, typ, 0).isNull());
    EXPECT_TRUE(grid.OnGetCellIcon(grid, text, 0).isNull());
}

TEST_F(MessageListTest, FollowsTheRecordAndLetsGoOfTheTableWhenClosed)
{
    list->SetTypeMask(TfmLsysMsg::tmErrors | TfmLsysMsg::tmWarnings | TfmLsysMsg::tmTips);
    list->SetMsgViewMode(TfmLsysMsg::vmRecord);
    banky->Next();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("T2")});
    list->ActiveFormChanged(nullptr);
    EXPECT_EQ(list->Caption(), QStringLiteral("Hlášení"));
    list->SetMsgViewMode(TfmLsysMsg::vmForm);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("G1")});
    list->Close();
    ProcessMessages();
    EXPECT_TRUE(list.isNull());
    EXPECT_FALSE(dm->taMsg->Filtered());
    EXPECT_FALSE(dm->taMsg->OnFilterRecord());
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(MessageListTest, AMessageWhoseRecordIsGoneIsDeletedOrMarkedInvalid)
{
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, [this](const QString &name, bool &activated, bool, bool &known) -> TForm * {
        known = name == u"TfmBanky";
        activated = known;
        return known ? form.data() : nullptr;
    });
    list->SetMsgViewMode(TfmLsysMsg::vmAll);
    TFTable &t = *dm->taMsg;
    add(QStringLiteral("Z9"), 0, QStringLiteral("TfmBanky"), QStringLiteral("999999"));
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));
    messages->Answer(IDNO);
    list->GotoRecord();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam odpovídající hlášení nenalezen.\nChcete zrušit neplatné hlášení?"));
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));
    EXPECT_FALSE(t.FieldByName(QStringLiteral("Valid"))->AsBoolean());
    messages->Answer(IDYES);
    list->GotoRecord();
    EXPECT_FALSE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));

    // A message of an existing record moves the window there (Tab in the list).
    banky->First();
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("T2"), {}));
    QTest::keyClick(list->FDBGrid1, Qt::Key_Tab);
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0300"));
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, {});
}

} // namespace
