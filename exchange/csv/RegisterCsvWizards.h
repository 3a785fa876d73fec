#pragma once

// Fills the database windows' CSV export and import commands with the wizards.
void RegisterCsvWizards();
