#pragma once

#include <QDate>
#include <QString>

#include <optional>

class TDatabase;
class TDataSet;

// The paired voucher of a transfer between cash desks: the money one voucher moves is received in
// another series by the counterpart kind (ProtiDruh) of the voucher's kind.
struct TPrevodniDoklad
{
    QString Druh, Text, VarSym, ParZnak;
    double Castka = 0, Kurz = 0, CastkaVlastni = 0;
    int KurzMn = 0;
    QDate KdyUcPripad, KdyVystaveno;
};

// The counterpart kind of a posting kind; empty when it names none, and then no transfer is offered.
QString ProtiDruh(TDatabase &db, const QString &druh);
// The paired voucher of the voucher's current record: its counterpart kind, the text "kind name (series)",
// the same symbols, amounts, rate and dates. None when the kind names no counterpart.
std::optional<TPrevodniDoklad> PrevodniDoklad(TDatabase &db, const TDataSet &voucher);
// Types the paired voucher into the voucher record just appended in the chosen series.
void FillPrevodniDoklad(TDataSet &voucher, const TPrevodniDoklad &p);
