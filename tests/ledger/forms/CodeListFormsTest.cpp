/*
 * Opens the code lists of the ledger by their class names in a started program and checks
 * captions, editing and closing. inCompany runs the whole program once, creates and opens a
 * company of the wanted kind, and calls the test's body with its ledger module before the message
 * loop. Inside the body, form finds the open window of a class or gives null. Closing a window
 * takes effect only when events are processed, so ProcessMessages stands between an action and the
 * check of its result.
 */
#include "ledger/forms/CodeListForms.h"
#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"
#include "ledger/forms/TfmCodeList.h"
#include "ledger/forms/TfmGKalendar.h"
#include "ledger/forms/TfmLDoklRady.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program on a temporary root with the ledger registered and one company open; the body runs
// inside the started program.
class CodeListFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        RegisterLedger();
        // Stands in for the window that lists discrepancies and returns a default answer at once,
        // so no run waits for a user.
        TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
            shownRows = model.rowCount();
            return TNesrovnalostiAnswer{};
        };
        TNesrovnalostiServices::FocusField = [](TField &) {};
    }
    // The replacement for the window service captures this fixture, so it must be taken out before
    // the object is destroyed.
    void TearDown() override
    {
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
        UnregisterLedger();
    }

    // The kind of organisation selects the books: P is double entry, J single entry and H a
    // household. A test may call this several times; each call starts the program again on the
    // same root and creates one more company.
    void inCompany(const std::function<void(TdmL &)> &body, const QString &typOrganizace = QStringLiteral("P"))
    {
        TStartUpHooks hooks;
        // The hook returns a bool, so it can use only EXPECT checks; the fatal ones contain a
        // plain return. The body returns nothing and may use both.
        hooks.BeforeMessageLoop = [&] {
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            const int id =
                list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                 QStringLiteral("PEKARNA"), typOrganizace, QDate(2026, 1, 1), false, false, error);
            EXPECT_GT(id, 0) << error.toStdString();
            EXPECT_TRUE(TryOpenFirmaById(id, error, false)) << error.toStdString();
            // The slot holds the module under a general type. The cast gives null if the ledger
            // was not attached, and the body is then skipped while the company is still closed.
            auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
            EXPECT_NE(dm, nullptr);
            if (dm)
                body(*dm);
            CloseFirma();
            return false;
        };
        ASSERT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    }

    // Looks a window up without bringing it forward, so that a check does not change which window
    // is active. The result is null when the window is not open or is no TfmCodeList.
    static TfmCodeList *form(const QString &className)
    {
        bool activated = false;
        bool known = false;
        return dynamic_cast<TfmCodeList *>(GetAgendaForm(className, activated, false, known));
    }

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages messages;
    int shownRows = -1;
};

struct FormRow
{
    // Serves both as the name under which the window is registered and as the class name the
    // opened object must report.
    const char *className;
    const char *caption;
};

// Takes each list through its whole life: registered, opened, opened again as the same object,
// found by a lower-case name, closed and no longer found. A list left open would not disturb the
// next row, as each lookup is by class.
TEST_F(CodeListFormsTest, EveryListOpensFromTheMenuOnce)
{
    const FormRow rows[] = {
        {"TfmLStred", "Střediska"},     {"TfmLVykony", "Výkony"},           {"TfmLZakazky", "Zakázky"},
        {"TfmLTexty", "Texty"},         {"TfmLDoklRady", "Dokladové řady"}, {"TfmGObce", "Obce"},
        {"TfmGBanky", "Banky"},         {"TfmGPravFrm", "Právní formy"},    {"TfmGFinUrad", "Finanční úřady"},
        {"TfmGSouvz", "Souvztažnosti"}, {"TfmGKalendar", "Kalendář"},
    };
    inCompany([&](TdmL &) {
        for (const FormRow &row : rows) {
            SCOPED_TRACE(row.className);
            const QString className = QString::fromLatin1(row.className);
            EXPECT_TRUE(IsAgendaRegistered(className));
            EXPECT_NO_THROW(OpenAgenda(className));
            ProcessMessages();
            TfmCodeList *opened = form(className);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(row.caption));
            EXPECT_EQ(QString::fromLatin1(opened->metaObject()->className()), className)
                << "the program reopens windows by their class names";
            EXPECT_NO_THROW(OpenAgenda(className));
            EXPECT_EQ(form(className), opened) << "a second opening brings the same window forward";
            // Both are results of the call: known tells that the class name is registered and
            // activated that the window was brought forward, which the third argument asks for
            // here.
            bool activated = false;
            bool known = false;
            EXPECT_EQ(GetAgendaForm(className.toLower(), activated, true, known), opened);
            EXPECT_TRUE(known && activated) << "the class name is compared ignoring case";
            opened->Close();
            // The window can still be found until its closing has been processed, so the check for
            // null comes after the events.
            ProcessMessages();
            EXPECT_EQ(form(className), nullptr);
        }
    });
}

// The same three classes carry other captions in a household: Střediska becomes Místa, Výkony
// becomes Činnosti and Zakázky becomes Osoby.
TEST_F(CodeListFormsTest, HouseholdNamesTheLists)
{
    inCompany(
        [&](TdmL &) {
            for (const auto &[className, caption] :
                 {std::pair{"TfmLStred", "Místa"}, std::pair{"TfmLVykony", "Činnosti"},
                  std::pair{"TfmLZakazky", "Osoby"}}) {
                SCOPED_TRACE(className);
                ASSERT_NO_THROW(OpenAgenda(QString::fromLatin1(className)));
                EXPECT_EQ(form(QString::fromLatin1(className))->windowTitle(), QString::fromUtf8(caption));
                form(QString::fromLatin1(className))->Close();
                ProcessMessages();
            }
        },
        QStringLiteral("H"));
}

// The journal columns by the kind of books: named for it, and no list at all in double entry.
struct ColumnsRow
{
    const char *name;
    const char *typOrganizace;
    const char *caption; // none: the window closes at once
};

TEST_F(CodeListFormsTest, TheColumnListFollowsTheKindOfBooks)
{
    const ColumnsRow rows[] = {
        {"single entry", "J", "Sloupce peněžního deníku"},
        {"household", "H", "Skupiny příjmů a výdajů"},
        {"double entry", "P", nullptr},
    };
    const QString className = QStringLiteral("TfmLSloupce");
    for (const ColumnsRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row runs the program from start to end with its own company, so nothing stays open
        // from the row before.
        inCompany(
            [&](TdmL &) {
                ASSERT_NO_THROW(OpenAgenda(className));
                // the window is made, then it closes itself
                ProcessMessages();
                ProcessMessages();
                TfmCodeList *opened = form(className);
                // A null caption marks the books for which the window must be gone. The return
                // leaves only this body, and the loop goes on with the next row.
                if (!row.caption) {
                    EXPECT_EQ(opened, nullptr) << "double-entry books keep no columns";
                    return;
                }
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(row.caption));
                EXPECT_EQ(QString::fromLatin1(opened->metaObject()->className()), className);
                QStringList columns;
                // Collects the field names in the order of the grid, so a moved column fails the
                // comparison as well as a missing one.
                for (int i = 0; i < opened->FDBGrid1->Columns().Count(); ++i)
                    columns << opened->FDBGrid1->Columns().Items(i).FieldName;
                EXPECT_EQ(columns,
                          (QStringList{"Sloupec", "Nazev", "Typ", "CaNazevTypu", "Obrat", "Rozpocet", "CaRozdil"}));
                opened->Close();
                ProcessMessages();
            },
            QString::fromLatin1(row.typOrganizace));
    }
}

// An open column list goes when the company that opens is one of double entry.
TEST_F(CodeListFormsTest, TheColumnListClosesWhenDoubleEntryBooksOpen)
{
    // Starts with single-entry books, for which the list stays open, and then opens a double-entry
    // company over them without closing the first by hand.
    inCompany(
        [&](TdmL &) {
            const QString className = QStringLiteral("TfmLSloupce");
            ASSERT_NO_THROW(OpenAgenda(className));
            ProcessMessages();
            // The check at the end would mean nothing if the list had not been open at this point.
            ASSERT_NE(form(className), nullptr);
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            const int id =
                list.CreateFirma(QStringLiteral("Sklad"), QStringLiteral("Sklad s.r.o."), true, QStringLiteral("SKLAD"),
                                 QStringLiteral("P"), QDate(2026, 1, 1), false, false, error);
            ASSERT_GT(id, 0) << error.toStdString();
            ASSERT_TRUE(TryOpenFirmaById(id, error, false)) << error.toStdString();
            ProcessMessages();
            EXPECT_EQ(form(className), nullptr);
        },
        QStringLiteral("J"));
}

TEST_F(CodeListFormsTest, CostCentreIsAddedThroughTheWindow)
{
    inCompany([&](TdmL &dm) {
        ASSERT_NO_THROW(OpenAgenda(QStringLiteral("TfmLStred")));
        TfmCodeList *stred = form(QStringLiteral("TfmLStred"));
        ASSERT_NE(stred, nullptr);
        stred->CmdNew();
        // The values are typed into the editors and never set on the fields, so the test also
        // covers the way from an edit to the record.
        QTest::keyClicks(stred->Edit(QStringLiteral("Stredisko")), QStringLiteral("DIL"));
        QTest::keyClicks(stred->Edit(QStringLiteral("Nazev")), QStringLiteral("Sklad"));
        // Queued before the save, so that a question raised while the record is being posted gets
        // Yes.
        messages.Answer(IDYES);
        stred->CmdPostAndRefresh();
        // Browse state shows that the record was really posted; a refused one would leave the
        // table in insert state.
        EXPECT_EQ(dm.taStred->State(), dsBrowse);
        EXPECT_TRUE(dm.taStred->Locate(QStringLiteral("Stredisko"), QStringLiteral("DIL")));
        EXPECT_EQ(dm.taStred->FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Sklad"));
        stred->Close();
        ProcessMessages();
    });
}

// The type can be edited for the agenda PF, where the default is F, and not for the agenda P. Both
// cases are tried on one new record, which is cancelled at the end and never reaches the table.
TEST_F(CodeListFormsTest, SeriesTypeEditFollowsTheAgenda)
{
    inCompany([&](TdmL &dm) {
        ASSERT_NO_THROW(OpenAgenda(QStringLiteral("TfmLDoklRady")));
        auto *rady = dynamic_cast<TfmLDoklRady *>(form(QStringLiteral("TfmLDoklRady")));
        ASSERT_NE(rady, nullptr);
        TFTable &t = *dm.taDoklRady;
        t.Append();
        t.FieldByName(QStringLiteral("Agenda"))->SetAsString(QStringLiteral("PF"));
        // No events are processed after the agenda changes, so the editor has to follow the field
        // at once.
        EXPECT_TRUE(rady->Edit(QStringLiteral("TypDokladu"))->isEnabled());
        rady->Edit(QStringLiteral("TypDokladu"))->DoDefaultDBValue(t.FieldByName(QStringLiteral("TypDokladu")));
        EXPECT_EQ(t.FieldByName(QStringLiteral("TypDokladu"))->AsString(), QStringLiteral("F"))
            << "the default-value key proposes the invoice type";
        t.FieldByName(QStringLiteral("Agenda"))->SetAsString(QStringLiteral("P"));
        EXPECT_FALSE(rady->Edit(QStringLiteral("TypDokladu"))->isEnabled());
        t.Cancel();
        rady->Close();
        ProcessMessages();
    });
}

TEST_F(CodeListFormsTest, CalendarFillsTheNextYear)
{
    inCompany([&](TdmL &) {
        ASSERT_NO_THROW(OpenAgenda(QStringLiteral("TfmGKalendar")));
        auto *kalendar = dynamic_cast<TfmGKalendar *>(form(QStringLiteral("TfmGKalendar")));
        ASSERT_NE(kalendar, nullptr);
        const int year = QDate::currentDate().year();
        TFTable &k = *dmG().taKalendar;
        // The calendar may already hold rows, so the texts of the menu are checked only when it
        // starts empty. In 2026 an empty calendar offers 2026; once that is filled, 31 December
        // 2026 exists and the menu offers 2027.
        const bool empty = k.IsEmpty();
        if (empty)
            EXPECT_EQ(kalendar->miNovyRok->text(), QStringLiteral("Do&plnit záznamy pro rok %1").arg(year));
        kalendar->FillNextYear();
        if (empty) {
            EXPECT_TRUE(k.Locate(QStringLiteral("Datum"), QDate(year, 12, 31)));
            EXPECT_EQ(kalendar->miNovyRok->text(), QStringLiteral("Do&plnit záznamy pro rok %1").arg(year + 1));
        }
        // Holds in both cases and also moves the table to the end of the year, so that the jump to
        // today below has to come from the lookup.
        ASSERT_TRUE(k.Locate(QStringLiteral("Datum"), QDate(year, 12, 31)));
        kalendar->LocateLookupValue(QStringLiteral("Datum"), QVariant());
        EXPECT_EQ(k.FieldByName(QStringLiteral("Datum"))->AsDateTime().date(), QDate::currentDate())
            << "a choice from an empty date starts at today";
        kalendar->GoToday();
        EXPECT_EQ(kalendar->PSCCalendarPro1->selectedDate(), QDate::currentDate());
        // a holiday row is green, a weekend row grey, a working day keeps the grid's colour
        const auto colorOf = [&](const QDate &date) {
            EXPECT_TRUE(k.Locate(QStringLiteral("Datum"), date));
            ProcessMessages();
            TCellColors colors;
            colors.Background = Qt::white;
            bool highlighted = false;
            kalendar->FDBGrid1->OnCalcCellColor(*kalendar->FDBGrid1, 0, kalendar->FDBGrid1->currentIndex().row(),
                                                QStyle::State_None, highlighted, false, colors);
            return colors.Background;
        };
        // The date can fall on a weekend in some years; green is expected then too, so the holiday
        // takes precedence over the weekend.
        const QDate christmas(year, 12, 25);
        // The search from 1 December ends by the 7th at the latest, well clear of the Christmas
        // holidays. For 2026 it gives Saturday the 5th, and the working day below is Tuesday the
        // 1st.
        QDate saturday = QDate(year, 12, 1);
        while (saturday.dayOfWeek() != Qt::Saturday)
            saturday = saturday.addDays(1);
        QDate working = QDate(year, 12, 1);
        while (working.dayOfWeek() != Qt::Tuesday)
            working = working.addDays(1);
        EXPECT_EQ(colorOf(christmas), QColor(0xC0, 0xDC, 0xC0));
        EXPECT_EQ(colorOf(saturday), QColor(0xF0, 0xF0, 0xF0));
        EXPECT_EQ(colorOf(working), QColor(Qt::white));
        kalendar->Close();
        ProcessMessages();
    });
}

} // namespace
