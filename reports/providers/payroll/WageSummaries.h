#pragma once

struct TrppInfo;

// The wages by tax: 4234 those taxed by advances (TypDan Z), 4235 those taxed by withholding (TypDan S),
// each after the day of payment is asked.
bool PrepareWagesByTax(TrppInfo &info, int reportType);

// The wages by health insurer (4236, after the day of payment), and the insurer summary (4239, after the
// day it is printed for): one row per insurer and wage period with the number of wages and the sums of
// the assessment base and of the insurance.
bool PrepareWagesByInsurer(TrppInfo &info, int reportType);

// Gross and net pay per employee (4202): the total and the average of each, and the number of wages.
bool PrepareGrossAndNetPay(TrppInfo &info);
