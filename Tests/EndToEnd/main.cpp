/*
 * Starts the end-to-end tests through runTestsOnXvfb, instantiated with QGuiApplication, and
 * returns its result.
 */
#include "XvfbMain.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return corvelle::test::runTestsOnXvfb<QGuiApplication>(argc, argv);
}
