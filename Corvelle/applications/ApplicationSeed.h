#pragma once

#include "settings/ApplicationCandidate.h"

#include <QList>

namespace corvelle {

// What the system offers without a query.
struct ApplicationSeed {
    // The running regular applications.
    QList<ApplicationCandidate> running;
    // The default web browser first, then one application per fallback group.
    QList<ApplicationCandidate> fallback;
};

} // namespace corvelle
