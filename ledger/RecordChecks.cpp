/*
 * Building blocks for checking a document before it is saved or posted. Some functions append
 * entries to the caller's TCheckList and raise its count, others return a verdict with or without
 * a text, and a few supply or correct values. They keep no state between calls. Questions about a
 * VAT type go through sdphRow, which reads the type's return rows from the table, and money is
 * compared as whole hundredths to keep binary fractions out of the result.
 */
#include "ledger/RecordChecks.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <cmath>

namespace {

// The named columns of the VAT type's row; empty when the type is not there.
QVariantMap sdphRow(TdmL &dm, const QString &typDph, const QStringList &columns)
{
    // Column names cannot be bound as parameters, so they are quoted and put into the statement;
    // the VAT type is a value and is bound.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QuoteIdentifier(c);
    TSqlStatement select(*dm.taSDph->Database(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(quoted.join(QStringLiteral(", ")), GetSqlTableName(*dm.taSDph),
                                  QuoteIdentifier(QStringLiteral("TypDPH"))));
    select.bind(1, typDph);
    QVariantMap row;
    // A row that is found gets a key for each column, even where the value is NULL. An empty map
    // therefore means an unknown type, which is what the callers test for.
    if (select.step())
        for (int i = 0; i < columns.size(); ++i)
            row[columns[i]] = select.column(i);
    return row;
}

// NULL, an empty string and blanks alone all mean that the VAT type has no return row there.
bool isEmptyColumn(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// Only text and date fields can be found empty. Other types leave through the default branch, so a
// numeric field passed here is accepted whether it is filled or not.
void CheckRequiredField(TField &field, TCheckList &list, int &count, bool shortText)
{
    bool empty = false;
    switch (field.DataType()) {
    case ftString:
    case ftMemo:
        // The text is not trimmed: a single space counts as a value.
        empty = field.AsString().isEmpty();
        break;
    case ftDate:
    case ftDateTime:
        empty = field.IsNull() || !field.AsDateTime().isValid();
        break;
    default:
        return;
    }
    if (!empty)
        return;
    const QString text = shortText ? QStringLiteral("Nezadaná hodnota údaje %1.")
                                   : QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, "
                                                    "zadejte ji.");
    // The entry keeps a pointer to the field, so the field must outlive the list.
    list << TCheckEntry{text.arg(field.DisplayLabel()), &field};
    ++count;
}

// The designation must be exactly the series followed by the number, with nothing between: "FV"
// and "0012" accept "FV0012" but not "FV-0012".
void CheckDokladMatchesKey(TField &doklad, TField &rada, TField &cislo, TCheckList &list, int &count)
{
    if (doklad.AsString() == rada.AsString() + cislo.AsString())
        return;
    list << TCheckEntry{QStringLiteral("Označení dokladu %1 neodpovídá klíčovým údajům (řada a číslo dokladu) %2%3. "
                                       "Problém může pocházet např. z importu dat. Změňte a znovu uložte uvedený "
                                       "doklad.")
                            .arg(doklad.AsString(), rada.AsString(), cislo.AsString()),
                        &doklad};
    ++count;
}

// Works out the VAT twice, from the base and from the total, and allows the entered VAT to stray
// from the first result by the gap between the two plus 0.51.
bool IsDPHMismatch(const TFirmaDph &firma, bool zakladni, bool, const QDate &, double zaklad, double dph, double sazbaZ,
                   double sazbaS)
{
    // Only when both are zero is there nothing to compare; VAT without a base still goes through
    // the calculation.
    if (zaklad == 0 && dph == 0)
        return false;
    const double sazba = zakladni ? sazbaZ : sazbaS;
    const double zeZakladu =
        CalcDphFirma(firma, firma.DPHZaokMist, sazba, zaklad);
    const double zCelku =
        CalcDphFirmaCelkem(firma, firma.DPHZaokMist, sazba, zaklad + dph);
    const double rozdil = std::fabs(zeZakladu - dph);
    const double tolerance = std::fabs(zeZakladu - zCelku) + 0.51;
    // Amounts in hundredths: a difference equal to the tolerance passes.
    return std::llround(rozdil * 100) > std::llround(tolerance * 100);
}

QString DphMismatchText(const QString &sazba)
{
    return QStringLiteral("Daň neodpovídá základu daně v sazbě %1 (větší rozdíl, než jaký vzniká výpočtem z ceny "
                          "s daní a zaokrouhlením).")
        .arg(sazba);
}

QDate DphLayoutChange()
{
    return QDate(2004, 5, 1);
}

bool CheckDPHFieldsByTypDPH(TdmL &dm, const QString &typDph, const TDphAmounts &amounts, const QDate &datumDph,
                            QString &text)
{
    text.clear();
    // The day of the change already uses the new columns. A missing date falls back to the old
    // ones.
    const bool newLayout = datumDph.isValid() && datumDph >= DphLayoutChange();
    // Columns, values and names are matched by index in the loop below, so the three lists must
    // keep the same order and length.
    const QStringList columns = newLayout
                                    ? QStringList{QStringLiteral("ERadekZakladZ"), QStringLiteral("ERadekDanZ"),
                                                  QStringLiteral("ERadekZakladS"), QStringLiteral("ERadekDanS"),
                                                  QStringLiteral("ERadekZaklad0")}
                                    : QStringList{QStringLiteral("RadekV11ZakladZ"), QStringLiteral("RadekV11DanZ"),
                                                  QStringLiteral("RadekV11ZakladS"), QStringLiteral("RadekV11DanS"),
                                                  QStringLiteral("RadekV11Zaklad0")};
    const QVariantMap row = sdphRow(dm, typDph, columns);
    if (row.isEmpty())
        return false;
    const QVariant values[] = {amounts.ZaklDPHz, amounts.DPHz, amounts.ZaklDPHs, amounts.DPHs, amounts.BezDane};
    const QString names[] = {QStringLiteral("základ daně v základní sazbě"), QStringLiteral("daň v základní sazbě"),
                             QStringLiteral("základ daně ve snížené sazbě"), QStringLiteral("daň ve snížené sazbě"),
                             QStringLiteral("nezdanitelné plnění")};
    QStringList found;
    // An amount is named when its column is empty: VAT of 210 in the basic rate with no ERadekDanZ
    // is reported, whereas an amount of 0 is not.
    for (int i = 0; i < 5; ++i)
        if (isEmptyColumn(row.value(columns[i])) && (values[i].isNull() || values[i].toDouble() != 0))
            found << names[i];
    text = found.join(QStringLiteral(", ")).trimmed();
    return !text.isEmpty();
}

// Compares two signs of a VAT document, the posting kind's VAT type and a valid VAT date. Having
// one without the other gives a message; both or neither gives false.
bool CheckDruhDPH(TdmL &dm, const QString &druh, bool zahrnoutDoDph, QString &message, const QDate &datumDph)
{
    message.clear();
    const TCompanyContext &company = dm.Company();
    if (!company.IsFirmaOpen() || druh.isEmpty() || company.IsDomacnost() || !company.PlatDPH() || !zahrnoutDoDph)
        return false;
    TSqlStatement select(*dm.taDruhy->Database(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(QuoteIdentifier(QStringLiteral("TypDPH")), GetSqlTableName(*dm.taDruhy),
                                  QuoteIdentifier(QStringLiteral("Druh"))));
    select.bind(1, druh);
    // A kind missing from the table reads as one without a VAT type, so together with a VAT date
    // it brings the second message.
    const QString typDph = select.step() ? select.column(0).toString() : QString();
    if (!typDph.isEmpty() && !datumDph.isValid())
        message = QStringLiteral("Použitý druh účtování %1 je nastaven pro doklad s DPH. Zkontrolujte, zda se "
                                 "skutečně jedná o doklad bez DPH nebo použijte jiný druh účtování.")
                      .arg(druh);
    else if (typDph.isEmpty() && datumDph.isValid())
        message = QStringLiteral("Použitý druh účtování %1 není nastaven pro doklad s DPH. Zkontrolujte, zda se jedná "
                                 "o doklad s DPH nebo použijte jiný druh účtování.")
                      .arg(druh);
    return !message.isEmpty();
}

void AddMessagesToProtocol(TCheckList &messages, const QString &agenda, const QString &doklad, QStringList &protocol)
{
    // Without a designation the brackets are left out, giving "agenda: message".
    for (const TCheckEntry &entry : messages)
        protocol << (doklad.isEmpty()
                         ? QString(agenda + QStringLiteral(": ") + entry.Text)
                         : QString(agenda + QLatin1Char('(') + doklad + QStringLiteral("): ") + entry.Text));
    // The list is emptied so that a caller who goes on filling it does not write the same messages
    // twice.
    messages.clear();
}

// Applies only to a document with a valid VAT date; otherwise empty amounts stay NULL. Amounts
// already entered are not touched.
void ZeroEmptyDPHFields(const TField &datumDph, TField &zaklDPHz, TField &dphZ, TField &zaklDPHs, TField &dphS,
                        TField &bezDane)
{
    if (datumDph.IsNull() || !datumDph.AsDateTime().isValid())
        return;
    for (TField *field : {&zaklDPHz, &dphZ, &zaklDPHs, &dphS, &bezDane})
        if (field->IsNull())
            field->SetAsFloat(0);
}

bool DefaultZpracovatDPH(bool flag)
{
    return flag;
}

// Differences below one whole unit are tolerated in both directions: 100 against 100.99 gives 99
// and passes, 100 against 101 gives 100 and is a mismatch.
bool IsCelkemMismatch(double a, double b)
{
    // In hundredths, so that 100 against 100.99 never reads as a whole crown.
    return std::llabs(std::llround(b * 100) - std::llround(a * 100)) >= 100;
}

// Returns the whole VAT or 0, never a part. An unknown VAT type gives 0 as well.
double GetDPHKZauctovani(TdmL &dm, const QString &typDph, double dph)
{
    const QStringList first{QStringLiteral("ERadekZakladZ"), QStringLiteral("ERadekZakladS"),
                            QStringLiteral("ERadekZaklad0"), QStringLiteral("ERadekDanZ"),
                            QStringLiteral("ERadekDanS")};
    QStringList second;
    // The second side has the same column names with an "x" added, so both sides come from one
    // query.
    for (const QString &c : first)
        second << c + QLatin1Char('x');
    const QVariantMap row = sdphRow(dm, typDph, first + second);
    if (row.isEmpty())
        return 0;
    const auto allEmpty = [&row](const QStringList &cols) {
        return std::all_of(cols.begin(), cols.end(), [&row](const QString &c) { return isEmptyColumn(row.value(c)); });
    };
    // VAT of 210 with only ERadekDanZ filled returns 210; with ERadekDanZx filled too, both sides
    // are in use and the result is 0.
    if (allEmpty(first) || allEmpty(second))
        return dph;
    return 0;
}
