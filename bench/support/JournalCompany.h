#pragma once

#include "bench/support/PostingCompany.h"
#include "data/schema/FolderBuilders.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <vector>

// A company of many years of books for the benchmarks of what a user meets as they grow: its journal
// holds the lines the posting engine saved for a few documents, copied by raw inserts under new numbers
// into series of SeriesLines lines. Built once into a folder of the cache and reused by every later run.
namespace JournalCompany {

inline constexpr int SeriesLines = 100000;
inline constexpr int Documents = 50; // posted through the engine, two lines each

inline QString seriesName(int series)
{
    return QStringLiteral("R%1").arg(series, 3, 10, QLatin1Char('0'));
}

// The company's CDATA/S folder with a journal of Lines lines under Cache, built when it is not there.
inline QString Build(const QString &cache, int lines)
{
    const QString root = QStringLiteral("%1/journal-%2").arg(cache).arg(lines);
    const QString folder = root + QStringLiteral("/CDATA/S");
    const QString done = root + QStringLiteral("/complete");
    if (QFile::exists(done))
        return folder;
    QDir(root).removeRecursively();
    QDir().mkpath(folder);
    TDatabase db(folder);
    CreateLDataSTables(db);
    CreateCDataSTables(db);
    {
        TUnitOfWork unit(db);
        PostingCompany::FillLists(db);
        unit.Commit();
    }
    {
        TPostingEngine engine(db, PostingCompany::Settings(db));
        int next = 0;
        if (!PostingCompany::PostBatch(db, engine, next, Documents))
            qFatal("journal company: the engine refused a document");
    }
    TDatabaseEngine::endReadSnapshot(db);
    sqlite3 *h = EngineHandle(db);
    // The lines as the program saved them, in their order.
    QStringList names;
    std::vector<QVariantList> saved;
    {
        SqliteStatement read(h, QStringLiteral("SELECT * FROM \"CDENIK\" ORDER BY \"DoklRada\", \"DoklCislo\", "
                                               "\"Klic\", \"Poradi\""));
        for (int c = 0; c < read.columnCount(); ++c)
            names << QStringLiteral("\"%1\"").arg(read.columnName(c));
        while (read.step()) {
            QVariantList row;
            for (int c = 0; c < read.columnCount(); ++c)
                row << read.column(c);
            saved.push_back(row);
        }
    }
    const int rada = int(names.indexOf(QStringLiteral("\"DoklRada\"")));
    const int cislo = int(names.indexOf(QStringLiteral("\"DoklCislo\"")));
    const int doklad = int(names.indexOf(QStringLiteral("\"Doklad\"")));
    const int uid = int(names.indexOf(QStringLiteral("\"UID\"")));
    SqliteStatement(h, QStringLiteral("DELETE FROM \"CDENIK\"")).exec();
    QStringList marks(names.size(), QStringLiteral("?"));
    SqliteStatement insert(h, QStringLiteral("INSERT INTO \"CDENIK\" (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    constexpr int chunk = 200000;
    for (int i = 0; i < lines; ++i) {
        if (i % chunk == 0)
            SqliteStatement(h, QStringLiteral("BEGIN")).exec();
        QVariantList row = saved[size_t(i % int(saved.size()))];
        const int series = i / SeriesLines;
        const QString number = QStringLiteral("%1").arg((i % SeriesLines) / 2, 9, 10, QLatin1Char('0'));
        row[rada] = seriesName(series);
        row[cislo] = number;
        row[doklad] = QString(seriesName(series) + number);
        if (uid >= 0)
            row[uid] = i + 1;
        for (int c = 0; c < row.size(); ++c)
            insert.bind(c + 1, row[c]);
        insert.exec();
        if (i % chunk == chunk - 1 || i == lines - 1)
            SqliteStatement(h, QStringLiteral("COMMIT")).exec();
    }
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly))
        qFatal("journal company: cannot mark %s as built", qPrintable(done));
    return folder;
}

} // namespace JournalCompany
