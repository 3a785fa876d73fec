#include "ledger/SeriesCurrency.h"

#include "ledger/posting/PostingSettings.h"

#include "platform/db/TDatabase.h"

QString SeriesCurrency(TDatabase &db, const QString &rada)
{
    if (!rada.isEmpty()) {
        const QString mena =
            db.SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {rada}).toString().trimmed();
        if (!mena.isEmpty())
            return mena;
    }
    TPostingSettings settings;
    LoadFirmaSettings(db, settings);
    return settings.Mena;
}
