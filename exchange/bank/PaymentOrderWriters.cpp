/*
 * Chooses by format name the writer that builds a bank file and the filter and extension the save
 * dialog offers for it. BuildHBFile turns a writer's Exception into a message for the user, and
 * HBFileKind only describes the format. Both compare the same names exactly, so a new format needs
 * a branch in each.
 */
#include "exchange/bank/PaymentOrderWriters.h"

#include "platform/sys/Exception.h"

bool BuildHBFile(const QString &formatHB, const THBOrder &order, const THBAskNumber &ask, QString &error,
                 QByteArray &file)
{
    // Cleared first because false with an empty error tells the caller that the format is unknown,
    // so an old text must not survive.
    error.clear();
    file.clear();
    try {
        if (formatHB == QLatin1String("ABO") || formatHB == QLatin1String("ABOOL"))
            file = WriteAboFile(order, ask);
        else if (formatHB == QLatin1String("MBEST"))
            file = WriteMbestFile(order, ask);
        else if (formatHB == QLatin1String("GEMINI"))
            file = WriteGeminiFile(order);
        else if (formatHB == QLatin1String("MCC"))
            file = WriteMccFile(order, ask);
        else if (formatHB == QLatin1String("CITIBANK"))
            file = WriteCitibankFile(order);
        else
            return false;
        return true;
    } catch (const Exception &e) {
        file.clear();
        error = QStringLiteral("Chyba při exportu: %1. Export nebyl proveden.").arg(e.Message());
        return false;
    }
}

THBFileKind HBFileKind(const QString &formatHB)
{
    const QString all = QStringLiteral(";;Všechny soubory (*)");
    if (formatHB == QLatin1String("ABO") || formatHB == QLatin1String("ABOOL"))
        return {QStringLiteral("Příkazy k úhradě ve formátu ABO (*.KPC)") + all, QStringLiteral("KPC")};
    if (formatHB == QLatin1String("MBEST"))
        return {QStringLiteral("Příkazy k úhradě KB ve formátu MBEST (*.IKM)") + all, QStringLiteral("IKM")};
    if (formatHB == QLatin1String("GEMINI"))
        return {QStringLiteral("Příkazy k úhradě ve formátu GEMINI (*.P01)") + all, QStringLiteral("P01")};
    if (formatHB == QLatin1String("MCC"))
        return {QStringLiteral("Příkazy k úhradě ve formátu MCC (*.CFD)") + all, QStringLiteral("CFD")};
    if (formatHB == QLatin1String("CITIBANK"))
        return {QStringLiteral("Příkazy k úhradě ve formátu CITIBANK (*.TXT)") + all, QStringLiteral("TXT")};
    // An unknown format gives an empty filter and extension; exportLocated does not get here with
    // one, as BuildHBFile refuses it earlier.
    return {};
}
