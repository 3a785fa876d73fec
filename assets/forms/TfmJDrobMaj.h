#pragma once

#include "assets/forms/AssetRegisterForm.h"

// "Drobný majetek": the small assets, the card with its pages of placement, write-off (double-entry
// books only) and disposal.
class TfmJDrobMaj : public TfmJRegisterForm
{
    Q_OBJECT
public:
    enum CardPage
    {
        PageZarazeni,
        PageOdpisy,
        PageVyrazeni
    };

    explicit TfmJDrobMaj(TdmJ &dm, QWidget *parent = nullptr);
    ~TfmJDrobMaj() override;

    QWidget *paZarazeniUcet = nullptr;
    QWidget *paOdpisyUcet = nullptr;
    QWidget *paVyrazeniUcet = nullptr;

    QString GetReportGroupName() const override { return QStringLiteral("Drobny"); }

protected:
    QColor DesignColor() const override { return QColor(232, 245, 208); } // pale yellow-green
    void InitAccessEntity() override;
    void LinkDetails(bool) override {}
    QVariant DefaultValue(const TField &field) override;
    void FollowCompany(bool doubleEntry) override;

private:
    void buildCard();
};
