#pragma once

#include "tests/support/CashDeskStation.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

// A cash desk of many years: the series PO holds Vouchers vouchers with their journal lines, copies by
// raw inserts of the vouchers and lines the cash desk's module saved for a few, under new numbers. Built
// once into a folder of the cache and reused; a benchmark that saves more removes them afterwards
// (RemoveBeyond).
namespace VoucherCompany {

inline constexpr int Saved = 20;     // vouchers saved through the module, receipts and payments by turns
inline constexpr int NumberWidth = 7; // of the copies' numbers: 0000001 …

inline QString number(qint64 n)
{
    return QStringLiteral("%1").arg(n, NumberWidth, 10, QLatin1Char('0'));
}

// The rows of a table, each with the names of its columns quoted.
struct Rows
{
    QStringList names;
    std::vector<QVariantList> rows;
    int column(const char *name) const { return int(names.indexOf(QStringLiteral("\"%1\"").arg(QLatin1String(name)))); }
};

inline Rows readRows(sqlite3 *h, const QString &sql, const QVariantList &values = {})
{
    Rows r;
    SqliteStatement read(h, sql);
    for (int i = 0; i < values.size(); ++i)
        read.bind(i + 1, values.at(i));
    for (int c = 0; c < read.columnCount(); ++c)
        r.names << QStringLiteral("\"%1\"").arg(read.columnName(c));
    while (read.step()) {
        QVariantList row;
        for (int c = 0; c < read.columnCount(); ++c)
            row << read.column(c);
        r.rows.push_back(row);
    }
    return r;
}

// An INSERT of every column of the rows.
inline QString insertSql(const QString &table, const Rows &r)
{
    QStringList marks(r.names.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
        .arg(table, r.names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// What the module saved for one voucher: its row and its journal lines; copied under a new number.
struct Template
{
    Rows voucher; // one row
    Rows lines;
};

inline Template readTemplate(sqlite3 *h, const QString &cislo)
{
    Template t;
    const QString where = QStringLiteral(" WHERE \"DoklRada\" = 'PO' AND \"DoklCislo\" = ?");
    t.voucher = readRows(h, QStringLiteral("SELECT * FROM \"CPOKL\"") + where, {cislo});
    t.lines = readRows(h, QStringLiteral("SELECT * FROM \"CDENIK\"") + where + QStringLiteral(" ORDER BY \"Klic\", \"Poradi\""),
                       {cislo});
    return t;
}

// Binds a row of the template under the number and steps the insert.
inline void insertCopy(SqliteStatement &insert, const Rows &r, const QVariantList &row, const QString &cislo, qint64 uid)
{
    QVariantList copy = row;
    copy[r.column("DoklCislo")] = cislo;
    copy[r.column("Doklad")] = QString(QStringLiteral("PO") + cislo);
    if (const int c = r.column("UID"); c >= 0)
        copy[c] = uid;
    for (int c = 0; c < copy.size(); ++c)
        insert.bind(c + 1, copy[c]);
    insert.exec();
}

// The connection of the company's documents (CDATA/S) with its ledger lists (LDATA/S) attached, as the
// accounting module has them.
inline std::unique_ptr<TDatabase> Open(const QString &root)
{
    auto db = std::make_unique<TDatabase>(root + QStringLiteral("/CDATA/S"));
    db->AddAlias(QStringLiteral("ldata"), root + QStringLiteral("/LDATA/S"));
    return db;
}

// The company's data root with Vouchers vouchers under Cache, built when it is not there.
inline QString Build(const QString &cache, int vouchers)
{
    const QString root = QStringLiteral("%1/vouchers-%2").arg(cache).arg(vouchers);
    const QString done = root + QStringLiteral("/complete");
    if (QFile::exists(done))
        return root;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    {
        CashDeskStation station(root, true);
        for (int i = 0; i < Saved; ++i)
            station.SaveVoucher(i % 2 ? QStringLiteral("VYD") : QStringLiteral("PRI"), 100 + 0.25 * i);
        if (station.Questions() != 0 || station.Windows() != 0)
            qFatal("voucher company: the cash desk asked a question");
    }
    const std::unique_ptr<TDatabase> db = Open(root);
    sqlite3 *h = EngineHandle(*db);
    std::vector<Template> saved;
    for (int i = 1; i <= Saved; ++i)
        saved.push_back(readTemplate(h, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))));
    if (saved.front().voucher.rows.size() != 1 || saved.front().lines.rows.empty())
        qFatal("voucher company: the saved vouchers are not where expected");
    SqliteStatement(h, QStringLiteral("DELETE FROM \"CPOKL\"")).exec();
    SqliteStatement(h, QStringLiteral("DELETE FROM \"CDENIK\"")).exec();
    SqliteStatement insertVoucher(h, insertSql(QStringLiteral("CPOKL"), saved.front().voucher));
    SqliteStatement insertLine(h, insertSql(QStringLiteral("CDENIK"), saved.front().lines));
    constexpr int chunk = 100000;
    qint64 lineUid = 0;
    for (int i = 1; i <= vouchers; ++i) {
        if (i % chunk == 1)
            SqliteStatement(h, QStringLiteral("BEGIN")).exec();
        const Template &t = saved[size_t(i % Saved)];
        const QString cislo = number(i);
        insertCopy(insertVoucher, t.voucher, t.voucher.rows.front(), cislo, i);
        for (const QVariantList &line : t.lines.rows)
            insertCopy(insertLine, t.lines, line, cislo, ++lineUid);
        if (i % chunk == 0 || i == vouchers)
            SqliteStatement(h, QStringLiteral("COMMIT")).exec();
    }
    SqliteStatement next(h, QStringLiteral("UPDATE \"LDOKLADY\" SET \"PristiCislo\" = ? WHERE \"Rada\" = 'PO'"));
    next.bind(1, number(vouchers + 1));
    next.exec();
    SqliteStatement(h, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).step();
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly))
        qFatal("voucher company: cannot mark %s as built", qPrintable(done));
    return root;
}

// Removes the vouchers numbered after Vouchers and their journal lines, and sets the series' next number
// back: the company as built, for the next run.
inline void RemoveBeyond(TDatabase &db, int vouchers)
{
    sqlite3 *h = EngineHandle(db);
    const QString last = number(vouchers);
    SqliteStatement(h, QStringLiteral("BEGIN IMMEDIATE")).exec();
    for (const char *table : {"CPOKL", "CDENIK"}) {
        SqliteStatement remove(h, QStringLiteral("DELETE FROM \"%1\" WHERE \"DoklRada\" = 'PO' AND \"DoklCislo\" > ?")
                                      .arg(QLatin1String(table)));
        remove.bind(1, last);
        remove.exec();
    }
    SqliteStatement next(h, QStringLiteral("UPDATE \"LDOKLADY\" SET \"PristiCislo\" = ? WHERE \"Rada\" = 'PO'"));
    next.bind(1, number(vouchers + 1));
    next.exec();
    SqliteStatement(h, QStringLiteral("COMMIT")).exec();
}

} // namespace VoucherCompany
