#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

#include "lib/controls/FDBGrid.h"

#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;
class TDataSource;

// A page of the yearly legal parameters that the program keeps once for all companies. A change is
// entered as a new row valid from its date. Only a user who may change the program settings edits them.
class TfmFirmaLegislativaPage : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    static constexpr int ProgramSettingsEntity = 7030;

    TfmFirmaLegislativaPage(const QString &instruction, const QString &warning, QWidget *parent = nullptr);
    ~TfmFirmaLegislativaPage() override;

    int AccessEntityId() const override { return ProgramSettingsEntity; }

    QLabel *laWarning = nullptr;

protected:
    QVBoxLayout *PageLayout() const { return m_layout; }
    // A grid over a program-wide table, added to the page's tables.
    TFDBGrid *AddGrid(QWidget *parent, const QString &name, TFTable *table,
                      std::initializer_list<const char *> columns);

private:
    QVBoxLayout *m_layout;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
};

class TfmFirmaSazbyDPH : public TfmFirmaLegislativaPage
{
    Q_OBJECT
public:
    explicit TfmFirmaSazbyDPH(QWidget *parent = nullptr);
    QWidget *GetFirstControl() const override { return fdbgDph; }

    TFDBGrid *fdbgDph = nullptr;
};

class TfmFirmaSazbyDani : public TfmFirmaLegislativaPage
{
    Q_OBJECT
public:
    explicit TfmFirmaSazbyDani(QWidget *parent = nullptr);
    // The width of the personal income tax panel is kept beside the column widths.
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    QWidget *paDPFO = nullptr;
};

class TfmFirmaOdecitatelne : public TfmFirmaLegislativaPage
{
    Q_OBJECT
public:
    explicit TfmFirmaOdecitatelne(QWidget *parent = nullptr);
};

class TfmFirmaOdpSazby : public TfmFirmaLegislativaPage
{
    Q_OBJECT
public:
    explicit TfmFirmaOdpSazby(QWidget *parent = nullptr);
};
