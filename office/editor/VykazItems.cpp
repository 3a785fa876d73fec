/*
 * Gives tax form items the figures and texts of a financial statement, deciding from the shape of
 * each input item's name which rows to read. VykazItemValues takes the input items in their order,
 * reads rows through rowValues and offers each result to a collector. The collector keeps only
 * items the form has and values that are not empty, in the order they were given.
 */
#include "office/editor/VykazItems.h"

#include "ledger/statements/Vykaz.h"

namespace {

struct TRowValues
{
    bool Found = false;
    TStatementValue Value;
    TStatementValue Previous;
};

TRowValues rowValues(const TVykaz &vykaz, const QString &row)
{
    TRowValues values;
    values.Found = vykaz.GetRadekHodnoty(row, values.Value, values.Previous);
    return values;
}

class TVykazItemCollector
{
public:
    explicit TVykazItemCollector(const QSet<QString> &items)
        : m_items(items)
    {
    }

    void Give(const QString &item, const TStatementValue &value)
    {
        if (m_items.contains(item) && !value.IsEmpty())
            m_values.append({item, value});
    }
    QList<TVykazItemValue> Values() const { return m_values; }

private:
    // Held by reference, so the set must outlive the collector; both live within one call of
    // VykazItemValues.
    const QSet<QString> &m_items;
    QList<TVykazItemValue> m_values;
};

} // namespace

QList<TVykazItemValue> VykazItemValues(const TVykaz &vykaz, const QStringList &inputItems, const QSet<QString> &items)
{
    TVykazItemCollector out(items);
    for (const QString &name : inputItems) {
        // The length test has to come first, because the second character is read below.
        if (name.size() < 2 || !name.startsWith(QLatin1Char('R')))
            continue;
        const QChar second = name.at(1);
        const QChar last = name.back();
        // The row name without its last letter: "R12s" and "R12T" both read row "R12".
        const QString row = name.chopped(1);
        if (second.isDigit() && last.isDigit()) {
            if (const TRowValues r = rowValues(vykaz, name); r.Found)
                out.Give(name, r.Value);
        } else if (second.isDigit() && last == QLatin1Char('s')) {
            if (const TRowValues r = rowValues(vykaz, row); r.Found) {
                out.Give(name, r.Value);
                out.Give(row + QLatin1Char('m'), r.Previous);
            }
        } else if (second.isDigit() && last == QLatin1Char('T')) {
            QString label;
            QString text;
            if (vykaz.GetRadekTexty(row, label, text)) {
                out.Give(row + QLatin1Char('Z'), TStatementValue::String(label));
                out.Give(row + QLatin1Char('T'), TStatementValue::String(text));
            }
        } else if (second == QLatin1Char('B')) {
            const QString tail = name.mid(2);
            const TRowValues brutto = rowValues(vykaz, name);
            // The correction row shares the tail: "RB12" pairs with "RK12". The two previous
            // values are added, not subtracted, so 1000 and -200 give "RM12" 800.
            const TRowValues correction = rowValues(vykaz, QStringLiteral("RK") + tail);
            if (brutto.Found)
                out.Give(name, brutto.Value);
            if (correction.Found)
                out.Give(QStringLiteral("RK") + tail, correction.Value);
            // the previous net figure: both previous values are needed for it
            if (brutto.Found && correction.Found && !brutto.Previous.IsEmpty() && !correction.Previous.IsEmpty())
                out.Give(QStringLiteral("RM") + tail,
                         TStatementValue::Real(brutto.Previous.ToReal() + correction.Previous.ToReal()));
        }
    }
    return out.Values();
}
