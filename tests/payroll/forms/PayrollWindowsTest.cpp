#include "tests/support/PayrollProgram.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/WhenShown.h"

#include "payroll/DataModM.h"
#include "payroll/PlanKalFill.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/forms/PayrollCodeListWindows.h"
#include "payroll/forms/PayrollDetailForm.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/PayrollLinks.h"
#include "payroll/forms/PayrollTemplateFill.h"
#include "payroll/forms/TfmMMzdy.h"
#include "payroll/forms/TfmMZamest.h"
#include "payroll/forms/ZamestMassCommands.h"

#include "reports/framework/ReportsIni.h"

#include "ledger/DataModL.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "app/dialogs/TfmAskValue.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

namespace {

using PayrollWindows = PayrollProgram;

// The addresses the desktop was asked to open while it lives.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> Urls;

public Q_SLOTS:
    void open(const QUrl &url) { Urls << url; }
};

const struct
{
    const char *ClassName;
    bool (*Open)();
    const char *Caption;
} kOpeners[] = {
    {"TfmMZamest", OpenFormMZamest, "Personalistika"},
    {"TfmMMzdy", OpenFormMMzdy, "Měsíční mzdy"},
    {"TfmMDoch", OpenFormMDoch, "Docházka"},
    {"TfmMPojist", OpenFormMPojist, "Pojištovny"},
    {"TfmMOdvody", OpenFormMOdvody, "Kategorie pracovníků"},
    {"TfmMSkladby", OpenFormMSkladby, "Skladby mzdy"},
    {"TfmMPrace", OpenFormMPrace, "Číselník prací"},
    {"TfmMStav", OpenFormMStav, "Rodinné stavy"},
    {"TfmMPracov", OpenFormMPracov, "Pracoviště"},
    {"TfmMFunkce", OpenFormMFunkce, "Funkce"},
    {"TfmMVzdel", OpenFormMVzdel, "Číselník vzdělání"},
    {"TfmMTridy", OpenFormMTridy, "Platové tarifní třídy"},
    {"TfmMPlankal", OpenFormMPlankal, "Plánovací kalendář"},
    {"TfmMPlatidl", OpenFormMPlatidl, "Platidla"},
    {"TfmMPrumVydelek", OpenFormMPrumVydelek, "Zpracování průměrného výdělku"},
    {"TfmMPrumNem", OpenFormMPrumNem, "Zpracování průměrů pro nemocenské dávky"},
    {"TfmMZakPoj", OpenFormMZakPoj, "Zpracování výpočtu zákonného pojištění"},
};

int windowsOfClass(const char *className)
{
    int count = 0;
    for (TfmAbs *form : MainForm()->ScreenForms())
        if (QLatin1String(form->metaObject()->className()) == QLatin1String(className))
            ++count;
    return count;
}

QVariant pwValue(TdmM &dm, const QString &sql, const QVariantList &params = {})
{
    return dm.dbS()->SelectValue(sql, params);
}

int pwCount(TdmM &dm, TFTable &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
{
    return pwValue(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(GetSqlTableName(table), where), params)
        .toInt();
}

} // namespace

// Each opener makes its one window; a second call only brings it forward, restoring it when it was
// minimised; a closed window opens anew.
TEST_F(PayrollWindows, EachOpenerKeepsOneWindowOfItsClass)
{
    inCompany("P", [&] {
        for (const auto &c : kOpeners) {
            SCOPED_TRACE(c.ClassName);
            EXPECT_FALSE(c.Open()) << "the first call creates the window";
            TForm *form = FindMForm(QString::fromLatin1(c.ClassName));
            ASSERT_TRUE(form);
            EXPECT_EQ(QLatin1String(form->metaObject()->className()), QLatin1String(c.ClassName));
            EXPECT_EQ(form->Caption().trimmed(), QString::fromUtf8(c.Caption));
            ASSERT_TRUE(form->MdiWindow());
            form->MdiWindow()->showMinimized();
            QCoreApplication::processEvents();
            EXPECT_TRUE(c.Open()) << "the second only brings it forward";
            EXPECT_FALSE(form->MdiWindow()->isMinimized());
            EXPECT_EQ(windowsOfClass(c.ClassName), 1);
            form->Close();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(FindMForm(QString::fromLatin1(c.ClassName)), nullptr);
            EXPECT_FALSE(c.Open()) << "a closed window opens anew";
            EXPECT_EQ(windowsOfClass(c.ClassName), 1);
        }
    });
}

// The dispatcher knows the payroll windows by name in any letters' case; the attendance and any other
// name go on to the accounting dispatcher, which answers for its own windows.
TEST_F(PayrollWindows, TheDispatcherFindsTheWindowsByNameAndHandsOnTheRest)
{
    EXPECT_EQ(MzdyDispatcherOrder(),
              (QStringList{"TfmMPojist", "TfmMFunkce", "TfmMOdvody", "TfmMPlankal", "TfmMPlatidl", "TfmMPrace",
                           "TfmMSkladby", "TfmMPracov", "TfmMStav", "TfmMTridy", "TfmMVzdel", "TfmMZamest",
                           "TfmMMzdy"}));
    inCompany("P", [&] {
        bool alreadyOpen = true;
        bool known = false;
        EXPECT_EQ(OpenMzdyFormByClassName(QStringLiteral("tfmmzamest"), alreadyOpen, false, known), nullptr);
        EXPECT_TRUE(known);
        EXPECT_FALSE(alreadyOpen);
        TForm *card = OpenMzdyFormByClassName(QStringLiteral("TFMMZAMEST"), alreadyOpen, true, known);
        ASSERT_TRUE(card);
        EXPECT_FALSE(alreadyOpen);
        EXPECT_EQ(OpenMzdyFormByClassName(QStringLiteral("tfmmzamest"), alreadyOpen, false, known), card);
        EXPECT_FALSE(alreadyOpen) << "a look without opening does not count as bringing forward";
        EXPECT_EQ(OpenMzdyFormByClassName(QStringLiteral("TfmMZamest"), alreadyOpen, true, known), card);
        EXPECT_TRUE(alreadyOpen);

        EXPECT_EQ(OpenMzdyFormByClassName(QStringLiteral("TfmMDoch"), alreadyOpen, true, known), nullptr);
        EXPECT_FALSE(known) << "the attendance is not reached by name";
        EXPECT_EQ(FindMForm(QStringLiteral("TfmMDoch")), nullptr);
        EXPECT_EQ(OpenMzdyFormByClassName(QStringLiteral("TfmNicTakoveho"), alreadyOpen, false, known), nullptr);
        EXPECT_FALSE(known);
        OpenMzdyFormByClassName(QStringLiteral("TfmLDruhy"), alreadyOpen, false, known);
        EXPECT_TRUE(known) << "the accounting dispatcher answers for its own window";

        // The program-wide dispatcher asks payroll in its turn, and the payroll windows use it.
        TForm *insurers = GetAgendaForm(QStringLiteral("tfmmpojist"), alreadyOpen, true, known);
        ASSERT_TRUE(insurers);
        EXPECT_EQ(insurers, FindMForm(QStringLiteral("TfmMPojist")));
        auto *zamest = qobject_cast<TfmMZamest *>(card);
        ASSERT_TRUE(zamest);
        bool wasOpen = false;
        EXPECT_EQ(zamest->OpenAgendaForm(QStringLiteral("TFMMPOJIST"), wasOpen, known, false), insurers);
    });
}

// While a new wage is being typed the wages window does not open; an open one is only brought forward.
TEST_F(PayrollWindows, TheWagesWindowDoesNotOpenOverANewWage)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni"), {QStringLiteral("1"), QStringLiteral("Nová")});
        dm.taZamest->Refresh();
        dm.taMzdy->Append();
        ASSERT_EQ(dm.taMzdy->State(), dsInsert);
        EXPECT_FALSE(OpenFormMMzdy());
        EXPECT_FALSE(IsFormMMzdyOpen());
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Mzda"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nelze otevřít formulář mezd, pokud pořizujete novou mzdu"));
        dm.taMzdy->Cancel();
        EXPECT_FALSE(OpenFormMMzdy());
        EXPECT_TRUE(IsFormMMzdyOpen());
        dm.taMzdy->Append();
        EXPECT_TRUE(OpenFormMMzdy()) << "an open window is brought forward";
        dm.taMzdy->Cancel();
    });
}

// The payroll windows come back at start-up after the assets' and before the stock's, in their order; the
// attendance and the period wizards never do, even when the user's settings name them.
TEST_F(PayrollWindows, RecordedWindowsComeBackInTheirOrder)
{
    const QStringList order{"TfmMFunkce", "TfmMOdvody", "TfmMPlankal", "TfmMPlatidl", "TfmMPojist",
                            "TfmMPracov", "TfmMStav",   "TfmMTridy",   "TfmMVzdel",   "TfmMPrace",
                            "TfmMSkladby", "TfmMZamest", "TfmMMzdy"};
    EXPECT_EQ(MzdyRestoreOrder(), order);
    inCompany("P", [&] {
        QStringList restored;
        for (const TRestorableAgenda &agenda : RestorableAgendas())
            if (agenda.ClassName.startsWith(u"TfmM") && !agenda.ClassName.startsWith(u"TfmMFirma"))
                restored << agenda.ClassName;
        EXPECT_EQ(restored, order);
        for (const TRestorableAgenda &agenda : RestorableAgendas())
            if (agenda.ClassName.startsWith(u"TfmS"))
                EXPECT_GT(agenda.Place.Order, 197) << qPrintable(agenda.ClassName);

        // The start-up's pass over the registry with the user's settings naming three windows.
        TExIniFile ini(MainForm()->GetUserIniName());
        for (const char *name : {"TfmMZamest", "TfmMPojist", "TfmMDoch", "TfmMPrumVydelek", "TfmMPrumNem", "TfmMZakPoj"})
            ini.WriteBool(QStringLiteral("StartUp"), QString::fromLatin1(name), true);
        QStringList back;
        for (const TRestorableAgenda &agenda : RestorableAgendas()) {
            TForm *formRef = FindMForm(agenda.ClassName);
            RestoreStartUpForm(
                ini, agenda.ClassName,
                [&agenda, &back]() -> TForm * {
                    OpenAgenda(agenda.ClassName);
                    back << agenda.ClassName;
                    return FindMForm(agenda.ClassName);
                },
                formRef, agenda.Place.NeedsCompany);
        }
        EXPECT_EQ(back, (QStringList{"TfmMPojist", "TfmMZamest"}));
        EXPECT_TRUE(FindMForm(QStringLiteral("TfmMPojist")) && FindMForm(QStringLiteral("TfmMZamest")));
        EXPECT_EQ(FindMForm(QStringLiteral("TfmMDoch")), nullptr) << "the attendance never comes back";
        for (const char *wizard : {"TfmMPrumVydelek", "TfmMPrumNem", "TfmMZakPoj"})
            EXPECT_EQ(FindMForm(QLatin1String(wizard)), nullptr) << wizard << " is never restored";
    });
}

// Filling the categories and the wage components from the template adds what the company lacks: a
// deleted row comes back, a changed one keeps the user's values, and a second fill adds nothing.
TEST_F(PayrollWindows, TheCodeListFillsAddOnlyWhatIsMissing)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        const struct
        {
            const char *ClassName;
            TFTable *Table;
            const char *Key;
            int (*Fill)(TForm &);
        } lists[] = {
            {"TfmMOdvody", dm.taOdvody, "Odvod", [](TForm &f) { return static_cast<TfmMOdvody &>(f).DoplnitChybejici(); }},
            {"TfmMSkladby", dm.taSkladby, "Skladba",
             [](TForm &f) { return static_cast<TfmMSkladby &>(f).DoplnitChybejici(); }},
        };
        for (const auto &list : lists) {
            SCOPED_TRACE(list.ClassName);
            TFTable &t = *list.Table;
            const QString table = GetSqlTableName(t);
            const int shipped = pwCount(dm, t);
            ASSERT_GT(shipped, 1) << "a new company has the template's rows";
            const QString first = pwValue(dm, QStringLiteral("SELECT MIN(%1) FROM %2").arg(QLatin1String(list.Key), table)).toString();
            const QString second =
                pwValue(dm, QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(list.Key), table)).toString();
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, QLatin1String(list.Key)), {first});
            dm.dbS()->ExecSQL(
                QStringLiteral("UPDATE %1 SET Nazev = 'Můj název' WHERE %2 = ?").arg(table, QLatin1String(list.Key)),
                {second});
            t.Refresh();
            bool opened = false;
            bool known = false;
            TForm *form = OpenMzdyFormByClassName(QString::fromLatin1(list.ClassName), opened, true, known);
            ASSERT_TRUE(form);
            messages->Answer(IDYES);
            EXPECT_EQ(list.Fill(*form), 1);
            EXPECT_EQ(pwCount(dm, t), shipped);
            EXPECT_EQ(pwCount(dm, t, QStringLiteral("%1 = ?").arg(QLatin1String(list.Key)), {first}), 1);
            EXPECT_EQ(pwValue(dm, QStringLiteral("SELECT Nazev FROM %1 WHERE %2 = ?").arg(table, QLatin1String(list.Key)),
                              {second})
                          .toString()
                          .trimmed(),
                      QStringLiteral("Můj název"));
            messages->Answer(IDYES);
            EXPECT_EQ(list.Fill(*form), 0) << "twice appends nothing";
            EXPECT_EQ(pwCount(dm, t), shipped);
            messages->Answer(IDNO);
            EXPECT_EQ(list.Fill(*form), 0);
        }
    });
}

// A new row of the planning calendar, the wage components and the health insurers gets the payroll
// module's proposal for an empty field the user enters, in the list and in the insurer's boxes: February
// 2008 has 29 days, a deduction-kind component is of type "D", a postcode names its town.
TEST_F(PayrollWindows, TheCodeListsProposeTheEmptyFieldsOfANewRow)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const struct
        {
            const char *ClassName;
            TFTable *Table;
            std::vector<std::pair<const char *, QVariant>> Typed;
            const char *Entered;
            bool InList; // entered in the list, else in the detail's box of the field
            QVariant Proposed;
        } cases[] = {
            {"TfmMPlankal", dm.taPlankal, {{"Mesic", 2}, {"Rok", 2008}}, "KalDny", true, 29},
            {"TfmMSkladby", dm.taSkladby, {{"Skladba", QStringLiteral("ZSR")}, {"DruhSkladby", QStringLiteral("N")}},
             "TypSkladby", true, QStringLiteral("D")},
            {"TfmMPojist", dm.taPojist, {{"Pojistovna", QStringLiteral("211")}, {"PSC", QStringLiteral("60200")}},
             "Misto", false, GetObecByPsc(QStringLiteral("60200"))},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.ClassName);
            bool opened = false;
            bool known = false;
            auto *form = qobject_cast<TfmMCodeList *>(
                OpenMzdyFormByClassName(QString::fromLatin1(c.ClassName), opened, true, known));
            ASSERT_TRUE(form);
            form->show();
            form->ActivateForm();
            TFTable &t = *c.Table;
            t.Append();
            for (const auto &[field, value] : c.Typed)
                t.FieldByName(QLatin1String(field))->SetValue(value);
            TField *entered = t.FieldByName(QLatin1String(c.Entered));
            entered->Clear();
            if (c.InList) {
                form->FDBGrid1->SelectColumn(0);
                form->FDBGrid1->SelectColumn(form->FDBGrid1->DataModel()->ColumnOf(entered));
            } else {
                auto *edit = form->findChild<TFDBEdit *>(QStringLiteral("fe") + QLatin1String(c.Entered));
                ASSERT_TRUE(edit);
                ASSERT_TRUE(edit->OnDefaultDBValue) << "the box proposes nothing";
                edit->OnDefaultDBValue(edit, t, *entered);
            }
            EXPECT_FALSE(c.Proposed.toString().isEmpty());
            EXPECT_EQ(entered->AsString(), c.Proposed.toString());
            t.Cancel();
            form->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

// The planning calendar's fill asks first, refuses an unsaved row and then adds the months of its year.
TEST_F(PayrollWindows, ThePlanningCalendarFillsItsYearOnlyFromASavedRow)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        OpenFormMPlankal();
        auto *form = qobject_cast<TfmMPlankal *>(FindMForm(QStringLiteral("TfmMPlankal")));
        ASSERT_TRUE(form);
        const QString year = QStringLiteral("Rok = ?");
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Rok = ?").arg(GetSqlTableName(*dm.taPlankal)), {2006});
        dm.taPlankal->Refresh();
        dm.taPlankal->Append();
        messages->Answer(IDYES);
        EXPECT_EQ(form->Doplnit(), 0);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Před použitím funkce nejprve uložte záznam."));
        EXPECT_EQ(pwCount(dm, *dm.taPlankal, year, {2006}), 0);
        dm.taPlankal->Cancel();
        messages->Answer(IDYES);
        EXPECT_EQ(form->Doplnit(), 12);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Do plánovacího kalendáře byly doplněny záznamy roku 2006"));
        EXPECT_EQ(pwCount(dm, *dm.taPlankal, year, {2006}), 12);
        messages->Answer(IDYES);
        EXPECT_EQ(form->Doplnit(), 0);
        EXPECT_EQ(pwCount(dm, *dm.taPlankal, year, {2006}), 12);
    });
}

// The insurer's links open a web page or an e-mail through the desktop, and nothing else: a text that is
// a file path or another scheme is refused with an error, not handed to the desktop as it stands.
TEST(PayrollLinks, OnlyWebAddressesOfAHostAreWebPages)
{
    const struct
    {
        const char *Text;
        const char *Url; // empty: refused
    } cases[] = {
        {"www.vzp.cz", "http://www.vzp.cz"},
        {"http://www.zpmvcr.cz/kontakty", "http://www.zpmvcr.cz/kontakty"},
        {"HTTPS://www.ozp.cz", "https://www.ozp.cz"},
        {"  www.cpzp.cz  ", "http://www.cpzp.cz"},
        {"/etc/passwd", ""},
        {"file:///etc/passwd", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"ftp://soubory.cz", ""},
        {"pojišťovna u nás", ""},
        {"localhost", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const QUrl url = PayrollWebUrl(QString::fromUtf8(c.Text));
        if (*c.Url)
            EXPECT_EQ(url, QUrl(QString::fromLatin1(c.Url)));
        else
            EXPECT_FALSE(url.isValid() && !url.isEmpty()) << url.toString().toStdString();
    }
}

TEST_F(PayrollWindows, TheInsurersLinksRefuseATextThatIsNoAddress)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev, Email, WWW"),
               {QStringLiteral("111"), QStringLiteral("VZP"), QStringLiteral("/home/uzivatel/.bashrc"),
                QStringLiteral("/etc/passwd")});
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev, Email, WWW"),
               {QStringLiteral("205"), QStringLiteral("ČPZP"), QStringLiteral("info@cpzp.cz"), QStringLiteral("www.cpzp.cz")});
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"), {QStringLiteral("211"), QStringLiteral("ZPMV")});
        dm.taPojist->Refresh();
        OpenFormMPojist();
        auto *form = qobject_cast<TfmMPojist *>(FindMForm(QStringLiteral("TfmMPojist")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->laEmail && form->laWWW);
        OpenedUrls opened;

        ASSERT_TRUE(dm.taPojist->Locate(QStringLiteral("Pojistovna"), QStringLiteral("111")));
        EXPECT_FALSE(form->JitNaWWW());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("\"/etc/passwd\" není adresa internetové stránky."));
        EXPECT_FALSE(form->NapsatEmail());
        EXPECT_TRUE(opened.Urls.isEmpty());

        ASSERT_TRUE(dm.taPojist->Locate(QStringLiteral("Pojistovna"), QStringLiteral("205")));
        Q_EMIT form->laWWW->linkActivated(QStringLiteral("#"));
        Q_EMIT form->laEmail->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(opened.Urls, (QList<QUrl>{QUrl(QStringLiteral("http://www.cpzp.cz")),
                                             QUrl(QStringLiteral("mailto:info@cpzp.cz"))}));

        // Without an address the user is asked; Yes opens an empty message, No nothing.
        opened.Urls.clear();
        ASSERT_TRUE(dm.taPojist->Locate(QStringLiteral("Pojistovna"), QStringLiteral("211")));
        messages->Answer(IDNO);
        EXPECT_FALSE(form->NapsatEmail());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("E-mailová adresa není zadána, chcete přesto psát e-mail?"));
        messages->Answer(IDYES);
        form->NapsatEmail();
        EXPECT_EQ(opened.Urls, (QList<QUrl>{QUrl(QStringLiteral("mailto:"))}));
    });
}

namespace {

void pwEmployees(TdmM &dm, int count)
{
    for (int i = 1; i <= count; ++i)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Prijmeni, KrestniJmeno) VALUES (?, ?, ?)")
                              .arg(GetSqlTableName(*dm.taZamest)),
                          {QStringLiteral("P%1").arg(i), QStringLiteral("Novák%1").arg(i), QStringLiteral("Jan")});
    dm.taZamest->Refresh();
}

} // namespace

// A year change over the employees is one unit of work: when one employee's row is refused, no employee
// gets the new year's vacation; run again without the refusal, every one does, and a second run adds none.
TEST_F(PayrollWindows, AVacationYearIsCreatedForEveryEmployeeOrForNone)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 3);
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, Vybrana, Proplacena, ZMinRoku"),
               {QStringLiteral("P1"), 2025, 25.0, 20.0, 0.0, 0.0});
        OpenFormMZamest();
        const TZamestMassTexts texts{QStringLiteral("všem %1?"), QStringLiteral("označeným %1?"),
                                     QStringLiteral("Bylo vytvořeno %1 záznamů dovolené")};
        {
            RefusedWrite refused(*dm.dbS(), QStringLiteral("MDOVOL"), RefusedWrite::Kind::Insert,
                                 QStringLiteral("Prac"), QStringLiteral("P3"));
            messages->Answer(IDYES);
            EXPECT_ANY_THROW(RunZamestMass(dm, dm.taZa2Dovol, texts, CreateDovolenaForYear(dm, 2026)));
        }
        EXPECT_EQ(pwCount(dm, *dm.taZa2Dovol, QStringLiteral("Rok = ?"), {2026}), 0) << "no half-done year change";
        messages->Answer(IDYES);
        EXPECT_EQ(RunZamestMass(dm, dm.taZa2Dovol, texts, CreateDovolenaForYear(dm, 2026)), 3);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Bylo vytvořeno 3 záznamů dovolené"));
        EXPECT_EQ(pwValue(dm, QStringLiteral("SELECT Narok FROM MDOVOL WHERE Prac = 'P1' AND Rok = 2026")).toDouble(), 25.0);
        EXPECT_EQ(pwValue(dm, QStringLiteral("SELECT Narok FROM MDOVOL WHERE Prac = 'P2' AND Rok = 2026")).toDouble(), 20.0)
            << "without last year's row the entitlement is 20 days";
        messages->Answer(IDYES);
        EXPECT_EQ(RunZamestMass(dm, dm.taZa2Dovol, texts, CreateDovolenaForYear(dm, 2026)), 0);
        EXPECT_EQ(pwCount(dm, *dm.taZa2Dovol, QStringLiteral("Rok = ?"), {2026}), 3);

        // The carried-over days: 5 left last year; a value of 0 is written, one of 3 only after Yes.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE MDOVOL SET ZMinRoku = 3 WHERE Prac = 'P1' AND Rok = 2026"));
        messages->Answer(IDYES).Answer(IDNO);
        EXPECT_EQ(RunZamestMass(dm, dm.taZa2Dovol, texts, UpdateZMinRoku(dm, 2026)), 0);
        EXPECT_EQ(pwValue(dm, QStringLiteral("SELECT ZMinRoku FROM MDOVOL WHERE Prac = 'P1' AND Rok = 2026")).toDouble(), 3.0);
        messages->Answer(IDYES).Answer(IDYES);
        EXPECT_EQ(RunZamestMass(dm, dm.taZa2Dovol, texts, UpdateZMinRoku(dm, 2026)), 1);
        EXPECT_EQ(pwValue(dm, QStringLiteral("SELECT ZMinRoku FROM MDOVOL WHERE Prac = 'P1' AND Rok = 2026")).toDouble(), 5.0);
    });
}

// The rows a year change writes are marked, and only they: the marks of the list it fills are cleared
// first, an employee who had the year's row already gets no mark, and the employee list stays where it was.
TEST_F(PayrollWindows, TheRowsAYearChangeWritesAreMarked)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 3);
        const int rok = QDate::currentDate().year();
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, Vybrana, Proplacena, ZMinRoku"),
               {QStringLiteral("P1"), rok, 25.0, 0.0, 0.0, 0.0});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, Vybrana, Proplacena, ZMinRoku"),
               {QStringLiteral("P1"), rok - 1, 25.0, 0.0, 0.0, 0.0});
        OpenFormMZamest();
        TFTable &zamest = *dm.taZamest;
        TFTable &dovol = *dm.taZa2Dovol;
        ASSERT_TRUE(zamest.Locate(QStringLiteral("Prac"), QStringLiteral("P1"), {}));
        dovol.Refresh();
        ASSERT_TRUE(dovol.Locate(QStringLiteral("Rok"), rok - 1, {}));
        dovol.MarkedRows().SetCurrentMarked(true);
        ASSERT_TRUE(zamest.Locate(QStringLiteral("Prac"), QStringLiteral("P2"), {}));

        WhenShown<TfmAskValue>([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Return); });
        messages->Answer(IDYES).Answer(IDYES);
        EXPECT_EQ(MassCreateDovolena(dm), 2);
        EXPECT_EQ(zamest.FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P2"));
        EXPECT_EQ(dovol.MarkedRows().Count(), 2);
        for (const char *prac : {"P1", "P2", "P3"}) {
            SCOPED_TRACE(prac);
            ASSERT_TRUE(zamest.Locate(QStringLiteral("Prac"), QLatin1String(prac), {}));
            for (dovol.First(); !dovol.Eof(); dovol.Next())
                EXPECT_EQ(dovol.MarkedRows().IsCurrentMarked(),
                          prac != QLatin1String("P1") && dovol.FieldByName(QStringLiteral("Rok"))->AsInteger() == rok)
                    << dovol.FieldByName(QStringLiteral("Rok"))->AsInteger();
        }
    });
}

// The year change of the repeated non-taxable amounts copies last year's rows of each employee into the
// year asked for with every value, the note and its number too, and the amounts of the new year's law.
TEST_F(PayrollWindows, TheNonTaxableAmountsOfLastYearAreCopiedWithTheirNotes)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 1);
        const int rok = QDate::currentDate().year();
        insert(dm, *dm.taZa2OpNezdC, QStringLiteral("Klic, Prac, Rok, Typ, Nazev, MesCastka, RocCastka, Poznamka, CisPozn"),
               {900, QStringLiteral("P1"), rok - 1, QStringLiteral("Z"), QStringLiteral("Základní sleva"), 1.0, 0.0,
                QStringLiteral("viz smlouva"), 7});
        OpenFormMZamest();
        WhenShown<TfmAskValue>([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Return); });
        messages->Answer(IDYES).Answer(IDYES);
        EXPECT_EQ(MassCreateOpNezdC(dm), 1);
        const QString table = GetSqlTableName(*dm.taZa2OpNezdC);
        const auto copied = [&](const char *column) {
            return dm.dbS()->SelectValue(
                QStringLiteral("SELECT %1 FROM %2 WHERE Prac = 'P1' AND Rok = ?").arg(QLatin1String(column), table),
                {rok});
        };
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rok = ?").arg(table), {rok}).toInt(), 1);
        EXPECT_EQ(copied("Typ").toString(), QStringLiteral("Z"));
        EXPECT_EQ(copied("Nazev").toString(), QStringLiteral("Základní sleva"));
        EXPECT_EQ(copied("Poznamka").toString(), QStringLiteral("viz smlouva"));
        EXPECT_EQ(copied("CisPozn").toInt(), 7);
    });
}

// The two clears of the year change empty their fields on the employees the filtered list shows, after
// saying that the filter applies; the question and the result count every employee processed, and an
// employee outside the filter keeps the values.
TEST_F(PayrollWindows, TheClearsOfTheYearChangeEmptyTheFilteredEmployeesFields)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const struct
        {
            const char *Command;
            int (*Run)(TdmM &);
            int LeadingQuestions;
            const char *Fields;
            const char *Question;
        } cases[] = {
            {"the health insurer's notification", MassClearZPOznameni, 0, "ZPKodZmeny, ZPDatumZmeny",
             "Chcete smazat u pracovníků (2) hodnoty, které vstupují do Hromadného oznámení zaměstnavatele pro "
             "zdravotní pojišťovnu?"},
            {"the annual tax settlement", MassClearRocniZuctovani, 1, "ZakladDane, OdvedUhrn",
             "Chcete smazat u pracovníků (2) hodnoty odvevené daně a základu odvedené daně, které vstupují do ročního "
             "zúčtování daně."},
        };
        pwEmployees(dm, 3);
        OpenFormMZamest();
        TFTable &zamest = *dm.taZamest;
        const QString table = GetSqlTableName(zamest);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Command);
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET ZPKodZmeny = 'Z', ZPDatumZmeny = ?, ZakladDane = 1000, "
                                             "OdvedUhrn = 150")
                                  .arg(table),
                              {QDate(2026, 3, 1)});
            zamest.SetFilter(QStringLiteral("Prac <> 'P3'"));
            zamest.SetFiltered(true);
            zamest.Refresh();
            ASSERT_EQ(zamest.RecordCount(), 2);
            const std::size_t before = messages->Asked().size();
            for (int i = 0; i < c.LeadingQuestions; ++i)
                messages->Answer(IDYES);
            messages->Answer(IDOK).Answer(IDYES);
            EXPECT_EQ(c.Run(dm), 2);
            QStringList texts;
            for (std::size_t i = before; i < messages->Asked().size(); ++i)
                texts << messages->Asked()[i].Text;
            EXPECT_TRUE(texts.contains(QStringLiteral("Smazaní záznamu se provede nad vybraným filtrem. \nPokud budete "
                                                      "chtít provést funkci nad všemi záznamy, zrušte nejprve filtr.")))
                << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.Question))) << texts.join(u'|').toStdString();
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Bylo provedeno smazání hodnot v údajích ve 2 záznamech"));
            zamest.SetFiltered(false);
            zamest.Refresh();
            for (const char *prac : {"P1", "P2", "P3"}) {
                SCOPED_TRACE(prac);
                TSqlStatement row(*dm.dbS(),
                                  QStringLiteral("SELECT %1 FROM %2 WHERE Prac = ?").arg(QLatin1String(c.Fields), table));
                row.bind(1, QString::fromLatin1(prac));
                ASSERT_TRUE(row.step());
                const bool cleared = prac != QLatin1String("P3");
                for (int column = 0; column < 2; ++column) {
                    const QVariant value = row.column(column);
                    bool number = false;
                    const double amount = value.toString().toDouble(&number);
                    const bool empty = value.isNull() || value.toString().trimmed().isEmpty() || (number && amount == 0);
                    EXPECT_EQ(empty, cleared) << column << ": " << value.toString().toStdString();
                }
            }
        }
    });
}

// A mass command refuses to start over an unsaved card, and a cancelled year prompt changes nothing.
TEST_F(PayrollWindows, AMassCommandRefusesAnUnsavedCardAndACancelledYear)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 1);
        OpenFormMZamest();
        dm.taZamest->Edit();
        EXPECT_EQ(MassCreateDovolena(dm), -1);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Tabulkla ")));
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("obsahuje neuložený záznam")));
        dm.taZamest->Cancel();
        WhenShown<TfmAskValue>([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Escape); });
        EXPECT_EQ(MassCreateDovolena(dm), -1);
        EXPECT_EQ(pwCount(dm, *dm.taZa2Dovol), 0);
    });
}

// The card's tabs show the filled image for a list with rows of the current employee and the empty one
// otherwise, and follow the employee; a new card proposes the next numeric code after a numeric one.
TEST_F(PayrollWindows, TheCardsTabImagesFollowTheEmployee)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 2);
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {QStringLiteral("P1"), 2026, 20.0});
        dm.taZa2Dovol->Refresh();
        OpenFormMZamest();
        auto *form = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(form);
        const int dovolTab = form->TabOfTable(dm.taZa2Dovol);
        ASSERT_GT(dovolTab, 0);
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P1")));
        EXPECT_EQ(form->GetTabImageIndex(dovolTab), TfmMDetailForm::kImageFilled);
        EXPECT_EQ(form->GetTabImageIndex(form->TabOfTable(dm.taZa2Deti)), TfmMDetailForm::kImageEmpty);
        EXPECT_EQ(form->GetTabImageIndex(0), -1);
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P2")));
        EXPECT_EQ(form->GetTabImageIndex(dovolTab), TfmMDetailForm::kImageEmpty);

        ASSERT_TRUE(form->TabChange(dovolTab));
        EXPECT_TRUE(form->dbgDovol->isVisibleTo(form));
        EXPECT_FALSE(form->FDBGrid1->isVisibleTo(form));
        ASSERT_TRUE(form->TabChange(0));

        dm.dbS()->ExecSQL(QStringLiteral("UPDATE MZAMEST SET Prac = '41' WHERE Prac = 'P2'"));
        dm.taZamest->Refresh();
        TfmMZamest::LastZaPrac = QStringLiteral("41");
        dm.taZamest->Append();
        TField *prac = dm.taZamest->FieldByName(QStringLiteral("Prac"));
        auto *edit = form->findChild<TFDBEdit *>(QStringLiteral("fePrac"));
        ASSERT_TRUE(edit && edit->OnDefaultDBValue);
        edit->OnDefaultDBValue(edit, *dm.taZamest, *prac);
        EXPECT_EQ(prac->AsString(), QStringLiteral("42"));
        TfmMZamest::LastZaPrac = QStringLiteral("A7");
        prac->Clear();
        edit->OnDefaultDBValue(edit, *dm.taZamest, *prac);
        EXPECT_NE(prac->AsString(), QStringLiteral("42")) << "after a code with a letter the usual proposal";
        dm.taZamest->Cancel();
    });
}

// "Zamknout do data" locks the wages of the periods up to the date, remembers the date for the next run,
// and the menu offers the lock of an open wage and the unlock of a locked one, never both.
TEST_F(PayrollWindows, WagesAreLockedUpToADate)
{
    // the prompt shows and reads its date as a Czech user types it
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto restoreLocale = qScopeGuard([&savedLocale] { QLocale::setDefault(savedLocale); });
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 1);
        for (int mesic : {1, 2, 3})
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Rok, Mesic, MzOb, Prac, Ukonceno"),
                   {mesic, 2026, mesic, QDate(2026, mesic, 1), QStringLiteral("P1"), false});
        dm.taMzdy->Refresh();
        OpenFormMMzdy();
        auto *form = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(form);
        QString prompt;
        WhenShown<TfmAskValue>([&prompt](TfmAskValue &f) {
            prompt = f.Labels.first()->text();
            f.Edits.first()->SetAsDate(QDate(2026, 2, 28));
            QTest::keyClick(f.Edits.first(), Qt::Key_Return);
        });
        form->miZamknoutdodata->trigger();
        EXPECT_EQ(prompt, QStringLiteral("Zadejte datum do kterého chcete zamknout měsíční mzdy"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Měsíční mzdy byly zamknuty"));
        const auto locked = [&dm](int klic) {
            return pwValue(dm, QStringLiteral("SELECT Ukonceno FROM MMZDY WHERE Klic = ?"), {klic}).toBool();
        };
        EXPECT_TRUE(locked(1));
        EXPECT_TRUE(locked(2));
        EXPECT_FALSE(locked(3));
        EXPECT_EQ(TExIniFile(GetReportsIniPath()).ReadDate(QStringLiteral("AskDateLock"), QStringLiteral("Datum"), QDate()),
                  QDate(2026, 2, 28));
        QDate offered;
        WhenShown<TfmAskValue>([&offered](TfmAskValue &f) {
            offered = f.Edits.first()->GetAsDate();
            QTest::keyClick(f.Edits.first(), Qt::Key_Escape);
        });
        form->miOdemknoutoddata->trigger();
        EXPECT_EQ(offered, QDate(2026, 2, 28)) << "the next run proposes the same date";
        EXPECT_TRUE(locked(2)) << "a cancelled prompt unlocks nothing";

        for (const auto &[klic, zamknout] : {std::pair{1, false}, std::pair{3, true}}) {
            ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), klic));
            form->UpdateMenuItems();
            EXPECT_EQ(form->miMZamknout->isVisible(), zamknout) << klic;
            EXPECT_EQ(form->miMOdemnkout->isVisible(), !zamknout) << klic;
        }
        form->miMZamknout->trigger();
        EXPECT_TRUE(locked(3));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Měsíční mzda byla zamknuta"));
    });
}

// The window's own tab letters win over the main window's menus while its focus is inside: Alt+K is the
// deductions here, not the menu "Kancelář".
TEST_F(PayrollWindows, TheWagePagesLettersDoNotGoToTheMainMenus)
{
    inCompany("P", [&] {
        OpenFormMMzdy();
        auto *form = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(form);
        MainForm()->show();
        form->ActivateForm();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm()));
        form->FDBGrid1->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(form->TabSet1->currentIndex(), form->TabOfTable(dmM().taMz2Srazky));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no main menu opened";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(form->TbSSloz->currentIndex(), 3) << "Alt+D is the tax page, not the menu \"Sklady\"";
    });
}

namespace {

// The stored wage without its key and the time and user of its save.
QStringList pwStoredWage(TdmM &dm, int klic)
{
    TSqlStatement row(*dm.dbS(), QStringLiteral("SELECT * FROM %1 WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)));
    row.bind(1, klic);
    QStringList values;
    if (!row.step())
        return values;
    for (int i = 0; i < row.columnCount(); ++i) {
        const QString name = row.columnName(i);
        if (name.compare(u"Klic", Qt::CaseInsensitive) != 0 && name.compare(u"Zmeneno", Qt::CaseInsensitive) != 0 &&
            name.compare(u"UID", Qt::CaseInsensitive) != 0)
            values << QString(name + QLatin1Char('=') + row.column(i).toString());
    }
    return values;
}

} // namespace

// A wage typed into the window's edits is stored as the same row as a wage given to the rules with the
// same values: the window adds nothing of its own to the wage.
TEST_F(PayrollWindows, AWageEnteredInTheWindowIsTheWageOfTheRules)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        insert(dm, *dm.taZamest,
               QStringLiteral("Prac, Prijmeni, KrestniJmeno, HodTarif, MesTarif, TydUvazHod, TydUvazDnu, Odvod, "
                              "Pojistovna, Prohlaseni"),
               {QStringLiteral("7"), QStringLiteral("Malá"), QStringLiteral("Eva"), 0.0, 18000.0, 40.0, 5.0,
                QStringLiteral("HPP"), QStringLiteral("111"), true});
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"), {QStringLiteral("111"), QStringLiteral("VZP")});
        dm.taZamest->Refresh();
        dm.taPojist->Refresh();
        const struct
        {
            const char *Edit;
            const char *Field;
            QString Text;
            QVariant Value;
        } typed[] = {
            {"fePrac", "Prac", QStringLiteral("7"), QStringLiteral("7")},
            {"feRok", "Rok", QStringLiteral("2006"), 2006},
            {"feMesic", "Mesic", QStringLiteral("3"), 3},
            {"feZaloha", "Zaloha", QStringLiteral("2000"), 2000.0},
            {"feMesTarif", "MesTarif", QStringLiteral("18000"), 18000.0},
            {"feDnyVMes", "DnyVMes", QStringLiteral("23"), 23.0},
            {"feHodVMes", "HodVMes", QStringLiteral("184"), 184.0},
            {"feOdpracovaneD", "OdpracovaneD", QStringLiteral("23"), 23.0},
            {"feOdpracovaneH", "OdpracovaneH", QStringLiteral("184"), 184.0},
            {"feMesicniMzdaH", "MesicniMzdaH", QStringLiteral("184"), 184.0},
            {"feOdvod", "Odvod", QStringLiteral("HPP"), QStringLiteral("HPP")},
            {"fePojistovna", "Pojistovna", QStringLiteral("111"), QStringLiteral("111")},
        };
        ShownDiscrepancies shown;
        messages->Answer(IDYES).Answer(IDYES).Answer(IDYES);
        OpenFormMMzdy();
        auto *form = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(form);
        form->show();
        form->ActivateForm();
        QCoreApplication::processEvents();
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(dm.taMzdy->State(), dsInsert);
        for (const auto &t : typed) {
            auto *edit = form->findChild<TFDBEdit *>(QString::fromLatin1(t.Edit));
            ASSERT_TRUE(edit) << t.Edit;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, t.Text);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
        ASSERT_EQ(dm.taMzdy->State(), dsBrowse) << "the wage was stored (its warnings shown and passed)";
        const int fromWindow =
            pwValue(dm, QStringLiteral("SELECT MAX(Klic) FROM %1").arg(GetSqlTableName(*dm.taMzdy))).toInt();
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Mesic = 2 WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)),
                          {fromWindow});
        dm.taMzdy->Refresh();

        messages->Answer(IDYES).Answer(IDYES).Answer(IDYES);
        dm.taMzdy->Append();
        for (const auto &t : typed)
            dm.taMzdy->FieldByName(QLatin1String(t.Field))->SetValue(t.Value);
        dm.taMzdy->Post();
        const int fromRules = dm.taMzdy->FieldByName(QStringLiteral("Klic"))->AsInteger();
        ASSERT_NE(fromRules, fromWindow);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Mesic = 3 WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)),
                          {fromWindow});
        const QStringList window = pwStoredWage(dm, fromWindow);
        const QStringList rules = pwStoredWage(dm, fromRules);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_EQ(window.size(), rules.size());
        // The insurance and tax fields follow their proposals while the wage is edited, so they depend on
        // when the calculation ran between the entries; everything else is the same row.
        const QStringList following{"ZaklZP", "ZPZa", "ZaklSP", "SPZa", "NVZa", "Dan", "TypDan", "CistaMzda",
                                    "Dobirka", "ZaklDanSn", "Dluh", "FillDbl1", "FillDbl2"};
        QStringList differing;
        for (qsizetype i = 0; i < window.size(); ++i)
            if (window[i] != rules[i] && !following.contains(window[i].section(u'=', 0, 0)))
                differing << window[i] + QStringLiteral(" / ") + rules[i];
        EXPECT_TRUE(differing.isEmpty()) << differing.join(u',').toStdString();
        EXPECT_TRUE(window.contains(QStringLiteral("HrubaMzda=18000"))) << "the wage is computed as it is typed";
    });
}

// A new card typed into the window's edits is stored by the window's save command, with the standing
// items the user asks for; nothing else is being typed, so no refusal over unsaved employee lists
// stands in the way.
TEST_F(PayrollWindows, ANewCardTypedInTheWindowIsStored)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        ShownDiscrepancies shown;
        OpenFormMZamest();
        auto *form = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(form);
        form->show();
        form->ActivateForm();
        QCoreApplication::processEvents();
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(dm.taZamest->State(), dsInsert);
        const std::pair<const char *, QString> typed[] = {
            {"fePrac", QStringLiteral("15")},
            {"feKrestniJmeno", QStringLiteral("Eva")},
            {"fePrijmeni", QStringLiteral("Kolar")},
        };
        for (const auto &[name, text] : typed) {
            auto *edit = form->findChild<TFDBEdit *>(QString::fromLatin1(name));
            ASSERT_TRUE(edit) << name;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        // the save is confirmed, then the standing items are asked for
        messages->Answer(IDYES).Answer(IDYES);
        form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
        for (const auto &shownMessage : messages->Asked())
            EXPECT_FALSE(shownMessage.Text.contains(QStringLiteral("neuložené záznamy"))) << shownMessage.Text.toStdString();
        ASSERT_EQ(dm.taZamest->State(), dsBrowse);
        EXPECT_EQ(pwCount(dm, *dm.taZamest, QStringLiteral("Prac = ? AND Prijmeni = ?"),
                          {QStringLiteral("15"), QStringLiteral("Kolar")}),
                  1);
        EXPECT_GT(pwCount(dm, *dm.taZa2OpSloz, QStringLiteral("Prac = ?"), {QStringLiteral("15")}), 0);
        EXPECT_EQ(pwCount(dm, *dm.taZa2Dovol, QStringLiteral("Prac = ?"), {QStringLiteral("15")}), 1);
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        // the card's lists show the standing items written with it
        ASSERT_TRUE(form->TabChange(1));
        EXPECT_GT(form->dbgOpSloz->model()->rowCount(), 0);
        ASSERT_TRUE(form->TabChange(4));
        EXPECT_EQ(form->dbgDovol->model()->rowCount(), 1);
        EXPECT_EQ(form->GetTabImageIndex(1), TfmMDetailForm::kImageFilled);
        // the stored card leaves no employee list half edited: the employee's wage can be started
        for (TFTable *child : dm.ZamestChildren())
            EXPECT_TRUE(child->State() == dsBrowse || child->State() == dsInactive) << child->TableName().toStdString();
        OpenFormMMzdy();
        auto *wages = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(wages);
        wages->show();
        wages->ActivateForm();
        QCoreApplication::processEvents();
        const std::size_t asked = messages->Asked().size();
        wages->MenuItem(QStringLiteral("miNovy"))->trigger();
        EXPECT_EQ(dm.taMzdy->State(), dsInsert);
        EXPECT_EQ(messages->Asked().size(), asked);
        dm.taMzdy->Cancel();
        wages->Close();
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// Insert pressed while a cell of the employee list is being typed in starts a new card; what was typed
// stays with the card being left, which is stored only when the user says so. Before, the key only moved
// the caret, and what was typed next changed the stored employee.
TEST_F(PayrollWindows, InsertWhileTypingInTheEmployeeListStartsANewCard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        ShownDiscrepancies shown;
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
               {QStringLiteral("1"), QStringLiteral("Novak"), QStringLiteral("Jan")});
        dm.taZamest->Refresh();
        OpenFormMZamest();
        auto *form = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(form);
        form->show();
        form->ActivateForm();
        QCoreApplication::processEvents();
        TFDBGrid *list = form->Grid(0);
        ASSERT_TRUE(list);
        int prijmeni = -1;
        for (int col = 0; col < list->model()->columnCount(); ++col)
            if (const TField *field = list->DataModel()->ColumnField(col); field && field->FieldName() == u"Prijmeni")
                prijmeni = col;
        ASSERT_GE(prijmeni, 0);
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, prijmeni));
        const auto storedPrijmeni = [&] {
            return pwValue(dm, QStringLiteral("SELECT Prijmeni FROM %1 WHERE Prac = ?").arg(GetSqlTableName(*dm.taZamest)),
                           {QStringLiteral("1")})
                .toString();
        };
        QTest::keyClick(list, Qt::Key_Insert); // over a record: typing begins at the start of its cell
        QTest::keyClick(QApplication::focusWidget(), 'X');

        messages->Answer(IDNO);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Chcete uložit rozpracovaný záznam?")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(dm.taZamest->State(), dsEdit) << "No keeps the card in edit with what was typed";
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Prijmeni"))->AsString(), QStringLiteral("XNovak"));
        EXPECT_EQ(storedPrijmeni(), QStringLiteral("Novak"));

        messages->Answer(IDYES);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        EXPECT_EQ(dm.taZamest->State(), dsInsert) << "a new card begins";
        EXPECT_EQ(storedPrijmeni(), QStringLiteral("XNovak")) << "the card left is stored as the user said";
        for (const char letter : {'2', '7'})
            QTest::keyClick(QApplication::focusWidget(), letter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Prac"))->AsString().trimmed(), QStringLiteral("27"));
        dm.taZamest->Cancel();
        EXPECT_EQ(pwCount(dm, *dm.taZamest), 1);
        EXPECT_EQ(storedPrijmeni(), QStringLiteral("XNovak"));
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// F12 on the insurer's or the employee's postcode or town offers the municipalities, and the one chosen
// gives back both; F12 on the wage's year or month offers the planning calendar, and the month chosen gives
// back its year and month; F12 on a standing item's component gives back the component's kind, type and
// name with it.
TEST_F(PayrollWindows, TheLookUpsGiveBackEveryFieldTheyName)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const auto choose = [](TfmAbsMdiData &form, const char *editName, const QString &keys,
                               const QVariantList &values) {
            auto *edit = form.findChild<TFDBEdit *>(QString::fromLatin1(editName));
            ASSERT_TRUE(edit) << editName;
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F12);
            QCoreApplication::processEvents();
            TfmAbsMdiData *list = form.ChosenForm();
            ASSERT_TRUE(list) << "F12 opened no list";
            ASSERT_TRUE(list->MainDataSet()->Locate(keys, values)) << "no such row in the list";
        list->EndChoice(TfmAbsMdiData::ChoiceConfirmed);
            QCoreApplication::processEvents();
        };

        OpenFormMPojist();
        auto *pojist = qobject_cast<TfmMPojist *>(FindMForm(QStringLiteral("TfmMPojist")));
        ASSERT_TRUE(pojist);
        pojist->show();
        pojist->ActivateForm();
        pojist->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(dm.taPojist->State(), dsInsert);
        for (const char *edit : {"fePSC", "feMisto"}) {
            SCOPED_TRACE(edit);
            dm.taPojist->FieldByName(QStringLiteral("PSC"))->Clear();
            dm.taPojist->FieldByName(QStringLiteral("Misto"))->Clear();
            choose(*pojist, edit, QStringLiteral("PSC;Obec"), {QStringLiteral("60200"), QStringLiteral("Veveří")});
            EXPECT_EQ(dm.taPojist->FieldByName(QStringLiteral("PSC"))->AsString(), QStringLiteral("60200"));
            EXPECT_EQ(dm.taPojist->FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Veveří"));
        }
        dm.taPojist->Cancel();
        pojist->Close();

        FillPlanKal(dm, 2006);
        dm.taPlankal->Refresh();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
               {QStringLiteral("1"), QStringLiteral("Novak"), QStringLiteral("Jan")});
        dm.taZamest->Refresh();
        OpenFormMMzdy();
        auto *wages = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(wages);
        wages->show();
        wages->ActivateForm();
        wages->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(dm.taMzdy->State(), dsInsert);
        choose(*wages, "feMesic", QStringLiteral("Rok;Mesic"), {2006, 5});
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Rok"))->AsInteger(), 2006);
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->AsInteger(), 5);
        choose(*wages, "feRok", QStringLiteral("Rok;Mesic"), {2006, 11});
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Rok"))->AsInteger(), 2006);
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->AsInteger(), 11);
        dm.taMzdy->Cancel();
        wages->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The employee's card: a municipality for the postcode or the town, as the insurer's.
        OpenFormMZamest();
        auto *card = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(card);
        card->show();
        card->ActivateForm();
        card->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(dm.taZamest->State(), dsInsert);
        for (const char *edit : {"fePSC", "feMisto"}) {
            SCOPED_TRACE(edit);
            dm.taZamest->FieldByName(QStringLiteral("PSC"))->Clear();
            dm.taZamest->FieldByName(QStringLiteral("Misto"))->Clear();
            choose(*card, edit, QStringLiteral("PSC;Obec"), {QStringLiteral("60200"), QStringLiteral("Veveří")});
            EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("PSC"))->AsString(), QStringLiteral("60200"));
            EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Veveří"));
        }
        dm.taZamest->Cancel();

        // A wage component chosen for a standing item brings its kind, type and name; the items have no
        // rule that would fill them from the code.
        insert(dm, *dm.taSkladby, QStringLiteral("Skladba, DruhSkladby, TypSkladby, Nazev"),
               {QStringLiteral("ZNOC"), QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("Noční práce")});
        dm.taSkladby->Refresh();
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("1")));
        ASSERT_TRUE(card->TabChange(card->TabOfTable(dm.taZa2OpSloz)));
        TFTable &items = *dm.taZa2OpSloz;
        items.Append();
        card->dbgOpSloz->setFocus();
        card->dbgOpSloz->SelectColumn(card->dbgOpSloz->DataModel()->ColumnOf(items.FindField(QStringLiteral("Skladba"))));
        QCoreApplication::processEvents();
        ASSERT_TRUE(card->ExecFieldAssist());
        TfmAbsMdiData *list = card->ChosenForm();
        ASSERT_TRUE(list) << "no list of wage components";
        EXPECT_EQ(QLatin1String(list->metaObject()->className()), QLatin1String("TfmMSkladby"));
        ASSERT_TRUE(list->MainDataSet()->Locate(QStringLiteral("Skladba"), QStringLiteral("ZNOC")));
        list->EndChoice(TfmAbsMdiData::ChoiceConfirmed);
        QCoreApplication::processEvents();
        EXPECT_EQ(items.FieldByName(QStringLiteral("Skladba"))->AsString(), QStringLiteral("ZNOC"));
        EXPECT_EQ(items.FieldByName(QStringLiteral("DruhSkladby"))->AsString(), QStringLiteral("P"));
        EXPECT_EQ(items.FieldByName(QStringLiteral("TypSkladby"))->AsString(), QStringLiteral("P"));
        EXPECT_EQ(items.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Noční práce"));
        items.Cancel();
        card->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The employee card and the wage keep a colour of their own unless the user asks for the common one; a
// colour given to either is taken by its list tabs and its card's pages, and the tabs have the filled
// and the empty image to show.
TEST_F(PayrollWindows, TheCardWindowsTabsFollowTheirColour)
{
    inCompany("P", [&] {
        const struct
        {
            bool (*Open)();
            const char *ClassName;
            const char *Pages;
        } windows[] = {{OpenFormMZamest, "TfmMZamest", "TbSZam"}, {OpenFormMMzdy, "TfmMMzdy", "TbSSloz"}};
        for (const auto &w : windows) {
            SCOPED_TRACE(w.ClassName);
            w.Open();
            auto *form = qobject_cast<TfmMDetailForm *>(FindMForm(QString::fromLatin1(w.ClassName)));
            ASSERT_TRUE(form);
            EXPECT_FALSE(form->UsesRootColors());
            const QColor colour(200, 220, 240);
            form->SetColorForm(colour);
            auto *tabs = form->findChild<TTabSet *>(QStringLiteral("TabSet1"));
            ASSERT_TRUE(tabs);
            EXPECT_EQ(tabs->palette().color(QPalette::Window), colour);
            auto *pages = form->findChild<QTabWidget *>(QString::fromLatin1(w.Pages));
            ASSERT_TRUE(pages);
            EXPECT_EQ(pages->tabBar()->palette().color(QPalette::Window), colour);
            ASSERT_GT(tabs->Images().size(), TfmMDetailForm::kImageEmpty);
            EXPECT_FALSE(tabs->Images()[TfmMDetailForm::kImageFilled].isNull());
            EXPECT_FALSE(tabs->Images()[TfmMDetailForm::kImageEmpty].isNull());
            EXPECT_NE(tabs->Images()[TfmMDetailForm::kImageFilled].toImage(),
                      tabs->Images()[TfmMDetailForm::kImageEmpty].toImage());
            form->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

#include "PayrollWindowsTest.moc"

// The card, its lists, the code lists and the wage's items show what their codes name and what their rows
// amount to, as the user sees them in the windows' columns and edits.
TEST_F(PayrollWindows, TheCalculatedFieldsNameTheCodesAndShowTheAmounts)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Stredisko, Nazev) VALUES (?, ?)").arg(GetSqlTableName(*ledger->taStred)),
                               {QStringLiteral("ZS1"), QStringLiteral("Výroba")});
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Firma, Nazev) VALUES (?, ?)").arg(GetSqlTableName(*ledger->taAdresy)),
                               {QStringLiteral("ZSPOR"), QStringLiteral("Stavební spořitelna")});
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"), {QStringLiteral("Z111"), QStringLiteral("VZP")});
        insert(dm, *dm.taStav, QStringLiteral("Stav, Nazev"), {QStringLiteral("ZV"), QStringLiteral("Vdaná")});
        insert(dm, *dm.taFunkce, QStringLiteral("Funkce, Nazev"), {QStringLiteral("ZUC"), QStringLiteral("Účetní")});
        insert(dm, *dm.taPracov, QStringLiteral("Pracoviste, Nazev, Stredisko"),
               {QStringLiteral("ZD1"), QStringLiteral("Dílna"), QStringLiteral("ZS1")});
        insert(dm, *dm.taVzdel, QStringLiteral("Vzdelani, Nazev"), {QStringLiteral("ZVS"), QStringLiteral("Vysokoškolské")});
        insert(dm, *dm.taOdvody, QStringLiteral("Odvod, Nazev"), {QStringLiteral("ZHPP"), QStringLiteral("Hlavní poměr")});
        insert(dm, *dm.taPrace, QStringLiteral("Prace, Nazev"), {QStringLiteral("ZSOUS"), QStringLiteral("Soustružení")});
        insert(dm, *dm.taSkladby, QStringLiteral("Skladba, DruhSkladby, TypSkladby, Nazev"),
               {QStringLiteral("ZPRES"), QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("Přesčas")});
        insert(dm, *dm.taZamest,
               QStringLiteral("Prac, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, Pojistovna, RodinnyStav, Funkce, "
                              "Pracoviste, Vzdelani, Odvod, TydUvazHod, TydUvazDnu, PracPravVztah"),
               {QStringLiteral("7"), QStringLiteral("Ing."), QStringLiteral("Eva"), QStringLiteral("Malá"),
                QStringLiteral("CSc."), QStringLiteral("Z111"), QStringLiteral("ZV"), QStringLiteral("ZUC"),
                QStringLiteral("ZD1"), QStringLiteral("ZVS"), QStringLiteral("ZHPP"), 40.0, 5.0, QStringLiteral("P")});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok, ZMinRoku, Vybrana, Proplacena"),
               {QStringLiteral("7"), 2006, 20.0, 3.0, 10.0, 2.0});
        insert(dm, *dm.taZa2OpSr, QStringLiteral("Klic, Prac, Nazev, Firma"),
               {1, QStringLiteral("7"), QStringLiteral("Spoření"), QStringLiteral("ZSPOR")});
        insert(dm, *dm.taZa2OpSloz, QStringLiteral("Klic, Prac, Skladba, DruhSkladby, TypSkladby"),
               {1, QStringLiteral("7"), QStringLiteral("ZPRES"), QStringLiteral("P"), QStringLiteral("P")});
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic"), {1, QStringLiteral("7"), 2006, 3});
        insert(dm, *dm.taMz2Vykaz, QStringLiteral("Klic, KlicMzdy, Prace, Mnozstvi, Sazba"),
               {1, 1, QStringLiteral("ZSOUS"), 3.0, 50.0});
        insert(dm, *dm.taMz2Pripl, QStringLiteral("Klic, KlicMzdy, Skladba, TypSkladby, Hod, Sazba, PrumVydelek"),
               {1, 1, QStringLiteral("ZPRES"), QStringLiteral("P"), 10.0, 25.0, 120.0});
        insert(dm, *dm.taMz2Srazky, QStringLiteral("Klic, KlicMzdy, Nazev, Firma, Castka"),
               {1, 1, QStringLiteral("Spoření"), QStringLiteral("ZSPOR"), 500.0});
        for (TFTable *table : {dm.taPracov, dm.taSkladby, dm.taZamest, dm.taMzdy})
            table->Refresh();
        for (TFTable *table : dm.ZamestChildren())
            table->Refresh();
        for (TFTable *table : dm.MzdyChildren())
            table->Refresh();
        const struct
        {
            TFTable *Table;
            const char *Field;
            QVariant Shown;
        } cases[] = {
            {dm.taZamest, "CaCeleJmeno", QStringLiteral("Ing. Eva Malá, CSc.")},
            {dm.taZamest, "CaNazevPojist", QStringLiteral("VZP")},
            {dm.taZamest, "CaNazevStavu", QStringLiteral("Vdaná")},
            {dm.taZamest, "CaNazevFunkce", QStringLiteral("Účetní")},
            {dm.taZamest, "CaNazevPracoviste", QStringLiteral("Dílna")},
            {dm.taZamest, "CaNazevVzdelani", QStringLiteral("Vysokoškolské")},
            {dm.taZamest, "CaNazevOdvodu", QStringLiteral("Hlavní poměr")},
            {dm.taZamest, "CaUvazHodDen", 8.0},
            {dm.taZamest, "CaNazevPracPravVz", GetPracPravVztahNazev(QStringLiteral("P"))},
            {dm.taZa2Dovol, "CaCelkemVybr", 12.0},
            {dm.taZa2Dovol, "CaZbyva", 11.0},
            {dm.taZa2OpSr, "CaNazevFirmy", QStringLiteral("Stavební spořitelna")},
            {dm.taZa2OpSloz, "CaNazevDruhu", QStringLiteral("Příplatek")},
            {dm.taZa2OpSloz, "CaJednotka", QStringLiteral("%")},
            {dm.taPracov, "CaNazevStrediska", QStringLiteral("Výroba")},
            {dm.taSkladby, "CaTypSazby", QStringLiteral("%")},
            {dm.taMz2Vykaz, "CaNazevPrace", QStringLiteral("Soustružení")},
            {dm.taMz2Vykaz, "CaCelkem", 150.0},
            {dm.taMz2Pripl, "CaCelkem", 300.0},
            {dm.taMz2Pripl, "CaTypSazby", QStringLiteral("%")},
            {dm.taMz2Srazky, "CaNazevFirmy", QStringLiteral("Stavební spořitelna")},
        };
        for (const auto &c : cases) {
            const TField *field = c.Table->FindField(QLatin1String(c.Field));
            ASSERT_TRUE(field) << c.Table->TableName().toStdString() << "." << c.Field;
            if (c.Shown.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(field->AsFloat(), c.Shown.toDouble()) << c.Table->TableName().toStdString() << "." << c.Field;
            else
                EXPECT_EQ(field->AsString(), c.Shown.toString()) << c.Table->TableName().toStdString() << "." << c.Field;
        }
    });
}

// The catalogue labels the payroll fields, as the status bar and the record checks' messages name them,
// and every payroll field it offers a list for (F12) names a window the program opens by its name.
TEST_F(PayrollWindows, TheCatalogueLabelsThePayrollFieldsAndNamesTheirLists)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const struct
        {
            TFTable *Table;
            const char *Field;
            const char *Label;
            const char *List;
        } fields[] = {
            {dm.taZamest, "Odvod", "Kategorie", "TfmMOdvody"},
            {dm.taZamest, "Pojistovna", "Pojišťovna", "TfmMPojist"},
            {dm.taMzdy, "Prac", "Pracovník", "TfmMZamest"},
            {dm.taMz2Pripl, "Skladba", "Skladba", "TfmMSkladby"},
            {dm.taMz2Vykaz, "Prace", "Práce", "TfmMPrace"},
            {dm.taMz2Srazky, "Firma", "Firma", "TfmLAdresy"},
            {dm.taPracov, "Stredisko", "Středisko", "TfmLStred"},
            {dm.taPojist, "Pojistovna", "Zkratka", ""},
        };
        for (const auto &f : fields) {
            SCOPED_TRACE(f.Table->TableName().toStdString() + "." + f.Field);
            const TField *field = f.Table->FieldByName(QLatin1String(f.Field));
            EXPECT_EQ(field->DisplayLabel(), QString::fromUtf8(f.Label));
            QString form, keys;
            dmG().GetFieldLookup(*field, form, keys);
            EXPECT_EQ(form, QLatin1String(f.List));
        }
        TSqlStatement lists(*dmG().dbL(), QStringLiteral("SELECT DISTINCT LKForm FROM GZFIELDS WHERE TableName LIKE 'M%' "
                                                         "AND LKForm <> ''"));
        int named = 0;
        while (lists.step()) {
            const QString className = lists.column(0).toString();
            bool activated = false, known = false;
            GetAgendaForm(className, activated, false, known);
            EXPECT_TRUE(known) << className.toStdString();
            ++named;
        }
        EXPECT_GT(named, 0);
    });
}

// A wage saved while a supplement typed under it is still being edited stores both: the supplement's
// save writes the wage with its totals, and the wage's own save has nothing left to do. Before, the
// wage's save ran a second time on the stored wage and asked whether to store it without its totals.
TEST_F(PayrollWindows, AWageSavedWhileItsSupplementIsTypedStoresBoth)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"), {QStringLiteral("111"), QStringLiteral("VZP")});
        insert(dm, *dm.taZamest,
               QStringLiteral("Prac, Prijmeni, KrestniJmeno, MesTarif, TydUvazHod, TydUvazDnu, Odvod, Pojistovna"),
               {QStringLiteral("7"), QStringLiteral("Malá"), QStringLiteral("Eva"), 18000.0, 40.0, 5.0,
                QStringLiteral("HPP"), QStringLiteral("111")});
        insert(dm, *dm.taSkladby, QStringLiteral("Skladba, DruhSkladby, TypSkladby, Nazev"),
               {QStringLiteral("ZPRES"), QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("Přesčas")});
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MesTarif, Odvod, Pojistovna"),
               {1, QStringLiteral("7"), 2006, 3, 18000.0, QStringLiteral("HPP"), QStringLiteral("111")});
        for (TFTable *table : {dm.taPojist, dm.taZamest, dm.taSkladby, dm.taMzdy})
            table->Refresh();
        ShownDiscrepancies shown;
        OpenFormMMzdy();
        auto *form = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(form);
        form->show();
        form->ActivateForm();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Pripl)));
        dm.taMz2Pripl->Append();
        dm.taMz2Pripl->FieldByName(QStringLiteral("Skladba"))->SetAsString(QStringLiteral("ZPRES"));
        dm.taMz2Pripl->FieldByName(QStringLiteral("Hod"))->SetAsFloat(10);
        dm.taMz2Pripl->FieldByName(QStringLiteral("Sazba"))->SetAsFloat(25);
        dm.taMz2Pripl->FieldByName(QStringLiteral("PrumVydelek"))->SetAsFloat(120);
        ASSERT_EQ(dm.taMzdy->State(), dsEdit) << "the supplement holds its wage";
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDYES).Answer(IDYES);
        EXPECT_NO_THROW(dm.taMzdy->Post());
        for (std::size_t i = asked; i < messages->Asked().size(); ++i)
            EXPECT_FALSE(messages->Asked()[i].Text.contains(QStringLiteral("Nelze aktualizovat")))
                << messages->Asked()[i].Text.toStdString();
        EXPECT_EQ(dm.taMzdy->State(), dsBrowse);
        EXPECT_EQ(dm.taMz2Pripl->State(), dsBrowse);
        EXPECT_EQ(pwCount(dm, *dm.taMz2Pripl, QStringLiteral("KlicMzdy = 1")), 1);
        EXPECT_DOUBLE_EQ(pwValue(dm, QStringLiteral("SELECT Priplatky FROM %1 WHERE Klic = 1").arg(GetSqlTableName(*dm.taMzdy)))
                             .toDouble(),
                         300.0)
            << "the wage holds the supplement's total";
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The lists of the card and of the wage show the calculated columns the data module gives their rows: the
// window's view keeps only the columns the field catalogue describes, and it described none of these.
TEST_F(PayrollWindows, TheListsShowTheirCalculatedColumns)
{
    inCompany("P", [&] {
        OpenFormMZamest();
        OpenFormMMzdy();
        auto *card = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        auto *wages = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
        ASSERT_TRUE(card && wages);
        const struct
        {
            TFDBGrid *Grid;
            const char *Field;
        } columns[] = {
            {card->dbgOpSloz, "CaNazevDruhu"}, {card->dbgOpSloz, "CaJednotka"}, {card->dbgDovol, "CaZbyva"},
            {card->dbgOpSr, "CaNazevFirmy"},   {wages->dbgVykaz, "CaNazevPrace"}, {wages->dbgVykaz, "CaCelkem"},
            {wages->dbgPripl, "CaTypSazby"},   {wages->dbgPripl, "CaCelkem"},    {wages->dbgSrazky, "CaNazevFirmy"},
            {wages->FDBGrid1, "CaCelMzdaHMU"}, {wages->FDBGrid1, "CaHrubaMzda"}, {wages->FDBGrid1, "CaCistaMzda"},
        };
        for (const auto &c : columns) {
            SCOPED_TRACE(c.Grid->objectName().toStdString() + "." + c.Field);
            EXPECT_GE(c.Grid->Columns().IndexOf(QLatin1String(c.Field)), 0);
            EXPECT_GE(c.Grid->DataModel()->columnCount(), c.Grid->Columns().Count());
        }
    });
}

// Each box of the card's rows of two or three boxes has its caption above it, and the row its caption
// beside it: the name and the birth, and on the employment page the dates, the weekly hours and the tariffs.
TEST_F(PayrollWindows, TheCardsBoxesInRowsOfSeveralAreCaptioned)
{
    inCompany("P", [&] {
        OpenFormMZamest();
        auto *form = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(form);
        const struct
        {
            const char *Edit;
            const char *Above;
            const char *Row;
        } boxes[] = {
            {"feTitul", "Titul", "Jméno"},
            {"feKrestniJmeno", "Jméno", "Jméno"},
            {"fePrijmeni", "Příjmení", "Jméno"},
            {"feNarozeni", "datum", "Narození"},
            {"feMistoNarozeni", "místo", "Narození"},
            {"feDatumNastupu", "Nástup", "Datum"},
            {"feDatumUkonceni", "Ukončení", "Datum"},
            {"feTydUvazHod", "Hodin", "Týdenní úvazek"},
            {"feTydUvazDnu", "Dnů", "Týdenní úvazek"},
            {"feHodTarif", "hodinový", "Tarif"},
            {"feMesTarif", "měsíční", "Tarif"},
        };
        for (const auto &box : boxes) {
            SCOPED_TRACE(box.Edit);
            auto *edit = form->findChild<QWidget *>(QString::fromLatin1(box.Edit));
            ASSERT_TRUE(edit);
            auto *grid = qobject_cast<QGridLayout *>(edit->parentWidget()->layout());
            ASSERT_TRUE(grid);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
            ASSERT_GT(row, 0);
            QLayoutItem *above = grid->itemAtPosition(row - 1, column);
            auto *label = above ? qobject_cast<QLabel *>(above->widget()) : nullptr;
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), QString::fromUtf8(box.Above));
            QLayoutItem *beside = grid->itemAtPosition(row, 0);
            auto *caption = beside ? qobject_cast<QLabel *>(beside->widget()) : nullptr;
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->text(), QString::fromUtf8(box.Row));
        }
    });
}

namespace {

// The column of a grid that shows the field; -1 when none does.
int pwColumn(TFDBGrid &grid, const char *field)
{
    TDataSet *ds = grid.DataSet();
    return ds ? grid.DataModel()->ColumnOf(ds->FindField(QLatin1String(field))) : -1;
}

// A stored wage of March 2006 (Klic 1) of employee 7, whose average earnings are 120, with a stored
// overtime supplement (Klic 1, 25 %); the components ZPRES (a supplement) and ZDOV (a compensation, the
// holiday). Insert writes a row past the rules.
using TPwInsert = void (*)(TdmM &, TFTable &, const QString &, const QVariantList &);
void pwStoredWageWithASupplement(TdmM &dm, TPwInsert insert)
{
    insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"),
                           {QStringLiteral("111"), QStringLiteral("VZP")});
    insert(
        dm, *dm.taZamest,
        QStringLiteral("Prac, Prijmeni, KrestniJmeno, MesTarif, TydUvazHod, TydUvazDnu, Odvod, Pojistovna, PrumVydelek"),
        {QStringLiteral("7"), QStringLiteral("Malá"), QStringLiteral("Eva"), 18000.0, 40.0, 5.0, QStringLiteral("HPP"),
         QStringLiteral("111"), 120.0});
    insert(dm, *dm.taSkladby, QStringLiteral("Skladba, DruhSkladby, TypSkladby, Nazev"),
                           {QStringLiteral("ZPRES"), QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("Přesčas")});
    insert(dm, *dm.taSkladby, QStringLiteral("Skladba, DruhSkladby, TypSkladby, Nazev"),
                           {QStringLiteral("ZDOV"), QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("Dovolená")});
    insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MesTarif, Odvod, Pojistovna"),
                           {1, QStringLiteral("7"), 2006, 3, 18000.0, QStringLiteral("HPP"), QStringLiteral("111")});
    insert(dm, *dm.taMz2Pripl,
                           QStringLiteral("Klic, KlicMzdy, Skladba, TypSkladby, Nazev, Hod, Sazba, PrumVydelek"),
                           {1, 1, QStringLiteral("ZPRES"), QStringLiteral("P"), QStringLiteral("Přesčas"), 0.0, 25.0, 120.0});
    for (TFTable *table : {dm.taPojist, dm.taZamest, dm.taSkladby, dm.taMzdy, dm.taMz2Pripl})
        table->Refresh();
}

TfmMMzdy *pwShownWages()
{
    OpenFormMMzdy();
    auto *form = qobject_cast<TfmMMzdy *>(FindMForm(QStringLiteral("TfmMMzdy")));
    if (!form)
        return nullptr;
    form->show();
    form->ActivateForm();
    QCoreApplication::processEvents();
    return form;
}

QVariant pwStoredItem(TdmM &dm, TFTable &items, const char *field, int klic)
{
    return pwValue(dm, QStringLiteral("SELECT %1 FROM %2 WHERE Klic = ?").arg(QLatin1String(field), GetSqlTableName(items)),
                   {klic});
}

} // namespace

// F9 pressed while a cell of a stored supplement is typed in stores what was typed. Typing in the row
// and moving on with Tab asks nothing; F9 asks whether to store the row, and "Ne" lets the user go on
// typing in it: the question does not come back by itself. Before, each return of the focus to the list
// stored the wage, which the row being typed holds, and with it the row: the question came after every
// "Ne" and nothing could be typed any more.
TEST_F(PayrollWindows, NoToTheSaveQuestionOfAWageItemGoesOnEditingIt)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwStoredWageWithASupplement(dm, insert);
        dm.SetConfirmUsr(true, false);
        ShownDiscrepancies shown;
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Pripl)));
        TFDBGrid &grid = *form->dbgPripl;
        TFTable &pripl = *dm.taMz2Pripl;
        const auto type = [](const char *text) {
            for (const char *c = text; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
        };
        const auto storedPriplatky = [&dm] {
            return pwValue(dm, QStringLiteral("SELECT Priplatky FROM %1 WHERE Klic = 1").arg(GetSqlTableName(*dm.taMzdy)))
                .toDouble();
        };
        grid.setFocus();
        grid.SelectColumn(pwColumn(grid, "Sazba"));
        std::size_t asked = messages->Asked().size();
        QTest::keyClick(&grid, Qt::Key_Delete); // the cell is typed in afresh
        type("30");
        ASSERT_NE(QApplication::focusWidget(), &grid) << "the cell is being typed in";
        messages->Answer(IDYES);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(pripl.State(), dsBrowse);
        EXPECT_DOUBLE_EQ(pwStoredItem(dm, pripl, "Sazba", 1).toDouble(), 30.0) << "the rate typed before F9";

        asked = messages->Asked().size();
        grid.setFocus();
        grid.SelectColumn(pwColumn(grid, "Hod"));
        QTest::keyClick(&grid, Qt::Key_Delete);
        type("10");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->Asked().size(), asked) << "moving on to the next cell asks nothing";
        EXPECT_EQ(pripl.State(), dsEdit);
        ASSERT_TRUE(grid.SelectedField());
        EXPECT_EQ(grid.SelectedField()->FieldName(), QStringLiteral("Sazba"));

        messages->Answer(IDNO);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages->Asked().size(), asked + 1) << "F9 asks once, and not again after Ne";
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Chcete uložit rozpracovaný záznam?")));
        EXPECT_EQ(pripl.State(), dsEdit) << "Ne goes on editing the row";

        // typing goes on in the rate's cell, and F9 comes while the cell is being typed in
        type("40");
        EXPECT_NE(QApplication::focusWidget(), &grid) << "the cell is being typed in";
        messages->Answer(IDYES);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->Asked().size(), asked + 2);
        EXPECT_EQ(pripl.State(), dsBrowse);
        EXPECT_EQ(dm.taMzdy->State(), dsBrowse);
        EXPECT_DOUBLE_EQ(pwStoredItem(dm, pripl, "Hod", 1).toDouble(), 10.0);
        EXPECT_DOUBLE_EQ(pwStoredItem(dm, pripl, "Sazba", 1).toDouble(), 40.0) << "the rate typed last";
        EXPECT_DOUBLE_EQ(storedPriplatky(), 480.0) << "10 h at 40 % of 120";
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// A compensation whose component is picked from the list with F12 takes the component's type, and its
// name on the way to the next cell, and is stored; a row the checks refuse is left with Escape, which
// drops it. Before, the pick gave the row no type, its save was refused with "Typ musí být platný pro
// náhrady", and leaving the refused row asked about it again and again.
TEST_F(PayrollWindows, ACompensationPickedFromTheListIsStoredOrLeft)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwStoredWageWithASupplement(dm, insert);
        dm.SetConfirmUsr(true, false);
        ShownDiscrepancies shown;
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Nahr)));
        TFDBGrid &grid = *form->dbgNahr;
        TFTable &nahr = *dm.taMz2Nahr;
        const auto pick = [&](const QString &skladba) {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_N, Qt::ControlModifier);
            ASSERT_EQ(nahr.State(), dsInsert);
            ASSERT_EQ(grid.SelectedField()->FieldName(), QStringLiteral("Skladba"));
            QTest::keyClick(&grid, Qt::Key_F12);
            QCoreApplication::processEvents();
            TfmAbsMdiData *list = form->ChosenForm();
            ASSERT_TRUE(list) << "F12 opened no list";
            ASSERT_TRUE(list->MainDataSet()->Locate(QStringLiteral("Skladba"), skladba)) << "no such component";
            list->EndChoice(TfmAbsMdiData::ChoiceConfirmed);
            QCoreApplication::processEvents();
        };

        pick(QStringLiteral("ZDOV"));
        EXPECT_EQ(nahr.FieldByName(QStringLiteral("Skladba"))->AsString(), QStringLiteral("ZDOV"));
        EXPECT_EQ(nahr.FieldByName(QStringLiteral("TypSkladby"))->AsString(), QStringLiteral("D"));
        QTest::keyClick(&grid, Qt::Key_Tab);
        EXPECT_EQ(nahr.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Dovolená"));
        messages->Answer(IDYES);
        QTest::keyClick(&grid, Qt::Key_F9);
        QCoreApplication::processEvents();
        ASSERT_EQ(nahr.State(), dsBrowse) << "the compensation is stored";
        EXPECT_EQ(pwCount(dm, nahr, QStringLiteral("KlicMzdy = 1 AND Skladba = 'ZDOV' AND TypSkladby = 'D'")), 1);

        // a supplement's component on the compensations' page is refused; Escape drops the row
        const std::size_t windows = shown.Shown.size();
        pick(QStringLiteral("ZPRES"));
        messages->Answer(IDYES);
        QTest::keyClick(&grid, Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_EQ(nahr.State(), dsInsert) << "the checks refuse the row";
        EXPECT_GT(shown.Shown.size(), windows);
        const std::size_t asked = messages->Asked().size();
        QTest::keyClick(&grid, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(nahr.State(), dsBrowse) << "Escape drops the refused row";
        EXPECT_EQ(messages->Asked().size(), asked) << "leaving the row asks nothing";
        EXPECT_EQ(pwCount(dm, nahr, QStringLiteral("KlicMzdy = 1")), 1);
        EXPECT_EQ(dm.taMzdy->State(), dsBrowse);
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The wage's card shows the totals of what is being typed into the wage, as its list does, not those of
// its last save: before, they stayed as they were until the wage was stored.
TEST_F(PayrollWindows, TheWagesCardShowsTheTotalsOfWhatIsTyped)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        pwStoredWageWithASupplement(dm, insert);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET DnyVMes = 23, HodVMes = 184, OdpracovaneD = 23, OdpracovaneH = 184, "
                                         "MesicniMzdaH = 184 WHERE Klic = 1")
                              .arg(GetSqlTableName(*dm.taMzdy)));
        dm.taMzdy->Refresh();
        // the wage as its save leaves it: each insurance and tax figure equal to its proposal (each
        // proposal reads the figures before it, so a few rounds)
        for (int round = 0; round < 4; ++round) {
            const auto proposal = [&dm](const char *name) { return dm.taMzdy->FieldByName(QLatin1String(name))->Value(); };
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET ZaklZP = ?, NVZa = ?, ZPZa = ?, ZaklSP = ?, SPZa = ?, "
                                             "TypDan = ?, Dan = ? WHERE Klic = 1")
                                  .arg(GetSqlTableName(*dm.taMzdy)),
                              {proposal("CaZaklZPPr"), proposal("CaNVZaPr"), proposal("CaZPZaPr"), proposal("CaZaklSPPr"),
                               proposal("CaSPZaPr"), proposal("CaTypDanPr"), proposal("CaDanPr")});
            dm.taMzdy->Refresh();
        }
        ASSERT_EQ(dm.taMzdy->FieldByName(QStringLiteral("CaNesouladZaklZPZP"))->AsString(), QString());
        ASSERT_GT(dm.taMzdy->FieldByName(QStringLiteral("ZPZa"))->AsFloat(), 0);
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        const auto edit = [form](const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); };
        TFDBEdit *tarif = edit("feMesTarif");
        ASSERT_TRUE(tarif && edit("feCaMesMzda") && edit("feCaHrubaMzda"));
        const QString before = edit("feCaHrubaMzda")->text();
        tarif->setFocus();
        tarif->selectAll();
        QTest::keyClicks(tarif, QStringLiteral("24000"));
        QTest::keyClick(tarif, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(dm.taMzdy->State(), dsEdit);
        EXPECT_NE(edit("feCaHrubaMzda")->text(), before);
        for (const auto &[name, field] : {std::pair{"feCaMesMzda", "CaMesMzda"}, std::pair{"feCaHrubaMzda", "CaHrubaMzda"},
                                          std::pair{"feCaCistaMzda", "CaCistaMzda"}})
            EXPECT_EQ(edit(name)->text(), dm.taMzdy->FieldByName(QLatin1String(field))->DisplayText()) << name;
        // the insurance and tax follow the typed tariff too, with no marker of a difference
        for (const auto &[name, proposal] : {std::pair{"feCaZPZa", "CaZPZaPr"}, std::pair{"feCaSPZa", "CaSPZaPr"},
                                             std::pair{"feCaDan", "CaDanPr"}}) {
            ASSERT_TRUE(edit(name)) << name;
            EXPECT_EQ(edit(name)->text(), dm.taMzdy->FieldByName(QLatin1String(proposal))->DisplayText()) << name;
        }
        for (const char *marker : {"feCaNesouladZaklZPZP", "feCaNesouladDanTyp"})
            if (TFDBEdit *shownMarker = edit(marker))
                EXPECT_EQ(shownMarker->text(), QString()) << marker;
        dm.taMzdy->Cancel();
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The cards of the wage and of the employee: Tab stops only at what can be typed, never in a box of a
// calculated value (before, it walked through all of them), and the status bar names every box's value
// by its caption, not by its field's name (before: "CaJmeno", "CaMesMzda", ...).
TEST_F(PayrollWindows, TheCardsTabStopsAreTheTypedValuesAndTheStatusBarNamesEachBox)
{
    struct TCard
    {
        const char *Name;
        TfmAbsDb *(*Open)();
        const char *First;
    };
    const TCard cards[] = {
        {"Měsíční mzdy", [] { return static_cast<TfmAbsDb *>(pwShownWages()); }, "fePrac"},
        {"Personalistika",
         [] {
             OpenFormMZamest();
             auto *form = qobject_cast<TfmAbsDb *>(FindMForm(QStringLiteral("TfmMZamest")));
             if (form) {
                 form->show();
                 form->ActivateForm();
                 QCoreApplication::processEvents();
             }
             return form;
         },
         "fePrac"},
    };
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        pwStoredWageWithASupplement(dm, insert);
        for (const TCard &card : cards) {
            SCOPED_TRACE(card.Name);
            TfmAbsDb *form = card.Open();
            ASSERT_TRUE(form);
            const QList<TFDBEdit *> edits = form->findChildren<TFDBEdit *>();
            int calculated = 0;
            for (TFDBEdit *edit : edits) {
                if (!edit->Field() || !edit->isVisibleTo(form))
                    continue;
                if (edit->Field()->FieldKind() != fkData)
                    ++calculated;
                edit->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                if (!edit->hasFocus())
                    continue;
                const QString hint = form->StatusBar1->PanelText(2);
                const auto *table = dynamic_cast<const TTable *>(edit->Field()->DataSet());
                ASSERT_TRUE(table);
                EXPECT_TRUE(dmG().FindFieldInfo(table->TableName(), edit->Field()->FieldName()))
                    << "the catalogue names " << edit->Field()->FieldName().toStdString();
                EXPECT_EQ(hint, dmG().GetFieldShortHint(*edit->Field())) << edit->objectName().toStdString();
                EXPECT_FALSE(hint.isEmpty()) << edit->objectName().toStdString();
            }
            EXPECT_GT(calculated, 0) << "the card shows calculated values";
            auto *first = form->findChild<TFDBEdit *>(QString::fromLatin1(card.First));
            ASSERT_TRUE(first);
            first->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            for (int step = 0; step < 60; ++step) {
                QWidget *focused = QApplication::focusWidget();
                if (!focused)
                    break;
                if (auto *edit = qobject_cast<TFDBEdit *>(focused); edit && edit->Field())
                    EXPECT_EQ(edit->Field()->FieldKind(), fkData)
                        << "Tab stopped in " << edit->objectName().toStdString();
                QTest::keyClick(focused, Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(dm.taMzdy->State(), dsBrowse);
            EXPECT_EQ(dm.taZamest->State(), dsBrowse);
            form->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

// In a list the status bar describes the column Tab moved to, not the one left (before: "Skladba"
// while the focus was on "Název"); the same in the list of a code-list window.
TEST_F(PayrollWindows, TheStatusBarNamesTheColumnTabMovedTo)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        pwStoredWageWithASupplement(dm, insert);
        if (pwCount(dm, *dm.taOdvody) == 0) {
            insert(dm, *dm.taOdvody, QStringLiteral("Odvod, Nazev, ZdrPoj, SocPoj, OSSZ"),
                   {QStringLiteral("HPP"), QStringLiteral("Hlavní pracovní poměr"), QStringLiteral("A"),
                    QStringLiteral("A"), QStringLiteral("A")});
            dm.taOdvody->Refresh();
        }
        const struct
        {
            const char *Name;
            TfmAbsDb *(*Open)();
            TFDBGrid *(*Grid)(TfmAbsDb &);
        } windows[] = {
            {"Měsíční mzdy, příplatky",
             [] {
                 TfmMMzdy *form = pwShownWages();
                 if (form)
                     form->TabChange(form->TabOfTable(dmM().taMz2Pripl));
                 return static_cast<TfmAbsDb *>(form);
             },
             [](TfmAbsDb &form) { return static_cast<TfmMMzdy &>(form).dbgPripl; }},
            {"Kategorie pracovníků",
             [] {
                 OpenFormMOdvody();
                 auto *form = qobject_cast<TfmAbsDb *>(FindMForm(QStringLiteral("TfmMOdvody")));
                 if (form) {
                     form->show();
                     form->ActivateForm();
                     QCoreApplication::processEvents();
                 }
                 return form;
             },
             [](TfmAbsDb &form) { return form.FDBGrid1; }},
        };
        for (const auto &window : windows) {
            SCOPED_TRACE(window.Name);
            TfmAbsDb *form = window.Open();
            ASSERT_TRUE(form);
            TFDBGrid *grid = window.Grid(*form);
            ASSERT_TRUE(grid);
            ASSERT_FALSE(grid->DataSet()->IsEmpty());
            grid->setFocus();
            grid->SelectColumn(0);
            QCoreApplication::processEvents();
            ASSERT_TRUE(grid->hasFocus());
            for (int step = 0; step < 3; ++step) {
                QTest::keyClick(grid, Qt::Key_Tab);
                QCoreApplication::processEvents();
                TField *field = grid->SelectedField();
                ASSERT_TRUE(field);
                EXPECT_EQ(form->StatusBar1->PanelText(2), dmG().GetFieldShortHint(*field))
                    << "step " << step << ", on " << field->FieldName().toStdString();
            }
            grid->DataSet()->Cancel();
            form->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

namespace {

// The caption of the row a box stands in, the caption heading its column (of boxes set out as cells),
// and the caption of the part of the page it is in: the nearest row above whose caption leads to no box.
struct TPwBoxCaptions
{
    QString Row, Above, Part;
};

const QLabel *pwLabelAt(const QGridLayout &grid, int row, int column)
{
    const QLayoutItem *item = grid.itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

TPwBoxCaptions pwBoxCaptions(QWidget &edit)
{
    // a box of a row stands in the row's own widget, a cell straight in the page's grid
    QWidget *cell = qobject_cast<QGridLayout *>(edit.parentWidget()->layout()) ? &edit : edit.parentWidget();
    const auto *grid = qobject_cast<QGridLayout *>(cell->parentWidget()->layout());
    if (!grid)
        return {};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
    TPwBoxCaptions captions;
    if (const QLabel *caption = pwLabelAt(*grid, row, 0))
        captions.Row = caption->text();
    for (int above = row - 1; cell == &edit && above >= 0; --above)
        if (const QLabel *heading = pwLabelAt(*grid, above, column)) {
            captions.Above = heading->text();
            break;
        }
    for (int above = row - 1; above >= 0; --above)
        if (const QLabel *part = pwLabelAt(*grid, above, 0); part && !part->buddy()) {
            captions.Part = part->text();
            break;
        }
    return captions;
}

} // namespace

// The wage's boxes carry the captions of the wage window: a pair of values under one caption is told
// apart by the captions above the boxes, and the rates of the insurance by a percent sign.
TEST_F(PayrollWindows, TheWagesBoxesAreCaptionedAsTheWageWindowNamesThem)
{
    inCompany("P", [&] {
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        const struct
        {
            const char *Box, *Row, *Above, *Part;
        } boxes[] = {
            {"feDnyVMes", "Počet dnů", "", ""},
            {"feHodVMes", "Počet hodin", "", ""},
            {"feZaloha", "Záloha", "", ""},
            {"feCaZPZa", "Zdr.poj.", "", "Pojistné a daň"},
            {"feCaZPSazbaZa", "Zdr.poj.", "%", "Pojistné a daň"},
            {"feCaSPSazbaZa", "Soc.poj.", "%", "Pojistné a daň"},
            {"feCaDan", "Daň", "", "Pojistné a daň"},
            {"fePriplatky", "Příplatky", "", "Složky mzdy"},
            {"feDavky", "Jiné dávky", "", "Složky mzdy"},
            {"feCaZaklZPPr", "Základ zdr.", "Předpis", ""},
            {"feCaZPZaPr", "Poj.", "Předpis", ""},
            {"feZPZa", "Poj.", "Skutečnost", ""},
            {"feSPZa", "Poj.", "Skutečnost", ""},
            {"feNVDny", "Zvýš. zdr.", "Dny", ""},
            {"feCaNvZaklPr", "Zvýš. zdr.", "Základ", ""},
            {"feNeDatumOd", "Období od", "", ""},
            {"feNeDatumDo", "do", "", ""},
            {"feNeDny", "Pro výkazy OSSZ", "dnů", ""},
            {"feNeHodZac", "Hod. na začátku", "", ""},
            {"feNeHodKon", "Hod. na konci", "", ""},
            {"feNeCaCastkaPr", "Dávka", "Předpis", ""},
            {"feNeCastka", "Dávka", "Skuteč.", ""},
        };
        for (const auto &box : boxes) {
            SCOPED_TRACE(box.Box);
            auto *edit = form->findChild<TFDBEdit *>(QString::fromLatin1(box.Box));
            ASSERT_TRUE(edit);
            const TPwBoxCaptions captions = pwBoxCaptions(*edit);
            EXPECT_EQ(captions.Row, QString::fromUtf8(box.Row));
            EXPECT_EQ(captions.Above, QString::fromUtf8(box.Above));
            EXPECT_EQ(captions.Part, QString::fromUtf8(box.Part));
        }
    });
}

// With no employee and no wage at all, every list tab of the card and of the wage shows the empty sheet,
// and the list's own tab none.
TEST_F(PayrollWindows, WithNoRecordTheListTabsShowTheEmptySheet)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        ASSERT_TRUE(dm.taZamest->IsEmpty());
        OpenFormMZamest();
        auto *card = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetTabImageIndex(card->TabOfTable(dm.taZa2Dovol)), TfmMDetailForm::kImageEmpty);
        EXPECT_EQ(card->GetTabImageIndex(card->TabOfTable(dm.taZa2Deti)), TfmMDetailForm::kImageEmpty);
        EXPECT_EQ(card->GetTabImageIndex(0), -1);
        TfmMMzdy *wage = pwShownWages();
        ASSERT_TRUE(wage);
        ASSERT_TRUE(dm.taMzdy->IsEmpty());
        EXPECT_EQ(wage->GetTabImageIndex(wage->TabOfTable(dm.taMz2Davky)), TfmMDetailForm::kImageEmpty);
        EXPECT_EQ(wage->GetTabImageIndex(wage->TabOfTable(dm.taMz2Pripl)), TfmMDetailForm::kImageEmpty);
        EXPECT_EQ(wage->GetTabImageIndex(0), -1);
    });
}

// The wage's tabs show whether the wage holds an amount of their kind: a wage with benefits and no
// absence has the filled image on "Dávky" and the empty one on "Nepřítomnost", and each follows the wage
// the list moves to.
TEST_F(PayrollWindows, TheWagesTabImagesFollowItsTotals)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwEmployees(dm, 1);
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Rok, Mesic, Prac, Davky, Neodpr, Priplatky"),
               {1, 2006, 3, QStringLiteral("P1"), 300.0, 0.0, 0.0});
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Rok, Mesic, Prac, Davky, Neodpr, Priplatky"),
               {2, 2006, 4, QStringLiteral("P1"), 0.0, 1200.0, 450.0});
        dm.taMzdy->Refresh();
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        const int davky = form->TabOfTable(dm.taMz2Davky);
        const int neodpr = form->TabOfTable(dm.taMz2Neodpr);
        const int pripl = form->TabOfTable(dm.taMz2Pripl);
        const struct
        {
            int Klic, Davky, Neodpr, Pripl;
        } wages[] = {
            {1, TfmMDetailForm::kImageFilled, TfmMDetailForm::kImageEmpty, TfmMDetailForm::kImageEmpty},
            {2, TfmMDetailForm::kImageEmpty, TfmMDetailForm::kImageFilled, TfmMDetailForm::kImageFilled},
        };
        for (const auto &wage : wages) {
            SCOPED_TRACE(wage.Klic);
            ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), wage.Klic));
            EXPECT_EQ(form->GetTabImageIndex(davky), wage.Davky);
            EXPECT_EQ(form->GetTabImageIndex(neodpr), wage.Neodpr);
            EXPECT_EQ(form->GetTabImageIndex(pripl), wage.Pripl);
            EXPECT_EQ(form->GetTabImageIndex(0), -1) << "the list's own tab has no image";
        }
    });
}

namespace {

// Counts the paintings of a widget.
class PwPaints : public QObject
{
public:
    explicit PwPaints(QWidget &widget) { widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

} // namespace

// A supplement saved in its list gives the wage its total, and the tab of the supplements shows the filled
// image at once. Before, the tabs were painted again only when the list moved to another wage or the
// page changed, so the tab kept the empty image of a wage without supplements.
TEST_F(PayrollWindows, TheWagesTabImageFollowsAnItemSavedInItsList)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        pwStoredWageWithASupplement(dm, insert);
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        const int tab = form->TabOfTable(dm.taMz2Pripl);
        ASSERT_TRUE(form->TabChange(tab));
        QCoreApplication::processEvents();
        ASSERT_EQ(form->GetTabImageIndex(tab), TfmMDetailForm::kImageEmpty);
        PwPaints paints(*form->TabSet1);
        dm.taMz2Pripl->Edit();
        dm.taMz2Pripl->FieldByName(QStringLiteral("Hod"))->SetAsFloat(10);
        dm.taMz2Pripl->Post();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->GetTabImageIndex(tab), TfmMDetailForm::kImageFilled);
        EXPECT_GT(paints.Count, 0) << "the tab shows the image of the wage it had before";
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// A new row of the work report proposes the date typed last, also after the program was started again:
// the date is kept with the window's settings.
TEST_F(PayrollWindows, ANewWorkReportRowProposesTheDateTypedLastAlsoAfterARestart)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        pwStoredWageWithASupplement(dm, insert);
        const auto proposedDate = [&dm](TfmMMzdy &form) {
            dm.taMz2Vykaz->Append();
            TField *datum = dm.taMz2Vykaz->FieldByName(QStringLiteral("Datum"));
            form.dbgVykaz->DoDefaultDBValue(datum);
            const QDate proposed = datum->IsNull() ? QDate() : datum->AsDateTime().date();
            // the row began holds its wage in edit: both are left as they were
            dm.taMz2Vykaz->Cancel();
            dm.taMzdy->Cancel();
            return proposed;
        };
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Vykaz)));
        dm.taMz2Vykaz->Append();
        dm.taMz2Vykaz->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(QDateTime(QDate(2006, 3, 15), QTime(0, 0)));
        dm.taMz2Vykaz->Cancel();
        dm.taMzdy->Cancel();
        EXPECT_EQ(proposedDate(*form), QDate(2006, 3, 15));
        form->Close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(FindMForm(QStringLiteral("TfmMMzdy")), nullptr);

        TfmMMzdy::LastVyDatum = QDate(); // what a program started again knows before it reads its settings
        form = pwShownWages();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Vykaz)));
        EXPECT_EQ(proposedDate(*form), QDate(2006, 3, 15));
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// Insert pressed while a supplement row is typed asks once whether to store the row; "Ne" lets the user
// go on typing in it, and the next key goes into the cell.
TEST_F(PayrollWindows, InsertWhileAWageItemIsTypedAsksOnce)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwStoredWageWithASupplement(dm, insert);
        dm.SetConfirmUsr(true, false);
        ShownDiscrepancies shown;
        TfmMMzdy *form = pwShownWages();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->TabChange(form->TabOfTable(dm.taMz2Pripl)));
        TFDBGrid &grid = *form->dbgPripl;
        TFTable &pripl = *dm.taMz2Pripl;
        grid.setFocus();
        grid.SelectColumn(pwColumn(grid, "Hod"));
        QTest::keyClick(&grid, Qt::Key_Delete);
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(pripl.State(), dsEdit);
        const std::size_t asked = messages->Asked().size();

        messages->Answer(IDNO);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->Asked().size(), asked + 1) << "one question for one key";
        EXPECT_EQ(pripl.State(), dsEdit) << "Ne goes on editing the row";
        EXPECT_DOUBLE_EQ(pripl.FieldByName(QStringLiteral("Hod"))->AsFloat(), 1.0);
        EXPECT_EQ(pwCount(dm, pripl), 1) << "no new row began";
        EXPECT_EQ(messages->PendingAnswers(), 0u);

        // the next key goes into the rate's cell, and the row is stored with both values
        QTest::keyClick(QApplication::focusWidget(), '7');
        messages->Answer(IDYES);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCoreApplication::processEvents();
        EXPECT_EQ(pripl.State(), dsBrowse);
        EXPECT_DOUBLE_EQ(pwStoredItem(dm, pripl, "Hod", 1).toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(pwStoredItem(dm, pripl, "Sazba", 1).toDouble(), 7.0);
        EXPECT_EQ(messages->PendingAnswers(), 0u);
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The field assist on the bank account of an insurer and of an employee's standing deduction offers the
// accounts of the firm of the address book, under the firm's code and full name (its name and town), and
// the account chosen fills the account, the bank code and the specific symbol. Before, the picker named the
// firm by its bare name.
TEST_F(PayrollWindows, TheBankAccountPickerNamesTheFirmAndFillsTheAccount)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->dbS()->ExecSQL(
            QStringLiteral("INSERT INTO %1 (Firma, Nazev, Misto, BaUcet, KodBanky, SpecSym) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(GetSqlTableName(*ledger->taAdresy)),
            {QStringLiteral("ZALFA"), QStringLiteral("Alfa s.r.o."), QStringLiteral("Praha"), QStringLiteral("123457"),
             QStringLiteral("0100"), QStringLiteral("5")});
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Firma, BaUcet, KodBanky, SpecSym) VALUES (?, ?, ?, ?)")
                                   .arg(GetSqlTableName(*ledger->taAdrUct)),
                               {QStringLiteral("ZALFA"), QStringLiteral("19-123457"), QStringLiteral("2400"),
                                QStringLiteral("6")});
        for (TFTable *table : {ledger->taAdresy, ledger->taAdrUct})
            if (table->Active())
                table->Refresh();
        pwEmployees(dm, 1);

        const struct
        {
            const char *Window;
            TFTable *Table;
            // Opens the window with a new row for the firm and the focus on its account.
            std::function<TfmAbsMdiData *()> Prepare;
        } cases[] = {
            {"TfmMPojist", dm.taPojist,
             [&]() -> TfmAbsMdiData * {
                 OpenFormMPojist();
                 auto *form = qobject_cast<TfmMPojist *>(FindMForm(QStringLiteral("TfmMPojist")));
                 if (!form)
                     return nullptr;
                 form->show();
                 form->ActivateForm();
                 dm.taPojist->Append();
                 dm.taPojist->FieldByName(QStringLiteral("Pojistovna"))->SetAsString(QStringLiteral("ZALFA"));
                 if (QWidget *edit = form->findChild<QWidget *>(QStringLiteral("feBaUcet")))
                     edit->setFocus();
                 return form;
             }},
            {"TfmMZamest", dm.taZa2OpSr,
             [&]() -> TfmAbsMdiData * {
                 OpenFormMZamest();
                 auto *form = qobject_cast<TfmMZamest *>(FindMForm(QStringLiteral("TfmMZamest")));
                 if (!form)
                     return nullptr;
                 form->show();
                 form->ActivateForm();
                 if (!dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P1")) ||
                     !form->TabChange(form->TabOfTable(dm.taZa2OpSr)))
                     return nullptr;
                 dm.taZa2OpSr->Append();
                 dm.taZa2OpSr->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Spoření"));
                 dm.taZa2OpSr->FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("ZALFA"));
                 form->dbgOpSr->setFocus();
                 form->dbgOpSr->SelectColumn(pwColumn(*form->dbgOpSr, "BaUcet"));
                 return form;
             }},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Window);
            TfmAbsMdiData *form = c.Prepare();
            ASSERT_TRUE(form);
            QCoreApplication::processEvents();
            int offered = -1;
            QString caption;
            QTimer::singleShot(0, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                        caption = picker->Caption();
                        offered = picker->Q->Active() ? picker->Q->RecordCount() : 0;
                        if (picker->Q->Locate(QStringLiteral("BaUcet"), QStringLiteral("19-123457")))
                            picker->btOK->click();
                        else
                            picker->btCancel->click();
                        return;
                    }
                ADD_FAILURE() << "no account picker is shown";
            });
            EXPECT_TRUE(form->ExecFieldAssist());
            EXPECT_EQ(caption, QStringLiteral("Vyberte účet firmy ZALFA Alfa s.r.o./ Praha"));
            EXPECT_EQ(offered, 2);
            TFTable &t = *c.Table;
            EXPECT_EQ(t.FieldByName(QStringLiteral("BaUcet"))->AsString(), QStringLiteral("19-123457"));
            EXPECT_EQ(t.FieldByName(QStringLiteral("KodBanky"))->AsString(), QStringLiteral("2400"));
            EXPECT_EQ(t.FieldByName(QStringLiteral("SpecSym"))->AsString(), QStringLiteral("6"));
            t.Cancel();
            form->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}
