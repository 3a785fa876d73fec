#pragma once

#include "platform/db/TableCopy.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDatabase;

// Copies every table of every data file under a data root from one engine to the other (local files
// when a connection string is empty), then checks each copy against its source by row count and
// checksum. The source is only read. Step by step, so that a caller can show progress and stop between
// any two steps; a stopped or failed copy leaves the source as it was and the target unusable until
// copied again.
class TDataRootCopy
{
public:
    TDataRootCopy(const QString &dataRoot, const QString &fromServer, const QString &toServer);
    ~TDataRootCopy();
    TDataRootCopy(const TDataRootCopy &) = delete;
    TDataRootCopy &operator=(const TDataRootCopy &) = delete;

    // The data files under the root, each standing for its folders' tables wherever they are kept.
    static QStringList DataFiles(const QString &dataRoot);

    // Lists the tables of the source and empties the target's files of older copies.
    void Prepare();
    // Every table is copied, then every copy checked: twice as many steps as tables.
    int StepCount() const { return int(m_tables.size()) * 2; }
    // What a step does, for the progress window.
    QString StepText(int step) const;
    // Throws, with the table and folder named, when a check finds a copy different from its source.
    // rowsDone hears of a long table's progress; false from it stops (EAbort).
    void RunStep(int step, const std::function<bool(qint64 rows)> &rowsDone = {});
    // After the last step: whether every table was copied and found equal.
    bool Complete() const { return m_checked == int(m_tables.size()); }

private:
    struct Table
    {
        QString file;
        QString name;
    };
    struct Pair;
    // The two connections of a file, the last pair kept open while the steps stay in its file.
    Pair &open(const QString &file);
    QString folderText(const QString &file) const;
    void check(const Table &table);

    QString m_root;
    QString m_from;
    QString m_to;
    QList<Table> m_tables;
    std::unique_ptr<Pair> m_pair;
    int m_checked = 0;
    bool m_prepared = false;
};

// After a folder tree was copied file by file: where either side keeps its tables on a server (a file
// there only marks the folder), the tables of every data file are copied too, replacing those of the
// same names. Local files on both sides need nothing more.
void CopyTreeTables(const QString &sourceFolder, const QString &targetFolder);
