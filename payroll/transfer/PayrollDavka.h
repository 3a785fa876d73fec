#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <map>
#include <vector>

class TDatabase;
class TdmM;

// What the two wage transfers share: the messages of a batch, the period's texts and the series' direction.

// One problem found in a row of a batch: "E" an error, "V" a warning. Firma is the partner's code.
struct TDavkaMsg
{
    QString Text, Firma;
    double Castka = 0;
    QString TypChyby, Chyba;
};

// The messages of a batch with their counts.
struct TDavkaMsgs
{
    std::vector<TDavkaMsg> Rows;
    int Errors = 0, Warnings = 0;
    void Add(const QString &text, const QString &firma, double castka, const QStringList &errors,
             const QStringList &warnings);
};

// Which of the cost-centre fields a batch keeps apart; the others are summed across.
struct TDavkaKeep
{
    bool Stredisko = false, Vykon = false, Zakazka = false;
};

// The pairing symbol of a wage period: the month in two digits and the year in four (052006).
QString FormatParZnakMzdy(int rok, int mesic);
// The text, followed by " (" + the lower-cased suffix + ")" when the suffix is not empty.
QString AppendLowerSuffix(const QString &text, const QString &suffix);
// "P" for the payroll's series of receivables, "V" for its series of payables, else empty; the receivables
// win when both are the one series.
QString GetSmerPlatbyOfRada(TdmM &dm, const QString &rada);

// The messages as the work table MsgDavka of Folder (the run's work folder when empty), made anew, for the
// report "MZDY/ChybyDavka.QR2".
void WriteMsgDavka(TDatabase &db, const TDavkaMsgs &msgs, const QString &folder = {});

// The rows of a statement, each by its column names; the values bound.
std::vector<QVariantMap> ReadPayrollRows(TDatabase &db, const QString &sql, const QVariantList &params);
// A text column of such a row, trimmed; a number column.
QString RowText(const QVariantMap &row, const char *name);
double RowNumber(const QVariantMap &row, const char *name);

// The pay day of the processing parameters that is no day of the period's month or of the next: its
// message appended to List.
void AddDenVyplatyError(TdmM &dm, QStringList &list, int rok, int mesic);
// The wages of the period, in the order of their employees.
std::vector<QVariantMap> ReadMzdyObdobi(TdmM &dm, int rok, int mesic);
// The message of a period outside the processed period of the accounting.
QString MzdyMimoZpracovaneObdobi();

// Rows summed by their grouping Key (the cost-centre fields Keep does not keep left out of it and
// emptied), their Amount kept to hellers; in the order of their keys.
template<class Row, class Key>
std::vector<Row> GroupDavka(const std::vector<Row> &work, const TDavkaKeep &keep, Key key, double Row::*amount)
{
    std::map<QStringList, Row> groups;
    for (const Row &r : work) {
        QStringList k = key(r);
        k << (keep.Stredisko ? r.Stredisko : QString()) << (keep.Vykon ? r.Vykon : QString())
          << (keep.Zakazka ? r.Zakazka : QString());
        auto [it, made] = groups.try_emplace(k, r);
        if (made) {
            if (!keep.Stredisko)
                it->second.Stredisko.clear();
            if (!keep.Vykon)
                it->second.Vykon.clear();
            if (!keep.Zakazka)
                it->second.Zakazka.clear();
        } else {
            it->second.*amount += r.*amount;
        }
    }
    std::vector<Row> rows;
    for (auto &[k, row] : groups) {
        row.*amount = std::round(row.*amount * 100) / 100;
        rows.push_back(row);
    }
    return rows;
}
