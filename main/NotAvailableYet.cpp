#include "main/NotAvailableYet.h"

#include "platform/ui/MessageService.h"

void ShowNotAvailableYet(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Info, caption, text, MB_OK | MB_ICONINFORMATION});
}

void RegisterNotAvailableYet()
{
}
