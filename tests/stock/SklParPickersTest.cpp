/*
 * Checks the pickers that read the stock parameters: which kind, text and movement type an item
 * gets, and which stock method a company uses. The tests have fillParams write marked values into
 * taSklPar and then call the pickers with the same TdmS, so the parameters must be saved in the
 * open company before a pick. Results come back through the last argument, and the returned bool
 * is false when no company is open to read from.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "app/FirmaSwitch.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"

namespace {

using SklParPickers = StockProgram;

// Every per-type column holds its own name's tail, so a picked value shows where it came from: PFDruhZ
// holds "PZ", PFTextZ "PF text Z", PTypPohybuZ "PZ" and so on; the goods kind and text of the received
// set are left empty.
void fillParams(TdmS &dm)
{
    TFTable &par = *dm.taSklPar;
    if (par.IsEmpty())
        par.Append();
    else
        par.Edit();
    for (const QChar type : QStringLiteral("ZMVPOLSN")) {
        for (const char *set : {"PF", "VF"}) {
            par.FieldByName(QLatin1String(set) + QStringLiteral("Druh") + type)
                ->SetAsString(QLatin1Char(set[0]) + type);
            par.FieldByName(QLatin1String(set) + QStringLiteral("Text") + type)
                ->SetAsString(QLatin1String(set) + QStringLiteral(" text ") + type);
        }
        // The prefix is one letter when a T follows it and two otherwise: PTypPohybu with Z gives
        // PZ, while SPTypP with Z gives SPZ and IVTypP with Z gives IVZ.
        for (const char *set : {"PTypPohybu", "VTypPohybu", "SPTypP", "SVTypP", "IPTypP", "IVTypP"})
            par.FieldByName(QLatin1String(set) + type)
                ->SetAsString(QString::fromLatin1(set).left(set[1] == 'T' ? 1 : 2) + type);
    }
    // The loop has just filled these two, so the clearing must come after it; received goods then
    // fall back to the header's kind and to an empty text.
    par.FieldByName(QStringLiteral("PFDruhZ"))->Clear();
    par.FieldByName(QStringLiteral("PFTextZ"))->Clear();
    par.FieldByName(QStringLiteral("MetodaSkladu"))->SetAsString(QStringLiteral("A"));
    // codes made up for the test, which the parameters' own check would refuse: written past the table's save
    TStoreEvents save(par);
    save.DetachTable(seBeforePost);
    PostWithoutConfirm(par);
    save.AttachTable();
}

} // namespace

// Kinds and texts compare the whole item type, the movement type only its first letter.
TEST_F(SklParPickers, ItemTypesPickTheirKindTextAndMovementType)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        fillParams(dm);
        const struct
        {
            const char *Name;
            bool Prijate;
            bool Podvojne;
            const char *Typ;
            const char *Druh, *Text, *TypPohybu;
        } rows[] = {
            {"issued goods", false, true, "Z", "VZ", "VF text Z", "PZ"},
            {"received goods without a kind of its own", true, true, "Z", "HDR", "", "PZ"},
            {"received service", true, true, "L", "PL", "PF text L", "PL"},
            {"lower-case letter is unspecified everywhere", false, true, "z", "VN", "VF text N", "PN"},
            {"two letters: unspecified kind, goods movement", false, true, "ZX", "VN", "VF text N", "PZ"},
            {"empty type is unspecified", false, true, "", "VN", "VF text N", "PN"},
            {"single-entry books take the header's kind", false, false, "M", "HDR", "VF text M", "PM"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            const QString typ = QString::fromLatin1(row.Typ);
            QString druh, text, typPohybu;
            EXPECT_TRUE(GetSklParDruhPolozky(dm, row.Prijate, row.Podvojne, typ, QStringLiteral("HDR"), druh));
            EXPECT_EQ(druh, QString::fromLatin1(row.Druh));
            EXPECT_TRUE(GetSklParTextPolozky(dm, row.Prijate, typ, text));
            EXPECT_EQ(text, QString::fromLatin1(row.Text));
            // The receipt flag is fixed at true whatever row.Prijate says, so rows of the issued
            // set expect a P value too: issued goods give PZ, not VZ.
            EXPECT_TRUE(GetSklParTypPohybu(dm, true, typ, false, false, typPohybu));
            EXPECT_EQ(typPohybu, QString::fromLatin1(row.TypPohybu));
        }
    });
}

TEST_F(SklParPickers, TheMovementTypeSetFollowsTheDocumentsKind)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        fillParams(dm);
        const struct
        {
            const char *Name;
            bool Prijem, S, I;
            const char *Goods;
        } rows[] = {
            {"receipt", true, false, false, "PZ"},           {"issue", false, false, false, "VZ"},
            {"transfer receipt", true, true, false, "SPZ"}, {"transfer issue", false, true, false, "SVZ"},
            {"inventory surplus", true, false, true, "IPZ"}, {"inventory shortage", false, false, true, "IVZ"},
            {"transfer and inventory at once", true, true, true, ""},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TPoTypech typy;
            // Old text in the slots shows whether the picker overwrites the array: with transfer
            // and inventory both set it must still return true and leave every slot empty.
            typy.fill(QStringLiteral("left over"));
            EXPECT_TRUE(GetSklParTypyPohybu(dm, row.Prijem, row.S, row.I, typy));
            EXPECT_EQ(typy[0], QString::fromLatin1(row.Goods));
            // the pickers' order: goods, product, material, ...
            if (*row.Goods)
                EXPECT_EQ(typy[1], QString::fromLatin1(row.Goods).chopped(1) + QLatin1Char('V'));
            else
                EXPECT_EQ(typy, TPoTypech());
        }
    });
}

TEST_F(SklParPickers, TheStockMethodCountsOnlyForDoubleEntryBooks)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        fillParams(dm);
        QString metoda;
        EXPECT_TRUE(GetMetodaSkladu(dm, metoda));
        EXPECT_EQ(metoda, QStringLiteral("A"));
        const int jednoduche = newCompany(QStringLiteral("Kavárna"), "J");
        openCompany(jednoduche);
        fillParams(dm);
        // The stored method is A in this company as well, so B can come only from the kind of
        // books it keeps.
        EXPECT_TRUE(GetMetodaSkladu(dm, metoda));
        EXPECT_EQ(metoda, QStringLiteral("B")) << "single-entry books keep no stock accounts";
        CloseFirma();
        // With no company open the call returns false and leaves the argument as it was, here
        // still B from the call before.
        EXPECT_FALSE(GetMetodaSkladu(dm, metoda));
        EXPECT_EQ(metoda, QStringLiteral("B"));
        // Opens the fixture's company again, so that inCompany does not get control back with none
        // open.
        openCompany(firmaId);
    });
}
