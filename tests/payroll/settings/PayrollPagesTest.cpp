/*
 * Runs the payroll pages of the company settings dialog against the data module they edit. Each
 * test opens a company through inProgram, "P" for double entry and "J" for single entry, fetches a
 * page by its path in the dialog and then looks at the same TFTable the page is bound to. Edits
 * made on the table therefore have to show up as a modified page, and SavePage has to clear that
 * state again.
 */
#include "payroll/DataModM.h"
#include "payroll/forms/PayrollModule.h"
#include "payroll/settings/TfmMFirmaUctMz.h"
#include "payroll/settings/TfmMFirmaZprMz.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/FirmaSettingsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QDate>
#include <QGroupBox>
#include <QSet>

namespace {

using PayrollPagesTest = FirmaSettingsFixture;

} // namespace

TEST_F(PayrollPagesTest, AnOpenCompanyHasExactlyOneRowOfProcessingParameters)
{
    inProgram("P", [&](TfmFirmaNastaveni &) {
        TFTable &t = *PayrollModule()->taMParZpr;
        EXPECT_EQ(t.RecordCount(), 1);
        // Going back one month also moves the year when needed: in January the row is expected to
        // hold month 12 of the year before.
        const QDate previous = QDate::currentDate().addMonths(-1);
        EXPECT_EQ(t.FieldByName(QStringLiteral("Rok"))->AsInteger(), previous.year());
        EXPECT_EQ(t.FieldByName(QStringLiteral("Mesic"))->AsInteger(), previous.month());
        EXPECT_EQ(t.FieldByName(QStringLiteral("DenVyplaty"))->AsInteger(), 8);
        EXPECT_EQ(t.FieldByName(QStringLiteral("DoklRadaP"))->AsString(), QStringLiteral("pm"));
        EXPECT_TRUE(t.FieldByName(QStringLiteral("ZaklPremPripl"))->AsBoolean());
    });
}

TEST_F(PayrollPagesTest, TheProcessingPageFillsDefaultsAndSavesWithoutAQuestion)
{
    const struct
    {
        const char *Field;
        QVariant Typed;
        QVariant Default;
    } rows[] = {{"TydUvazDnu", 4, 5},
                {"TydUvazHod", 30, 40},
                {"ZaklDovol", 25, 20},
                {"DenVyplaty", 15, 8},
                {"DoklRadaZ", QStringLiteral("zz"), QStringLiteral("zm")},
                {"VarSymUOSSZ", QStringLiteral("123"), QStringLiteral("123")}};
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmMFirmaZprMz>(dialog, QStringLiteral("Personalistika a mzdy - Zpracování mezd"));
        TFTable &t = *PayrollModule()->taMParZpr;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Field);
            auto *edit =
                page.PageContent()->findChild<TFDBEdit *>(QStringLiteral("fe") + QString::fromLatin1(row.Field));
            ASSERT_TRUE(edit);
            // SavePage ends the previous pass with an unmodified page, so the table is put into
            // edit state again before the next value is typed.
            t.Edit();
            edit->Field()->SetValue(row.Typed);
            edit->DoDefaultDBValue(edit->Field());
            // Both sides are compared as text, so the number 5 in the table above and the field's
            // own value type need not match.
            EXPECT_EQ(edit->Field()->Value().toString(), row.Default.toString());
            EXPECT_TRUE(page.IsPageModified());
            EXPECT_TRUE(page.SavePage());
            EXPECT_FALSE(page.IsPageModified());
        }
        // Checked after all six saves, so a question raised by any of them fails here.
        EXPECT_TRUE(messages->Asked().empty()) << "saved without the confirmation question";
        EXPECT_TRUE(page.feDoklRadaU && page.gbSaldo) << "double entry has the internal documents and saldo";
    });
    // In single entry the page leaves these controls uncreated, so code using them has to test the
    // pointers first.
    inProgram("J", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmMFirmaZprMz>(dialog, QStringLiteral("Personalistika a mzdy - Zpracování mezd"));
        EXPECT_FALSE(page.feDoklRadaU) << "single entry has no internal documents";
        EXPECT_FALSE(page.gbSaldo);
    });
}

TEST_F(PayrollPagesTest, EachPostingPageShowsTheRowsOfItsType)
{
    const struct
    {
        const char *Path;
        int TypPar;
        int Rows;
        const char *FirstCaption;
    } rows[] = {{"Personalistika a mzdy - Účtování mezd zaměstnancům", 1, 12, "Hrubá mzda (z)"},
                {"Personalistika a mzdy - Účtování mezd společníkům", 2, 12, "Hrubá mzda (s)"},
                {"Personalistika a mzdy - Přenos do pohledávek a závazků", 3, 10, "Zdr.poj."}};
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Path);
            // The three paths lead to pages of one class, told apart by TypPar, and they share
            // taMParUct, whose visible rows change with the page.
            auto &page = pageAt<TfmMFirmaUctMz>(dialog, QString::fromUtf8(row.Path));
            EXPECT_EQ(page.TypPar(), row.TypPar);
            TFTable &t = *PayrollModule()->taMParUct;
            EXPECT_EQ(t.RecordCount(), row.Rows);
            t.First();
            EXPECT_EQ(t.FieldByName(QStringLiteral("CaPopis"))->AsString(), QString::fromUtf8(row.FirstCaption));
            EXPECT_FALSE(page.fdbgParUct->SortOnTitleClick);
            t.Edit();
            t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mzdy"));
            EXPECT_TRUE(page.IsPageModified());
            // The type asked for differs from the page's own (1 asks for 2, while 2 and 3 ask for
            // 1). The call has to come before SavePage, while the row is still being edited.
            EXPECT_FALSE(PayrollModule()->FilterParUctByTyp(row.TypPar == 1 ? 2 : 1))
                << "the filter does not change under an edit";
            EXPECT_TRUE(page.SavePage());
        }
    });
}
