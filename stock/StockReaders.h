#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>

#include <memory>

class TdmS;
class TFTable;
class TField;

// One record of a stock table read by its key without moving the record, order or state the windows show
// on the module's table: the read is a statement of its own, kept from one read to the next. Every reader empties its
// outputs first, so a missing record leaves empty texts, zero numbers, false flags and null dates, and
// answers false. A table that cannot be read raises its error.

// A read record: the fields the reader names, each read by type; a field the record does not hold is an
// error. It is read while the module's tables stay open (their fields convert its values).
class TStockRecord
{
public:
    QString Text(const char *field) const { return value(field).toString(); }
    double Number(const char *field) const { return value(field).toDouble(); }
    int Integer(const char *field) const { return value(field).toInt(); }
    bool Flag(const char *field) const { return value(field).toBool(); }
    QDate Date(const char *field) const { return value(field).toDate(); }
    QDateTime Stamp(const char *field) const { return value(field).toDateTime(); }

    void Set(const QString &field, const QVariant &value) { m_values.insert(field, {value, {}}); }
    // A value as its column stores it, converted by Field when it is read: a reader hands over a whole
    // record, of which a rule reads a few fields.
    void SetStored(const QString &field, const QVariant &stored, std::shared_ptr<const TField> converter)
    {
        m_values.insert(field, {stored, std::move(converter)});
    }
    void Clear(const QStringList &fields);

private:
    QVariant value(const char *field) const;

    struct Entry
    {
        QVariant Value;
        std::shared_ptr<const TField> Converter;
    };
    QHash<QString, Entry> m_values;
};

// The columns a record is found by; the text columns of a case-insensitive index (a document's key in
// the movements and reservations) compare without case, as that index orders them, so the index serves
// the look-up.
struct TStockKey
{
    QStringList Columns;
    QStringList WithoutCase;
};
// The condition on the key's columns with its values in Params; a blank part, stored as null, is asked
// for as such.
QString StockKeyCondition(const TStockKey &key, const QVariantList &values, QVariantList &params);
// The key of a document item's movement or reservation.
const TStockKey &DokladStockKey();

// The record of Table whose Key holds Values: the Fields named, read as the table's fields read them.
bool ReadStockRecord(TdmS &dm, TFTable &table, const TStockKey &key, const QVariantList &values,
                     const QStringList &fields, TStockRecord &record);

// The price-list card of an item in a warehouse: its 72 fields from TypPolozky to Blokace (not the
// calculated, Intrastat and e-shop ones).
bool GetCenikZaznam(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TStockRecord &zaznam);
// What an invoice, order or stock document item takes from the card on the purchase side.
struct TCenikPolozka
{
    QString Nazev, TypPolozky;
    double NakupniCena = 0, ProdejniCena = 0;
    QString Jednotka;
    double ESazbaDPHn = 0;
    QString ObjednCislo;
    bool GenerovatPohyb = false;
    QString Ucet;
    double SkladovaCena = 0;
};
bool GetCenikPolozka(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikPolozka &polozka);
// What an issued invoice item takes from the card.
struct TCenikProdej
{
    QString Nazev, Jednotka;
    double CenaD1 = 0, CenaD2 = 0, CenaD3 = 0, CenaD4 = 0, ProdejniCena = 0, MC = 0;
    QString TypPolozky;
    bool GenerovatPohyb = false;
    double ESazbaDPHp = 0;
    int PocetMistMC = 0;
    bool ZaokrNahoruMC = false;
    QString Ucet;
};
bool GetCenikPolozkaProdej(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikProdej &prodej);
// The main unit and the two others with their quantities in main units.
struct TCenikJednotky
{
    QString Jednotka, Jednotka1, Jednotka2;
    double MnozstviJ1 = 0, MnozstviJ2 = 0;
};
bool GetCenikJednotky(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikJednotky &jednotky);
// The VAT rate of a purchase (Nakup) or of a sale.
bool GetCenikSazbaDPH(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool nakup, double &sazba);

// The warehouse: Nazev, Uctovat, PristiCislo, Vyber, UID.
bool GetSklad(TdmS &dm, const QString &sklad, TStockRecord &zaznam);
// The movement type: Nazev, Ucet, PocStav, Prijem, Prevod, Vyber, UID.
bool GetTypPohybuZaznam(TdmS &dm, const QString &typPohybu, TStockRecord &zaznam);
// The reservation of a document item: Klic, Sklad, PolozkaSkladu, DatumRezervace, Mnozstvi, Jednotka,
// ZaklJednVJedn, JednCena, SmerToku, AditMnozstvi, FirmaNazev, Poznamka, Vyber. Without one the date is
// today's and the direction 1 (a receipt).
bool GetRezervace(TdmS &dm, const QString &doklRada, const QString &doklCislo, const QString &agenda, int klicPol,
                  TStockRecord &zaznam);

// The names; empty when there is no such record.
QString GetSkladNazev(TdmS &dm, const QString &sklad);
QString GetCenikNazev(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
QString GetTypPohybuNazev(TdmS &dm, const QString &typPohybu);
