#pragma once
// The game's services, installed for the lifetime of this object: the log, the settings, the
// shipped resources, the app's identity, the saved progress, HTTP and where links go. The
// engine and everything in it reach them through services::Services().
#include <filesystem>
#include <memory>

#include "platform/services/Services.h"

namespace pounce {

class GameServices {
  public:
    // `http` and `links` are the caller's, and outlive this object.
    GameServices(const std::filesystem::path& content, services::Settings& settings, services::LogSink& log,
                 services::HttpClient& http, services::UrlOpener& links);
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const services::AppInfo& app() const { return app_; }

  private:
    services::AppInfo app_;
    services::FolderResources resources_;
    std::unique_ptr<services::KeyValueStore> store_;
    services::ServiceSet set_;
    services::ScopedServices scope_;
};

}  // namespace pounce
