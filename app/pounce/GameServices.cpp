/*
 * Picks the path of the progress database, opens the store there, and gathers it with the other
 * services into one set that is installed last.
 */
#include "app/pounce/GameServices.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace pounce {
namespace {

namespace fs = std::filesystem;

// The saved progress lives with the user's data unless the settings say otherwise.
std::string StorePath(const services::Settings& settings) {
    // An empty store.path counts as unset and falls through to the environment.
    if (auto path = settings.Get("store.path"); path && !path->empty()) return *path;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable is passed over like a missing one: with only HOME=/home/u set, the result
    // is /home/u/.local/share/pounce/progress.db.
    const fs::path base = dataHome && *dataHome ? fs::path(dataHome)
                          : home && *home       ? fs::path(home) / ".local" / "share"
                                                : fs::temp_directory_path();
    return (base / "pounce" / "progress.db").string();
}

std::unique_ptr<services::KeyValueStore> OpenStore(const services::Settings& settings,
                                                   services::LogSink& log) {
    const std::string path = StorePath(settings);
    std::error_code ignored;
    // The error code overload reports a failure without throwing, so opening the store is still
    // attempted.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    return services::SqliteKeyValueStore::Open(path, log);
}

}  // namespace

// The set holds pointers into the members declared before it, so their declaration order must
// stay: scope_ is built last and destroyed first.
GameServices::GameServices(const fs::path& content, services::Settings& settings, services::LogSink& log,
                           services::HttpClient& http, services::UrlOpener& links)
    : app_{settings.GetString("app.package_id", "com.marlogames.pounce")},
      resources_(content / "resources"),
      store_(OpenStore(settings, log)),
      set_{&log, &settings, &resources_, &app_, store_.get(), &http, &links},
      scope_(set_) {}

}  // namespace pounce
