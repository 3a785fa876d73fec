#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantHash>

class TFTable;

// The values the law fixes per period, read from the program-wide tables without moving them: a form
// that shows the same table keeps its record, index and filter, and a record being edited there is not
// touched. Every lookup clears its outputs first; without a row valid at the date it answers false and
// the outputs stay 0 and empty. The month variants look at the 1st of the month, the year variants at
// 1 January.

// VAT rates, marks and abbreviations valid at a date (GDPH).
struct TDphKDatu
{
    double SazbaDPHz = 0, SazbaDPHs = 0;
    QString OznDPHz, OznDPHs, OznDPH0;
    QString ZkrDPHz, ZkrDPHs, ZkrDPH0;
    QDateTime Zmeneno;
    QString Vyber;
    int UID = 0;
};
bool FindDphKDatu(const QDate &date, TDphKDatu &values);
bool GetSazbyDph(const QDate &date, double &sazbaZ, double &sazbaS);
bool GetSazbyDphKDatu(const QDate &date, double &sazbaZ, double &sazbaS);

// A row of the yearly legal parameters (GPARROK) valid at a date.
class TParRok
{
public:
    double Value(const QString &column) const; // 0 for a null value or a column not read
    QString Text(const QString &column) const;
    // Whether the row holds a value in the column (false for a null value or a column not read).
    bool Has(const QString &column) const { return !m_values.value(column).isNull(); }
    QDateTime Zmeneno;
    void clear()
    {
        m_values.clear();
        Zmeneno = QDateTime();
    }
    void set(const QString &column, const QVariant &value) { m_values.insert(column, value); }

private:
    QVariantHash m_values;
};
bool GetParRok(const QDate &date, TParRok &values);
bool GetOdpocty(const QDate &date, TParRok &values);
bool GetOdpoctyRok(int year, TParRok &values);
// The grouped readers of the payroll and tax rules; each hands back the whole row.
bool GetNemocenskeParam(const QDate &date, TParRok &values);
bool GetSazbyPojisteni(const QDate &date, TParRok &values);
bool GetSazbyZP(const QDate &date, TParRok &values);
bool GetSazbyZPMesic(int year, int month, TParRok &values);
bool GetSazbyZPMesicNP(int year, int month, TParRok &values);
bool GetSazbySP(const QDate &date, TParRok &values);
bool GetSazbySPMesic(int year, int month, TParRok &values);
bool GetSazbyDaneMesic(int year, int month, double &srazkovaDan, double &sazDoSD, double &sazNadSD, double &maxCastkaM);
bool GetSazbyDPPO(const QDate &date, double &sazba1, double &sazba2);
bool GetDanZvyhodneni(const QDate &date, double &minimum, double &maximum);
bool GetSazbyDane(const QDate &date, double &srazkovaDan, double &sazDoSD, double &sazNadSD, double &maxCastkaM);
double GetSrazkovaDan(const QDate &date);
double GetSrazkovaDanRok(int year);
double GetSazbaZPPod(int year, int month);
double GetSazbaZPPrac(int year, int month);
double GetSazbaSPPod(int year, int month);
double GetSazbaSPPrac(int year, int month);

// The income-tax advance band of a year that holds an amount (GZALDAN).
struct TZalDan
{
    double CastkaOd = 0, CastkaDo = 0, Rozdil = 0, Dan = 0;
    QString Poznamka;
    QDateTime Zmeneno;
    QString Vyber;
    int UID = 0;
};
bool GetZalDan(int year, double amount, TZalDan &band);
// The band with its amounts per month (the tax itself is not divided).
bool GetZalDanMesic(int year, double amount, TZalDan &band);

// Code lists.
struct TFinUrad
{
    QString Nazev, Ulice, PSC, Misto, Telefon, Fax, Matrika;
    int UID = 0;
};
bool GetFinUrad(int cisloFU, TFinUrad &office);
QString GetFinUradNazev(int cisloFU);
QString GetObecByPsc(const QString &psc);
QString GetOkresByPsc(const QString &psc);
QString GetCisloFUByPsc(const QString &psc);
// Whether the list of banks holds a bank of the code.
bool BankaExists(TFTable &banky, const QString &kod);
QString FormatPercent(double value);

// Saturdays, Sundays, Easter Monday, Good Friday from 2016 and the holidays of GSVATKY; a day the table does not list
// is a working day.
bool IsNonWorkingDay(const QDate &date);
// The program calendar (GKALEND) marks the date as a public holiday; false for a date it does not hold.
bool IsSvatek(const QDate &date);
QDate GetNextWorkDay(const QDate &date);
