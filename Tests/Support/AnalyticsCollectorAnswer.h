#pragma once

#include "LocalHttpsServer.h"

#include <QJsonArray>

namespace corvelle::test {

// How the real collector answers: it identifies itself to a probe and acknowledges every report of an upload
// at its revision.
TestRoute analyticsCollectorAnswer(const LoggedRequest& request);
// The reports an upload carried.
QJsonArray uploadedReports(const LoggedRequest& request);

} // namespace corvelle::test
