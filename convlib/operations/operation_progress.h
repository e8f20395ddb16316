#pragma once
// The progress of an operation step: the bar's range 0..100, a running sum that grows by 100
// for every object visited, position = sum / total (a total of 0 counts as 1), sent to the bar
// with waiting messages pumped whenever it changes. Unlike JobStepProgress it leaves the test of
// the user-break flag to the step, since several steps never test it.
class ZelTheigaConversion;

class OperationProgress {
public:
    OperationProgress(ZelTheigaConversion& job, long long total, long long startSum = 0);
    // One object visited; true when the position changed.
    bool step();
    // Sets the bar to 100.
    void finish();
    long long sum() const { return m_sum; }

private:
    ZelTheigaConversion& m_job;
    long long m_total;
    long long m_sum;
    long long m_last = -1;
};
