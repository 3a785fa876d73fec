#pragma once

// The company of many years the scan guard and the year-end benchmark run on: issued invoices of two items
// with their journal lines and receivables, more journal lines of 1,000 partners (the first 10,000 in the
// series REP, a grid report's), and stock cards with their movements, a card for every hundred movements;
// all by raw inserts into a new stock company (StockCompany.h). Also the series of stock receipts YP and
// the opening-stock movement type PSPMR the stock's closing needs.
#include "bench/support/RawRows.h"
#include "bench/support/StockCompany.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "platform/db/EngineAccess.h"

#include <algorithm>

struct TenYearsSize
{
    int Invoices = 20000;
    int Lines = 100000;
    int Movements = 100000;

    int Cards() const { return std::max(1, Movements / 100); }
};

constexpr int kTenYearsFirms = 1000;
constexpr int kTenYearsReportLines = 10000;

inline QString TenYearsFirmCode(int i)
{
    return QStringLiteral("F%1").arg(i % kTenYearsFirms, 5, 10, QLatin1Char('0'));
}

inline void FillTenYearsCompany(TdmS &dm, TdmC &accounting, const TenYearsSize &size)
{
    AddStaleIssuedInvoices(dm, QStringLiteral("QF"), size.Invoices);
    TDatabase &ldb = *dm.dmL().taAdresy->Database();
    {
        TUnitOfWork unit(ldb);
        SqliteStatement firm(EngineHandle(ldb),
                             QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Prijmeni, Misto) VALUES (?, ?, '', ?)"));
        for (int i = 0; i < kTenYearsFirms; ++i)
            RunBound(firm, {TenYearsFirmCode(i), QStringLiteral("Řemeslná dílna Čížek %1").arg(i),
                            i % 2 ? QStringLiteral("Hořice") : QStringLiteral("Chrudim")});
        unit.Commit();
    }
    dm.dmL().taAdresy->Refresh();
    TDatabase &cdb = *accounting.taDenik->Database();
    {
        TUnitOfWork unit(cdb);
        SqliteStatement line(EngineHandle(cdb),
                             QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                            "Agenda, Text, Druh, UcetMD, UcetD, SmerPlatby, Firma, Celkem, Mesic, Rok) "
                                            "VALUES (?, ?, 0, 0, ?, ?, 'P', 'Tržba', 'TZ', '211000', '602000', 'P', ?, ?, "
                                            "?, 2026)"));
        for (int i = 0; i < size.Lines; ++i) {
            const QString rada = i < kTenYearsReportLines ? QStringLiteral("REP") : QStringLiteral("HIS");
            const QString cislo = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
            const QDate date = QDate(2026, 1, 1).addDays(i % 365);
            RunBound(line, {rada, cislo, QString(rada + cislo), date, TenYearsFirmCode(i * 7), double(i % 100000) / 4,
                            date.month()});
        }
        unit.Commit();
    }
    accounting.taDenik->Refresh();
    TDatabase &sdb = *dm.dbS();
    TUnitOfWork unit(sdb);
    SqliteStatement card(EngineHandle(sdb),
                         QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                        "AktualDodav, Mnozstvi, SkladovaCena, Prepocet, Jednotka) "
                                        "VALUES ('HL', ?, 'Mouka', 'Z', 1, 1, 1000000, 10, 0, 'ks')"));
    const int cards = size.Cards();
    for (int i = 0; i < cards; ++i)
        RunBound(card, {BenchCardCode(i)});
    SqliteStatement movement(
        EngineHandle(sdb),
        QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, Prevod, AditMnozstvi, "
                       "Mnozstvi, JednotkovaCena, ZaklJednVJedn, Firma, FirmaNazev) "
                       "VALUES (?, 'HL', ?, ?, ?, 0, ?, ?, ?, 1, 'MLYN', 'Mlýn')"));
    // Each card's movements in date order: two receipts, then an issue of one piece, so that no card's
    // stock goes below zero on any day.
    for (int k = 0; k < size.Movements; ++k) {
        const bool receipt = (k / cards) % 3 != 2;
        const double qty = receipt ? 1 + k % 12 : 1;
        // keys far above those the key generator hands out to the movements the operations write
        RunBound(movement, {100000000 + k, BenchCardCode(k % cards),
                            QDate(2026, 1, 1).addDays(int(qint64(k) * 365 / size.Movements)), receipt ? 1 : -1,
                            receipt ? qty : -qty, qty, double(1 + k % 400) / 4});
    }
    // the stock's closing: a series of receipts and the opening-stock movement type, unless the new
    // company has them
    sdb.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) SELECT 'YP', "
                               "'Příjemky', 'SO', 'N', '0001' WHERE NOT EXISTS (SELECT 1 FROM LDOKLADY WHERE Rada = 'YP')"));
    sdb.ExecSQL(QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Ucet, Prijem, Prevod, PocStav) SELECT 'PSPMR', "
                               "'Počáteční stav', '701', 1, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM STYPPOH WHERE "
                               "TypPohybu = 'PSPMR')"));
    unit.Commit();
    for (TFTable *t : {dm.taVydaneFaktH, dm.taCenik, dm.taTypyPoh})
        t->Refresh();
}
