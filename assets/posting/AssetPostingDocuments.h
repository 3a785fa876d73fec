#pragma once

#include "ledger/IntDoklZAgend.h"
#include "ledger/PZZAgend.h"

#include "data/LegalLookups.h"

#include <QDate>
#include <QString>

// What each asset event asks of the books, from the values of its row alone: the internal document (or
// the payable) with its text, kind, accounts, amount and VAT, the beginning of its protocol line, or the
// reason why the event gets no document. No table is read here; the passes (AssetPosting, LeasingTransfer)
// read the rows and hand the documents to the creators of the accounting module.

// The seven passes over the long-term and small assets, in the order they run.
enum class TAssetPass
{
    Zarazeni = 1, // placement of a long-term asset (JMAJETEK)
    TechZhod,     // technical improvement (JTECHZHOD), with its asset's placement kind and accounts
    UcOdpis,      // accounting depreciation (JUCODPISY), with its asset's depreciation kind and accounts
    Vyrazeni,     // disposal of a long-term asset (JMAJETEK)
    DrobZarazeni, // placement of a small asset (JDROBMAJ)
    DrobOdpis,    // write-off of a small asset on its placement date
    DrobVyrazeni, // disposal of a small asset
};

// One event as its pass reads it: the date, amount, kind and accounts of the event, and the partner and
// the cost centre, activity and job of its asset (JMAJETEK for passes 1 to 4, JDROBMAJ for 5 to 7).
struct TAssetEventRow
{
    QString InvCislo;
    QDate Datum;
    double Castka = 0; // a small asset's: its unit price times its quantity (SmallAssetAmount)
    QString Druh, UcetMD, UcetDal;
    QString Firma, Stredisko, Vykon, Zakazka;
};

// The internal document an event asks for. Popis begins the event's protocol line; Chyba, when not
// empty, is why no document is asked for (a zero amount), and Zadani is then not to be used. A document
// the creator refuses is protocolled with the creator's reason, after Odmitnuti when the event has a text
// of its own for it (the leasing documents).
struct TAssetDocument
{
    QString Popis;
    QString Chyba;
    QString Odmitnuti;
    TIntDoklZadani Zadani;
};

// The reason a protocol line gives for a document the creator refused.
QString AssetRefusalText(const TAssetDocument &document, const QString &creatorReason);

// A small asset's amount: the unit price times the quantity.
double SmallAssetAmount(double jednCena, double mnozstvi);

// The document of an event of a pass: the series Rada, dated by the event, posted at once, in the
// company's own currency, without VAT.
TAssetDocument AssetEventDocument(TAssetPass pass, const TAssetEventRow &row, const QString &rada);

// The leased asset (JLEASING) whose instalments and tax costs are posted.
struct TLeasingRow
{
    QString InvCislo, Firma, SmlouvaVarSym, Stredisko, Vykon, Zakazka;
};

// An instalment of the calendar (JSPLKAL) as the posting and the transfer read it.
struct TSplatkaRow
{
    QString InvCislo;
    int PorCislo = 0;
    QDate Datum;
    QString Text;
    QString Druh, UcetMD, UcetDal;
    double Castka = 0, DPH = 0, CastkaFinCin = 0, DPHFinCin = 0, CastkaZaloha = 0;
    QString SazbaDPH, SazbaDPHFinCin, TypDPH;
    bool ZpracovatDPH = false;
    QString DruhZaloha, UcetMDZaloha, UcetDalZaloha;
    QString DokladUctZaloha; // the advance settlement posted already (then it is not posted again)
};

// A tax-cost row of a leased asset (JDANNAKL).
struct TDanNaklRow
{
    QString InvCislo;
    QDate Datum;
    double Castka = 0;
    QString Druh, UcetMD, UcetDal;
};

// The VAT breakdown of an instalment by the rates valid at its date: the principal and then the financing
// part each go without VAT (the zero rate's abbreviation), to the reduced rate (its abbreviation) or to the
// standard rate (any other abbreviation that is not empty; the code "22" records the rate 22 whatever rate
// is valid then). The rates recorded are those set last; a rate left at 0 is not written. VAT processing
// on, the VAT date the instalment's, its VAT type.
TZadaniDPH LeasingVatBreakdown(const TSplatkaRow &splatka, const TDphKDatu &rates);

// The instalment's own document: principal, financing part and both VATs, the breakdown by Rates when the
// instalment has its VAT processed.
TAssetDocument LeasingInstalmentDocument(const TSplatkaRow &splatka, const TLeasingRow &leasing,
                                         const TDphKDatu &rates, const QString &rada);
// The settlement of the advance the instalment carries, without VAT.
TAssetDocument LeasingAdvanceDocument(const TSplatkaRow &splatka, const TLeasingRow &leasing, const QString &rada);
// A tax cost of the leased asset, without VAT.
TAssetDocument LeasingTaxCostDocument(const TDanNaklRow &naklad, const TLeasingRow &leasing, const QString &rada);

// The payable an instalment becomes in the receivables and payables, not posted: dated and due Dny days
// before the instalment (DatumPZ, written back into the instalment), the instalment less its advance. Its
// VAT is processed only with the breakdown, which a company with single-entry books gets by Rates; a
// double-entry company's payable carries none and is not marked for VAT processing.
struct TLeasingPayable
{
    QString Popis;
    QString Chyba;
    QDate DatumPZ;
    TPZZadani Zadani;
};
TLeasingPayable LeasingPayable(const TSplatkaRow &splatka, const TLeasingRow &leasing, const QString &rada, int dny,
                               bool jednoducheUcetnictvi, const TDphKDatu &rates);

// The protocol lines of a document made (its designation) and of an event that got none (the reason).
QString AssetProtocolPosted(const QString &popis, const QString &doklad);
QString AssetProtocolTransferred(const QString &popis, const QString &doklad);
QString AssetProtocolFailed(const QString &popis, const QString &chyba);
