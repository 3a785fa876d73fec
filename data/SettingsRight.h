#pragma once

#include <QString>

class TCompanyContext;

// A change of the company's settings (its parameters in every module) needs the settings right; a
// refusal names the kind of company ("…nastavení firmy.") in an error box with the caption and aborts.
void RequireSettingsChange(const TCompanyContext &company, const QString &caption);
