#include "VatFixture.h"

#include "ledger/DataModL.h"
#include "ledger/forms/TfmDPHPruv.h"

#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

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
    inCompany("PU", [&] {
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
    inCompany("PU", [&] {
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

TEST_F(DPHPruv, APeriodLockedAlreadyIsKeptWhenTheUserSaysNo)
{
    inCompany("PU", [&] {
        ASSERT_TRUE(dmL().LockObdobiDPH(day(1), day(31)));
        OpenDPHPruv();
        TfmDPHPruv *w = TfmDPHPruv::Instance();
        ASSERT_TRUE(w);
        messages->Answer(IDNO);
        EXPECT_FALSE(w->NextPage());
        EXPECT_EQ(w->Page(), 0);
        EXPECT_TRUE(
            messages->Last().Text.startsWith(QStringLiteral("Období zpracování DPH bylo již zamčeno uživatelem")));
        EXPECT_TRUE(locked());
        w->Close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(locked()); // not the wizard's lock
    });
}

TEST_F(DPHPruv, ClosingTheCompanyClosesTheWizardAndReleasesItsPeriod)
{
    inCompany("PU", [&] {
        addVatTypes();
        addDocuments();
        computed();
        const int first = firmaId;
        const int other = newCompany(QStringLiteral("Mlýn"), "PU");
        openCompany(other);
        QCoreApplication::processEvents();
        EXPECT_FALSE(TfmDPHPruv::Instance());
        openCompany(first);
        EXPECT_FALSE(locked());
    });
}
