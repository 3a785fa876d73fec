#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// A progress window for a long loop. While it is up the rest of the program takes no input; its stop
// button (or closing it) asks the loop to stop, and the loop learns it from the answer of Step.
class TProgressWindow : public QWidget
{
    Q_OBJECT
public:
    TProgressWindow(const QString &caption, int total, QWidget *parent = nullptr);
    ~TProgressWindow() override;

    // Shows the position and text and lets waiting events run; false once the user asked to stop.
    [[nodiscard]] bool Step(int position, const QString &text = {});
    void SetTotal(int total);
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }
    QPushButton *StopButton() const { return m_stop; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_stop;
    bool m_stopped = false;
};
