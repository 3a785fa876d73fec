/*
 * Replaces one account by another in a fixed list of table fields and then recomputes the chart's
 * balances from the journal. Preuctovat first looks for a journal line the period rules protect,
 * then asks for the rights, and only then opens the unit of work in which the updates and the
 * rebuild run. The field list drives the updates, the rights question and the list of tables
 * alike, so a new account field needs adding in one place only.
 */
#include "ledger/posting/Preuctovani.h"

#include "ledger/FieldValues.h"
#include "ledger/posting/DenikLine.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>

namespace {

const QString kDone = QStringLiteral("Přeúčtování bylo provedeno");
const QString kFailed = QStringLiteral("Při přeúčtování nastala chyba: %1. Zkontrolujte pohyby účtů mezi nimž se "
                                       "provádělo přeúčtování.");
// Starts with a space because it is appended to a finished refusal or failure sentence.
const QString kUnchanged = QStringLiteral(" Přeúčtování se neprovedlo, nic nebylo změněno.");

std::vector<TUcetField> buildFields()
{
    std::vector<TUcetField> fields;
    const auto add = [&](const char *table, std::initializer_list<const char *> names) {
        for (const char *name : names)
            fields.push_back({QString::fromLatin1(table), QString::fromLatin1(name)});
    };
    // Filler1 and Filler2 belong here because LoadFirmaSettings reads accounts from them, the ones
    // for received and provided advances for VAT.
    add("LFIRMA", {"UcetNedoplatkuVynosy", "UcetNedoplatkuNaklady", "UcetKurzRozVynosy", "UcetKurzRozNaklady",
                   "UcetZiskuAZtrat", "UcetKonecnyRozvazny", "UcetPocatecniRozvazny", "UcetZalohyPrijate",
                   "UcetZalohyPoskytnute", "Filler1", "Filler2", "UcetHV"});
    add("LDOKLADY", {"Ucet"});
    add("LDRUHY", {"UcetMD", "UcetD"});
    add("LSDPH", {"UcetDPHz", "UcetDPHs"});
    for (const char *table : {"CPOKL", "CBANKAP", "CINTDOKL", "CDENIK", "CPZ"})
        add(table, {"UcetMD", "UcetD"});
    add("SCENIK", {"Ucet"});
    // These tables call the credit side UcetDal, not UcetD, so they cannot share a group with the
    // others.
    for (const char *table : {"SPOHYBY", "SKLOPERP", "SPFH", "SPFP", "SVFH", "SVFP"})
        add(table, {"UcetMD", "UcetDal"});
    for (const char *table : {"MPARUCT", "MOPSR", "MSRAZKY", "MOPSLOZ", "MDAVKY", "MNEODPR"})
        add(table, {"UcetMD", "UcetD"});
    return fields;
}

QString refusalDateText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

// The first journal line of the account that the period rules keep from being changed, as a refusal.
QString periodRefusal(TDatabase &db, const QString &zUctu)
{
    TSqlStatement firma(db, QStringLiteral("SELECT ZpracovavaneObdobiOd, ZpracovavaneObdobiDo, ObdobiDPHLocked, "
                                           "ObdobiDPHOd, ObdobiDPHDo FROM LFIRMA"));
    // An empty text means no refusal; without a company row there are no periods to check.
    if (!firma.step())
        return {};
    const QDate od = IsoDateOf(firma.column(0));
    const QDate doo = IsoDateOf(firma.column(1));
    const bool locked = firma.column(2).toInt() != 0;
    const QDate dphOd = IsoDateOf(firma.column(3));
    const QDate dphDo = IsoDateOf(firma.column(4));

    // Sorted by date, so the refusal names the earliest protected line, whichever side the account
    // stands on.
    TSqlStatement lines(db, QStringLiteral("SELECT DoklRada, DoklCislo, KdyUcPripad FROM CDENIK "
                                           "WHERE UcetMD = ? OR UcetD = ? ORDER BY KdyUcPripad"));
    lines.bindAll({zUctu, zUctu});
    while (lines.step()) {
        const QString doklad = lines.column(0).toString() + lines.column(1).toString();
        const QDate datum = IsoDateOf(lines.column(2));
        // An unset end leaves that side open, and a line without a date passes both checks. With a
        // period from 1.1. to 31.12., a line of 31.12. passes and one of 1.1. of the next year is
        // refused.
        if (datum.isValid() && ((od.isValid() && datum < od) || (doo.isValid() && datum > doo)))
            return QStringLiteral("Doklad %1 ze dne %2 leží mimo zpracovávané období.")
                .arg(doklad, refusalDateText(datum));
        // the journal keeps no VAT date: a line dated inside a locked VAT period is taken as in it
        if (locked && datum.isValid() && (!dphOd.isValid() || datum >= dphOd) && (!dphDo.isValid() || datum <= dphDo))
            return QStringLiteral("Doklad %1 ze dne %2 leží v uzavřeném období DPH.")
                .arg(doklad, refusalDateText(datum));
    }
    return {};
}

// The chart's balances from the journal; the turnovers of the posting kinds stay as they are.
void rebuildRozvrh(TDatabase &db, const TPostingSettings &settings)
{
    TUdrzbaTotals totals(db, settings);
    // Thrown rather than returned, so that Preuctovat leaves its unit of work without a commit and
    // the account updates are undone too.
    if (!totals.BeginUdrzba())
        throw Exception(QStringLiteral("Nelze připravit tabulky pro údržbu aditivních vazeb, příčinou může být "
                                       "zablokování záznamu jiným uživatelem nebo jinou úlohou. Zkuste ukončit "
                                       "program a spustit znovu."));
    // The turnovers must be cleared before the lines are added, or the old amounts would be
    // counted again.
    totals.ResetRozvrhObraty();
    // All lines are collected first and the inner block ends the query, so no read of CDENIK is
    // open while the totals are changed.
    std::vector<TDenikLine> lines;
    {
        TSqlStatement st(
            db,
            QStringLiteral("SELECT %1 FROM CDENIK ORDER BY DoklRada, DoklCislo, Klic, Poradi").arg(DenikColumnList()));
        while (st.step())
            lines.push_back(ReadDenikLine(st));
    }
    for (const TDenikLine &line : lines)
        totals.AddDenikToRozvrh(line);
    // Runs once, after the last line has been added, because it works on the complete turnovers.
    totals.UpdateAnalytickeUcty();
    totals.EndUdrzba(true);
}

QStringList tablesHolding(TDatabase &db, const QString &zUctu)
{
    QStringList tables;
    for (const TUcetField &f : PreuctovaniFields()) {
        // A table already found is not queried again, but one whose first field had no match is
        // still tried with its next field.
        if (tables.contains(f.Table) || !db.TableExists(QStringLiteral("main"), f.Table))
            continue;
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(TDatabase::TableIdentifier(f.Table), f.Field);
        if (db.SelectValue(sql, {zUctu}).toInt() > 0)
            tables << f.Table;
    }
    return tables;
}

} // namespace

const std::vector<TUcetField> &PreuctovaniFields()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::vector<TUcetField> fields = buildFields();
    return fields;
}

QStringList PreuctovaniTables()
{
    QStringList tables;
    for (const TUcetField &f : PreuctovaniFields())
        if (!tables.contains(f.Table))
            tables << f.Table;
    return tables;
}

TPreuctovaniResult Preuctovat(TDatabase &db, const TPostingSettings &settings, const QString &zUctu,
                              const QString &naUcet, const TPreuctovaniRights &rights)
{
    if (const QString refusal = periodRefusal(db, zUctu); !refusal.isEmpty())
        return {false, refusal + kUnchanged};
    // Called outside the try block, so an exception from the rights check reaches the caller as it
    // is and does not become a failure message.
    if (rights)
        rights(tablesHolding(db, zUctu));
    try {
        // Declared inside the try block: an exception destroys the uncommitted unit before a
        // handler says that nothing was changed.
        TUnitOfWork unit(db);
        for (const TUcetField &f : PreuctovaniFields()) {
            if (!db.TableExists(QStringLiteral("main"), f.Table))
                continue;
            // Each field is updated on its own, so a row with the account on both sides is changed
            // by two statements. Replacing 311 by 315 turns a row 311/221 into 315/221.
            db.ExecSQL(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(TDatabase::TableIdentifier(f.Table), f.Field),
                {naUcet, zUctu});
        }
        // Has to follow the updates, since it reads the accounts from the journal, and precede the
        // commit, so that balances and accounts change together.
        rebuildRozvrh(db, settings);
        unit.Commit();
    } catch (const Exception &e) {
        return {false, kFailed.arg(e.Message()) + kUnchanged};
    } catch (const std::exception &e) {
        return {false, kFailed.arg(QString::fromUtf8(e.what())) + kUnchanged};
    }
    return {true, kDone};
}
