#pragma once

#include "ledger/vat/VatPeriod.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDatabase;
class TFTable;

// A line of the VAT return: its code as the VAT types name it, the form item that takes its value, the value.
struct TRadekPriznani
{
    QString Radek;
    QString Polozka;
    double Hodnota = 0;
};

// The lines of one list in the order of their codes (as text).
class TRadkyPriznani
{
public:
    void AddRadek(const QString &radek, const QString &polozka) { m_lines.insert(radek, {radek, polozka, 0}); }
    // Adds to the line of the code; false when the list has no such line.
    bool AddHodnota(const QString &radek, double hodnota);
    const QMap<QString, TRadekPriznani> &Lines() const { return m_lines; }

private:
    QMap<QString, TRadekPriznani> m_lines;
};

// The three lists of a layout: the bases, the taxes and (layout "13") the taxes of proportional deduction.
struct TVatReturnLines
{
    QString Verze;
    TRadkyPriznani Zaklad, Dan, Kraceni;
    bool BezCastek = true; // no amount reached a line
};
TVatReturnLines InitRadkyPriznani(const QString &verze);

// Adds the rows of the work table Work to the lines; false when Stop asked to end (the lines keep what was
// added).
bool SumRadkyPriznani(TDatabase &db, TFTable &work, TVatReturnLines &lines, const std::function<bool()> &stop = {});

// Who files the return, as the forms name them.
struct TVatFormCompany
{
    QString DIC, Prijmeni, Jmeno, Titul, ObchJmeno, DodatekObJmena, Misto, PSC, Ulice, CisloPopisne, POBox, Stat,
        Telefon, Fax;
    bool PravnickaOsoba = false;
    QString TskpFU, ZastupceJmeno, ZastupcePrijmeni, ZastupcePostaveni, OKEC, OKEC1, PredmetPodnikaniHlavni,
        PredmetPodnikaniDalsi;
    QString Sestavil;         // who filled the EC sales list in
    QString SestavilPriznani; // who filled the return in
};

// The value text of the return of layout "13" for the period, dated Today.
QStringList WriteDataPriznani13(const TVatReturnLines &lines, const TVatFormCompany &company, const TVatPeriod &period,
                                const QDate &today);

// The values of a return of layout "10" or "11" for a form of the program's own editors, as "item=value"
// lines: the taxes before the bases, check boxes as 1 and 0.
QStringList WriteDataPriznaniStare(const TVatReturnLines &lines, const TVatFormCompany &company,
                                   const TVatPeriod &period, const QDate &today);

// One sheet of the EC sales list: its caption ("List 1") and its value text.
struct TSouhrnneHlaseniList
{
    QString Text;
    QString Data;
};

// The EC sales list of the supplies to other member states in the work table (base lines "410" and "815"),
// per partner's VAT number and kind of supply, up to 40 rows a sheet; none when there are no such rows.
std::vector<TSouhrnneHlaseniList> BuildSouhrnneHlaseni(TDatabase &db, TFTable &work, const TVatFormCompany &company,
                                                       const TVatPeriod &period, const QDate &today);

// A value rounded half away from zero to a whole number, as the forms take it.
qint64 RoundVatValue(double value);

// The bases and taxes of the work table per return line as the VAT types name the lines, in the lines'
// numeric order: what the wizard shows of the return.
struct TLineSum
{
    QString Radek;
    double Zaklad = 0;
    double Dan = 0;
};
std::vector<TLineSum> SumLinesOfWork(TDatabase &db, TFTable &work);
