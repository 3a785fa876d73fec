#include "payroll/forms/PayrollLinks.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmRecordList.h"
#include "app/help/MailtoAddress.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDesktopServices>

QUrl PayrollWebUrl(const QString &text)
{
    const QString a = text.trimmed();
    const bool hasScheme = a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\\')))
        return QUrl();
    const QUrl url(hasScheme ? a : QStringLiteral("http://") + a, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() ||
        !url.host().contains(QLatin1Char('.')))
        return QUrl();
    return url;
}

bool OpenPayrollWebPage(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDesktopServices::openUrl(QUrl(QStringLiteral("http://")));
    const QUrl url = PayrollWebUrl(text);
    if (!url.isValid() || url.isEmpty()) {
        ShowErrorMsg(QString(), QStringLiteral("\"%1\" není adresa internetové stránky.").arg(text.trimmed()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool OpenPayrollMail(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:")));
    return OpenMailto(text);
}

bool PickFirmBankAccount(TdmM &dm, const QString &firma, QVariantList &row)
{
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Data účetnictví firmy nejsou otevřena."));
    TDatabase &db = *ledger->dbS();
    const QString adresy = GetSqlTableName(*ledger->taAdresy);
    const QString ucty = GetSqlTableName(*ledger->taAdrUct);
    const QString nazev =
        db.SelectValue(QStringLiteral("SELECT Nazev FROM %1 WHERE Firma = ?").arg(adresy), {firma}).toString().trimmed();
    const QString caption = QStringLiteral("Vyberte účet firmy") + QStringLiteral(" %1 %2").arg(firma, nazev);
    const QString sql = QStringLiteral("SELECT BaUcet, KodBanky, SpecSym FROM %1 WHERE Firma = :Firma\r\n"
                                       "UNION ALL\r\n"
                                       "SELECT BaUcet, KodBanky, SpecSym FROM %2 WHERE Firma = :Firma")
                            .arg(adresy, ucty);
    return SelectQueryRecord(caption, db, sql, {{QStringLiteral("Firma"), firma}},
                             {static_cast<const TDataSet *>(ledger->taAdresy),
                              static_cast<const TDataSet *>(ledger->taAdrUct)},
                             false, row);
}

void ShowNavigatorRefused(const QString &caption)
{
    ShowInfoMsg(caption, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
}
