/*
 * Drives the asset posting wizard through its pages against a company's database, and checks both
 * what each page shows and what the run writes. Fixed days pin the default period. One long
 * scenario then reuses a single wizard instance, so every stage starts from the rows and settings
 * the stage before left behind. Answers to message boxes are queued in messages before the step
 * that raises them. The order of stages matters: the second run finds nothing only because the
 * first one has posted the same period.
 */
#include "tests/assets/posting/AssetPostingProgram.h"

#include "assets/DataModJ.h"
#include "assets/forms/TfmJZauctPruv.h"

#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

using AssetWizard = AssetPostingProgram;

void setPeriod(TfmJZauctPruv &wizard, const QDate &from, const QDate &to)
{
    wizard.fedDatumOd->SetAsDate(from);
    wizard.fedDatumDo->SetAsDate(to);
}

// Updates the parameter table directly and without a WHERE clause, so every row gets the series.
// The column name is spliced into the statement and has to be a plain column name, while rada
// travels as a bound value.
void setSeries(TdmJ &dm, const char *column, const char *rada)
{
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET %2 = ?").arg(GetSqlTableName(*dm.taParamMaj), QLatin1String(column)),
                      {QString::fromLatin1(rada)});
}

} // namespace

TEST(AssetWizardPeriod, ThePeriodDefaultsToThePreviousMonth)
{
    // The expected period is the whole calendar month before today, whatever the day. 10 January
    // 2025 has to step back into December 2024, and 31 May 2026 has to give 1 to 30 April although
    // April has no 31st.
    const struct
    {
        const char *name;
        QDate today, from, to;
    } rows[] = {
        {"in March of a leap year", QDate(2024, 3, 15), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"in January", QDate(2025, 1, 10), QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {"on the last day of a month", QDate(2026, 5, 31), QDate(2026, 4, 1), QDate(2026, 4, 30)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto [from, to] = AssetWizardDefaultPeriod(row.today);
        EXPECT_EQ(from, row.from);
        EXPECT_EQ(to, row.to);
    }
}

// The wizard walks a period through the posting and shows its result; run again for the same period it
// finds nothing and offers the period again; a series of another agenda and a date that is not one keep
// it on the period's page; opened for the transfer it starts anew and makes the payables; a company
// switch starts it anew.
TEST_F(AssetWizard, TheWizardPostsAPeriodOnceAndTransfersItsInstalments)
{
    programRoot.KeepTemplates(); // makes a second company
    // The default locale is shared by the whole process, so a copy of the current one is kept to
    // be put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        prepareAssetPosting(dm);
        // M-1 is dated on the last day of the March period used below, so its posting also shows
        // that the end date is included.
        addMajetek(dm, QStringLiteral("M-1"), QDate(2026, 3, 31), 30000);
        addLeasing(dm, QStringLiteral("L-1"));
        addSplatka(dm, QStringLiteral("L-1"), 1, QDate(2026, 3, 20));
        refreshAssetTables(dm);

        EXPECT_FALSE(OpenJZauctPruv(false));
        TfmJZauctPruv *wizard = TfmJZauctPruv::Instance();
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->Caption(), QStringLiteral("Průvodce zaúčtováním majetku"));
        EXPECT_EQ(wizard->Page(), 0);
        // isHidden tells whether the panel itself was hidden, so the check does not depend on its
        // parent windows being on screen.
        EXPECT_FALSE(wizard->paZauctStr1->isHidden());
        EXPECT_TRUE(wizard->paPZStr1->isHidden());
        EXPECT_TRUE(wizard->Layout.bibZpet->isHidden());

        EXPECT_TRUE(wizard->NextPage());
        // The defaults depend on the day the test runs, so the expected dates are computed instead
        // of written down.
        const auto [defaultFrom, defaultTo] = AssetWizardDefaultPeriod(QDate::currentDate());
        EXPECT_EQ(wizard->fedDatumOd->GetAsDate(), defaultFrom);
        EXPECT_EQ(wizard->fedDatumDo->GetAsDate(), defaultTo);
        wizard->fedDatumOd->clear();
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled()) << "both dates are needed";

        // a date that is not one, a series of another agenda: the wizard stays on the period's page
        wizard->fedDatumOd->setText(QStringLiteral("31.2.2026"));
        // The end date is valid, so the message can only concern 31 February. That date was typed
        // as text because a QDate cannot hold it.
        wizard->fedDatumDo->SetAsDate(QDate(2026, 3, 31));
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("'31.2.2026' není platné datum."));
        setPeriod(*wizard, QDate(2026, 3, 1), QDate(2026, 3, 31));
        setSeries(dm, "DoklRadaUcMaj", "PZ");
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Chyby v nastavení firmy - parametry majetku"));
        // A refused step must neither turn the page nor leave a row in CINTDOKL.
        EXPECT_EQ(wizard->Page(), 1);
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL")), 0);
        // The valid series has to be back before the real run, which would otherwise be refused in
        // the same way.
        setSeries(dm, "DoklRadaUcMaj", "ID");

        // back to the first page and forward again: the period starts anew
        EXPECT_TRUE(wizard->PrevPage());
        EXPECT_TRUE(wizard->NextPage());
        EXPECT_EQ(wizard->fedDatumOd->GetAsDate(), defaultFrom);
        // Passing through the first page has dropped the March dates; without this the run would
        // take the month before today.
        setPeriod(*wizard, QDate(2026, 3, 1), QDate(2026, 3, 31));

        EXPECT_TRUE(wizard->NextPage()) << "the run";
        EXPECT_EQ(wizard->Page(), 2);
        EXPECT_TRUE(wizard->LastOk()) << wizard->Protocol().join(u'\n').toStdString();
        // This total is not the number of documents: it is 2, while the run adds three rows to
        // CINTDOKL, which was empty before.
        EXPECT_EQ(wizard->LastTotal(), 2);
        EXPECT_EQ(wizard->Protocol().value(0), QStringLiteral("Protokol o zaúčtování majetku"));
        EXPECT_TRUE(wizard->Protocol().contains(QStringLiteral("Zařazení majetku inv. č. M-1 - interní doklad: ID0001")))
            << wizard->Protocol().join(u'\n').toStdString();
        EXPECT_FALSE(wizard->laDokonceno->isHidden());
        EXPECT_TRUE(wizard->laPrubeh->isHidden());
        EXPECT_TRUE(wizard->btOpenID->isEnabled());
        EXPECT_TRUE(wizard->btProtokol->isEnabled());
        EXPECT_EQ(wizard->Layout.bibDalsi->text(), QStringLiteral("&Dokončit"));
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        EXPECT_TRUE(wizard->Layout.bibZpet->isHidden());
        const int posted = count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'"));
        EXPECT_EQ(posted, 3);

        // the same period again: nothing to post; Yes goes back to the period, kept
        wizard->StartPruv();
        wizard->NextPage();
        setPeriod(*wizard, QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Yes is queued first because the question comes up inside NextPage. It leads back to page
        // 1 with the dates intact, so the next attempt needs no setPeriod.
        messages->Answer(IDYES);
        wizard->NextPage();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("V zadaném období nejsou žádné záznamy k zaúčtování. Chcete změnit "
                                                        "období pro zaúčtování?"));
        EXPECT_EQ(wizard->Page(), 1);
        EXPECT_EQ(wizard->fedDatumOd->GetAsDate(), QDate(2026, 3, 1));
        // No accepts the empty run: the result page appears, but there is no document to open and
        // the count stays at three.
        messages->Answer(IDNO);
        wizard->NextPage();
        EXPECT_EQ(wizard->Page(), 2);
        EXPECT_FALSE(wizard->btOpenID->isEnabled());
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CINTDOKL WHERE DoklRada = 'ID'")), posted);

        // opened for the transfer: the same window, anew, in the other mode
        EXPECT_TRUE(OpenJZauctPruv(true));
        EXPECT_EQ(TfmJZauctPruv::Instance(), wizard);
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(wizard->Caption(), QStringLiteral("Průvodce přenosem do pohledávek a závazků"));
        EXPECT_TRUE(wizard->paZauctStr1->isHidden());
        EXPECT_EQ(wizard->fePredstihPZ->text(), QStringLiteral("5"));
        wizard->NextPage();
        setPeriod(*wizard, QDate(2026, 3, 1), QDate(2026, 3, 31));
        // The dates are valid here, so only this text can stop the step. The number is restored
        // before the transfer is tried again.
        wizard->fePredstihPZ->setText(QStringLiteral("pět"));
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("'pět' není platné celé číslo."));
        wizard->fePredstihPZ->setText(QStringLiteral("5"));
        EXPECT_TRUE(wizard->NextPage());
        EXPECT_TRUE(wizard->LastOk()) << wizard->Protocol().join(u'\n').toStdString();
        EXPECT_EQ(wizard->Protocol().value(0), QStringLiteral("Protokol o přenosu splátek leasingu do pohledávek a závazků"));
        EXPECT_FALSE(wizard->laDokoncenoPZ->isHidden());
        EXPECT_TRUE(wizard->btOpenPZ->isEnabled());
        EXPECT_EQ(count(dm, QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = 'PZ'")), 1);
        EXPECT_EQ(eventsWholeOrUnposted(*dm.dbS(), postingTables(dm)), QStringList());

        // another company opened: the wizard starts anew on its first page
        const int other = newCompany(QStringLiteral("Truhlárna"), "P");
        openCompany(other);
        // The switch must keep the same window alive, since the code below goes on using this
        // pointer.
        ASSERT_EQ(TfmJZauctPruv::Instance(), wizard);
        EXPECT_EQ(wizard->Page(), 0);
        openCompany(firmaId);

        // the last page's button finishes and closes the wizard
        wizard->NextPage();
        // No is the answer to the nothing-to-post question that leads on to the last page; Yes
        // would return to the period.
        messages->Answer(IDNO);
        wizard->NextPage();
        EXPECT_EQ(wizard->Page(), 2);
        wizard->NextPage();
        QCoreApplication::processEvents();
        // Deferred deletions are not carried out by a plain processEvents call at this level, so
        // they are sent explicitly. The wizard pointer must not be used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(TfmJZauctPruv::Instance(), nullptr);
    });
    // A failed ASSERT above leaves only the lambda, so this line still restores the locale.
    QLocale::setDefault(saved);
}
