/*
 * Writes an order as an MBEST file: an "HI" record, an "01" record per item and a "TI" record with
 * the count and the sum. The items add to both as they are written, so the trailer has to come
 * last. Every record passes through mbestRecord before it enters the list.
 */
#include "exchange/bank/PaymentOrderWriters.h"

#include "exchange/bank/BankFileLabels.h"
#include "exchange/bank/BankFileValues.h"
#include "exchange/bank/FixedFields.h"
#include "platform/sys/Exception.h"

namespace {

namespace L = BankFileLabel;

constexpr int kMbestRecord = 351;

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A check on the whole record, since the width check of a single field cannot notice a field that
// is missing.
QString mbestRecord(const QString &record)
{
    if (record.size() != kMbestRecord)
        throw Exception(
            QStringLiteral("Záznam souboru MBEST má %1 znaků místo %2.").arg(record.size()).arg(kMbestRecord));
    return record;
}

} // namespace

QByteArray WriteMbestFile(const THBOrder &order, const THBAskNumber &ask)
{
    // The answer is forced into 1 to 99, as it becomes the thousands of the item numbers, which
    // have 5 digits.
    const int dayOrder = std::clamp(ask(QStringLiteral("Pořadí příkazu k úhradě v rámci dne (1..99)"), 1).Value, 1, 99);
    const THBAccountSettings &a = order.Account;
    const QString station = FieldZeros(a.CisloStanice, 6, L::CisloStanice());
    const QString today6 = order.Today.toString(QStringLiteral("yyMMdd"));

    QStringList records;
    records << mbestRecord(QStringLiteral("HI000") + station + today6 + spaces(30) +
                           FieldLeft(a.CisloKlienta, 10, L::CisloKlienta()) +
                           FieldLeft(OneLine(a.IdentPorizovatele), 20, L::IdentPorizovatele()) + spaces(274));

    const QString today8 = order.Today.toString(QStringLiteral("yyyyMMdd"));
    const QString due8 = order.DatumSpl.toString(QStringLiteral("yyyyMMdd"));
    const QString ownBank = FieldRight(order.KodBanky, 4, L::OwnBank());
    // Built outside the loop's try, so a wrong own account is not blamed on an item.
    const QString ownAccount = Account16(order.BaUcet, L::OwnAccount());
    qint64 sum = 0;
    int number = 0;
    for (const THBItem &item : order.Items) {
        ++number;
        try {
            const QString hellers = Hellers(item.Castka);
            // Adds up the hellers as written in the records, so the total agrees with them to the
            // last heller.
            sum += hellers.toLongLong();
            const QString varSym = FieldZeros(item.VarSym, 10, L::VarSym());
            const QString specSym = FieldZeros(item.SpecSym, 10, L::SpecSym());
            // Day order 3 and item 7 give (3 - 1) * 1000 + 7 = 2007, written "02007". The symbols
            // stand twice, after the own account and after the partner's; the fields end at column
            // 312 and 39 blanks make 351.
            records << mbestRecord(
                QStringLiteral("01") + FieldZeros(QString::number((dayOrder - 1) * 1000 + number), 5, L::ItemNumber()) +
                today8 + due8 + QStringLiteral("CZK") + FieldZeros(hellers, 15, L::Amount()) +
                (order.Inkaso ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("0000") +
                FieldZeros(item.KonSym, 10, L::KonSym()) + FieldLeft(CleanMessage(item.Zprava), 140, L::Zprava()) +
                QStringLiteral("000") + ownBank + ownAccount + varSym + specSym +
                FieldRight(OneLine(item.Poznamka), 30, L::Poznamka()) + QStringLiteral("000") +
                FieldRight(item.KodBanky, 4, L::Bank()) + Account16(item.BaUcet, L::Account()) + varSym + specSym +
                spaces(39));
        } catch (...) {
            RethrowForItem(number);
        }
    }
    records << mbestRecord(QStringLiteral("TI000") + station + today6 +
                           FieldZeros(QString::number(number), 6, L::ItemCount()) +
                           FieldZeros(QString::number(sum), 18, L::Total()) + spaces(310));
    return BankFileBytes(records);
}
