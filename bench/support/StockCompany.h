#pragma once

// A new stock company of a running program for the benchmarks of the stock module and the scan guard,
// and its issued invoices made by raw inserts.
#include "bench/support/RawRows.h"

#include "stock/DataModS.h"
#include "stock/RegisterStock.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "ledger/RegisterLedger.h"
#include "stock/forms/StockModule.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>
#include <QTemporaryDir>
#include <QString>

#include <functional>

// Runs Body in a new company of a running program, made as the new-company wizard makes it, with the
// ledger and stock modules registered; the company is closed and the program ended afterwards.
inline void InNewStockCompany(const std::function<void(TdmS &)> &body)
{
    QTemporaryDir root;
    TestProgramRoot programRoot(root.path());
    ScriptedMessages scripted;
    RegisterLedger();
    RegisterStock();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int id = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                        QStringLiteral("PEKARNA"), QStringLiteral("P"), QDate(2026, 1, 1), false, false,
                                        error);
        if (id <= 0 || !TryOpenFirmaById(id, error, true))
            qFatal("%s", qPrintable(error));
        TFirmaPruvServices::SetNovaFirmaDefaults();
        body(*StockModule());
        CloseFirma();
        return false;
    };
    RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks);
    UnregisterStock();
    UnregisterLedger();
}

// Count issued invoices <rada>/<n> of two items (100 at 21 %, 50 at 12 %), posted automatically, each
// with two stale journal lines and its receivable; the header's totals, the receivable's amounts and the
// items' VAT stale, the rest as the invoice's save wrote it.
inline void AddStaleIssuedInvoices(TdmS &dm, const QString &rada, int count)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES (?, 'VF', 'F')"), {rada});
    for (int n = 1; n <= count; ++n) {
        const QString cislo = QString::number(n).rightJustified(5, u'0');
        const QString doklad = rada + cislo;
        // the header's flags and the amounts that are nothing as its save leaves them; its totals stale
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                  "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                  "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, UcetDal, "
                                  "Druh, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, ZpracovatDPH, CenySDPH, VarSym, "
                                  "Celkem, CelkemVlastni, Ukonceno, ZaokrDPHUp, DovozVyvoz, Stornovano, Rezervovat, "
                                  "SouhrnyDoklad, CelkemOdepsat, BezDane, CelkemBezOzn, Zaokrouhleni, ZakladDPHzJ, DPHzJ, "
                                  "ZakladDPHsJ, DPHsJ, BezDaneJ, ZaklDPHzC, ZaklDPHsC, DPHzC, DPHsC, BezDPHC, ZaklDPHzCJ, "
                                  "ZaklDPHsCJ, DPHzCJ, DPHsCJ, CelkemBezOznC) VALUES (?, ?, ?, 'VF', 'F', 'P', ?, ?, ?, "
                                  "21, 12, -2, -2, 'Kč', 'B', 2, 'U', 'A', 'A', 'Pečivo', '311', '604', 'TZ', 0, 0, ?, "
                                  "'T', ?, ?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                  "0, 0, 0)"),
                   {rada, cislo, doklad, QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), false, true, false,
                    cislo});
        for (int klic = 1; klic <= 2; ++klic)
            db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicPol, Text, Mnozstvi, JednCena, "
                                      "SazbaDPH, TypSazby, TypDPH, ZakladDPH, CelkemDPH, UcetMD, UcetDal, Druh, "
                                      "TypPolozky, Zaloha, ZpracovatDPH, Odepsat, Stornovano, ZalohaProforma) VALUES "
                                      "(?, ?, ?, ?, 'Chléb', 1, ?, ?, 'Z', 'U', 1, 1, '311', '604', 'TZ', 'L', ?, ?, ?, "
                                      "?, ?)"),
                       {rada, cislo, n * 2 + klic, n * 2 + klic, klic == 1 ? 100.0 : 50.0, klic == 1 ? 21.0 : 12.0,
                        false, true, false, false, false});
        for (int poradi : {0, 1})
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                      "Agenda, Text, Druh, UcetMD, UcetD, Celkem) VALUES (?, ?, 0, ?, ?, ?, 'VF', "
                                      "'Pečivo', 'TZ', '311', '604', 1)"),
                       {rada, cislo, poradi, doklad, QDate(2026, 3, 2)});
        // the receivable and its work row as the invoice's save wrote them; only its amounts stale
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Celkem, CelkemVlastni, SmerPlatby, "
                                  "StavUhrad, Agenda, VarSym, TypDokladu, KdyVystaveno, KdyUcPripad, DatumDPH, Text, "
                                  "Druh, UcetMD, UcetD, Mena, TypDPH, ZpracovatDPH, ZpusobUctovani, Uctovano, Zalohy, "
                                  "ZalohyVlastni, UhrazenoVse, BezDane, DovozVyvoz, Zaokrouhleni, Stornovano, "
                                  "ESazbaDPHz, ESazbaDPHs, Uhrazeno, UhrazVlastni) VALUES (?, ?, ?, 1, 1, 'P', 'N', "
                                  "'VF', ?, 'F', ?, ?, ?, 'Pečivo', 'TZ', '311', '604', 'Kč', 'U', ?, 'A', 'A', 0, 0, "
                                  "?, 0, ?, 0, ?, 21, 12, 0, 0)"),
                   {rada, cislo, doklad, cislo, QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), true, false,
                    false, false});
        db.ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, 'P', 'Kč')"),
                   {rada, cislo});
    }
    unit.Commit();
    dm.taVydaneFaktH->Refresh();
}

// The issued invoice FV<n> (an empty header by a raw insert) with Items stock lines, line i on the card
// BenchCardCode(CardOf(i)) of the store HL, each saved as the invoice's window saves it.
inline void AddIssuedInvoiceOfStockItems(TdmS &dm, int n, int items, const std::function<int(int)> &cardOf)
{
    const QString cislo = QString::number(n);
    const QString doklad = QStringLiteral("FV") + cislo;
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                       "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, "
                       "ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, "
                       "FirmaNazev, Ukonceno) VALUES ('FV', ?, ?, 'VF', 'F', ?, ?, ?, 21, 12, -2, "
                       "-2, 'Kč', 'B', 0, 'U', 'N', 'Mlýn a.s.', 0)"),
        {cislo, doklad, QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2)});
    dm.taVydaneFaktH->Refresh();
    if (!dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), doklad))
        qFatal("the invoice %s is not there", qPrintable(doklad));
    TFTable &lines = *dm.taVydaneFaktP;
    for (int i = 0; i < items; ++i) {
        lines.Append();
        lines.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        lines.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(BenchCardCode(cardOf(i)));
        lines.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
        lines.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        lines.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(250);
        lines.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
        lines.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(true);
        lines.Post();
    }
}
