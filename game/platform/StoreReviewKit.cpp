/*
 * Screens an address by its scheme and characters before the device's URL opener receives it, and
 * refuses a bad one with a log line. The logging backend skips that check: it counts the request
 * and returns true.
 */
#include "game/platform/StoreReviewKit.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace Tarvo {

bool IsWebAddress(const std::string& p_url) {
    size_t rest = 0;
    if (p_url.rfind("https://", 0) == 0)
        rest = 8;
    else if (p_url.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (p_url.size() <= rest) return false;
    // The cast keeps UTF-8 bytes such as 0xC3 valid; as signed chars they would be negative and
    // fall under 0x20.
    for (char c : p_url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool IsStoreAddress(const std::string& p_url) {
    return IsWebAddress(p_url);
}

bool LocalStoreReviewKit::OpenStorePage(const std::string& p_url) {
    if (!IsStoreAddress(p_url)) {
        engine::Log("StoreReview: not an http or https address, not opened: \"" + p_url + "\"");
        return false;
    }
    engine::LogInfo("StoreReview: opening " + p_url);
    return engine::Device::OpenUrl(p_url);
}

bool LogStoreReviewKit::OpenStorePage(const std::string& p_url) {
    ++_requests;
    engine::LogInfo("StoreReview: store page not opened here: " + p_url);
    return true;
}

}  // namespace Tarvo
