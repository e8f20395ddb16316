#include "worker_count.h"

#include "platform/profile.h"

#include <algorithm>
#include <cstdio>
#include <sched.h>
#include <unistd.h>

namespace relay {

namespace {

// More processes than this gain nothing on any machine the program runs on and would only
// multiply the memory a pass holds.
constexpr int kMostProcesses = 256;

// The cores this process may run on.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

}  // namespace

int ConversionProcessCount()
{
    const int cores = usableCores();
    const QString text = platform::ProfileStore().readString(QStringLiteral("Settings"),
                                                             QStringLiteral("ConversionProcesses")).trimmed();
    if (text.isEmpty())
        return cores;
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < 1) {
        std::fprintf(stderr, "the setting ConversionProcesses=%s is not a number of processes from 1 up; "
                             "%d are used\n", text.toLocal8Bit().constData(), cores);
        return cores;
    }
    return std::min(count, kMostProcesses);
}

}  // namespace relay
