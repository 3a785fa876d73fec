/*
 * Turns values of the old DOS records into what the company's tables use: options, series and
 * numbers, payment symbols, trimmed texts and dates. A TDosSeriesList is read from LDOKLADY and
 * handed to TDosDesignations, whose Convert goes through Split and Clean and then asks the caller
 * whether the result is already taken. The duplicate suffix lives in the TDosDesignations object,
 * so one object has to serve a whole file for its suffixes to keep advancing. The remaining
 * functions keep no state between calls.
 */
#include "import/vuvo/DosDocumentRules.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoConverterFrame.h"
#include "import/vuvo/VuvoData.h"
#include "ledger/DoklCislo.h"

#include "lib/util/DateRoutines.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FileNames.h"
#include "lib/util/NumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <cmath>
#include <utility>

TDosImportOptions TDosImportOptions::FromWord(quint16 word)
{
    // Any set bit in a byte turns its option on: 0x0100 gives OnlyUnpaid false and RemoveSlash
    // true.
    return {(word & 0x00FF) != 0, (word & 0xFF00) != 0};
}

TDosSeriesList::TDosSeriesList(QStringList series, QStringList agendas)
    : m_series(std::move(series))
    , m_agendas(std::move(agendas))
{}

TDosSeriesList TDosSeriesList::Read(TDatabase &company)
{
    TQuery q(&company);
    q.SetSQL(QStringLiteral("SELECT Rada, Agenda FROM LDOKLADY ORDER BY Rada"));
    q.Open();
    QStringList series, agendas;
    // Both lists grow by one entry per row, so the same index in each means the same series;
    // Agenda relies on that.
    for (; !q.Eof(); q.Next()) {
        series << q.FieldByName(QStringLiteral("Rada"))->AsString();
        agendas << q.FieldByName(QStringLiteral("Agenda"))->AsString();
    }
    q.Close();
    return {series, agendas};
}

QString TDosSeriesList::Agenda(const QString &rada) const
{
    const qsizetype i = m_series.indexOf(rada);
    return i < 0 ? QString() : m_agendas.value(i);
}

TDosDesignations::TDosDesignations(TDosSeriesList series, bool removeSlash)
    : m_series(std::move(series))
    , m_removeSlash(removeSlash)
{}

QString TDosDesignations::Clean(const QString &old) const
{
    QString text = old.trimmed();
    if (m_removeSlash)
        text.remove(u'/');
    return text;
}

TDosDesignation TDosDesignations::Split(const QString &old, bool padNumber) const
{
    TDosDesignation d;
    d.Known = SplitDokladBySeries(Clean(old), m_series.Series(), d.Rada, d.Cislo);
    if (padNumber)
        d.Cislo = PadZeros4(d.Cislo);
    d.Doklad = d.Rada + d.Cislo;
    return d;
}

TDosDesignation TDosDesignations::Convert(const QString &old,
                                          const std::function<bool(const QString &, const QString &)> &taken,
                                          bool padNumber)
{
    TDosDesignation d = Split(old, padNumber);
    // An empty function skips the test. With padNumber false the question is asked with the
    // unpadded number, and padding happens only when a suffix is added: "12" that is taken first
    // becomes "0012-b", the next taken "15" becomes "0015-c".
    if (taken && taken(d.Rada, d.Cislo)) {
        m_suffix = IncNumberText(m_suffix);
        d.Cislo = PadZeros4(d.Cislo) + u'-' + m_suffix;
        d.Doklad = d.Rada + d.Cislo;
    }
    return d;
}

QString DosMissingSeriesMessage(const QString &oldDoklad)
{
    return QStringLiteral("Doklad %1 nemá v dokladových řadách odpovídající řadu.").arg(oldDoklad);
}

TSymbolPrefixes TSymbolPrefixes::Read(const QString &utilsFolder)
{
    TSymbolPrefixes p;
    ReadSymbolPrefixes(utilsFolder, p.VarSym, p.KonSym);
    const QString reference = TExIniFile(AddBackslash(utilsFolder) + QStringLiteral("PREFIXES.INI"))
                                  .ReadString(QStringLiteral("PREFIXES"), QStringLiteral("PrefJD"), QString());
    // A missing or empty entry leaves the default "j" in place.
    if (!reference.isEmpty())
        p.Reference = reference;
    return p;
}

TPaymentSymbols SplitPaymentSymbols(const QString &symboly, const TSymbolPrefixes &prefixes, bool dropTrailingBlanks)
{
    TPaymentSymbols s;
    if (symboly.trimmed().isEmpty())
        return s;
    QString text = symboly;
    if (dropTrailingBlanks)
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
    text.remove(u'/');
    // a number alone is the variable symbol, also when the old program wrote it with slashes
    if (IsAllDigits(text.trimmed())) {
        // "123/456" arrives here as "123456" and needs no prefix; KonSym stays empty.
        s.VarSym = text.trimmed();
        return s;
    }
    ExtractPrefixedValue(prefixes.VarSym, text, s.VarSym);
    ExtractPrefixedValue(prefixes.KonSym, text, s.KonSym);
    return s;
}

QString DosOldText(const TVuvoData &reader, const char *name)
{
    // Only the end is trimmed; leading blanks are part of the returned text.
    QString text = VuvoSourceField(reader, QString::fromUtf8(name)).AsString();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QDate DosOldDate(double days)
{
    // The fraction of the day is cut off, so 36526.75 gives the date of day 36526.
    return days > 0 ? FromDaySerial(static_cast<qint64>(std::trunc(days))) : QDate();
}
