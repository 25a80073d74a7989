#pragma once

struct AppContext;

// The tests' build of the client only (CMake option TOLVARA_TEST_SWITCHES): with
// TOLVARA_TEST_LOG_TUNNEL set, what a person would read in the window goes to standard
// error as well, for scripts that drive the real program where no accessibility bus
// reaches it (Wine): every notice, every line of the connection log (already without
// credentials) and each change of the tunnel's phase with its connected time.
namespace TestSwitches {
void attach(AppContext& ctx);
}
