#include "payroll/calc/PayrollLegal.h"

#include "tests/support/SourceTree.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The rows of a shipped data file: comment lines, the field names, then tab-separated values.
std::vector<QVariantHash> readShipped(const QString &relative)
{
    QFile file(SourceTreePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList columns;
    std::vector<QVariantHash> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList values = line.split(u'\t');
        if (columns.isEmpty()) {
            columns = values;
            continue;
        }
        QVariantHash row;
        for (int i = 0; i < columns.size() && i < values.size(); ++i)
            if (!values.at(i).isEmpty())
                row.insert(columns.at(i), values.at(i));
        rows.push_back(row);
    }
    return rows;
}

// The row valid on a date, as the program reads it: the latest one starting on or before it.
TParRok validOn(const std::vector<QVariantHash> &rows, const QDate &date)
{
    TParRok result;
    QDate best;
    for (const QVariantHash &row : rows) {
        const QDate from = QDate::fromString(row.value(QStringLiteral("DatumOd")).toString(), Qt::ISODate);
        if (from.isValid() && from <= date && (!best.isValid() || from > best)) {
            best = from;
            result = TParRok();
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key() != QLatin1String("DatumOd"))
                    result.set(it.key(), it.value().toDouble());
        }
    }
    return result;
}

// The shipped legal figures cover every month of every year they hold a row for up to the last year whose law
// the calculation knows, from the first year with the payroll columns on; the years before them and after it
// are refused, each month naming what it lacks.
TEST(ShippedLegalData, CoverEveryMonthOfThePayrollYearsAndRefuseTheOthers)
{
    const std::vector<QVariantHash> parRok = readShipped(QStringLiteral("data/install/GDATA/S/Gparrok.tsv"));
    const std::vector<QVariantHash> zalDan = readShipped(QStringLiteral("data/install/GDATA/S/GZaldan.tsv"));
    ASSERT_FALSE(parRok.empty());
    ASSERT_FALSE(zalDan.empty());
    std::set<int> years;
    for (const QVariantHash &row : parRok)
        years.insert(row.value(QStringLiteral("DatumOd")).toString().left(4).toInt());

    std::set<int> computed;
    for (int year : years) {
        for (int month = 1; month <= 12; ++month) {
            TMzdyZakon law;
            law.Mesic = validOn(parRok, QDate(year, month, 1));
            law.Leden = validOn(parRok, QDate(year, 1, 1));
            for (const QVariantHash &row : zalDan) {
                if (row.value(QStringLiteral("Rok")).toInt() != year)
                    continue;
                TZalDan band;
                band.CastkaOd = row.value(QStringLiteral("CastkaOd")).toDouble();
                band.CastkaDo = row.value(QStringLiteral("CastkaDo")).toDouble();
                band.Rozdil = row.value(QStringLiteral("Rozdil")).toDouble();
                band.Dan = row.value(QStringLiteral("Dan")).toDouble();
                law.Pasma.push_back(band);
            }
            const QStringList missing = MissingPayrollLegalColumns(law, year, month);
            if (year >= 2004 && year <= kPosledniRokMezd)
                EXPECT_TRUE(missing.isEmpty()) << qPrintable(FormatMissingPayrollLegal(year, month, missing));
            else
                EXPECT_FALSE(missing.isEmpty()) << year << "/" << month;
            if (missing.isEmpty())
                computed.insert(year);
        }
    }
    EXPECT_EQ(computed, (std::set<int>{2004, 2005, 2006, 2007}));
}

} // namespace
