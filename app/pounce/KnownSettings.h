#pragma once
// Every setting the game reads, in one table with what each holds (and a number's range), and the
// check of a run's settings against it before anything starts.
#include "platform/services/Log.h"
#include "platform/services/Settings.h"
#include "platform/services/SettingsSchema.h"

namespace pounce {

const services::SettingsSchema& KnownSettings();

// Writes every finding on the error log: keys given twice, unknown keys and values not of their
// kind (the run goes on with the readers' defaults), and numbers out of range or over-long values,
// for which it returns false: the run must not start (exit status 2).
bool ValidateSettings(const services::Settings& settings, services::LogSink& log);

}  // namespace pounce
