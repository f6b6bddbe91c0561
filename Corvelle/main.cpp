/*
 * Hands the command line to CorvelleApp::main and exits with its result.
 */
#include "app/CorvelleApp.h"

int main(int argc, char** argv) {
    return corvelle::CorvelleApp::main(argc, argv);
}
