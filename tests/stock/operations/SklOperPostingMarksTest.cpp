/*
 * Checks the recount that gives stock operations their posting marks, working in a test company
 * opened by inCompany. The tests write headers and items straight into the database, run
 * RecountSklOperUctovanoA over March 2026 and read the headers back, so the stored rows are what
 * is judged. The same call reports its progress through a callback, whose positions are compared
 * with the step that PostingMarksStep gives for the number of operations.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperPostingMarks.h"

#include "platform/db/TDatabase.h"

using SklOperPostingMarks = StockProgram;

// Each operation's mark from its items' posting documents, and only operations dated in the range.
TEST_F(SklOperPostingMarks, MarksFromTheItems)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        const struct
        {
            const char *name;
            QDate datum;
            std::vector<const char *> items; // their posting documents; "" for none
            const char *uctovano, *doklad;
            bool dated; // DatumUctA is the range's end
        } rows[] = {
            {"all items name X", {2026, 3, 10}, {"X", "X"}, "A", "X", true},
            {"X, X, Y", {2026, 3, 10}, {"X", "X", "Y"}, "P", "", true},
            {"X, Y, X", {2026, 3, 10}, {"X", "Y", "X"}, "P", "", true},
            {"unposted items are skipped", {2026, 3, 10}, {"", "X", ""}, "A", "X", true},
            {"no item posted", {2026, 3, 10}, {"", ""}, "N", "", false},
            {"dated on the range's start", {2026, 3, 1}, {"X"}, "A", "X", true},
            {"dated a day after its end", {2026, 4, 1}, {"X"}, "Z", "STARY", false},
        };
        int number = 0;
        for (const auto &row : rows) {
            const QString cislo = QString::number(++number);
            // Every header starts with the mark Z and the document STARY, which the recount gives
            // to none of these rows. A header that still holds them afterwards was passed over, as
            // the one dated 1 April must be.
            db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, KdyUskutUP, Uctovano, DokladUctA) "
                                      "VALUES ('QP', ?, ?, 'Z', 'STARY')"),
                       {cislo, row.datum});
            int klic = 0;
            // Klic counts from 1 within the header, and an empty name is stored as NULL, which is
            // how an unposted item looks.
            for (const char *doklad : row.items)
                db.ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, DokladUctA) VALUES "
                                          "('QP', ?, ?, ?)"),
                           {cislo, ++klic, *doklad ? QVariant(QString::fromLatin1(doklad)) : QVariant()});
        }
        QString error;
        // One run serves all rows. Both ends belong to the range: the header of 1 March is marked,
        // the one of 1 April is not.
        ASSERT_TRUE(RecountSklOperUctovanoA(dm, {}, error, QDate(2026, 3, 1), QDate(2026, 3, 31))) << error.toStdString();
        number = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            const QString cislo = QString::number(++number);
            const auto value = [&](const char *column) {
                return db.SelectValue(QStringLiteral("SELECT %1 FROM SKLOPERH WHERE DoklSCislo = ?").arg(QLatin1String(column)),
                                      {cislo});
            };
            EXPECT_EQ(value("Uctovano").toString(), QString::fromLatin1(row.uctovano));
            EXPECT_EQ(value("DokladUctA").toString(), QString::fromLatin1(row.doklad));
            if (row.dated)
                EXPECT_EQ(value("DatumUctA").toDate(), QDate(2026, 3, 31));
            else
                EXPECT_TRUE(value("DatumUctA").isNull() || !value("DatumUctA").toDate().isValid());
        }
    });
}

// With 250 operations in the range the progress moves in steps of 25.
TEST_F(SklOperPostingMarks, ProgressSteps)
{
    EXPECT_EQ(PostingMarksStep(50), 1);
    // The step is not a fixed share: 250 operations give a tenth of their number, 5000 give a
    // hundredth.
    EXPECT_EQ(PostingMarksStep(250), 25);
    EXPECT_EQ(PostingMarksStep(5000), 50);
    inCompany("P", [&] {
        TdmS &dm = dmS();
        for (int i = 1; i <= 250; ++i)
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, KdyUskutUP) VALUES ('QP', ?, ?)"),
                              {QString::number(i), QDate(2026, 3, 10)});
        std::vector<int> positions;
        QString error;
        ASSERT_TRUE(RecountSklOperUctovanoA(
            dm, [&](int position, int maximum) {
                EXPECT_EQ(maximum, 250);
                positions.push_back(position);
            },
            error, QDate(2026, 3, 1), QDate(2026, 3, 31)));
        // At least three positions are required, so that the loop below really compares
        // neighbours.
        ASSERT_GT(positions.size(), 2u);
        for (size_t i = 1; i < positions.size(); ++i)
            EXPECT_EQ(positions[i] - positions[i - 1], 25);
    });
}
