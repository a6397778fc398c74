// PictureCache: the image signature check and the bounded map.
#include "marketplace/client/PictureCache.h"

namespace Halvorn {

// Recognises image data by its leading bytes and holds pictures in a map paired with a queue of
// URLs in insertion order. Store updates both, so each cached URL sits in the queue once. Find
// reads only the map, so looking a picture up does not make it last longer.
bool LooksLikeImage(std::string_view bytes) {
    const auto startsWith = [bytes](std::string_view signature) {
        return bytes.substr(0, signature.size()) == signature;
    };
    return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xff\xd8\xff") || startsWith("GIF87a") ||
           startsWith("GIF89a") || startsWith("BM") ||
           (bytes.size() >= 12 && startsWith("RIFF") && bytes.substr(8, 4) == "WEBP");
}

PictureCache& PictureCache::Shared() {
    static PictureCache cache;
    return cache;
}

const DownloadedPicture* PictureCache::Find(const std::string& url) const {
    const auto found = pictures_.find(url);
    // The pointer refers into the map: later insertions leave it valid, but evicting this URL does
    // not.
    return found == pictures_.end() ? nullptr : &found->second;
}

void PictureCache::Store(const std::string& url, DownloadedPicture picture) {
    if (maxEntries_ == 0) {
        return;
    }
    const auto [entry, added] = pictures_.insert_or_assign(url, std::move(picture));
    // A replaced picture keeps its URL's old place in the queue; queueing it again would break the
    // one-to-one match.
    if (!added) {
        return;
    }
    order_.push_back(url);
    // One call adds at most one URL, so removing one restores the limit: with 64 allowed, the 65th
    // drops the first.
    if (order_.size() > maxEntries_) {
        pictures_.erase(order_.front());
        order_.pop_front();
    }
}

}  // namespace Halvorn
