#include "CompanyFormsFixture.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/company/TfmFirmy.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/company/TDbFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/ui/TStatusBar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace {

constexpr int CompanyManager = 110;
constexpr int CommonRights = 1;

class FirmyManagerTest : public CompanyFormsFixture
{
protected:
    // Alfa, Beta and Gama of this station, Mlýn shared by another station.
    void makeCompanies()
    {
        gama = createFirma(QStringLiteral("Gama"), QStringLiteral("GAMA"));
        alfa = createFirma(QStringLiteral("Alfa"), QStringLiteral("ALFA"));
        beta = createFirma(QStringLiteral("Beta"), QStringLiteral("BETA"));
        foreign = createForeignShared(QStringLiteral("Mlýn"), QStringLiteral("MLYN"));
    }

    static QStringList rows(const TfmFirmy &form)
    {
        QStringList texts;
        for (int i = 0; i < form.lbSeznam->count(); ++i)
            texts << form.lbSeznam->item(i)->text();
        return texts;
    }

    static void select(TfmFirmy &form, const QString &oznaceni)
    {
        const QList<QListWidgetItem *> found = form.lbSeznam->findItems(oznaceni, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.lbSeznam->setCurrentItem(found.first());
    }

    int alfa = 0, beta = 0, gama = 0, foreign = 0;
};

TEST_F(FirmyManagerTest, ListsTheStationsCompaniesSortedWithTheOpenOneSelected)
{
    inProgram([&] {
        makeCompanies();
        OpenFirmaById(beta, false);
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        EXPECT_EQ(TfmFirmy::Instance(), form.get());
        EXPECT_EQ(form->Caption(), QStringLiteral("Firmy"));
        EXPECT_EQ(form->btNovy->text(), QStringLiteral("&Nová"));
        EXPECT_EQ(form->btKonec->text(), QStringLiteral("&Zavřít"));
        EXPECT_TRUE(form->btVlastnosti->isHidden());
        EXPECT_TRUE(form->btZkopirovat->isHidden());
        EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")}));
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Beta"));
        EXPECT_FALSE(form->lbSeznam->item(1)->icon().isNull());
        const QString status = form->StatusBar1->PanelText(0);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Umístění dat programu: ") + QDir::cleanPath(GetNetFileDir())))
            << status.toStdString();
        EXPECT_FALSE(status.endsWith(u'/'));
        EXPECT_FALSE(form->btTabulka->isEnabled()) << "no clients form is registered";
        form.reset();
        EXPECT_EQ(TfmFirmy::Instance(), nullptr);
    });
}

TEST_F(FirmyManagerTest, OpensTallEnoughForEveryButtonWhole)
{
    inProgram([&] {
        makeCompanies();
        ASSERT_NE(MainForm(), nullptr);
        TfmFirmy *form = MainForm()->AddChild(TForm::Create<TfmFirmy>());
        form->show();
        QCoreApplication::processEvents();
        // The search column below the buttons must not squeeze the close button into the line above it.
        for (QPushButton *button : {form->btNovy, form->btSmazat, form->btPouzit, form->btKonec}) {
            EXPECT_GE(button->height(), button->minimumSizeHint().height()) << button->objectName().toStdString();
            EXPECT_TRUE(form->Panel3->rect().contains(button->geometry())) << button->objectName().toStdString();
        }
        EXPECT_GE(form->btTabulka->height(), form->btTabulka->minimumSizeHint().height());
    });
}

TEST_F(FirmyManagerTest, UseOpensTheSelectedCompany)
{
    inProgram([&] {
        makeCompanies();
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        select(*form, QStringLiteral("Gama"));
        form->UseClick();
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(CurrentFirma()->Id(), gama);
        EXPECT_TRUE(CurrentFirma()->KdyPouziti.isValid());
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Gama"));
        EXPECT_FALSE(form->lbSeznam->item(2)->icon().isNull());
    });
}

TEST_F(FirmyManagerTest, DeletingAsksAndRemovesOnlyThatCompany)
{
    inProgram([&] {
        makeCompanies();
        OpenFirmaById(alfa, false);
        const QString betaDir = dataDirOf(beta);
        const QString alfaDir = dataDirOf(alfa);
        const QString gamaDir = dataDirOf(gama);
        const QString foreignDir = dataDirOf(foreign);
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        select(*form, QStringLiteral("Beta"));
        messages->Answer(IDYES).Answer(IDYES);
        form->DeleteClick();
        ASSERT_EQ(messages->Asked().size(), 2u);
        EXPECT_EQ(messages->Asked().at(0).Kind, MessageKind::Question);
        EXPECT_EQ(messages->Asked().at(0).Caption, QStringLiteral("Firmy"));
        EXPECT_EQ(messages->Asked().at(0).Text, QStringLiteral("Opravdu chcete smazat Beta?"));
        EXPECT_EQ(messages->Asked().at(1).Text,
                  QStringLiteral("Firma byla zrušena.\nChcete také smazat data Beta z disku?"));
        EXPECT_FALSE(QFileInfo::exists(betaDir));
        EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gama")}));
        // The others keep their rows, their data and the open company.
        for (const QString &dir : {alfaDir, gamaDir, foreignDir})
            EXPECT_TRUE(TDbFirma::HasLedgerData(dir)) << dir.toStdString();
        EXPECT_EQ(stationOznaceni(), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gama")}));
        TBoFirmy list(&DbFirmy(), &DbFirma());
        EXPECT_EQ(list.LoadFirma(foreign)->Oznaceni, QStringLiteral("Mlýn"));
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(CurrentFirma()->Id(), alfa);
    });
}

TEST_F(FirmyManagerTest, DeletingTheOpenCompanyWarnsAndClosesItFirst)
{
    inProgram([&] {
        makeCompanies();
        OpenFirmaById(alfa, false);
        const QString alfaDir = dataDirOf(alfa);
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        ASSERT_EQ(form->GetSelectedText(), QStringLiteral("Alfa"));
        messages->Answer(IDYES).Answer(IDNO);
        form->DeleteClick();
        ASSERT_EQ(messages->Asked().size(), 2u);
        EXPECT_EQ(messages->Asked().at(0).Kind, MessageKind::Warning);
        EXPECT_EQ(messages->Asked().at(0).Text,
                  QStringLiteral("Tato firma je nyní aktivní.\nOpravdu chcete smazat Alfa?"));
        EXPECT_FALSE(IsFirmaOpen());
        EXPECT_TRUE(QFileInfo::exists(alfaDir)) << "the data were asked to stay";
        EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("Beta"), QStringLiteral("Gama")}));
    });
}

TEST_F(FirmyManagerTest, AnsweringNoDeletesNothing)
{
    inProgram([&] {
        makeCompanies();
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        select(*form, QStringLiteral("Gama"));
        messages->Answer(IDNO);
        form->DeleteClick();
        EXPECT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(rows(*form).size(), 3);
        EXPECT_TRUE(QFileInfo::exists(dataDirOf(gama)));
    });
}

// Two company rows may name one folder (the folder offered for overwriting was kept), and on the station
// that holds the shared data a shared company's local part is its shared folder: deleting a company
// there leaves what the others use.
TEST_F(FirmyManagerTest, DeletingKeepsTheFolderOfAnotherCompany)
{
    struct Row
    {
        const char *name;
        bool keeper;              // a local company in the same folder stays
        bool sharedVictim;        // the deleted company keeps its data in the shared folder
        bool otherStation;        // another station still uses the deleted company
        std::vector<int> answers; // to the manager's question, then the data question
        const char *lastQuestion;
    };
    const Row rows[] = {
        {"two local companies in one folder",
         true,
         false,
         false,
         {IDYES, IDYES},
         "Data %1 nebyla smazána, protože složku %2 používá také %3."},
        {"a shared company in a local company's folder",
         true,
         true,
         false,
         {IDYES, IDYES},
         "Data %1 nebyla smazána, protože složku %2 používá také %3."},
        {"a shared company another station still uses", false, true, true, {IDYES}, "Opravdu chcete smazat %1?"},
    };
    inProgram([&] {
        int n = 0;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            const QString folder = QStringLiteral("SPOLECNA%1").arg(++n);
            const QString keeperName = QStringLiteral("Stálá %1").arg(n);
            const QString victimName = QStringLiteral("Mizící %1").arg(n);
            if (row.keeper)
                createFirma(keeperName, folder);
            const int victim = createFirma(victimName, folder, row.sharedVictim);
            if (row.otherStation) {
                TBoFirmy list(&DbFirmy(), &DbFirma());
                const std::unique_ptr<TBoFirma> firma = list.LoadFirma(victim);
                firma->NaStanicich << QStringLiteral("JINA");
                firma->Save();
            }
            const QString victimDir = dataDirOf(victim);
            FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
            select(*form, victimName);
            const std::size_t before = messages->Asked().size();
            for (const int answer : row.answers)
                messages->Answer(answer);
            form->DeleteClick();
            EXPECT_EQ(messages->PendingAnswers(), 0u);
            EXPECT_EQ(messages->Asked().size(), before + row.answers.size() + (row.keeper ? 1 : 0));
            EXPECT_EQ(
                messages->Last().Text,
                QString::fromUtf8(row.lastQuestion).arg(victimName, QDir::toNativeSeparators(victimDir), keeperName));
            EXPECT_TRUE(TDbFirma::HasLedgerData(victimDir));
            EXPECT_EQ(stationOznaceni().contains(keeperName), row.keeper);
            EXPECT_FALSE(stationOznaceni().contains(victimName));
        }
    });
}

// The buttons by the user's rights on the companies manager and by the user's companies.
TEST_F(FirmyManagerTest, ButtonsFollowTheRights)
{
    struct Row
    {
        const char *name;
        std::vector<int> refused; // rights taken from the user on the companies manager
        bool ownsSelected;        // the selected company is in the user's list
        bool novy, smazat, pouzit;
    };
    const Row rows[] = {
        {"administrator", {}, true, true, true, true},
        {"no right to create", {frCreate}, true, false, true, true},
        {"no right to delete", {frDelete}, true, true, false, true},
        {"not all companies, the selected one is the user's", {frAccessAll}, true, true, true, true},
        {"not all companies, the selected one is not the user's", {frAccessAll}, false, true, true, false},
    };
    inProgram([&] {
        makeCompanies();
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            TBoUser &user = CurrentUser();
            for (const int right : {frCreate, frDelete, frAccessAll})
                user.SetRightState(CommonRights, CompanyManager, rsGranted, right);
            for (const int right : row.refused)
                user.SetRightState(CommonRights, CompanyManager, rsNotGranted, right);
            user.SetFirmaAccess(alfa, row.ownsSelected, nullptr);
            FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
            select(*form, QStringLiteral("Alfa"));
            EXPECT_EQ(!form->btNovy->isHidden(), row.novy);
            EXPECT_EQ(!form->btSmazat->isHidden(), row.smazat);
            EXPECT_EQ(form->btSmazat->isEnabled(), row.smazat);
            EXPECT_EQ(!form->btPouzit->isHidden(), row.pouzit);
            EXPECT_EQ(form->btPouzit->isEnabled(), row.pouzit);
        }
    });
}

TEST_F(FirmyManagerTest, SearchGoesOnFromTheTopAndCtrlLFindsTheNext)
{
    inProgram([&] {
        for (const char *name : {"Abeceda", "Kabát", "Labe", "Zahrada"})
            createFirma(QString::fromUtf8(name), QString::fromUtf8(name).toUpper());
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        form->lbSeznam->setCurrentRow(3);
        form->edVyhledat->setText(QStringLiteral("ab"));
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Abeceda"));
        form->Search(true);
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Kabát"));
        form->Search(true);
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Labe"));
        form->Search(true);
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Abeceda"));
    });
}

TEST_F(FirmyManagerTest, AnEmptyListOffersOnlyNew)
{
    inProgram([&] {
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        EXPECT_EQ(form->lbSeznam->count(), 0);
        EXPECT_TRUE(form->btNovy->isEnabled());
        EXPECT_FALSE(form->btSmazat->isEnabled());
        EXPECT_FALSE(form->btPouzit->isEnabled());
    });
}

// New runs the wizard; the company it made is listed, open and selected.
TEST_F(FirmyManagerTest, NewRunsTheWizardAndSelectsTheNewCompany)
{
    inProgram([&] {
        makeCompanies();
        // The company settings the wizard may open next belong to the ledger, which is not here.
        RegisterAgenda(QStringLiteral("TfmFirmaNastaveni"), [] {});
        const auto unregister = qScopeGuard([] { UnregisterAgenda(QStringLiteral("TfmFirmaNastaveni")); });
        FormPtr<TfmFirmy> form = TForm::Create<TfmFirmy>();
        whenModal([] {
            TfmFirmaPruvA *w = TfmFirmaPruvA::Instance();
            ASSERT_NE(w, nullptr);
            w->NextClick();
            fillNazev(*w, QStringLiteral("Delta"), QStringLiteral("J"));
            w->NextClick();
            w->NextClick();
        });
        form->NewClick();
        EXPECT_EQ(TfmFirmaPruvA::Instance(), nullptr);
        EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Delta"),
                                            QStringLiteral("Gama")}));
        EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Delta"));
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(CurrentFirma()->Oznaceni, QStringLiteral("Delta"));
        EXPECT_EQ(defaultsWritten, 1);
    });
}

} // namespace
