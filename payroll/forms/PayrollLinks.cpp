/*
 * Checks the web address in a payroll text before the desktop opens it, starts mail, and offers a
 * firm's bank accounts to choose from. OpenPayrollWebPage relies on PayrollWebUrl for its check;
 * an empty text skips it and opens a bare scheme in the browser, as OpenPayrollMail does in the
 * mail program. PickFirmBankAccount reaches over to the ledger module of the same company.
 */
#include "payroll/forms/PayrollLinks.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"
#include "ledger/forms/PartnerAccounts.h"

#include "app/help/MailtoAddress.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QDesktopServices>

QUrl PayrollWebUrl(const QString &text)
{
    const QString a = text.trimmed();
    const bool hasScheme = a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Words and Windows paths stop here, before the prefix below could make them look like an
    // address.
    if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\\')))
        return QUrl();
    const QUrl url(hasScheme ? a : QStringLiteral("http://") + a, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A single word such as firma parses as a host, so the dot is what turns it away.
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
    // The cast gives null for a missing module as well as for one of another type, so one test
    // covers both.
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Data účetnictví firmy nejsou otevřena."));
    return SelectPartnerAccount(*ledger, *ledger->dbS(), firma, row);
}

void ShowNavigatorRefused(const QString &caption)
{
    ShowInfoMsg(caption, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
}
