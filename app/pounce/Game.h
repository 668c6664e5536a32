#pragma once
// The composition root: wires the services, the engine and the component types, then runs.
#include "app/pounce/CommandLine.h"
#include "platform/services/Log.h"

namespace pounce {

// The whole program but for main(); `log` receives both channels. Returns the exit status:
// 0 done, 1 content problems, 2 bad command line, settings or script, 3 a transfer timed out.
int RunGame(const Options& options, services::LogSink& log);

}  // namespace pounce
