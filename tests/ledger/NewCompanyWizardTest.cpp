/*
 * Drives the new company wizard inside a real program start and checks what each new company
 * contains. The work is done in a start-up hook, which RunProgram calls once the ledger has been
 * registered. For each row the hook steps through the wizard pages, then reads the company record
 * and the code lists through the ledger module. The program root, the default locale and the
 * registration are set before the run, and the last two are undone after it.
 */
#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/TfmFirmaPruvA.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString text(TFTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field))->AsString();
}

bool flag(TFTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field))->AsBoolean();
}

// Opens a closed table and leaves it open, standing past the last record. A caller that wants to
// read a record has to move to it first.
int rowCount(TFTable &t)
{
    if (!t.Active())
        t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++n;
    return n;
}

// A company made by the wizard, with the ledger registered as the program registers it, opens with its
// company record and its code lists, from the empty template of each kind of books and from the example.
TEST(NewCompanyWizard, CompanyHasItsRecordAndListsAndOpens)
{
    struct Row
    {
        const char *name;
        const char *type;
        bool example;
        // An empty text in this field or the next means that the company record must have the
        // field empty.
        const char *ucetHV;  // an account of the double-entry defaults
        const char *druhFAP; // a posting kind of the double-entry defaults
        bool rejstrik;
        bool partners; // the example's address book
    };
    const Row rows[] = {
        {"template, single entry", "J", false, "", "", false, false},
        {"template, double entry for entrepreneurs", "P", false, "431", "FAD", true, false},
        {"template, non-profit", "N", false, "", "", false, false},
        {"example, single entry", "J", true, "", "", false, true},
        {"example, double entry", "P", true, "431", "FAD", true, true},
    };
    QTemporaryDir root;
    // the wizard makes companies from the templates
    TestProgramRoot programRoot(root.path(), TestProgramRoot::Database::FromImage, TestProgramRoot::Templates::Kept);
    ASSERT_TRUE(root.isValid());
    ScriptedMessages messages;
    // The default locale holds for the whole process, so it is set back to C after the run.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    RegisterLedger();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
        EXPECT_NE(dm, nullptr);
        // The hook returns a bool, and the ASSERT macros work only in functions returning void, so
        // the null case is handled by hand.
        if (!dm)
            return false;
        int n = 0;
        // A void lambda of its own, so a failed ASSERT ends just this row and the loop goes on to
        // the next company.
        const auto check = [&](const Row &row) {
            FormPtr<TfmFirmaPruvA> w = TForm::Create<TfmFirmaPruvA>();
            w->StartPruv();
            w->NextClick();
            // The counter runs across the rows and gives the names "Firma 1" to "Firma 5", so no
            // two companies share one.
            w->edOznaceniFirmy->setText(QStringLiteral("Firma %1").arg(++n));
            w->cbTypUcetnictvi->setCurrentIndex(w->cbTypUcetnictvi->findData(QLatin1String(row.type)));
            w->NextClick();
            // A company from the empty template needs the day its books open; for one made from
            // the example the date is not filled in.
            if (row.example)
                w->rbZPrikladu->setChecked(true);
            else
                w->feDatumOtevKnih->setText(QStringLiteral("1.1.2026"));
            w->NextClick();
            ASSERT_GT(w->FirmaId(), 0);
            ASSERT_TRUE(IsFirmaOpen());
            EXPECT_EQ(CurrentFirma()->Id(), w->FirmaId());
            EXPECT_TRUE(dm->IsConnected());

            TFTable &firma = *dm->taFirma;
            ASSERT_EQ(rowCount(firma), 1);
            // rowCount() has left the table past its end, so the single record is made current
            // again before its fields are read.
            firma.First();
            EXPECT_EQ(text(firma, "Mena"), QStringLiteral("Kč"));
            EXPECT_EQ(text(firma, "TypMeny"), QStringLiteral("K"));
            EXPECT_EQ(text(firma, "ImplZpusobUctovani"), QStringLiteral("A"));
            EXPECT_DOUBLE_EQ(firma.FieldByName(QStringLiteral("MaxProcRozdilDPHPrizn"))->AsFloat(), 0.5);
            EXPECT_TRUE(flag(firma, "PridavatTextyDoSez"));
            EXPECT_EQ(flag(firma, "RejstrikZapsana"), row.rejstrik);
            EXPECT_EQ(text(firma, "UcetHV"), QLatin1String(row.ucetHV));
            EXPECT_EQ(text(firma, "DruhFAP"), QLatin1String(row.druhFAP));
            if (*row.druhFAP) {
                // Called only for its side effect of opening the table before Locate; the count is
                // not used.
                rowCount(*dm->taDruhy);
                EXPECT_TRUE(dm->taDruhy->Locate(QStringLiteral("Druh"), QLatin1String(row.druhFAP), {}))
                    << "the posting kind of the defaults is in the list";
            }

            EXPECT_GT(rowCount(*dm->taMeny), 0);
            EXPECT_GT(rowCount(*dm->taDoklRady), 0);
            EXPECT_GT(rowCount(*dm->taDruhy), 0);
            EXPECT_EQ(rowCount(*dm->taAdresy) > 0, row.partners);
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            check(row);
        }
        CloseFirma();
        return false;
    };
    // The rows are checked during this call, so the objects captured by reference in the hook are
    // still alive.
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    UnregisterLedger();
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(messages.Asked().empty());
}

} // namespace
