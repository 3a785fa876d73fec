#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

class TDatabase;
class TVuvoData;

// The record layouts of the old programs' data files, by program code ("Tovrel13", "Vexo2005", …) and
// logical table ("UPOHZAV"): whether the file keeps a deletion flag, and its fields in record order. The
// program keeps them in its program-wide tables GZIETBLS and GZIEFLDS; the installation ships them empty,
// because the layouts are the old programs' own. Without a layout a file is not read.

struct TVuvoLayoutField
{
    int Offset = 0;
    QString Typ; // one letter: A text, N digits, F fixed point, R real, D/T/@ date, B logical, M memo
    QString Field;
    int Size = 0;
    int L1 = 0;
    int L2 = 0;
    QString Mask;
    bool Coded = false;
};

class TVuvoLayouts
{
public:
    // The layout tables GZIETBLS and GZIEFLDS of Database read whole into Layouts; false when either cannot
    // be read.
    static bool OpenIeTables(TDatabase &database, const QString &tablesTable, const QString &fieldsTable,
                             TVuvoLayouts &layouts);
    // The same from text in the installation data's format (tab-separated, a line of field names).
    static TVuvoLayouts FromInstallData(const QByteArray &tables, const QByteArray &fields);

    void AddTable(const QString &program, const QString &table, bool indexed);
    void AddField(const QString &program, const QString &table, const TVuvoLayoutField &field);

    bool HasLayout(const QString &program, const QString &table) const;
    // The deletion flag of the layout; false without one.
    bool IsVuvoTableIndexed(const QString &program, const QString &table) const;
    // Adds the layout's fields to Data in record order; false without a layout. A field of a letter not
    // known refuses the whole layout (EVuvoDataError), Data gets none of its fields.
    bool LoadVuvoFields(TVuvoData &data, const QString &program, const QString &table) const;

    // The one-byte key of coded fields, handed to every reader the layouts build; none is shipped.
    void SetCodeKey(std::optional<quint8> key) { m_codeKey = key; }
    std::optional<quint8> CodeKey() const { return m_codeKey; }

private:
    struct TLayout
    {
        bool Indexed = false;
        std::vector<TVuvoLayoutField> Fields;
    };
    using TKey = QPair<QString, QString>;
    static TKey key(const QString &program, const QString &table);
    static void readIeTables(TDatabase &database, const QString &tablesTable, const QString &fieldsTable,
                             TVuvoLayouts &layouts);
    QMap<TKey, TLayout> m_layouts;
    std::optional<quint8> m_codeKey;
};

// The program code of the layouts of an old source: the DOS generation's versions 5 to 13 ("Tovrel5" …
// "Tovrel13"), the sibling product's years 1998 to 2006 (its 2006 files have the 2005 layouts); empty for
// any other.
QString VuvoProgramCode(bool vexo, int versionOrYear);
