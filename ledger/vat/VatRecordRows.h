#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

class TDatabase;

// What a VAT type says about the return: its kind of supply, document type, flags, and the return lines of
// the layout in use that take the base and the tax per rate (the second lines only in layout "13").
struct TVatTypeLines
{
    QString Plneni, TypDokladuDPH;
    bool Zahranicni = false, EU = false, Kraceni = false;
    QString Zaklad0, ZakladZ, DanZ, ZakladS, DanS;
    QString Zaklad0x, ZakladZx, DanZx, ZakladSx, DanSx;
};

// The VAT types by their code, with the line columns of the layout.
QHash<QString, TVatTypeLines> ReadVatTypeLines(TDatabase &db, const QString &verze);

// One row of the VAT records work table: one record, rate and return line.
struct TZazPvRow
{
    QString Doklad, Agenda, Text, Firma, FirmaNazev, FirmaDIC;
    QDate DatumDPH, DatumUskutDPH;
    QString TypDPH, Plneni, TypDokladuDPH, RadekZaklad, RadekDan;
    bool Zahranicni = false, EU = false, Kraceni = false;
    double SazbaDPH = 0;
    QString Sazba; // "Z" standard, "S" reduced, "0" without tax
    double Zaklad = 0, DPH = 0;
};

// A record that carries VAT, as every agenda gives it.
struct TVatRecord
{
    QString Doklad, Agenda, Text, Firma, FirmaNazev, FirmaDIC;
    QDate DatumDPH, DatumUskutDPH;
    QString TypDPH;
    double ZaklDPHz = 0, DPHz = 0, ZaklDPHs = 0, DPHs = 0, BezDane = 0;
    double SazbaZ = 0, SazbaS = 0;
};

// The rows of a record: the exempt, standard and reduced parts whose lines the type names, and in layout
// "13" their second lines; a part with base and tax both 0 gives none.
std::vector<TZazPvRow> ExpandVatRecord(const TVatRecord &record, const TVatTypeLines &type);

// The rows of an invoice item of rate kind Sazba ("0", "Z", "S"; another gives none) with its base, tax
// and rate; Record carries the header's values and the item's VAT type.
std::vector<TZazPvRow> ExpandVatItem(const TVatRecord &record, const TVatTypeLines &type, const QString &sazba,
                                     double zaklad, double dph, double sazbaDPH);

// Whether a record kept under the company's own VAT number Dic belongs to the VAT administration the
// company processes: an empty number always does, else one of "CZ" (or "SK" under the Slovak rules).
bool IsOwnVatRegistration(const QString &dic, bool dphSlovensko);
