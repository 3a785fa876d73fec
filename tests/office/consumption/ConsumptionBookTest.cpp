/*
 * Checks the consumption book: the amounts of one reading, the totals that readings leave in their
 * type, the questions and refusals around changes, and the year-end closing. The fixture opens a
 * new company and links the readings table to the types table, so a test adds a type, selects it
 * and then adds readings to it. Results are mostly compared through typeFigures, which reads the
 * stored type row as one line of text. The expected numbers follow from the rates set in addType.
 */
#include "tests/support/ScriptedMessages.h"
#include "office/forms/OfficeModule.h"
#include "tests/support/StockProgram.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/consumption/ConsumptionFigures.h"
#include "office/consumption/ConsumptionRules.h"
#include "office/upkeep/OfficeYearEnd.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

// The program with the office module and a new company open; the readings are shown for the type the
// types table stands on, as the book's tree shows them.
class ConsumptionBook : public StockProgram
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; the office module is registered on top of it.
        StockProgram::SetUp();
        RegisterOffice();
    }
    void TearDown() override { UnregisterOffice(); }

    void inBook(const std::function<void(TdmK &)> &body)
    {
        inCompany("P", [&] {
            TdmK &dm = *OfficeModule();
            // Even with both flags off, changing the type of a stored reading still asks, as a
            // test below relies on.
            dm.SetConfirmUsr(false, false);
            TDataSource types;
            types.SetDataSet(dm.taTypySP);
            // The link on Spotreba limits the readings to the selected type. addReading sets no
            // type itself and relies on the link being in place.
            dm.taSpotreby->SetMasterFields(QStringLiteral("Spotreba"));
            dm.taSpotreby->SetMasterSource(&types);
            body(dm);
            // The data source is a local of this lambda, so the table must let go of it before it
            // is destroyed.
            dm.taSpotreby->SetMasterSource(nullptr);
        });
    }
    // Every type gets the same rates, so a reading moved between types keeps its amounts: 4.5 for
    // the normal rate, 2.1 for the reduced one, a flat 90 and an advance of 900.
    static void addType(TdmK &dm, const QString &code)
    {
        TFTable &t = *dm.taTypySP;
        t.Append();
        t.FieldByName(QStringLiteral("Spotreba"))->SetAsString(code);
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Elektřina"));
        t.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("kWh"));
        t.FieldByName(QStringLiteral("Sazba"))->SetAsFloat(4.5);
        t.FieldByName(QStringLiteral("SazbaSnizena"))->SetAsFloat(2.1);
        t.FieldByName(QStringLiteral("Pausal"))->SetAsFloat(90);
        t.FieldByName(QStringLiteral("Zaloha"))->SetAsFloat(900);
        t.FieldByName(QStringLiteral("Stredisko"))->SetAsString(QStringLiteral("DUM"));
        t.Post();
    }
    static void select(TdmK &dm, const QString &code)
    {
        // Moves the types table, and with it the readings shown. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(dm.taTypySP->Locate(QStringLiteral("Spotreba"), code));
    }
    // A reading of the selected type: its end states on the date; its key.
    static int addReading(TdmK &dm, const QDate &datum, double konStav, double konStavSnizena)
    {
        TFTable &t = *dm.taSpotreby;
        // The start states are not passed in: a new reading takes them over from the last states
        // of its type, so the order in which readings are added matters.
        t.Append();
        t.FieldByName(QStringLiteral("Datum"))->SetValue(datum);
        t.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(konStav);
        t.FieldByName(QStringLiteral("KonStavSnizena"))->SetAsFloat(konStavSnizena);
        t.Post();
        // The key is read only after Post, once the reading has been stored.
        return t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    }
    // The type's last states, advances, amounts and quantities as stored.
    static QString typeFigures(TdmK &dm, const QString &code)
    {
        // Asks the database directly, so the result does not depend on what the types table has in
        // its buffer.
        TDatabase &db = *dm.dbS();
        QStringList parts;
        for (const char *column : {"PoslStav", "PoslStavSniz", "CelkemZalohy", "Celkem", "CelkemSnizena",
                                   "CelkemOdebrano", "CelkemOdebranoSniz"}) {
            // A column name cannot be bound as a parameter, so it is put into the text from the
            // fixed list above; the type code is bound.
            const QVariant v = db.SelectValue(
                QStringLiteral("SELECT %1 FROM KTYPYSP WHERE Spotreba = ?").arg(QLatin1String(column)), {code});
            // A null prints as "-" and a stored zero as "0". The tests need the difference: a type
            // without readings has nulls, one with just an opening reading has zeros.
            parts << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        return parts.join(u'|');
    }
};

// The reading uses 1350 - 1200 = 150 units at the normal rate and 860 - 800 = 60 at the reduced
// one, which cost 150 * 4.5 = 675 and 60 * 2.1 = 126.
TEST(ConsumptionFigures, AReadingsAmounts)
{
    TReading r;
    r.PocStav = 1200;
    r.KonStav = 1350;
    r.Sazba = 4.5;
    r.PocStavSnizena = 800;
    r.KonStavSnizena = 860;
    r.SazbaSnizena = 2.1;
    r.Pausal = 90;
    r.Zaloha = 900;
    const TReadingAmounts a = ReadingAmounts(r);
    EXPECT_DOUBLE_EQ(a.Spotrebovano, 150);
    EXPECT_DOUBLE_EQ(a.SpotrebovanoSnizena, 60);
    EXPECT_DOUBLE_EQ(a.Castka, 675);
    EXPECT_DOUBLE_EQ(a.CastkaSnizena, 126);
    // The flat charge counts once in the total: 675 + 126 + 90 = 891.
    EXPECT_DOUBLE_EQ(a.CelkovaCastka, 891);
    // Advance less total, 900 - 891, so a positive difference means that more was paid than used.
    EXPECT_DOUBLE_EQ(a.Rozdil, 9);
}

TEST_F(ConsumptionBook, ReadingsChainAndTotalIntoTheirType)
{
    inBook([&](TdmK &dm) {
        addType(dm, QStringLiteral("EL"));
        select(dm, QStringLiteral("EL"));
        // A new reading starts with the centre and the advance of its type; cancelling it leaves
        // nothing stored.
        dm.taSpotreby->Append();
        EXPECT_EQ(dm.taSpotreby->FieldByName(QStringLiteral("Stredisko"))->AsString(), QStringLiteral("DUM"));
        EXPECT_DOUBLE_EQ(dm.taSpotreby->FieldByName(QStringLiteral("Zaloha"))->AsFloat(), 900);
        dm.taSpotreby->Cancel();
        // Sets the starting states behind the table's back, so the Refresh after it is needed
        // before a new reading can take them over.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE KTYPYSP SET PoslStav = 1200, PoslStavSniz = 800"));
        dm.taTypySP->Refresh();
        addReading(dm, QDate(2026, 3, 31), 1350, 860);
        // In the column order of typeFigures: last states 1350 and 860, advance 900, amounts 675
        // and 126, quantities 150 and 60.
        EXPECT_EQ(typeFigures(dm, QStringLiteral("EL")), QStringLiteral("1350|860|900|675|126|150|60"));
        // The type's total is 675 + 126 = 801, without the flat 90. The difference below it is 801
        // - 900 = -99, total less advance, so its sign runs opposite to Rozdil of a single
        // reading.
        EXPECT_DOUBLE_EQ(dm.taTypySP->FieldByName(QStringLiteral("caCelkemVse"))->AsFloat(), 801);
        EXPECT_DOUBLE_EQ(dm.taTypySP->FieldByName(QStringLiteral("caCelkemRozdil"))->AsFloat(), -99);
        // The next reading begins where the stored one ended, in both rates.
        dm.taSpotreby->Append();
        EXPECT_DOUBLE_EQ(dm.taSpotreby->FieldByName(QStringLiteral("PocStav"))->AsFloat(), 1350);
        EXPECT_DOUBLE_EQ(dm.taSpotreby->FieldByName(QStringLiteral("PocStavSnizena"))->AsFloat(), 860);
        dm.taSpotreby->Cancel();
    });
}

// A deleted reading leaves its type at the highest remaining reading, not at nothing.
TEST_F(ConsumptionBook, ADeletedReadingLeavesTheTypeAtItsHighestRemainingReading)
{
    inBook([&](TdmK &dm) {
        addType(dm, QStringLiteral("EL"));
        select(dm, QStringLiteral("EL"));
        // A new type has no last states, so this reading runs from zero: 100 * 4.5 = 450 and 50 *
        // 2.1 = 105.
        addReading(dm, QDate(2026, 1, 31), 100, 50);
        const int last = addReading(dm, QDate(2026, 2, 28), 180, 70);
        ASSERT_TRUE(dm.taSpotreby->Locate(QStringLiteral("Klic"), last));
        dm.taSpotreby->Delete();
        // Both the last states and the sums fall back to the January reading alone.
        EXPECT_EQ(typeFigures(dm, QStringLiteral("EL")), QStringLiteral("100|50|900|450|105|100|50"));
        dm.taSpotreby->Delete();
        // With the last reading gone the figures become null, not zero.
        EXPECT_EQ(typeFigures(dm, QStringLiteral("EL")), QStringLiteral("-|-|-|-|-|-|-"));
    });
}

TEST_F(ConsumptionBook, ATypeChangeOfAStoredReadingAsksFirst)
{
    inBook([&](TdmK &dm) {
        addType(dm, QStringLiteral("EL"));
        addType(dm, QStringLiteral("VODA"));
        select(dm, QStringLiteral("EL"));
        addReading(dm, QDate(2026, 1, 31), 100, 50);
        // Without the link the table is no longer limited to EL, so the reading can stay in view
        // when it moves to VODA.
        dm.taSpotreby->SetMasterSource(nullptr);
        dm.taSpotreby->First();
        dm.taSpotreby->Edit();
        // The answer is prepared before the field is set, because the question comes from setting
        // the field and not from Post.
        messages->Answer(IDNO);
        dm.taSpotreby->FieldByName(QStringLiteral("Spotreba"))->SetAsString(QStringLiteral("VODA"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete změnit typ spotřeby ?"));
        // After a No the field holds its old type again, and the record is still being edited.
        EXPECT_EQ(dm.taSpotreby->FieldByName(QStringLiteral("Spotreba"))->AsString(), QStringLiteral("EL"));
        messages->Answer(IDYES);
        dm.taSpotreby->FieldByName(QStringLiteral("Spotreba"))->SetAsString(QStringLiteral("VODA"));
        dm.taSpotreby->Post();
        // Posting recalculates both types: the old one is left without figures and the new one
        // takes over the whole reading.
        EXPECT_EQ(typeFigures(dm, QStringLiteral("EL")), QStringLiteral("-|-|-|-|-|-|-"));
        EXPECT_EQ(typeFigures(dm, QStringLiteral("VODA")), QStringLiteral("100|50|900|450|105|100|50"));

        select(dm, QStringLiteral("VODA"));
        // A type that still has readings refuses deletion by showing the message and then raising
        // EAbort.
        EXPECT_THROW(dm.taTypySP->Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nelze smazat položku, protože existují záznamy v souboru Spotřeby"));
    });
}

TEST_F(ConsumptionBook, ReadingChecks)
{
    inBook([&](TdmK &dm) {
        addType(dm, QStringLiteral("EL"));
        select(dm, QStringLiteral("EL"));
        TFTable &t = *dm.taSpotreby;
        // Each case breaks one thing in an otherwise sound reading. The changes write to the
        // current record, so they may run only after Append.
        struct
        {
            const char *name;
            std::function<void()> change;
            const char *error;
        } cases[] = {
            {"a sound reading", [] {}, ""},
            {"an unknown type", [&] { t.FieldByName(QStringLiteral("Spotreba"))->SetAsString(QStringLiteral("PLYN")); },
             "V seznamu spotřeb neexistuje typ spotřeby PLYN. Vyberte spotřebu ze seznamu."},
            {"the end below the start", [&] { t.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(-1); },
             "Konečný stav měřidla je menší než počáteční stav. Zkontrolujte a upravte počáteční a koncový stav."},
            {"the reduced end below its start", [&] { t.FieldByName(QStringLiteral("KonStavSnizena"))->SetAsFloat(-1); },
             "Konečný stav měřidla ve snížené sazbě je menší než počáteční stav. Zkontrolujte a upravte počáteční a "
             "koncový stav."},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            t.Append();
            // Both start states are zero for a type without readings, so 10 is a valid end and the
            // -1 of the cases falls below the start.
            t.FieldByName(QStringLiteral("KonStav"))->SetAsFloat(10);
            t.FieldByName(QStringLiteral("KonStavSnizena"))->SetAsFloat(10);
            c.change();
            TCheckList errors;
            // The check runs on the record while it is still being entered, before any Post.
            CheckSpotrebyErrors(dm, errors, nullptr);
            // Just the first error is compared; an empty text stands for no error.
            EXPECT_EQ(errors.isEmpty() ? QString() : errors.front().Text, QString::fromUtf8(c.error));
            // Nothing is stored, so the next case again starts from a type without readings.
            t.Cancel();
        }
    });
}

} // namespace

namespace {

// One opening reading per type the day after the closing, from its last end states; the older readings
// go; a type without readings up to the day gets none; a second closing changes nothing.
TEST_F(ConsumptionBook, TheYearEndLeavesOneOpeningReadingPerType)
{
    inBook([&](TdmK &dm) {
        addType(dm, QStringLiteral("EL"));
        addType(dm, QStringLiteral("PLYN"));
        addType(dm, QStringLiteral("VODA"));
        // The three types cover the cases of the closing: EL has two readings up to the day, one
        // of them on the day itself, PLYN has one before it, and VODA has only a later one.
        select(dm, QStringLiteral("EL"));
        addReading(dm, QDate(2026, 6, 30), 100, 50);
        addReading(dm, QDate(2026, 12, 31), 180, 70);
        select(dm, QStringLiteral("PLYN"));
        addReading(dm, QDate(2026, 11, 30), 40, 0);
        select(dm, QStringLiteral("VODA"));
        addReading(dm, QDate(2027, 1, 15), 9, 0);
        // Both runs are held to the same expectations, which is what shows that a second closing
        // adds and removes nothing.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            UzavritSpotreby(dm, QDate(2026, 12, 31));
            QStringList readings;
            // The order by type and date makes the list comparable row by row.
            TSqlStatement all(*dm.dbS(), QStringLiteral("SELECT Spotreba, Datum, PocStav, KonStav, PocStavSnizena, "
                                                        "KonStavSnizena, Poznamka FROM KSPOTREB ORDER BY Spotreba, Datum"));
            while (all.step())
                readings << QStringLiteral("%1 %2 %3-%4 %5-%6 %7")
                                .arg(all.column(0).toString(), all.column(1).toDate().toString(QStringLiteral("d.M.yyyy")))
                                .arg(all.column(2).toDouble())
                                .arg(all.column(3).toDouble())
                                .arg(all.column(4).toDouble())
                                .arg(all.column(5).toDouble())
                                .arg(all.column(6).toString());
            // An opening reading starts and ends at the same state, 180-180 for EL, so it adds no
            // consumption. The reading of VODA lies after the closing and stays as it was; its
            // empty note leaves the trailing space.
            EXPECT_EQ(readings, (QStringList{QStringLiteral("EL 1.1.2027 180-180 70-70 Počáteční stav k 31.12.2026"),
                                             QStringLiteral("PLYN 1.1.2027 40-40 0-0 Počáteční stav k 31.12.2026"),
                                             QStringLiteral("VODA 15.1.2027 0-9 0-0 ")}));
            // The last states survive the closing, while the sums are zeros and not dashes because
            // the opening reading still exists. It carries no advance, although the type's own is
            // 900.
            EXPECT_EQ(typeFigures(dm, QStringLiteral("EL")), QStringLiteral("180|70|0|0|0|0|0"));
        }
    });
}

} // namespace
