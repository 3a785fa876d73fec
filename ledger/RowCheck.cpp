#include "ledger/RowCheck.h"

#include "ledger/RecordChecks.h"

#include "lib/util/StringRoutines.h"

void TRowCheck::add(const QString &text, const char *on)
{
    m_list << TCheckEntry{text, f(on)};
    ++m_added;
}

void TRowCheck::required(const char *name)
{
    CheckRequiredField(*f(name), m_list, m_added, false);
}

void CheckDokladEntered(TRowCheck &c)
{
    if (c.s("Doklad").isEmpty())
        c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                             "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
              "Doklad");
}

void TRowCheck::digits(const char *name)
{
    if (forField(name) && !IsDigitsOnly(s(name)))
        add(QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), name);
}
