/*
 * Recomputes stock prices by replaying movements in order. The list version reads the valuation
 * setting, opens a unit of work and runs the table-level function for each selection; that one
 * loads cards and their movements into memory, has walk price and write the movements, and then
 * writes the card from the result. A card that cannot be walked is collected in failed and the run
 * goes on, while an exception ends the run.
 */
#include "stock/rules/MovingAverage.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/rules/CardFigures.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QHash>

#include <vector>

namespace {

// Rows are built by position, so the order of these members must match the list in the reading
// loop.
struct TWalkMovement
{
    int Klic = 0;
    int SmerToku = 0;
    bool Prevod = false;
    double AditMnozstvi = 0, JednotkovaCena = 0, ZaklJednVJedn = 0, SkladovaCena = 0;
    QString Firma, FirmaNazev;
};

struct TWalkCard
{
    QString Sklad, PolozkaSkladu;
    bool AktualDodav = false;
    std::vector<TWalkMovement> Movements;
};

// S is the running quantity and P the running average price; both start at 0 and end as the card's
// new figures.
struct TWalkResult
{
    double S = 0, P = 0, PosNakcena = 0, PosProdCena = 0;
    QString Dodavatel, NazevDodavatele;
    bool Negative = false;
    bool Failed = false;
};

// An empty Sklad selects every card, even if PolozkaSkladu is filled. The values are appended
// warehouse first, item second, the order bindSelection counts on.
QString selection(const TVyberKaret &karty, const QString &alias, QVariantList &params)
{
    if (karty.Sklad.isEmpty())
        return QString();
    params << karty.Sklad;
    if (karty.PolozkaSkladu.isEmpty())
        return QStringLiteral(" WHERE %1Sklad = :sklad").arg(alias);
    params << karty.PolozkaSkladu;
    return QStringLiteral(" WHERE %1Sklad = :sklad AND %1PolozkaSkladu = :polozka").arg(alias);
}

void bindSelection(TQuery &q, const QVariantList &params)
{
    if (!params.isEmpty())
        q.ParamByName(QStringLiteral("sklad")) = params.value(0);
    if (params.size() > 1)
        q.ParamByName(QStringLiteral("polozka")) = params.value(1);
}

// The zero character keeps the two parts apart; without it "A" + "BC" and "AB" + "C" would give
// the same key.
QString cardKey(const QString &sklad, const QString &polozka)
{
    return sklad + QChar(0) + polozka;
}

// Walks one card's movements, writing each movement's stock price and the stock after it.
TWalkResult walk(TDatabase &db, const QString &pohyby, TWalkCard &card, TPrepocetBeh beh, bool oceneni)
{
    TWalkResult r;
    // Checked for the whole card before the first write, so a refused card keeps its movements
    // unchanged. Only receipts are checked, as only they divide by ZaklJednVJedn below.
    for (const TWalkMovement &m : card.Movements)
        if (m.SmerToku > 0 && m.ZaklJednVJedn <= 0) {
            r.Failed = true;
            return r;
        }
    const QString update =
        QStringLiteral("UPDATE %1 SET SkladovaCena = ?, AktStavSkl = ?, PorusCasPosl = ? WHERE Klic = ?").arg(pohyby);
    for (const TWalkMovement &m : card.Movements) {
        // Later movements overwrite earlier ones, so the last sale and purchase remain. Transfers
        // are left out of both, and a receipt with an empty supplier keeps the one found before.
        if (m.SmerToku < 0 && !m.Prevod)
            r.PosProdCena = m.JednotkovaCena;
        if (m.SmerToku > 0 && !m.Prevod) {
            r.PosNakcena = m.JednotkovaCena;
            if (!m.Firma.isEmpty())
                r.Dodavatel = m.Firma;
            if (!m.FirmaNazev.isEmpty())
                r.NazevDodavatele = m.FirmaNazev;
        }
        if (r.S < 0)
            r.Negative = true;
        // The stored price stands unless a branch below replaces it: an issue in maintenance keeps
        // it while the stock is not valued.
        double cena = m.SkladovaCena;
        if (m.SmerToku > 0) {
            // The price is brought to one base unit: 120 for a unit of 12 is 10. In maintenance a
            // receipt priced 0 takes the average instead, which leaves the average as it was.
            cena = beh == TPrepocetBeh::Udrzba && m.JednotkovaCena == 0 ? r.P : m.JednotkovaCena / m.ZaklJednVJedn;
            const double a = m.AditMnozstvi;
            // With 10 on stock at 5, a receipt of 30 at 9 gives (30 * 9 + 5 * 10) / 40 = 8. If the
            // quantities cancel out to 0, there is nothing to divide by and the receipt's own
            // price becomes the average.
            r.P = a + r.S != 0 ? (a * cena + r.P * r.S) / (a + r.S) : cena;
        } else if (beh == TPrepocetBeh::Prikaz || oceneni) {
            cena = r.P;
        }
        // Added after the average, which needs the stock before the movement. AditMnozstvi carries
        // its own sign, so issues lower S without a branch here.
        r.S += m.AditMnozstvi;
        // Only the stored stock is rounded; r.S itself runs on unrounded, so rounding does not
        // build up over the walk.
        db.ExecSQL(update, {cena, static_cast<double>(RoundEx(-6, r.S)), false, m.Klic});
    }
    return r;
}

} // namespace

void PrepocetSkladoveCeny(TDatabase &db, const QString &cenik, const QString &pohyby, const TVyberKaret &karty,
                          TPrepocetBeh beh, bool oceneni, QStringList &failed)
{
    TUnitOfWork unit(db);
    std::vector<TWalkCard> cards;
    // Holds positions in cards rather than pointers, which would dangle when the growing vector
    // moves its elements.
    QHash<QString, size_t> index;
    {
        QVariantList params;
        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, AktualDodav FROM %1%2")
                     .arg(cenik, selection(karty, QString(), params)));
        bindSelection(q, params);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TWalkCard card{q.FieldByName(QStringLiteral("Sklad"))->AsString(),
                           q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(),
                           q.FieldByName(QStringLiteral("AktualDodav"))->AsBoolean(),
                           {}};
            index.insert(cardKey(card.Sklad, card.PolozkaSkladu), cards.size());
            cards.push_back(std::move(card));
        }
    }
    {
        // One ordered read of every movement of the cards; within a day receipts come first, and the key
        // keeps the order of equal movements stable.
        QVariantList params;
        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT Klic, Sklad, PolozkaSkladu, SmerToku, Prevod, AditMnozstvi, JednotkovaCena, "
                                "ZaklJednVJedn, SkladovaCena, Firma, FirmaNazev FROM %1%2 "
                                "ORDER BY Datum, SmerToku DESC, Klic")
                     .arg(pohyby, selection(karty, QString(), params)));
        bindSelection(q, params);
        q.Open();
        TField *klic = q.FieldByName(QStringLiteral("Klic"));
        TField *sklad = q.FieldByName(QStringLiteral("Sklad"));
        TField *polozka = q.FieldByName(QStringLiteral("PolozkaSkladu"));
        TField *smer = q.FieldByName(QStringLiteral("SmerToku"));
        TField *prevod = q.FieldByName(QStringLiteral("Prevod"));
        TField *adit = q.FieldByName(QStringLiteral("AditMnozstvi"));
        TField *jc = q.FieldByName(QStringLiteral("JednotkovaCena"));
        TField *zakl = q.FieldByName(QStringLiteral("ZaklJednVJedn"));
        TField *sc = q.FieldByName(QStringLiteral("SkladovaCena"));
        TField *firma = q.FieldByName(QStringLiteral("Firma"));
        TField *firmaNazev = q.FieldByName(QStringLiteral("FirmaNazev"));
        for (; !q.Eof(); q.Next()) {
            const auto it = index.constFind(cardKey(sklad->AsString(), polozka->AsString()));
            // A movement whose item has no card in the price list is passed over and keeps its
            // figures.
            if (it == index.cend())
                continue;
            cards[*it].Movements.push_back({klic->AsInteger(), smer->AsInteger(), prevod->AsBoolean(),
                                            adit->AsFloat(), jc->AsFloat(), zakl->AsFloat(), sc->AsFloat(),
                                            firma->AsString(), firmaNazev->AsString()});
        }
    }
    // A card without movements is written too: its quantity and last prices become 0.
    for (TWalkCard &card : cards) {
        const TWalkResult r = walk(db, pohyby, card, beh, oceneni);
        if (r.Failed) {
            failed << card.PolozkaSkladu;
            continue;
        }
        // The placeholders are positional, so each addition to set needs its value appended at the
        // same point, and the two key values come last.
        QString set = QStringLiteral("Mnozstvi = ?, PosNakcena = ?, PosProdCena = ?, Prepocet = ?");
        QVariantList values{r.S, r.PosNakcena, r.PosProdCena, r.Negative};
        // The card's average is stored only while the stock is valued, although the movements have
        // been priced from it either way.
        if (oceneni) {
            set += QStringLiteral(", SkladovaCena = ?");
            values << r.P;
        }
        if (card.AktualDodav) {
            set += QStringLiteral(", Dodavatel = ?, NazevDodavatele = ?");
            values << r.Dodavatel << r.NazevDodavatele;
        }
        values << card.Sklad << card.PolozkaSkladu;
        db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE Sklad = ? AND PolozkaSkladu = ?").arg(cenik, set),
                   values);
    }
    unit.Commit();
}

bool PrepocetSkladoveCeny(TdmS &dm, const TVyberKaret &karty, TPrepocetBeh beh, QString &error)
{
    return PrepocetSkladoveCenyKaret(dm, {karty}, beh, error);
}

// A false result does not mean that nothing was written: when only some cards were refused, the
// others are already committed and error lists the refused items. Nothing is written when the
// settings cannot be read or an exception is caught.
bool PrepocetSkladoveCenyKaret(TdmS &dm, const std::vector<TVyberKaret> &vybery, TPrepocetBeh beh, QString &error)
{
    error.clear();
    bool oceneni = false;
    if (!GetSklParOceneniSkladu(dm, oceneni)) {
        error = QStringLiteral("Nelze načíst parametry skladu.");
        return false;
    }
    QStringList failed;
    try {
        // Declared inside the try block, so an exception leaves the unit without Commit before the
        // handler runs.
        TUnitOfWork unit(*dm.dbS());
        const QString cenik = GetSqlTableName(*dm.taCenik), pohyby = GetSqlTableName(*dm.taPohyby);
        for (const TVyberKaret &karty : vybery)
            PrepocetSkladoveCeny(*dm.dbS(), cenik, pohyby, karty, beh, oceneni, failed);
        unit.Commit();
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    // Reached only after the commit, so the open price list shows the new figures even when some
    // cards were refused.
    dm.taCenik->Refresh();
    if (failed.isEmpty())
        return true;
    error = ZaklJednVJednText() + QStringLiteral(" Ceníkové položky: %1.").arg(failed.join(QStringLiteral(", ")));
    return false;
}
