#pragma once
// The job targets this library holds (the dispatcher's table of the job object); the others
// stay empty.
#include "job/job_targets.h"

JobTargetTable builtInJobTargets();
