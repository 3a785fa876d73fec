/*
 * Helpers that bring list records and the current user into the state a test needs, going around
 * field handlers where the check under test should do the work.
 */
#include "CodeListsFixture.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"

void CodeListsFixture::appendQuiet(TFTable &table, const QVariantMap &values)
{
    table.Append();
    for (auto it = values.begin(); it != values.end(); ++it) {
        TField *field = table.FieldByName(it.key());
        // Both handlers are moved out before the value is set and moved back after it, so later
        // edits of the field run them again. The record stays unposted.
        auto validate = std::move(field->OnValidate);
        auto change = std::move(field->OnChange);
        field->OnValidate = nullptr;
        field->OnChange = nullptr;
        field->SetValue(it.value());
        field->OnValidate = std::move(validate);
        field->OnChange = std::move(change);
    }
}

void CodeListsFixture::addUcet(const QString &ucet, const QString &typ, double psMD, int pocetAU)
{
    storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), ucet},
                                            {QStringLiteral("TypUctu"), typ},
                                            {QStringLiteral("PSMD"), psMD},
                                            {QStringLiteral("PocetAU"), pocetAU}});
}

QStringList CodeListsFixture::texts(const TCheckList &list)
{
    QStringList result;
    for (const TCheckEntry &entry : list)
        result << entry.Text;
    return result;
}

void CodeListsFixture::logOnUserWithoutRights()
{
    // The user is created anew so that no rights of the previous one remain.
    FreeCurrentUser();
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
}
