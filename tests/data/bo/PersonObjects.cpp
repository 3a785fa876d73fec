/*
 * Runs the SQL behind the test objects over the table OSOBY and describes that table's structure.
 * Save and Load of an object hand its fields to Write and Read of the data-access object it was
 * created with. Counters and failure switches checked on the way let a test see loads and cause
 * errors.
 */
#include "PersonObjects.h"

#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

void TDbOsoba::Delete(int id)
{
    Database().ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), QuoteIdentifier(QStringLiteral("Id"))), {id});
}

// CheckTable compares stored tables with this description, so a change of a field, size or index
// here also affects the structure cases in BoTest.cpp.
std::unique_ptr<TTblInfo> TDbOsoba::GetTableInfo() const
{
    auto info = std::make_unique<TTblInfo>(GetDatabaseFolder(), GetTableName());
    info->AddField(QStringLiteral("Id"), ftInteger);
    info->AddField(QStringLiteral("Jmeno"), ftString, 30);
    info->AddField(QStringLiteral("Castka"), ftFloat);
    info->AddField(QStringLiteral("Poznamka"), ftMemo, 1);
    info->AddIndex(QString(), QStringLiteral("Id"), ixPrimary | ixUnique);
    info->AddIndex(QStringLiteral("ixJmeno"), QStringLiteral("Jmeno"), ixCaseInsensitive);
    info->AddIndex(QStringLiteral("ixCastka"), QStringLiteral("Castka"), ixCaseInsensitive);
    return info;
}

// Answers false and leaves the output arguments untouched when no row has the id, so callers set
// them beforehand. A load that throws is counted in loads too.
bool TDbOsoba::Read(int id, QString &jmeno, double &castka, QString &poznamka)
{
    ++loads;
    if (id == failLoadOfId)
        throw EDatabaseError(QStringLiteral("Záznam nelze načíst"));
    TSqlStatement st(Database(),
                     QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE %5=?")
                         .arg(QuoteIdentifier(QStringLiteral("Jmeno")), QuoteIdentifier(QStringLiteral("Castka")),
                              QuoteIdentifier(QStringLiteral("Poznamka")), SqlTable(),
                              QuoteIdentifier(QStringLiteral("Id"))));
    // Parameters are numbered from 1, while the result columns below are numbered from 0.
    st.bind(1, id);
    if (!st.step())
        return false;
    jmeno = st.column(0).toString();
    castka = st.column(1).toDouble();
    poznamka = st.column(2).toString();
    return true;
}

int TDbOsoba::Write(int id, const QString &jmeno, double castka, const QString &poznamka)
{
    // StoreRecord passes in the id to store under: the given one, or a new one when id is 0, in
    // which case the DELETE finds nothing. An exception leaving the lambda undoes the DELETE and
    // makes the answer -1.
    return StoreRecord(id, [&](int storedId) {
        TDatabase &db = Database();
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), QuoteIdentifier(QStringLiteral("Id"))),
                   {storedId});
        if (failAfterDelete)
            throw EDatabaseError(QStringLiteral("Zápis selhal"));
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5) VALUES (?,?,?,?)")
                       .arg(SqlTable(), QuoteIdentifier(QStringLiteral("Id")), QuoteIdentifier(QStringLiteral("Jmeno")),
                            QuoteIdentifier(QStringLiteral("Castka")), QuoteIdentifier(QStringLiteral("Poznamka"))),
                   {storedId, jmeno, castka, poznamka});
    });
}

void TBoOsoba::Assign(const TBo &source)
{
    TBo::Assign(source);
    // A source that is a plain TBo has no such fields, so the present values stay.
    if (const auto *o = dynamic_cast<const TBoOsoba *>(&source)) {
        Jmeno = o->Jmeno;
        Castka = o->Castka;
        Poznamka = o->Poznamka;
    }
}

bool TBoOsoba::SameAs(const TBo &other) const
{
    const auto *o = dynamic_cast<const TBoOsoba *>(&other);
    // An object of another class is never the same, even when the base parts agree.
    return TBo::SameAs(other) && o && o->Jmeno == Jmeno && o->Castka == Castka && o->Poznamka == Poznamka;
}

int TBoOsoba::Save()
{
    const int id = db().Write(Id(), Jmeno, Castka, Poznamka);
    if (id > 0)
        SetId(id);
    return id;
}

void TBoOsoba::Load()
{
    // Read does not touch the fields when the row is missing, so without clearing them the values
    // of an earlier load would remain.
    Jmeno.clear();
    Castka = 0;
    Poznamka.clear();
    db().Read(Id(), Jmeno, Castka, Poznamka);
}

std::unique_ptr<TIdList> TdbOsoby::GetAllIds()
{
    return QueryIds(QStringLiteral("SELECT %1 FROM %2").arg(QuoteIdentifier(QStringLiteral("Id")), SqlTable()));
}
