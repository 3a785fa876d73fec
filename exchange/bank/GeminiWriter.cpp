/*
 * Builds one GEMINI line per item of a payment or collection order, with no header or trailer
 * line, and hands the lines to BankFileBytes.
 */
#include "exchange/bank/PaymentOrderWriters.h"

#include "exchange/bank/BankFileLabels.h"
#include "exchange/bank/BankFileValues.h"
#include "exchange/bank/FixedFields.h"

QByteArray WriteGeminiFile(const THBOrder &order)
{
    namespace L = BankFileLabel;
    const TSplitAccount own = SplitAccount(order.BaUcet);
    QStringList records;
    int number = 0;
    for (const THBItem &item : order.Items) {
        // Raised before the try, so a failure is reported with the item's position counted from 1.
        ++number;
        try {
            const TSplitAccount partner = SplitAccount(item.BaUcet);
            // The fields up to the partner's account fill 111 columns, so the message starts in
            // column 112 and, being last, needs no padding. A collection changes the type to 32
            // but keeps the own account before the partner's.
            records << FieldZeros(QString::number(number), 6, L::ItemNumber()) +
                           (order.Inkaso ? QStringLiteral("32") : QStringLiteral("11")) +
                           order.Today.toString(QStringLiteral("yyMMdd")) + FieldLeft(order.KodBanky, 4, L::OwnBank()) +
                           QStringLiteral("   ") + FieldLeft(item.KodBanky, 4, L::Bank()) + QStringLiteral("   ") +
                           FieldZeros(Hellers(item.Castka), 15, L::Amount()) +
                           order.DatumSpl.toString(QStringLiteral("yyMMdd")) +
                           FieldZeros(item.KonSym, 10, L::KonSym()) + FieldZeros(item.VarSym, 10, L::VarSym()) +
                           FieldZeros(item.SpecSym, 10, L::SpecSym()) + FieldZeros(own.Prefix, 6, L::OwnAccount()) +
                           FieldZeros(own.Number, 10, L::OwnAccount()) + FieldZeros(partner.Prefix, 6, L::Account()) +
                           FieldZeros(partner.Number, 10, L::Account()) + OneLine(item.Zprava);
        } catch (...) {
            RethrowForItem(number);
        }
    }
    return BankFileBytes(records);
}
