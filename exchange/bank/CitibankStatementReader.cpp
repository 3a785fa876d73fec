#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

#include "ledger/CsvFields.h"

// CITIBANK statements (*.CSV): comma-separated lines, "1" in the first field of a statement's line and
// "2" in that of a movement; the amounts carry a decimal point, and the file gives no statement number.
TStatementFile ReadCitibankStatement(const QStringList &lines, const QString &seriesAccount16)
{
    TStatementFile file;
    if (lines.isEmpty() || GetCsvField(lines.first(), 1) != u"1") {
        file.Message = StatementStructureMessage();
        return file;
    }
    bool inStatement = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        const int number = int(k) + 1;
        const QString kind = GetCsvField(line, 1);
        const auto field = [&line](int index) { return GetCsvField(line, index).trimmed(); };
        if (kind == u"1") {
            TStatementRow row;
            row.Hlavicka = true;
            row.BaUcetFirmy = QStringLiteral("000000") + field(2);
            row.DatumVypisu = StatementHeaderDate(field(6), QStringLiteral("DDMMYYYY"));
            file.Rows.push_back(row);
            inStatement = true;
        } else if (kind == u"2" && inStatement) {
            TStatementRow row;
            const bool foreign = field(2) == u"02";
            row.Castka = StatementAmount(field(7), number);
            const QString code = field(8);
            row.SmerPlatby = code == u"2" ? QStringLiteral("P") : code == u"1" ? QStringLiteral("V") : QString();
            row.DatumSpl = row.DatumOdepsani = StatementDate(field(6), QStringLiteral("DDMMYYYY"));
            row.KS = field(12);
            row.VS = ZerosRemoved(field(13));
            row.SS = ZerosRemoved(field(14));
            if (foreign) {
                row.MenaPlatby = field(20);
                row.BaUcet = field(21);
                row.Text = field(22);
                row.AV = field(30);
                row.CastkaPlatby = StatementAmount(field(38), number);
            } else {
                const QString prefix = field(9), cislo = field(10);
                if (!prefix.isEmpty() || !cislo.isEmpty())
                    row.BaUcet = DisplayAccount16(ZerosTo(prefix, 6) + ZerosTo(cislo, 10));
                row.KodBanky = field(11);
                row.Text = field(15);
                row.AV = field(16);
            }
            file.Rows.push_back(row);
        }
    }
    FinishStatementFile(file, seriesAccount16);
    return file;
}
