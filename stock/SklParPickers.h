#pragma once

#include <QString>

#include <array>

class TdmS;

// The item types in the order the pickers hand their values back: goods, product, material,
// semi-finished product, packaging, service, set, unspecified.
inline constexpr char kTypyPolozek[] = "ZVMPOLSN";
using TPoTypech = std::array<QString, 8>;

// The posting of invoice items of one kind of invoices: the kind and text per item type, then for
// type X, and those of the rounding line.
struct TSklParFaktury
{
    QString TextUD;
    TPoTypech Druh, Text;
    QString DruhX, TextX;
    QString DruhZaokr, TextZaokr;
};

// The price calculation defaults.
struct TSklParMarze
{
    double Marze = 0;
    std::array<double, 4> MarzeD{};
    bool AktualizacePC = false, AktualizaceNC = false, AktualizaceDC = false, AktualDodav = false;
    int PocetMistPC = 0, PocetMistMC = 0;
    bool ZaokrPCNahoru = false, ZaokrMCNahoru = false;
};

// The stock parameters record: the defaults the stock and invoicing rules apply per item type.
struct TSklParZaznam
{
    QString Sklad, PristiCisloCenPol;
    double PristiPoradiPolozky = 0;
    QString OznDealerCeny;
    TSklParMarze Ceny;
    // Movement types of stock-document items: receipts, issues, and the receipt and issue sides of the
    // transfers (S) and of the inventory differences (I).
    TPoTypech PTypPohybu, VTypPohybu, SPTypP, SVTypP, IPTypP, IVTypP;
    QString MetodaSkladu;
    bool OceneniSkladu = false, CenyBezDPH = false, MinusProdej = false;
    TSklParFaktury VF, PF;
    int ID = 0, UID = 0;
};

// Every picker reads the current record of the module's stock parameters and neither searches nor moves
// it. Each empties its outputs first and answers false when the table failed; what was read before the
// failure stays.
bool GetSklParZaznam(const TdmS &dm, TSklParZaznam &zaznam);
// The received-invoice set (GetSklParPF) or the issued-invoice set (GetSklParVF).
bool GetSklParPF(const TdmS &dm, TSklParFaktury &faktury);
bool GetSklParVF(const TdmS &dm, TSklParFaktury &faktury);
bool GetSklParDruhy(const TdmS &dm, bool prijate, TPoTypech &druhy);
bool GetSklParTexty(const TdmS &dm, bool prijate, QString &textUD, TPoTypech &texty);
// The kind and text of a service: the defaults of a new invoice item.
bool GetSklParDruhTextSluzby(const TdmS &dm, bool prijate, QString &druh, QString &text);
// The movement types of a receipt or issue (Prijem), of a transfer (S) or of an inventory difference (I);
// with both S and I no set, all empty.
bool GetSklParTypyPohybu(const TdmS &dm, bool prijem, bool s, bool i, TPoTypech &typy);
bool GetSklParMarze(const TdmS &dm, TSklParMarze &marze);
bool GetSklParOznDealerCeny(const TdmS &dm, QString &oznDealerCeny);
bool IsSklParCenyBezDPH(const TdmS &dm, bool &cenyBezDPH);
bool GetSklParOceneniSkladu(const TdmS &dm, bool &oceneniSkladu);

// The posting kind of an invoice item of the type: Vychozi (the header's kind) for single-entry books,
// for a type without a kind of its own and when the parameters cannot be read.
bool GetSklParDruhPolozky(const TdmS &dm, bool prijate, bool podvojne, const QString &typPolozky,
                          const QString &vychozi, QString &druh);
// The posting text of an invoice item of the type; no fall-back.
bool GetSklParTextPolozky(const TdmS &dm, bool prijate, const QString &typPolozky, QString &text);
// The same among texts read before (GetSklParTexty).
QString SklParTextPolozky(const TPoTypech &texty, const QString &typPolozky);
// The default movement type of a stock-document item of the type; only its first letter counts.
bool GetSklParTypPohybu(const TdmS &dm, bool prijem, const QString &typPolozky, bool s, bool i, QString &typPohybu);

// The stock-keeping method: "B" with false when no company is open, "B" for books that are not double
// entry, else the parameters' method.
bool GetMetodaSkladu(const TdmS &dm, QString &metoda);
