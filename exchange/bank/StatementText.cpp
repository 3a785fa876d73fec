/*
 * Cuts fields out of bank files, converts them to dates, amounts and accounts, and completes the
 * rows a reader has parsed. StatementHeaderDate and the functions given a line number throw
 * EStatementFile on bad input, which refuses the file; StatementDate and DecimalAmount answer with
 * an invalid date or 0 instead. FinishStatementFile has to run last, when the rows are complete.
 */
#include "exchange/bank/StatementText.h"

#include "lib/util/BankAccounts.h"
#include "platform/db/NumberRange.h"

#include <cmath>

QString StatementStructureMessage()
{
    return QStringLiteral("Importovaný soubor nemá požadovanou strukturu, patrně se nejedná o výpis z účtu přijatý "
                          "z banky nebo je jiný formát souboru.");
}

QString Columns(const QString &line, int from, int to)
{
    // Columns count from 1 and both ends belong to the field: 16 to 25 becomes mid(15, 10).
    return line.mid(from - 1, to - from + 1);
}

QString ZerosRemoved(const QString &text)
{
    QString s = text.trimmed();
    qsizetype k = 0;
    // " 0012 " gives "12"; a text of zeros alone gives an empty one.
    while (k < s.size() && s.at(k) == u'0')
        ++k;
    return s.mid(k);
}

QString ZerosTo(const QString &text, int width)
{
    // Text longer than the width comes back uncut.
    return text.rightJustified(width, u'0');
}

QDate StatementDate(const QString &text, const QString &picture)
{
    if (text.size() != picture.size())
        return {};
    int day = 0, month = 0, year = 0;
    for (qsizetype k = 0; k < picture.size(); ++k) {
        const QChar p = picture.at(k);
        const QChar c = text.at(k);
        if (p == u'.') {
            if (c != u'.')
                return {};
            continue;
        }
        // isDigit also accepts digits of other scripts, for which the subtraction below would give
        // a wrong value.
        if (!c.isDigit() || c.unicode() > 127)
            return {};
        const int digit = c.unicode() - '0';
        if (p == u'D')
            day = day * 10 + digit;
        else if (p == u'M')
            month = month * 10 + digit;
        else
            year = year * 10 + digit;
    }
    // Two-digit years are placed after 2000: "240305" read by "YYMMDD" is 5 March 2024.
    if (picture.count(u'Y') == 2)
        year += 2000;
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QDate StatementHeaderDate(const QString &text, const QString &picture)
{
    const QDate date = StatementDate(text, picture);
    if (!date.isValid())
        throw EStatementFile(QStringLiteral("Chybný formát datumu %1").arg(text));
    return date;
}

double HellersToAmount(const QString &digits, int lineNumber)
{
    const QString s = digits.trimmed();
    bool ok = !s.isEmpty();
    for (const QChar c : s)
        ok = ok && c.isDigit() && c.unicode() <= 127;
    if (!ok)
        throw EStatementFile(QStringLiteral("Chybná částka \"%1\" na řádku %2.").arg(digits).arg(lineNumber));
    // The digits carry no decimal mark: "00012345" is 123.45.
    return s.toDouble() / 100.0;
}

double DecimalAmount(QString text)
{
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

double StatementAmount(const QString &text, int lineNumber)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return 0;
    // A foreign character drops digits far below zero, where later digits cannot lift it back:
    // "12-5" ends at -999 and is refused. "1.234,50" is refused for its two points.
    int digits = 0, points = 0;
    for (const QChar c : s) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            ++digits;
        else if (c == u',' || c == u'.')
            ++points;
        else
            digits = -1000;
    }
    bool ok = digits > 0 && points <= 1;
    const double value = ok ? QString(s).replace(u',', u'.').toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value) || value > kLargestFieldNumber)
        throw EStatementFile(QStringLiteral("Chybná částka \"%1\" na řádku %2.").arg(text.trimmed()).arg(lineNumber));
    return value;
}

void RequireLength(const QString &line, int length, int lineNumber)
{
    // Only a minimum: longer lines pass.
    if (line.size() < length)
        throw EStatementFile(QStringLiteral("Řádek %1 je kratší, než formát souboru předepisuje (%2 znaků místo %3).")
                                 .arg(lineNumber)
                                 .arg(line.size())
                                 .arg(length));
}

QString DisplayAccount16(const QString &digits)
{
    const QString s = digits.trimmed();
    // Blank text has to return before the padding, which would make an account of sixteen zeros
    // from it.
    if (s.isEmpty())
        return {};
    return BaUcetFromDigits16(ZerosTo(s, 16));
}

QString DisplayAccount(const QString &written)
{
    const QString s = written.trimmed();
    if (s.isEmpty())
        return {};
    return BaUcetFromDigits16(Account16(s));
}

QString Account16(const QString &account)
{
    if (account.trimmed().isEmpty())
        return {};
    return NormBaUcet(account.trimmed()).remove(u'-');
}

void FinishStatementFile(TStatementFile &file, const QString &seriesAccount16)
{
    const TStatementRow *header = nullptr;
    bool seriesAccountFound = false;
    for (TStatementRow &row : file.Rows) {
        if (row.Hlavicka) {
            header = &row;
            seriesAccountFound = seriesAccountFound || row.BaUcetFirmy == seriesAccount16;
            continue;
        }
        if (header) {
            // The movement takes account and date from the nearest header above it; rows before
            // the first header keep what they had.
            row.BaUcetFirmy = header->BaUcetFirmy;
            row.DatumVypisu = header->DatumVypisu;
        }
    }
    if (!header)
        throw EStatementFile(QStringLiteral("Soubor neobsahuje žádný výpis z účtu."));
    // The series' account wins when at least one header carries it, so a file of several accounts
    // can still be imported. Otherwise the last header's account is given, which
    // ImportStatementFile names in its refusal.
    file.FileAccount = seriesAccountFound ? seriesAccount16 : header->BaUcetFirmy;
    file.DatumVypisu = header->DatumVypisu;
    file.Ok = true;
}
