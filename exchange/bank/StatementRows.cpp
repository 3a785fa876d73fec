/*
 * Chooses the reader for a statement format and turns its EStatementFile into a refused file, so
 * callers test Ok instead of catching. IsStatementFormat and the branches of ReadStatementFile
 * name the same six formats and must be changed together.
 */
#include "exchange/bank/StatementRows.h"

#include "exchange/bank/StatementReaders.h"
#include "exchange/bank/StatementText.h"

bool IsStatementFormat(const QString &format)
{
    // The comparison is case-sensitive and allows no blanks around the name.
    static const QStringList kFormats = {QStringLiteral("ABO"),    QStringLiteral("ABOOL"), QStringLiteral("MBEST"),
                                         QStringLiteral("GEMINI"), QStringLiteral("MCC"),   QStringLiteral("CITIBANK")};
    return kFormats.contains(format);
}

TStatementFile ReadStatementFile(const QStringList &lines, const QString &seriesAccount, const QString &kodBanky,
                                 const QString &format)
{
    const QString account16 = Account16(seriesAccount);
    try {
        // Two formats share this reader; its last argument is true for ABOOL alone.
        if (format == u"ABO" || format == u"ABOOL")
            return ReadAboStatement(lines, account16, format == u"ABOOL");
        if (format == u"MBEST")
            return ReadMbestStatement(lines, account16);
        if (format == u"GEMINI")
            return ReadGeminiStatement(lines, account16);
        if (format == u"CITIBANK")
            return ReadCitibankStatement(lines, account16);
        if (format == u"MCC")
            return ReadMt940Statement(lines, account16, kodBanky.trimmed());
    } catch (const EStatementFile &e) {
        // Ok keeps its default false, and rows read before the error are not handed over.
        TStatementFile refused;
        refused.Message = e.Message();
        return refused;
    }
    TStatementFile unknown;
    unknown.Message = QStringLiteral("Formát výpisu \"%1\" není znám.").arg(format);
    return unknown;
}
