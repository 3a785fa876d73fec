/*
 * Checks, row by row, the one-letter payment state and the readable status text derived from a
 * TPZUhrady value. Each table row holds a complete input with both expected outputs, and the
 * parameterised test passes the same input to StavUhradText and GetStavUhrad, so letter and
 * wording are held together. The text call also receives the own currency and a fixed day, which
 * keeps the overdue cases independent of the clock. The fixture switches the default locale around
 * each case because the amounts are expected in Czech format.
 */
#include "ledger/PZStavUhrad.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// These dates must stay above kRows: the table is built during static initialisation, in order of
// definition, and calls pz() with them.
const QDate kToday(2026, 3, 10);
const QDate kYesterday(2026, 3, 9);
const QDate kTomorrow(2026, 3, 11);

struct TStavRow
{
    const char *name;
    TPZUhrady pz;
    const char *stav;
    const char *text;
};

// With the default due date of tomorrow a row is not overdue, so a row about lateness has to pass
// its own date.
TPZUhrady pz(double celkem, double uhrazeno, QDate spl = kTomorrow, QString typ = {},
             QString mena = QStringLiteral("Kč"))
{
    TPZUhrady u;
    u.Celkem = celkem;
    u.Uhrazeno = uhrazeno;
    u.DatumSpl = spl;
    u.TypDokladu = typ;
    u.Mena = mena;
    return u;
}

// The argument is a copy, so a row can set rarer fields inside the table initialiser. The lambdas
// must capture nothing, otherwise they would not convert to a plain function pointer.
TPZUhrady with(TPZUhrady u, void (*change)(TPZUhrady &))
{
    change(u);
    return u;
}

// Remainders are judged after rounding to two decimals: 1000 - 999.996 leaves 0.004 and counts as
// paid, while 1000 - 999.994 leaves 0.006 and shows as 0,01. A missing due date reads as overdue.
// For credit notes the signs turn: -600 paid on -500 is an overpayment of -100.
const TStavRow kRows[] = {
    {"Paid", pz(1000, 1000), "U", "Uhrazeno"},
    {"PartlyPaidOverdue", pz(1000, 400, kYesterday), "C", "Částečně uhrazeno, zbývá 600,00 Kč, po splatnosti"},
    {"PartlyPaidInTime", pz(1000, 400), "C", "Částečně uhrazeno, zbývá 600,00 Kč"},
    {"PartlyPaidOnTheDueDay", pz(1000, 400, kToday), "C", "Částečně uhrazeno, zbývá 600,00 Kč"},
    {"Overpaid", pz(1000, 1200), "V", "Uhrazeno více o 200,00 Kč"},
    {"NothingPaid", pz(1000, 0), "N", "Bez úhrad"},
    {"NothingPaidOverdue", pz(1000, 0, kYesterday), "N", "Bez úhrad, po splatnosti"},
    {"NothingPaidWithoutDueDate", pz(1000, 0, QDate()), "N", "Bez úhrad, po splatnosti"},
    {"RemainderBelowHalfHaler", pz(1000, 999.996), "U", "Uhrazeno"},
    {"RemainderAboveHalfHaler", pz(1000, 999.994), "C", "Částečně uhrazeno, zbývá 0,01 Kč"},
    {"RemainderOf0_004", pz(400.004, 400), "U", "Uhrazeno"},
    {"RemainderOf0_006", pz(400.006, 400), "C", "Částečně uhrazeno, zbývá 0,01 Kč"},
    {"CreditNoteOverpaid", pz(-500, -600, kTomorrow, QStringLiteral("D")), "V", "Uhrazeno více o -100,00 Kč"},
    {"CreditNotePartlyPaid", pz(-500, -200, kYesterday, QStringLiteral("D")), "C",
     "Částečně uhrazeno, zbývá -300,00 Kč, po splatnosti"},
    {"CreditNotePaid", pz(-500, -500, kTomorrow, QStringLiteral("D")), "U", "Uhrazeno"},
    {"SetAsPaid", with(pz(1000, 0), [](TPZUhrady &u) { u.UhrazenoVse = true; }), "U", "Nastaveno jako uhrazené"},
    {"CancelledWinsOverEverything",
     with(pz(1000, 400),
          [](TPZUhrady &u) {
              // Both flags are set on a partly paid record, so the row proves precedence: the
              // cancelled wording replaces the set-as-paid and the remainder texts.
              u.Stornovano = true;
              u.UhrazenoVse = true;
          }),
     "U", "Stornováno"},
    {"PaidByAdvances", with(pz(1000, 0), [](TPZUhrady &u) { u.Zalohy = 1000; }), "U", "Uhrazeno (placeno zálohami)"},
    {"PaidEarlier", with(pz(1000, 300), [](TPZUhrady &u) { u.UhrazenoDrive = 700; }), "U",
     "Uhrazeno (placeno v dřívějším období)"},
    {"ForeignCurrencyPartlyPaid", pz(100, 40, kTomorrow, {}, QStringLiteral("EUR")), "C",
     "Částečně uhrazeno, zbývá 60,00 EUR"},
    {"ForeignCurrencyPaidOnlyInOwnCurrency",
     with(pz(100, 0, kTomorrow, {}, QStringLiteral("EUR")), [](TPZUhrady &u) { u.UhrazVlastni = 2500; }), "N",
     "Bez úhrad (v EUR)"},
    {"ForeignCurrencyHalfACrownInOwnCurrencyRoundsUp",
     with(pz(100, 0, kTomorrow, {}, QStringLiteral("EUR")), [](TPZUhrady &u) { u.UhrazVlastni = 0.5; }), "N",
     "Bez úhrad (v EUR)"},
    {"ForeignCurrencyBelowHalfACrownInOwnCurrency",
     with(pz(100, 0, kTomorrow, {}, QStringLiteral("EUR")), [](TPZUhrady &u) { u.UhrazVlastni = 0.4; }), "N",
     "Bez úhrad"},
};

class StavUhrad : public testing::TestWithParam<TStavRow>
{
protected:
    // The decimal comma in texts such as "600,00" depends on this default locale. It is global to
    // the process, so TearDown puts the C locale back for later tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(StavUhrad, LetterAndText)
{
    const TStavRow &row = GetParam();
    EXPECT_EQ(StavUhradText(row.pz, QStringLiteral("Kč"), kToday), QString::fromUtf8(row.text));
    // The letter is asked for without a day, so being overdue changes the text but not the letter.
    EXPECT_EQ(GetStavUhrad(row.pz), QString::fromLatin1(row.stav));
}

// The row name becomes part of the test name, so it must be unique and use just letters, digits
// and underscores, as in RemainderOf0_004.
INSTANTIATE_TEST_SUITE_P(Rows, StavUhrad, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TStavRow> &info) { return std::string(info.param.name); });

} // namespace
