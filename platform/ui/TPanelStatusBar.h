#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

// A status bar of panels side by side, each either a text or drawn by its owner, that tells its owner
// which panel the mouse pressed, double-clicked or right-clicked and asks it for each panel's hint
// while the mouse moves over it. The last panel takes the width that is left.
class TPanelStatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelStatusBar(QWidget *parent = nullptr);

    int AddPanel(int width, bool ownerDrawn);
    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int index) const { return m_panels.at(size_t(index)).text; }
    void SetPanelText(int index, const QString &text);
    int PanelWidth(int index) const { return m_panels.at(size_t(index)).width; }
    void SetPanelWidth(int index, int width);
    QRect PanelRect(int index) const;
    // The panel under the point (bar coordinates), -1 when none.
    int PanelAt(const QPoint &point) const;
    // The width the panels before the last take.
    int FixedPanelsWidth() const;

    std::function<void(QPainter &painter, int panel, const QRect &rect)> OnDrawPanel;
    // The hint and cursor shape of a panel; an empty hint shows none.
    std::function<QString(int panel, Qt::CursorShape &cursor)> OnPanelHint;

    QSize sizeHint() const override;

Q_SIGNALS:
    void panelClicked(int panel, const QPoint &point);
    void panelDoubleClicked(int panel, const QPoint &point);
    void panelRightClicked(int panel, const QPoint &point);
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Panel
    {
        int width;
        bool ownerDrawn;
        QString text;
    };
    std::vector<Panel> m_panels;
    int m_hintPanel = -1;
    QString m_hint;
};
