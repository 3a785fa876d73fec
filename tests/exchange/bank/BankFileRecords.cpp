/*
 * Builds single records of fixed-width bank files for the tests. Abo074 and Abo075 list columns
 * and texts, and FixedRecord lays them over a line of blanks.
 */
#include "BankFileRecords.h"

QString FixedRecord(std::initializer_list<std::pair<int, QString>> parts, int length)
{
    QString line(length, u' ');
    for (const auto &[column, text] : parts) {
        // Columns count from 1 and string positions from 0. A three-digit number at column 106
        // fills positions 105 to 107, right before the date at 109. A text reaching past the end
        // lengthens the line instead of being cut.
        if (line.size() < column - 1 + text.size())
            line.resize(column - 1 + text.size(), u' ');
        // Parts are written in the given order, so a text too long for its field is overwritten by
        // the next one.
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

QString Abo074(const QString &account16, const QString &number, const QString &ddmmyy)
{
    return FixedRecord({{1, QStringLiteral("074")},
                        {4, account16},
                        {20, QStringLiteral("FIRMA S.R.O.")},
                        {106, number},
                        {109, ddmmyy}},
                       128);
}

QString Abo075(const QString &own16, const QString &partner16, const QString &hellers, const QString &code,
               const QString &vs, const QString &bank, const QString &ks, const QString &ss, const QString &text,
               const QString &due)
{
    return FixedRecord({{1, QStringLiteral("075")},
                        {4, own16},
                        {20, partner16},
                        {49, hellers},
                        {61, code},
                        {62, vs},
                        {72, QStringLiteral("00")},
                        {74, bank},
                        {78, ks},
                        {82, ss},
                        {98, text},
                        {123, due}},
                       128);
}
