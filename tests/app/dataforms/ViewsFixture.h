#pragma once

#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "data/DataModG.h"
#include "data/DataModuleContext.h"

#include <QPointer>
#include <QTemporaryDir>

// The banks window with the program-wide view tables and a logged-on user who owns views, beside the
// administrator whose views everybody sees.
class ViewsFixture : public DataFormsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    TfmBanky *openBanky();
    void closeBanky();
    // The condition list of one condition on a field of the banks table.
    QString filterText(const QString &field, const QString &operation, const QString &value) const;
    QStringList gridFields() const;
    QStringList tableOrder(const QString &field) const;

    QTemporaryDir shared;
    TDataModuleContext context;
    std::unique_ptr<TdmG> dm;
    TFTable *banky = nullptr;
    QPointer<TfmBanky> form;
};
