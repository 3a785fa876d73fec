#include "closing/RegisterClosing.h"

#include "closing/TfmLUzavPruv.h"

#include "app/AgendaRegistry.h"

void RegisterClosing()
{
    RegisterAgenda(QStringLiteral("TfmLUzavPruv"), [] { OpenLUzavPruv(); });
}

void UnregisterClosing()
{
    UnregisterAgenda(QStringLiteral("TfmLUzavPruv"));
}
