#include "DialogsFixture.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

void CreateDoklady(TDatabase &db, const QString &name, bool withText)
{
    TTable t(&db);
    t.SetTableName(name);
    t.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("I"));
    t.FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
    if (withText)
        t.FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
    t.IndexDefs().Add(QString(), QStringLiteral("Cislo"), ixPrimary);
    t.CreateTable();
}

class RecordListTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        db = std::make_unique<TDatabase>(QDir(root.path()).filePath(QStringLiteral("data")));
        CreateDoklady(*db, QStringLiteral("Doklady"), true);
        int cislo = 1;
        for (const auto &[castka, text] :
             {std::pair{1200.5, "Nájem"}, {300.0, "Energie"}, {45.9, "Poštovné"}, {800.0, "Školení"}}) {
            db->ExecSQL(QStringLiteral("INSERT INTO Doklady (Cislo, Castka, Text) VALUES (?, ?, ?)"),
                        {cislo++, castka, QString::fromUtf8(text)});
        }
        caller = std::make_unique<TFTable>(db.get());
        caller->SetTableName(QStringLiteral("Doklady"));
        caller->Open();
        caller->FieldByName(QStringLiteral("Cislo"))->SetDisplayLabel(QStringLiteral("Číslo dokladu"));
        caller->FieldByName(QStringLiteral("Castka"))->SetDisplayLabel(QStringLiteral("Částka"));
        caller->FieldByName(QStringLiteral("Castka"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    void TearDown() override
    {
        caller.reset();
        db.reset();
        DialogsFixture::TearDown();
    }

    const QString sql =
        QStringLiteral("SELECT Cislo, Castka, Text AS Popis FROM Doklady WHERE Castka > :Od ORDER BY Cislo");
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> caller;
};

TEST_F(RecordListTest, TheChosenRowComesBackInFieldOrder)
{
    QVariantList row;
    WhenShown<TfmRecordList>([](TfmRecordList &f) {
        EXPECT_EQ(f.btOK->text(), QStringLiteral("&Vybrat"));
        EXPECT_TRUE(f.btOK->isDefault());
        // The caller's labels and format; a field the caller lacks keeps its own.
        EXPECT_EQ(f.Q->FieldByName(QStringLiteral("Cislo"))->DisplayLabel(), QStringLiteral("Číslo dokladu"));
        EXPECT_EQ(f.Q->FieldByName(QStringLiteral("Castka"))->DisplayFormat(), QStringLiteral("#,##0.00"));
        EXPECT_EQ(f.Q->FieldByName(QStringLiteral("Popis"))->DisplayLabel(), QStringLiteral("Popis"));
        f.Q->Next();
        f.btOK->click();
    });
    EXPECT_TRUE(SelectQueryRecord(QStringLiteral("Vybrat doklad"), *db, sql, {{QStringLiteral("Od"), 100.0}},
                                  {caller.get()}, false, row));
    EXPECT_EQ(row, (QVariantList{2, 300.0, QStringLiteral("Energie")}));
}

TEST_F(RecordListTest, ADoubleClickIsOk)
{
    QVariantList row{QStringLiteral("stará hodnota")};
    WhenShown<TfmRecordList>([](TfmRecordList &f) {
        EXPECT_EQ(f.btOK->text(), QStringLiteral("&Otevřít záznam"));
        f.Q->Last();
        Q_EMIT f.FDBGrid1->doubleClicked(f.FDBGrid1->currentIndex());
    });
    EXPECT_TRUE(SelectQueryRecord(QStringLiteral("Otevřít"), *db, sql, {{QStringLiteral("Od"), 0}}, {}, true, row));
    EXPECT_EQ(row.value(0), 4);
}

TEST_F(RecordListTest, NoRowLeavesOnlyClose)
{
    QVariantList row{1};
    WhenShown<TfmRecordList>([](TfmRecordList &f) {
        EXPECT_FALSE(f.btOK->isVisible());
        EXPECT_TRUE(f.paMsg->isVisible());
        EXPECT_FALSE(f.FDBGrid1->isVisible());
        EXPECT_EQ(f.laMsg->text(), QStringLiteral("Nenalezen žádný odpovídající záznam."));
        EXPECT_TRUE(f.btCancel->isDefault());
        f.btCancel->click();
    });
    EXPECT_FALSE(SelectQueryRecord(QStringLiteral("Vybrat"), *db, sql, {{QStringLiteral("Od"), 5000}}, {}, false, row));
    EXPECT_TRUE(row.isEmpty());
}

TEST_F(RecordListTest, MarkedRowsComeInTheTablesOrder)
{
    {
        TDatabase work(param->GetWorkDir());
        CreateDoklady(work, QStringLiteral("Vyber"), false);
    }
    QList<QVariantList> rows;
    int count = -1;
    WhenShown<TfmRecordList>([](TfmRecordList &f) {
        TFTable &t = *f.taQ;
        EXPECT_EQ(t.RecordCount(), 4);
        EXPECT_EQ(t.FieldByName(QStringLiteral("Castka"))->DisplayLabel(), QStringLiteral("Částka"));
        for (int cislo : {4, 1, 3}) { // marked out of order
            ASSERT_TRUE(t.Locate(QStringLiteral("Cislo"), cislo));
            t.MarkedRows().SetCurrentMarked(true);
        }
        f.btOK->click();
    });
    EXPECT_TRUE(SelectQueryRecords(QStringLiteral("Vybrat doklady"), *db, sql, {{QStringLiteral("Od"), 0}},
                                   QStringLiteral("Vyber"), {caller.get()}, false, rows, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rows, (QList<QVariantList>{{1, 1200.5}, {3, 45.9}, {4, 800.0}}));

    // Without marks: the current row alone; a second run starts from an emptied work table.
    WhenShown<TfmRecordList>([](TfmRecordList &f) {
        EXPECT_EQ(f.taQ->RecordCount(), 4);
        ASSERT_TRUE(f.taQ->Locate(QStringLiteral("Cislo"), 2));
        f.btOK->click();
    });
    EXPECT_TRUE(SelectQueryRecords(QStringLiteral("Vybrat doklady"), *db, sql, {{QStringLiteral("Od"), 0}},
                                   QStringLiteral("Vyber"), {}, false, rows, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows, (QList<QVariantList>{{2, 300.0}}));

    count = 7;
    WhenShown<TfmRecordList>([](TfmRecordList &f) { f.btCancel->click(); });
    EXPECT_FALSE(SelectQueryRecords(QStringLiteral("Vybrat doklady"), *db, sql, {{QStringLiteral("Od"), 0}},
                                    QStringLiteral("Vyber"), {}, false, rows, count));
    EXPECT_EQ(count, 7);
}

TEST_F(RecordListTest, AnSqlErrorOrAMissingWorkTableReachesTheCaller)
{
    QVariantList row;
    EXPECT_ANY_THROW(
        SelectQueryRecord(QStringLiteral("Vybrat"), *db, QStringLiteral("SELECT Nic FROM Nikde"), {}, {}, false, row));
    QList<QVariantList> rows;
    int count = 5;
    EXPECT_ANY_THROW(SelectQueryRecords(QStringLiteral("Vybrat"), *db, sql, {{QStringLiteral("Od"), 0}},
                                        QStringLiteral("Chybi"), {}, false, rows, count));
    EXPECT_EQ(count, 5);
}

} // namespace
