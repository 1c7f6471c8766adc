// The entry point: takes no arguments and reads no environment; everything is fixed at
// build time.
#include "src/build_config.h"
#include "src/lib/startup.h"

int main() { vornake::run_shell(vornake::build_config::app_url, vornake::build_config::launcher); }
