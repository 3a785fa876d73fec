#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A value text: sections in square brackets and key=value lines, the way the agendas hand a form's data
// to the form-filling program and the way that program gives a filled form back.

// The lines of a text with CR, LF or CR LF between them.
QStringList ValueTextLines(const QString &text);
// The rest of the first line whose part before the first "=" is the key (without regard to case); section
// lines take no part. None when no line has the key.
std::optional<QString> ValueTextValue(const QStringList &lines, const QString &key);
// The lines, each followed by CR LF.
QString JoinValueTextLines(const QStringList &lines);
