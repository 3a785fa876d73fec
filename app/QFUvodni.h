#pragma once

#include "app/QFAbsUvodni.h"

// The splash window the program shows: the product picture and the places of its labels.
class TfmUvodni : public TfmAbsUvodni
{
    Q_OBJECT
public:
    static constexpr int PictureWidth = 518;
    static constexpr int PictureHeight = 323;

    explicit TfmUvodni(QWidget *parent = nullptr);

protected:
    void ArrangeImage() override;
    QPixmap ProductPicture() const override;
};
