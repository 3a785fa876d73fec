#include "data/schema/DataImage.h"

#include "data/ProgramFolders.h"
#include "data/company/TDataFiles.h"
#include "data/schema/FolderBuilders.h"
#include "data/schema/InstallData.h"
#include "data/schema/TableDefs.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QProgressBar>

#include <functional>

namespace {
void stepProgress(QProgressBar *progressBar)
{
    if (progressBar)
        progressBar->setValue(std::max(progressBar->value(), progressBar->minimum()) + 1);
}

// The image folder relative to OBRAZY, as the installation data name it.
QString imageFolder(const TDataImageStep &step)
{
    const QString folder = FromStoredPath(step.folder.folder);
    return step.base == TImageBase::Obrazy ? folder : QStringLiteral("UC/NOVA/SPOLECNE/") + folder;
}

void copyTemplates(const QString &kindFolder)
{
    const QString target = JoinPath(GetPrikladyDir(), kindFolder);
    for (const bool shared : {false, true}) {
        TDataFiles files(GetNovaSpolecneDir(), {}, shared);
        files.Merge(TDataFiles(JoinPath(GetNovaDir(), kindFolder), {}, shared));
        files.CreateFolders(target);
        if (!files.CopyTo(target, true))
            throw EDatabaseError(QStringLiteral("Nelze připravit data příkladu %1.").arg(kindFolder));
    }
}

void buildDataFolder(const QString &relative, const std::function<void(TDatabase &)> &build)
{
    const QString path = JoinPath(GetObrazyDir(), relative);
    if (!QDir().mkpath(path))
        throw EDatabaseError(QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(path)));
    TDatabase database(path);
    build(database);
    LoadInstallData(database, relative);
    // The copies of the image start with the catalogues' fingerprint: a station's first start is spared
    // their comparison with the program's.
    if (relative == u"GDATA/L")
        MergeProgramCatalogues(database);
}
} // namespace

void BuildDataImage(QProgressBar *progressBar)
{
    if (progressBar)
        progressBar->setMaximum(progressBar->maximum() + DataImageProgressSteps);
    QStringList built;
    for (const TDataImageStep &step : DataImageSteps()) {
        built << imageFolder(step);
        buildDataFolder(built.last(), [&](TDatabase &database) {
            stepProgress(progressBar);
            BuildFolderTables(database, step.folder);
        });
    }
    // The templates of the kinds of books hold only the tables of their files; an example company starts
    // as a copy of the templates of its kind (built first: "NOVA" sorts before "PRIKLADY").
    const QString examples = QStringLiteral("UC/PRIKLADY/");
    QStringList examplesBuilt;
    for (const QString &folder : InstallDataFolders()) {
        if (built.contains(folder))
            continue;
        if (folder.startsWith(examples)) {
            const QString kind = folder.mid(examples.size()).section(QLatin1Char('/'), 0, 0);
            if (!examplesBuilt.contains(kind)) {
                examplesBuilt << kind;
                copyTemplates(kind);
            }
            if (WriteInstallFirmaCfg(folder, JoinPath(JoinPath(GetPrikladyDir(), kind), QStringLiteral("Firma.cfg"))))
                continue;
        }
        buildDataFolder(folder, [](TDatabase &) {});
    }
    stepProgress(progressBar);
}
