/*
 * Drives the chart of accounts, the query of account movements, the journal's document lookup and
 * the VAT types of a double-entry company, and checks menus, message boxes and stored rows.
 * ChartForm opens the chart window; ChartMovements adds the accounting module with three journal
 * lines, and VatTypesForm adds template tables and the window of VAT types. A derived SetUp runs
 * its base first and stops when that failed fatally. Answers to Yes/No boxes are queued in
 * messages before the command that asks, and the text, icon and buttons of the box are read back
 * afterwards.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDenik.h"
#include "ledger/forms/TfmLRozvrh.h"
#include "ledger/forms/TfmLSDph.h"

#include "data/ProgramFolders.h"
#include "data/schema/FolderBuilders.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

namespace {

// The commands that add missing accounts or VAT types take their rows from this folder, so what a
// test writes here decides what there is to add.
QString templateLedgerFolder()
{
    return JoinPath(JoinPath(GetNovaTypeDir(QStringLiteral("P")), QStringLiteral("LDATA")), QStringLiteral("S"));
}

// The chart of accounts of the open double-entry company, its template of accounts made under the program
// root.
class ChartForm : public FormsFixture
{
protected:
    // The Czech locale goes in before the base SetUp, so the main window and the chart window are
    // both created under it.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        FormsFixture::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so the failure
        // has to be checked here before the window is opened.
        if (HasFatalFailure())
            return;
        OpenLRozvrh();
        form = qobject_cast<TfmLRozvrh *>(FindLForm(QStringLiteral("TfmLRozvrh")));
        // qobject_cast gives null both when no window was found and when it is of another class,
        // so the tests can use form without checking it again.
        ASSERT_TRUE(form);
    }
    void TearDown() override
    {
        // The windows go first, still under the locale they were created with, and the
        // process-wide default is put back last.
        FormsFixture::TearDown();
        QLocale::setDefault(locale);
    }
    // Creates the template tables and one active row for each number, named after it, so 015
    // becomes "Účet 015". The connection is local and ends with the call, before a command reads
    // the folder.
    void makeTemplate(const QStringList &ucty)
    {
        TDatabase db(templateLedgerFolder());
        CreateLDataSTables(db);
        for (const QString &ucet : ucty)
            db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES (?, ?, 'A')"),
                       QVariantList{ucet, QString(QStringLiteral("Účet ") + ucet)});
    }

    TfmLRozvrh *form = nullptr;
    // Initialised when the fixture object is constructed, which is before SetUp changes the
    // default, so it holds the locale that TearDown must restore.
    const QLocale locale;
};

TEST_F(ChartForm, TheFunctionsInTheirOrderWithTheirHints)
{
    QStringList captions, hints;
    for (QAction *action : form->SubMenu(QStringLiteral("miFunkce"))->actions()) {
        captions << action->text();
        hints << action->statusTip();
    }
    // The whole list is compared, so order and number of the actions count as well as the texts.
    // The ampersand of a keyboard mnemonic is part of QAction::text(), and a separator would show
    // up as an empty caption.
    const QStringList expected{QStringLiteral("&Pohyby účtu"),
                               QStringLiteral("&Souvztažnosti účtu"),
                               QStringLiteral("&Nastavit sledované období"),
                               QStringLiteral("&Globální přeúčtování"),
                               QStringLiteral("Doplnit nové účty dle osnovy pro rok 2002"),
                               QStringLiteral("Doplnit nové účty dle osnovy pro rok 2003"),
                               QStringLiteral("&Doplnit nové účty dle osnovy pro rok 2004"),
                               QStringLiteral("&Doplnit nové účty dle osnovy pro rok 2005")};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(form->miSouvztaznosti->statusTip(), QStringLiteral("Seznam možných souvztažností"));
    EXPECT_EQ(form->miDoplnit2004->statusTip(),
              QStringLiteral("Doplní účty nově zavedené účtovou osnovou pro rok 2004"));
}

// Runs the same command twice on one template. The first run adds 015 and 075 and says so; the
// second finds both in the chart and reports that there was nothing to add.
TEST_F(ChartForm, TheRecommendedAccountsOfAYearSayWhetherAnyWasAdded)
{
    makeTemplate({QStringLiteral("015"), QStringLiteral("075")});
    form->DoplnitUctyOsnovy(2003);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Účtový rozvrh"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Do účtového rozvrhu byly doplněny nové doporučené účty pro rok 2003."));
    form->DoplnitUctyOsnovy(2003);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Účtový rozvrh již obsahuje nové doporučené účty pro rok 2003."));
    // The messages alone would not prove a stored row, so the account is also looked up in the
    // chart's own table.
    EXPECT_TRUE(dm->taRozvrh->Locate(QStringLiteral("Ucet"), QStringLiteral("075")));
}

// The steps build on each other and cannot be reordered. The first row adds 043 from the template;
// the second then has nothing to add but finds the old account 454; the last part deletes 043, so
// that an addition and an old account meet in one run.
TEST_F(ChartForm, The2002AccountsAskAboutTheAccountsOf2001)
{
    makeTemplate({QStringLiteral("043")});
    struct Row
    {
        const char *name;
        const char *oldUcet; // an account of the chart valid for 2001, added before the command
        int icon;
        // Only the beginning of the text is compared, since the box may go on after it.
        const char *start;
        // True when the box offers Yes and No, which also means that an answer must be queued for
        // it.
        bool asked;
    } rows[] = {
        {"added, no old accounts", nullptr, MB_ICONINFORMATION,
         "Do účtového rozvrhu byly doplněny nově zavedené účty z účtové osnovy pro rok 2002.", false},
        {"nothing added, an old account", "454", MB_ICONINFORMATION,
         "Účtový rozvrh již obsahuje všechny nové účty z účtové osnovy pro rok 2002.\r\nÚčtový rozvrh obsahuje účty z "
         "účtové osnovy platné pro rok 2001",
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.oldUcet)
            storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QString::fromLatin1(row.oldUcet)}});
        // The box is answered while the command is still running, so the answer has to be queued
        // before the call.
        if (row.asked)
            messages->Answer(IDNO);
        form->DoplnitUctyOsnovy(2002);
        const MessageRequest &box = messages->Last();
        EXPECT_TRUE(box.Text.startsWith(QString::fromUtf8(row.start))) << box.Text.toStdString();
        // Flags holds the icon and the buttons in one number; each mask cuts out one part so that
        // they can be compared separately.
        EXPECT_EQ(box.Flags & MB_ICONMASK, row.icon);
        EXPECT_EQ(box.Flags & MB_TYPEMASK, row.asked ? MB_YESNO : MB_OK);
    }
    // Added and old accounts: a question.
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '043'"));
    // 043 has just been deleted and 454 is still in the chart, so this run both adds an account
    // and meets an old one. The icon changes from information to question.
    messages->Answer(IDNO);
    form->DoplnitUctyOsnovy(2002);
    EXPECT_EQ(messages->Last().Flags & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral("\r\n\r\nChcete zobrazit nápovědu s podrobnějšími "
                                                              "informacemi?")));
}

TEST_F(ChartForm, StatusPanelShowsTheTrackedPeriod)
{
    // Dates in the workstation's short format.
    const auto d = [](const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); };
    const QDate from(2026, 1, 1), to(2026, 3, 31);
    struct Row
    {
        const char *name;
        // A null date leaves that end of the period open.
        QDate from, to;
        QString text;
    } rows[] = {
        {"unlimited", {}, {}, QStringLiteral("za neomezené období")},
        {"from only", from, {}, QStringLiteral("od ") + d(from)},
        {"both", from, to, QStringLiteral("za ") + d(from) + QStringLiteral(" - ") + d(to)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setFirmaDate(QStringLiteral("SledovaneObdobiOd"), row.from);
        setFirmaDate(QStringLiteral("SledovaneObdobiDo"), row.to);
        // The dates are written straight to the company's record, so the window is told by hand to
        // read them again.
        form->OnFirmaSettingsChanged();
        EXPECT_EQ(form->StatusBar1->PanelText(2), row.text);
    }
    Qt::CursorShape cursor = Qt::ArrowCursor;
    EXPECT_EQ(form->StatusBar1->OnPanelHint(2, cursor),
              QStringLiteral("Sledované období - můžete změnit nyní poklepáním myší (nebo v Nastavení firmy Ctrl+E)"));
}

// Movements of accounts over journal lines of two documents and one of another account.
class ChartMovements : public ChartForm
{
protected:
    // Adds the accounting module to the open company and writes its journal lines directly by SQL,
    // without documents behind them.
    void SetUp() override
    {
        ChartForm::SetUp();
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        // The program-wide module gets a bare pointer while dmC keeps the ownership, which is why
        // TearDown withdraws the pointer before it frees the module.
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // PZ0002 of 5 March is stored before PZ0001 of 2 March on purpose: a list in date order
        // then cannot come from the order of insertion.
        const struct
        {
            const char *rada, *cislo, *datum, *md, *d;
        } lines[] = {{"PZ", "0002", "2026-03-05", "311002", "602000"},
                     {"PZ", "0001", "2026-03-02", "311001", "602000"},
                     {"ID", "0001", "2026-03-04", "521000", "331000"}};
        int poradi = 0;
        for (const auto &l : lines)
            dmC->dbS()->ExecSQL(
                QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                               "KdyUcPripad, UcetMD, UcetD, Celkem) VALUES (?, ?, 0, ?, ?, ?, ?, ?, 100)"),
                QVariantList{QString::fromLatin1(l.rada), QString::fromLatin1(l.cislo), poradi++,
                             QString(QString::fromLatin1(l.rada) + QString::fromLatin1(l.cislo)),
                             QString::fromLatin1(l.datum), QString::fromLatin1(l.md), QString::fromLatin1(l.d)});
    }
    void TearDown() override
    {
        // The journal window works on the tables of dmC and must go before it. Deleting a null
        // pointer does nothing, so tests that never opened the journal pass through here too.
        delete FindLForm(QStringLiteral("TfmCDenik"));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        ChartForm::TearDown();
    }
    // Returns the documents of an account's movements in the order the query gives them. A number
    // of three characters is treated as synthetic and gathers its analytic accounts, so 311 takes
    // in 311001 and 311002, while 311002 is matched alone.
    QStringList movements(const QString &ucet)
    {
        TQuery q(dmC->dbS());
        q.SetSQL(PohybyUctuSql(GetSqlTableName(*dmC->taDenik), ucet.size() == 3));
        q.ParamByName(QStringLiteral("Ucet")) = ucet;
        q.Open();
        QStringList docs;
        for (; !q.Eof(); q.Next())
            docs << q.FieldByName(QStringLiteral("Doklad"))->AsString();
        return docs;
    }

    std::unique_ptr<TdmC> dmC;
};

// The account 331 finds ID0001 although the line stores 331000, and only on its credit side.
// 602000 is an analytic account used by both PZ documents, which come back as 2 March, then 5
// March.
TEST_F(ChartMovements, ASyntheticAccountListsTheLinesOfItsAnalyticAccountsInDateOrder)
{
    struct Row
    {
        const char *name, *ucet;
        QStringList docs;
    } rows[] = {
        {"synthetic 311", "311", {QStringLiteral("PZ0001"), QStringLiteral("PZ0002")}},
        {"analytic 311002 alone", "311002", {QStringLiteral("PZ0002")}},
        {"the other side counts too", "331", {QStringLiteral("ID0001")}},
        {"602 on both documents", "602000", {QStringLiteral("PZ0001"), QStringLiteral("PZ0002")}},
        {"no lines", "211", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(movements(QString::fromLatin1(row.ucet)), row.docs);
    }
}

TEST_F(ChartMovements, APickedDocumentHiddenByTheJournalsSeriesIsFoundUnderAllSeries)
{
    // The numbers given to the series lie one past the highest document stored for each of them in
    // SetUp.
    addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0003"));
    addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0002"));
    dmC->taDenik->Refresh();
    OpenCDenik();
    auto *journal = qobject_cast<TfmCDenik *>(FindLForm(QStringLiteral("TfmCDenik")));
    ASSERT_TRUE(journal);
    // Every node is visited without a break, so if several texts begin with ID the last of them
    // stays selected.
    for (QTreeWidgetItem *node : journal->twNavig->AllNodes())
        if (node->text(0).startsWith(QStringLiteral("ID")))
            journal->twNavig->setCurrentItem(node);
    // Makes sure that the selected series really hides PZ0002; otherwise the lookup below would
    // succeed without having to leave the series.
    ASSERT_FALSE(dmC->taDenik->Locate(QStringLiteral("Doklad"), QStringLiteral("PZ0002")))
        << "the journal shows only the series ID";
    // On success the journal's table stands on the document found; a number that no line carries
    // gives false.
    EXPECT_TRUE(ShowDokladDeniku(QStringLiteral("PZ0002")));
    EXPECT_EQ(dmC->taDenik->FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PZ0002"));
    EXPECT_FALSE(ShowDokladDeniku(QStringLiteral("XX0001")));
}

// Prepares a company template with the single VAT type U and opens the window of VAT types over a
// company that has none yet.
class VatTypesForm : public ChartForm
{
protected:
    void SetUp() override
    {
        ChartForm::SetUp();
        if (HasFatalFailure())
            return;
        TDatabase db(templateLedgerFolder());
        CreateLDataSTables(db);
        db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni) VALUES ('U', 'Tuzemsko', 'U')"));
        // the common template, whose record groups the update of the VAT types brings along
        TDatabase common(JoinPath(JoinPath(GetNovaSpolecneDir(), QStringLiteral("LDATA")), QStringLiteral("S")));
        CreateLDataSTables(common);
        OpenLSDph();
        sdph = qobject_cast<TfmLSDph *>(FindLForm(QStringLiteral("TfmLSDph")));
        ASSERT_TRUE(sdph);
    }
    // Counts in the database itself, so the position or filter of the window's dataset has no
    // influence.
    int types() { return dm->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LSDPH")).toInt(); }
    TfmLSDph *sdph = nullptr;
};

TEST_F(VatTypesForm, TheTemplateTypesComeOnlyAfterYes)
{
    messages->Answer(IDNO);
    sdph->DoplnitTypy();
    // The question is still the last message after No, so the command ended without reporting
    // anything, and the count stays at 0.
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Chcete doplnit typy DPH potřebné pro zpracování DPH po 1.4.2004."));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Typy DPH"));
    EXPECT_EQ(types(), 0);
    messages->Answer(IDYES);
    sdph->DoplnitTypy();
    EXPECT_EQ(types(), 1);
    EXPECT_TRUE(messages->Last().Text.startsWith(
        QStringLiteral("Do seznamu byly doplněny chybějící údaje a záznamy pro zpracování DPH po 1.4.2004.")));
    EXPECT_TRUE(dm->taSDph->Locate(QStringLiteral("TypDPH"), QStringLiteral("U")));
}

} // namespace
