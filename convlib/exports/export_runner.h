#pragma once
// How the exported run functions show the job: the job dialog (DoModal). Tests put a runner in
// its place that runs the job without a window; nullptr puts the dialog back.
class ZelTheigaConversion;

using ExportJobRunner = int (*)(ZelTheigaConversion& job);
// Returns the runner in place before.
ExportJobRunner setExportJobRunner(ExportJobRunner runner);
// Runs the job with the runner in place.
int RunExportJob(ZelTheigaConversion& job);
