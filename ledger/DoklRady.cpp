#include "ledger/DoklRady.h"

#include "ledger/DataModL.h"
#include "ledger/DoklCislo.h"
#include "ledger/TableDatabase.h"

#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

const QString kRada = QStringLiteral("Rada");
const QString kPristiCislo = QStringLiteral("PristiCislo");
const QString kAgenda = QStringLiteral("Agenda");
const QString kNeniVSeznamu = QStringLiteral(
    "Řada dokladu není v seznamu dokladových řad, opravte označení dokladu, případně zkontrolujte seznam "
    "dokladových řad.");

// The rows of a query with bound values.
QList<QVariantList> selectRows(TDatabase &database, const QString &sql, const QVariantList &params)
{
    TSqlStatement select(database, sql);
    select.bindAll(params);
    QList<QVariantList> rows;
    while (select.step()) {
        QVariantList row;
        for (int i = 0; i < select.columnCount(); ++i)
            row << select.column(i);
        rows << row;
    }
    return rows;
}

// One column of the series row; null when the series is not there.
QVariant radaValue(TdmL &dm, const QString &rada, const QString &field)
{
    const QList<QVariantList> rows =
        selectRows(DatabaseOf(*dm.taDoklRady),
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(QuoteIdentifier(field), GetSqlTableName(*dm.taDoklRady), QuoteIdentifier(kRada)),
                   {rada});
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

bool radaExists(TdmL &dm, const QString &rada)
{
    return !rada.isEmpty() && !selectRows(DatabaseOf(*dm.taDoklRady),
                                          QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                              .arg(GetSqlTableName(*dm.taDoklRady), QuoteIdentifier(kRada)),
                                          {rada})
                                   .isEmpty();
}

void addCheck(TCheckList &list, const QString &text, TField &field, int &count)
{
    list << TCheckEntry{text, &field};
    ++count;
}

} // namespace

QStringList ReadRady(TdmL &dm)
{
    QStringList result;
    for (const QVariantList &row : selectRows(
             DatabaseOf(*dm.taDoklRady),
             QStringLiteral("SELECT %1 FROM %2").arg(QuoteIdentifier(kRada), GetSqlTableName(*dm.taDoklRady)), {}))
        result << row.value(0).toString();
    return result;
}

bool SplitDoklad(TdmL &dm, const QString &doklad, QString &rada, QString &cislo)
{
    if (doklad.isEmpty()) {
        rada.clear();
        cislo.clear();
        return true;
    }
    return SplitDokladBySeries(doklad, ReadRady(dm), rada, cislo);
}

void SetRadaCisloFromDoklad(TdmL &dm, TField &doklad, const QString &caption, TField &rada, TField &cislo)
{
    QString r, c;
    if (!SplitDoklad(dm, doklad.AsString(), r, c)) {
        ShowNesrovnalostiList(caption, {TCheckEntry{kNeniVSeznamu, &doklad}});
        Abort();
    }
    rada.SetAsString(r);
    cislo.SetAsString(c);
}

QString GetNextDoklad(TdmL &dm, const QString &rada)
{
    const QList<QVariantList> rows =
        selectRows(DatabaseOf(*dm.taDoklRady),
                   QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?")
                       .arg(QuoteIdentifier(kRada), QuoteIdentifier(kPristiCislo), GetSqlTableName(*dm.taDoklRady)),
                   {rada});
    if (rows.isEmpty())
        return QString();
    return rows.first().value(0).toString() + rows.first().value(1).toString();
}

namespace {

// The series' next number is moved by SQL, on the condition that it still is the one read: a save of
// another station in between, or an edit of the series list, is met by reading it again.
constexpr int kSeriesAttempts = 100;

QString seriesNotFound(const QString &rada)
{
    return QStringLiteral("Nepodařilo se zvýšit číslo dokladu v řadě %1 (nenalezena dokladová řada). Opravte "
                          "označení dokladu, případně zkontrolujte seznam dokladových řad.")
        .arg(rada);
}

// The series' next number as stored (null when blank); false when the series is not there.
bool readPristiCislo(TdmL &dm, const QString &rada, QVariant &stored)
{
    const QList<QVariantList> rows =
        selectRows(DatabaseOf(*dm.taDoklRady),
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(QuoteIdentifier(kPristiCislo), GetSqlTableName(*dm.taDoklRady), QuoteIdentifier(kRada)),
                   {rada});
    if (rows.isEmpty())
        return false;
    stored = rows.first().value(0);
    return true;
}

// Sets the series' next number unless it moved since it was read as Stored.
bool moveSeries(TdmL &dm, const QString &rada, const QVariant &stored, const QString &next)
{
    return DatabaseOf(*dm.taDoklRady)
               .ExecSQL(
                   QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 IS ?")
                       .arg(GetSqlTableName(*dm.taDoklRady), QuoteIdentifier(kPristiCislo), QuoteIdentifier(kRada)),
                   {next, rada, stored}) == 1;
}

void seriesShown(TdmL &dm)
{
    if (dm.taDoklRady->Active() && dm.taDoklRady->State() == dsBrowse)
        dm.taDoklRady->Refresh();
}

} // namespace

bool IncPristiCislo(TdmL &dm, const QString &rada, const QString &cislo)
{
    if (rada.isEmpty())
        return true;
    try {
        for (int attempt = 0; attempt < kSeriesAttempts; ++attempt) {
            QVariant stored;
            if (!readPristiCislo(dm, rada, stored)) {
                ShowErrorMsg(QString(), seriesNotFound(rada));
                return false;
            }
            if (CompareDoklCislo(stored.toString(), cislo) > 0 || moveSeries(dm, rada, stored, IncNumberText(cislo))) {
                seriesShown(dm);
                return true;
            }
        }
        throw EDatabaseError(QStringLiteral("příští číslo řady se stále mění"));
    } catch (const EDatabaseError &e) {
        ShowErrorMsg(QString(), QStringLiteral("Nepodařilo se zvýšit číslo dokladu v řadě %1 (chyba: %2). Nastavte "
                                               "příští číslo v seznamu dokladových řad ručně.")
                                    .arg(rada, e.Message()));
        return false;
    }
}

QString TakeNextCislo(TdmL &dm, TTable &documents, const QString &radaField, const QString &cisloField,
                      const QString &rada)
{
    TDatabase &db = DatabaseOf(documents);
    const QString used = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                             .arg(GetSqlTableName(documents), QuoteIdentifier(radaField), QuoteIdentifier(cisloField));
    for (int attempt = 0; attempt < kSeriesAttempts; ++attempt) {
        QVariant stored;
        if (!readPristiCislo(dm, rada, stored))
            throw EDatabaseError(seriesNotFound(rada));
        // A number typed by hand may have taken the series' next one already.
        QString cislo = stored.toString();
        while (!selectRows(db, used, {rada, cislo}).isEmpty())
            cislo = IncNumberText(cislo);
        if (moveSeries(dm, rada, stored, IncNumberText(cislo))) {
            seriesShown(dm);
            return cislo;
        }
    }
    throw EDatabaseError(QStringLiteral("Nepodařilo se zvýšit číslo dokladu v řadě %1 (chyba: příští číslo řady se "
                                        "stále mění). Nastavte příští číslo v seznamu dokladových řad ručně.")
                             .arg(rada));
}

QString TakeProposedNumber(TdmL &dm, TTable &record, const QString &radaField, const QString &cisloField,
                           const QString &dokladField)
{
    const QString rada = record.FieldByName(radaField)->AsString();
    const QString cislo = TakeNextCislo(dm, record, radaField, cisloField, rada);
    if (cislo != record.FieldByName(cisloField)->AsString()) {
        TStoreEvents events(record);
        events.Detach(seOnChange | seOnValidate);
        try {
            record.FieldByName(cisloField)->SetAsString(cislo);
            record.FieldByName(dokladField)->SetAsString(rada + cislo);
        } catch (...) {
            events.Attach();
            throw;
        }
        events.Attach();
    }
    return rada + cislo;
}

bool IsRadaIntDokl(TdmL &dm, const QString &rada)
{
    return radaValue(dm, rada, kAgenda).toString() == u"ID";
}

int CheckDokladRada(TdmL &dm, TCheckList &list, TField &doklad, TTable *navigator, bool byAgenda, const QString &agenda)
{
    int count = 0;
    QString rada, cislo;
    if (!SplitDoklad(dm, doklad.AsString(), rada, cislo)) {
        addCheck(list, kNeniVSeznamu, doklad, count);
        return count;
    }
    if (!radaExists(dm, rada))
        addCheck(list, kNeniVSeznamu, doklad, count);
    if (cislo.isEmpty())
        addCheck(list,
                 QStringLiteral("Nezadané číslo dokladu, opravte označení dokladu (musí obsahovat řadu dokladu a "
                                "číslo, např. p0001)."),
                 doklad, count);
    if (byAgenda) {
        const QString radaAgenda = radaValue(dm, rada, kAgenda).toString();
        const bool pzOfInvoices = agenda == u"PZ" && (radaAgenda == u"PF" || radaAgenda == u"VF");
        if (!rada.isEmpty() && radaExists(dm, rada) && radaAgenda != agenda && !pzOfInvoices)
            addCheck(list,
                     QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu odpovídající zpracovávané agendě. "
                                    "Agenda je určena v seznamu dokladových řad."),
                     doklad, count);
    } else if (navigator) {
        const QString navigatorRada = navigator->FieldByName(kRada)->AsString();
        if (rada != navigatorRada)
            addCheck(list,
                     QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu %1 nastavenou v obsahu.")
                         .arg(navigatorRada),
                     doklad, count);
    }
    return count;
}

bool GetUctyForDruhARada(TdmL &dm, const QString &rada, const QString &druh, QString &ucetMD, QString &ucetD)
{
    ucetMD.clear();
    ucetD.clear();
    QList<QVariantList> rows;
    try {
        rows = selectRows(DatabaseOf(*dm.taDruhy),
                          QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                              .arg(QuoteIdentifier(QStringLiteral("UcetMD")), QuoteIdentifier(QStringLiteral("UcetD")),
                                   QuoteIdentifier(QStringLiteral("SmerPlatby")), GetSqlTableName(*dm.taDruhy),
                                   QuoteIdentifier(QStringLiteral("Druh"))),
                          {druh});
    } catch (const EDatabaseError &) {
        return false;
    }
    if (rows.size() != 1)
        return false;
    ucetMD = rows.first().value(0).toString();
    ucetD = rows.first().value(1).toString();
    const QString smer = rows.first().value(2).toString();
    const QString ucetRady = radaValue(dm, rada, QStringLiteral("Ucet")).toString();
    if (!ucetRady.isEmpty()) {
        if (smer == u"P")
            ucetMD = ucetRady;
        else if (smer == u"V")
            ucetD = ucetRady;
    }
    return true;
}

bool LocateByTwoFields(TTable &table, const QString &field1, const QString &field2, const QString &value1,
                       const QString &value2)
{
    // Each column compared as it stands, so that the engine finds the pair by the index of the series
    // and number instead of reading the table; a blank value is a null or an empty text.
    QStringList terms;
    QVariantList values;
    for (const auto &[field, value] : {std::pair{field1, value1}, std::pair{field2, value2}}) {
        const QString column = QuoteIdentifier(field);
        if (value.isEmpty()) {
            terms << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
        } else {
            terms << column + QStringLiteral(" = ?");
            values << value;
        }
    }
    return !selectRows(DatabaseOf(table),
                       QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                           .arg(GetSqlTableName(table), terms.join(QStringLiteral(" AND "))),
                       values)
                .isEmpty();
}

QString GetMaxFieldValue(TTable &table, const QString &keyField, const QString &maxField, const QString &keyValue)
{
    try {
        QStringList numbers;
        for (const QVariantList &row :
             selectRows(DatabaseOf(table),
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QuoteIdentifier(maxField), GetSqlTableName(table), QuoteIdentifier(keyField)),
                        {keyValue}))
            if (!row.value(0).isNull())
                numbers << row.value(0).toString();
        return MaxDoklCislo(numbers);
    } catch (const EDatabaseError &) {
        return QString();
    }
}

namespace {

// With Stored, a record that keeps its own stored designation is not asked about.
bool offerNextFree(TField &radaField, TField &cisloField, const QStringList *stored, const QString &caption,
                   QString &newCislo)
{
    newCislo.clear();
    auto *table = dynamic_cast<TTable *>(radaField.DataSet());
    if (!table)
        return false;
    const QString rada = radaField.AsString();
    const QString cislo = cisloField.AsString();
    if (!LocateByTwoFields(*table, radaField.FieldName(), cisloField.FieldName(), rada, cislo))
        return false;
    if (stored && rada == stored->value(0) && cislo == stored->value(1))
        return false;
    newCislo = IncNumberText(GetMaxFieldValue(*table, radaField.FieldName(), cisloField.FieldName(), rada));
    if (ShowWarningMsg(caption,
                       QStringLiteral("Označení dokladu %1 je již použité. Chcete nastavit označení dokladu podle "
                                      "posledního použitého čísla na %2?")
                           .arg(rada + cislo, rada + newCislo),
                       MB_YESNO) != IDYES)
        newCislo.clear();
    return true;
}

} // namespace

bool OfferNextFreeDoklIfChanged(TField &radaField, TField &cisloField, const QString &storedRada,
                                const QString &storedCislo, const QString &caption, QString &newCislo)
{
    const QStringList stored{storedRada, storedCislo};
    return offerNextFree(radaField, cisloField, &stored, caption, newCislo);
}

bool OfferNextFreeDokl(TField &radaField, TField &cisloField, const QString &caption, QString &newCislo)
{
    return offerNextFree(radaField, cisloField, nullptr, caption, newCislo);
}
