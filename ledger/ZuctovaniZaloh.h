#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "ledger/ZAgendChecks.h"

class TDatabase;
class TdmC;

// The receivable or payable whose advance is settled.
struct TPZProZalohu
{
    QString DokladS, SmerPlatby, Firma, ParZnak, UcetMD, UcetD, Stredisko, Vykon, Zakazka;
};

// The advance paid on the advance account, as the user chose it: the paying document (its agenda "P",
// "B" or "ID", designation and line key), its own-currency amount and the VAT in it. Ucet is the account
// side of the paying line the analytic part of the settlement comes from.
struct TZaplacenaZaloha
{
    QString Agenda, Doklad;
    int Klic = 0;
    double Castka = 0;
    double Dph = 0;
    QString UcetMD, UcetD;
};

// The advance accounts of the company for a record of this direction ("P" received advances).
struct TUctyZaloh
{
    QString Ucet, UcetDph;
};
TUctyZaloh LoadUctyZaloh(TDatabase &db, const QString &smerPlatby);

// The picker of journal lines on the advance account not yet paired, of this firm or of none.
QString ZalohyBezDphSql();
// The picker of unpaired cash vouchers, statement lines and internal documents on the advance account.
QString ZalohySDphSql();
QVariantMap ZalohyParams(const QString &firma, const QString &ucetZaloh);

// One internal document of a settlement: its accounts and amount.
struct TDokladZalohy
{
    QString UcetMD, UcetD;
    double Castka = 0;
};

// The documents that settle the advance: without VAT one, whose advance-account side keeps the analytic
// part of the paying line; with VAT the base and then the VAT (none when the advance carries no VAT).
// Empty with Chyba set when an account the settlement needs is missing.
struct TRozpisZalohy
{
    QString Chyba;
    QList<TDokladZalohy> Doklady;
};
TRozpisZalohy RozpisZalohy(const TPZProZalohu &pz, const TZaplacenaZaloha &zaloha, const TUctyZaloh &ucty, bool sDph);

// Writes the documents of series Rada dated Datum and pairs the paying document and its journal lines
// with the record, all in one unit of work: a failure leaves nothing written and nothing paired. On
// success Zprava holds the last document's designation, else the reason.
TVytvorenyDoklad ZuctovatZalohu(TdmC &dm, const QString &rada, const QDate &datum, const TPZProZalohu &pz,
                                const TZaplacenaZaloha &zaloha, const TRozpisZalohy &rozpis);
