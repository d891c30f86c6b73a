// The little modules the loader test opens: one per way a module can be
// right or wrong, chosen by TEST_MODULE_KIND.
#include "engine/backend/loader/BackendModule.h"

#define EXPORTED extern "C" __attribute__((visibility("default")))

#if TEST_MODULE_KIND == 1  // right: the game's interface, and an entry
EXPORTED int cityfarm_backend_abi() { return engine::kBackendModuleAbi; }
EXPORTED int cityfarm_test_answer() { return 42; }
#elif TEST_MODULE_KIND == 2  // from another build
EXPORTED int cityfarm_backend_abi() { return engine::kBackendModuleAbi + 1; }
EXPORTED int cityfarm_test_answer() { return 7; }
#elif TEST_MODULE_KIND == 3  // a library, but not a backend module
EXPORTED int cityfarm_test_answer() { return 3; }
#elif TEST_MODULE_KIND == 4  // needs what the program that opens it lacks
EXPORTED int cityfarm_test_symbol_no_program_defines();
EXPORTED int cityfarm_backend_abi() { return engine::kBackendModuleAbi; }
EXPORTED int cityfarm_test_answer() { return cityfarm_test_symbol_no_program_defines(); }
#endif
