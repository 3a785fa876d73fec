#include "stock/operations/SklOperInStock.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/CardFigures.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

QString text(TTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

double number(TTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsFloat();
}

bool flag(TTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsBoolean();
}

// The movement of the item as the document gives it, before a kind changes any of it.
TPohybPolozky pohybOf(const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    TPohybPolozky m;
    m.Prijem = p.Prijem;
    m.Polozka = {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic};
    m.Doklad = h.DokladS;
    m.Datum = h.KdyUskutUP;
    m.TypPohybu = p.Pohyb;
    m.NazevPohybu = p.NazevPohybu;
    m.Sklad = p.Sklad;
    m.PolozkaSkladu = p.PolozkaSkladu;
    m.Nazev = p.Text;
    m.Stornovano = p.Stornovano;
    m.Mnozstvi = p.Mnozstvi.value_or(0);
    m.Jednotka = p.Jednotka;
    m.JednotkovaCena = p.JednCena;
    m.Stredisko = p.Stredisko;
    m.UcetMD = p.UcetMD;
    m.UcetDal = p.UcetDal;
    m.Vykon = p.Vykon;
    m.Zakazka = p.Zakazka;
    m.Poznamka = p.Poznamka;
    m.ZaklJednVJedn = p.ZaklJednVJedn;
    m.Prevod = false;
    m.PocatecniStav = p.PocStav;
    m.Firma = h.Firma;
    m.FirmaNazev = h.FirmaNazev;
    m.FirmaOddeleni = h.FirmaOddeleni;
    m.FirmaJmeno = h.FirmaJmeno;
    m.FirmaUlice = h.FirmaUlice;
    m.FirmaPSC = h.FirmaPSC;
    m.FirmaMisto = h.FirmaMisto;
    m.FirmaStat = h.FirmaStat;
    m.FirmaICO = h.FirmaICO;
    m.FirmaDIC = h.FirmaDIC;
    m.SmerToku = p.Prijem ? 1 : -1;
    m.AditMnozstvi = p.AditMnozstvi;
    return m;
}

// A failed part of the call: it undoes the call's unit and comes back as the caller's texts.
struct TStockRefusal
{
    QString Error, Warning;
};

void write(TdmS &dm, const TPohybPolozky &m)
{
    TStockRefusal refusal;
    if (!WritePohybPolozky(dm, m, refusal.Error, refusal.Warning))
        throw refusal;
}

// The movement type the stock parameters give the item's type for a receipt or issue of a transfer or an
// inventory; a type that is not set or not in the list refuses the write.
TStockRecord typPohybu(TdmS &dm, const TSklOperPolozka &p, bool prijem, bool prevod, bool inventura, QString &typ)
{
    GetSklParTypPohybu(dm, prijem, p.TypPolozky, prevod, inventura, typ);
    TStockRecord z;
    if (!GetTypPohybuZaznam(dm, typ, z))
        throw TStockRefusal{QStringLiteral("V parametrech skladu není zadán existující typ pohybu pro %1 položky typu "
                                           "%2. Doplňte jej v nastavení skladu.")
                                .arg(inventura ? (prijem ? QStringLiteral("inventurní přebytek")
                                                         : QStringLiteral("inventurní manko"))
                                               : QStringLiteral("příjem převodu"),
                                     p.TypPolozky),
                            {}};
    return z;
}

void inventura(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    if (!p.Mnozstvi)
        return;
    const double counted = *p.Mnozstvi;
    if (p.PCMnozstvi == counted) {
        // counted as booked: a difference written before goes, and a removal that fails stops the save
        // rather than leave a difference the item no longer has
        TStockRecord stored;
        if (!ReadPohybDokladu(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, stored))
            return;
        QString error;
        if (!DeletePohybyPolozky(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, false, 0, error))
            throw TStockRefusal{error, {}};
        return;
    }
    const bool manko = counted < p.PCMnozstvi;
    const double difference = std::abs(p.PCMnozstvi - counted);
    QString typ;
    const TStockRecord type = typPohybu(dm, p, !manko, false, true, typ);
    const int sign = type.Flag("Prijem") ? 1 : -1;
    TPohybPolozky m = pohybOf(h, p);
    m.Prijem = type.Flag("Prijem");
    m.TypPohybu = typ;
    m.NazevPohybu = type.Text("Nazev");
    m.Mnozstvi = difference;
    if (p.UcetMD.isEmpty()) {
        m.UcetMD.clear();
        m.UcetDal.clear();
    } else if (manko) {
        m.UcetMD = type.Text("Ucet");
        m.UcetDal = p.UcetMD;
    } else {
        m.UcetMD = p.UcetMD;
        m.UcetDal = type.Text("Ucet");
    }
    m.Prevod = false;
    m.PocatecniStav = false;
    m.SmerToku = sign;
    m.AditMnozstvi = sign * difference;
    write(dm, m);
}

void prevod(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    // the target card first: without it the receipt has nowhere to go, and nothing is written
    QStringList messages;
    if (!KopirujCenikDoSkladu(dm, p.Sklad, h.Sklad, p.PolozkaSkladu, messages))
        throw TStockRefusal{messages.join(QLatin1Char('\n')), {}};
    TPohybPolozky issue = pohybOf(h, p);
    issue.Prijem = false;
    issue.Prevod = p.Prevod;
    issue.SmerToku = -1;
    write(dm, issue);

    QString typ;
    const TStockRecord type = typPohybu(dm, p, true, true, false, typ);
    TPohybPolozky receipt = pohybOf(h, p);
    receipt.Prijem = true;
    receipt.Polozka.KlicPol = p.KlicSkladP;
    receipt.Sklad = h.Sklad;
    receipt.TypPohybu = typ;
    receipt.NazevPohybu = type.Text("Nazev");
    receipt.UcetMD = type.Text("Ucet");
    receipt.UcetDal = p.UcetDal;
    receipt.Stredisko = p.StrediskoP;
    receipt.Vykon = p.VykonP;
    receipt.Zakazka = p.ZakazkaP;
    receipt.Prevod = p.Prevod;
    receipt.SmerToku = 1;
    receipt.AditMnozstvi = -p.AditMnozstvi;
    write(dm, receipt);
}

} // namespace

TSklOperHlavicka SklOperHlavickaOf(TTable &t)
{
    TSklOperHlavicka h;
    h.DoklSRada = text(t, "DoklSRada");
    h.DoklSCislo = text(t, "DoklSCislo");
    h.DokladS = text(t, "DokladS");
    h.Agenda = text(t, "Agenda");
    h.TypDokladu = text(t, "TypDokladu");
    h.Sklad = text(t, "Sklad");
    h.KdyUskutUP = t.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date();
    h.Firma = text(t, "Firma");
    h.FirmaNazev = text(t, "FirmaNazev");
    h.FirmaOddeleni = text(t, "FirmaOddeleni");
    h.FirmaJmeno = text(t, "FirmaJmeno");
    h.FirmaUlice = text(t, "FirmaUlice");
    h.FirmaPSC = text(t, "FirmaPSC");
    h.FirmaMisto = text(t, "FirmaMisto");
    h.FirmaStat = text(t, "FirmaStat");
    h.FirmaICO = text(t, "FirmaICO");
    h.FirmaDIC = text(t, "FirmaDIC");
    return h;
}

TSklOperPolozka SklOperPolozkaOf(TTable &t)
{
    TSklOperPolozka p;
    p.DoklSRada = text(t, "DoklSRada");
    p.DoklSCislo = text(t, "DoklSCislo");
    p.Klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    p.KlicSkladP = t.FieldByName(QStringLiteral("KlicSkladP"))->AsInteger();
    p.Sklad = text(t, "Sklad");
    p.PolozkaSkladu = text(t, "PolozkaSkladu");
    p.TypPolozky = text(t, "TypPolozky");
    p.Text = text(t, "Text");
    if (!t.FieldByName(QStringLiteral("Mnozstvi"))->IsNull())
        p.Mnozstvi = number(t, "Mnozstvi");
    p.PCMnozstvi = number(t, "PCMnozstvi");
    p.Jednotka = text(t, "Jednotka");
    p.ZaklJednVJedn = number(t, "ZaklJednVJedn");
    p.JednCena = number(t, "JednCena");
    p.AditMnozstvi = number(t, "AditMnozstvi");
    p.Pohyb = text(t, "Pohyb");
    p.NazevPohybu = text(t, "NazevPohybu");
    p.Prijem = flag(t, "Prijem");
    p.PocStav = flag(t, "PocStav");
    p.Prevod = flag(t, "Prevod");
    p.Stornovano = flag(t, "Stornovano");
    p.UcetMD = text(t, "UcetMD");
    p.UcetDal = text(t, "UcetDal");
    p.Stredisko = text(t, "Stredisko");
    p.Vykon = text(t, "Vykon");
    p.Zakazka = text(t, "Zakazka");
    p.StrediskoP = text(t, "StrediskoP");
    p.VykonP = text(t, "VykonP");
    p.ZakazkaP = text(t, "ZakazkaP");
    p.Poznamka = text(t, "Poznamka");
    return p;
}

bool GenerateSklPrevod(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p, QString &error,
                       QString &warning)
{
    error.clear();
    warning.clear();
    if (h.Agenda != u"SO")
        return true;
    try {
        TUnitOfWork unit(*dm.dbS());
        if (h.TypDokladu == u"N" || h.TypDokladu == u"R")
            write(dm, pohybOf(h, p));
        else if (h.TypDokladu == u"I")
            inventura(dm, h, p);
        else if (h.TypDokladu == u"S")
            prevod(dm, h, p);
        unit.Commit();
        return true;
    } catch (const TStockRefusal &refusal) {
        error = refusal.Error;
        warning = refusal.Warning;
    } catch (const Exception &e) {
        error = e.Message();
    }
    return false;
}

bool DeleteSklOperPohyby(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p, QString &error)
{
    return DeletePohybyPolozky(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, p.Prevod, p.KlicSkladP, error);
}

void RelabelSklOper(TdmS &dm, const QString &agenda, const QString &staraRada, const QString &stareCislo,
                    const QString &novaRada, const QString &noveCislo)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklSRada = ?, DoklSCislo = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                   .arg(GetSqlTableName(*dm.taSklOperP)),
               {novaRada, noveCislo, staraRada, stareCislo});
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ?, Doklad = ? WHERE DoklRada = ? AND "
                              "DoklCislo = ? AND Agenda = ?")
                   .arg(GetSqlTableName(*dm.taPohyby)),
               {novaRada, noveCislo, QString(novaRada + noveCislo), staraRada, stareCislo, agenda});
}

void SetStornoSklOper(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, bool stornovano)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                   .arg(GetSqlTableName(*dm.taSklOperP)),
               {stornovano, rada, cislo});
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ?")
                   .arg(GetSqlTableName(*dm.taPohyby)),
               {stornovano, rada, cislo, agenda});
}

void SetFirmaPohybu(TdmS &dm, const TSklOperHlavicka &h)
{
    // a partner cleared on the header clears the movements' copy too
    const bool cleared = h.Firma.isEmpty();
    const auto value = [cleared](const QString &v) { return cleared || v.isEmpty() ? QVariant() : QVariant(v); };
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Firma = ?, FirmaNazev = ?, FirmaOddeleni = ?, FirmaJmeno = ?, "
                                     "FirmaUlice = ?, FirmaPSC = ?, FirmaMisto = ?, FirmaStat = ?, FirmaICO = ?, "
                                     "FirmaDIC = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ?")
                          .arg(GetSqlTableName(*dm.taPohyby)),
                      {value(h.Firma), value(h.FirmaNazev), value(h.FirmaOddeleni), value(h.FirmaJmeno),
                       value(h.FirmaUlice), value(h.FirmaPSC), value(h.FirmaMisto), value(h.FirmaStat),
                       value(h.FirmaICO), value(h.FirmaDIC), h.DoklSRada, h.DoklSCislo, h.Agenda});
}
