#include "ledger/forms/SeriesNavigator.h"
#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"
#include "ledger/WhereUsed.h"
#include "ledger/forms/SeriesChoice.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An agenda window over a table of documents keyed by series and number, with the series tree.
class NavDoklady : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    NavDoklady(TFTable &doklady, TdmL &dm)
        : m_source(std::make_unique<TDataSource>(&doklady))
    {
        setObjectName(QStringLiteral("fmNavDoklady"));
        AddDataSource(m_source.get());
        PrepareNavigRady(*this, dm);
        BindNavigRady(*this);
        FillNavigRadyForAgenda(*this, QStringLiteral("P"));
    }

private:
    std::unique_ptr<TDataSource> m_source;
};

class SeriesNavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        RegisterLedger();
        // Without the stock module its agendas use no series.
        for (const char *slot : {"CollectRadaUseS", "CollectDruhUseS", "CollectUcetUseS"})
            RegisterWhereUsedLookup(QString::fromLatin1(slot), [](const QString &, QStringList &) { return false; });
        TNesrovnalostiServices::Window = [](TNesrovnalostiModel &) { return TNesrovnalostiAnswer{}; };
        TNesrovnalostiServices::FocusField = [](TField &) {};
    }
    void TearDown() override
    {
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
        UnregisterLedger();
    }

    void inCompany(const std::function<void(TdmL &, TFTable &)> &body)
    {
        TStartUpHooks hooks;
        hooks.BeforeMessageLoop = [&] {
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            const int id = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                            QStringLiteral("PEKARNA"), QStringLiteral("P"), QDate(2026, 1, 1), false,
                                            false, error);
            EXPECT_TRUE(TryOpenFirmaById(id, error, false)) << error.toStdString();
            auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
            if (dm) {
                TFTable &rady = *dm->taDoklRady;
                rady.ConfirmUsrPost = false;
                {
                    TFTable doklady(dm->taDoklRady->Database());
                    doklady.SetTableName(QStringLiteral("TNAVDOKL.DB"));
                    doklady.FieldDefs().AddCode(QStringLiteral("DoklRada"), QStringLiteral("A5"));
                    doklady.FieldDefs().AddCode(QStringLiteral("DoklCislo"), QStringLiteral("A11"));
                    doklady.IndexDefs().Add(QString(), QStringLiteral("DoklRada;DoklCislo"), ixPrimary | ixUnique);
                    doklady.CreateTable();
                }
                TFTable doklady(dm->taDoklRady->Database());
                doklady.SetTableName(QStringLiteral("TNAVDOKL.DB"));
                doklady.ConfirmUsrPost = false;
                doklady.Open();
                body(*dm, doklady);
                doklady.Close();
            }
            CloseFirma();
            return false;
        };
        ASSERT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    }

    static void addRada(TdmL &dm, const QString &rada, const QString &agenda, const QString &nazev)
    {
        TFTable &t = *dm.taDoklRady;
        t.ConfirmUsrDelete = false;
        if (t.Locate(QStringLiteral("Rada"), rada))
            t.Delete();
        t.Append();
        t.FieldByName(QStringLiteral("Rada"))->SetAsString(rada);
        t.FieldByName(QStringLiteral("Agenda"))->SetAsString(agenda);
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(nazev);
        t.Post();
    }
    static void addDoklad(TFTable &t, const QString &rada, const QString &cislo)
    {
        t.Append();
        t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(rada);
        t.FieldByName(QStringLiteral("DoklCislo"))->SetAsString(cislo);
        t.Post();
    }
    static QStringList shown(TFTable &t)
    {
        QStringList list;
        for (t.First(); !t.Eof(); t.Next())
            list << t.FieldByName(QStringLiteral("DoklRada"))->AsString() +
                        t.FieldByName(QStringLiteral("DoklCislo"))->AsString();
        return list;
    }
    static QStringList nodes(NavDoklady &form)
    {
        QStringList list;
        for (QTreeWidgetItem *node : form.twNavig->AllNodes())
            list << node->text(0);
        return list;
    }

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages messages;
};

TEST_F(SeriesNavigatorTest, TreeSwitchesTheDocumentsBetweenSeries)
{
    inCompany([&](TdmL &dm, TFTable &doklady) {
        dm.taDoklRady->ConfirmUsrDelete = false;
        for (dm.taDoklRady->First(); !dm.taDoklRady->IsEmpty();)
            dm.taDoklRady->Delete();
        addRada(dm, QStringLiteral("PA"), QStringLiteral("P"), QStringLiteral("Pokladna A"));
        addRada(dm, QStringLiteral("PB"), QStringLiteral("P"), QStringLiteral("Pokladna B"));
        addRada(dm, QStringLiteral("BA"), QStringLiteral("B"), QStringLiteral("Banka"));
        addDoklad(doklady, QStringLiteral("PA"), QStringLiteral("0001"));
        addDoklad(doklady, QStringLiteral("PA"), QStringLiteral("0002"));
        addDoklad(doklady, QStringLiteral("PB"), QStringLiteral("0001"));
        NavDoklady *form = MainForm()->AddChild(TForm::Create<NavDoklady>(doklady, dm));
        form->show();
        ProcessMessages();
        EXPECT_EQ(nodes(*form), (QStringList{QStringLiteral("Vše"), QStringLiteral("PA ... Pokladna A"),
                                             QStringLiteral("PB ... Pokladna B")}));
        EXPECT_EQ(form->twNavig->currentItem()->text(0), QStringLiteral("Vše"));
        QList<QTreeWidgetItem *> all = form->twNavig->AllNodes();
        form->twNavig->setCurrentItem(all[1]);
        EXPECT_EQ(shown(doklady), (QStringList{QStringLiteral("PA0001"), QStringLiteral("PA0002")}));
        form->twNavig->setCurrentItem(all[2]);
        EXPECT_EQ(shown(doklady), QStringList{QStringLiteral("PB0001")}) << "series to series follows the series";
        form->twNavig->setCurrentItem(all[0]);
        EXPECT_EQ(shown(doklady).size(), 3);

        form->twNavig->setCurrentItem(all[2]);
        FillNavigRadyForAgenda(*form, QStringLiteral("P"));
        EXPECT_EQ(form->twNavig->currentItem()->text(0), QStringLiteral("PB ... Pokladna B"))
            << "the chosen series survives a rebuild";
        ASSERT_TRUE(dm.taDoklRady->Locate(QStringLiteral("Rada"), QStringLiteral("PB")));
        dm.taDoklRady->Delete();
        FillNavigRadyForAgenda(*form, QStringLiteral("P"));
        EXPECT_EQ(form->twNavig->currentItem()->text(0), QStringLiteral("Vše")) << "a removed series selects the root";

        // a document that cannot be stored keeps the tree where it is
        doklady.BeforePost = [](TDataSet &) { Abort(); };
        doklady.Append();
        doklady.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("PA"));
        all = form->twNavig->AllNodes();
        form->twNavig->setCurrentItem(all[1]);
        EXPECT_EQ(form->twNavig->currentItem()->text(0), QStringLiteral("Vše"));
        doklady.Cancel();
        doklady.BeforePost = nullptr;
        form->Close();
        ProcessMessages();
    });
}

// Answers the series list once it is shown: what it offered, then OK on the row of the series.
void chooseWhenShown(QString &caption, QStringList &offered, const QString &choice)
{
    QTimer::singleShot(0, [&caption, &offered, choice] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmRecordList *>(w); list && list->isVisible()) {
                caption = list->windowTitle();
                offered.clear();
                for (list->Q->First(); !list->Q->Eof(); list->Q->Next())
                    offered << list->Q->Fields(0)->AsString();
                if (choice.isEmpty()) {
                    list->btCancel->click();
                    return;
                }
                list->Q->Locate(QStringLiteral("Rada"), choice);
                list->btOK->click();
                return;
            }
        ADD_FAILURE() << "the series list is not shown";
    });
}

TEST_F(SeriesNavigatorTest, SeriesChoiceListsTheSeriesOfTheAgenda)
{
    inCompany([&](TdmL &dm, TFTable &) {
        addRada(dm, QStringLiteral("PA"), QStringLiteral("P"), QStringLiteral("Pokladna A"));
        addRada(dm, QStringLiteral("FV"), QStringLiteral("VF"), QStringLiteral("Faktury"));
        QString caption;
        QStringList offered;
        QString rada;
        chooseWhenShown(caption, offered, QStringLiteral("PA"));
        EXPECT_TRUE(SelectDoklRada(dm, QStringLiteral("pokladny"), QStringLiteral("P"), rada, QString()));
        EXPECT_EQ(rada, QStringLiteral("PA"));
        EXPECT_EQ(caption, QStringLiteral("Vyberte dokladovou řadu pokladny"));
        EXPECT_TRUE(offered.contains(QStringLiteral("PA")));
        EXPECT_FALSE(offered.contains(QStringLiteral("FV")));

        chooseWhenShown(caption, offered, QString());
        EXPECT_FALSE(SelectDoklRada(dm, QStringLiteral("všech"), QString(), rada, QString()));
        EXPECT_TRUE(rada.isEmpty());
        EXPECT_EQ(caption, QStringLiteral("Vyberte dokladovou řadu")) << "without filters the caption stands alone";
        EXPECT_TRUE(offered.contains(QStringLiteral("PA")) && offered.contains(QStringLiteral("FV")));
    });
}

} // namespace

#include "SeriesNavigatorTest.moc"
