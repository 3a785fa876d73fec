#pragma once

#include "tests/support/TestServer.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Tables a fixture makes alike in every case, made once (MadeOnce.h) and copied into the case's folders:
// making them costs more than most cases.
struct FolderImagePart
{
    QString key;    // names what Make makes, the same in every executable of the run
    QString folder; // the case's folder it fills
    std::function<void(const QString &)> make; // fills an empty folder as the fixture would fill Folder
};

// Starts a case's folders from one image of all Parts: their files are copied into the parts' folders, and
// on the server the case's database is made from the image's database, the parts' folders its roots (the
// schemas named from their place under them, as in the image). Answers the case's database, to be made
// before anything else of the case and dropped last; it does nothing on local files.
std::unique_ptr<TestServerDatabase> StartFromFolderImage(const std::vector<FolderImagePart> &parts);

// One part copied into a folder of a case that has started: on local files only, where a copy of the files
// is the copy of the tables; on the server the case's database is made already, so the fixture makes them
// there itself. Answers whether it copied.
bool CopyFolderImage(const QString &key, const QString &folder, const std::function<void(const QString &)> &make);
