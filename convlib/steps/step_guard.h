#pragma once
// What the entity steps share: the step handling of failures, with the drawing's name in the
// message of a kit error, and the test of the user-break flag between progress updates.
#include <QString>

#include <exception>
#include <utility>

#include "job/job.h"

namespace kit {
class Database;
}

// The name the messages give the drawing: the input file's name, else the file read.
QString StepDrawingName(const ZelTheigaConversion& job, const kit::Database& db);

// Handles an exception that ended a step: a kit error shows its description after the
// drawing's name (not in silent jobs), a user break shows "TXT_CONVERT_USER_BREAK" + "!"
// (also in silent jobs), any other exception shows nothing; each sets m_bFailed.
void HandleDrawingStepException(ZelTheigaConversion& job, const kit::Database& db, std::exception_ptr error);

// Runs a step body under that handling.
template <class Body>
void GuardDrawingStep(ZelTheigaConversion& job, const kit::Database& db, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        HandleDrawingStepException(job, db, std::current_exception());
    }
}
