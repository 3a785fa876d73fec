#include "stock/maintenance/SklOperMovements.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/SklOperPostingMarks.h"
#include "stock/rules/CardFigures.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <functional>
#include <map>

namespace {

// A statement written in the order it reads, each value bound where its mark stands.
class TSetSql
{
public:
    TSetSql &operator<<(const QString &text)
    {
        m_text += text;
        return *this;
    }
    TSetSql &operator<<(const char *text) { return *this << QString::fromLatin1(text); }
    // A value; typed where the server cannot tell its type from the place (a column of a SELECT).
    TSetSql &value(const QVariant &v, const char *type = nullptr)
    {
        m_text += type ? QStringLiteral("CAST(? AS %1)").arg(QLatin1String(type)) : QStringLiteral("?");
        m_params << v;
        return *this;
    }
    const QString &text() const { return m_text; }
    const QVariantList &params() const { return m_params; }

private:
    QString m_text;
    QVariantList m_params;
};

// A movement type of the stock parameters for an item type.
struct TTypParametru
{
    QString Typ, Nazev, Ucet;
    bool Prijem = false;
};
// By item-type letter; a letter the parameters give no existing type is missing.
using TTypy = std::map<QString, TTypParametru>;

struct TTypyParametru
{
    TTypy PrijemPrevodu, Prebytek, Manko;
};

TTypyParametru typyParametru(TdmS &dm, TDatabase &db, const QString &items)
{
    TTypyParametru typy;
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT DISTINCT TypPolozky FROM %1 WHERE TypPolozky IS NOT NULL").arg(items));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString letter = q.Fields(0)->AsString();
        const auto add = [&](TTypy &to, bool prijem, bool prevod) {
            QString typ, error;
            TStockRecord z;
            if (SklParTypPohybuZaznam(dm, letter, prijem, prevod, typ, z, error))
                to[letter] = {typ, z.Text("Nazev"), z.Text("Ucet"), z.Flag("Prijem")};
        };
        add(typy.PrijemPrevodu, true, true);
        add(typy.Prebytek, true, false);
        add(typy.Manko, false, false);
    }
    return typy;
}

// What the type of the item's letter gives, or null for a letter without one.
void podleTypu(TSetSql &sql, const TTypy &typy, const char *type, const std::function<QVariant(const TTypParametru &)> &what)
{
    if (typy.empty()) {
        sql << "CAST(NULL AS " << type << ")";
        return;
    }
    sql << "CASE p.TypPolozky";
    for (const auto &[letter, t] : typy) {
        sql << " WHEN ";
        sql.value(letter);
        sql << " THEN ";
        sql.value(what(t), type);
    }
    sql << " END";
}

const char *const kManko = "p.Mnozstvi < COALESCE(p.PCMnozstvi, 0)";
const char *const kSpocitano = "p.Mnozstvi IS NOT NULL AND p.Mnozstvi <> COALESCE(p.PCMnozstvi, 0)";
const char *const kBezJednotek = "COALESCE(p.ZaklJednVJedn, 0) <= 0";

// The inventory's type: the shortage type when fewer were counted than booked, else the surplus type.
void podleInventury(TSetSql &sql, const TTypyParametru &typy, const char *type,
                    const std::function<QVariant(const TTypParametru &)> &what)
{
    sql << "CASE WHEN " << kManko << " THEN ";
    podleTypu(sql, typy.Manko, type, what);
    sql << " ELSE ";
    podleTypu(sql, typy.Prebytek, type, what);
    sql << " END";
}

struct TTabulky
{
    QString Hlavicky, Polozky, Cenik, Pohyby;
};

QString kartaExistuje(const TTabulky &t, const char *sklad)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 k WHERE k.Sklad = %2 AND k.PolozkaSkladu = p.PolozkaSkladu)")
        .arg(t.Cenik, QLatin1String(sklad));
}

// The item's card (c) and a transfer's target card (ct) give their stock price, 0 without one.
const char *const kCenaKarty = "COALESCE(c.SkladovaCena, 0)";
const char *const kCenaCiloveKarty = "COALESCE(ct.SkladovaCena, 0)";

enum class TDruh
{
    Bezny,
    Prevod,
    Inventura
};

// The items of the agenda's documents of a kind that move stock, with their card. The headers lead (a
// CROSS JOIN keeps that order locally), so a kind no document has costs no look-up of its items' cards.
void pohybujici(TSetSql &sql, const TTabulky &t, TDruh druh)
{
    sql << " FROM " << t.Hlavicky << " h CROSS JOIN " << t.Polozky << " p JOIN " << t.Cenik
        << " c ON c.Sklad = p.Sklad AND c.PolozkaSkladu = p.PolozkaSkladu";
    if (druh == TDruh::Prevod)
        sql << " JOIN " << t.Cenik << " ct ON ct.Sklad = h.Sklad AND ct.PolozkaSkladu = p.PolozkaSkladu";
    sql << " WHERE p.DoklSRada = h.DoklSRada AND p.DoklSCislo = h.DoklSCislo AND h.Agenda = ";
    sql.value(QStringLiteral("SO"));
    switch (druh) {
    case TDruh::Bezny:
        sql << " AND h.TypDokladu IN (";
        sql.value(QStringLiteral("N"));
        sql << ", ";
        sql.value(QStringLiteral("R"));
        sql << ")";
        break;
    case TDruh::Prevod:
        sql << " AND h.TypDokladu = ";
        sql.value(QStringLiteral("S"));
        break;
    case TDruh::Inventura:
        sql << " AND h.TypDokladu = ";
        sql.value(QStringLiteral("I"));
        sql << " AND " << kSpocitano;
        break;
    }
    sql << " AND p.Odepisovat = ";
    sql.value(true);
}

// The item's place in its document, counted from 1 in key order.
const char *const kPoradi = "(SELECT COUNT(*) FROM %1 q WHERE q.DoklSRada = p.DoklSRada AND q.DoklSCislo = "
                            "p.DoklSCislo AND q.Klic <= p.Klic)";

QString prefix(const QString &doklad, int poradi)
{
    return QStringLiteral("%1 položka(%2): ").arg(doklad).arg(poradi);
}

// One walk over the moving items, in document order, for those the rebuild cannot give their movements:
// an item whose card, or a transfer's target card, is not in the price list is named and left without;
// the first item that cannot get one at all stops the rebuild with the message its own save gives.
void zkontrolujPolozky(TdmS &dm, TDatabase &db, const TTabulky &t, const TTypyParametru &typy, QStringList &errors)
{
    const auto typ = [](const TTypParametru &z) { return QVariant(z.Typ); };
    TSetSql sql;
    sql << "SELECT h.DokladS, " << QString::fromLatin1(kPoradi).arg(t.Polozky)
        << ", h.TypDokladu, p.TypPolozky, p.PolozkaSkladu, CASE WHEN " << kBezJednotek
        << " THEN 1 ELSE 0 END, CASE WHEN " << kManko << " THEN 1 ELSE 0 END, CASE WHEN NOT "
        << kartaExistuje(t, "p.Sklad") << " THEN 0 WHEN h.TypDokladu = ";
    sql.value(QStringLiteral("S"));
    sql << " AND NOT " << kartaExistuje(t, "h.Sklad") << " THEN 0 ELSE 1 END FROM " << t.Hlavicky << " h CROSS JOIN "
        << t.Polozky << " p WHERE p.DoklSRada = h.DoklSRada AND p.DoklSCislo = h.DoklSCislo AND p.Odepisovat = ";
    sql.value(true);
    // the cheap terms first: the cards are looked up for the items that fail them only
    sql << " AND ((h.Agenda = ";
    sql.value(QStringLiteral("SO"));
    sql << " AND ((h.TypDokladu IN (";
    sql.value(QStringLiteral("N"));
    sql << ", ";
    sql.value(QStringLiteral("R"));
    sql << ") AND " << kBezJednotek << ") OR (h.TypDokladu = ";
    sql.value(QStringLiteral("S"));
    sql << " AND (" << kBezJednotek << " OR ";
    podleTypu(sql, typy.PrijemPrevodu, "TEXT", typ);
    sql << " IS NULL)) OR (h.TypDokladu = ";
    sql.value(QStringLiteral("I"));
    sql << " AND " << kSpocitano << " AND (" << kBezJednotek << " OR ";
    podleInventury(sql, typy, "TEXT", typ);
    sql << " IS NULL)))) OR NOT " << kartaExistuje(t, "p.Sklad") << " OR (h.TypDokladu = ";
    sql.value(QStringLiteral("S"));
    sql << " AND NOT " << kartaExistuje(t, "h.Sklad") << ")) ORDER BY h.DoklSRada, h.DoklSCislo, p.Klic";
    TSqlStatement q(db, sql.text());
    q.bindAll(sql.params());
    while (q.step()) {
        const QString doklad = prefix(q.column(0).toString(), q.column(1).toInt());
        if (q.column(7).toInt() == 0) {
            errors << doklad + QStringLiteral("položka %1 není v ceníku, pohyb nebyl vytvořen.").arg(q.column(4).toString());
            continue;
        }
        const QString druh = q.column(2).toString(), pismeno = q.column(3).toString();
        const bool bezJednotek = q.column(5).toInt() != 0, manko = q.column(6).toInt() != 0;
        // as the save meets them: a transfer's issue before its receipt's type, an inventory's type first
        QString message = ZaklJednVJednText();
        QString typPohybu;
        TStockRecord zaznam;
        if (druh == u"S" && !bezJednotek)
            SklParTypPohybuZaznam(dm, pismeno, true, true, typPohybu, zaznam, message);
        else if (druh == u"I" && !(manko ? typy.Manko : typy.Prebytek).count(pismeno))
            SklParTypPohybuZaznam(dm, pismeno, !manko, false, typPohybu, zaznam, message);
        throw Exception(doklad + message);
    }
}

// The columns a movement takes from its item, in the order the statement lists them; a kind of movement
// replaces some of them.
const char *const kSloupce[][2] = {
    {"DoklRada", "p.DoklSRada"},
    {"DoklCislo", "p.DoklSCislo"},
    {"Agenda", "h.Agenda"},
    {"KlicPol", "p.Klic"},
    {"Doklad", "h.DokladS"},
    {"Datum", "h.KdyUskutUP"},
    {"TypPohybu", "p.Pohyb"},
    {"NazevPohybu", "p.NazevPohybu"},
    {"SmerToku", nullptr},
    {"Prevod", "0"},
    {"PocatecniStav", "p.PocStav"},
    {"Firma", "h.Firma"},
    {"FirmaNazev", "h.FirmaNazev"},
    {"FirmaOddeleni", "h.FirmaOddeleni"},
    {"FirmaJmeno", "h.FirmaJmeno"},
    {"FirmaUlice", "h.FirmaUlice"},
    {"FirmaPSC", "h.FirmaPSC"},
    {"FirmaMisto", "h.FirmaMisto"},
    {"FirmaStat", "h.FirmaStat"},
    {"FirmaICO", "h.FirmaICO"},
    {"FirmaDIC", "h.FirmaDIC"},
    {"Sklad", "p.Sklad"},
    {"PolozkaSkladu", "p.PolozkaSkladu"},
    {"Nazev", "p.Text"},
    {"Stornovano", "p.Stornovano"},
    {"Mnozstvi", "COALESCE(p.Mnozstvi, 0)"},
    {"Jednotka", "p.Jednotka"},
    {"ZaklJednVJedn", "p.ZaklJednVJedn"},
    {"AditMnozstvi", "COALESCE(p.AditMnozstvi, 0)"},
    {"Celkem", "COALESCE(p.Mnozstvi, 0) * COALESCE(p.JednCena, 0)"},
    {"SkladovaCena", nullptr},
    {"JednotkovaCena", "COALESCE(p.JednCena, 0)"},
    {"Stredisko", "p.Stredisko"},
    {"Vykon", "p.Vykon"},
    {"Zakazka", "p.Zakazka"},
    {"Poznamka", "p.Poznamka"},
    {"UcetMD", "p.UcetMD"},
    {"UcetDal", "p.UcetDal"},
    {"Zauctovano", nullptr},
    {"DatumUctA", nullptr},
    {"DokladUct", nullptr},
};

using TVyraz = std::function<void(TSetSql &)>;

// One kind of movement: its side (0 the item's own, 1 a transfer's receipt) and the columns it replaces;
// the columns every kind takes alike come from Spolecne.
void vetev(TSetSql &sql, const TTabulky &t, TDruh druh, int strana, const std::map<QString, TVyraz> &spolecne,
           std::map<QString, TVyraz> jinak)
{
    jinak.insert(spolecne.begin(), spolecne.end());
    sql << "SELECT p.DoklSRada AS r, p.DoklSCislo AS c, p.Klic AS k, " << QString::number(strana) << " AS s";
    for (const auto &[name, plain] : kSloupce) {
        sql << ", ";
        const auto it = jinak.find(QLatin1String(name));
        if (it != jinak.end())
            it->second(sql);
        else
            sql << plain;
        sql << " AS " << name;
    }
    pohybujici(sql, t, druh);
}

TVyraz text(const QString &expression)
{
    return [expression](TSetSql &sql) { sql << expression; };
}

// Under posting method A in double-entry books a movement is posted as its item is: the mark, the date and
// the posting document; otherwise it is not posted.
std::map<QString, TVyraz> zauctovani(bool metodaA)
{
    if (!metodaA)
        return {{QStringLiteral("Zauctovano"), text(QStringLiteral("0"))},
                {QStringLiteral("DatumUctA"), text(QStringLiteral("CASE WHEN 1 = 0 THEN p.DatumUctA END"))},
                {QStringLiteral("DokladUct"), text(QStringLiteral("CASE WHEN 1 = 0 THEN p.DokladUctA END"))}};
    const auto kdyzUctovano = [](const char *then, const char *otherwise) -> TVyraz {
        return [then, otherwise](TSetSql &sql) {
            sql << "CASE WHEN p.Uctovano = ";
            sql.value(true);
            sql << " THEN " << then << " ELSE " << otherwise << " END";
        };
    };
    return {{QStringLiteral("Zauctovano"), kdyzUctovano("1", "0")},
            {QStringLiteral("DatumUctA"), kdyzUctovano("p.DatumUctA", "NULL")},
            {QStringLiteral("DokladUct"), kdyzUctovano("p.DokladUctA", "NULL")}};
}

} // namespace

void RegenerateSklOperPohyby(TdmS &dm, QStringList &errors)
{
    TDatabase &db = *dm.dbS();
    const TTabulky t{GetSqlTableName(*dm.taSklOperH), GetSqlTableName(*dm.taSklOperP), GetSqlTableName(*dm.taCenik),
                     GetSqlTableName(*dm.taPohyby)};
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    const TField *zmeneno = dm.taPohyby->FindField(QStringLiteral("Zmeneno"));
    if (!zmeneno)
        throw Exception(QStringLiteral("Tabulka pohybů není otevřená, pohyby nebyly vytvořeny."));

    const std::map<QString, TVyraz> spolecne = zauctovani(IsSklOperMethodA(dm));
    const TTypyParametru typy = typyParametru(dm, db, t.Polozky);
    zkontrolujPolozky(dm, db, t, typy, errors);

    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Agenda = ?").arg(t.Pohyby), {QStringLiteral("SO")});
    // the generator stays held by the unit from here, so the keys the statement numbers are ours
    const QString generator = dm.taPohyby->TableName();
    const int prvni = lsys->KeyGenReserve(generator, 0);

    TSetSql sql;
    sql << "INSERT INTO " << t.Pohyby << " (Klic";
    for (const auto &[name, plain] : kSloupce)
        sql << ", " << name;
    sql << ", AktStavSkl, PorusCasPosl, UID, Zmeneno) SELECT ";
    sql.value(prvni, "INTEGER");
    sql << " + ROW_NUMBER() OVER (ORDER BY g.r, g.c, g.k, g.s) - 1";
    for (const auto &[name, plain] : kSloupce)
        sql << ", g." << name;
    // the stock after each movement is the recount's
    sql << ", 0, 0, ";
    sql.value(dm.Context().UserId(), "INTEGER");
    sql << ", ";
    sql.value(zmeneno->toStorage(QDateTime::currentDateTime()), "TEXT");
    sql << " FROM (";

    const QString prijato = QStringLiteral("p.JednCena / p.ZaklJednVJedn");
    // a plain receipt or issue
    vetev(sql, t, TDruh::Bezny, 0, spolecne,
          {{QStringLiteral("SmerToku"),
            [](TSetSql &s) {
                s << "CASE WHEN p.Prijem = ";
                s.value(true);
                s << " THEN 1 ELSE -1 END";
            }},
           {QStringLiteral("SkladovaCena"), [&](TSetSql &s) {
                s << "CASE WHEN p.Prijem = ";
                s.value(true);
                s << " AND COALESCE(p.JednCena, 0) <> 0 THEN " << prijato << " ELSE " << kCenaKarty
                  << " END";
            }}});
    // a transfer's issue from the item's warehouse
    sql << " UNION ALL ";
    vetev(sql, t, TDruh::Prevod, 0, spolecne,
          {{QStringLiteral("SmerToku"), text(QStringLiteral("-1"))},
           {QStringLiteral("Prevod"), text(QStringLiteral("COALESCE(p.Prevod, 0)"))},
           {QStringLiteral("SkladovaCena"), text(QString::fromLatin1(kCenaKarty))}});
    // and its receipt into the document's warehouse, under the item's second key
    sql << " UNION ALL ";
    vetev(sql, t, TDruh::Prevod, 1, spolecne,
          {{QStringLiteral("KlicPol"), text(QStringLiteral("COALESCE(p.KlicSkladP, 0)"))},
           {QStringLiteral("Sklad"), text(QStringLiteral("h.Sklad"))},
           {QStringLiteral("TypPohybu"),
            [&](TSetSql &s) { podleTypu(s, typy.PrijemPrevodu, "TEXT", [](auto &z) { return QVariant(z.Typ); }); }},
           {QStringLiteral("NazevPohybu"),
            [&](TSetSql &s) { podleTypu(s, typy.PrijemPrevodu, "TEXT", [](auto &z) { return QVariant(z.Nazev); }); }},
           {QStringLiteral("SmerToku"), text(QStringLiteral("1"))},
           {QStringLiteral("Prevod"), text(QStringLiteral("COALESCE(p.Prevod, 0)"))},
           {QStringLiteral("AditMnozstvi"), text(QStringLiteral("-COALESCE(p.AditMnozstvi, 0)"))},
           {QStringLiteral("SkladovaCena"),
            text(QStringLiteral("CASE WHEN COALESCE(p.JednCena, 0) <> 0 THEN %1 ELSE %2 END")
                     .arg(prijato, QString::fromLatin1(kCenaCiloveKarty)))},
           {QStringLiteral("Stredisko"), text(QStringLiteral("p.StrediskoP"))},
           {QStringLiteral("Vykon"), text(QStringLiteral("p.VykonP"))},
           {QStringLiteral("Zakazka"), text(QStringLiteral("p.ZakazkaP"))},
           {QStringLiteral("UcetMD"),
            [&](TSetSql &s) { podleTypu(s, typy.PrijemPrevodu, "TEXT", [](auto &z) { return QVariant(z.Ucet); }); }}});
    // an inventory's difference, as a surplus or a shortage
    sql << " UNION ALL ";
    const QString rozdil = QStringLiteral("ABS(COALESCE(p.PCMnozstvi, 0) - p.Mnozstvi)");
    const auto smer = [&](TSetSql &s) {
        podleInventury(s, typy, "INTEGER", [](auto &z) { return QVariant(z.Prijem ? 1 : -1); });
    };
    const auto ucetTypu = [&](TSetSql &s, bool manko) {
        podleTypu(s, manko ? typy.Manko : typy.Prebytek, "TEXT", [](auto &z) { return QVariant(z.Ucet); });
    };
    vetev(sql, t, TDruh::Inventura, 0, spolecne,
          {{QStringLiteral("TypPohybu"),
            [&](TSetSql &s) { podleInventury(s, typy, "TEXT", [](auto &z) { return QVariant(z.Typ); }); }},
           {QStringLiteral("NazevPohybu"),
            [&](TSetSql &s) { podleInventury(s, typy, "TEXT", [](auto &z) { return QVariant(z.Nazev); }); }},
           {QStringLiteral("SmerToku"), smer},
           {QStringLiteral("PocatecniStav"), text(QStringLiteral("0"))},
           {QStringLiteral("Mnozstvi"), text(rozdil)},
           {QStringLiteral("AditMnozstvi"),
            [&](TSetSql &s) {
                smer(s);
                s << " * " << rozdil;
            }},
           {QStringLiteral("Celkem"), text(rozdil + QStringLiteral(" * COALESCE(p.JednCena, 0)"))},
           {QStringLiteral("SkladovaCena"),
            [&](TSetSql &s) {
                s << "CASE WHEN ";
                smer(s);
                s << " > 0 AND COALESCE(p.JednCena, 0) <> 0 THEN " << prijato << " ELSE " << kCenaKarty
                  << " END";
            }},
           {QStringLiteral("UcetMD"),
            [&](TSetSql &s) {
                s << "CASE WHEN p.UcetMD IS NULL THEN NULL WHEN " << kManko << " THEN ";
                ucetTypu(s, true);
                s << " ELSE p.UcetMD END";
            }},
           {QStringLiteral("UcetDal"), [&](TSetSql &s) {
                s << "CASE WHEN p.UcetMD IS NULL THEN NULL WHEN " << kManko << " THEN p.UcetMD ELSE ";
                ucetTypu(s, false);
                s << " END";
            }}});
    sql << ") g";

    const int zapsano = db.ExecSQL(sql.text(), sql.params());
    if (lsys->KeyGenReserve(generator, zapsano) != prvni)
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nGenerátor pro %1 se změnil.").arg(generator));
}
