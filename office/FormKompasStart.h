#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;
class TdmL;

// The hand-over of a form to the external form-filling program, which lives in the folder it reads its
// exchange files from.

// Starts a program with its arguments without waiting for it; false when it could not be started.
using TProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
bool StartDetached(const QString &program, const QStringList &arguments);

QString FormKompasProgram(const QString &formsFolder);

// Hands a new form over: the client file rewritten for the open company, the vehicle file from the
// company's vehicles, the status file saying a form is open and not locked, and the program started on
// the form file: filled with the value text (its lines with CR LF) and "/ON", or, for an empty text, an
// empty file and "/N", a blank form. A missing program is reported before anything is written. Throws
// Exception naming what is missing or cannot be written or started.
void StartFormKompasNew(TdmL &dm, TDataSet &vehicles, const QString &formsFolder, const QString &valueText,
                        const TProgramStarter &start = StartDetached);
