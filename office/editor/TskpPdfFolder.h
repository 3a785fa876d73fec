#pragma once

#include <QString>

// Where the PDF templates of the program's own tax forms lie: the folder "PredlohyPDF" of the edition's
// reports; a template missing there is the one the program carries in itself.

QString TskpPdfTemplatesDir();
// The template of the name (any extension given is replaced by ".pdf"); its map lies beside it.
QString TskpTemplatePath(const QString &name);
