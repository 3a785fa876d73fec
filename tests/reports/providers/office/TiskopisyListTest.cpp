/*
 * Prepares a report of type 1100 inside a started program and checks which companies and stored
 * forms its two data sets hold. The list test goes through inProgram, which starts the program on
 * a temporary folder, creates two companies, opens one, stores forms in it and then calls the
 * test's body. Within that body run writes a definition, prepares it and walks Firmy with
 * Tiskopisy as its detail, so run needs the program to be up.
 */
#include "reports/framework/ProgramReportEnvironment.h"
#include "office/forms/OfficeModule.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/ProviderTestSupport.h"

#include "ledger/RegisterLedger.h"
#include "office/DataModK.h"
#include "office/RegisterOffice.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two companies of the station, the bakery open with three stored forms (two of a known type in two
// years, one of a type the program does not know), the mill without any.
class TiskopisyList : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // A failed creation is recorded with its error text but does not stop the test, so the id is
    // returned even then. "Pekárna" gives the name "Pekárna s.r.o." and the upper-case text
    // "PEKÁRNA", cut to eight characters.
    int createFirma(const QString &name)
    {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int id = list.CreateFirma(name, name + QStringLiteral(" s.r.o."), true, name.toUpper().left(8),
                                        QStringLiteral("P"), QDate(2026, 1, 1), false, false, error);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }

    void inProgram(const std::function<void()> &body)
    {
        ScriptedMessages scripted;
        messages = &scripted;
        RegisterLedger();
        RegisterOffice();
        TStartUpHooks hooks;
        // All the work is done in this hook, while RunProgram is still on the stack, so the locals
        // captured by reference outlive it.
        hooks.BeforeMessageLoop = [&] {
            pekarna = createFirma(QStringLiteral("Pekárna"));
            mlyn = createFirma(QStringLiteral("Mlýn"));
            QString error;
            EXPECT_TRUE(TryOpenFirmaById(pekarna, error, true)) << error.toStdString();
            TdmK *office = OfficeModule();
            EXPECT_TRUE(office);
            if (office) {
                // Key, type, tax year, filing year, system note and user note, in the order of the
                // question marks below; the numbers are kept as text so that one array holds them
                // all. Type 99999 is the one the list must leave out.
                const char *rows[][6] = {{"1", "5", "2024", "2025", "řádné", "Silnice"},
                                         {"2", "5", "2025", "2026", "opravné", ""},
                                         {"3", "99999", "2025", "2026", "", ""}};
                for (const auto &r : rows)
                    office->dbS()->ExecSQL(
                        QStringLiteral(
                            "INSERT INTO KTSKP (Klic, Tskp, UsrLock, RokZdanovaciObdobi, RokPodani, AuxOrder, "
                            "AuxSubTskp, SysPozn, UsrPozn) VALUES (?, ?, 0, ?, ?, 7, 2, ?, ?)"),
                        {QString::fromLatin1(r[0]).toInt(), QString::fromLatin1(r[1]).toInt(),
                         QString::fromLatin1(r[2]).toInt(), QString::fromLatin1(r[3]).toInt(), QString::fromUtf8(r[4]),
                         QString::fromUtf8(r[5])});
                try {
                    // A standard exception from the body becomes a test failure here, so
                    // CloseFirma below still runs and RunProgram can return.
                    body();
                } catch (const std::exception &e) {
                    ADD_FAILURE() << e.what();
                }
            }
            CloseFirma();
            return false;
        };
        EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
        UnregisterOffice();
        UnregisterLedger();
        // It pointed to a local of this function, which is about to be destroyed.
        messages = nullptr;
    }

    // A definition of the type in the address book's group, run over the range.
    QStringList run(quint8 rozsah, QStringList &forms)
    {
        RegisterReportTypes();
        const TReportEnvironment env = RunningProgram();
        const QString folder = QDir(env.ReportsDir).filePath(QStringLiteral("Kancelar/Adresar"));
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("09900SS@Tiskopisy firem.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToCp1250(QStringLiteral("[Nastaveni]\r\nTyp=1100\r\n")));
        // Closing writes the buffered text to disk before the definition is looked up.
        file.close();
        TReportRec *report =
            ShippedDefinition(env, QStringLiteral("Kancelar/Adresar"), QStringLiteral("09900SS@Tiskopisy firem.txt"));
        if (!report) {
            ADD_FAILURE() << "no definition";
            return {};
        }
        TReportRequest request;
        request.Rozsah = rozsah;
        report->BeginPrepare();
        const TPreparedRun prepared = report->Prepare(request, env);
        EXPECT_TRUE(prepared.Ok);
        QStringList companies;
        const auto firmy = prepared.DataSets.find(QStringLiteral("Firmy"));
        const auto tiskopisy = prepared.DataSets.find(QStringLiteral("Tiskopisy"));
        // A missing data set ends the run early, but still through EndPrepare, which pairs with
        // BeginPrepare above.
        if (firmy == prepared.DataSets.end() || tiskopisy == prepared.DataSets.end()) {
            ADD_FAILURE() << "the run names no Firmy or Tiskopisy";
            report->EndPrepare();
            return {};
        }
        TDataSet &f = *firmy->second;
        TDataSet &t = *tiskopisy->second;
        for (f.First(); !f.Eof(); f.Next()) {
            const QString name = f.FieldByName(QStringLiteral("Nazev"))->AsString();
            companies << f.FieldByName(QStringLiteral("Oznaceni"))->AsString() + u'|' + name;
            EXPECT_TRUE(f.FieldByName(QStringLiteral("FirmaInfo"))->AsString().contains(name));
            // Tiskopisy follows the current record of Firmy, so it is walked from its start again
            // for each company; Mlýn then yields no row.
            for (t.First(); !t.Eof(); t.Next())
                forms << name + u'|' + t.FieldByName(QStringLiteral("AuxDORok"))->AsString() + u'|' +
                             t.FieldByName(QStringLiteral("Klic"))->AsString() + u'|' +
                             t.FieldByName(QStringLiteral("TskpLabel"))->AsString();
        }
        report->EndPrepare();
        return companies;
    }

    QTemporaryDir root;
    // Built from root.path(), so root must be declared before it.
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages *messages = nullptr;
    int pekarna = 0, mlyn = 0;
};

TEST_F(TiskopisyList, IsRegistered)
{
    RegisterReportTypes();
    EXPECT_TRUE(ReportTypes().Find(1100));
    EXPECT_FALSE(ReportTypes().Find(0));
    EXPECT_FALSE(ReportTypes().Find(-1));
}

// The current record lists the open company with its designation and its known forms, the later tax year
// first; all records list every company of the station without designations, a company without forms
// with no detail rows.
TEST_F(TiskopisyList, ListsTheCompaniesAndTheirKnownForms)
{
    inProgram([&] {
        // AuxDORok is 10000 less the tax year, 2025 giving 7975 and 2024 giving 7976, so a later
        // year has the smaller number. The label adds the system note after a comma and the user
        // note after a dash; form 2 has no user note and so no dash.
        const QStringList expectedForms = {
            QStringLiteral("Pekárna s.r.o.|7975|2|Přiznání k dani silniční vz. 8, opravné"),
            QStringLiteral("Pekárna s.r.o.|7976|1|Přiznání k dani silniční vz. 8, řádné - Silnice")};
        QStringList forms;
        EXPECT_EQ(run(1, forms), QStringList{QStringLiteral("Pekárna|Pekárna s.r.o.")});
        EXPECT_EQ(forms, expectedForms);

        // run appends to the list, so the forms of the first run have to be removed.
        forms.clear();
        QStringList all = run(0, forms);
        // The order of the companies is not part of the check, so they are sorted to match the
        // expected list.
        all.sort();
        EXPECT_EQ(all, (QStringList{QStringLiteral("|Mlýn s.r.o."), QStringLiteral("|Pekárna s.r.o.")}));
        EXPECT_EQ(forms, expectedForms);
        EXPECT_TRUE(messages->Asked().empty());
    });
}

} // namespace
