#include "stock/rules/StockWriters.h"

#include "stock/DataModS.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <functional>

namespace {

QStringList fieldNames(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QLatin1String(name);
    return result;
}

const QStringList kWritablePohyb = fieldNames(
    {"DoklRada",   "DoklCislo",     "Agenda",       "KlicPol",      "Doklad",       "Datum",       "TypPohybu",
     "NazevPohybu", "SmerToku",     "Prevod",       "PocatecniStav", "Firma",       "FirmaNazev",  "FirmaOddeleni",
     "FirmaJmeno", "FirmaUlice",    "FirmaPSC",     "FirmaMisto",   "FirmaStat",    "FirmaICO",    "FirmaDIC",
     "Sklad",      "PolozkaSkladu", "Nazev",        "Stornovano",   "Mnozstvi",     "Jednotka",    "ZaklJednVJedn",
     "AditMnozstvi", "Celkem",      "SkladovaCena", "AktStavSkl",   "PorusCasPosl", "JednotkovaCena", "Stredisko",
     "Vykon",      "Zakazka",       "Poznamka",     "DokladUct",    "DoklRadaUct",  "DoklCisloUct", "Zauctovano",
     "UcetMD",     "UcetDal",       "Vyber",        "UID"});
const QStringList kWritableCenik = fieldNames(
    {"Sklad",        "PolozkaSkladu", "TypPolozky",   "CarovyKod",     "Nazev",         "Skupina",
     "ObjednCislo",  "Jednotka",      "Jednotka1",    "Jednotka2",     "ESazbaDPHn",    "ESazbaDPHp",
     "Dodavatel",    "NazevDodavatele", "Poznamka",   "Ucet",          "KodObalu",      "ObvyklaZaruka",
     "Vyber",        "MnozstviJ1",    "MnozstviJ2",   "NakupniCena",   "Rabat",         "Marze",
     "MarzeD1",      "MarzeD2",       "MarzeD3",      "MarzeD4",       "CenaD1",        "CenaD2",
     "CenaD3",       "CenaD4",        "Prirazka",     "ProdejniCena",  "MC",            "SkladovaCena",
     "Mnozstvi",     "HmotnostKg",    "MinMnozstvi",  "MaxMnozstvi",   "Rezervace",     "Objednano",
     "PMnozstviU",   "PSkladovaCenaU", "PosNakcena",  "PosProdCena",   "MnozstviPocSt", "CenaPocSt",
     "Blokace",      "Prepocet",      "GenerovatPohyb", "VyrobniCisla", "Exportovat",   "ZaokrNahoruZ",
     "ZaokrNahoruMC", "AktualizacePC", "AktualizaceNC", "AktualizaceDC", "AktualDodav", "DatumPoslObj",
     "PDatumU",      "DatPosPohybu",  "DatPosNakupu", "DatPosProdeje", "DatumPocSt",    "PoznKlic",
     "CisObr",       "KlicPopis",     "KlicPopisPol", "PocetMistZ",    "PocetMistMC",   "ID",
     "UID"});
const QStringList kWritableSklad = fieldNames({"Nazev", "Uctovat", "PristiCislo", "Vyber", "UID", "ID"});
const QStringList kWritableRezervace =
    fieldNames({"Sklad", "PolozkaSkladu", "DatumRezervace", "Mnozstvi", "Jednotka", "ZaklJednVJedn", "JednCena",
           "SmerToku", "AditMnozstvi", "FirmaNazev", "Poznamka", "Vyber", "UID"});

const QString kIxDoklad = QStringLiteral("ixDoklad");

QVariantList documentKey(const TPolozkaDokladu &key)
{
    return {key.DoklRada, key.DoklCislo, key.Agenda, key.KlicPol};
}

int nextKey(TdmS &dm, const TFTable &table)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    return lsys->KeyGenNext(table.TableName());
}

struct TWriteTarget
{
    TFTable &Table;
    QString Index;
    QVariantList Key;
    const QStringList &Offered;
    std::function<void(TTable &)> OnAppend;
};

bool writeRecord(TdmS &dm, const TWriteTarget &target, bool novy, const TStockValues &values, QString &error)
{
    error.clear();
    try {
        for (const auto &[name, value] : values)
            if (!target.Offered.contains(QLatin1String(name)))
                throw Exception(QStringLiteral("Vnitřní chyba programu: údaj %1 tabulky %2 nelze zapsat.")
                                    .arg(QLatin1String(name), target.Table.TableName()));
        std::unique_ptr<TTable> cursor = CreateTableClone(target.Table);
        cursor->SetIndexName(target.Index);
        cursor->Open();
        const bool found = cursor->FindKey(target.Key);
        if (novy && found)
            throw Exception(ZaznamJizExistujeText());
        if (!novy && !found)
            throw Exception(ZaznamNeexistujeText());
        if (novy) {
            cursor->Append();
            if (target.OnAppend)
                target.OnAppend(*cursor);
        } else {
            cursor->Edit();
        }
        try {
            for (const QString &name : target.Offered)
                for (const auto &[set, value] : values)
                    if (name == QLatin1String(set)) {
                        TField *field = cursor->FieldByName(name);
                        if (value.isNull())
                            field->Clear();
                        else
                            field->SetValue(value);
                    }
            cursor->FieldByName(QStringLiteral("UID"))->SetAsInteger(dm.Context().UserId());
            cursor->FieldByName(QStringLiteral("Zmeneno"))->SetAsDateTime(QDateTime::currentDateTime());
            cursor->Post();
        } catch (...) {
            cursor->Cancel();
            throw;
        }
        return true;
    } catch (const EDBEngineError &e) {
        QString user;
        error = IsLockConflict(e, user) ? ZaznamBlokovanText(user) : e.Message();
    } catch (const Exception &e) {
        error = e.Message();
    }
    return false;
}

} // namespace

QString ZaznamJizExistujeText()
{
    return QStringLiteral("Nelze vytvořit nový záznam, záznam již existuje");
}

QString ZaznamNeexistujeText()
{
    return QStringLiteral("Požadovaný záznam nelze aktualizovat. Záznam neexistuje.");
}

QString ZaznamBlokovanText(const QString &user)
{
    return QStringLiteral("Záznam je blokován uživatelem : %1. Operaci nelze provést.").arg(user);
}

bool WritePohybDokladu(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error)
{
    TFTable &table = *dm.taPohyby;
    return writeRecord(dm,
                       {table, kIxDoklad, documentKey(key), kWritablePohyb,
                        [&](TTable &t) { t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(nextKey(dm, table)); }},
                       novy, values, error);
}

bool WriteCenik(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool novy, const TStockValues &values,
                QString &error)
{
    return writeRecord(dm, {*dm.taCenik, QString(), {sklad, polozkaSkladu}, kWritableCenik, {}}, novy, values, error);
}

bool WriteSklad(TdmS &dm, const QString &sklad, bool novy, const TStockValues &values, QString &error)
{
    return writeRecord(dm,
                       {*dm.taSklady, QString(), {sklad}, kWritableSklad,
                        [&](TTable &t) { t.FieldByName(QStringLiteral("Sklad"))->SetAsString(sklad); }},
                       novy, values, error);
}

bool WriteRezervace(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error)
{
    TFTable &table = *dm.taCenikR;
    return writeRecord(dm,
                       {table, kIxDoklad, documentKey(key), kWritableRezervace,
                        [&](TTable &t) {
                            t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(nextKey(dm, table));
                            t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(key.DoklRada);
                            t.FieldByName(QStringLiteral("DoklCislo"))->SetAsString(key.DoklCislo);
                            t.FieldByName(QStringLiteral("Agenda"))->SetAsString(key.Agenda);
                            t.FieldByName(QStringLiteral("KlicPol"))->SetAsInteger(key.KlicPol);
                        }},
                       novy, values, error);
}

bool ReadPohybDokladu(TdmS &dm, const TPolozkaDokladu &key, TStockRecord &pohyb)
{
    QStringList fields{QStringLiteral("Klic")};
    for (const QString &name : kWritablePohyb)
        if (name != u"DoklRada" && name != u"DoklCislo" && name != u"Agenda" && name != u"KlicPol")
            fields << name;
    pohyb.Clear(fields);
    std::unique_ptr<TTable> cursor = CreateTableClone(*dm.taPohyby);
    cursor->SetIndexName(kIxDoklad);
    cursor->Open();
    if (!cursor->FindKey(documentKey(key)))
        return false;
    for (const QString &name : fields) {
        const TField *field = cursor->FieldByName(name);
        if (!field->IsNull())
            pohyb.Set(name, field->Value());
    }
    return true;
}
