#pragma once

// Registers the report types of the framework itself, the basic report as the data windows' command (a
// window whose group has none prints its grid) and the report manager window with its commands.
void RegisterReportFramework();
void UnregisterReportFramework();
