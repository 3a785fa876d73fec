#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"

using EShopCodeLists = StockProgram;

// A new department starts at the top of the tree; departments and manufacturers each take consecutive
// keys of their own generator.
TEST_F(EShopCodeLists, NewRecordsTakeTheirKeys)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        const struct
        {
            const char *name;
            TFTable *table;
            const char *text;
        } rows[] = {{"departments", dm.taEOddeleni, "Oddeleni"}, {"manufacturers", dm.taEVyrobci, "Vyrobce"}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &t = *row.table;
            t.ConfirmUsrPost = false; // as the user's "Ano" to the save question
            t.Open();
            std::vector<int> keys;
            for (const char *text : {"Pečivo", "Mouka"}) {
                t.Append();
                t.FieldByName(QLatin1String(row.text))->SetAsString(QString::fromUtf8(text));
                if (&t == dm.taEOddeleni)
                    EXPECT_EQ(t.FieldByName(QStringLiteral("RodicID"))->AsInteger(), -1);
                keys.push_back(t.FieldByName(QStringLiteral("Klic"))->AsInteger());
                t.Post();
            }
            EXPECT_GT(keys[0], 0);
            EXPECT_EQ(keys[1], keys[0] + 1);
            t.Close();
        }
    });
}
