#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TDataSet;

// One row of a list an official form is created from: its fields by name (compared without regard to
// case); a field the row lacks reads as empty, 0, false or no date.
class TTskpRecord
{
public:
    TTskpRecord() = default;
    TTskpRecord(QStringList names, QVariantList values)
        : m_names(std::move(names))
        , m_values(std::move(values))
    {}

    QVariant Value(const QString &name) const;
    QString Text(const QString &name) const;
    double Number(const QString &name) const;
    int Int(const QString &name) const;
    bool Flag(const QString &name) const;
    QDate Date(const QString &name) const;

    const QStringList &Names() const { return m_names; }
    const QVariantList &Values() const { return m_values; }

private:
    QStringList m_names;
    QVariantList m_values;
};

// The rows a data set shows (its record filter honoured), in its order, with every field.
struct TTskpList
{
    QStringList Columns;
    QList<TTskpRecord> Rows;
};
TTskpList ReadTskpList(TDataSet &dataSet);

// The detail rows of a master row: those whose `link` field equals the master's.
QList<TTskpRecord> TskpDetails(const TTskpList &details, const QString &link, const TTskpRecord &master);

// Builds the value text of one form from the current row (and, for a list with details, its detail rows).
// Throws Exception with a Czech message when the form cannot be filled.
using TTskpFill = std::function<QString(const TTskpRecord &row, const QList<TTskpRecord> &details)>;

// What the window lists and how a row becomes a form: employees (with their children as details, or
// with the year), or insurers by month.
enum class TTskpListKind
{
    List = 1,
    MasterDetail = 2,
    YearList = 3,
    Registration = 12,
    InsurerList = 13,
};

struct TTskpWindowSetup
{
    TTskpListKind Kind = TTskpListKind::List;
    TTskpList Master;
    TTskpList Detail;              // MasterDetail only
    QString DetailLink = QStringLiteral("Prac");
    TTskpFill Fill;
};
