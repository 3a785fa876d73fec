#pragma once

#include "stock/StockReaders.h"

#include <QDate>
#include <QString>

#include <optional>

class TdmS;
class TDataSet;

// The stock side of a stock operation: each stock-moving item is one movement (a transfer item two, the
// issue from its warehouse and the receipt into the document's target warehouse; an inventory item one
// for its difference only), and the cards follow their movements. Everything a call writes is one unit
// of work, joining the caller's: a refused side, card or movement leaves nothing of the call.

// What the stock side reads of a header.
struct TSklOperHlavicka
{
    QString DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu;
    QString Sklad; // the target warehouse of a transfer
    QDate KdyUskutUP;
    QString Firma, FirmaNazev, FirmaOddeleni, FirmaJmeno, FirmaUlice, FirmaPSC, FirmaMisto, FirmaStat, FirmaICO,
        FirmaDIC;
};

// What the stock side reads of an item.
struct TSklOperPolozka
{
    QString DoklSRada, DoklSCislo;
    int Klic = 0, KlicSkladP = 0;
    QString Sklad, PolozkaSkladu, TypPolozky, Text;
    std::optional<double> Mnozstvi; // the counted quantity of an inventory item may be left empty
    double PCMnozstvi = 0;          // the book quantity of an inventory item
    QString Jednotka;
    double ZaklJednVJedn = 1, JednCena = 0, AditMnozstvi = 0;
    QString Pohyb, NazevPohybu;
    bool Prijem = false, PocStav = false, Prevod = false, Stornovano = false;
    QString UcetMD, UcetDal, Stredisko, Vykon, Zakazka, StrediskoP, VykonP, ZakazkaP, Poznamka;
};

// The current record of a header or item table.
TSklOperHlavicka SklOperHlavickaOf(TDataSet &header);
TSklOperPolozka SklOperPolozkaOf(TDataSet &item);

// The movement type the stock parameters give an item type for the receipt of a transfer (Prevod) or an
// inventory surplus or shortage (Prijem): its code in Typ and its record (Nazev, Ucet, Prijem, …). False
// with the message that names what is missing when the type is not set or not in the list.
bool SklParTypPohybuZaznam(TdmS &dm, const QString &typPolozky, bool prijem, bool prevod, QString &typ,
                           TStockRecord &zaznam, QString &error);

// Writes the item's movements and moves their cards; an item posted again rewrites its movements. True
// also when there is nothing to write (another agenda, another kind, an inventory item not counted).
// False with the reason in Error (a movement or a transfer's target card) or Warning (a card).
bool GenerateSklPrevod(TdmS &dm, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka, QString &error,
                       QString &warning);
// Removes the item's movements (both of a transfer) and takes them off their cards; false with the reason.
bool DeleteSklOperPohyby(TdmS &dm, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka, QString &error);

// The header's changes its items and movements follow at once, inside the header's unit; a failed
// statement raises its error. The movements of the document's agenda only are changed.
void RelabelSklOper(TdmS &dm, const QString &agenda, const QString &staraRada, const QString &stareCislo,
                    const QString &novaRada, const QString &noveCislo);
void SetStornoSklOper(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, bool stornovano);
// The partner of the header into the document's movements.
void SetFirmaPohybu(TdmS &dm, const TSklOperHlavicka &hlavicka);
