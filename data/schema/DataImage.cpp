#include "data/schema/DataImage.h"

#include "data/ProgramFolders.h"
#include "data/schema/FolderBuilders.h"
#include "data/schema/TableDefs.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QProgressBar>

namespace {
void stepProgress(QProgressBar *progressBar)
{
    if (progressBar)
        progressBar->setValue(std::max(progressBar->value(), progressBar->minimum()) + 1);
}

QString baseFolder(TImageBase base)
{
    return base == TImageBase::Obrazy ? GetObrazyDir() : GetNovaSpolecneDir();
}
}

void BuildDataImage(QProgressBar *progressBar)
{
    if (progressBar)
        progressBar->setMaximum(progressBar->maximum() + DataImageProgressSteps);
    for (const TDataImageStep &step : DataImageSteps()) {
        const QString path = JoinPath(baseFolder(step.base), FromStoredPath(step.folder.folder));
        if (!QDir().mkpath(path))
            throw EDatabaseError(QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(path)));
        TDatabase database(path);
        stepProgress(progressBar);
        BuildFolderTables(database, step.folder);
    }
    stepProgress(progressBar);
}
