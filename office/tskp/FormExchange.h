#pragma once

#include "office/tskp/FilledForm.h"
#include "office/tskp/VykazRequest.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A form handed over to the form-filling program, followed through the status file "DKresult.txt" that
// the program reports through: it saved the form and goes on, saved it and ended, or ended without
// saving.
enum class TExchangeState
{
    Waiting,
    Applied,  // stored; the program goes on
    Saved,    // stored; the program has ended
    Cancelled // ended without saving
};

class TFormExchange
{
public:
    // Stores a filled form into the register: a new row when no key is given, else the row of the key;
    // answers the row's key, none when the form could not be stored (the store has said why).
    using TStore = std::function<std::optional<int>(const TFilledForm &form, std::optional<int> klic)>;

    // The values of a financial statement the program asks for, as the text of "Vykaz.txt".
    using TAnswerVykaz = std::function<QString(const TVykazRequest &request)>;

    // `klic` is the row of the form handed over; none for a new form, whose row the first store makes.
    TFormExchange(const QString &formsFolder, std::optional<int> klic);

    // One look at the status file. A saved form is read from the form file and the status file and
    // stored; while the program goes on, the status file answers "DataAccept", so that the form is stored
    // once. Later stores of a new form write the row the first one made. Throws Exception naming the
    // status file when it cannot be read or written.
    // A request for a statement's values is answered into "Vykaz.txt" and the status "VykazPrepared".
    TExchangeState Poll(const TStore &store, const TAnswerVykaz &answerVykaz = {});

    std::optional<int> Klic() const { return m_klic; }
    const QString &Folder() const { return m_folder; }

private:
    QString path(const char *name) const;
    QStringList readLines(const QString &fileName) const;
    void store(const QStringList &status, const TStore &store);
    void answer(const QStringList &status, const QString &result);

    QString m_folder;
    std::optional<int> m_klic;
};
