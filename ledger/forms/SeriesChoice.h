#pragma once

#include <QString>
#include <QStringList>

class TdmL;

// Lets the user pick a document series from a list, narrowed to an agenda and a document type when
// given; false (and Rada empty) when the user cancels.
bool SelectDoklRada(TdmL &dm, const QString &captionSuffix, const QString &agenda, QString &rada,
                    const QString &typDokladu);
// The same list over the series of any of `agendas`, captioned "Vyberte dokladovou řadu".
bool SelectDoklRadaOfAgendas(TdmL &dm, const QStringList &agendas, QString &rada);
// The caption of that list.
QString SelectDoklRadaCaption(const QString &captionSuffix, const QString &agenda, const QString &typDokladu);
