#pragma once

#include <QDate>
#include <QString>

class TCompanyContext;
class TDatabase;

// What the journal's amounts and totals depend on of the open company: the kind of books, the VAT
// payer flag, the tracked period, the opening-balance kind and the own currency, with the names the
// failure messages give the tables.
struct TPostingSettings
{
    bool FirmaOpen = true;
    bool IsPU = true;  // double-entry books
    bool IsJU = false; // single-entry books of the kinds J and C
    bool IsDomacnost = false;
    bool PlatDPH = true;            // VAT payer
    QString DruhPS;                 // posting kind of opening balances; blank: none
    QString Mena;                   // own currency
    QDate SledovaneOd, SledovaneDo; // tracked period; an invalid date leaves that side open
    QString UcetZalohPrijate;       // account of received advances for VAT
    QString UcetZalohPoskytnute;    // account of provided advances for VAT

    QString NazevDeniku = QStringLiteral("Účetní deník");
    QString NazevSloupcu = QStringLiteral("Sloupce peněžního deníku");
    QString NazevPZ = QStringLiteral("Pohledávky a závazky");
    QString NazevDruhu = QStringLiteral("Druhy účtování");

    bool IsInSledovaneObdobi(const QDate &date) const;
    // Before the start of the tracked period: counts into the opening balance.
    bool IsBeforeSledovaneObdobi(const QDate &date) const;
    // A blank kind is never the opening-balance kind, also when the company names none.
    bool IsDruhPS(const QString &druh) const;
};

// The settings of the company whose ledger tables the database holds, with the kind of books of the
// open company of Company (FirmaOpen false when none is open).
TPostingSettings LoadPostingSettings(const TCompanyContext &company, TDatabase &db);
// The company record's part only; the kind of books and the VAT payer flag stay as they are in base.
void LoadFirmaSettings(TDatabase &db, TPostingSettings &settings);
// The company's own currency, as its record keeps it.
QString LoadFirmaMena(TDatabase &db);
