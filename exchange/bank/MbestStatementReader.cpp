/*
 * Reads MBEST lines into statement rows, choosing the layout by the first two characters of the
 * line. A file that does not begin with "HO" is refused with a message and no rows. A "51" line
 * opens a statement and the "52" lines after it add its movements; other records are passed over.
 * FinishStatementFile takes the list once the lines are read.
 */
#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

// MBEST statements (*.KMO): an "HO" record first, a "51" record per statement and a "52" per movement.
TStatementFile ReadMbestStatement(const QStringList &lines, const QString &seriesAccount16)
{
    TStatementFile file;
    if (lines.isEmpty() || !lines.first().startsWith(QStringLiteral("HO"))) {
        file.Message = StatementStructureMessage();
        return file;
    }
    bool inStatement = false;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        const int number = int(k) + 1;
        const QString record = Columns(line, 1, 2);
        if (record == u"51") {
            RequireLength(line, 26, number);
            TStatementRow row;
            row.Hlavicka = true;
            row.BaUcetFirmy = Columns(line, 3, 18);
            row.DatumVypisu = StatementHeaderDate(Columns(line, 19, 26), QStringLiteral("YYYYMMDD"));
            bool ok = false;
            const QString cislo = Columns(line, 27, 29);
            // A number that is blank or zero leaves CisloVypisu empty; "007" is kept as written,
            // zeros included.
            if (cislo.trimmed().toInt(&ok) != 0 && ok)
                row.CisloVypisu = cislo;
            file.Rows.push_back(row);
            // Until the first "51" a movement has no statement to belong to and is skipped.
            inStatement = true;
        } else if (record == u"52" && inStatement) {
            // Length 65 covers the fields up to the amount; the symbols, dates and texts lie
            // beyond it and are not demanded.
            RequireLength(line, 65, number);
            TStatementRow row;
            row.BaUcet = DisplayAccount16(Columns(line, 24, 39));
            row.KodBanky = Columns(line, 43, 46).trimmed();
            const QString code = Columns(line, 47, 47);
            // An unknown code leaves the direction empty and keeps the row.
            row.SmerPlatby = code == u"1" || code == u"2"   ? QStringLiteral("P")
                             : code == u"0" || code == u"3" ? QStringLiteral("V")
                                                            : QString();
            row.MenaPlatby = Columns(line, 48, 50).trimmed();
            row.Castka = HellersToAmount(Columns(line, 51, 65), number);
            row.VS = ZerosRemoved(Columns(line, 118, 127));
            row.KS = Columns(line, 138, 141).trimmed();
            row.SS = ZerosRemoved(Columns(line, 148, 157));
            row.DatumSpl = StatementDate(Columns(line, 168, 175), QStringLiteral("YYYYMMDD"));
            row.DatumOdepsani = StatementDate(Columns(line, 184, 191), QStringLiteral("YYYYMMDD"));
            row.AV = Columns(line, 270, 299).trimmed();
            row.Text = Columns(line, 440, 469).trimmed();
            file.Rows.push_back(row);
        }
    }
    FinishStatementFile(file, seriesAccount16);
    return file;
}
