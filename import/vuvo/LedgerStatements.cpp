/*
 * Loads the row formulas of one financial statement file into LALGORIT. The file's kind selects a
 * layout, which says what statements are replaced and what fields must exist; after that check the
 * old rows are deleted and the records read in turn. A record yields one row, or two for an asset
 * line of the balance sheet, and each row is checked and inserted in its own savepoint so that a
 * failure costs only that row. Results go to the protocol and the counts, and the progress
 * callback can stop the run between records.
 */
#include "import/vuvo/LedgerStatements.h"

#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"
#include "ledger/statements/RadekVzorec.h"

#include "lib/util/DatabaseInUse.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDir>

namespace {

// Without ByTyp the list Deleted must hold exactly one statement, because its first entry is then
// taken as the statement of every record.
struct TVykazFileLayout
{
    QString Caption;
    QStringList Deleted; // the statements the file fills
    bool BalanceSheet = false;
    bool ByTyp = false; // the form of a record is in its Typ
};

TVykazFileLayout vykazFileLayout(TDosVykazFile file, bool fullForm)
{
    // The old files carry both forms and tell them apart by Typ, so fullForm matters only for
    // Rozvaha and Vzz.
    switch (file) {
    case TDosVykazFile::RozvahaOld:
        return {QStringLiteral("Import algoritmu pro výkaz Rozvaha (RP,RZ)"), {QStringLiteral("RP"), QStringLiteral("RZ")}, true, true};
    case TDosVykazFile::Rozvaha:
        return {QStringLiteral("Import algoritmu pro výkaz Rozvaha (RP,RZ)"),
                {fullForm ? QStringLiteral("RP") : QStringLiteral("RZ")}, true, false};
    case TDosVykazFile::VzzOld:
        return {QStringLiteral("Import algoritmu pro Výkaz zisku a ztrát (VP,VZ)"), {QStringLiteral("VP"), QStringLiteral("VZ")}, false, true};
    case TDosVykazFile::Vzz:
        return {QStringLiteral("Import algoritmu pro Výkaz zisku a ztrát (VP,VZ)"),
                {fullForm ? QStringLiteral("VP") : QStringLiteral("VZ")}, false, false};
    case TDosVykazFile::CashFlow:
        return {QStringLiteral("Import algoritmu pro Výkaz o peněžních tocích (CF)"), {QStringLiteral("CF")}, false, false};
    case TDosVykazFile::DanPrijmu:
        return {QStringLiteral("Import algoritmu Daň z příjmu právnické osoby (DP)"), {QStringLiteral("DP")}, false, false};
    }
    return {};
}

// One row to be written.
struct TVykazRow
{
    QString VykazId, Spec, Formula;
    TRadekVzorecRules Rules;
    double Hodnota = 0;
    // An invalid variant stands for a statement without last year's figure, as distinct from a
    // figure of zero.
    QVariant MinulaHodnota;
};

} // namespace

bool ConvertDosVykaz(TVuvoData &reader, TDatabase &company, TDosVykazFile file, bool fullForm, int version, int step,
                     int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol)
{
    // Only version 7 spells these two field names without some of their accents; the names are
    // used for the layout check and for reading alike.
    const bool v7 = version == 7;
    const QString radekField = v7 ? QStringLiteral("Rádek") : QStringLiteral("Řádek");
    const QString oznaceniField = v7 ? QStringLiteral("Oznacení") : QStringLiteral("Označení");
    const TVykazFileLayout layout = vykazFileLayout(file, fullForm);
    QStringList required{radekField, oznaceniField, QStringLiteral("Text")};
    if (layout.ByTyp)
        required << QStringLiteral("Typ");
    if (layout.BalanceSheet)
        required << QStringLiteral("AlgBruttoR") << QStringLiteral("AlgKorR") << QStringLiteral("Brutto")
                 << QStringLiteral("Korekce") << QStringLiteral("Minule");
    else
        required << QStringLiteral("AlgR") << QStringLiteral("Celkem");
    if (file == TDosVykazFile::VzzOld || file == TDosVykazFile::Vzz)
        required << QStringLiteral("Minule");
    // the layout first: a file that cannot be read leaves the old algorithms
    for (const QString &name : required)
        if (!reader.FindField(name))
            throw EVuvoDataError(QStringLiteral("Nebyly nalezeny definice údajů pro %1")
                                     .arg(QDir::toNativeSeparators(reader.FileName())));
    protocol << layout.Caption;
    // A file with both forms clears both statements, even if its records fill just one. The
    // deletion lies outside the row savepoints, so a failed row or a stopped run does not bring
    // the old formulas back.
    for (const QString &id : layout.Deleted)
        company.ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId = ?"), {id});
    const auto isTypeR = [&company](const QString &ucet) {
        // An account missing from LROZVRH gives an empty text and so counts as not of type R.
        return company.SelectValue(QStringLiteral("SELECT TypUctu FROM LROZVRH WHERE Ucet = ?"), {ucet}).toString() == u"R";
    };
    // The explicit return type keeps this a reference to the reader's field; a deduced one would
    // copy it.
    const auto field = [&reader](const QString &name) -> const TVuvoField & { return VuvoSourceField(reader, name); };
    TImportCounts counts;
    const int count = reader.GetRecordCount();
    for (reader.First(); !reader.Eof(); reader.Next()) {
        QString vykazId = layout.Deleted.value(0);
        if (layout.ByTyp) {
            const QString typ = field(QStringLiteral("Typ")).AsString().trimmed();
            const QString full = layout.BalanceSheet ? QStringLiteral("RP") : QStringLiteral("VP");
            const QString brief = layout.BalanceSheet ? QStringLiteral("RZ") : QStringLiteral("VZ");
            // A Typ other than P or Z leaves the statement empty, and the record is passed over
            // without a protocol line or a count, though it still counts towards progress.
            vykazId = typ == u"P" ? full : typ == u"Z" ? brief : QString();
        }
        if (!vykazId.isEmpty()) {
            const int radek = field(radekField).AsInteger();
            QList<TVykazRow> rows;
            if (layout.BalanceSheet) {
                // The limit is the last asset row. In RP row 60 gives a "B" row and a "K" row,
                // while row 61 gives a single row with an empty kind; in RZ the change comes after
                // row 53.
                const int limit = vykazId == u"RP" ? 60 : 53;
                const bool asset = radek <= limit;
                TVykazRow gross{vykazId, asset ? QStringLiteral("B") : QString(), field(QStringLiteral("AlgBruttoR")).AsTrimString(),
                                TRadekVzorecRules{true, asset, false, limit, isTypeR}, field(QStringLiteral("Brutto")).AsFloat(),
                                field(QStringLiteral("Minule")).AsFloat()};
                rows << gross;
                if (asset)
                    rows << TVykazRow{vykazId, QStringLiteral("K"), field(QStringLiteral("AlgKorR")).AsTrimString(),
                                      TRadekVzorecRules{true, asset, true, -1, isTypeR}, field(QStringLiteral("Korekce")).AsFloat(),
                                      0.0};
            } else {
                // Must match the condition that made Minule a required field above; for the other
                // files its presence has not been checked.
                const bool withLast = file == TDosVykazFile::VzzOld || file == TDosVykazFile::Vzz;
                rows << TVykazRow{vykazId, QString(), field(QStringLiteral("AlgR")).AsTrimString(), TRadekVzorecRules{false, false, false, -1, isTypeR},
                                  field(QStringLiteral("Celkem")).AsFloat(),
                                  withLast ? QVariant(field(QStringLiteral("Minule")).AsFloat()) : QVariant()};
            }
            const QString oznaceni = VuvoTargetText(field(oznaceniField), 8);
            const QString text = field(QStringLiteral("Text")).AsTrimString().left(80);
            for (const TVykazRow &row : rows) {
                const auto line = [&](const QString &error) {
                    protocol << QStringLiteral("řádek %1.%2 %3 ").arg(row.VykazId).arg(radek).arg(row.Spec)
                             << QStringLiteral("  chyba: %1").arg(error) << QStringLiteral("  vzorec: %1").arg(row.Formula);
                };
                try {
                    TUnitOfWork part(company, TUnitOfWork::Savepoint);
                    QString converted, error;
                    const bool ok = CheckRadekVzorec(row.Formula, converted, error, row.Rules);
                    // an empty kind is kept as no value, which the table's key does not compare: the key is
                    // looked at here
                    const QString sameKind = row.Spec.isEmpty() ? QStringLiteral("COALESCE(Spec, '') = ''")
                                                                : QStringLiteral("Spec = ?");
                    // The parameters follow the condition just chosen: two for an empty kind,
                    // three otherwise.
                    QVariantList key{row.VykazId, radek};
                    if (!row.Spec.isEmpty())
                        key << row.Spec;
                    // The old rows are gone by now, so a match comes from this same file and the
                    // row written first stays. Throwing a key violation sends it through the same
                    // handler as one raised by the database.
                    if (company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LALGORIT WHERE VykazId = ? AND Radek = ? AND %1")
                                                .arg(sameKind),
                                            key)
                            .toInt() > 0)
                        throw EDBEngineError(DbErrorCode::KeyViolation, QStringLiteral("Duplicitní číslo řádku"));
                    // A formula that fails the check is still stored, with the error text in front
                    // and cut to 255 characters, so the row is not lost. It counts in Chyb but
                    // does not raise errors, which is kept for rows that were not written.
                    company.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Oznaceni, Text, Vzorec, Hodnota, "
                                                   "MinulaHodnota) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {row.VykazId, radek, row.Spec, oznaceni, text,
                                     (ok ? converted : error + u' ' + converted).left(255), row.Hodnota, row.MinulaHodnota});
                    part.Commit();
                    if (ok) {
                        ++counts.Preneseno;
                    } else {
                        line(error);
                        ++counts.Chyb;
                    }
                } catch (const Exception &e) {
                    // A row without a formula that cannot be written is dropped silently, with
                    // neither a protocol line nor a count.
                    if (!row.Formula.isEmpty()) {
                        line(IsKeyViolation(e) ? QStringLiteral("Duplicitní číslo řádku") : e.Message());
                        ++errors;
                        ++counts.Nepreneseno;
                    }
                }
            }
        }
        const int position = reader.RecNo() + 1;
        // The test for a positive step also prevents a division by zero. With step 50 the callback
        // is asked at positions 50, 100 and so on; when it declines, the rows written so far stay
        // and the summary of counts is not added.
        if (progress && step > 0 && position % step == 0 && !progress(position, count, reader.FileName()))
            return false;
    }
    protocol << FormatImportCounts(counts);
    return true;
}
