#include "import/forms/ImportedFirma.h"

#include "import/forms/Tovrel2005Run.h"
#include "import/tovrel2005/ImportRunControl.h"

#include "app/FirmaSwitch.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/FileNames.h"
#include "lib/util/FSysUtils.h"

#include <QDate>

namespace {

QString importedDesignation(const QString &key, TTovrel2005RunWindow &window)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    list.LoadForStation();
    const QString proposal = list.MakeUniqueOznaceni(key.trimmed());
    if (proposal == key.trimmed())
        return proposal;
    // a designation names one company: one that another company has is no answer
    QString taken;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString answer = window.AskDesignation(proposal, list.GetOznaceniList()).trimmed();
        if (answer.isEmpty())
            continue;
        if (!list.FindByOznaceniText(answer))
            return answer;
        taken = answer;
    }
    if (!taken.isEmpty())
        throw Exception(QStringLiteral("Označení %1 je již použito.").arg(taken));
    throw Exception(QStringLiteral("Uživatel nezadal označení."));
}

} // namespace

void CreateImportedFirma(const QString &key, const QString &nazev, const QString &typ, TTovrel2005RunWindow &window,
                         int &created)
{
    const QString oznaceni = importedDesignation(key, window);
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(oznaceni, nazev, true, RemoveDiacritics(EscapeFileNameChars(oznaceni)), typ,
                                    QDate::currentDate(), false, false, error,
                                    [&window](int step, int position, const QString &text, int total) {
                                        return window.CreateProgress(step, position, text, total);
                                    });
    if (id < 1) {
        if (window.AbortRequest() == 1)
            throw EAbortPrevodCurrent(QStringLiteral("Uživatel přerušil přípravu dat."));
        if (window.AbortRequest() == 2)
            throw EAbortPrevodAll(QStringLiteral("Uživatel přerušil převod všech dat."));
        throw Exception(error);
    }
    created = id;
    if (!TryOpenFirmaById(id, error, true))
        throw EAbortPrevodCurrent(error);
}

int RunImportedFirms(const QStringList &keys, TTovrel2005RunWindow &window, TImportProtocol &protocol, int steps,
                     const TConvertImportedFirm &convert, bool &stoppedAll)
{
    int result = -1;
    stoppedAll = false;
    for (int i = 0; i < keys.size() && !stoppedAll; ++i) {
        int created = 0;
        try {
            window.StartFirm(i, int(keys.size()), QStringLiteral("Probíhá příprava dat, prosím vyčkejte."), keys[i],
                             steps);
            protocol << keys[i];
            result = convert(i, created);
            protocol << QStringLiteral("Data byla převedena.") << QString();
        } catch (const Exception &e) {
            stoppedAll = dynamic_cast<const EAbortPrevodAll *>(&e) != nullptr;
            CloseFirma();
            if (created > 0) {
                TBoFirmy list(&DbFirmy(), &DbFirma());
                list.RemoveUnfinishedFirma(created);
            }
            if (const auto *failed = dynamic_cast<const ETableCopyFailed *>(&e); failed && !failed->Shown())
                ShowErrorMsg(QString(), failed->Message());
            protocol << e.Message() << QStringLiteral("Data nebyla převedena.") << QString();
            if (!stoppedAll)
                window.ResetAbort();
        }
    }
    return result;
}
