#pragma once

#include <QObject>

// While the copies of a repeated record are written every key is swallowed; Esc asks for the end after
// the current copy.
class TRepetitionKeys : public QObject
{
public:
    TRepetitionKeys();
    ~TRepetitionKeys() override;
    bool Preruseno() const { return m_preruseno; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_preruseno = false;
};
