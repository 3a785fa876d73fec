#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TdmK;
class TdmL;

// The hand-over of a form to the external form-filling program, which lives in the folder it reads its
// exchange files from.

// Starts a program with its arguments without waiting for it; false when it could not be started.
using TProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
bool StartDetached(const QString &program, const QStringList &arguments);

QString FormKompasProgram(const QString &formsFolder);

// The program and arguments that start the form-filling program on a form file with a switch: the
// program itself, or, with a launcher command (split like a command line), the launcher with its
// arguments and the program's path after them.
QStringList FormKompasCommand(const QString &formsFolder, const QString &launcher, const QString &formFile,
                              const QString &option);

// A form handed over: the text of its form file (a value text, or tax-form XML for an older form), empty
// for a blank new form.
struct TFormHandOver
{
    QString Text;
    bool IsNew = true;
    bool Xml = false;
    bool Locked = false;
};

// Hands a form over: the client file rewritten for the open company, for a new form the vehicle file, the
// status file saying a form is open and whether it is locked, the list of the company's stored forms, and
// the program started on the form file ("DKform.xml" for XML, else "DKform.frm") holding the text's lines
// with CR LF: "/ON" for a new form, "/O" for a stored one, "/N" and an empty file for a blank one. Every
// file is an exchange file, readable by its owner only. A missing program is reported before anything is
// written. Throws Exception naming what is missing or cannot be written or started.
void HandOverToFormKompas(TdmL &dm, TdmK &office, const QString &formsFolder, const QString &launcher,
                          const TFormHandOver &form, const TProgramStarter &start = StartDetached);
