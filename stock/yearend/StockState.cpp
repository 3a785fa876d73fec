#include "stock/yearend/StockState.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QHash>

#include <algorithm>

namespace {

struct TStateMovement
{
    qint64 Den = 0;
    int SmerToku = 0;
    int Klic = 0;
    double AditMnozstvi = 0, SkladovaCena = 0;
};

struct TStateCard
{
    TStavKarty Karta;
    std::vector<TStateMovement> Pohyby;
};

// The day of a stored date: its Julian day, read straight from the stored text where it is one.
qint64 stateDay(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate().toJulianDay();
    const QString text = stored.toString();
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        const auto number = [&text](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i)
                value = value * 10 + text[i].digitValue();
            return value;
        };
        return QDate(number(0, 4), number(5, 2), number(8, 2)).toJulianDay();
    }
    return QDate::fromString(text.left(10), Qt::ISODate).toJulianDay();
}

QString stateCardKey(const QString &sklad, const QString &polozka)
{
    return sklad + QChar(0) + polozka;
}

// Walks one card's movements; appends its negative points and, when its stock is not zero, its state.
void walkStateCard(TStateCard &card, bool oceneni, TStavSkladu &stav)
{
    std::sort(card.Pohyby.begin(), card.Pohyby.end(), [](const TStateMovement &a, const TStateMovement &b) {
        if (a.Den != b.Den)
            return a.Den < b.Den;
        if (a.SmerToku != b.SmerToku)
            return a.SmerToku > b.SmerToku; // receipts first within a day
        return a.Klic < b.Klic;
    });
    const QDate prvni = QDate::fromJulianDay(card.Pohyby.front().Den);
    double s = 0, p = 0;
    for (const TStateMovement &m : card.Pohyby) {
        const double a = m.AditMnozstvi;
        if (m.SmerToku > 0)
            p = s + a != 0 ? (p * s + m.SkladovaCena * a) / (s + a) : m.SkladovaCena;
        s += a;
        if (s < -0.000001)
            stav.Zaporne.push_back({prvni, card.Karta.Sklad, card.Karta.PolozkaSkladu, card.Karta.Nazev, s});
    }
    if (s == 0)
        return;
    TStavKarty k = card.Karta;
    if (oceneni)
        k.SkladovaCena = p;
    k.Mnozstvi = s;
    k.CelkemSkl = p * s;
    stav.Karty.push_back(std::move(k));
}

} // namespace

TStavSkladu SpocitejStavSkladu(TDatabase &db, const QString &cenik, const QString &pohyby, const QString &sklad,
                               const QDate &datum, bool oceneni)
{
    std::vector<TStateCard> cards;
    QHash<QString, size_t> index;
    {
        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, Nazev, Jednotka, Ucet, TypPolozky, SkladovaCena FROM %1%2 "
                                "ORDER BY Sklad, PolozkaSkladu")
                     .arg(cenik, sklad.isEmpty() ? QString() : QStringLiteral(" WHERE Sklad = :sklad")));
        if (!sklad.isEmpty())
            q.ParamByName(QStringLiteral("sklad")) = sklad;
        q.Open();
        TField *fSklad = q.FieldByName(QStringLiteral("Sklad"));
        TField *fPolozka = q.FieldByName(QStringLiteral("PolozkaSkladu"));
        TField *fNazev = q.FieldByName(QStringLiteral("Nazev"));
        TField *fJednotka = q.FieldByName(QStringLiteral("Jednotka"));
        TField *fUcet = q.FieldByName(QStringLiteral("Ucet"));
        TField *fTyp = q.FieldByName(QStringLiteral("TypPolozky"));
        TField *fCena = q.FieldByName(QStringLiteral("SkladovaCena"));
        for (; !q.Eof(); q.Next()) {
            TStateCard card;
            card.Karta.Sklad = fSklad->AsString();
            card.Karta.PolozkaSkladu = fPolozka->AsString();
            card.Karta.Nazev = fNazev->AsString();
            card.Karta.Jednotka = fJednotka->AsString();
            card.Karta.Ucet = fUcet->AsString();
            card.Karta.TypPolozky = fTyp->AsString();
            card.Karta.SkladovaCena = fCena->AsFloat();
            index.insert(stateCardKey(card.Karta.Sklad, card.Karta.PolozkaSkladu), cards.size());
            cards.push_back(std::move(card));
        }
    }
    const size_t known = cards.size();
    {
        // One read of the movements up to the day, in the order they are stored; each card sorts its own.
        TSqlStatement q(db, QStringLiteral("SELECT Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, SkladovaCena "
                                           "FROM %1 WHERE Datum <= ?%2")
                                .arg(pohyby, sklad.isEmpty() ? QString() : QStringLiteral(" AND Sklad = ?")));
        q.bind(1, datum);
        if (!sklad.isEmpty())
            q.bind(2, sklad);
        while (q.step()) {
            const QString s = q.column(1).toString();
            const QString polozka = q.column(2).toString();
            const QString key = stateCardKey(s, polozka);
            auto it = index.constFind(key);
            if (it == index.cend()) {
                // a movement without its card still counts; the card's data stay empty
                TStateCard card;
                card.Karta.Sklad = s;
                card.Karta.PolozkaSkladu = polozka;
                it = index.insert(key, cards.size());
                cards.push_back(std::move(card));
            }
            cards[*it].Pohyby.push_back({stateDay(q.column(3)), static_cast<int>(q.columnInt64(4)),
                                         static_cast<int>(q.columnInt64(0)), q.column(5).toDouble(),
                                         q.column(6).toDouble()});
        }
    }
    std::sort(cards.begin() + static_cast<std::ptrdiff_t>(known), cards.end(),
              [](const TStateCard &a, const TStateCard &b) {
                  return std::pair(a.Karta.Sklad, a.Karta.PolozkaSkladu) < std::pair(b.Karta.Sklad, b.Karta.PolozkaSkladu);
              });
    TStavSkladu stav;
    for (TStateCard &card : cards)
        if (!card.Pohyby.empty())
            walkStateCard(card, oceneni, stav);
    return stav;
}

TStavSkladu StavSkladuKDatu(TdmS &dm, const QString &sklad, bool vsechnySklady, const QDate &datum)
{
    bool oceneni = false;
    if (!GetSklParOceneniSkladu(dm, oceneni))
        throw Exception(QStringLiteral("Nelze načíst parametry skladu."));
    return SpocitejStavSkladu(*dm.dbS(), GetSqlTableName(*dm.taCenik), GetSqlTableName(*dm.taPohyby),
                              vsechnySklady ? QString() : sklad, datum, oceneni);
}

namespace {

TFieldDefs stockErrorFields()
{
    TFieldDefs f;
    f.Add(QStringLiteral("Datum"), ftDate);
    f.Add(QStringLiteral("Sklad"), ftString, 5);
    f.Add(QStringLiteral("PolozkaSkladu"), ftString, 15);
    f.Add(QStringLiteral("Nazev"), ftString, 50);
    f.Add(QStringLiteral("Mnozstvi"), ftFloat);
    return f;
}

// An empty table of that name in the folder; one left from an earlier run is dropped.
QString freshStateTable(TDatabase &db, const QString &folder, const QString &name, const TFieldDefs &fields)
{
    TTable table(&db);
    table.SetDatabaseName(folder);
    table.SetTableName(name);
    if (table.Exists())
        table.DeleteTable();
    table.FieldDefs() = fields;
    table.CreateTable();
    return GetSqlTableName(table);
}

QVariant stateTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

TFieldDefs StavSkladuFields()
{
    TFieldDefs f;
    f.Add(QStringLiteral("Sklad"), ftString, 5);
    f.Add(QStringLiteral("PolozkaSkladu"), ftString, 15);
    f.Add(QStringLiteral("Nazev"), ftString, 50);
    f.Add(QStringLiteral("SkladovaCena"), ftFloat);
    f.Add(QStringLiteral("Mnozstvi"), ftFloat);
    f.Add(QStringLiteral("Jednotka"), ftString, 10);
    f.Add(QStringLiteral("Ucet"), ftString, 6);
    f.Add(QStringLiteral("TypPolozky"), ftString, 1);
    f.Add(QStringLiteral("CELKEMSKL"), ftFloat);
    return f;
}

void VlozStavKaret(TDatabase &db, const QString &stateRef, const TStavSkladu &stav)
{
    const QString insertState = QStringLiteral("INSERT INTO %1 (Sklad, PolozkaSkladu, Nazev, SkladovaCena, Mnozstvi, "
                                               "Jednotka, Ucet, TypPolozky, CELKEMSKL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(stateRef);
    for (const TStavKarty &k : stav.Karty)
        db.ExecSQL(insertState, {k.Sklad, k.PolozkaSkladu, stateTextOrNull(k.Nazev), k.SkladovaCena, k.Mnozstvi,
                                 stateTextOrNull(k.Jednotka), stateTextOrNull(k.Ucet), stateTextOrNull(k.TypPolozky), k.CelkemSkl});
}

void ZapisStavSkladu(TDatabase &db, const QString &folder, const QString &stateTable, const TStavSkladu &stav)
{
    const QString state = freshStateTable(db, folder, stateTable, StavSkladuFields());
    const QString errors = freshStateTable(db, folder, QString::fromLatin1(kChybyStavu), stockErrorFields());
    TUnitOfWork unit(db);
    VlozStavKaret(db, state, stav);
    const QString insertError =
        QStringLiteral("INSERT INTO %1 (Datum, Sklad, PolozkaSkladu, Nazev, Mnozstvi) VALUES (?, ?, ?, ?, ?)").arg(errors);
    for (const TZapornyStav &z : stav.Zaporne)
        db.ExecSQL(insertError, {z.Datum, z.Sklad, z.PolozkaSkladu, stateTextOrNull(z.Nazev), z.Mnozstvi});
    unit.Commit();
}
