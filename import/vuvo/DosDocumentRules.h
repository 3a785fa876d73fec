#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;
class TVuvoData;

// What the converters of the old DOS generation's documents share: the wizard's options, the old
// designation turned into a series and number of the company, and the payment symbols the old programs
// kept inside one text. The accounting files themselves come in the order AccountingTovrelDosFiles gives.

// The options word the wizard hands to every converter.
struct TDosImportOptions
{
    bool OnlyUnpaid = false;  // low byte: only receivables and payables not fully paid, and no journal
    bool RemoveSlash = false; // high byte: every "/" taken out of document designations
    static TDosImportOptions FromWord(quint16 word);
};

// The company's document series with their agendas, read once per file in the table's order. The agenda
// of a series is that of its first equal code (case-sensitive); a missing series has none.
class TDosSeriesList
{
public:
    TDosSeriesList() = default;
    TDosSeriesList(QStringList series, QStringList agendas);
    static TDosSeriesList Read(TDatabase &company);

    const QStringList &Series() const { return m_series; }
    bool Contains(const QString &rada) const { return m_series.contains(rada); }
    QString Agenda(const QString &rada) const;

private:
    QStringList m_series;
    QStringList m_agendas;
};

// An old designation as the company keeps it.
struct TDosDesignation
{
    QString Rada, Cislo;
    QString Doklad;     // series + number
    bool Known = false; // the series is the company's (an empty designation counts as known)
};

// Turns the old designations of one file into series and numbers: trimmed, without "/" when the options
// say so, split by the longest series of the company that begins it, the number padded with zeros to four
// characters. A designation a target already holds gets the number + "-" + a suffix; the suffix runs
// through the file, b, c, … (IncNumberText from "a" before each use).
class TDosDesignations
{
public:
    TDosDesignations(TDosSeriesList series, bool removeSlash);

    // The designation as it is looked up: trimmed, and without "/" when the options say so.
    QString Clean(const QString &old) const;
    // Split and padded (PadNumber false: the number as split), no duplicate test.
    TDosDesignation Split(const QString &old, bool padNumber = true) const;
    // Split, padded and, when Taken answers true for the series and padded number, made unique with the
    // file's next suffix. PadNumber false keeps the number as split unless it needs the suffix.
    TDosDesignation Convert(const QString &old,
                            const std::function<bool(const QString &rada, const QString &cislo)> &taken,
                            bool padNumber = true);

    const TDosSeriesList &SeriesList() const { return m_series; }

private:
    TDosSeriesList m_series;
    bool m_removeSlash = false;
    QString m_suffix = QStringLiteral("a");
};

// The protocol line of a record whose series the company does not have.
QString DosMissingSeriesMessage(const QString &oldDoklad);

// The prefixes of the variable and constant symbols, from "PREFIXES.INI" in the utilities folder, and of the
// further reference the sibling product writes into its designations.
struct TSymbolPrefixes
{
    QString VarSym = QStringLiteral("v");
    QString KonSym = QStringLiteral("k");
    QString Reference = QStringLiteral("j");
    static TSymbolPrefixes Read(const QString &utilsFolder);
};

struct TPaymentSymbols
{
    QString VarSym, KonSym;
};

// The two symbols of an old text: empty for an empty text; a text of digits (and "/") is the variable
// symbol without its slashes; otherwise, without its slashes (and its trailing blanks when
// DropTrailingBlanks), the variable symbol is cut out after its prefix, then the constant symbol from
// what is left (ExtractPrefixedValue).
TPaymentSymbols SplitPaymentSymbols(const QString &symboly, const TSymbolPrefixes &prefixes,
                                    bool dropTrailingBlanks = false);

// A text field of the old record without its trailing blanks, and a day of the old files (none when it is
// not positive).
QString DosOldText(const TVuvoData &reader, const char *name);
QDate DosOldDate(double days);
