#pragma once

class QWidget;

namespace corvelle::benchmarks {

// The one application object of the benchmark executable, made by the first benchmark that needs one: a
// widget application, offscreen unless QT_QPA_PLATFORM says otherwise, with a runtime folder of its own
// where the environment names none. It is never destroyed, because at exit
// Qt's own globals are already gone.
void ensureApplication();

// Runs the event loop until the widget has painted; false after a generous limit.
bool untilPainted(QWidget& widget);

} // namespace corvelle::benchmarks
