#pragma once

#include "settings/ApplicationCandidate.h"

#include <QList>

#include <optional>

namespace corvelle {

// What the system offers without a query.
struct ApplicationSeed {
    // The running regular applications.
    QList<ApplicationCandidate> running;
    // The default web browser first, then one application per fallback group.
    QList<ApplicationCandidate> fallback;

    // The default web browser, which the desktop names later than the rest is found, goes first.
    void addDefaultWebBrowser(const std::optional<ApplicationCandidate>& browser) {
        if (browser) {
            fallback.prepend(*browser);
        }
    }
};

} // namespace corvelle
