#pragma once

#include <QPixmap>
#include <QTabBar>

#include <functional>

// Page tabs drawn by the program: a tab whose image index (asked of OnGetImageIndex each time it is
// drawn) is not negative is 15 pixels wider and shows that image at its left, 2 pixels down, with its
// text centred in the rest; any other tab shows only its centred text. Tabs come and go at run time
// with QTabBar's own addTab and removeTab.
class TTabSet : public QTabBar
{
    Q_OBJECT
public:
    explicit TTabSet(QWidget *parent = nullptr);

    void SetImages(const QList<QPixmap> &images)
    {
        m_images = images;
        update();
    }
    const QList<QPixmap> &Images() const { return m_images; }
    std::function<int(int tab)> OnGetImageIndex;
    int ImageIndex(int tab) const;

    static constexpr int ImageExtraWidth = 15;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPixmap> m_images;
};
