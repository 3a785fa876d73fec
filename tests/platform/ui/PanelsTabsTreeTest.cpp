#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QSignalSpy>
#include <QScrollBar>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PanelStatusBarTest, ClicksReachThePanelUnderTheMouse)
{
    TPanelStatusBar bar;
    bar.resize(400, 19);
    bar.AddPanel(80, true);
    bar.AddPanel(21, true);
    bar.AddPanel(490, false);
    EXPECT_EQ(bar.PanelRect(2).width(), 400 - 101) << "the last panel takes what is left";
    QSignalSpy clicked(&bar, &TPanelStatusBar::panelClicked);
    QSignalSpy doubled(&bar, &TPanelStatusBar::panelDoubleClicked);
    QSignalSpy right(&bar, &TPanelStatusBar::panelRightClicked);
    const std::pair<int, int> rows[] = {{10, 0}, {90, 1}, {300, 2}};
    for (const auto &[x, panel] : rows) {
        SCOPED_TRACE(x);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(x, 5));
        ASSERT_FALSE(clicked.isEmpty());
        EXPECT_EQ(clicked.takeLast().at(0).toInt(), panel);
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(x, 5));
        EXPECT_EQ(doubled.takeLast().at(0).toInt(), panel);
        QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(x, 5));
        EXPECT_EQ(right.takeLast().at(0).toInt(), panel);
    }
}

TEST(TabSetTest, TabsWithImagesAreWiderAndComeAndGo)
{
    TTabSet tabs;
    QPixmap image(14, 14);
    image.fill(Qt::red);
    tabs.SetImages({image});
    tabs.addTab(QStringLiteral("Položky"));
    tabs.addTab(QStringLiteral("Texty"));
    const int plain = tabs.tabRect(0).width();
    tabs.OnGetImageIndex = [](int tab) { return tab == 0 ? 0 : -1; };
    tabs.setTabText(0, QStringLiteral("Položky")); // the bar measures its tabs again
    EXPECT_EQ(tabs.ImageIndex(0), 0);
    EXPECT_EQ(tabs.ImageIndex(1), -1);
    EXPECT_EQ(tabs.tabRect(0).width(), plain + TTabSet::ImageExtraWidth);
    tabs.OnGetImageIndex = [](int) { return 5; };
    EXPECT_EQ(tabs.ImageIndex(0), -1) << "an index past the images draws none";
    tabs.removeTab(0);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Texty"));
}

struct Series : TTreeNodeObject
{
    explicit Series(int *alive)
        : alive(alive)
    {
        ++*alive;
    }
    ~Series() override { --*alive; }
    int *alive;
};

TEST(ObjectTreeTest, NodesOwnTheirObjectsAndChangesCanBeRefused)
{
    int alive = 0;
    TObjectTree tree;
    tree.AllowCollapse = false;
    QTreeWidgetItem *all = tree.AddNode(nullptr, QStringLiteral("Všechny řady"));
    QTreeWidgetItem *fa = tree.AddNode(all, QStringLiteral("FA"), std::make_unique<Series>(&alive));
    QTreeWidgetItem *fp = tree.AddNode(all, QStringLiteral("FP"), std::make_unique<Series>(&alive));
    EXPECT_EQ(alive, 2);
    EXPECT_NE(tree.NodeObject(fa), nullptr);
    EXPECT_EQ(tree.NodeObject(all), nullptr);
    EXPECT_EQ(tree.AllNodes().size(), 3);

    tree.setCurrentItem(fa);
    QSignalSpy changed(&tree, &TObjectTree::nodeChanged);
    tree.OnChanging = [&](QTreeWidgetItem *node) { return node != fp; };
    tree.setCurrentItem(fp);
    EXPECT_EQ(tree.currentItem(), fa) << "the refused change keeps the node";
    EXPECT_TRUE(changed.isEmpty());
    tree.setCurrentItem(all);
    EXPECT_EQ(tree.currentItem(), all);
    EXPECT_EQ(changed.size(), 1);

    all->setExpanded(false);
    EXPECT_TRUE(all->isExpanded()) << "the tree never collapses";
    tree.ClearNodes();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// A caption wider than the tree is shown whole: the column takes its width and the tree scrolls sideways
// instead of cutting the caption short.
TEST(ObjectTreeTest, ACaptionWiderThanTheTreeIsShownWhole)
{
    TObjectTree tree;
    const QString caption = QStringLiteral("FP ... Přijaté faktury od dodavatelů ze zahraničí");
    QTreeWidgetItem *node = tree.AddNode(nullptr, caption);
    tree.resize(80, 200);
    tree.show();
    QCoreApplication::processEvents();
    EXPECT_GE(tree.header()->sectionSize(0), tree.fontMetrics().horizontalAdvance(node->text(0)));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

} // namespace
