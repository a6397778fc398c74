// PictureCache: image signatures and the bounded, oldest-first store.
#include "marketplace/client/PictureCache.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

TEST(PictureCache, RecognisesImageSignatures) {
    using namespace std::string_literals;  // the signatures hold NUL bytes
    // Without the s suffix, a std::string built from such a literal stops at its first NUL. Both
    // RIFF rows would then shrink to the same five bytes and lose the WEBP or WAVE tag that tells
    // them apart.
    const std::pair<std::string, bool> cases[] = {
        {"\x89PNG\r\n\x1a\n...."s, true},
        {"\xff\xd8\xff\xe0 jpeg", true},
        {"GIF89a...", true},
        {"BM......", true},
        {"RIFF\x10\0\0\0WEBPVP8 "s, true},
        {"RIFF\x10\0\0\0WAVE"s, false},
        {"<html>", false},
        {"", false},
        {"\x89PN"s, false},
    };
    for (const auto& [bytes, image] : cases) {
        EXPECT_EQ(LooksLikeImage(bytes), image) << bytes;
    }
}

TEST(PictureCache, KeepsTheNewestEntries) {
    PictureCache cache(2);
    const auto picture = [](const char* text) {
        return DownloadedPicture{std::make_shared<const std::string>(text)};
    };
    cache.Store("a", picture("A"));
    cache.Store("b", picture("B"));
    // Replacing "a" changes its picture but not its age, so it is still the oldest entry when "c"
    // needs room in the cache of two. That is why "a" goes and "b" stays.
    cache.Store("a", picture("A2"));  // replacing does not count as new
    EXPECT_EQ(cache.Size(), 2u);
    cache.Store("c", picture("C"));
    EXPECT_EQ(cache.Find("a"), nullptr);
    ASSERT_NE(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("c")->bytes, "C");
    EXPECT_EQ(cache.Size(), 2u);
}

}  // namespace
}  // namespace Halvorn
