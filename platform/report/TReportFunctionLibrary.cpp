/*
 * Keeps the table of functions that report expressions call by name, and fills it with the
 * engine's own set. An upper-case index maps a name to a position in a vector, so lookups ignore
 * case while listing follows the order of registration. The constructor registers the own
 * functions before a caller can reach the library, so later registrations can't take their names.
 * Bodies check the count and kind of their arguments themselves and report a mismatch as an error
 * value.
 */
#include "platform/report/TReportFunctionLibrary.h"

#include "platform/report/ReportFormat.h"

#include <QDateTime>

#include <cmath>

namespace {
const QString engineVendor = QStringLiteral("Tovrel");

using Args = std::vector<TReportValue>;

bool isText(const TReportValue &v)
{
    return v.Kind == TValueKind::Text;
}

// Shared check for functions of one text: a wrong count or a non-text value gives an error value
// and f isn't called. A number is not turned into text here, so UPPER(5) is an error.
TReportValue textFunction(const Args &a, QString (*f)(const QString &))
{
    if (a.size() != 1 || !isText(a[0]))
        return TReportValue::error();
    return TReportValue::text(f(a[0].Text));
}

TReportValue numberFunction(const Args &a, double (*f)(double))
{
    if (a.size() != 1 || !a[0].isNumber())
        return TReportValue::error();
    return TReportValue::number(f(a[0].toNumber()));
}
} // namespace

TReportFunctionLibrary &TReportFunctionLibrary::Global()
{
    static TReportFunctionLibrary library;
    return library;
}

TReportFunctionLibrary::TReportFunctionLibrary()
{
    registerOwnFunctions();
}

bool TReportFunctionLibrary::RegisterFunction(TReportFunctionEntry entry)
{
    const QString key = entry.Name.toUpper();
    if (key.isEmpty() || m_index.count(key))
        return false;
    // The size before push_back is the position the new entry will get. Positions stay right when
    // the vector grows and moves its entries, as pointers would not; both containers must change
    // together.
    m_index.emplace(key, m_entries.size());
    m_entries.push_back(std::move(entry));
    return true;
}

// Gives nullptr for an unknown name. The pointer leads into the vector, so a later
// RegisterFunction may leave it dangling; don't keep it across registrations.
const TReportFunctionEntry *TReportFunctionLibrary::Find(const QString &name) const
{
    const auto it = m_index.find(name.toUpper());
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

std::vector<const TReportFunctionEntry *> TReportFunctionLibrary::Entries() const
{
    std::vector<const TReportFunctionEntry *> result;
    for (const auto &e : m_entries)
        result.push_back(&e);
    return result;
}

void TReportFunctionLibrary::registerOwnFunctions()
{
    auto own = [this](const char *name, const char *description, const char *types, TLambdaFunction::Body body) {
        TReportFunctionEntry e{QString::fromLatin1(name), QString::fromUtf8(description), engineVendor,
                               QString::fromLatin1(types), nullptr};
        // A null body leaves Factory empty, so test Factory before calling it. Otherwise every
        // call of Factory makes a new element with its own copy of the body.
        if (body)
            e.Factory = [body] { return std::make_unique<TLambdaFunction>(body); };
        RegisterFunction(std::move(e));
    };
    // Forms the expression compiler handles itself (conditions, totals, page numbers).
    own("IF", "IF(<podmínka>, <X>, <Y>)|X, když podmínka platí, jinak Y", "5BVV", nullptr);
    own("SUM", "SUM(<X>)|Součet hodnot", "3N", nullptr);
    own("COUNT", "COUNT|Počet záznamů", "3", nullptr);
    own("AVG", "AVG(<X>)|Průměr hodnot", "3N", nullptr);
    own("MIN", "MIN(<X>)|Nejmenší hodnota", "3N", nullptr);
    own("MAX", "MAX(<X>)|Největší hodnota", "3N", nullptr);
    own("PAGENUMBER", "PAGENUMBER|Číslo strany", "6", nullptr);
    own("PAGECOUNT", "PAGECOUNT|Počet stran", "6", nullptr);

    own("STR", "STR(<X>)|Číslo jako text", "7N", [](const Args &a) {
        if (a.size() != 1 || !a[0].isNumber())
            return TReportValue::error();
        return TReportValue::text(a[0].toText());
    });
    own("UPPER", "UPPER(<S>)|Velká písmena", "7S",
        [](const Args &a) { return textFunction(a, [](const QString &s) -> QString { return s.toUpper(); }); });
    own("LOWER", "LOWER(<S>)|Malá písmena", "7S",
        [](const Args &a) { return textFunction(a, [](const QString &s) -> QString { return s.toLower(); }); });
    // PRETTY lowers everything after the first character, not word by word: "nOVÁ PRAHA" becomes
    // "Nová praha".
    own("PRETTY", "PRETTY(<S>)|První písmeno velké, ostatní malá", "7S", [](const Args &a) {
        return textFunction(a, [](const QString &s) -> QString { return s.left(1).toUpper() + s.mid(1).toLower(); });
    });
    own("TRIM", "TRIM(<S>)|Text bez mezer na okrajích", "7S",
        [](const Args &a) { return textFunction(a, [](const QString &s) -> QString { return s.trimmed(); }); });
    own("COPY", "COPY(<S>, <od>, <počet>)|Část textu", "7SNN", [](const Args &a) {
        if (a.size() != 3 || !isText(a[0]) || !a[1].isNumber() || !a[2].isNumber())
            return TReportValue::error();
        // Positions count from 1 but QString::mid counts from 0: COPY("Report", 3, 2) calls mid(2,
        // 2) and gives "po". A start below 1 counts as 1 without shortening the count, and a
        // negative count becomes 0 because mid takes -1 as "up to the end".
        const int from = std::max(1, int(a[1].toNumber()));
        return TReportValue::text(a[0].Text.mid(from - 1, std::max(0, int(a[2].toNumber()))));
    });
    own("LENGTH", "LENGTH(<S>)|Délka textu", "7S", [](const Args &a) {
        if (a.size() != 1 || !isText(a[0]))
            return TReportValue::error();
        return TReportValue::integer(qint32(a[0].Text.size()));
    });
    // INT cuts towards zero and FRAC keeps the sign, so the two add up to X: -2.5 gives -2 and
    // -0.5.
    own("INT", "INT(<X>)|Celá část čísla", "2N",
        [](const Args &a) { return numberFunction(a, [](double x) { return std::trunc(x); }); });
    own("FRAC", "FRAC(<X>)|Desetinná část čísla", "2N",
        [](const Args &a) { return numberFunction(a, [](double x) { return x - std::trunc(x); }); });
    own("ABS", "ABS(<X>)|Absolutní hodnota", "2N",
        [](const Args &a) { return numberFunction(a, [](double x) { return std::fabs(x); }); });
    own("SQRT", "SQRT(<X>)|Druhá odmocnina", "2N", [](const Args &a) {
        // Tested beforehand because the square root of a negative number would be NaN, not an
        // error value.
        if (a.size() != 1 || !a[0].isNumber() || a[0].toNumber() < 0)
            return TReportValue::error();
        return TReportValue::number(std::sqrt(a[0].toNumber()));
    });
    own("ROUND", "ROUND(<X>, <míst>)|Zaokrouhlení na daný počet desetinných míst", "2NN", [](const Args &a) {
        if (a.size() != 2 || !a[0].isNumber() || !a[1].isNumber())
            return TReportValue::error();
        // Halves round away from zero. A negative number of places rounds to tens or hundreds:
        // ROUND(1234, -2) has scale 0.01, 12.34 rounds to 12 and the result is 1200.
        const double scale = std::pow(10.0, int(a[1].toNumber()));
        return TReportValue::number(std::round(a[0].toNumber() * scale) / scale);
    });
    own("FORMATNUMERIC", "FORMATNUMERIC(<maska>, <X>)|Číslo podle masky", "7SN", [](const Args &a) {
        if (a.size() != 2 || !isText(a[0]) || !a[1].isNumber())
            return TReportValue::error();
        return TReportValue::text(ReportFormat::FormatNumber(a[1].toNumber(), a[0].Text));
    });
    own("FORMATDATETIME", "FORMATDATETIME(<maska>, <datum>)|Datum podle masky", "1SD", [](const Args &a) {
        if (a.size() != 2 || !isText(a[0]) || !isText(a[1]))
            return TReportValue::error();
        // Dates travel through expressions as text, so the argument is checked with isText and
        // parsed here. The time is set to midnight below, as the text supplies only a date.
        const QDate d = ReportFormat::ParseDateText(a[1].Text);
        if (!d.isValid())
            return TReportValue::error();
        return TReportValue::text(ReportFormat::FormatDateTime(QDateTime(d, QTime(0, 0)), a[0].Text));
    });
    own("DATE", "DATE|Dnešní datum", "1", [](const Args &a) {
        if (!a.empty())
            return TReportValue::error();
        return TReportValue::text(ReportFormat::DateText(QDate::currentDate()));
    });
    own("TIME", "TIME|Čas", "1", [](const Args &a) {
        if (!a.empty())
            return TReportValue::error();
        return TReportValue::text(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
    });
    // The designer's printing date; it comes before the program's functions, whose PrintDate it shadows.
    own("PRINTDATE", "PRINTDATE|Datum tisku", "1", [](const Args &a) {
        if (!a.empty())
            return TReportValue::error();
        return TReportValue::text(ReportFormat::DateText(QDate::currentDate()));
    });
    own("YEAR", "YEAR(<datum>)|Rok data", "1D", [](const Args &a) {
        // A wrong count or a non-text argument becomes an invalid QDate, so the next line covers
        // it together with text that doesn't parse.
        const QDate d = a.size() == 1 && isText(a[0]) ? ReportFormat::ParseDateText(a[0].Text) : QDate();
        return d.isValid() ? TReportValue::integer(d.year()) : TReportValue::error();
    });
    own("MONTH", "MONTH(<datum>)|Měsíc data", "1D", [](const Args &a) {
        const QDate d = a.size() == 1 && isText(a[0]) ? ReportFormat::ParseDateText(a[0].Text) : QDate();
        return d.isValid() ? TReportValue::integer(d.month()) : TReportValue::error();
    });
}
