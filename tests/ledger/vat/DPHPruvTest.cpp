#include "VatFixture.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmDPHPruv.h"
#include "ledger/vat/VatTaxForms.h"

#include "app/QFMain.h"
#include "lib/datasets/FDBTable.h"

#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

class DPHPruv : public VatFixture
{
protected:
    static bool locked()
    {
        QString info;
        return dmL().GetObdobiDPHLockInfo(info);
    }
    // The wizard on March, its checks skipped, moved to the computation: the period is locked there.
    static TfmDPHPruv &computed()
    {
        OpenDPHPruv();
        TfmDPHPruv *w = TfmDPHPruv::Instance();
        EXPECT_TRUE(w);
        w->SetPeriod({day(1), day(31)});
        EXPECT_TRUE(w->NextPage());
        w->ckSkipChk->setChecked(true);
        EXPECT_TRUE(w->NextPage());
        EXPECT_EQ(w->Page(), 3);
        EXPECT_TRUE(locked());
        return *w;
    }
};

TEST_F(DPHPruv, TheLockIsReleasedOnEveryWayOutOfTheLockedSteps)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        {
            TfmDPHPruv &w = computed();
            EXPECT_TRUE(w.PrevPage()); // back to the checks
            EXPECT_EQ(w.Page(), 1);
            EXPECT_FALSE(locked());
            EXPECT_TRUE(w.NextPage()); // locked again
            EXPECT_TRUE(locked());
            EXPECT_TRUE(w.NextPage()); // on to the groups
            EXPECT_EQ(w.Page(), 4);
            EXPECT_FALSE(locked());
            w.Close();
        }
        QCoreApplication::processEvents();
        {
            TfmDPHPruv &w = computed();
            w.Close(); // closing on the computation
            QCoreApplication::processEvents();
            EXPECT_FALSE(locked());
            EXPECT_FALSE(TfmDPHPruv::Instance());
        }
    });
}

TEST_F(DPHPruv, AComputationShowsTheGroupsAndTheReturnsLines)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        TfmDPHPruv &w = computed();
        EXPECT_TRUE(w.NextPage());
        EXPECT_GT(w.tvSkupiny->topLevelItemCount(), 0);
        EXPECT_TRUE(w.NextPage());
        EXPECT_EQ(w.Page(), 5);
        EXPECT_EQ(w.lbVzory->count(), 1);
        QStringList lines;
        for (int i = 0; i < w.lbRadky->count(); ++i)
            lines << w.lbRadky->item(i)->text();
        // the lines as the VAT types name them, in their order, with their bases and taxes
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("ř. 1\tzáklad 2"))) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("ř. 471\t"))) << lines.join(u'\n').toStdString();
        EXPECT_EQ(w.lbHlaseni->count(), 0); // the fixture's EU supply names no line of the EC sales list
        w.Close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(locked());
    });
}

// The period's dates read as a Czech reader writes them: day, month and year between dots.
TEST_F(DPHPruv, ThePeriodDatesAreWrittenWithDots)
{
    inCompany("P", [&] {
        OpenDPHPruv();
        TfmDPHPruv *w = TfmDPHPruv::Instance();
        ASSERT_TRUE(w);
        w->SetPeriod({QDate(2026, 11, 1), QDate(2026, 11, 30)});
        EXPECT_EQ(w->edOd->text(), QStringLiteral("01.11.2026"));
        EXPECT_EQ(w->edDo->text(), QStringLiteral("30.11.2026"));
        w->Close();
        QCoreApplication::processEvents();
    });
}

// Printing all groups needs a group with rows: a period without documents leaves it disabled.
TEST_F(DPHPruv, PrintingAllGroupsNeedsAGroupWithRows)
{
    inCompany("P", [&] {
        const auto groupsPage = [] {
            TfmDPHPruv &w = computed();
            EXPECT_TRUE(w.NextPage());
            EXPECT_EQ(w.Page(), 4);
            return &w;
        };
        TfmDPHPruv *w = groupsPage();
        EXPECT_FALSE(w->btTiskVse->isEnabled());
        w->Close();
        QCoreApplication::processEvents();
        addDocuments();
        w = groupsPage();
        EXPECT_TRUE(w->btTiskVse->isEnabled());
        w->Close();
        QCoreApplication::processEvents();
    });
}

TEST_F(DPHPruv, APeriodLockedAlreadyIsKeptWhenTheUserSaysNo)
{
    inCompany("P", [&] {
        ASSERT_TRUE(dmL().LockObdobiDPH(day(1), day(31)));
        OpenDPHPruv();
        TfmDPHPruv *w = TfmDPHPruv::Instance();
        ASSERT_TRUE(w);
        messages->Answer(IDNO);
        EXPECT_FALSE(w->NextPage());
        EXPECT_EQ(w->Page(), 0);
        EXPECT_TRUE(
            messages->Last().Text.startsWith(QStringLiteral("Období zpracování DPH bylo již zamčeno uživatelem")));
        // the wizard's boxes carry the program's title, as every box whose caption is not named
        EXPECT_EQ(messages->Last().Caption, QGuiApplication::applicationDisplayName());
        EXPECT_TRUE(locked());
        w->Close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(locked()); // not the wizard's lock
    });
}

TEST_F(DPHPruv, ClosingTheCompanyClosesTheWizardAndReleasesItsPeriod)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        computed();
        const int first = firmaId;
        const int other = newCompany(QStringLiteral("Mlýn"), "P");
        openCompany(other);
        QCoreApplication::processEvents();
        EXPECT_FALSE(TfmDPHPruv::Instance());
        openCompany(first);
        EXPECT_FALSE(locked());
    });
}

namespace {

QAction *popupItem(QWidget &tree, const QString &text)
{
    for (QAction *action : tree.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QTreeWidgetItem *itemOf(QTreeWidget &tree, const QString &captionStart)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->text(0).startsWith(captionStart))
            return *it;
    return nullptr;
}

// The previews are windows of the main window.
int previewWindows()
{
    return MainForm()->CountChildren("TfmPreview");
}

} // namespace

// The groups page on the company's own groups: Enter previews the selected group; the pop-up command steps
// back to the checks, unlocked, and opens the group definitions on the selected group's row.
TEST_F(DPHPruv, TheGroupTreesEnterAndItsCommandToEditTheDefinitions)
{
    inCompany("P", [&] {
        addDocuments();
        TfmDPHPruv &w = computed();
        ASSERT_TRUE(w.NextPage());
        ASSERT_EQ(w.Page(), 4);
        QTreeWidgetItem *tuzemsko = itemOf(*w.tvSkupiny, QStringLiteral("Zdanitelná plnění v tuzemsku, ř. 210, 220 ("));
        ASSERT_TRUE(tuzemsko);
        w.tvSkupiny->setCurrentItem(tuzemsko);
        QAction *nahled = popupItem(*w.tvSkupiny, QStringLiteral("&Náhled"));
        ASSERT_TRUE(nahled);
        EXPECT_TRUE(nahled->isEnabled());

        const int before = previewWindows();
        w.tvSkupiny->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.tvSkupiny, &enter);
        QCoreApplication::processEvents();
        EXPECT_EQ(previewWindows(), before + 1) << "Enter previews the group";
        MainForm()->CloseFormsOfClass("TfmPreview");

        QAction *definice = popupItem(*w.tvSkupiny, QStringLiteral("&Upravit definici záznamní povinnosti"));
        ASSERT_TRUE(definice);
        definice->trigger();
        EXPECT_EQ(w.Page(), 1);
        EXPECT_FALSE(locked());
        ASSERT_TRUE(FindLForm(QStringLiteral("TfmLSkupZazPv")));
        TFTable &groups = *dmL().taSkZazPv;
        EXPECT_EQ(groups.TableName().toUpper(), QStringLiteral("LSKZPV11.DB"));
        EXPECT_EQ(groups.FieldByName(QStringLiteral("Skupina"))->AsString(), QStringLiteral("UT"));
        delete FindLForm(QStringLiteral("TfmLSkupZazPv"));
        w.Close();
        QCoreApplication::processEvents();
    });
}

// Layouts before May 2004 offer the forms of the period's year that the program's own editors fill; the chosen
// one takes the values of the older layouts. A year without such a form offers none and says so.
TEST_F(DPHPruv, TheOlderLayoutsOfferTheFormsOfTheirYear)
{
    inCompany("P", [&] {
        struct ResetSlots
        {
            ~ResetSlots()
            {
                VatTskpsOfYear.Reset();
                VatTaxFormFromValues.Reset();
            }
        } resetSlots;
        int askedYear = 0;
        VatTskpsOfYear = [&askedYear](int year) {
            askedYear = year;
            return year == 2003 ? QList<TVatTskpVzor>{{QStringLiteral("Přiznání k DPH 2003"), 3050}}
                                : QList<TVatTskpVzor>{};
        };
        int createdTskp = 0;
        QStringList createdValues;
        VatTaxFormFromValues = [&](int tskp, const QStringList &values) {
            createdTskp = tskp;
            createdValues = values;
        };
        const auto toForms = [](const TVatPeriod &period) -> TfmDPHPruv & {
            OpenDPHPruv();
            TfmDPHPruv *w = TfmDPHPruv::Instance();
            w->SetPeriod(period);
            w->ckSkipChk->setChecked(true);
            for (int step = 0; step < 4; ++step)
                EXPECT_TRUE(w->NextPage());
            EXPECT_EQ(w->Page(), 5);
            return *w;
        };
        {
            TfmDPHPruv &w = toForms({QDate(2003, 4, 1), QDate(2003, 6, 30)});
            EXPECT_EQ(askedYear, 2003);
            ASSERT_EQ(w.lbVzory->count(), 1);
            EXPECT_EQ(w.lbVzory->item(0)->text(), QStringLiteral("Přiznání k DPH 2003"));
            w.btVytvorit->click();
            EXPECT_EQ(createdTskp, 3050);
            ASSERT_FALSE(createdValues.isEmpty());
            EXPECT_EQ(createdValues.first(), QStringLiteral("feRok=2003"));
            EXPECT_TRUE(createdValues.contains(QStringLiteral("Ctvrtleti=2")));
            EXPECT_TRUE(createdValues.contains(QStringLiteral("R1=1"))) << "no amount reached a line";
            w.Close();
            QCoreApplication::processEvents();
        }
        {
            TfmDPHPruv &w = toForms({QDate(2000, 3, 1), QDate(2000, 3, 31)});
            EXPECT_EQ(w.lbVzory->count(), 0);
            createdTskp = 0;
            w.btVytvorit->click();
            EXPECT_EQ(createdTskp, 0);
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Pro zpracovávané období program nenabízí žádný vzor přiznání k DPH."));
            EXPECT_EQ(messages->Last().Caption, QGuiApplication::applicationDisplayName());
            w.Close();
            QCoreApplication::processEvents();
        }
    });
}

// After the counting the tree starts on the first group ready to print that has no subgroups.
TEST_F(DPHPruv, TheTreeStartsOnTheFirstPrintableGroupWithoutSubgroups)
{
    inCompany("P", [&] {
        addDocuments();
        TfmDPHPruv &w = computed();
        ASSERT_TRUE(w.NextPage());
        const QTreeWidgetItem *current = w.tvSkupiny->currentItem();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->childCount(), 0);
        EXPECT_FALSE(current->text(0).endsWith(QStringLiteral("(0)"))) << current->text(0).toStdString();
        for (QTreeWidgetItemIterator it(w.tvSkupiny); *it && *it != current; ++it)
            EXPECT_TRUE((*it)->childCount() > 0 || (*it)->text(0).endsWith(QStringLiteral("(0)")) ||
                        !(*it)->isExpanded())
                << "an earlier group would print: " << (*it)->text(0).toStdString();
        w.Close();
        QCoreApplication::processEvents();
    });
}
