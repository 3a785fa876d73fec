#pragma once

#include <QString>
#include <functional>

// The plain-text report about the program, the computer, the system, the printers, the national
// settings and the data engine that the support e-mail carries. It tells where the program and its
// data are and what the machine is; it never reads the user table, the settings files or the
// environment, so no password, hash or key can end up in it.
namespace DiagReport {

extern const char *const Separator; // 40 minus signs and CR LF

// Each section starts with its head; a failure while collecting ends the section with CR LF and the
// failure's text, and the other sections are built all the same.
QString ProgramSection();
QString ComputerSection();
QString SystemSection();
QString PrintersSection();
QString LocaleSection();
QString EngineSection();

// Runs one section's collector under that rule.
QString GuardedSection(const QString &head, const std::function<QString()> &collect);

// The whole report: the invitation line, then the sections, each after a separator, and a final one.
QString Build();

} // namespace DiagReport

// The support menu item: the report saved as "email.txt" in the run's work folder and handed to the
// user's mail program addressed to support; when mail cannot be sent, the error and the file's place.
void SendDiagReport();
// The support address the report goes to.
QString SupportEmailAddress();
