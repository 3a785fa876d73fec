/*
 * Checks the recalculation of selling prices from the price list window. The command opens a modal
 * dialog, so the answer is scheduled on a timer before the command is triggered and runs while the
 * dialog is waiting; it notes the margins offered and presses a button. The prices are then read
 * from the database. The rows run one after another on the same two cards, so their order is part
 * of the test.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "app/dialogs/TfmSelect.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSCenik.h"

#include "data/AgendaForms.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>

namespace {

using PriceListMargins = StockProgram;

void pmStock(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
    db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, Marze, MarzeD1, MarzeD2, MarzeD3, MarzeD4) "
                              "VALUES (1, 20, 10, 0, 0, 0)"));
    // Selling prices start equal to purchase prices, so a card left alone (A at 100) is told from
    // a recalculated one (A at 120).
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, NakupniCena, ProdejniCena, Marze, "
                              "PocetMistZ) VALUES ('HL', 'A', 'Alfa', 100, 100, 0, 0), "
                              "('HL', 'B', 'Beta', 200, 200, 0, 0)"));
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady})
        table->Refresh();
}

// A column name cannot be bound as a parameter, so it is put into the text, while the card code is
// bound. Reading the database instead of the dataset shows that the change was stored.
double pmPrice(TdmS &dm, const char *polozka, const char *column = "ProdejniCena")
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?")
                          .arg(QLatin1String(column)),
                      {QString::fromLatin1(polozka)})
        .toDouble();
}

// Answers the margins dialog once it shows: the margins it offered, then OK with every card or the
// current one, or Storno.
struct PmAnswer
{
    bool Ok = true;
    bool Vse = false;
    TMarzeVolby Offered;
    // Stays false when the timer finds no margins dialog: the ASSERT there leaves the callback
    // alone, so the test checks this flag itself.
    bool Shown = false;
};

// Has to be called before the command is triggered, because the trigger does not return until the
// dialog is closed. The callback keeps a reference, so the answer must outlive the dialog.
void pmWhenMargins(PmAnswer &answer)
{
    QTimer::singleShot(0, [&answer] {
        auto *dialog = qobject_cast<TfmSelect *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer.Shown = true;
        answer.Offered.Marze = dialog->feMarze->GetAsFloat();
        for (int n = 0; n < 4; ++n)
            answer.Offered.MarzeD[n] = dialog->feMarzeD[n]->GetAsFloat();
        // The choice of cards is set first, as the click ends the dialog. Button2 confirms and
        // Button1 cancels.
        dialog->fChkAll->setChecked(answer.Vse);
        (answer.Ok ? dialog->Button2 : dialog->Button1)->click();
    });
}

} // namespace

// The recalculation offers the stock parameters' margins, changes the current card or every card of the
// list, and a cancelled dialog changes nothing.
TEST_F(PriceListMargins, RecalculatesTheChosenCards)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        pmStock(dm);
        EXPECT_FALSE(OpenSCenik());
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        QAction *command = form->findChild<QAction *>(QStringLiteral("miPrepocetPC"));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QStringLiteral("Přepočet prodejních cen"));
        ASSERT_TRUE(dm.taCenik->Locate(QStringLiteral("Sklad;PolozkaSkladu"), QVariantList{"HL", "A"}));

        const struct
        {
            const char *Name;
            bool Ok, Vse;
            double A, B;
            const char *Message;
        } rows[] = {
            {"a cancelled dialog changes nothing", false, false, 100, 200, "Operace byla přerušena uživatelem"},
            {"the current card only", true, false, 120, 200, "Změna ceníku proběhla úspěšně"},
            {"every card of the list", true, true, 120, 240, "Změna ceníku proběhla úspěšně"},
        };
        // The last row recalculates A for the second time and still expects 120: the margin is
        // applied to the purchase price of 100, not to the selling price already raised, which
        // would give 144.
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            PmAnswer answer;
            answer.Ok = row.Ok;
            answer.Vse = row.Vse;
            pmWhenMargins(answer);
            command->trigger();
            ASSERT_TRUE(answer.Shown);
            EXPECT_DOUBLE_EQ(answer.Offered.Marze, 20);
            EXPECT_DOUBLE_EQ(answer.Offered.MarzeD[0], 10);
            EXPECT_DOUBLE_EQ(pmPrice(dm, "A"), row.A);
            EXPECT_DOUBLE_EQ(pmPrice(dm, "B"), row.B);
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.Message));
        }
        // Margins build on each other: 200 with 20 % gives the selling price 240, and 240 with the
        // 10 % of MarzeD1 gives 264.
        EXPECT_DOUBLE_EQ(pmPrice(dm, "B", "CenaD1"), 264);
        form->Close();
    });
}
