#pragma once

#include <QString>

struct TStatementRow;

// The information field (":86:") of an MT940 movement: its subfields and the bank-specific reading
// into the movement's symbols, partner account and message.

// The value of a subfield such as "?20": the text after the tag up to the next "?"; "." or "-" alone
// count as empty.
QString GetMt940Subfield(const QString &text, const QString &tag);
// The run of digits at the end of a value (its first character never counts), leading zeros removed and
// filled with zeros to Width (0: no fill); empty when the value does not end with a digit.
QString GetTrailingNumber(const QString &value, int width);
// The check digit making seven or more digits pass the weighted test of Czech account numbers; empty
// when no digit can (the weighted sum leaves remainder 1); "0" for a text that is not all digits.
QString Mod11CheckDigit(const QString &digits);

// Reads the joined information text into the movement by the bank of the series' own account;
// TransactionCode is the three-character code of the ":61:" line (bank 6200).
void ReadMt940Information(const QString &text, const QString &kodBanky, const QString &transactionCode,
                          TStatementRow &row);
