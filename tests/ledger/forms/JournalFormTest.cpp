#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/DenikTableRules.h"
#include "ledger/DocumentTable.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDenik.h"
#include "ledger/forms/TfmCPZ.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/StoreEvents.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The journal form of a double-entry company whose receivable PZ0001 of 1000 is posted.
class JournalForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0002"));
        for (const char *ucet : {"311000", "602000"})
            storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                                                 {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                                 {QStringLiteral("PocetAU"), 0}});
        {
            TFTable &pz = *dmC->taPZ;
            TStoreEvents events(pz);
            events.DetachAll();
            pz.Append();
            for (const auto &[name, value] :
                 std::initializer_list<std::pair<const char *, QVariant>>{{"DokladS", QStringLiteral("PZ0001")},
                                                                          {"DoklSRada", QStringLiteral("PZ")},
                                                                          {"DoklSCislo", QStringLiteral("0001")},
                                                                          {"Agenda", QStringLiteral("PZ")},
                                                                          {"Celkem", 1000.0},
                                                                          {"CelkemVlastni", 1000.0}})
                pz.FieldByName(QString::fromLatin1(name))->SetValue(value);
            pz.Post();
            events.AttachAll();
        }
        TPostingEngine engine(*dmC->dbS(), LoadPostingSettings(*dmC->dbS()));
        TPostToDenikArgs a;
        a.Key = {QStringLiteral("PZ"), QStringLiteral("0001"), 0};
        a.OldKey = a.Key;
        a.KdyUcPripad = QDate(2026, 3, 2);
        a.Agenda = QStringLiteral("PZ");
        a.Doklad = QStringLiteral("PZ0001");
        a.DoklSRada = QStringLiteral("PZ");
        a.DoklSCislo = QStringLiteral("0001");
        a.SmerPlatby = QStringLiteral("P");
        a.Castka = 1000;
        a.UcetMD = QStringLiteral("311000");
        a.UcetD = QStringLiteral("602000");
        ASSERT_EQ(engine.PostToDenik(a), TPostResult::Posted);
        dmC->taDenik->Refresh();
        OpenCDenik();
        form = qobject_cast<TfmCDenik *>(FindLForm(QStringLiteral("TfmCDenik")));
        ASSERT_TRUE(form);
    }
    void TearDown() override
    {
        for (const char *name : {"TfmCDenik", "TfmCPZ"})
            delete FindLForm(QString::fromLatin1(name));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TFTable &t() { return *dmC->taDenik; }
    QString str(const char *name) { return t().FieldByName(QString::fromLatin1(name))->AsString(); }

    std::unique_ptr<TdmC> dmC;
    TfmCDenik *form = nullptr;
};

TEST_F(JournalForm, ShowsTheJournalUnderThePostingAgendasSeries)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Účetní deník"));
    QStringList nodes;
    for (QTreeWidgetItem *node : form->twNavig->AllNodes())
        nodes << node->text(0).left(2);
    EXPECT_TRUE(nodes.contains(QStringLiteral("PZ")));
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
}

TEST_F(JournalForm, ANewLineBecomesAnAllocationLineOfTheCurrentDocument)
{
    messages->Answer(IDYES);
    EXPECT_THROW(t().Append(), EAbort);
    EXPECT_EQ(t().State(), dsBrowse);
    QCoreApplication::processEvents(); // the allocation line starts after the refused insert
    ASSERT_EQ(t().State(), dsInsert);
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
    EXPECT_EQ(str("Agenda"), QStringLiteral("PZ"));
    EXPECT_EQ(t().FieldByName(QStringLiteral("Poradi"))->AsInteger(), 1);
    EXPECT_EQ(t().FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date(), QDate(2026, 3, 2));

    // A second allocation while this one is unsaved is refused.
    form->Rozuctovat();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam není uložen. Před rozúčtováním dokladu nejprve uložte "
                                                    "změny v rozpracovaném záznamu."));
    t().Cancel();
}

TEST_F(JournalForm, TheSourceDocumentOpensInItsAgenda)
{
    form->OpenPrvotniDoklad();
    auto *pzForm = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
    ASSERT_TRUE(pzForm);
    EXPECT_EQ(dmC->taPZ->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0001"));

    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Agenda = NULL"));
    t().Refresh();
    form->OpenPrvotniDoklad();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam byl pořízen přímo do deníku, nemá odpovídající záznam v "
                                                    "prvotní evidenci"));
}

TEST_F(JournalForm, TheBalancesOfTheLinesAccountsAtItsDate)
{
    form->ShowZustatekUctu();
    const QLocale locale;
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Zůstatek na účtech k 2.3.2026:\r\n\r\n311000 ... %1\r\n602000 ... %2")
                  .arg(locale.toString(1000.0, 'f', 2).rightJustified(9),
                       locale.toString(-1000.0, 'f', 2).rightJustified(9)));
}

TEST_F(JournalForm, TheJumpFindsADocumentsLinesOrSaysWhy)
{
    ShowDokladVDeniku(QStringLiteral("Pohledávky a závazky"), QStringLiteral("PZ"), QStringLiteral("0001"), 0);
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
    ShowDokladVDeniku(QStringLiteral("Pohledávky a závazky"), QStringLiteral("PZ"), QStringLiteral("0009"), 0);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("V deníku není odpovídající záznam zaúčtování dokladu PZ0009, nebo "
                                                    "je v deníku rozpracovaný a neuložený záznam."));
}

} // namespace

struct ShadeRow
{
    const char *name;
    const char *rada, *cislo;
    int poradi;
    bool doubleEntry, shaded;
};

const ShadeRow kShades[] = {
    {"double entry: a number ending in 1 is shaded", "FV", "11", 0, true, true},
    {"double entry: 10 is not", "FV", "10", 0, true, false},
    {"double entry: 12 is not, whatever its line", "FV", "12", 3, true, false},
    {"double entry: an odd number shades every line of its document", "PZ", "0003", 2, true, true},
    {"single entry: the first line of a document", "P", "0002", 0, false, true},
    {"single entry: an allocation line is not", "P", "0001", 1, false, false},
    {"no number: never", "FV", "", 0, true, false},
    {"no series: never", "", "11", 0, true, false},
};

TEST(JournalShading, DocumentsAlternateInDoubleEntryAndFirstLinesInSingleEntry)
{
    for (const ShadeRow &row : kShades) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsDenikRowShaded(QString::fromLatin1(row.rada), QString::fromLatin1(row.cislo), row.poradi,
                                   row.doubleEntry),
                  row.shaded);
    }
}

TEST_F(JournalForm, TheRememberedDateAndSeriesComeBackFromTheSettings)
{
    const QString file = dir.path() + QStringLiteral("/journal.ini");
    const QString section = form->GetIniSection();
    {
        TExIniFile ini(file);
        ini.WriteString(section, QStringLiteral("Datum"), QStringLiteral("05.04.2026"));
        ini.WriteInteger(section, QStringLiteral("SelectedRada"), 99); // beyond the last node
        form->LoadFromIni(ini);
    }
    const QList<QTreeWidgetItem *> nodes = form->twNavig->AllNodes();
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_EQ(form->twNavig->currentItem(), nodes.last());

    form->twNavig->setCurrentItem(nodes.first());
    TExIniFile saved(dir.path() + QStringLiteral("/saved.ini"));
    form->SaveToIni(saved);
    EXPECT_EQ(saved.ReadString(section, QStringLiteral("Datum"), QString()), QStringLiteral("05.04.2026"));
    EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("SelectedRada"), -1), 0);
}

// The journal outlives its window: a series chosen in a closed window leaves no navigator behind, and a
// window opened again can choose another.
TEST_F(JournalForm, AClosedWindowLeavesTheJournalFreeOfItsNavigator)
{
    const QList<QTreeWidgetItem *> nodes = form->twNavig->AllNodes();
    ASSERT_EQ(nodes.size(), 2); // Vše and PZ
    form->twNavig->setCurrentItem(nodes.last());
    EXPECT_NE(t().MasterSource(), nullptr);
    delete form;
    EXPECT_EQ(t().MasterSource(), nullptr);

    OpenCDenik();
    form = qobject_cast<TfmCDenik *>(FindLForm(QStringLiteral("TfmCDenik")));
    ASSERT_TRUE(form);
    form->twNavig->setCurrentItem(form->twNavig->AllNodes().first());
    form->twNavig->setCurrentItem(form->twNavig->AllNodes().last());
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
}
