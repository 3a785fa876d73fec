#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files the program and the form-filling program exchange in the forms folder. They carry the
// company's and its people's data: each is readable by its owner only and all of them are removed when
// an exchange ends.

// The names of the exchange files, as they lie in the forms folder.
QStringList ExchangeFileNames();

// Writes a whole exchange file in one step, readable and writable by its owner only; an existing file is
// replaced. Throws Exception naming the file when it cannot be written.
void WriteExchangeFile(const QString &fileName, const QByteArray &content);

// Removes the exchange files of the folder; files that are not there are fine. Throws Exception naming
// the first file that stays.
void RemoveExchangeFiles(const QString &formsFolder);
