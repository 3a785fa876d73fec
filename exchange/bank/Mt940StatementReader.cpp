#include "exchange/bank/Mt940Information.h"
#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

#include <QRegularExpression>

// MT940 statements (format "MCC", *.STA and *.KT): tagged lines; ":25:" names the account, ":28:" or
// ":28C:" the statement, ":60" its opening balance with its date, ":61:" a movement and ":86:" the
// movement's information, read by the bank of the series' own account.
namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The own account of a statement: bank 6200 writes seven digits of it from the fourth character and
// leaves out their check digit.
QString mt940OwnAccount(const QString &account, const QString &kodBanky)
{
    if (kodBanky != u"6200")
        return Account16(account);
    const QString digits = account.mid(3, 7);
    const QString check = Mod11CheckDigit(digits);
    if (check.isEmpty())
        throw EStatementFile(
            QStringLiteral("Číslo účtu %1 ve výpisu nelze doplnit kontrolní číslicí, účet není platný.").arg(account));
    return Account16(digits + check);
}

QDate statementDate(const QStringList &lines, qsizetype k)
{
    QString balance;
    if (k + 1 < lines.size() && lines.at(k + 1).startsWith(QStringLiteral(":60")))
        balance = lines.at(k + 1);
    else
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral(":60"))) {
                balance = line;
                break;
            }
    return StatementHeaderDate(Columns(balance, 7, 12), QStringLiteral("YYMMDD"));
}

QString direction(const QString &mark)
{
    if (mark.startsWith(QStringLiteral("RD")))
        return QStringLiteral("P");
    if (mark.startsWith(QStringLiteral("RC")))
        return QStringLiteral("V");
    if (mark.startsWith(u'C'))
        return QStringLiteral("P");
    if (mark.startsWith(u'D'))
        return QStringLiteral("V");
    return {};
}

// The amount: the digits before the first "," and after it. Between the dates and those digits stand only
// the mark ("C", "D", "RC", "RD") and at most one letter of the currency; the amount has at most fifteen
// characters with its comma. Anything else there (a sign, an exponent) is not an amount the format holds
// and stops the file, naming the line (from 1).
double amountOf(const QString &line, int lineNumber)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return 0;
    qsizetype start = comma, end = comma + 1;
    while (start > 1 && isDigit(line.at(start - 1)))
        --start;
    while (end < line.size() && isDigit(line.at(end)))
        ++end;
    const qsizetype markAt = line.size() > 10 && isDigit(line.at(10)) ? 14 : 10;
    static const QRegularExpression mark(QStringLiteral("^R?[CD][A-Z]?$"));
    const QString before = start > markAt ? line.mid(markAt, start - markAt) : QString();
    if (!mark.match(before).hasMatch() || end - start > 15)
        throw EStatementFile(
            QStringLiteral("Chybná částka \"%1\" na řádku %2.").arg(line.mid(markAt, end - markAt)).arg(lineNumber));
    const QString whole = line.mid(start, comma - start), part = line.mid(comma + 1, end - comma - 1);
    const QString number =
        (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + (part.isEmpty() ? QStringLiteral("0") : part);
    return StatementAmount(number, lineNumber);
}

// The entry date MMDD lies within half a year of the value date; its year is the statement's, or the
// one next to it when the two dates straddle a new year.
QDate entryDate(const QString &mmdd, const QDate &valueDate, const QDate &statementDate)
{
    const int year = statementDate.isValid() ? statementDate.year() : valueDate.year();
    const QDate date = StatementDate(mmdd + QString::number(year), QStringLiteral("MMDDYYYY"));
    const QDate near = valueDate.isValid() ? valueDate : statementDate;
    if (!date.isValid() || !near.isValid())
        return date;
    if (date.daysTo(near) > 183)
        return date.addYears(1);
    if (near.daysTo(date) > 183)
        return date.addYears(-1);
    return date;
}

QString transactionCode(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("//"));
    if (at < 0)
        return {};
    const QString code = line.mid(at + 2, 5).remove(QStringLiteral("RC"));
    return code.size() == 3 ? code : QString();
}

// The information text from the ":86:" line at From up to the next line beginning with ":6".
QString informationText(const QStringList &lines, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < lines.size() && !lines.at(end).startsWith(QStringLiteral(":6")))
        ++end;
    const QString first = lines.at(from);
    const QString head = first.mid(4, 4);
    const bool structured = first.size() > 4 && isDigit(first.at(4)) && head != u"REF:" && head != u"REF ";
    QStringList parts;
    for (qsizetype k = from; k < end; ++k) {
        QString part = lines.at(k);
        if (structured) {
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
        } else {
            part = part.trimmed();
        }
        parts << part;
    }
    return parts.join(structured ? QString() : QStringLiteral(" "));
}

} // namespace

TStatementFile ReadMt940Statement(const QStringList &lines, const QString &seriesAccount16, const QString &kodBanky)
{
    TStatementFile file;
    const bool accepted = !lines.isEmpty() && (lines.first().contains(QStringLiteral("{4:")) ||
                                               (lines.size() > 1 && lines.at(1).contains(QStringLiteral("940 N2"))) ||
                                               lines.first().contains(QStringLiteral(":20:")));
    if (!accepted) {
        file.Message = StatementStructureMessage();
        return file;
    }
    QString account, previousNumber;
    qsizetype header = -1; // the row of the current statement
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        if (line.startsWith(QStringLiteral(":25:"))) {
            const qsizetype slash = line.indexOf(u'/');
            QString read = slash < 0 ? line.mid(4, 16) : line.mid(slash + 1, 16);
            while (!read.isEmpty() && read.back().isSpace())
                read.chop(1);
            if (!account.isEmpty() && read != account)
                break; // another account's statements follow: they are not this series'
            account = read;
        } else if (line.startsWith(QStringLiteral(":28:")) || line.startsWith(QStringLiteral(":28C:"))) {
            QString number = line.mid(line.startsWith(QStringLiteral(":28C:")) ? 5 : 4);
            number = ZerosTo(ZerosRemoved(number.left(number.indexOf(u'/'))), 3);
            if (number == previousNumber)
                continue;
            previousNumber = number;
            TStatementRow row;
            row.Hlavicka = true;
            row.BaUcetFirmy = mt940OwnAccount(account, kodBanky);
            row.CisloVypisu = number;
            row.DatumVypisu = statementDate(lines, k);
            header = qsizetype(file.Rows.size());
            file.Rows.push_back(row);
        } else if (line.startsWith(QStringLiteral(":61:")) && header >= 0) {
            TStatementRow row;
            const QDate statementDay = file.Rows.at(size_t(header)).DatumVypisu;
            row.Castka = amountOf(line, int(k) + 1);
            const bool markAt11 = line.size() > 10 && (line.at(10) == u'C' || line.at(10) == u'D');
            row.SmerPlatby = direction(markAt11 ? Columns(line, 11, 12) : Columns(line, 15, 16));
            row.DatumSpl = StatementDate(Columns(line, 5, 10), QStringLiteral("YYMMDD"));
            if (line.size() > 10 && isDigit(line.at(10)))
                row.DatumOdepsani = entryDate(Columns(line, 11, 14), row.DatumSpl, statementDay);
            const QString code = transactionCode(line);
            qsizetype info = -1;
            if (k + 1 < lines.size() && lines.at(k + 1).startsWith(QStringLiteral(":86:")))
                info = k + 1;
            else if (k + 2 < lines.size() && lines.at(k + 2).startsWith(QStringLiteral(":86:")))
                info = k + 2;
            if (info >= 0)
                ReadMt940Information(informationText(lines, info), kodBanky, code, row);
            file.Rows.push_back(row);
        }
    }
    FinishStatementFile(file, seriesAccount16);
    return file;
}
