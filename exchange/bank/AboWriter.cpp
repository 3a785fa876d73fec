#include "exchange/bank/PaymentOrderWriters.h"

#include "exchange/bank/BankFileLabels.h"
#include "exchange/bank/BankFileValues.h"
#include "exchange/bank/FixedFields.h"

namespace {

namespace L = BankFileLabel;

QString aboHeader(const THBOrder &order)
{
    const THBAccountSettings &a = order.Account;
    QString line = QStringLiteral("UHL1") + order.Today.toString(QStringLiteral("ddMMyy"));
    const QString name = OneLine(a.ZkrNazev);
    if (order.KodBanky == QLatin1String("3400"))
        return line + FieldLeft(name, 20, L::ZkrNazev()) + QString(28, QLatin1Char('0'));
    if (order.KodBanky == QLatin1String("2400")) {
        // This bank's program wants its own fixed client number, interval and keys, whatever the account says.
        const QString upper = name.toUpper().remove(QLatin1Char('@'));
        return line + FieldLeft(upper, 20, L::ZkrNazev()) + QStringLiteral("1234567890001999111111535353");
    }
    return line + FieldLeft(name, 20, L::ZkrNazev()) + FieldLeft(a.CisloKlienta, 10, L::CisloKlienta()) +
           FieldLeft(a.IntervalOd, 3, L::IntervalOd()) + FieldLeft(a.IntervalDo, 3, L::IntervalDo()) +
           FieldLeft(a.PevnaCastKlice, 6, L::PevnaCastKlice()) + QString(6, QLatin1Char(' '));
}

QString aboFileNumber(const THBAskNumber &ask)
{
    const THBAskedNumber asked = ask(QStringLiteral("Číslo účetního souboru (pořadí příkazu k úhradě v rámci dne)"), 1);
    if (!asked.Ok)
        return QStringLiteral("001");
    if (asked.Value < 0)
        throw EBankFileField(QStringLiteral("%1 nesmí být záporné").arg(L::CisloSouboru()));
    return FieldZeros(QString::number(asked.Value), 3, L::CisloSouboru());
}

QString aboAccountingFile(const THBOrder &order, const THBAskNumber &ask)
{
    const QString bank = FieldLeft(order.KodBanky, 4, L::OwnBank());
    const QString line = order.Inkaso ? QStringLiteral("1 1502 ") : QStringLiteral("1 1501 ");
    const QString &code = order.KodBanky;
    const auto branch = [&] { return FieldLeft(order.Account.CisloPobocky, 3, L::CisloPobocky()); };
    if (code == QLatin1String("3400") || code == QLatin1String("0300"))
        return line + QStringLiteral("000000 ") + bank;
    if (code == QLatin1String("2400"))
        return line + QStringLiteral("111111 ") + bank;
    if (code == QLatin1String("0100"))
        return line + aboFileNumber(ask) + branch() + QLatin1Char(' ') + bank;
    return line + FieldLeft(order.Account.IntervalOd, 3, L::IntervalOd()) + branch() + QLatin1Char(' ') + bank;
}

QString aboItem(const THBOrder &order, const THBItem &item)
{
    const QString head = NormalAccount(item.BaUcet, L::Account()) + QLatin1Char(' ') + Hellers(item.Castka) +
                         QLatin1Char(' ') + FieldAtMost(item.VarSym, 10, L::VarSym()) + QLatin1Char(' ') +
                         FieldLeft(item.KodBanky, 4, L::Bank());
    const QString specSym = FieldAtMost(item.SpecSym, 10, L::SpecSym());
    QString line;
    if (order.KodBanky == QLatin1String("3400")) {
        line = head + FieldLeft(item.KonSym, 4, L::KonSym()) + QLatin1Char(' ') +
               (specSym.isEmpty() ? QStringLiteral("0") : specSym);
    } else {
        line = head + FieldZeros(item.KonSym, 4, L::KonSym()) + QLatin1Char(' ') + specSym;
        if (order.KodBanky != QLatin1String("0800"))
            line += QLatin1Char(' ') +
                    (item.Zprava.isEmpty() ? QString() : QStringLiteral("AV: ") + CleanMessage(item.Zprava));
    }
    // Spaces and control characters at both ends go; none may stay inside a record.
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && line.at(end - 1).unicode() <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

} // namespace

QByteArray WriteAboFile(const THBOrder &order, const THBAskNumber &ask)
{
    QStringList records;
    records << aboHeader(order) << aboAccountingFile(order, ask);
    records << QStringLiteral("2 ") + NormalAccount(order.BaUcet, L::OwnAccount()) + QLatin1Char(' ') +
                   Hellers(order.Celkem) + QLatin1Char(' ') + order.DatumSpl.toString(QStringLiteral("ddMMyy"));
    int number = 0;
    for (const THBItem &item : order.Items) {
        ++number;
        try {
            records << aboItem(order, item);
        } catch (...) {
            RethrowForItem(number);
        }
    }
    records << QStringLiteral("3 +") << QStringLiteral("5 +");
    return BankFileBytes(records);
}
