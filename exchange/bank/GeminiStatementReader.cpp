/*
 * Turns the lines of a GEMINI file into statement rows: a header row when the statement key
 * changes, then a row for the movement itself. The first line decides whether the file is
 * accepted; a refusal returns a message and no rows. FinishStatementFile takes the whole list
 * together with the account of the series, so it has to stay after the loop.
 */
#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

// GEMINI statements (*.ACE, *.TXT): one fixed-width line per movement; consecutive lines with the same
// statement key form one statement. The details of a movement follow in segments separated by the
// character with code 4, placed by the transaction type.
namespace {

// The empty result for an unknown mark doubles as the format test of the first line.
QString geminiDirection(const QString &mark)
{
    if (mark == u"C" || mark == u"RC")
        return QStringLiteral("P");
    if (mark == u"D" || mark == u"RD")
        return QStringLiteral("V");
    return {};
}

QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

} // namespace

TStatementFile ReadGeminiStatement(const QStringList &lines, const QString &seriesAccount16)
{
    TStatementFile file;
    if (lines.isEmpty() || geminiDirection(Columns(lines.first(), 73, 74).trimmed()).isEmpty()) {
        file.Message = StatementStructureMessage();
        return file;
    }
    QString previousKey;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        const int number = int(k) + 1;
        const QString key = withoutBlanks(Columns(line, 44, 48));
        // Skipped before the length check, so a line of blanks at the end of the file does not
        // count as a short record.
        if (key.isEmpty())
            continue;
        RequireLength(line, 89, number);
        // Compared with the previous movement alone: keys A, A, B, A give three statements.
        if (key != previousKey) {
            TStatementRow header;
            header.Hlavicka = true;
            header.BaUcetFirmy = ZerosTo(withoutBlanks(Columns(line, 1, 35)), 16);
            header.CisloVypisu = key.size() > 2 ? Columns(line, 46, 48) : ZerosTo(key, 3);
            header.DatumVypisu = StatementHeaderDate(Columns(line, 49, 56), QStringLiteral("YYYYMMDD"));
            file.Rows.push_back(header);
            previousKey = key;
        }
        TStatementRow row;
        row.MenaPlatby = Columns(line, 36, 38).trimmed();
        row.SmerPlatby = geminiDirection(Columns(line, 73, 74).trimmed());
        row.Castka = StatementAmount(Columns(line, 75, 89), number);
        const QString type = Columns(line, 126, 132).trimmed();
        const QStringList segments = line.split(QChar(4));
        // Segment 0 is the fixed part of the line; an index past the last segment gives an empty
        // text.
        const auto segment = [&segments](int index) {
            return index < segments.size() ? segments.at(index).trimmed() : QString();
        };
        if (segments.size() > 1) {
            if (type == u"I-GE-CC" || type == u"O-GE-CC") {
                // Incoming and outgoing payments keep the partner's data in different segments:
                // the bank in 2 or 3, the account in 6 or 8.
                const bool incoming = type == u"I-GE-CC";
                const QString bank = segment(incoming ? 2 : 3);
                row.KodBanky = bank.isEmpty() ? QString() : ZerosTo(bank, 4);
                row.KS = segment(5);
                row.BaUcet = DisplayAccount16(segment(incoming ? 6 : 8));
                row.SS = ZerosRemoved(segment(incoming ? 10 : 11));
                row.AV = segment(incoming ? 13 : 12);
                row.VS = ZerosRemoved(segment(incoming ? 14 : 15));
            } else if (type == u"GE-FT") {
                row.AV = segment(23);
                row.Kurz = StatementAmount(segment(2), number);
                // Replaces the currency read from columns 36 to 38.
                row.MenaPlatby = segment(3);
                row.CastkaPlatby = StatementAmount(segment(4), number);
            }
        }
        file.Rows.push_back(row);
    }
    FinishStatementFile(file, seriesAccount16);
    return file;
}
