#include "exchange/bank/PaymentOrderWriters.h"

#include "exchange/bank/BankFileLabels.h"
#include "exchange/bank/BankFileValues.h"
#include "exchange/bank/FixedFields.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/Rounding.h"

namespace {

namespace L = BankFileLabel;

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString twoDecimals(double amount)
{
    return QString::number(double(RoundEx(-2, static_cast<long double>(amount))), 'f', 2);
}

// The bank takes only capital letters without accents, digits, the blank and ( ) + - . / : ?.
QString citibankMessage(const QString &text)
{
    const QString upper = RemoveDiacritics(text).toUpper();
    QString result;
    for (const QChar ch : upper) {
        const char16_t u = ch.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || QStringView(u" ()+-./:?").contains(ch))
            result += ch;
    }
    return result;
}

// A value between quotes may hold no quotation mark.
QString citibankText(const QString &value, int width, const QString &label)
{
    if (value.contains(QLatin1Char('"')))
        throw EBankFileField(QStringLiteral("%1 „%2“ nesmí obsahovat uvozovky").arg(label, value));
    return FieldAtMost(value, width, label);
}

} // namespace

QByteArray WriteCitibankFile(const THBOrder &order)
{
    const QString ownNumber = Account16(order.BaUcet, L::OwnAccount()).right(10);
    const QString due = order.DatumSpl.toString(QStringLiteral("ddMMyyyy"));
    QStringList records;
    long double sum = 0;
    int number = 0;
    for (const THBItem &item : order.Items) {
        ++number;
        try {
            const QString normal = NormalAccount(item.BaUcet, L::Account());
            records << QStringList{order.Inkaso ? QStringLiteral("2") : QStringLiteral("1"),
                                   quoted(FieldZeros(QString::number(number), 3, L::ItemNumber())),
                                   quoted(ownNumber),
                                   quoted(QString()),
                                   quoted(due),
                                   twoDecimals(item.Castka),
                                   quoted(WithoutLeadingZeros(normal.left(6))),
                                   quoted(WithoutLeadingZeros(normal.mid(7))),
                                   quoted(citibankText(item.KodBanky, 4, L::Bank())),
                                   quoted(citibankText(item.KonSym, 4, L::KonSym())),
                                   quoted(citibankText(item.VarSym, 10, L::VarSym())),
                                   quoted(citibankText(item.SpecSym, 10, L::SpecSym())),
                                   quoted(citibankMessage(item.Zprava))}
                           .join(QLatin1Char(','));
            sum += RoundEx(-2, static_cast<long double>(item.Castka));
        } catch (...) {
            RethrowForItem(number);
        }
    }
    records << QStringLiteral("9,") + quoted(FieldZeros(QString::number(number + 1), 3, L::ItemCount())) +
                   QLatin1Char(',') + twoDecimals(double(sum));
    return BankFileBytes(records);
}
