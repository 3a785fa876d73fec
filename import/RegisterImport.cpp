#include "import/RegisterImport.h"

#include "import/forms/TfmImportPruv.h"

#include "app/CommandRegistry.h"

void RegisterImport()
{
    RegisterCommand(QStringLiteral("RunImportPruv"), [](const QString &argument) {
        const int kind = argument.toInt();
        if (kind == int(TOldInstallation::Tovrel2005) || kind == int(TOldInstallation::TovrelDos) ||
            kind == int(TOldInstallation::Vexo))
            RunImportPruv(TOldInstallation(kind));
    });
}
