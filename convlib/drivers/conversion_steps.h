#pragma once
// The conversion steps of the conversion driver, in their fixed order: one row per step with
// its step text, the switch that lets it run, the job switches that ask for the step and the
// step itself. A step that this build does not hold yet has no function: the driver sets its
// text and goes on without it when nothing asks for it, and fails the run, naming the step,
// when the job's switches ask for it.
#include <QString>

#include <functional>
#include <span>

class ZelTheigaConversion;
namespace kit {
class Database;
}

// What decides whether a row runs (besides the step's own switches).
enum class StepCondition {
    Always,
    ExtrusionSwitch,          // m_bTGK53_31 on
    PolylineOptionsOn,        // m_bPolylineOptions on
    PolylineOptionsOff,       // m_bPolylineOptions off
    BlocksBeforeCoordinates,  // m_bTGK32_22 off
    BlocksAfterRules,         // m_bTGK32_22 on
    CoordinatesChange,        // scale (not 0), move X or Y, rotate or the origin switch on; see
                              // the driver: it also switches m_bTGK56_11 on
    ReadOptionFile,           // m_bReadOptionFile on
    NoOptionFile,             // m_bReadOptionFile off
    DimensionsNotYetRun,      // the CoordinatesChange row did not run
    Watermark,                // m_b11_Watermark on
    HatchesToBack,            // m_bHatchesToBack on
    RegisterApp,              // m_bRegisterApp on
};

using ConversionStepFunction = std::function<void(ZelTheigaConversion&, kit::Database&)>;
// Whether the job's switches ask the step to change the drawing.
using StepRequested = bool (*)(const ZelTheigaConversion&);

struct ConversionStepRow {
    const char* row;           // "1" .. "42", "20'"
    const char16_t* stepText;  // nullptr: the row sets no step text
    bool textInAnyCase;        // the text is set even when the condition does not hold
    StepCondition condition;
    const char* step;          // the step's name
    StepRequested requested;   // the switches that ask for the step (steprequest::)
    ConversionStepFunction function;  // empty while this build lacks the step
};

// The driver's step table.
std::span<const ConversionStepRow> conversionStepTable();

// Whether the row's condition holds for the job.
bool StepConditionHolds(const ZelTheigaConversion& job, StepCondition condition,
                        bool dimensionsRan);
