/*
 * Works out how far a receivable or payable is settled, as a one-letter code to store and as Czech
 * text for the user. PZUhradyOf copies the current record into a TPZUhrady, and GetStavUhrad and
 * StavUhradText read only that struct, never the dataset. Both judge the remainder after rounding.
 * Cancellation shows only in the text; the stored code does not look at it.
 */
#include "ledger/PZStavUhrad.h"

#include "ledger/AmountText.h"
#include "ledger/NamedFields.h"

#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"

namespace {

double rounded(double x)
{
    return double(RoundEx(-2, x));
}

// The remainder of a type D record is below zero while something is left to pay, so callers turn
// their comparison round for it.
bool isDobropis(const TPZUhrady &pz)
{
    return pz.TypDokladu == QLatin1String("D");
}

// A record without a due date is overdue as soon as anything is left to pay.
bool poSplatnosti(const TPZUhrady &pz, const QDate &today)
{
    // The due day itself is not yet overdue.
    return !pz.DatumSpl.isValid() || today > pz.DatumSpl;
}

QString overdue(const TPZUhrady &pz, const QDate &today)
{
    return poSplatnosti(pz, today) ? QStringLiteral(", po splatnosti") : QString();
}

} // namespace

TPZUhrady PZUhradyOf(const TDataSet &pz)
{
    TPZUhrady u;
    u.Stornovano = pz.FieldByName(QStringLiteral("Stornovano"))->AsBoolean();
    u.UhrazenoVse = pz.FieldByName(QStringLiteral("UhrazenoVse"))->AsBoolean();
    u.TypDokladu = pz.FieldByName(QStringLiteral("TypDokladu"))->AsString();
    u.Mena = pz.FieldByName(QStringLiteral("Mena"))->AsString();
    const TField *spl = pz.FieldByName(QStringLiteral("DatumSpl"));
    u.DatumSpl = spl->IsNull() ? QDate() : spl->AsDateTime().date();
    u.Celkem = FieldNumber(pz, "Celkem");
    u.Zalohy = FieldNumber(pz, "Zalohy");
    u.Uhrazeno = FieldNumber(pz, "Uhrazeno");
    u.UhrazenoDrive = FieldNumber(pz, "UhrazenoDrive");
    u.ZalohyVlastni = FieldNumber(pz, "ZalohyVlastni");
    u.UhrazVlastni = FieldNumber(pz, "UhrazVlastni");
    u.UhrazenoDriveVlastni = FieldNumber(pz, "UhrazenoDriveVlastni");
    return u;
}

QString GetStavUhrad(const TPZUhrady &pz)
{
    // A total of 100 with 99.996 settled leaves 0.004, which rounds to 0 and gives U. This test
    // precedes the one for N, so a zero total without payments counts as paid.
    const double kUhrade = rounded(pz.KUhrade());
    if (pz.UhrazenoVse || kUhrade == 0)
        return QStringLiteral("U");
    if (rounded(pz.Vyrovnano()) == 0)
        return QStringLiteral("N");
    // A type D record of -100 with -40 settled leaves -60 and gives C; with -120 settled it leaves
    // 20 and gives V.
    const bool zbyva = isDobropis(pz) ? kUhrade < 0 : kUhrade > 0;
    return zbyva ? QStringLiteral("C") : QStringLiteral("V");
}

QString StavUhradText(const TPZUhrady &pz, const QString &vlastniMena, const QDate &today)
{
    QString text;
    if (pz.Stornovano) {
        text = QStringLiteral("Stornováno");
    } else if (pz.UhrazenoVse) {
        text = QStringLiteral("Nastaveno jako uhrazené");
    } else if (rounded(pz.Vyrovnano()) != 0) {
        const double kUhrade = pz.KUhrade();
        const double r = rounded(kUhrade);
        const bool zbyva = isDobropis(pz) ? r < 0 : r > 0;
        if (r == 0)
            text = QStringLiteral("Uhrazeno");
        else if (zbyva)
            text =
                QStringLiteral("Částečně uhrazeno, zbývá %1 %2").arg(AmountText(kUhrade), pz.Mena) + overdue(pz, today);
        else
            text = QStringLiteral("Uhrazeno více o %1 %2").arg(AmountText(-kUhrade), pz.Mena);
    } else {
        text = QStringLiteral("Bez úhrad");
        // Nothing is settled in the record's currency although own-currency amounts exist, so the
        // text names the currency that is still unpaid.
        if (pz.Mena != vlastniMena && RoundHalfAway(pz.VyrovnanoVlastni()) != 0)
            text += QStringLiteral(" (v %1)").arg(pz.Mena);
        text += overdue(pz, today);
    }
    if (pz.Zalohy != 0)
        text += QStringLiteral(" (placeno zálohami)");
    if (pz.UhrazenoDrive != 0)
        text += QStringLiteral(" (placeno v dřívějším období)");
    return text;
}
