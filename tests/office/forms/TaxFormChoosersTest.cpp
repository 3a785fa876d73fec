/*
 * Fills the two choosers of a form type from a small hand-made catalogue and checks what their
 * trees show and which type they give back. The trees are flattened to indented lines, so one list
 * comparison covers order, nesting and captions. The choice is made by setting the current item,
 * and the result is compared by address: a chooser returns a pointer into the catalogue it was
 * filled from, so the catalogue is declared first and outlives it.
 */
#include "office/forms/TaxFormChoosers.h"
#include "office/tskp/TskpType.h"

#include "app/QFAbs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// AuxOrder is the last two digits of the code: 9904 gives 4, 116 gives 16, 2050 gives 50 and 2040
// gives 40. The expected tree still has DPH (50) before Silniční daň (40) in 2002, so the groups
// are not sorted by this number.
TTskp tfcType(int code, int year, const char *skupina, const char *nazev)
{
    TTskp t;
    t.Tskp = code;
    t.RokZdanovaciObdobi = year;
    t.Skupina = QString::fromUtf8(skupina);
    t.NazevVeStromu = QString::fromUtf8(nazev);
    t.Nazev = t.NazevVeStromu;
    t.AuxOrder = code % 100;
    return t;
}

// The VAT returns of four years and a road-tax return of 2002.
struct TfcCatalogue
{
    TTskp dph99 = tfcType(9904, 1999, "DPH", "DPH 1999");
    TTskp dph00 = tfcType(15, 2000, "DPH", "DPH 2000");
    TTskp dph01 = tfcType(116, 2001, "DPH", "DPH 2001");
    TTskp dph02 = tfcType(2050, 2002, "DPH", "DPH 2002");
    TTskp ds02 = tfcType(2040, 2002, "Silniční daň", "DS 2002");
    // The pointers lead to the members of this very object; they stay valid only while it lives,
    // and a copy of the catalogue would have other addresses.
    QList<const TTskp *> All() const { return {&dph99, &dph00, &dph01, &dph02, &ds02}; }
};

// Walks the tree from top to bottom, parents before children, and indents a line by two spaces for
// each parent: the leaf "DPH 1999" under a group under a year gets four. The const_cast is there
// because the iterator takes a non-const tree; nothing is changed through it.
QStringList tfcTree(const QTreeWidget &tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(2 * depth, u' ') + (*it)->text(0);
    }
    return lines;
}

} // namespace

// The new-form chooser lists the types by year and group, opens 2002 on its first node, and takes a leaf
// only.
TEST(TaxFormChoosers, TheNewFormChooserOffersTheTypesByYearAndGroup)
{
    const TfcCatalogue catalogue;
    FormPtr<TfmKVyberNovy> chooser = TForm::Create<TfmKVyberNovy>();
    EXPECT_EQ(chooser->Caption(), QStringLiteral("Pořízení nového tiskopisu"));
    EXPECT_EQ(chooser->btOK->text(), QStringLiteral("&Další >>"));
    chooser->Fill(catalogue.All());
    EXPECT_EQ(tfcTree(*chooser->twTskp),
              (QStringList{QStringLiteral("Rok 1999"), QStringLiteral("  DPH"), QStringLiteral("    DPH 1999"),
                           QStringLiteral("Rok 2000"), QStringLiteral("  DPH"), QStringLiteral("    DPH 2000"),
                           QStringLiteral("Rok 2001"), QStringLiteral("  DPH"), QStringLiteral("    DPH 2001"),
                           QStringLiteral("Rok 2002"), QStringLiteral("  DPH"), QStringLiteral("    DPH 2002"),
                           QString::fromUtf8("  Silniční daň"), QStringLiteral("    DS 2002")}));
    // The chooser opens on the group node under "Rok 2002", not on the year and not on a form; the
    // form is its first child, chosen below.
    QTreeWidgetItem *current = chooser->twTskp->currentItem();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(0), QStringLiteral("DPH"));
    EXPECT_TRUE(current->parent()->isExpanded());
    EXPECT_FALSE(chooser->btOK->isEnabled()) << "a group is no form";
    EXPECT_EQ(chooser->SelectedTskp(), nullptr);
    chooser->twTskp->setCurrentItem(current->child(0));
    EXPECT_TRUE(chooser->btOK->isEnabled());
    EXPECT_EQ(chooser->SelectedTskp(), &catalogue.dph02);
}

// With nothing to offer the tree is empty, OK stays enabled and gives no type.
TEST(TaxFormChoosers, AnEmptyCatalogueOffersNothing)
{
    FormPtr<TfmKVyberNovy> chooser = TForm::Create<TfmKVyberNovy>();
    chooser->Fill({});
    EXPECT_EQ(chooser->twTskp->topLevelItemCount(), 0);
    EXPECT_TRUE(chooser->btOK->isEnabled());
    EXPECT_EQ(chooser->SelectedTskp(), nullptr);
    FormPtr<TfmKVyberRokKopie> years = TForm::Create<TfmKVyberRokKopie>();
    years->Fill({}, nullptr, QStringLiteral("Kopie (1) "));
    EXPECT_EQ(years->twTskp->topLevelItemCount(), 0);
    EXPECT_EQ(years->SelectedTskp(), nullptr);
}

// The copy chooser offers the years in which the source's type has a counterpart, its own year selected;
// the chosen year gives that counterpart, and the note is kept to 30 characters.
TEST(TaxFormChoosers, TheCopyChooserOffersTheYearsOfTheCounterparts)
{
    const TfcCatalogue catalogue;
    // The expected years have no indent, so this chooser's tree is flat, and they are written
    // "Rok1999" where the new-form chooser writes "Rok 1999".
    const struct
    {
        const char *Name;
        const TTskp *Source;
        QStringList Years;
        const char *Selected;
    } rows[] = {
        {"a VAT return of 1999", &catalogue.dph99,
         {QStringLiteral("Rok1999"), QStringLiteral("Rok2000"), QStringLiteral("Rok2001"), QStringLiteral("Rok2002")},
         "Rok1999"},
        {"a road-tax return without counterparts", &catalogue.ds02, {QStringLiteral("Rok2002")}, "Rok2002"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        FormPtr<TfmKVyberRokKopie> chooser = TForm::Create<TfmKVyberRokKopie>();
        EXPECT_EQ(chooser->Caption(), QStringLiteral("Vytvořit kopii"));
        EXPECT_EQ(chooser->btOK->text(), QStringLiteral("&OK"));
        // The note is cut after 30 characters: "Kopie (2) " is 10, "daňové přiznání " 16 and "za "
        // 3, which leaves room for the "r" of "rok". Characters count and not bytes, as the
        // accented letters take two bytes each in UTF-8.
        chooser->Fill(catalogue.All(), row.Source, QStringLiteral("Kopie (2) daňové přiznání za rok dřívější"));
        EXPECT_EQ(tfcTree(*chooser->twTskp), row.Years);
        ASSERT_TRUE(chooser->twTskp->currentItem());
        EXPECT_EQ(chooser->twTskp->currentItem()->text(0), QLatin1String(row.Selected));
        EXPECT_EQ(chooser->SelectedTskp(), row.Source);
        EXPECT_EQ(chooser->Note(), QString::fromUtf8("Kopie (2) daňové přiznání za r"));
    }
    FormPtr<TfmKVyberRokKopie> chooser = TForm::Create<TfmKVyberRokKopie>();
    chooser->Fill(catalogue.All(), &catalogue.dph99, QString());
    // The top items run 1999, 2000, 2001, 2002, so index 3 is 2002. That year also holds the
    // road-tax return, which must not be taken for a counterpart of a VAT return.
    chooser->twTskp->setCurrentItem(chooser->twTskp->topLevelItem(3));
    EXPECT_EQ(chooser->SelectedTskp(), &catalogue.dph02) << "2002's counterpart of the 1999 return";
}
