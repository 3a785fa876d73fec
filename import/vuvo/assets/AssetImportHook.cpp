/*
 * Turns the old fixed-asset files into rows of the run's company. The file list pairs an old file
 * with a converter name, the converter map resolves that name to a routine, and RunVuvoHookFiles
 * is given both. A routine builds its converter only when it is called, with the version of the
 * catalogue it is handed. Below version 9 the leased-asset tables are emptied once the files are
 * through.
 */
#include "import/vuvo/assets/AssetImportHook.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/assets/AssetImport.h"

#include "assets/DataModJ.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

QList<TVuvoHookFile> AssetTovrelDosFiles(int version)
{
    QList<TVuvoHookFile> files{{QStringLiteral("JMAJETEK"), {}, QStringLiteral("ImportOldMajetek")},
                               {QStringLiteral("JODPISY"), {}, QStringLiteral("ImportOldDanOdpisy")},
                               {QStringLiteral("JODPLAN"), {}, QStringLiteral("ImportOldUcOdpisy")},
                               {QStringLiteral("JDROBMAJ"), {}, QStringLiteral("ImportOldDrobMaj")}};
    // Version 8 gets the four files above, version 9 all six. The limit has to agree with the one
    // in ImportAssetsFromTovrelDos, which empties the leasing tables for the versions that skip
    // them here.
    if (version >= 9)
        files << TVuvoHookFile{QStringLiteral("JLEASMAJ"), {}, QStringLiteral("ImportOldLeasing")}
              << TVuvoHookFile{QStringLiteral("JLEASKAL"), {}, QStringLiteral("ImportOldSplatKal")};
    return files;
}

TVuvoConverters AssetVuvoConverters(TdmJ &dm, const TVuvoImportRun &run)
{
    TDatabase *company = run.Company;
    TImportProtocol *protocol = run.Protocol;
    const auto routine = [company, protocol](const std::function<TVuvoConverter(TDatabase &, int version)> &make) {
        // The pointers and make are captured by copy, since the routine is called after this
        // function has returned; dm is held by reference and must outlive the map.
        return TVuvoFileImportRoutine([company, protocol, make](TVuvoData &reader, TVuvoCatalog &catalog, quint8,
                                                                int step, int &errors,
                                                                const TVuvoRecordProgress &progress, quint16) {
            if (!company || !protocol)
                throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
            return RunVuvoConverter(reader, *company, make(*company, catalog.Version()), step, errors, progress,
                                    *protocol);
        });
    };
    TVuvoConverters c;
    c.insert(QStringLiteral("ImportOldMajetek"),
             routine([&dm](TDatabase &db, int version) { return MajetekConverter(dm, db, version); }));
    c.insert(QStringLiteral("ImportOldDanOdpisy"),
             routine([&dm](TDatabase &db, int) { return DanOdpisyConverter(dm, db); }));
    c.insert(QStringLiteral("ImportOldUcOdpisy"), routine([&dm](TDatabase &db, int) { return UcOdpisyConverter(dm, db); }));
    c.insert(QStringLiteral("ImportOldDrobMaj"),
             routine([&dm](TDatabase &db, int version) { return DrobMajConverter(dm, db, version); }));
    c.insert(QStringLiteral("ImportOldLeasing"), routine([&dm](TDatabase &db, int) { return LeasingConverter(dm, db); }));
    c.insert(QStringLiteral("ImportOldSplatKal"),
             routine([&dm](TDatabase &db, int) { return SplatKalConverter(dm, db); }));
    return c;
}

bool ImportAssetsFromTovrelDos(TdmJ &dm, const TVuvoImportRun &run)
{
    // The catalogue's version comes first; run.Args.Number is used when there is no catalogue.
    const int version = run.Args.Catalogue ? run.Args.Catalogue->Version() : run.Args.Number;
    if (!RunVuvoHookFiles(run, AssetTovrelDosFiles(version), AssetVuvoConverters(dm, run)))
        return false;
    // the old versions kept no leased assets: none of the company's stays beside the converted ones
    if (version < 9 && run.Company) {
        TUnitOfWork unit(*run.Company);
        for (TFTable *table : {dm.taLeasing, dm.taSplatKal, dm.taDanNakl})
            EmptyImportTable(*run.Company, GetSqlTableName(*table));
        // Reached only after the three tables are emptied; an exception on the way skips it.
        unit.Commit();
    }
    return true;
}
