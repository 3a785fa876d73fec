#include "payroll/DataModM.h"
#include "payroll/PayrollRoutines.h"

#include "data/CompanyContext.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(ParUctCaptions, TheCaptionOfARowDependsOnItsIdAndType)
{
    const struct
    {
        int Id;
        int TypPar;
        const char *Caption;
    } rows[] = {{1005, 1, "Úkolová mzda (s)"},  {1000, 3, ""}, {2010, 2, "Zdr.poj.společníka"},
                {3090, 3, "Zákonné pojištění"}, {3095, 3, ""}, {1000, 1, "Hrubá mzda (z)"}};
    for (const auto &row : rows)
        EXPECT_EQ(GetParUctPopis(row.Id, row.TypPar), QString::fromUtf8(row.Caption)) << row.Id << "/" << row.TypPar;
}

TEST(PayrollRoutines, NamesAndBirthNumbers)
{
    EXPECT_EQ(CalcPrijJmTitHod(QString(), QStringLiteral("Jan"), QStringLiteral("Novák"), QString()),
              QStringLiteral("Novák Jan"));
    EXPECT_EQ(CalcPrijJmTitHod(QStringLiteral("Ing."), QStringLiteral("Jan"), QStringLiteral("Novák"),
                               QStringLiteral("CSc.")),
              QStringLiteral("Novák Jan, Ing., CSc."));
    EXPECT_EQ(CalcPrijJmTitHod(QString(), QString(), QStringLiteral("Novák"), QStringLiteral("ml.")),
              QStringLiteral("Novák, ml."));
    EXPECT_TRUE(IsZena(QStringLiteral("785612/1234")));
    EXPECT_TRUE(IsZena(QStringLiteral("786612/1234")));
    EXPECT_FALSE(IsZena(QStringLiteral("780612/1234")));
    EXPECT_FALSE(IsZena(QStringLiteral("78")));
    EXPECT_TRUE(IsFemaleSurname(QStringLiteral("Nováková")));
    EXPECT_TRUE(IsFemaleSurname(QStringLiteral("NOVÁKOVÁ")));
    EXPECT_FALSE(IsFemaleSurname(QStringLiteral("Novák")));
    EXPECT_FALSE(IsFemaleSurname(QString()));
    EXPECT_EQ(TextBeforeLastBlank(QStringLiteral("Jan Karel Novák")), QStringLiteral("Jan Karel"));
    EXPECT_EQ(LastWordOf(QStringLiteral("Jan Karel Novák")), QStringLiteral("Novák"));
    EXPECT_EQ(TextBeforeLastBlank(QStringLiteral("Novák")), QString());
    EXPECT_EQ(LastWordOf(QStringLiteral("Novák")), QStringLiteral("Novák"));
}

TEST(PayrollRoutines, QuartersMonthsAndProgressSteps)
{
    const struct
    {
        int Year, Month;
        QDate From, To;
    } rows[] = {{2006, 1, {2005, 10, 1}, {2005, 12, 31}},
                {2006, 5, {2006, 1, 1}, {2006, 3, 31}},
                {2006, 9, {2006, 4, 1}, {2006, 6, 30}},
                {2006, 12, {2006, 7, 1}, {2006, 9, 30}}};
    for (const auto &row : rows) {
        QDate from, to;
        EXPECT_TRUE(GetPreviousQuarter(row.Year, row.Month, from, to));
        EXPECT_EQ(from, row.From) << row.Month;
        EXPECT_EQ(to, row.To) << row.Month;
    }
    QDate from(2000, 1, 1), to(2000, 1, 2);
    EXPECT_FALSE(GetPreviousQuarter(2006, 13, from, to));
    EXPECT_EQ(from, QDate(2000, 1, 1)) << "a month outside the year leaves the outputs";
    EXPECT_EQ(to, QDate(2000, 1, 2));
    EXPECT_FALSE(IsValidMonth(0));
    EXPECT_TRUE(IsValidMonth(12));
    for (const auto &[records, step] : {std::pair{49, 1}, std::pair{50, 5}, std::pair{499, 10}, std::pair{500, 30}})
        EXPECT_EQ(GetProgressStep(records), step) << records;
}

TEST(PayrollRoutines, FormatsBanksAndPostingRows)
{
    EXPECT_EQ(GetFormatDecimalsOrder(QStringLiteral(",0.00")), -2);
    EXPECT_EQ(GetFormatDecimalsOrder(QStringLiteral("0.0#")), -1) << "only the zeros count";
    EXPECT_EQ(GetFormatDecimalsOrder(QStringLiteral("0")), 0);
    EXPECT_EQ(GetFormatDecimalsOrder(QStringLiteral("0.")), 0);
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(SetFloatFromText(QStringLiteral("12,346"), -2).toDouble(), 12.35);
    EXPECT_EQ(SetFloatFromText(QStringLiteral("1250"), 2).toDouble(), 1300.0);
    EXPECT_TRUE(SetFloatFromText(QStringLiteral("   "), -2).isNull());
    EXPECT_ANY_THROW(SetFloatFromText(QStringLiteral("x"), -2));
    QLocale::setDefault(previous);
    EXPECT_FALSE(IsBadBankAccount(QString()));
    EXPECT_FALSE(IsBadBankAccount(QStringLiteral("--")));
    EXPECT_FALSE(IsBadBankAccount(QStringLiteral("19-2000145399")));
    EXPECT_TRUE(IsBadBankAccount(QStringLiteral("19-2000145398")));
    const TCompanyContext noBanks;
    EXPECT_FALSE(IsBadBankCode(noBanks, QString(), QString()));
    EXPECT_TRUE(IsBadBankCode(noBanks, QStringLiteral("19-2000145399"), QString())) << "an account without its bank";
    EXPECT_TRUE(IsParUctBezFirmy(1000));
    EXPECT_FALSE(IsParUctBezFirmy(3010));
    EXPECT_TRUE(IsParUctBezUctu(3080));
    EXPECT_FALSE(IsParUctBezUctu(3090));
    EXPECT_TRUE(IsParUctBezSymbolu(3050));
    EXPECT_FALSE(IsParUctBezSymbolu(3040));
}
