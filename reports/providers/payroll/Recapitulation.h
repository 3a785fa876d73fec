#pragma once

#include <QString>

#include <vector>

struct TrppInfo;

// The payroll recapitulation: a fixed sequence of labelled lines (wages, days and hours, tariffs, pay by
// kind, supplements, compensations, gross pay, insurance, tax, net pay, deductions, benefits, absence,
// payout, figures for the social security office), a value column per month and a total, gathered wage
// by wage. Over all employees with the employer's social insurance computed from each month's summed
// base (4200); per employee over the report's period without (4232) or with (4233) the hours and days
// of the items; per employee over a year asked for with (4250) or without (4251) them.
bool PrepareRecapitulation(TrppInfo &info, int reportType);

// A value of a line as the recapitulation prints it: a Czech number to hundredths without the zeros
// after its last digit, no separator of thousands.
QString FormatRekapHodnota(double value);

// A month column of the recapitulation.
struct TRekapMesic
{
    int Rok = 0, Mesic = 0;
    QString Nazev;
};
// The month columns of a period: every year of the period with every month from the first month to the
// last (a rectangle of years by months, none when the last month comes before the first), named "mo"
// with the month and the year; none without both bounds.
std::vector<TRekapMesic> RekapMesiceObdobi(int rokOd, int mesicOd, int rokDo, int mesicDo);
// The twelve columns of a year, "mo01" to "mo12".
std::vector<TRekapMesic> RekapMesiceRoku(int rok);
