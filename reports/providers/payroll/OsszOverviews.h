#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct TrppInfo;

// The monthly overviews of insured employees for the district social security office: each month a block
// of numbered lines whose left margin spells "Zaměstnanci" from line 18 up to line 8, one letter a line,
// filled up with empty lines to a fixed last line. The overview with absentees (4237, to line 26) also
// lists, in every month, the employees flagged for the overviews, after the wages; the plain one (4238)
// runs to line 53.

// A line of a block: a wage (Klic −1), an absentee (0) or a filler (its line number).
struct TOsszLine
{
    int Klic = -1;
    int Rok = 0, Mesic = 0;
    QDate MzOb;
    QString Prac, Titul, Prijmeni, KrestniJmeno;
    QString PopisZam = QStringLiteral(" ");
    std::optional<double> ZaklSP, HrubaMzda, SPZa, OmluvAbsence, VylouceneDoby;
    QString OSSZ, SocPoj, Odvod;
    QString KategorieSocPoj; // an absentee's: the social code of the card's category
};

// The letter of the margin word on line `n`, a blank on the other lines.
QString OsszMarginLetter(int n);

// The blocks of the wages (ordered by period), month by month: the wages numbered except those whose
// category pays no social insurance ("0"), then with `absentees` one line per flagged employee (days of
// the month as excused absence and excluded days), then filler lines with `fillerSocPoj` up to
// `lastLine`. Without wages one block of period 0/0. With absentees the blocks are numbered once more
// at the end, every absentee counted.
std::vector<TOsszLine> OsszOverviewLines(const std::vector<TOsszLine> &wages, const std::vector<TOsszLine> *absentees,
                                         int lastLine, const QString &fillerSocPoj);

// The overview with absentees (4237) and the plain one (4238).
bool PrepareOsszOverview(TrppInfo &info, int reportType);
