#pragma once

#include <QString>

// The fields of the payment-order files as the user knows them from the order and the account's
// homebanking settings, for the messages that refuse a value.
namespace BankFileLabel {
inline QString ZkrNazev()
{
    return QStringLiteral("Název klienta");
}
inline QString CisloKlienta()
{
    return QStringLiteral("Číslo klienta");
}
inline QString CisloPobocky()
{
    return QStringLiteral("Číslo pobočky");
}
inline QString IntervalOd()
{
    return QStringLiteral("Začátek intervalu čísel souborů");
}
inline QString IntervalDo()
{
    return QStringLiteral("Konec intervalu čísel souborů");
}
inline QString PevnaCastKlice()
{
    return QStringLiteral("Pevná část klíče");
}
inline QString CisloStanice()
{
    return QStringLiteral("Číslo stanice");
}
inline QString IdentPorizovatele()
{
    return QStringLiteral("Identifikace pořizovatele");
}
inline QString CisloSouboru()
{
    return QStringLiteral("Číslo účetního souboru");
}
inline QString OwnAccount()
{
    return QStringLiteral("Číslo vlastního účtu");
}
inline QString OwnBank()
{
    return QStringLiteral("Kód banky vlastního účtu");
}
inline QString Account()
{
    return QStringLiteral("Číslo účtu");
}
inline QString Bank()
{
    return QStringLiteral("Kód banky");
}
inline QString Amount()
{
    return QStringLiteral("Částka");
}
inline QString Total()
{
    return QStringLiteral("Celková částka");
}
inline QString VarSym()
{
    return QStringLiteral("Variabilní symbol");
}
inline QString KonSym()
{
    return QStringLiteral("Konstantní symbol");
}
inline QString SpecSym()
{
    return QStringLiteral("Specifický symbol");
}
inline QString Zprava()
{
    return QStringLiteral("Zpráva pro příjemce");
}
inline QString Poznamka()
{
    return QStringLiteral("Poznámka");
}
inline QString ItemCount()
{
    return QStringLiteral("Počet položek");
}
inline QString ItemNumber()
{
    return QStringLiteral("Pořadové číslo položky");
}
} // namespace BankFileLabel
