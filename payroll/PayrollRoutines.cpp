#include "payroll/PayrollRoutines.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

namespace {

bool isKeyViolation(const EDatabaseError &e)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&e);
    return engine && engine->HasCode(DbErrorCode::KeyViolation);
}

} // namespace

void DeleteWithoutConfirm(TFTable &table)
{
    const bool confirm = table.ConfirmUsrDelete;
    table.ConfirmUsrDelete = false;
    const auto restore = qScopeGuard([&table, confirm] { table.ConfirmUsrDelete = confirm; });
    table.Delete();
}

void PostWithUniqueKey(TFTable &table, const QString &keyField)
{
    TField *key = table.FieldByName(keyField);
    const QString typed = key->AsString();
    const bool whole = key->DataType() == ftInteger || key->DataType() == ftSmallint;
    // The key violation is this routine's to answer, not the module's message.
    TStoreEvents events(table);
    events.DetachTable(seOnPostError);
    const auto restore = qScopeGuard([&events] { events.AttachTable(); });
    for (int n = 1; n <= 99; ++n) {
        if (n > 1) {
            if (whole)
                key->SetAsInteger(typed.toInt() + n);
            else
                key->SetAsString(typed + QString::number(n));
        }
        try {
            table.Post();
            return;
        } catch (const EDatabaseError &e) {
            if (!isKeyViolation(e))
                throw;
        }
    }
    key->SetAsString(typed);
    ShowErrorMsg(table.DisplayLabel.isEmpty() ? table.TableName() : table.DisplayLabel,
                 QStringLiteral("Záznam s klíčem %1 nelze uložit: klíč i jeho varianty %2 až %3 jsou již použity.")
                     .arg(typed, whole ? QString::number(typed.toInt() + 2) : typed + QStringLiteral("2"),
                          whole ? QString::number(typed.toInt() + 99) : typed + QStringLiteral("99")));
    throw EAbort();
}

double SelectAvg(TFTable &table, const QString &fieldName, const QString &sqlTail, const QVariantList &params)
{
    TDatabase *db = table.Database();
    if (!db)
        throw Exception(QStringLiteral("Tabulka %1 není připojena k datům.").arg(table.TableName()));
    QString sql = QStringLiteral("SELECT AVG(%1) FROM %2").arg(QuoteIdentifier(fieldName), GetSqlTableName(table));
    if (!sqlTail.isEmpty())
        sql += QLatin1Char(' ') + sqlTail;
    const QVariant value = db->SelectValue(sql, params);
    return value.isNull() ? 0.0 : value.toDouble();
}

int GetFormatDecimalsOrder(const QString &displayFormat)
{
    const int point = displayFormat.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : -int(displayFormat.mid(point + 1).count(QLatin1Char('0')));
}

QVariant SetFloatFromText(const QString &text, int order)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString plain = trimmed;
    plain.remove(QLocale().groupSeparator());
    bool ok = false;
    const double value = QLocale().toDouble(plain, &ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné číslo").arg(trimmed));
    return double(RoundEx(order, value));
}

void ClearFieldValue(TField &field)
{
    switch (field.DataType()) {
    case ftString:
        field.SetAsString(QString());
        break;
    case ftFloat:
        field.SetAsFloat(0);
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        field.Clear();
        break;
    default:
        break;
    }
}

QString CalcPrijJmTitHod(const QString &titul, const QString &krestniJmeno, const QString &prijmeni,
                         const QString &zaPrijmenim)
{
    QString name = QString(prijmeni + QLatin1Char(' ') + krestniJmeno).trimmed();
    for (const QString &part : {titul, zaPrijmenim})
        if (!part.isEmpty())
            name += QStringLiteral(", ") + part;
    return name;
}

bool IsZena(const QString &rc)
{
    return rc.size() >= 3 && (rc.at(2) == u'5' || rc.at(2) == u'6');
}

bool IsFemaleSurname(const QString &surname)
{
    return !surname.isEmpty() && QLocale().toUpper(surname.right(1)) == QStringLiteral("Á");
}

void SplitAtLastBlank(const QString &text, QString &before, QString &lastWord)
{
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    before = blank < 0 ? QString() : text.left(blank);
    lastWord = text.mid(blank + 1);
}

QString TextBeforeLastBlank(const QString &text)
{
    QString before, last;
    SplitAtLastBlank(text, before, last);
    return before;
}

QString LastWordOf(const QString &text)
{
    QString before, last;
    SplitAtLastBlank(text, before, last);
    return last;
}

bool GetPreviousQuarter(int year, int month, QDate &from, QDate &to)
{
    if (!IsValidMonth(month))
        return false;
    const QDate quarterStart(year, (month - 1) / 3 * 3 + 1, 1);
    from = quarterStart.addMonths(-3);
    to = quarterStart.addDays(-1);
    return true;
}

bool IsValidMonth(int month)
{
    return month >= 1 && month <= 12;
}

int GetProgressStep(int count)
{
    return count < 50 ? 1 : count < 100 ? 5 : count < 500 ? 10 : 30;
}

bool IsBadBankAccount(const QString &baUcet)
{
    QString digits = baUcet;
    digits.remove(QLatin1Char('-'));
    return !digits.trimmed().isEmpty() && !IsValidBankAccount(baUcet);
}

bool IsBadBankCode(const TCompanyContext &company, const QString &baUcet, const QString &kodBanky)
{
    if (kodBanky.trimmed().isEmpty())
        return !baUcet.trimmed().isEmpty();
    TFTable *banky = company.Banky();
    if (!banky)
        throw Exception(QStringLiteral("Kód banky nelze ověřit: seznam bank není otevřen."));
    return !BankaExists(*banky, kodBanky);
}

bool IsParUctBezFirmy(int id)
{
    static const int ids[] = {1000, 1010, 1020, 1070, 1080, 1090, 1100, 2000, 2010, 2020,
                              2070, 2080, 2090, 2100, 3000, 3040, 3050, 3060, 3070, 3080};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool IsParUctBezUctu(int id)
{
    static const int ids[] = {3000, 3040, 3050, 3060, 3070, 3080};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool IsParUctBezSymbolu(int id)
{
    return id == 3000 || id == 3050;
}
