#pragma once

#include "platform/report/TReportValue.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The function element of report expressions: the engine evaluates every argument of a call, then
// asks the element for the result. Elements keep no state between calls.
class TQREvElementFunction
{
public:
    virtual ~TQREvElementFunction() = default;
    virtual TReportValue Calculate(const std::vector<TReportValue> &arguments) = 0;
};

// One entry of the function library: what expressions call by name and what the designer's wizard
// lists (the description "pattern|explanation" and the argument-type code: a category digit, then
// one letter per argument).
struct TReportFunctionEntry
{
    QString Name;
    QString Description;
    QString Vendor;
    QString ArgumentTypes;
    std::function<std::unique_ptr<TQREvElementFunction>()> Factory; // empty for the engine's own forms
};

// The one function library of the program, shared by the engine and the designer. Names compare
// without regard to case; the first registration of a name wins. This is the report engine's own
// table of functions; the modules fill it through RegisterFunction when the program starts.
class TReportFunctionLibrary
{
public:
    static TReportFunctionLibrary &Global();

    // False, and nothing changes, when the name is taken.
    bool RegisterFunction(TReportFunctionEntry entry);
    const TReportFunctionEntry *Find(const QString &name) const;
    std::vector<const TReportFunctionEntry *> Entries() const; // in the order of registration

private:
    TReportFunctionLibrary();
    void registerOwnFunctions();

    std::map<QString, size_t> m_index; // upper-case name → position
    std::vector<TReportFunctionEntry> m_entries;
};

// A function element made of a plain function, for the engine's own functions and for tests.
class TLambdaFunction : public TQREvElementFunction
{
public:
    using Body = std::function<TReportValue(const std::vector<TReportValue> &)>;
    explicit TLambdaFunction(Body body)
        : m_body(std::move(body))
    {}
    TReportValue Calculate(const std::vector<TReportValue> &arguments) override { return m_body(arguments); }

private:
    Body m_body;
};
