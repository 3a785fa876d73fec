#pragma once

#include <QString>

#include <functional>

// VAT from a base or from a VAT-inclusive total (Rate in per cent). Up and Slovensko come from the
// company's VAT rounding settings; Order 0 means the company's own rounding (9).
double DphFromZaklad(double rate, double base);
double DphFromCelkem(double rate, double total);
// The coefficient that takes the VAT out of a total: rate / (100 + rate) to 4 places.
double DphKoeficient(double rate);
double DphFromZaklad2(double rate, double base);
double DphFromCelkem2(double rate, double total);
double RoundDph(bool up, bool slovensko, bool whole, double x, int order);
double CalcDphFromZaklad(bool up, bool slovensko, bool whole, double rate, double base, int order);
double CalcDphFromCelkem(bool up, bool slovensko, bool whole, double rate, double total, int order);
double CalcDphFromZakladUp(bool slovensko, bool whole, int order, double rate, double base);
double CalcDphFromCelkemUp(bool slovensko, bool whole, int order, double rate, double total);

// Address and name texts.
QString JoinAddressPart(const QString &a, const QString &b, bool newLine);
QString FormatAddress(const QString &ulice, const QString &cisloPopisne, const QString &poBox, const QString &psc,
                      const QString &misto, const QString &okres, const QString &stat, bool newLine);
QString FormatPersonName(const QString &part1, const QString &part2, const QString &part3, const QString &birthName,
                         const QString &extra);
QString JoinWithSlash(const QString &a, const QString &b);

// Shows the low-space warning; with ask it is a Yes/No question and answers Yes, else it answers false.
using DiskSpaceWarning = std::function<bool(const QString &message, bool ask)>;

// Whether the drive of path has at least minMB free (or does not tell); else warns through warn when
// show is set, and goes on only when the user, asked, says Yes.
bool CheckFreeDiskSpace(const QString &path, qint64 minMB, bool show, bool ask, const DiskSpaceWarning &warn);
bool CheckFreeDiskSpaceOf(const QString &path, qint64 freeMB, qint64 minMB, bool show, bool ask,
                          const DiskSpaceWarning &warn);
