#pragma once

#include "data/QGParametry.h"

// The names of earlier logons. Nobody is logged on when the logon dialog opens, so the history lives in
// the station's configuration file instead of a user's settings file.
class THistUsers : public TQParametrHist
{
public:
    QString GetName() const override { return QStringLiteral("THistUsers"); }
    QString GetIniFileName() const override;
};
