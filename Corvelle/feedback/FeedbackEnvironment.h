#pragma once

#include "feedback/FeedbackDiagnostics.h"

namespace corvelle {

class BundleInfo;

// What the diagnostics of a ticket say about this machine.
struct FeedbackEnvironment {
    FeedbackEnvironment() = delete;

    // The bundle's short version ("开发版本" without one), the system's name and version as it reports them,
    // and the processor architecture the program runs on.
    static FeedbackDiagnostics current(const BundleInfo& bundle);
};

} // namespace corvelle
