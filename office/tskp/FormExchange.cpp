#include "office/tskp/FormExchange.h"

#include "data/ProgramFolders.h"

#include "office/tskp/ExchangeFiles.h"
#include "office/tskp/ValueText.h"

#include "lib/util/FSysUtils.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>

namespace {

const QString kResult = QStringLiteral("Result");

// The status file's lines with the value of Result replaced; a file without the key gets it.
QStringList withResult(QStringList lines, const QString &value)
{
    for (QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('[')) && line.left(eq).compare(kResult, Qt::CaseInsensitive) == 0) {
            line = line.left(eq + 1) + value;
            return lines;
        }
    }
    lines << kResult + QLatin1Char('=') + value;
    return lines;
}

} // namespace

TFormExchange::TFormExchange(const QString &formsFolder, std::optional<int> klic)
    : m_folder(formsFolder)
    , m_klic(klic)
{}

QString TFormExchange::path(const char *name) const
{
    return JoinPath(m_folder, QString::fromLatin1(name));
}

QStringList TFormExchange::readLines(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nelze číst soubor %1.").arg(QDir::toNativeSeparators(fileName)));
    return ValueTextLines(FromCp1250(file.readAll()));
}

void TFormExchange::store(const QStringList &status, const TStore &store)
{
    const QString formFile = path("DKform.frm");
    QFile form(formFile);
    const QString formText = form.open(QIODevice::ReadOnly) ? FromCp1250(form.readAll()) : QString();
    std::optional<QString> characteristics;
    QFile ch(path("DKresultCh.txt"));
    if (ch.open(QIODevice::ReadOnly))
        characteristics = FromCp1250(ch.readAll());
    if (const std::optional<int> klic = store(ReadFilledForm(status, formText, characteristics), m_klic))
        m_klic = klic;
}

void TFormExchange::answer(const QStringList &status, const QString &result)
{
    WriteExchangeFile(path("DKresult.txt"), ToCp1250(JoinValueTextLines(withResult(status, result))));
}

TExchangeState TFormExchange::Poll(const TStore &storeForm, const TAnswerVykaz &answerVykaz)
{
    const QStringList status = readLines(path("DKresult.txt"));
    const QString result = ValueTextValue(status, kResult).value_or(QString()).trimmed();
    if (result == u"DataCancel")
        return TExchangeState::Cancelled;
    if (result == u"DataSave") {
        store(status, storeForm);
        return TExchangeState::Saved;
    }
    if (result == u"RequireVykaz" && answerVykaz) {
        const QString values = answerVykaz(ReadVykazRequest(status, QDate::currentDate()));
        WriteExchangeFile(path("Vykaz.txt"), ToCp1250(values));
        answer(status, QStringLiteral("VykazPrepared"));
        return TExchangeState::Waiting;
    }
    if (result != u"DataApply")
        return TExchangeState::Waiting;
    store(status, storeForm);
    // Answered also after a failed store: the failure has been said, and asking again would only repeat it.
    answer(status, QStringLiteral("DataAccept"));
    return TExchangeState::Applied;
}
