/*
 * Checks what a new company finds in its stock tables, and what the functions that fill in
 * defaults do when some of the data is already there. Movement types and document series that
 * exist are kept, the warehouses are replaced as a whole, and the movement types named in the
 * parameters are overwritten. Results are mostly read back by SQL through sdfColumn and sdfCount,
 * so the tests see stored rows and not the state of a dataset. Questions and notices go through
 * messages, while ShownDiscrepancies collects what the discrepancy window would show.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/defaults/StockDefaults.h"
#include "stock/operations/StockParameters.h"

#include "ledger/DataModL.h"

#include "data/CheckLists.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using StockDefaults = StockProgram;

// Returns the first column of each row as text, in the order the query gives them, so a caller
// comparing several rows needs an ORDER BY. No rows give an empty list.
QStringList sdfColumn(TdmS &dm, const QString &sql)
{
    TQuery q(dm.dbS());
    q.SetSQL(sql);
    q.Open();
    QStringList values;
    for (; !q.Eof(); q.Next())
        values << q.Fields(0)->AsString();
    return values;
}

// Meant for a statement that yields one number, such as COUNT(*); a value that cannot be read as a
// number comes back as 0.
int sdfCount(TdmS &dm, const QString &sql, const QVariantList &params = {})
{
    return dm.dbS()->SelectValue(sql, params).toInt();
}

} // namespace

// A new company of every kind of books comes with the stock code lists, parameters and series it needs:
// its stock parameters pass their check, so the first save of a stock settings page is not refused.
TEST_F(StockDefaults, ANewCompanyCanKeepStockAtOnce)
{
    const struct
    {
        const char *Name;
        const char *Typ;
    } rows[] = {{"double entry", "P"}, {"single entry", "J"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany(row.Typ, [&] {
            TdmS &dm = dmS();
            EXPECT_EQ(sdfColumn(dm, QStringLiteral("SELECT Sklad FROM SSKLADY ORDER BY Sklad")),
                      (QStringList{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}));
            // as a warehouse added to the list: posted, else the stock posting by method A finds nothing
            EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM SSKLADY WHERE Uctovat = ?"), {true}), 3);
            // Exactly one row is expected for each code, so a missing type and a doubled one both
            // fail.
            for (const char *typ : {"PRIJ", "VYD", "PSPMR", "PRV", "PRP", "INVPZ", "INVMZ", "INVMO"})
                EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM STYPPOH WHERE TypPohybu = ?"),
                                   {QString::fromLatin1(typ)}),
                          1)
                    << typ;
            // Ties each document type to its series within the agenda SO: type S, for example,
            // must have the series PR.
            for (const auto &[typ, rada] : {std::pair{"I", "IN"}, std::pair{"S", "PR"}, std::pair{"N", "SP"},
                                            std::pair{"R", "SV"}})
                EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Agenda = 'SO' AND "
                                                      "TypDokladu = ? AND Rada = ?"),
                                   {QString::fromLatin1(typ), QString::fromLatin1(rada)}),
                          1)
                    << rada;
            // The calls below read this one record, so without it the rest of the test is not run.
            ASSERT_EQ(dm.taSklPar->RecordCount(), 1);
            // the stock is valued at its moving average, and the VAT payer's prices are kept without VAT
            bool oceneni = false, bezDph = false;
            // Both flags start as false, so true can only come from the calls. The return value is
            // checked separately from the flag.
            EXPECT_TRUE(GetSklParOceneniSkladu(dm, oceneni));
            EXPECT_TRUE(oceneni);
            EXPECT_TRUE(IsSklParCenyBezDPH(dm, bezDph));
            EXPECT_TRUE(bezDph);
            TCheckList errors;
            // False means that no discrepancy was found. If there are some, the loop reports each
            // text, so the failure shows which parameter is wrong.
            EXPECT_FALSE(CheckSklParErrors(dm, errors, nullptr));
            for (const TCheckEntry &e : errors)
                ADD_FAILURE() << e.Text.toStdString();
            // Has to exist before the Post, so that a window opened by the save is recorded here;
            // none is expected.
            ShownDiscrepancies shown;
            // Changes one field through the dataset, as only a Post runs the check on save. The
            // count at the end proves that the value was stored.
            dm.taSklPar->Edit();
            dm.taSklPar->FieldByName(QStringLiteral("Marze"))->SetAsFloat(20);
            dm.taSklPar->Post();
            EXPECT_TRUE(shown.Shown.empty());
            EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL WHERE Marze = 20")), 1);
        });
    }
}

// The parameters record is checked when it is saved: a record naming a movement type that does not exist
// or of the wrong direction is refused with the discrepancy window, and nothing is stored.
TEST_F(StockDefaults, TheStockParametersAreCheckedOnSave)
{
    const struct
    {
        const char *Name;
        const char *Field;
        const char *Value;
        const char *Line;
    } rows[] = {
        {"unknown type", "SPTypPZ", "XYZ",
         "Neexistující skladový pohyb XYZ. Změňte pohyb nebo doplňte pohyb do seznamu typů pohybů."},
        {"issue on the receipt side", "IPTypPM", "INVMM", "Typ pohybu musí být příjmový. Změňte typ pohybu"},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // Created anew for each case, so the count of one below covers only this case's
            // window.
            ShownDiscrepancies shown;
            TFTable &t = *dm.taSklPar;
            t.Edit();
            t.FieldByName(QLatin1String(row.Field))->SetAsString(QString::fromUtf8(row.Value));
            // The answer has to be ready before Post asks. With a yes to saving, the EAbort comes
            // from the check and not from the user's refusal.
            messages->Answer(IDYES);
            EXPECT_THROW(t.Post(), EAbort);
            ASSERT_EQ(shown.Shown.size(), 1u);
            // The window's content is a list of lines, and one of them has to equal the expected
            // text in full.
            EXPECT_TRUE(shown.Shown[0].contains(QString::fromUtf8(row.Line))) << shown.Shown[0].join(u'|').toStdString();
            // The refused record is still being edited. Cancel drops the wrong value, so the next
            // case starts from the stored parameters.
            t.Cancel();
            // A column name cannot be bound as a parameter, so it is put into the text, while the
            // value is bound.
            EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL WHERE %1 = ?")
                                       .arg(QLatin1String(row.Field)),
                               {QString::fromUtf8(row.Value)}),
                      0);
        }
    });
}

TEST_F(StockDefaults, TheDefaultsKeepWhatExistsAndReplaceTheWarehouses)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // an own "PRV" with another name stays, the other twelve come back
        db.ExecSQL(QStringLiteral("DELETE FROM STYPPOH WHERE TypPohybu LIKE 'INV%' OR TypPohybu IN ('PRP', 'PSPMR')"));
        // The changed name marks the row: had the defaults written over PRV, the name read back
        // below would be a different one.
        db.ExecSQL(QStringLiteral("UPDATE STYPPOH SET Nazev = 'Vlastní převod' WHERE TypPohybu = 'PRV'"));
        // Returns the codes it added, which tells new types from kept ones: twelve were deleted
        // above, so twelve come back, without PRV.
        const QStringList added = VychoziTypyPohybu(dm);
        EXPECT_EQ(added.size(), 12);
        EXPECT_FALSE(added.contains(QStringLiteral("PRV")));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM STYPPOH WHERE TypPohybu = 'PRV'")).toString(),
                  QStringLiteral("Vlastní převod"));
        EXPECT_TRUE(VychoziTypyPohybu(dm).isEmpty()) << "a second run adds nothing";

        TTypPohybuPSPR pspr;
        // Returns true when it creates the type and fills in pspr; the second call below has to
        // return false.
        EXPECT_TRUE(VytvorTypPohybuPSPR(dm, pspr));
        EXPECT_EQ(pspr.TypPohybu, QStringLiteral("PSPR"));
        EXPECT_TRUE(pspr.Prijem && pspr.PocStav && !pspr.Prevod);
        EXPECT_FALSE(VytvorTypPohybuPSPR(dm, pspr)) << "it exists now";

        // X9 must disappear again. Unlike the movement types, the warehouses are not completed but
        // replaced, which leaves the three default names.
        db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('X9', 'Starý')"));
        VychoziSklady(dm);
        EXPECT_EQ(sdfColumn(dm, QStringLiteral("SELECT Nazev FROM SSKLADY ORDER BY Sklad")),
                  (QStringList{QStringLiteral("Zboží"), QStringLiteral("Materiál"), QStringLiteral("Výrobky")}));
        EXPECT_EQ(dm.taSklady->RecordCount(), 3) << "the module's table shows the new list";

        // Written by SQL because the check on save would refuse such codes. SVTypPL and IPTypPL
        // are left alone, yet are also read below.
        db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET SPTypPZ = 'X', IPTypPM = 'Y', IVTypPN = 'Z'"));
        VychoziTypyPohybuParametru(dm);
        // The five fields are joined into one text because sdfColumn reads only the first column.
        // One expected element also means one parameters record.
        EXPECT_EQ(sdfColumn(dm, QStringLiteral("SELECT SPTypPZ || ',' || IPTypPM || ',' || IVTypPN || ',' || "
                                               "SVTypPL || ',' || IPTypPL FROM SPARAMSKL")),
                  QStringList{QStringLiteral("PRP,INVPM,INVMZ,PRV,INVPV")});
    });
}

TEST_F(StockDefaults, AnExistingSeriesIsNamedAndTheOthersFollow)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // Takes the name of one of the series that VychoziRadySkladu is about to create, so that
        // the call meets an existing one.
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda) VALUES ('sprij', 'Vlastní', 'SO')"));
        VychoziRadySkladu(dm);
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Import skladu"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Vytvářený doklad sprij existuje v dokladových řadách."));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM LDOKLADY WHERE Rada = 'sprij'")).toString(),
                  QStringLiteral("Vlastní"));
        // The series that already exists must not end the run: the other three have to be there as
        // well.
        EXPECT_EQ(sdfCount(dm, QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada IN ('svyd', 'probj', 'vyobj')")),
                  3);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT TypDokladu FROM LDOKLADY WHERE Rada = 'vyobj'")).toString(),
                  QStringLiteral("V"));

        QStringList inventury;
        // The list receives the series that were already there, so it stays empty on the first
        // run, which creates them.
        VychoziRadyInventury(dm, inventury);
        EXPECT_TRUE(inventury.isEmpty());
        VychoziRadyInventury(dm, inventury);
        EXPECT_EQ(inventury.size(), 2) << "both exist on a second run";
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Vydej FROM LDOKLADY WHERE Rada = 'prev'")).toInt(), 1);

        VychoziRadaEshop(dm);
        // The second call meets the series made by the first and has to leave it as it is, with
        // the next number still 00001.
        VychoziRadaEshop(dm);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'objpe'")).toString(),
                  QStringLiteral("00001"));
        // The one message is still that about sprij, so the inventory series have not asked
        // anything either.
        EXPECT_EQ(messages->Asked().size(), 1u) << "the e-shop series asks nothing";
    });
}
