/*
 * Settles a paid advance against a receivable or payable by creating internal documents. The two
 * SQL texts, run with ZalohyParams, offer the advances; LoadUctyZaloh reads the accounts,
 * RozpisZalohy works out the documents without touching the database, and ZuctovatZalohu writes
 * them. A fault found by RozpisZalohy travels in Chyba and stops the writing step. The documents
 * and the pair sign on the advance are saved together or not at all.
 */
#include "ledger/ZuctovaniZaloh.h"

#include "ledger/DataModC.h"
#include "ledger/FieldValues.h"
#include "ledger/IntDoklZAgend.h"
#include "ledger/posting/AgendaServices.h"

#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

double zaHaler(double value)
{
    return static_cast<double>(RoundEx(-2, value));
}

// The advance account with the analytic part of the paying line's account (its characters 4 to 6).
QString sAnalytikou(const QString &ucetZaloh, const QString &ucetPlatby)
{
    // For the advance account 324100 and the payment account 221001 the result is 324001; a
    // payment account of only three characters leaves 324100 as it is.
    const QString analytika = ucetPlatby.mid(3, 3);
    return analytika.isEmpty() ? ucetZaloh : ucetZaloh.left(3) + analytika;
}

// The firm, pair-sign and account conditions of one table of the advance pickers.
QString zalohyWhere(const QString &prefix)
{
    // Lines without a firm are offered as well. An empty pair sign means the advance is still
    // open, and the account matches by its first three characters on either side, so analytic
    // accounts are found too.
    return QStringLiteral("(COALESCE(%1Firma, '') = '' OR %1Firma = :firma) AND COALESCE(%1ParZnak, '') = '' AND "
                          "(substr(%1UcetMD, 1, 3) = substr(:ucet, 1, 3) OR substr(%1UcetD, 1, 3) = substr(:ucet, 1, 3))")
        .arg(prefix);
}

} // namespace

TUctyZaloh LoadUctyZaloh(TDatabase &db, const QString &smerPlatby)
{
    TSqlStatement st(db, QStringLiteral("SELECT UcetZalohyPrijate, Filler1, UcetZalohyPoskytnute, Filler2 FROM LFIRMA"));
    TUctyZaloh u;
    // Without a settings row both accounts stay empty, which RozpisZalohy reports as a missing
    // account.
    if (!st.step())
        return u;
    // The columns come in pairs of advance account and VAT account: for direction P columns 0 and
    // 1, otherwise 2 and 3. Changing the SELECT order changes the accounts.
    const int first = smerPlatby == u"P" ? 0 : 2;
    u.Ucet = TextOf(st.column(first)).trimmed();
    u.UcetDph = TextOf(st.column(first + 1)).trimmed();
    return u;
}

QString ZalohyBezDphSql()
{
    return QStringLiteral("SELECT Doklad, KdyUcPripad, Text, UcetMD, UcetD, Celkem, Firma, Agenda, Klic FROM CDENIK "
                          "WHERE %1 ORDER BY KdyUcPripad")
        .arg(zalohyWhere(QString()));
}

QString ZalohySDphSql()
{
    // The parts of the union must keep the same columns in the same order, and ORDER BY 2 sorts
    // the whole by date. Agenda and Klic tell ZuctovatZalohu which record to mark; only bank lines
    // have a key of their own here, the others give 0. The prefix is needed in the bank part
    // because two tables are joined there.
    return QStringLiteral("SELECT Doklad, KdyUcPripad, Text, UcetMD, UcetD, CastkaVlastni, Firma, DPHz, DPHs, "
                          "'P' AS Agenda, CAST(0 AS INTEGER) AS Klic FROM CPOKL WHERE %1 UNION ALL\r\n"
                          "SELECT tBH.Doklad, tBP.KdyUcPripad, tBP.Text, tBP.UcetMD, tBP.UcetD, tBP.CastkaVlastni, "
                          "tBP.Firma, tBP.DPHz, tBP.DPHs, 'B', tBP.Klic FROM CBANKAP tBP LEFT OUTER JOIN CBANKA tBH "
                          "ON tBP.DoklRada = tBH.DoklRada AND tBP.DoklCislo = tBH.DoklCislo WHERE %2 UNION ALL\r\n"
                          "SELECT Doklad, KdyUcPripad, Text, UcetMD, UcetD, CastkaVlastni, Firma, DPHz, DPHs, 'ID', "
                          "CAST(0 AS INTEGER) FROM CINTDOKL WHERE %1 ORDER BY 2")
        .arg(zalohyWhere(QString()), zalohyWhere(QStringLiteral("tBP.")));
}

QVariantMap ZalohyParams(const QString &firma, const QString &ucetZaloh)
{
    return {{QStringLiteral("firma"), firma}, {QStringLiteral("ucet"), ucetZaloh}};
}

TRozpisZalohy RozpisZalohy(const TPZProZalohu &pz, const TZaplacenaZaloha &zaloha, const TUctyZaloh &ucty, bool sDph)
{
    TRozpisZalohy r;
    if (ucty.Ucet.isEmpty()) {
        r.Chyba = QStringLiteral("V nastavení firmy není zadán účet pro zúčtování záloh.");
        return r;
    }
    const bool pohledavka = pz.SmerPlatby == u"P";
    const double celkem = zaHaler(zaloha.Castka);
    if (!sDph) {
        // The document has to clear the account on which the receivable or payable stands: the
        // debit side of a receivable, the credit side of a payable.
        const QString ucetPZ = pohledavka ? pz.UcetMD : pz.UcetD;
        if (ucetPZ.isEmpty()) {
            r.Chyba = QStringLiteral("V aktuálním záznamu pohledávek a závazků není vyplněn účet. Zadejte nejprve učty "
                                     "nebo záznam zaúčtujte.");
            return r;
        }
        // A payable takes the same pair of accounts with the sides swapped, and the analytic part
        // comes from the opposite side of the paying line.
        if (pohledavka)
            r.Doklady << TDokladZalohy{sAnalytikou(ucty.Ucet, zaloha.UcetD), ucetPZ, celkem};
        else
            r.Doklady << TDokladZalohy{ucetPZ, sAnalytikou(ucty.Ucet, zaloha.UcetMD), celkem};
        return r;
    }
    // Both amounts are rounded before the subtraction, so the two documents add up to the whole
    // advance: 1210 with VAT of 210 gives 1000 and 210.
    const double dph = zaHaler(zaloha.Dph);
    if (pohledavka)
        r.Doklady << TDokladZalohy{ucty.Ucet, pz.UcetD, celkem - dph};
    else
        r.Doklady << TDokladZalohy{pz.UcetMD, ucty.Ucet, celkem - dph};
    // an advance without VAT in it needs no VAT document
    if (dph != 0) {
        if (pohledavka)
            r.Doklady << TDokladZalohy{ucty.Ucet, ucty.UcetDph, dph};
        else
            r.Doklady << TDokladZalohy{ucty.UcetDph, ucty.Ucet, dph};
    }
    return r;
}

TVytvorenyDoklad ZuctovatZalohu(TdmC &dm, const QString &rada, const QDate &datum, const TPZProZalohu &pz,
                                const TZaplacenaZaloha &zaloha, const TRozpisZalohy &rozpis)
{
    TVytvorenyDoklad result;
    if (!rozpis.Chyba.isEmpty()) {
        result.Zprava = rozpis.Chyba;
        return result;
    }
    TDatabase &db = *dm.dbS();
    try {
        // Covers all the documents and the pair sign; an exception or early return before Commit
        // must not leave one document of two behind.
        TUnitOfWork unit(db);
        for (const TDokladZalohy &d : rozpis.Doklady) {
            TIntDoklZadani z;
            z.Rada = rada;
            z.Datum = datum;
            z.Firma = pz.Firma;
            z.ParZnak = pz.ParZnak;
            z.UcetMD = d.UcetMD;
            z.UcetD = d.UcetD;
            z.Castka = d.Castka;
            z.Text = QStringLiteral("Zúčtování zálohy");
            z.Poznamka = QStringLiteral("Zúčtování zálohy ") + zaloha.Doklad;
            z.Stredisko = pz.Stredisko;
            z.Vykon = pz.Vykon;
            z.Zakazka = pz.Zakazka;
            z.Zauctovat = true;
            const TVytvorenyDoklad made = CreateIntDokl(dm, z);
            if (!made.Ok) {
                result.Zprava = made.Zprava;
                return result; // the unit takes back the documents made before
            }
            // On success the message holds the new designation; with two documents the last one
            // stays.
            result.Zprava = made.Zprava;
        }
        // Marks the advance with the document it was settled against. It is inside the unit, so an
        // advance is not marked without its documents.
        SetParZnakDokladu(db, zaloha.Agenda, zaloha.Doklad, zaloha.Klic, pz.DokladS);
        unit.Commit();
        // Set only after Commit, so a commit that throws still reports failure and leaves Doklad
        // empty.
        result.Ok = true;
        result.Doklad = result.Zprava;
    } catch (const Exception &e) {
        result.Ok = false;
        result.Zprava = e.Message();
    }
    return result;
}
