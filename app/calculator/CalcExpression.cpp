#include "app/calculator/CalcExpression.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace {

class TCalcError : public std::runtime_error
{
public:
    explicit TCalcError(const QString &text)
        : std::runtime_error(text.toStdString())
        , Text(text)
    {}
    QString Text;
};

// Recursive descent: expression = term {(+|-) term}; term = factor {(*|/) factor};
// factor = (+|-) factor | number | "(" expression ")".
class TParser
{
public:
    explicit TParser(const QString &text)
        : m_text(text)
    {}

    double Parse()
    {
        SkipSpaces();
        if (AtEnd())
            throw TCalcError(QStringLiteral("Výraz je prázdný."));
        const double value = Expression();
        SkipSpaces();
        if (!AtEnd())
            throw Unexpected();
        return value;
    }

private:
    double Expression()
    {
        double value = Term();
        for (;;) {
            SkipSpaces();
            if (Take(u'+'))
                value += Term();
            else if (Take(u'-'))
                value -= Term();
            else
                return value;
        }
    }

    double Term()
    {
        double value = Factor();
        for (;;) {
            SkipSpaces();
            if (Take(u'*')) {
                value *= Factor();
            } else if (Take(u'/')) {
                const double divisor = Factor();
                if (divisor == 0)
                    throw TCalcError(QStringLiteral("Dělení nulou."));
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    double Factor()
    {
        SkipSpaces();
        if (AtEnd())
            throw TCalcError(QStringLiteral("Výraz je neúplný."));
        if (Take(u'+'))
            return Factor();
        if (Take(u'-'))
            return -Factor();
        if (Take(u'(')) {
            const double value = Expression();
            SkipSpaces();
            if (!Take(u')'))
                throw TCalcError(AtEnd() ? QStringLiteral("Chybí pravá závorka.") : Unexpected().Text);
            return value;
        }
        return Number();
    }

    double Number()
    {
        const int start = m_pos;
        while (!AtEnd() && m_text[m_pos].isDigit())
            ++m_pos;
        if (!AtEnd() && m_text[m_pos] == u'.') {
            ++m_pos;
            while (!AtEnd() && m_text[m_pos].isDigit())
                ++m_pos;
        }
        const QString digits = m_text.mid(start, m_pos - start);
        if (digits.isEmpty() || digits == QLatin1String(".")) {
            m_pos = start;
            throw Unexpected();
        }
        return digits.toDouble();
    }

    TCalcError Unexpected() const
    {
        return TCalcError(QStringLiteral("Neočekávaný znak \"%1\" na pozici %2.").arg(m_text[m_pos]).arg(m_pos + 1));
    }

    void SkipSpaces()
    {
        while (!AtEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool Take(char16_t c)
    {
        if (AtEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    QString m_text;
    int m_pos = 0;
};

} // namespace

TCalcResult EvaluateExpression(const QString &text)
{
    TCalcResult result;
    try {
        QString plain = text;
        plain.replace(u',', u'.');
        result.Value = TParser(plain).Parse();
        if (!std::isfinite(result.Value))
            throw TCalcError(QStringLiteral("Výsledek je mimo rozsah čísel."));
        result.Ok = true;
    } catch (const TCalcError &e) {
        result.Error = e.Text;
        result.Value = 0;
    }
    return result;
}

QString FormatCalcValue(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', u',');
    return text;
}

double CalcLineValue(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}
