#include "EShopTestFiles.h"

#include "exchange/eshop/forms/EShopCodeListWindows.h"
#include "exchange/eshop/EShopReceive.h"
#include "exchange/eshop/RegisterEShop.h"
#include "exchange/eshop/forms/TfmEData.h"
#include "exchange/eshop/forms/TfmEPrenos.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace EShopTestFiles;
using EShopWindows = StockProgram;

TForm *openWindow(const char *className)
{
    bool activated = false;
    bool known = false;
    return GetSFormByClassName(QString::fromLatin1(className), activated, true, known);
}

// The captions of a node's children, or of the top when Node is null.
QStringList childrenOf(QTreeWidget &tree, QTreeWidgetItem *node)
{
    QStringList names;
    const int count = node ? node->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i)
        names << (node ? node->child(i) : tree.topLevelItem(i))->text(0);
    return names;
}

int departmentKey(TdmS &dm, const char *name)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT Klic FROM SEODDELENI WHERE Oddeleni = ?"), {QString::fromUtf8(name)})
        .toInt();
}

} // namespace

// The departments are kept as a tree in their window: the tree shows each under its parent, a department
// dragged under another is stored so, and one put under a department below it is refused. The
// manufacturers are a plain list.
TEST_F(EShopWindows, DepartmentsAreATreeAndManufacturersAList)
{
    inCompany("P", [&] {
        RegisterEShop();
        TdmS &dm = dmS();
        EXPECT_TRUE(IsAgendaRegistered(QStringLiteral("TfmESkupiny")));
        auto *window = dynamic_cast<TfmESkupiny *>(openWindow("TfmESkupiny"));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle().trimmed(), QStringLiteral("Oddělení E-obchodu"));
        TFTable &t = *dm.taEOddeleni;
        t.ConfirmUsrPost = false;
        for (const char *name : {"Pečivo", "Chléb", "Rohlíky", "Mouka"}) {
            t.Append();
            t.FieldByName(QStringLiteral("Oddeleni"))->SetAsString(QString::fromUtf8(name));
            t.Post();
        }
        QTreeWidget &tree = *window->Tree();
        EXPECT_EQ(childrenOf(tree, nullptr),
                  (QStringList{QStringLiteral("Chléb"), QStringLiteral("Mouka"), QStringLiteral("Pečivo"),
                               QStringLiteral("Rohlíky")}))
            << "new departments stand at the top";
        const int pecivo = departmentKey(dm, "Pečivo");
        const int chleb = departmentKey(dm, "Chléb");
        const int rohliky = departmentKey(dm, "Rohlíky");
        EXPECT_TRUE(window->MoveDepartment(chleb, pecivo));
        EXPECT_TRUE(window->MoveDepartment(rohliky, pecivo));
        EXPECT_EQ(childrenOf(tree, nullptr), (QStringList{QStringLiteral("Mouka"), QStringLiteral("Pečivo")}));
        EXPECT_EQ(childrenOf(tree, window->NodeOf(pecivo)), (QStringList{QStringLiteral("Chléb"), QStringLiteral("Rohlíky")}));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT RodicID FROM SEODDELENI WHERE Klic = ?"), {chleb}).toInt(),
                  pecivo);
        // under its own child it would leave the tree
        const std::size_t shown = messages->Asked().size();
        EXPECT_FALSE(window->MoveDepartment(pecivo, chleb));
        ASSERT_EQ(messages->Asked().size(), shown + 1);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Oddělení nelze zařadit pod sebe ani pod oddělení, které je pod ním."));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT RodicID FROM SEODDELENI WHERE Klic = ?"), {pecivo}).toInt(),
                  -1);
        // back to the top
        EXPECT_TRUE(window->MoveDepartment(rohliky, -1));
        EXPECT_EQ(childrenOf(tree, nullptr),
                  (QStringList{QStringLiteral("Mouka"), QStringLiteral("Pečivo"), QStringLiteral("Rohlíky")}));
        // a parent that is deleted leaves its child at the top
        ASSERT_TRUE(t.Locate(QStringLiteral("Klic"), pecivo));
        t.ConfirmUsrDelete = false;
        t.Delete();
        EXPECT_EQ(childrenOf(tree, nullptr),
                  (QStringList{QStringLiteral("Chléb"), QStringLiteral("Mouka"), QStringLiteral("Rohlíky")}));
        // parents typed into the grid that lead back in a circle: the tree still shows each once, at the top
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SEODDELENI SET RodicID = ? WHERE Klic = ?"), {rohliky, chleb});
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SEODDELENI SET RodicID = ? WHERE Klic = ?"), {chleb, rohliky});
        window->RebuildTree();
        EXPECT_EQ(childrenOf(tree, nullptr),
                  (QStringList{QStringLiteral("Chléb"), QStringLiteral("Mouka"), QStringLiteral("Rohlíky")}));
        EXPECT_EQ(tree.topLevelItem(0)->childCount() + tree.topLevelItem(2)->childCount(), 0);
        // choosing a node shows its record
        tree.setCurrentItem(window->NodeOf(departmentKey(dm, "Mouka")));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Oddeleni"))->AsString(), QStringLiteral("Mouka"));
        window->Close();
        QCoreApplication::processEvents();

        auto *makers = dynamic_cast<TfmEVyrobci *>(openWindow("TfmEVyrobci"));
        ASSERT_TRUE(makers);
        EXPECT_EQ(makers->windowTitle().trimmed(), QStringLiteral("Výrobci"));
        TFTable &v = *dm.taEVyrobci;
        v.ConfirmUsrPost = false;
        v.Append();
        v.FieldByName(QStringLiteral("Vyrobce"))->SetAsString(QStringLiteral("Mlýny Kolín"));
        v.Post();
        EXPECT_EQ(makers->FDBGrid1->Columns().Items(0).FieldName, QStringLiteral("Vyrobce"));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVYROBCI")).toInt(), 1);
        // the opener brings an open window forward instead of a second one
        bool activated = false;
        bool known = false;
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("TfmEVyrobci"), activated, true, known), makers);
        EXPECT_TRUE(activated);
        makers->Close();
        QCoreApplication::processEvents();
        UnregisterEShop();
    });
}

// The viewer before any receive shows empty views; after one, its three tabs show the orders, the
// addresses and the price list, with the card's columns empty; it takes no typed change and closing it
// closes the tables.
TEST_F(EShopWindows, TheViewerShowsTheReceivedDataOnItsTabs)
{
    inCompany("P", [&] {
        RegisterEShop();
        TdmS &dm = dmS();
        auto *viewer = dynamic_cast<TfmEData *>(openWindow("TfmEData"));
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->CurrentView(), TfmEData::Orders);
        EXPECT_TRUE(dm.taOrders->IsEmpty());
        EXPECT_TRUE(dm.taStore->Active() && dm.taCustomers->Active());
        viewer->Close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dm.taOrders->Active() || dm.taCustomers->Active() || dm.taStore->Active());

        QTemporaryDir connector;
        ReceiveOneOfEach(dm, connector.path());

        viewer = dynamic_cast<TfmEData *>(openWindow("TfmEData"));
        ASSERT_TRUE(viewer);
        const struct
        {
            TfmEData::TView view;
            const char *tab;
            const char *firstCaption;
            const char *field;
            const char *value;
        } views[] = {{TfmEData::Orders, "Objednávky", "Došlo dne", "OrderNumber", "1001"},
                     {TfmEData::Addresses, "Adresy", "ID zákazníka", "LastName", "Dvořák"},
                     {TfmEData::PriceList, "Ceník", "ID položky", "Name", "Mouka"}};
        for (const auto &v : views) {
            SCOPED_TRACE(v.tab);
            EXPECT_EQ(viewer->TabSet1->tabText(v.view), QString::fromUtf8(v.tab));
            viewer->TabSet1->setCurrentIndex(v.view);
            TFDBGrid *grid = viewer->ViewGrid(v.view);
            EXPECT_TRUE(grid->isVisibleTo(viewer));
            EXPECT_TRUE(grid->ReadOnly());
            EXPECT_EQ(grid->Columns().Items(0).Title, QString::fromUtf8(v.firstCaption));
            TDataSet *data = grid->DataSource()->DataSet();
            ASSERT_TRUE(data && data->Active());
            EXPECT_EQ(data->FieldByName(QString::fromLatin1(v.field))->AsString(), QString::fromUtf8(v.value));
            EXPECT_FALSE(data->CanModify()) << "the received data are only looked at";
        }
        TFDBGrid *orders = viewer->ViewGrid(TfmEData::Orders);
        const int card = orders->Columns().IndexOf(QStringLiteral("NumberPC"));
        ASSERT_GE(card, 0);
        EXPECT_EQ(orders->Columns().Items(card).Title, QStringLiteral("Číslo karty"));
        EXPECT_TRUE(dm.taOrders->FieldByName(QStringLiteral("NumberPC"))->IsNull());
        viewer->Close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dm.taOrders->CanModify() || !dm.taOrders->Active());
        UnregisterEShop();
    });
}

// The transfer window: the send mode says that sending is not available and transfers nothing; the
// receive mode with no kind checked does nothing; the settings are the company's file.
TEST_F(EShopWindows, TheTransferWindowsModes)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir data;
        const QString settings = data.filePath(QStringLiteral("PEKARNASVendix.ini"));
        {
            FormPtr<TfmEPrenos> send = TForm::Create<TfmEPrenos>(dm, true, settings);
            EXPECT_EQ(send->pcPrenos->tabText(0), QStringLiteral("Odeslání"));
            EXPECT_EQ(send->pcPrenos->tabText(1), QStringLiteral("Nastavení"));
            ASSERT_TRUE(send->laNedostupne);
            EXPECT_EQ(send->laNedostupne->text(), QStringLiteral("Odesílání dat do elektronického obchodu není k dispozici."));
            EXPECT_FALSE(send->btOk->isEnabled());
            EXPECT_EQ(send->btOk->text(), QStringLiteral("Odeslat"));
        }
        FormPtr<TfmEPrenos> receive = TForm::Create<TfmEPrenos>(dm, false, settings);
        EXPECT_EQ(receive->pcPrenos->tabText(0), QStringLiteral("Příjem"));
        EXPECT_EQ(receive->btOk->text(), QStringLiteral("Přijmout"));
        EXPECT_EQ(receive->Settings().ShopID, QStringLiteral("0001"));
        const std::size_t shown = messages->Asked().size();
        receive->Confirm();
        EXPECT_EQ(messages->Asked().size(), shown) << "with nothing checked the confirmation does nothing";

        // the files in the connector's folder, no connector this system can run: they are received
        QTemporaryDir connector;
        Place(connector.path(), QStringLiteral("orders.txt"), File(OrdersHeader, {Order(1001, 7)}));
        Place(connector.path(), QStringLiteral("store.txt"), File(StoreHeader, {Item(1, QStringLiteral("Mouka"))}));
        receive->edCesta->setText(connector.path());
        receive->cbObjednavky->setChecked(true);
        receive->cbKatalog->setChecked(true);
        receive->Confirm();
        ASSERT_EQ(messages->Asked().size(), shown + 1);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Přijato: objednávky: 1, položky katalogu: 1."));
        EXPECT_TRUE(receive->edCesta->isEnabledTo(receive.get()));
        receive.reset(); // writes the settings
        const TEShopSettings kept = ReadEShopSettings(settings);
        EXPECT_EQ(kept.Path, connector.path());
        EXPECT_TRUE(kept.ReadOrders && kept.ReadStore && !kept.ReadCustomers);

        // the program the window starts is chosen only with the right to change the company's settings
        CurrentUser().SetRightState(CommonRights, 7010, rsNotGranted, frChange);
        FormPtr<TfmEPrenos> restricted = TForm::Create<TfmEPrenos>(dm, false, settings);
        EXPECT_FALSE(restricted->edCesta->isEnabledTo(restricted.get()));
        EXPECT_FALSE(restricted->btCesta->isEnabledTo(restricted.get()));
        EXPECT_TRUE(restricted->edProdejna->isEnabledTo(restricted.get()));
        CurrentUser().SetRightState(CommonRights, 7010, rsGranted, frChange);
    });
}
