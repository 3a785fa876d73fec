#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

#include <memory>

class TCodeNavigator;
class TdmK;

// The meter readings of a household: every type's, or the one's chosen in the tree of consumption types.
// While it is open a wrong type or an end state below the start is refused as it is typed. The rules of
// the readings are the office module's.
class TfmKSpotreby : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmKSpotreby(TdmK &dm, QWidget *parent = nullptr);
    ~TfmKSpotreby() override;

    TCodeNavigator &Navigator() const { return *m_navigator; }

    QString GetReportGroupName() const override { return QStringLiteral("Spotreby"); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void TableChanged(TTable &table) override;
    void ExecNavigatorAssist() override;
    void OnFirmaChanged() override;
    void ApplyVzorText(const QString &text) override;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;

private:
    void buildDetail();

    TdmK &m_dm;
    std::unique_ptr<TCodeNavigator> m_navigator;
};
