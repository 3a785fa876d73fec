#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

struct TrppInfo;

// Reports.Ini of the station's program-data folder: the values some reports ask for just before their
// data are prepared (a payment day, a year, the subject of a power of attorney), remembered for the next
// prompt and read by the report functions while the report runs. One file per station, shared by its
// users. A missing date reads as now, a missing year as this year, a missing text as empty.

QString GetReportsIniPath();
QDateTime GetReportsIniDatum();
QDateTime GetReportsIniMzOb();
int GetReportsIniRok();
QString GetReportsIniTextPlnaMoc();
// The run's period, for the payroll reports' functions.
void SaveReportObdobiToIni(const TrppInfo &info);

// The prompts: each offers the remembered value, writes back what was typed when it is valid (also when
// the user cancels) and gives true only for OK; a provider that gets false stops its run.
bool AskReportDenPlatby();
// `prompt` empty: "Rok pro zpracování".
bool AskReportRok(int &year, const QString &prompt = {});
bool AskReportTextPlnaMoc(int extraWidth);
bool AskReportDatum(const QString &prompt, QDate &date);
bool AskReportDatumToIni(const QString &prompt);
bool AskReportOznameniMzOb();
bool AskReportDenOdeslani();
// The day of the employee's registration for social insurance (Datum) and the day the sickness
// insurance passed to the social security office (MzOb).
bool AskReportPrihlaskaParams();
