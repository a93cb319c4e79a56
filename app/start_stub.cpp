// Each program's executable: it loads the program proper, the shared object that
// COBBLEBY_PROGRAM_MODULE names, and runs it (platform/files/program_module.h).

#include "platform/files/program_module.h"

int main(int argc, char** argv) {
    return RunProgramModule(COBBLEBY_PROGRAM_MODULE, argc, argv);
}
