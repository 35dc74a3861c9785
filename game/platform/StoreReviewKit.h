// The store-review kit: opens the app's page in the store, where the player can rate it. The local
// backend hands the address to the device's URL opener (on desktop `xdg-open URL` started with
// posix_spawnp, no shell, never waited for; in a page, window.open) and takes only http and https
// addresses, so a setting can never pass the opener an option or a local file. The logging backend
// stands in where nobody is there to rate (headless runs, attract mode): it writes the request to
// the log and starts nothing.
#pragma once

#include <string>

namespace Tarvo {

class StoreReviewKit {
public:
    virtual ~StoreReviewKit() = default;

    // Asks for the store page at p_url; true when the request was handed on (not that it opened).
    virtual bool OpenStorePage(const std::string& p_url) = 0;
};

class LocalStoreReviewKit : public StoreReviewKit {
public:
    // An empty or non-web address is refused with one log line.
    bool OpenStorePage(const std::string& p_url) override;
};

class LogStoreReviewKit : public StoreReviewKit {
public:
    // Logs "StoreReview: store page not opened here: URL" and counts the request.
    bool OpenStorePage(const std::string& p_url) override;
    [[nodiscard]] int Requests() const { return _requests; }

private:
    int _requests = 0;
};

// Whether p_url is an address the game hands to the system's URL opener (the store page, the
// privacy policy): "http://" or "https://" and something after it, with no spaces or control
// characters. One check for every address from a setting, so none can pass the opener an option
// or a local file.
[[nodiscard]] bool IsWebAddress(const std::string& p_url);
// The store page's check: IsWebAddress.
[[nodiscard]] bool IsStoreAddress(const std::string& p_url);

}  // namespace Tarvo
