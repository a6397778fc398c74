// Pictures from bytes (downloads) and from the content cache: bad input gives an error, never a crash.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "HeadlessDisplay.h"
#include "engine/core/Log.h"
#include "engine/render/AssetName.h"

namespace engine::testing {
namespace {

// Turns PNG files written by the tests into byte buffers, decodes them whole, damaged or replaced
// by other text, and checks that the result is a picture of the right size or an error. Further
// tests look pictures up by name in the texture cache, which shares what it has loaded and logs a
// bad name instead of failing, and check which names are accepted at all. The test of decoding
// without a display stands outside the fixture, because the fixture would create one.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

class TextureTest : public HeadlessDisplay {};

TEST_F(TextureTest, DecodesAGoodPictureFromBytes) {
    // Width and height differ, so a swap of the two would be noticed.
    WriteSolidPng("picture", 12, 7, {10, 20, 30, 255});
    const std::vector<std::byte> png = ReadBytes(ArtFolder() / "picture.png");
    IoResult<Picture> picture = TextureFromBytes(GetGraphics().Renderer(), png);
    ASSERT_TRUE(picture.Ok()) << picture.Error();
    EXPECT_EQ(picture.Value()->Width(), 12);
    EXPECT_EQ(picture.Value()->Height(), 7);
}

TEST_F(TextureTest, BadPictureBytesAreAnErrorNotACrash) {
    WriteSolidPng("picture", 12, 7, {10, 20, 30, 255});
    const std::vector<std::byte> png = ReadBytes(ArtFolder() / "picture.png");
    // Still begins like a real PNG and then simply stops.
    std::vector<std::byte> truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    std::vector<std::byte> corrupted = png;
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so damage from byte 40 on
    // leaves both intact and the fault is found further in.
    for (std::size_t i = 40; i < corrupted.size(); i += 3) {
        corrupted[i] = std::byte{0x5A};
    }
    const std::string html = "<html><body>Not found</body></html>";
    std::vector<std::byte> text(html.size());
    std::memcpy(text.data(), html.data(), html.size());
    const std::vector<std::byte> header(png.begin(), png.begin() + 8);

    const std::pair<const char*, std::vector<std::byte>> cases[] = {
        {"empty", {}},           {"truncated", truncated},       {"corrupted", corrupted},
        {"an error page", text}, {"only the signature", header},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        IoResult<Picture> picture = TextureFromBytes(GetGraphics().Renderer(), bytes);
        EXPECT_FALSE(picture.Ok());
    }
}

TEST_F(TextureTest, DownloadedBodiesDecodeThroughTheCurrentGraphics) {
    WriteSolidPng("download", 5, 6, {1, 2, 3, 255});
    const std::vector<std::byte> png = ReadBytes(ArtFolder() / "download.png");
    // The length is passed because PNG data contains zero bytes, at which a plain C string would
    // end.
    const std::string body(reinterpret_cast<const char*>(png.data()), png.size());
    IoResult<Picture> picture = Graphics::PictureFromBytes(body);
    ASSERT_TRUE(picture.Ok()) << picture.Error();
    EXPECT_EQ(picture.Value()->Height(), 6);
    EXPECT_FALSE(Graphics::PictureFromBytes("<html>502 Bad Gateway</html>").Ok());
}

TEST(Graphics, WithoutADisplayPicturesAreAnErrorNotACrash) {
    // If another test had left a Graphics current, the check below would no longer be about a
    // missing display.
    ASSERT_EQ(Graphics::Current(), nullptr);
    EXPECT_FALSE(Graphics::PictureFromBytes("\x89PNG").Ok());
}

TEST_F(TextureTest, CacheLoadsByNameOnceAndSharesThePicture) {
    WriteSolidPng("ui/button", 30, 10, {255, 255, 255, 255});
    TextureCache& cache = GetGraphics().Textures();
    const Picture first = cache.Get("ui/button");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 30);
    // Compares the handles, so it asks for the same picture and not merely an equal one.
    EXPECT_EQ(cache.Get("ui/button"), first);
    EXPECT_EQ(cache.Get("ui/button.png"), cache.Get("ui/button.png"));
    EXPECT_TRUE(cache.Exists("ui/button"));
}

TEST_F(TextureTest, MissingUnreadableOrUnsafeNamesGiveNothingAndALogLine) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the cache reads it.
    std::ofstream(ArtFolder() / "broken.png") << "not a png";
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the previous one must be put back before
    // the test returns.
    const LogSink previous =
        SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    TextureCache& cache = GetGraphics().Textures();
    EXPECT_EQ(cache.Get("missing_sprite"), nullptr);
    EXPECT_EQ(cache.Get("missing_sprite"), nullptr);  // remembered: logged once
    EXPECT_EQ(cache.Get("broken"), nullptr);
    EXPECT_EQ(cache.Get("../../etc/passwd"), nullptr);
    EXPECT_FALSE(cache.Exists("../../etc/passwd"));
    SetLogSink(previous);
    // Three bad names, three lines: neither the repeated lookup nor the Exists call adds one.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(AssetName, AcceptsPlainRelativeNamesOnly) {
    // Empty, "." and ".." parts are refused wherever they stand, and so are backslashes, spaces
    // and letters outside ASCII, such as the two-byte one at the end.
    const std::pair<const char*, bool> cases[] = {
        {"ship_player", true},
        {"ui/button-primary.png", true},
        {"a/b/c", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"ui/../../x", false},
        {"ui//button", false},
        {"ui/", false},
        {"./x", false},
        {"name with space", false},
        {"c:\\windows", false},
        {"ui\\button", false},
        {"\xC3\xA9", false},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(IsSafeAssetName(name), safe) << "\"" << name << "\"";
    }
    // The longest accepted name is 200 characters, and both sides of that limit are tried.
    EXPECT_FALSE(IsSafeAssetName(std::string(201, 'a')));
    EXPECT_TRUE(IsSafeAssetName(std::string(200, 'a')));
}

}  // namespace
}  // namespace engine::testing
