#include "platform/db/DatabaseCopy.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlIdentifier.h"
#include "platform/db/TDatabase.h"

#include <QFileInfo>

void CopyDatabaseFile(TDatabase &db, const QString &file, const QString &schema)
{
    if (db.InTransaction())
        throw EDatabaseError(QStringLiteral("Databázi nelze zkopírovat během transakce"));
    if (QFileInfo::exists(file))
        throw EDatabaseError(QStringLiteral("Soubor %1 již existuje").arg(file));
    SqliteStatement st(EngineHandle(db), QStringLiteral("VACUUM %1 INTO ?").arg(QuoteIdentifier(schema)));
    st.bind(1, file);
    st.exec();
}
