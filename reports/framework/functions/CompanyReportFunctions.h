#pragma once

// Registers the report functions of the open company's identity and of the user's tax adviser; they
// take no arguments. With no company open the company functions give "Firma není aktivní".
void RegisterCompanyReportFunctions();
