#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

enum TFieldType
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
    ftGraphic
};

struct TFieldDef
{
    TFieldDef(const QString &name = {}, TFieldType type = ftUnknown, int size = 0, bool required = false)
        : Name(name)
        , DataType(type)
        , Size(size)
        , Required(required)
    {}

    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters of a string field
    bool Required = false;
    QString Collation;     // text order of a text column; empty: the Czech "CS"
    QVariant DefaultValue; // filled into a new record
    QVariant MinValue;     // the engine refuses a value below the minimum or above the maximum
    QVariant MaxValue;

    // The column as the engine declares it; the declared type carries the field code back.
    QString columnDeclaration() const;
    static TFieldDef fromColumn(const QString &name, const QString &declaredType);
    // The default value from the literal the engine keeps for a column (empty: none).
    static QVariant defaultFromColumn(const QString &literal);
};

class TFieldDefs
{
public:
    void Add(const QString &name, TFieldType type, int size = 0, bool required = false);
    void Add(const TFieldDef &def) { m_items.append(def); }
    // A field code of the table definitions: An, N, $, S, I, D, T, TS, L, Mn, B (blob), G (graphic).
    void AddCode(const QString &name, const QString &code);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const TFieldDef &Items(int index) const { return m_items.at(index); }
    int IndexOf(const QString &name) const;
    const TFieldDef *Find(const QString &name) const;
    const QList<TFieldDef> &list() const { return m_items; }

private:
    QList<TFieldDef> m_items;
};

enum TIndexOption
{
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8
};
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

struct TIndexDef
{
    QString Name;   // empty for the primary index
    QString Fields; // names separated by ';'
    TIndexOptions Options;

    QStringList FieldList() const;
};

class TIndexDefs
{
public:
    void Add(const QString &name, const QString &fields, TIndexOptions options);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const TIndexDef &Items(int index) const { return m_items.at(index); }
    const TIndexDef *Find(const QString &name) const; // names compare without case
    const TIndexDef *Primary() const;
    void Remove(const QString &name);
    const QList<TIndexDef> &list() const { return m_items; }

private:
    QList<TIndexDef> m_items;
};

bool isTextType(TFieldType type); // string and memo: sorted with the Czech collation
// A number the user reads, aligns right and sums: small integer, integer, float, currency. A Boolean
// (stored as 0 or 1) is no number.
bool isNumericType(TFieldType type);
// The collation of an index key on a text column: the column's own, or its case-insensitive kin.
QString keyCollation(const TFieldDef &field, bool caseInsensitive);
QStringList splitFieldNames(const QString &names);
