#include "ledger/Precislovani.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklCislo.h"
#include "ledger/LedgerWindows.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

const QChar kMarker(0x00A7); // "§"
constexpr int kCisloWidth = 11;
constexpr int kJournalEntity = 1070;

// What one run works on.
struct TRun
{
    TdmC &Dm;
    TFTable &Documents;
    TFTable &Items;
    QString DocumentTable, ItemsTable;
    QString Name;
    int Entity;
    bool JournalFirst;    // the order of the items and the journal in each step
    QString ItemsCaption; // the caption of the refusal for unsaved items; empty: the run's
};

struct TCandidate
{
    QDate Datum;
    QString Cislo;
};

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The series' documents from the date on, by date and then by number.
QList<TCandidate> candidates(TDatabase &db, const TRun &run, const QString &rada, const QDate &datum)
{
    TSqlStatement st(db, QStringLiteral("SELECT KdyUcPripad, DoklCislo FROM %1 WHERE DoklRada = ? AND KdyUcPripad >= ?")
                             .arg(run.DocumentTable));
    st.bindAll({rada, datum});
    QList<TCandidate> list;
    while (st.step())
        list.append({st.column(0).toDate(), st.column(1).toString()});
    std::stable_sort(list.begin(), list.end(), [](const TCandidate &a, const TCandidate &b) {
        if (a.Datum != b.Datum)
            return a.Datum < b.Datum;
        return CompareDoklCislo(a.Cislo, b.Cislo) < 0;
    });
    return list;
}

// The greatest number of the series among its documents dated before the date; empty when none.
QString maxCisloPred(TDatabase &db, const TRun &run, const QString &rada, const QDate &datum)
{
    TSqlStatement st(
        db, QStringLiteral("SELECT DoklCislo FROM %1 WHERE DoklRada = ? AND KdyUcPripad < ?").arg(run.DocumentTable));
    st.bindAll({rada, datum});
    QStringList numbers;
    while (st.step())
        numbers << st.column(0).toString();
    return MaxDoklCislo(numbers);
}

// Opens the three tables for this run alone, or all of them shared again.
bool reopen(const TRun &run, bool exclusive)
{
    const std::initializer_list<TFTable *> tables{&run.Documents, &run.Items, run.Dm.taDenik};
    for (TFTable *table : tables)
        table->Close();
    try {
        for (TFTable *table : tables) {
            table->SetExclusive(exclusive);
            table->Open();
        }
        return true;
    } catch (const Exception &) {
        if (!exclusive)
            throw;
        for (TFTable *table : tables) {
            table->Close();
            table->SetExclusive(false);
        }
        for (TFTable *table : tables)
            table->Open();
        return false;
    }
}

void renumber(TDatabase &db, const QString &table, const QString &rada, const QString &from, const QString &to,
              bool withDoklad)
{
    if (withDoklad)
        db.ExecSQL(
            QStringLiteral("UPDATE %1 SET DoklCislo = ?, Doklad = ? WHERE DoklRada = ? AND DoklCislo = ?").arg(table),
            {to, QString(rada + to), rada, from});
    else
        db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklCislo = ? WHERE DoklRada = ? AND DoklCislo = ?").arg(table),
                   {to, rada, from});
}

// Every changed document first takes a short marked number of its own, then its new one, so that a
// new number never meets an old one still in use and no number outgrows the field.
void renumberAll(const TRun &run, const QString &rada, const QList<std::pair<QString, QString>> &changes)
{
    TDatabase &db = *run.Dm.dbS();
    const QStringList dependents = run.JournalFirst ? QStringList{QStringLiteral("CDENIK"), run.ItemsTable}
                                                    : QStringList{run.ItemsTable, QStringLiteral("CDENIK")};
    const auto step = [&](const QString &from, const QString &to) {
        for (const QString &table : dependents)
            renumber(db, table, rada, from, to, table == u"CDENIK");
        renumber(db, run.DocumentTable, rada, from, to, true);
    };
    for (int i = 0; i < changes.size(); ++i)
        step(changes.at(i).first, kMarker + QString::number(i + 1));
    for (int i = 0; i < changes.size(); ++i)
        step(kMarker + QString::number(i + 1), changes.at(i).second);
}

QStringList precislovat(const TRun &run, const QString &rada, const QString &cislo, const QDate &datum)
{
    const QString caption = run.Name + QStringLiteral(" - ") + QStringLiteral("Přečíslování dokladů");
    if (ShowWarningMsg(
            caption,
            QStringLiteral(
                "Funkce přečíslování změní čísla dokladů v chronologicném pořadí počínaje okamžikem uskutečnění %1 a "
                "číslem aktuálního záznamu %2. Přečíslování proběhne pouze v aktuální dokladové řadě %3, ale  "
                "nezávisle na nastavení zpracovávaného období. Funkci použijte, pokud potřebujete zajistit souvislost "
                "číslování dokladů narušenou např. dodatečným vložením dokladu.\r\n\r\nUpozornění: Přečíslování "
                "dokladů je nevratná akce. Před provedením přečíslování proveďte zálohu dat! Po přečíslování opravte "
                "označení dokladů na již vytištěných dokladech nebo je vytiskněte znovu.\r\n\r\nChcete nyní spustit "
                "přečíslování dokladů?")
                .arg(dateText(datum), cislo, rada),
            MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return {};
    if (ShowQuestionMsg(caption,
                        QStringLiteral("Máte provedenou zálohu dat a opravdu chcete spustit přečíslování dokladů od "
                                       "%1 a čísla %2?")
                            .arg(dateText(datum), cislo),
                        MB_YESNO) != IDYES)
        return {};
    run.Dm.Company().RequireFull(run.Entity);
    run.Dm.Company().RequireFull(kJournalEntity);

    const std::pair<TFTable *, QString> unsavedTables[] = {
        {&run.Documents, caption},
        {&run.Items, run.ItemsCaption.isEmpty() ? caption : run.ItemsCaption},
        {run.Dm.taDenik, caption}};
    for (const auto &[table, boxCaption] : unsavedTables) {
        QString names;
        if (CollectUnsavedTable(*table, names)) {
            ShowErrorMsg(boxCaption, QStringLiteral("Přečíslování nelze spustit, protože potřebné seznamy nebo agendy "
                                                    "[%1] obsahují rozpracované a neuložené záznamy. Uložte "
                                                    "rozpracované záznamy a můžete spustit přečíslování znovu.")
                                         .arg(names));
            return {};
        }
    }
    for (const char *className : {"TfmAbsDb", "TfmPreview", "TfmAbsMdiData"})
        TLedgerWindows::CloseAll(className);
    // Held exclusively where possible; a table another station has open is worked on shared, the run
    // being one unit of work all the same.
    reopen(run, true);
    const auto shared = qScopeGuard([&run] { reopen(run, false); });

    TDatabase &db = *run.Dm.dbS();
    const QString before = maxCisloPred(db, run, rada, datum);
    if (!before.isEmpty() && CompareDoklCislo(cislo, before) <= 0) {
        ShowWarningMsg(caption, QStringLiteral("Počáteční číslo pro přečíslování je menší nebo stejné jako největší "
                                               "číslo v předchozím období."));
        return {};
    }

    QStringList protocol{QStringLiteral("Protokol o přečíslování dokladů v agendě %1").arg(run.Name),
                         QStringLiteral("Dne %1").arg(dateText(QDate::currentDate())), QString()};
    QList<std::pair<QString, QString>> changes;
    try {
        HourglassScope hourglass;
        QString nove = cislo;
        for (const TCandidate &row : candidates(db, run, rada, datum)) {
            if (row.Cislo != nove) {
                if (nove.size() > kCisloWidth)
                    throw Exception(
                        QStringLiteral("Nové číslo dokladu %1 se nevejde do %2 znaků.").arg(nove).arg(kCisloWidth));
                if (changes.isEmpty())
                    protocol << QStringLiteral("(původní označení dokladu -> nové označení dokladu)");
                protocol << QStringLiteral("%1 -> %2").arg(rada + row.Cislo, rada + nove);
                changes.append({row.Cislo, nove});
            }
            nove = IncNumberText(nove);
        }
        TUnitOfWork unit(db);
        renumberAll(run, rada, changes);
        unit.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(caption,
                     QStringLiteral("Chyba při přečíslování dokladů (chyba: %1). Obnovte data z kopie.").arg(e.Message()));
        return {};
    }
    protocol
        << (changes.isEmpty()
                ? QStringLiteral("Nenalezen žádný záznam k přečíslování.")
                : QStringLiteral("Přečíslování dokončeno. Označení dokladu změněno u %1 záznamů.").arg(changes.size()));
    if (ShowQuestionMsg(caption,
                        QStringLiteral("Přečíslování dokladů dokončeno. Vytiskněte protokol o přečíslování a opravte "
                                       "označení dokladů na prvotních dokladech, případně doklady znovu "
                                       "vytiskněte.\r\n\r\nZobrazit protokol o přečíslování?"),
                        MB_YESNO) == IDYES &&
        TLedgerWindows::ShowProtocol.IsFilled())
        TLedgerWindows::ShowProtocol(caption, protocol.join(QStringLiteral("\r\n")));
    return protocol;
}

} // namespace

QStringList PrecislovatPokladnu(TdmC &dm, const QString &rada, const QString &cislo, const QDate &datum)
{
    const QString name = dm.dmL().TextPokladna.isEmpty() ? QStringLiteral("Pokladna") : dm.dmL().TextPokladna;
    return precislovat(TRun{dm, *dm.taPokladna, *dm.taPokladnaSD, QStringLiteral("CPOKL"), QStringLiteral("CPOKLSD"),
                            name, 1010, false, QString()},
                       rada, cislo, datum);
}

QStringList PrecislovatIntDoklady(TdmC &dm, const QString &rada, const QString &cislo, const QDate &datum)
{
    return precislovat(TRun{dm, *dm.taIntDokl, *dm.taIntDoklSD, QStringLiteral("CINTDOKL"),
                            QStringLiteral("CINTDOKLSD"), QStringLiteral("Interní doklady"), 1040, true,
                            QStringLiteral("Položky interních dokladů - Přečíslování dokladů")},
                       rada, cislo, datum);
}
