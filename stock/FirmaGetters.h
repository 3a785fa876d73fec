#pragma once

#include "data/FirmaDph.h"

#include <QDate>
#include <QString>

class TdmS;

// The settings of the open company the stock and invoicing rules ask again and again, read from the
// company's record in the ledger module as it stands; callers ask only while a company is open.
QString GetFirmaMena(const TdmS &dm);
// The company's VAT rounding as the ledger module keeps it (read once, again after the settings change).
TFirmaDph GetFirmaDph(const TdmS &dm);
bool GetFirmaDPHSlovensko(const TdmS &dm);
QString GetFirmaImplZpusobUctovani(const TdmS &dm);
QString GetFirmaImplKonSym(const TdmS &dm);
bool GetFirmaZaokDPHNahoru(const TdmS &dm);
bool GetFirmaPrepMenyPomerem(const TdmS &dm);
int GetFirmaSplatnostPohl(const TdmS &dm);
bool GetFirmaPocitatDPHZPol(const TdmS &dm);
int GetFirmaZaokCelkem(const TdmS &dm);
bool GetFirmaStrediska(const TdmS &dm);
bool GetFirmaVykony(const TdmS &dm);
bool GetFirmaZakazky(const TdmS &dm);
bool GetFirmaPouzitCiziMeny(const TdmS &dm);
QDate GetFirmaObdobiDPHOd(const TdmS &dm);
QDate GetFirmaObdobiDPHDo(const TdmS &dm);

// The Czech name of a payment method code of documents; "Neurčeno" for any other text.
QString GetZpusobUhradyNazev(const QString &kod);

// A partner's data for a document header, from the address book.
struct TAdresaFirmy
{
    QString Nazev, Oddeleni, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, CeleJmeno, Ulice, PSC, Misto, Stat, ICO,
        DIC, TypCeny;
    double UrokZProdleni = 0;
    int Splatnost = -1; // -1: no due days given
    QString BaUcet, KodBanky, SpecSym;
    bool PlatDPH = false;
};
// A partner that is not there gives empty texts, no interest, no VAT payer and -1 due days. The address
// book's position in a window does not move.
TAdresaFirmy GetAdresaFirmy(const TdmS &dm, const QString &firma);
