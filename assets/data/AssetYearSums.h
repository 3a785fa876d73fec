#pragma once

#include <QString>

class TdmJ;

// The yearly values of an asset read from the stored rows (an unsaved row in a window is not counted):
// sums of a column and counts of the rows dated in the calendar year. A year without rows gives 0.
// Column is one of the table's own columns; another name is refused.

// Applied (DatumUplatneni filled) and planned (empty) tax depreciation, applied accounting depreciation,
// improvements included in the price.
double SumDanOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column);
double SumPlanDanOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column);
double SumUcOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column);
double SumTechZhodVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column);
double CalcMajetekDanOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok);
double CalcMajetekPlanDanOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok);
double CalcMajetekUcOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok);
double CalcMajetekTechZhodVRoceCastka(TdmJ &dm, const QString &invCislo, int rok);
// The applied rows of the year: tax and accounting depreciation, the tax costs of a leasing.
int CalcMajetekDanOdpisyVRocePocet(TdmJ &dm, const QString &invCislo, int rok);
int CalcMajetekUcOdpisyVRocePocet(TdmJ &dm, const QString &invCislo, int rok);
int CalcLeasingDanNaklVRocePocet(TdmJ &dm, const QString &invCislo, int rok);
