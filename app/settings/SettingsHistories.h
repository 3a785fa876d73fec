#pragma once

#include "data/QGParametry.h"

// The folder and file histories of the program settings, kept in the station's configuration file:
// they belong to the machine, not to the user.
class TStationHist : public TQParametrHist
{
public:
    QString GetIniFileName() const override;
};

class THistNetFileDir : public TStationHist
{
public:
    QString GetName() const override { return QStringLiteral("THistNetFileDir"); }
};

class THistZalohyDir : public TStationHist
{
public:
    QString GetName() const override { return QStringLiteral("THistZalohyDir"); }
};

class THistBkgFaceFile : public TStationHist
{
public:
    QString GetName() const override { return QStringLiteral("THistBkgFaceFile"); }
};
