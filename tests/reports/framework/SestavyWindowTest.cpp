#include "reports/framework/TfmSestavy.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/rights/AccessControl.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportPickLists.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"
#include "tests/support/WhenShown.h"
#include "app/dialogs/TfmMsgList.h"
#include "platform/db/TDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QLocale>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct TRightsCase
{
    const char *Name;
    bool Use;    // right 101 on the report manager
    bool Change; // right 102
};

const TRightsCase rightsCases[] = {
    {"UseAndChange", true, true},
    {"UseOnly", true, false},
    {"ChangeOnly", false, true},
};

// The manager on a program root without a company: a user copy shown for every company type in the
// program's own list group.
class SestavyFixture : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        if (HasFatalFailure())
            return;
        QDir().mkpath(param->GetWorkDir());
        const QString folder = QDir(GetSestavyDir()).filePath(QStringLiteral("GSeznamy"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("00100SK@G@Seznam.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Nastaveni]\r\n");
    }

    ScriptedMessages messages;

    void selectListReport(TfmSestavy &window)
    {
        for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it)
            if ((*it)->text(0) == u"Seznam")
                window.TreeView1->setCurrentItem(*it);
    }
};

class SestavyRights : public SestavyFixture, public ::testing::WithParamInterface<TRightsCase>
{
};

class SestavyLanguages : public SestavyFixture
{
};

// Preview and print need the right to use reports; copy, delete, restore and the basic mark the right
// to change them.
TEST_P(SestavyRights, DecideTheCommands)
{
    const TRightsCase &c = GetParam();
    CurrentUser().SetRightState(CommonRights, 120, c.Use ? rsGranted : rsNotGranted, frUse);
    CurrentUser().SetRightState(CommonRights, 120, c.Change ? rsGranted : rsNotGranted, frChange);
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    QTreeWidgetItem *copy = nullptr;
    for (QTreeWidgetItemIterator it(window->TreeView1); *it; ++it)
        if ((*it)->text(0) == u"Seznam")
            copy = *it;
    ASSERT_TRUE(copy) << "the user copy is listed";
    window->TreeView1->setCurrentItem(copy);
    ASSERT_TRUE(window->SelectedReport());
    EXPECT_EQ(window->acNahled->isEnabled(), c.Use);
    EXPECT_EQ(window->acTisk->isEnabled(), c.Use);
    EXPECT_EQ(window->Nahled->isVisibleTo(window.get()), c.Use);
    EXPECT_EQ(window->acZkopirovat->isEnabled(), c.Change);
    EXPECT_EQ(window->acSmazat->isEnabled(), c.Change);
    EXPECT_EQ(window->acNastavitVychozi->isEnabled(), c.Change);
    EXPECT_FALSE(window->acObnovit->isEnabled()) << "an unchanged report has nothing to restore";
    for (QAction *a : {window->acZkopirovat, window->acSmazat, window->acObnovit, window->acNastavitVychozi})
        EXPECT_EQ(a->isVisible(), c.Change) << a->text().toStdString();

    if (c.Change)
        return;
    // A command run anyway does nothing without its right.
    window->DeleteReport();
    window->ToggleBasic();
    EXPECT_EQ(QFile::exists(QDir(GetSestavyDir()).filePath(QStringLiteral("GSeznamy/00100SK@G@Seznam.txt"))),
              true);
    EXPECT_FALSE(window->SelectedReport()->IsBasicReport(QChar()));
    EXPECT_TRUE(messages.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SestavyRights, ::testing::ValuesIn(rightsCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The language menu offers only the variants the reports folder holds; choosing one checks it alone and
// brings its files.
TEST_F(SestavyLanguages, OfferedByTheFoldersAndChosenAlone)
{
    const QDir reports(GetSestavyDir());
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    window->ShowAvailableLanguages();
    EXPECT_FALSE(window->miJazykovaVerze->menuAction()->isEnabled()) << "no variant, no menu to open";

    ASSERT_TRUE(reports.mkpath(QStringLiteral("JazykoveVerze/EN/GSeznamy")));
    ASSERT_TRUE(reports.mkpath(QStringLiteral("JazykoveVerze/SK")));
    QFile english(reports.filePath(QStringLiteral("JazykoveVerze/EN/GSeznamy/00100SK@G@Seznam.txt")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.write("[Nastaveni]\r\n[Popis]\r\nList in English\r\n");
    english.close();

    window->ShowAvailableLanguages();
    EXPECT_TRUE(window->miJazykovaVerze->menuAction()->isEnabled());
    QStringList shown;
    for (QAction *item : window->LanguageItems)
        if (item->isVisible())
            shown << item->objectName();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("miLangEN"), QStringLiteral("miLangSk")}));

    window->LanguageItems[3]->setChecked(true);
    window->LanguageItems[1]->trigger();
    for (QAction *item : window->LanguageItems)
        EXPECT_EQ(item->isChecked(), item == window->LanguageItems[1]) << item->objectName().toStdString();
    QFile copied(reports.filePath(QStringLiteral("GSeznamy/00100SK@G@Seznam.txt")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copied.readAll().contains("List in English"));
    EXPECT_TRUE(messages.Asked().empty());
}

struct TMainCommandCase
{
    const char *Name;
    bool SelectReport;
    bool Use; // right 101
};

const TMainCommandCase mainCommandCases[] = {
    {"NoReportSelected", false, true},
    {"WithoutTheRightToUse", true, false},
};

class SestavyMainCommands : public SestavyFixture
{
};

// The main window's preview and print reach the manager's selected report.
TEST_F(SestavyMainCommands, OfferTheSelectedReport)
{
    CurrentUser().SetRightState(CommonRights, 120, rsGranted, frUse);
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    EXPECT_FALSE(window->HasBasicReport());
    selectListReport(*window);
    EXPECT_TRUE(window->HasBasicReport());
}

class SestavyRefusedMainCommands : public SestavyFixture, public ::testing::WithParamInterface<TMainCommandCase>
{
};

// When the selected report cannot be run the user is told so instead of nothing happening.
TEST_P(SestavyRefusedMainCommands, SayWhy)
{
    const TMainCommandCase &c = GetParam();
    CurrentUser().SetRightState(CommonRights, 120, c.Use ? rsGranted : rsNotGranted, frUse);
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    if (c.SelectReport)
        selectListReport(*window);
    EXPECT_FALSE(window->HasBasicReport());
    window->PreviewBasicReport();
    window->PrintBasicReport();
    ASSERT_EQ(messages.Asked().size(), 2u);
    EXPECT_EQ(messages.Asked()[0].Text, QStringLiteral("Náhled nelze zobrazit"));
    EXPECT_EQ(messages.Asked()[1].Text, QStringLiteral("Sestavu nelze vytiskout"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SestavyRefusedMainCommands, ::testing::ValuesIn(mainCommandCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace

namespace {

class SestavyPointing : public SestavyFixture
{
};

// Activating a data window points the open manager at its report group; a closed manager stays closed
// (it was opened again by every activation, so the user could not close it).
TEST_F(SestavyPointing, FollowsAnOpenManagerOnly)
{
    CurrentUser().SetRightState(CommonRights, 120, rsGranted, frUse);
    PointSestavy(QStringLiteral("GSeznamy"));
    EXPECT_EQ(TfmSestavy::Instance(), nullptr);

    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    ASSERT_EQ(TfmSestavy::Instance(), window.get());
    window->TreeView1->setCurrentItem(nullptr);
    PointSestavy(QStringLiteral("GSeznamy"));
    ASSERT_NE(window->TreeView1->currentItem(), nullptr);
    EXPECT_EQ(window->TreeView1->currentItem()->child(0)->text(0), QStringLiteral("Seznam"));
}

} // namespace

namespace {

struct TRangeCase
{
    const char *Name;
    const char *Definition;
    bool Vsechny, Aktualni, Oznacene, PodleFiltru, Copies, Preview;
};

// What a definition's settings allow of the record range and copies.
const TRangeCase rangeCases[] = {
    // no records' table named: neither the current, nor the marked, nor the filtered records
    {"WithoutRecordsTable", "[Nastaveni]\r\n", true, false, false, false, true, true},
    {"CopiesFixedByTheDefinition", "[Nastaveni]\r\nfseKopii=0\r\n", true, false, false, false, false, true},
    // a records' table that is not open and that the report reads itself: nothing to print
    {"RecordsTableClosedAndRead",
     "[Nastaveni]\r\nZdrojOznacenychZaznamu=taPokladna\r\n[Data]\r\nTabulky=taPokladna\r\n", false, false, false,
     false, true, false},
};

class SestavyRanges : public SestavyFixture, public ::testing::WithParamInterface<TRangeCase>
{
};

TEST_P(SestavyRanges, FollowTheDefinition)
{
    const TRangeCase &c = GetParam();
    CurrentUser().SetRightState(CommonRights, 120, rsGranted, frUse);
    QFile file(QDir(GetSestavyDir()).filePath(QStringLiteral("GSeznamy/00100SK@G@Seznam.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.Definition);
    file.close();
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    selectListReport(*window);
    ASSERT_TRUE(window->SelectedReport());
    EXPECT_EQ(window->Vsechny->isEnabled(), c.Vsechny);
    EXPECT_EQ(window->Aktualni->isEnabled(), c.Aktualni);
    EXPECT_EQ(window->Oznacene->isEnabled(), c.Oznacene);
    EXPECT_EQ(window->PodleFiltru->isEnabled(), c.PodleFiltru);
    EXPECT_EQ(window->fseKopii->isEnabled(), c.Copies);
    EXPECT_EQ(window->acNahled->isEnabled(), c.Preview);
    EXPECT_EQ(window->acTisk->isEnabled(), c.Preview);
}

INSTANTIATE_TEST_SUITE_P(Cases, SestavyRanges, ::testing::ValuesIn(rangeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

class SestavyTree : public SestavyFixture
{
};

// The window is captioned "Sestavy"; a report's picture tells its kind and whether its template was changed.
TEST_F(SestavyTree, PicturesTellAChangedTemplate)
{
    const QDir folder(QDir(GetSestavyDir()).filePath(QStringLiteral("GSeznamy")));
    for (const char *name : {"00200SS@G@Puvodni.txt", "00300SR@G@Zmeneny.txt", "00400ES@G@Obalka.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Nastaveni]\r\n");
    }
    FormPtr<TfmSestavy> window = TForm::Create<TfmSestavy>();
    EXPECT_EQ(window->Caption(), QStringLiteral("Sestavy"));
    QMap<QString, QImage> pictures;
    for (QTreeWidgetItemIterator it(window->TreeView1); *it; ++it)
        pictures[(*it)->text(0)] = (*it)->icon(0).pixmap(16, 16).toImage();
    ASSERT_TRUE(pictures.contains(QStringLiteral("Zmeneny")));
    EXPECT_EQ(pictures[QStringLiteral("Puvodni")], pictures[QStringLiteral("Seznam")]) << "kind S both";
    EXPECT_NE(pictures[QStringLiteral("Zmeneny")], pictures[QStringLiteral("Puvodni")]);
    EXPECT_NE(pictures[QStringLiteral("Obalka")], pictures[QStringLiteral("Puvodni")]);
}

} // namespace

// A printer's profile: stored keys win; a missing key takes the reader's default (a print run's, or the
// manager's page with the middle placement and the driver's copies).
TEST(PrinterProfile, MissingKeysTakeTheReadersDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("user.ini"));
    const TPrinterProfile run = LoadPrinterProfile(ini, QStringLiteral("Laser"));
    EXPECT_EQ(run.SmallPosition, 1);
    EXPECT_TRUE(run.PrinterMakesCopies);
    TPrinterProfile page;
    page.SmallPosition = 2;
    page.PrinterMakesCopies = false;
    EXPECT_EQ(LoadPrinterProfile(ini, QStringLiteral("Laser"), page).SmallPosition, 2);
    EXPECT_FALSE(LoadPrinterProfile(ini, QStringLiteral("Laser"), page).PrinterMakesCopies);
    TPrinterProfile stored;
    stored.SmallPosition = 3;
    stored.PrinterMakesCopies = true;
    stored.Margins = QMarginsF(1, 2, 3, 4);
    SavePrinterProfile(ini, QStringLiteral("Laser"), stored);
    const TPrinterProfile read = LoadPrinterProfile(ini, QStringLiteral("Laser"), page);
    EXPECT_EQ(read.SmallPosition, 3);
    EXPECT_TRUE(read.PrinterMakesCopies);
    EXPECT_EQ(read.Margins, QMarginsF(1, 2, 3, 4));
}

namespace {

class ReportPickLists : public SestavyFixture
{
};

// The cash journal's columns are offered as "code - name" in order, and the code of the chosen line is
// given back; a household's books call them groups.
TEST_F(ReportPickLists, AskSloupecGivesTheChosenCode)
{
    TDatabase &db = Shared();
    db.ExecSQL(QStringLiteral("CREATE TABLE SLOUPCE_T (Sloupec VARCHAR(2), Nazev VARCHAR(40))"));
    db.ExecSQL(QStringLiteral("INSERT INTO SLOUPCE_T (Sloupec, Nazev) VALUES ('21', 'Nákup zboží'), "
                               "('05', 'Tržby - služby'), ('18', 'Mzdy')"));
    QStringList offered;
    QString caption;
    WhenShown<TfmMsgList>([&](TfmMsgList &f) {
        caption = f.Caption();
        for (int i = 0; i < f.lbMsgs->count(); ++i)
            offered << f.lbMsgs->item(i)->text();
        f.lbMsgs->setCurrentRow(0);
        f.btOpravit->click();
    });
    EXPECT_EQ(AskSloupec(db, QStringLiteral("SLOUPCE_T"), true, false), QStringLiteral("05"));
    EXPECT_EQ(caption, QStringLiteral("Vyberte sloupec"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("05 - Tržby - služby"), QStringLiteral("18 - Mzdy"),
                                    QStringLiteral("21 - Nákup zboží")}));
    WhenShown<TfmMsgList>([](TfmMsgList &f) { f.btIgnorovat->click(); });
    EXPECT_EQ(AskSloupec(db, QStringLiteral("SLOUPCE_T"), false, true), QString()) << "Storno chooses nothing";
    EXPECT_EQ(AskSloupecCaption(false, true), QStringLiteral("Vyberte skupinu"));
    EXPECT_EQ(AskSloupecCaption(false, false), QStringLiteral("Vyberte sloupec"));
}

} // namespace
