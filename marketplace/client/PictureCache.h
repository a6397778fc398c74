// PictureCache: item and profile pictures downloaded by URL, kept so a list that shows the same
// picture many times fetches it once. Holds the image file bytes; the renderer decodes them. A bounded
// number of entries; the oldest goes first.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Halvorn {

// A downloaded picture: the bytes of a PNG, JPEG, GIF, BMP or WebP file, or the placeholder (no bytes)
// shown in place of a picture that could not be had.
struct DownloadedPicture {
    std::shared_ptr<const std::string> bytes;

    bool IsPlaceholder() const { return bytes == nullptr; }
    static DownloadedPicture Placeholder() { return {}; }
};

// True when `bytes` start like one of the image formats the renderer reads.
bool LooksLikeImage(std::string_view bytes);

class PictureCache {
  public:
    explicit PictureCache(std::size_t maxEntries = 64) : maxEntries_(maxEntries) {}

    // The process-wide cache used by APIManager::GetImageFromUrl.
    static PictureCache& Shared();

    const DownloadedPicture* Find(const std::string& url) const;
    void Store(const std::string& url, DownloadedPicture picture);
    std::size_t Size() const { return pictures_.size(); }

  private:
    std::size_t maxEntries_;
    std::unordered_map<std::string, DownloadedPicture> pictures_;
    std::deque<std::string> order_;  // oldest first
};

}  // namespace Halvorn
