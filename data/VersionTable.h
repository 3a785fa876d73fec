#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class TDatabase;
class TTable;

// The table GVERSION of the program-wide shared data: the version of the program the data belong to
// and the time the data were created. It has one row.
class TVersionTable
{
public:
    static QString TableName() { return QStringLiteral("GVERSION.DB"); }

    // The table of the shared data under a data root, or nullptr when it is missing or not of the
    // expected structure. With a copy folder the table is first copied there and the copy is opened, so
    // that reading never holds the shared table.
    static std::unique_ptr<TVersionTable> Open(const QString &dataRoot, const QString &copyFolder = {});
    ~TVersionTable();

    TTable &Table() { return *m_table; }
    // "major.minor"; empty when the table has no row.
    QString MajorMinor();
    QDateTime KdyZalozeno();
    // The release of the program that last used the data; 0 when the table has no row.
    int Release();
    void SetRelease(int release);
    // Stores the creation time; a table without its row gets one for this program's version.
    void SetKdyZalozeno(const QDateTime &time, int major, int minor, int release);

private:
    TVersionTable(std::unique_ptr<TDatabase> database, const QString &folder);
    bool matches();

    std::unique_ptr<TDatabase> m_database;
    std::unique_ptr<TTable> m_table;
};

// The program-wide shared folder under a data root.
QString SharedGDataDirOf(const QString &dataRoot);
