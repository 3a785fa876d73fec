#pragma once

#include "platform/ui/RtfText.h"

#include <QByteArray>
#include <QStringList>

// A plain RTF document of text lines, one paragraph each, 7-bit as RtfEscape writes it.
QByteArray RtfDocument(const QStringList &lines);
