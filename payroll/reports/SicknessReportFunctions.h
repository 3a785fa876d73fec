#pragma once

// Registers the sickness-benefit functions of the report templates: each runs the benefit of one absence
// line and gives one figure of one of its three bands.
void RegisterSicknessReportFunctions();
