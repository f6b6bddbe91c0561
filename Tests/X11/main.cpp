#include "XvfbMain.h"
#include "hyperkey/HyperKeyWatchdog.h"

#include <QApplication>

// Like the program's own entry, this executable is its own watchdog, on the display of the test that started
// it.
int main(int argc, char** argv) {
    if (corvelle::HyperKeyWatchdog::runIfRequested(argc, argv)) {
        return 0;
    }
    return corvelle::test::runTestsOnXvfb<QApplication>(argc, argv);
}
