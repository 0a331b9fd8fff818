/*
 * Holds the process-wide clock: the system's unless setClock() replaced it.
 */
#include "Clock.h"

namespace {
const Clock* g_override = nullptr;
}

const Clock& appClock() {
    static SystemClock system;
    return g_override ? *g_override : system;
}

void setClock(const Clock* c) { g_override = c; }
