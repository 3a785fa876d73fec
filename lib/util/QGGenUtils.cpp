/*
 * Computes VAT amounts and their rounding, joins address and name texts, and warns about low disk
 * space. The Calc functions first get the raw VAT from a base or a total and then pass it to
 * RoundDph, which picks the rounding rule. The address and name functions build their text step by
 * step through JoinAddressPart, which leaves out empty parts.
 */
#include "lib/util/QGGenUtils.h"

#include "lib/util/FileNames.h"
#include "lib/util/Rounding.h"

#include <QLocale>

#include <cmath>

namespace {

// The order is a power of ten: -2 rounds to hundredths, 0 to whole units.
double RoundHalfAway(int order, double x)
{
    return double(RoundEx(order, x));
}

double RoundUpAway(int order, double x)
{
    return double(RoundUpEx(order, x));
}

} // namespace

double DphFromZaklad(double rate, double base)
{
    return base * (rate / 100);
}

double DphKoeficient(double rate)
{
    // For a rate of 21 this is 21 / 121 = 0.17355..., rounded to 0.1736. A total of 1210 then
    // gives 210.056, not exactly 210.
    return RoundHalfAway(-4, rate / (rate + 100));
}

double DphFromCelkem(double rate, double total)
{
    return total * DphKoeficient(rate);
}

double DphFromZaklad2(double rate, double base)
{
    return RoundHalfAway(-2, DphFromZaklad(rate, base));
}

double DphFromCelkem2(double rate, double total)
{
    return RoundHalfAway(-2, DphFromCelkem(rate, total));
}

double RoundDph(bool up, bool slovensko, bool whole, double x, int order)
{
    // Zero is replaced before the comparison, so it cannot ask for whole units. An order below 9
    // is used directly and the three flags are then ignored.
    if (order == 0)
        order = 9;
    if (order < 9)
        return RoundHalfAway(order, x);
    // The order of the tests sets the precedence: slovensko before whole, whole before up. For
    // 210.056 they give 210.1, 211 and 210.1, and 210.06 when none is set.
    if (slovensko)
        return RoundHalfAway(-1, x);
    // The upward rules work on the amount already rounded to hundredths.
    const double r = RoundHalfAway(-2, x);
    // Because of the first rounding, 210.001 counts as 210.00 and stays 210 instead of rising to
    // 211.
    if (whole)
        return RoundUpAway(0, r);
    if (up)
        return RoundUpAway(-1, r);
    return r;
}

double CalcDphFromZaklad(bool up, bool slovensko, bool whole, double rate, double base, int order)
{
    return RoundDph(up, slovensko, whole, DphFromZaklad(rate, base), order);
}

double CalcDphFromCelkem(bool up, bool slovensko, bool whole, double rate, double total, int order)
{
    return RoundDph(up, slovensko, whole, DphFromCelkem(rate, total), order);
}

// Fixes up to true. The order stands before the rate here, unlike in CalcDphFromZaklad, and the
// compiler would not notice swapped numbers.
double CalcDphFromZakladUp(bool slovensko, bool whole, int order, double rate, double base)
{
    return CalcDphFromZaklad(true, slovensko, whole, rate, base, order);
}

double CalcDphFromCelkemUp(bool slovensko, bool whole, int order, double rate, double total)
{
    return CalcDphFromCelkem(true, slovensko, whole, rate, total, order);
}

QString JoinAddressPart(const QString &a, const QString &b, bool newLine)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + (newLine ? QStringLiteral("\r\n") : QStringLiteral(", ")) + b;
}

QString FormatAddress(const QString &ulice, const QString &cisloPopisne, const QString &poBox, const QString &psc,
                      const QString &misto, const QString &okres, const QString &stat, bool newLine)
{
    QString text = QString(ulice + u' ' + cisloPopisne).trimmed();
    // The P.O. box and the state join with a comma even when newLine is set; the district and the
    // town follow newLine. "Dlouhá 5", "11000 Praha" and "ČR" give two lines, the second "11000
    // Praha, ČR".
    if (!poBox.isEmpty())
        text = JoinAddressPart(text, QStringLiteral("P.O.Box ") + poBox, false);
    text = JoinAddressPart(text, okres, newLine);
    text = JoinAddressPart(text, QString(psc + u' ' + misto).trimmed(), newLine);
    return JoinAddressPart(text, stat, false);
}

QString FormatPersonName(const QString &part1, const QString &part2, const QString &part3, const QString &birthName,
                         const QString &extra)
{
    // simplified() removes the blanks that empty parts leave behind.
    QString text = QString(part1 + u' ' + part2 + u' ' + part3).simplified();
    if (!birthName.isEmpty())
        text = JoinAddressPart(text, QStringLiteral("roz. ") + birthName, false);
    if (!extra.isEmpty())
        text = JoinAddressPart(text, extra, false);
    return text;
}

QString JoinWithSlash(const QString &a, const QString &b)
{
    // Only b decides: an empty a with b = 5 gives "/5".
    return b.isEmpty() ? a : a + u'/' + b;
}

bool CheckFreeDiskSpace(const QString &path, qint64 minMB, bool show, bool ask, const DiskSpaceWarning &warn)
{
    return CheckFreeDiskSpaceOf(path, GetDiskFreeMB(path), minMB, show, ask, warn);
}

bool CheckFreeDiskSpaceOf(const QString &path, qint64 freeMB, qint64 minMB, bool show, bool ask,
                          const DiskSpaceWarning &warn)
{
    // A free size of 0 or less counts as unknown and does not stop the caller.
    if (freeMB <= 0 || freeMB >= minMB)
        return true;
    if (!show)
        return false;
    QString message = QStringLiteral("Volné místo na disku s daty %1 je již pouze %2 MB.\nMinimální doporučovaná "
                                     "velikost je %3 MB.\nDoporučuje se nejprve uvolnit příslušný prostor.")
                          .arg(path, QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(double(freeMB), 'f', 2))
                          .arg(minMB);
    if (ask)
        message += QStringLiteral("\nChcete přesto pokračovat?");
    const bool yes = warn ? warn(message, ask) : false;
    // Without ask the answer is false whatever warn returned; without a warn callback it is false
    // too.
    return ask && yes;
}
