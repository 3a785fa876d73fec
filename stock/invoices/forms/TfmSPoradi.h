#pragma once

#include "app/dialogs/TfmMsgList.h"

#include <vector>

class QToolButton;

// The item a row of the order dialog stands for.
struct TIDRecord
{
    int Klic = 0;
};

struct TSPoradiRow
{
    QString Text;
    TIDRecord Id;
};

// The items of an invoice to be put into another order: a row moves one place with the arrow buttons or
// Ctrl+Up and Ctrl+Down, or is dragged to another row with the mouse.
class TfmSPoradi : public TfmMsgList
{
    Q_OBJECT
public:
    explicit TfmSPoradi(QWidget *parent = nullptr);

    void SetRows(const std::vector<TSPoradiRow> &rows);
    std::vector<TSPoradiRow> Rows() const;

    // The arrow buttons follow the row: "up" below the first, "down" above the last.
    void UpdateRowButtons(int row);
    void UpdateRowButtons();

    QToolButton *bibRowUp = nullptr;
    QToolButton *bibRowDown = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveRow(int from, int to);
    void bibRowUpClick();
    void bibRowDownClick();

    int m_pressedRow = -1;
};

// Shows the rows; on OK (the result mrOk) Result takes the rows in their final order, otherwise it stays
// as it was.
int ShowSPoradi(const std::vector<TSPoradiRow> &rows, std::vector<TSPoradiRow> &result);
