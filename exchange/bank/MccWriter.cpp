/*
 * Writes an order in the MCC format, where each item is a group of lines opened by "HD:" and two
 * closing lines carry the totals. mccSide prepares the account and name of a party, and Inkaso
 * decides which party is debited and which credited. The own side is prepared once before the
 * loop, the partner's anew for each item.
 */
#include "exchange/bank/PaymentOrderWriters.h"

#include "exchange/bank/BankFileLabels.h"
#include "exchange/bank/BankFileValues.h"
#include "exchange/bank/FixedFields.h"

namespace {

namespace L = BankFileLabel;

// A person's name when the name of the firm is empty: its parts joined by blanks.
QString mccName(const QString &nazev, const QString &titul, const QString &jmeno, const QString &prijmeni)
{
    if (!nazev.isEmpty())
        return OneLine(nazev).toUpper();
    // Trimming removes the blank that an empty title or surname leaves at the ends: "", "A", "B"
    // gives "A B".
    return OneLine(QStringList{titul, jmeno, prijmeni}.join(QLatin1Char(' ')).trimmed()).toUpper();
}

struct TMccSide
{
    TSplitAccount Account;
    QString Name;
};

TMccSide mccSide(const QString &account, const QString &name)
{
    // Leading zeros go here, so the lines below can write a part bare or fill it again to a set
    // width.
    const TSplitAccount split = SplitAccount(account);
    return {{WithoutLeadingZeros(split.Prefix), WithoutLeadingZeros(split.Number)}, name};
}

} // namespace

QByteArray WriteMccFile(const THBOrder &order, const THBAskNumber &ask)
{
    int itemOrder = ask(QStringLiteral("Pořadí příkazu k úhradě v rámci dne"), 1).Value;
    const THBName &c = order.Company;
    // Cut again after the change to upper case, since that can lengthen a text (ß becomes SS) and
    // a person's name has not been cut before.
    const QString ownName = mccName(c.Nazev.left(35), c.Titul, c.Jmeno, c.Prijmeni).left(35);
    const TMccSide own = mccSide(order.BaUcet, ownName);
    const QString ownBank = FieldZeros(order.KodBanky, 4, L::OwnBank());
    const QString type = order.Inkaso ? QStringLiteral("32") : QStringLiteral("11");

    QStringList records;
    int number = 0;
    for (const THBItem &item : order.Items) {
        ++number;
        try {
            const THBName &p = item.Partner;
            const TMccSide partner = mccSide(item.BaUcet, mccName(p.Nazev, p.Titul, p.Jmeno, p.Prijmeni));
            // In a collection the money comes from the partner, so the sides swap.
            const TMccSide &debit = order.Inkaso ? partner : own;
            const TMccSide &credit = order.Inkaso ? own : partner;
            const QString symbol = item.SpecSym.isEmpty() ? QStringLiteral("0") : item.SpecSym;
            const QString varSym = FieldZeros(item.VarSym, 10, L::VarSym());
            records << QStringLiteral("HD:") + type + QLatin1Char(' ') +
                           order.DatumSpl.toString(QStringLiteral("yyMMdd")) + QLatin1Char(' ') + ownBank +
                           QLatin1Char(' ') + QString::number(itemOrder) + QLatin1Char(' ') +
                           FieldZeros(item.KodBanky, 4, L::Bank());
            records << QStringLiteral("KC:") + Hellers(item.Castka) + QStringLiteral(" 000000 CZK");
            // The debited number is filled to 10 digits, the credited one below is not: 12345
            // gives 0000012345 here and 12345 there.
            records << QStringLiteral("UD:") + FieldAtMost(debit.Account.Prefix, 6, L::Account()) + QLatin1Char(' ') +
                           FieldZeros(debit.Account.Number, 10, L::Account());
            records << QStringLiteral("AD:") + symbol;
            records << QStringLiteral("DI:") + debit.Name;
            records << QStringLiteral("UK:") + FieldAtMost(credit.Account.Prefix, 6, L::Account()) + QLatin1Char(' ') +
                           FieldAtMost(credit.Account.Number, 10, L::Account());
            records << QStringLiteral("AK:") + symbol;
            records << QStringLiteral("KI:") + credit.Name;
            records << QStringLiteral("EC:") + FieldZeros(item.KonSym, 4, L::KonSym());
            records << QStringLiteral("ZD:") + varSym;
            records << QStringLiteral("ZK:") + varSym;
            if (!item.Zprava.isEmpty())
                records << QStringLiteral("AV:") + OneLine(item.Zprava).toUpper();
        } catch (...) {
            RethrowForItem(number);
        }
        // Runs beside number: with 5 as the answer, three items carry 5, 6 and 7, while errors and
        // the count use 1, 2 and 3.
        ++itemOrder;
    }
    const QString totals =
        FieldZeros(QString::number(number), 9, L::ItemCount()) + QLatin1Char(' ') + Hellers(order.Celkem);
    // The total that does not apply gets zeros: payments are summed in S1, collections in S3.
    const QString none = QStringLiteral("000000000 000");
    records << QStringLiteral("S1:") + (order.Inkaso ? none : totals);
    records << QStringLiteral("S3:") + (order.Inkaso ? totals : none);
    return BankFileBytes(records);
}
