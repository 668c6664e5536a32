#pragma once
// The platform's URL opener: a store page or a web page in the user's browser or store app.
// Only http, https and market links are opened; anything else is refused.
#include <string>
#include <string_view>
#include <vector>

namespace services {

// True for links that start with "http://", "https://" or "market://" (scheme in any letter case)
// and hold no control characters.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Opens the link; false when it is refused or could not be handed over. Refusals and
    // failures are reported on the error log.
    virtual bool Open(std::string_view url) = 0;
};

// The desktop's opener: xdg-open started with an argument vector, never through a shell.
class SystemUrlOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
};

// Headless: records each link and logs "UrlOpener: opened <url>" on the information channel.
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace services
