/*
 * Copies the issued and then the received invoice headers into their CPZ rows, updating a row that
 * exists and inserting one that does not. The columns copied are those the definitions of both
 * tables hold; the SQL is built from them once per invoice table, and the values travel by
 * position from the SELECT into the UPDATE or INSERT. Paid amounts are reset on the way, so
 * payments must be applied after this refresh or they would be wiped. Counting and refreshing both
 * skip a table the database lacks.
 */
#include "ledger/posting/UpkeepInvoiceReceivables.h"

#include "data/schema/TableDef.h"
#include "data/schema/TableDefs.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

// A receivable's column and the invoice header's column it is copied from.
using TCopied = std::pair<QString, QString>;

// The header's columns the receivable takes in any case.
const char *const kSameName[] = {
    "DoklSRada", "DoklSCislo",   "DokladS",      "Agenda",    "DokladSkladu",  "SouvisejiciDoklad", "ParZnak",
    "VarSym",    "KonSym",       "TypDokladu",   "DatumSpl",  "Text",          "Druh",              "SmerPlatby",
    "UcetMD",    "Celkem",       "Zalohy",       "CelkemVlastni", "ZalohyVlastni", "UhrazenoVse",   "Mena",
    "Kurz",      "KurzMn",       "ZpracovatDPH", "Stredisko", "Vykon",         "Zakazka",           "DovozVyvoz",
    "Zaokrouhleni", "ZpusobUctovani", "Uctovano", "Stornovano", "BaUcet",      "KodBanky",          "SpecSym",
    "Firma",     "FirmaNazev",   "FirmaOddeleni", "FirmaJmeno", "FirmaUlice",  "FirmaPSC",          "FirmaMisto",
    "FirmaStat", "FirmaICO",     "FirmaDIC",     "ProcPenale", "Poznamka",     "PoznKlic",          "Zmeneno",
    "Vyber"};
// Those the receivable names otherwise: receivable column, header column.
const std::pair<const char *, const char *> kRenamed[] = {
    {"KdyVystaveno", "KdyVyhotUD"}, {"KdyUcPripad", "KdyUskutUP"}, {"UcetD", "UcetDal"}};
// The VAT columns, taken only from an invoice with a VAT date.
const char *const kVat[] = {"DatumDPH", "TypDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};

// The pairs both tables have; a column one of them lacks is passed over.
std::vector<TCopied> present(const TTableDef &pz, const TTableDef &header,
                             const std::vector<std::pair<const char *, const char *>> &pairs)
{
    // The result keeps the order of the input pairs, and the callers' positional binding relies on
    // that.
    std::vector<TCopied> result;
    for (const auto &[to, from] : pairs)
        if (pz.field(QLatin1String(to)) && header.field(QLatin1String(from)))
            result.emplace_back(QLatin1String(to), QLatin1String(from));
    return result;
}

// Table serves both to find the definition and as the name put into the SQL. Caption holds
// non-ASCII letters, so it is decoded as UTF-8 when passed to step.
struct TInvoicePass
{
    const char *Table;
    const char *Caption;
};
const TInvoicePass kPasses[] = {{"SVFH", "Vydané faktury"}, {"SPFH", "Přijaté faktury"}};

// Asked before an invoice table is named in SQL, because a query on a table that does not exist
// would fail.
bool hasTable(TDatabase &db, const char *table)
{
    return db.TableExists(db.SchemaFor(QString()), QLatin1String(table));
}

// Without a definition of CPZ or of the invoice table no column can be matched, so the pass ends
// before any step or write.
void refreshFrom(TDatabase &db, const TInvoicePass &pass,
                 const std::function<void(const QString &, const QString &)> &step)
{
    const TTableDef *pz = FindTableDef(QStringLiteral("CPZ"));
    const TTableDef *header = FindTableDef(QLatin1String(pass.Table));
    if (!pz || !header)
        return;
    // The same-named columns go in first, so that the series and number stay at positions 0 and 1
    // of every row read below.
    std::vector<std::pair<const char *, const char *>> always, vat;
    for (const char *name : kSameName)
        always.emplace_back(name, name);
    for (const auto &pair : kRenamed)
        always.push_back(pair);
    for (const char *name : kVat)
        vat.emplace_back(name, name);
    const std::vector<TCopied> copied = present(*pz, *header, always);
    const std::vector<TCopied> vatCopied = present(*pz, *header, vat);

    QStringList select;
    for (const auto &c : copied)
        select << c.second;
    for (const auto &c : vatCopied)
        select << c.second;
    // The paid columns start from nothing; the payment dates too, so that a payment removed since leaves
    // no date behind.
    const QString cleared = QStringLiteral("Uhrazeno = 0, UhrazVlastni = 0, UhrazenoPrevPrik = 0, DatumPrevPrik = NULL, "
                                           "DatumPrvniUhrady = NULL, DatumPoslUhrady = NULL");
    // Turns the receivable's column names into a SET list: DokladS and Agenda give "DokladS = ?,
    // Agenda = ?", with the placeholders in the order the values are bound.
    const auto assignments = [](const std::vector<TCopied> &columns) {
        QStringList list;
        for (const auto &c : columns)
            list << c.first + QStringLiteral(" = ?");
        return list.join(u", ");
    };
    const QString vatAssignments = assignments(vatCopied);
    TSqlStatement update(db, QStringLiteral("UPDATE CPZ SET %1, %2 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                 .arg(assignments(copied), cleared));
    TSqlStatement updateVat(db, QStringLiteral("UPDATE CPZ SET %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                    .arg(vatAssignments));
    QStringList insertColumns;
    for (const auto &c : copied)
        insertColumns << c.first;
    for (const auto &c : vatCopied)
        insertColumns << c.first;
    // These three paid columns match the three zeros appended to the values at the end of an
    // insert. The payment dates are not listed, so a new row gets the column default for them.
    insertColumns << QStringLiteral("Uhrazeno") << QStringLiteral("UhrazVlastni") << QStringLiteral("UhrazenoPrevPrik");
    TSqlStatement insert(db, QStringLiteral("INSERT INTO CPZ (%1) VALUES (%2)")
                                 .arg(insertColumns.join(u", "),
                                      QStringList(insertColumns.size(), QStringLiteral("?")).join(u", ")));

    // All headers are read before the first write, so the SELECT is closed by the time CPZ is
    // changed.
    std::vector<QVariantList> rows;
    {
        TSqlStatement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY DoklSRada, DoklSCislo")
                                 .arg(select.join(u", "), QLatin1String(pass.Table)));
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < select.size(); ++i)
                row << st.column(i);
            rows.push_back(std::move(row));
        }
    }
    const int rada = 0, cislo = 1; // the key leads the copied columns
    // With 40 copied columns, for example, indexes 0 to 39 hold the general values and index 40 is
    // the first VAT value.
    const int datumDph = int(copied.size()); // the VAT columns follow them, the VAT date first
    for (const QVariantList &row : rows) {
        // Called before anything of this invoice is written; if it throws, this invoice is
        // untouched, but the earlier ones have already been executed.
        step(QString::fromUtf8(pass.Caption), row[rada].toString() + row[cislo].toString());
        const bool withVat = !row[datumDph].isNull();
        QVariantList values = row.mid(0, datumDph);
        // The key is bound twice, first among the assigned columns and again at the end for the
        // WHERE.
        update.bindAll(values + QVariantList{row[rada], row[cislo]});
        update.step();
        // The number of changed rows is read before the reset and decides the branch: zero means
        // CPZ has no row with this key yet.
        const int updated = update.changes();
        update.reset();
        if (updated == 0) {
            QVariantList all = values;
            // A new row lists the VAT columns in any case, so an invoice without a VAT date fills
            // them with NULL to keep the count of values equal to the placeholders.
            for (int i = datumDph; i < row.size(); ++i)
                all << (withVat ? row[i] : QVariant());
            all << 0.0 << 0.0 << 0.0;
            insert.bindAll(all);
            insert.exec();
        } else if (withVat) {
            // An existing row gets its VAT columns from this second statement; without a VAT date
            // it is not run and the row keeps the VAT values it had.
            updateVat.bindAll(row.mid(datumDph) + QVariantList{row[rada], row[cislo]});
            updateVat.exec();
        }
    }
}

} // namespace

int CountInvoiceHeaders(TDatabase &db)
{
    // A missing table adds nothing: 120 headers in SVFH and no SPFH give 120.
    int count = 0;
    for (const TInvoicePass &pass : kPasses)
        if (hasTable(db, pass.Table))
            count += db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(pass.Table))).toInt();
    return count;
}

void RefreshReceivablesFromInvoices(TDatabase &db, const std::function<void(const QString &, const QString &)> &step)
{
    for (const TInvoicePass &pass : kPasses)
        if (hasTable(db, pass.Table))
            refreshFrom(db, pass, step);
}
