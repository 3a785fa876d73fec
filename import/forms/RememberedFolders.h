#pragma once

#include "data/QGParametry.h"

// The folders of older installations the user chose before, one parameter per kind, kept with their
// history in the user's settings. Each names the station's configuration file as its own.
class TParDirInstallation : public TQParametrHist
{
public:
    QString GetIniFileName() const override;
};

class TParDirTovrel71xJUPULRoot : public TParDirInstallation
{
public:
    QString GetName() const override { return QStringLiteral("TParDirTovrel71xJUPULRoot"); }
};

class TParDirTovrel2K21xJUDULRoot : public TParDirInstallation
{
public:
    QString GetName() const override { return QStringLiteral("TParDirTovrel2K21xJUDULRoot"); }
};

class TParDirTovrelDosLRoot : public TParDirInstallation
{
public:
    QString GetName() const override { return QStringLiteral("TParDirTovrelDosLRoot"); }
    QVariant GetDefault() const override { return QStringLiteral("C:\\TOVRELXI\\"); }
};

class TParDirVexoLRoot : public TParDirInstallation
{
public:
    QString GetName() const override { return QStringLiteral("TParDirVexoLRoot"); }
    QVariant GetDefault() const override { return QStringLiteral("C:\\VEXO2006\\"); }
};
