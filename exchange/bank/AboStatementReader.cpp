#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

#include "lib/util/BankAccounts.h"
#include "lib/util/NumberText.h"

#include <map>

// ABO statements (*.GPC): a "074" record per statement, a "075" per movement, completed by the "076"
// (the date of the debit or credit) and "078" (the message) records that follow it. Some banks write
// the sixteen account digits in their own internal order.
namespace {

QString aboAccount(const QString &digits, bool internalOrder)
{
    return internalOrder ? ConvertBaUcetAboOrder(digits, true) : digits;
}

QString recordOf(const QStringList &lines, qsizetype k)
{
    return k < lines.size() ? Columns(lines.at(k), 1, 3) : QString();
}

} // namespace

TStatementFile ReadAboStatement(const QStringList &lines, const QString &seriesAccount16, bool internalOrder)
{
    TStatementFile file;
    if (lines.isEmpty() || recordOf(lines, 0) != u"074") {
        file.Message = StatementStructureMessage();
        return file;
    }
    std::map<QString, QString> counters; // statement number → its last counter in this file
    bool inStatement = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        const int number = int(k) + 1;
        const QString record = recordOf(lines, k);
        if (record == u"074") {
            RequireLength(line, 114, number);
            TStatementRow row;
            row.Hlavicka = true;
            row.BaUcetFirmy = aboAccount(Columns(line, 4, 19), internalOrder);
            QString cislo = Columns(line, 106, 108);
            const auto seen = counters.find(cislo);
            if (seen == counters.end()) {
                counters.emplace(cislo, QStringLiteral("000"));
            } else {
                seen->second = IncNumberText(seen->second);
                cislo += u'/' + seen->second;
            }
            row.CisloVypisu = cislo;
            row.DatumVypisu = StatementHeaderDate(Columns(line, 109, 114), QStringLiteral("DDMMYY"));
            file.Rows.push_back(row);
            inStatement = true;
        } else if (record == u"075" && inStatement) {
            RequireLength(line, 61, number);
            TStatementRow row;
            row.BaUcet = DisplayAccount16(aboAccount(Columns(line, 20, 35), internalOrder));
            row.Castka = HellersToAmount(Columns(line, 49, 60), number);
            const QString code = Columns(line, 61, 61);
            row.SmerPlatby = code == u"2" || code == u"4"   ? QStringLiteral("P")
                             : code == u"1" || code == u"5" ? QStringLiteral("V")
                                                            : QString();
            row.VS = ZerosRemoved(Columns(line, 62, 71));
            row.KodBanky = Columns(line, 74, 77).trimmed();
            row.KS = Columns(line, 78, 81).trimmed();
            row.SS = ZerosRemoved(Columns(line, 82, 91));
            row.Text = Columns(line, 98, 117).trimmed();
            row.DatumSpl = StatementDate(Columns(line, 123, 128), QStringLiteral("DDMMYY"));
            const QString next = recordOf(lines, k + 1);
            if (next == u"076")
                row.DatumOdepsani = StatementDate(Columns(lines.at(k + 1), 30, 35), QStringLiteral("DDMMYY"));
            if (next == u"078")
                row.AV = Columns(lines.at(k + 1), 4, 33).trimmed();
            else if (next != u"075" && recordOf(lines, k + 2) == u"078")
                row.AV = Columns(lines.at(k + 2), 4, 33).trimmed();
            file.Rows.push_back(row);
        }
    }
    FinishStatementFile(file, seriesAccount16);
    return file;
}
