// The render pass on a headless canvas: what lands where, in which order, with fills, text and clips;
// and screenshots written as PNG.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "HeadlessDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace engine::testing {
namespace {

// Draws small scenes on the 540x960 headless canvas and compares chosen pixels, or counts of lit
// pixels in an area, with what should stand there. AddImage and AddLabel return references, so a
// test can change a component between two DrawFrame calls and see the effect on the next frame.
// The Pixel constants are what is read back, in bytes, and the Color constants are what components
// are given, from 0 to 1. A few tests draw nothing and check text cutting, measured text size or
// clamping directly.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};
// 0.2 * 255 = 51, the camera background in the screenshot test.
constexpr Pixel kGrey{51, 51, 51, 255};
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kBlueColor{0, 0, 1, 1};

class RenderPassTest : public HeadlessDisplay {
  protected:
    // An image with no sprite shows as a plain rectangle of its colour, which the pixel checks
    // rely on. Tests that give it a picture pass white, so the picture's own colours come through.
    Image& AddImage(GameObject& object, Vec2 size, Color color) {
        auto& image = object.AddComponent<Image>();
        image.Size = size;
        image.Color = color;
        return image;
    }
    // A label in a 400x60 box at the canvas centre (canvas x 70..470, y 450..510).
    TextLabel& AddLabel(const char* text, int fontSize) {
        auto& label = MakeObject("Label").AddComponent<TextLabel>();
        label.Text = text;
        label.FontSize = fontSize;
        label.Size = {400, 60};
        return label;
    }
};

// World (0, 0) is the canvas centre (270, 480); world y is up, canvas y is down.
TEST_F(RenderPassTest, ScreenshotShowsBackgroundSpritesAndImagesWhereTheyStand) {
    WriteSolidPng("green_square", 20, 20, kGreen);
    auto& camera = MakeObject("Camera").AddComponent<Camera>();
    camera.BackgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    // World (-100, 200) lands on canvas (270 - 100, 480 - 200) = (170, 280).
    MakeObject("Sprite", {-100, 200}).AddComponent<SpriteRenderer>().Sprite = SpriteRef{"green_square"};
    // World (100, -100) lands on canvas (370, 580).
    AddImage(MakeObject("Panel", {100, -100}), {40, 40}, kRedColor);

    DrawFrame();
    const std::filesystem::path shot = ArtFolder() / "shot.png";
    ASSERT_TRUE(GetDisplay().SaveScreenshot(shot.string()).Ok());

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 fixes the byte order in memory as r, g, b, a on every platform, so the lookup below
    // can read p[0] to p[3] whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 540);
    ASSERT_EQ(rgba->h, 960);
    auto at = [rgba](int x, int y) {
        // Rows are pitch bytes apart, which can be more than width * 4.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(170, 280), kGreen));  // sprite centre
    // A 20x20 square centred on (170, 280) covers x 160..179 and y 270..289, so this is its last
    // pixel, and 182 below leaves a small margin outside.
    EXPECT_TRUE(Near(at(179, 289), kGreen));  // inside its 20x20
    EXPECT_TRUE(Near(at(182, 280), kGrey));   // just outside
    EXPECT_TRUE(Near(at(370, 580), kRed));    // image centre
    EXPECT_TRUE(Near(at(5, 5), kGrey));       // background
    SDL_FreeSurface(rgba);
}

TEST_F(RenderPassTest, ScreenshotToAnUnwritablePathIsAnError) {
    // A frame is drawn first, so the path is what makes the screenshot fail.
    DrawFrame();
    EXPECT_FALSE(GetDisplay().SaveScreenshot("/nonexistent-folder/x/shot.png").Ok());
}

TEST_F(RenderPassTest, UiDrawsAboveTheWorldAndOrdersBySortingOrderThenSceneOrder) {
    WriteSolidPng("blue_square", 10, 10, kBlue);
    // A UI image authored first still covers a world sprite authored later.
    AddImage(MakeObject("Ui", {0, 0}), {50, 50}, kRedColor);
    auto& world = MakeObject("World", {0, 0}).AddComponent<SpriteRenderer>();
    world.Sprite = SpriteRef{"blue_square"};
    world.Size = {100, 100};
    // Far above the UI image's order, to show that sorting order does not lift a world sprite over
    // the UI.
    world.SortingOrder = 100;
    // Among UI images, later objects are on top...
    AddImage(MakeObject("Under", {200, 0}), {40, 40}, kRedColor);
    // Both stand at canvas x 470. The later one is smaller, so the earlier one stays visible
    // around it.
    AddImage(MakeObject("Over", {200, 0}), {20, 20}, kBlueColor);
    // ...unless an earlier one has a higher sorting order.
    AddImage(MakeObject("Raised", {-200, 0}), {20, 20}, kBlueColor).SortingOrder = 1;
    // Authored later and larger, it would hide Raised at canvas x 70 if scene order alone decided.
    AddImage(MakeObject("Lower", {-200, 0}), {40, 40}, kRedColor);

    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(270, 480), kRed));
    // x 310 is outside the 50-wide UI image (245..295) but inside the 100-wide sprite (220..320).
    EXPECT_TRUE(Near(canvas.At(270 + 40, 480), kBlue));  // world sprite outside the UI image
    EXPECT_TRUE(Near(canvas.At(470, 480), kBlue));
    // x 485 is past the 20-wide Over (460..480) and still on the 40-wide Under (450..490).
    EXPECT_TRUE(Near(canvas.At(470 + 15, 480), kRed));
    EXPECT_TRUE(Near(canvas.At(70, 480), kBlue));
}

TEST_F(RenderPassTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    AddImage(MakeObject("Hidden"), {40, 40}, kRedColor);
    scene_->Get(scene_->Find("Hidden"))->SetActive(false);
    // Here the object stays active and just the component is switched off.
    AddImage(MakeObject("Disabled", {100, 0}), {40, 40}, kRedColor).SetEnabled(false);
    GameObject& parent = MakeObject("Parent", {-100, 0});
    AddImage(MakeObject("Child", {-100, 0}, parent.Handle()), {40, 40}, kRedColor);
    // Only the parent is switched off; the child itself is left active and must vanish with it.
    parent.SetActive(false);

    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(270, 480), kBlack));
    EXPECT_TRUE(Near(canvas.At(370, 480), kBlack));
    EXPECT_TRUE(Near(canvas.At(170, 480), kBlack));
}

TEST_F(RenderPassTest, ChildrenFollowTheirParentsPositionAndScale) {
    GameObject& parent = MakeObject("Parent", {100, 100});
    parent.GetTransform().SetLocalScale({2, 2});
    GameObject& child = MakeObject("Child", {}, parent.Handle());
    // World x is 100 + 10 * 2 = 120, so the centre lands on canvas (390, 380).
    child.GetTransform().SetLocalPosition({10, 0});  // 20 world units right of the parent
    AddImage(child, {10, 10}, kRedColor);

    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(390, 380), kRed));
    EXPECT_TRUE(Near(canvas.At(390 + 9, 380), kRed));  // 20 wide after the parent's scale
    EXPECT_TRUE(Near(canvas.At(390 + 11, 380), kBlack));
}

// One fill setting with the points that show it. The name goes into the trace, so a failure tells
// which case it came from.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    // The image is 100x100, so offsets stay within 50 either way; {-40, 0} reads canvas (230,
    // 480).
    std::vector<std::pair<Vec2, bool>> probes;  // offsets from the image centre (canvas, y down) -> filled
};

TEST_F(RenderPassTest, FilledImagesShowTheirFillAmount) {
    // Straight fills measure from their origin side: the bottom 30% covers offsets 20 to 50 below
    // the centre, so 25 is filled and 15 is not. Radial fills start at the top: a clockwise
    // quarter covers the top right, a counter-clockwise one the top left, and three quarters
    // clockwise leave just the top left empty.
    const FillCase cases[] = {
        {"left half",
         FillMethod::Horizontal,
         FillOrigin::LeftOrBottom,
         true,
         0.5f,
         {{{-40, 0}, true}, {{-5, 0}, true}, {{5, 0}, false}, {{40, 0}, false}}},
        {"right quarter",
         FillMethod::Horizontal,
         FillOrigin::RightOrTop,
         true,
         0.25f,
         {{{40, 0}, true}, {{20, 0}, false}, {{-40, 0}, false}}},
        {"bottom 30%",
         FillMethod::Vertical,
         FillOrigin::LeftOrBottom,
         true,
         0.3f,
         {{{0, 45}, true}, {{0, 25}, true}, {{0, 15}, false}, {{0, -40}, false}}},
        {"top 30%",
         FillMethod::Vertical,
         FillOrigin::RightOrTop,
         true,
         0.3f,
         {{{0, -45}, true}, {{0, -15}, false}, {{0, 40}, false}}},
        {"radial quarter clockwise",
         FillMethod::Radial360,
         FillOrigin::LeftOrBottom,
         true,
         0.25f,
         {{{30, -30}, true}, {{-30, -30}, false}, {{30, 30}, false}}},
        {"radial quarter counter-clockwise",
         FillMethod::Radial360,
         FillOrigin::LeftOrBottom,
         false,
         0.25f,
         {{{-30, -30}, true}, {{30, -30}, false}, {{-30, 30}, false}}},
        {"radial three quarters",
         FillMethod::Radial360,
         FillOrigin::LeftOrBottom,
         true,
         0.75f,
         {{{30, -30}, true}, {{30, 30}, true}, {{-30, 30}, true}, {{-30, -30}, false}}},
        {"empty", FillMethod::Horizontal, FillOrigin::LeftOrBottom, true, 0.0f, {{{-45, 0}, false}}},
        {"full radial",
         FillMethod::Radial360,
         FillOrigin::LeftOrBottom,
         true,
         1.0f,
         {{{-30, -30}, true}, {{-45, -45}, true}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every gauge stands at the canvas centre, so each case needs a new scene, or an earlier
        // gauge would show through the unfilled part. scene_ has to be pointed at the new scene as
        // well.
        scene_ = &engine_.ResetScene("Fill");
        Image& image = AddImage(MakeObject("Gauge"), {100, 100}, kRedColor);
        image.Type = ImageType::Filled;
        image.FillMethod = c.method;
        image.FillOrigin = c.origin;
        image.FillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        const CanvasPixels canvas = DrawFrame();
        for (const auto& [offset, filled] : c.probes) {
            SCOPED_TRACE(::testing::Message() << "probe " << offset.x << "," << offset.y);
            EXPECT_TRUE(Near(canvas.At(270 + int(offset.x), 480 + int(offset.y)), filled ? kRed : kBlack));
        }
    }
}

TEST_F(RenderPassTest, BorderedImagesKeepTheirCornersWhenStretched) {
    WriteFramedPng("framed", 30, 10, kRed, kGreen);
    Image& panel = AddImage(MakeObject("Panel"), {200, 100}, {1, 1, 1, 1});  // canvas x 170..370, y 430..530
    panel.Sprite = SpriteRef{"framed"};
    // Matches the frame in the PNG, 10 of its 30 pixels, so the green middle takes up the
    // stretching. Stretched as a whole, the red edge would be 200 * 10 / 30 = 66 pixels wide and
    // reach x 236.
    panel.Border = 10;
    CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(175, 480), kRed, 8));    // left edge, 10 wide
    EXPECT_TRUE(Near(canvas.At(185, 480), kGreen, 8));  // stretched picture would still be red here
    EXPECT_TRUE(Near(canvas.At(270, 435), kRed, 8));    // top edge
    EXPECT_TRUE(Near(canvas.At(270, 445), kGreen, 8));
    EXPECT_TRUE(Near(canvas.At(365, 525), kRed, 8));  // corner

    // A sliced bar filled to a quarter draws the whole framed picture in its left quarter.
    panel.Type = ImageType::Filled;
    // A quarter of 200 is 50, so the bar covers x 170..220. Its right border is redrawn at
    // 210..220; a panel merely clipped at a quarter would be green at x 215.
    panel.SetFillAmount(0.25f);
    canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(215, 480), kRed, 8));  // right edge of the 50-wide part
    EXPECT_TRUE(Near(canvas.At(195, 480), kGreen, 8));
    EXPECT_TRUE(Near(canvas.At(230, 480), kBlack));
}

TEST_F(RenderPassTest, FillAmountIsClampedToZeroToOne) {
    Image& image = AddImage(MakeObject("Gauge"), {10, 10}, kRedColor);
    // The clamping happens in the setter, and the public field shows the stored result.
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.FillAmount, 1.0f);
    image.SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(image.FillAmount, 0.0f);
}

// Counts pixels by their red channel alone, so light text and red both count, while black and pure
// blue do not. The right and bottom edges are left out, so neighbouring areas share no pixels.
int CountLitPixels(const CanvasPixels& canvas, const ScreenRect& area) {
    int lit = 0;
    for (int y = int(area.y); y < int(area.Bottom()); ++y) {
        for (int x = int(area.x); x < int(area.Right()); ++x) {
            lit += canvas.At(x, y).r > 128 ? 1 : 0;
        }
    }
    return lit;
}

TEST_F(RenderPassTest, TextLabelRendersItsTextAndNothingWhenEmpty) {
    TextLabel& label = AddLabel("Skyward 123", 32);
    const ScreenRect box{70, 450, 400, 60};
    // The exact number of glyph pixels depends on font rendering, so text is checked against a low
    // bound; just the empty case can ask for an exact count.
    EXPECT_GT(CountLitPixels(DrawFrame(), box), 100);

    // The same label was drawn a moment ago, so this also shows that nothing of the old text
    // lingers.
    label.Text = "";
    EXPECT_EQ(CountLitPixels(DrawFrame(), box), 0);
}

TEST_F(RenderPassTest, TextLabelAlignsInsideItsBox) {
    TextLabel& label = AddLabel("Hi", 30);
    // The first and last 100 pixels of the 400-wide box; a word as short as this one leaves the
    // far end dark.
    const ScreenRect leftQuarter{70, 450, 100, 60};
    const ScreenRect rightQuarter{370, 450, 100, 60};
    label.Alignment = TextAlignment::Left;
    const CanvasPixels left = DrawFrame();
    EXPECT_GT(CountLitPixels(left, leftQuarter), 20);
    EXPECT_EQ(CountLitPixels(left, rightQuarter), 0);
    label.Alignment = TextAlignment::Right;
    const CanvasPixels right = DrawFrame();
    EXPECT_EQ(CountLitPixels(right, leftQuarter), 0);
    EXPECT_GT(CountLitPixels(right, rightQuarter), 20);
}

// A line wider than its width is cut at a whole character and ends with the ellipsis; one that fits,
// and any text without a face, are kept whole.
TEST_F(RenderPassTest, TextsAreCutToAWidthAtWholeCharactersWithAnEllipsis) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string shown;  // empty: a start of the text and the ellipsis, no wider than the width
    };
    const std::string ellipsis = "\u2026";
    const std::vector<Case> cases = {
        {"fits", "Pilot", 200, "Pilot"},
        {"empty", "", 10, ""},
        {"long ascii", "escplayer-with-a-very-long-name-2026", 160, ""},
        {"long accented", "\u00c5s\u00f8\u00e6\u00e9\u00c5s\u00f8\u00e6\u00e9\u00c5s\u00f8\u00e6\u00e9", 60,
         ""},
        {"space before the cut", "Ann B                                        x", 80, ""},
        {"nothing fits", "Wide", 1, ellipsis},
    };
    FontCache& fonts = GetGraphics().Fonts();
    // The same size and flag go to CutToWidth, so the widths measured below are those of the face
    // it cut for.
    TTF_Font* font = fonts.Get(28, true);
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = fonts.CutToWidth(c.text, 28, true, c.width);
        // The second half catches the empty text, whose expected result is empty too and would
        // otherwise be taken for the mark that asks for the general checks.
        if (!c.shown.empty() || c.text.empty()) {
            EXPECT_EQ(cut, c.shown);
            continue;
        }
        // Strictly longer, so at least one byte precedes the ellipsis and start.back() is valid
        // below.
        ASSERT_GT(cut.size(), ellipsis.size());
        ASSERT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
        const std::string start = cut.substr(0, cut.size() - ellipsis.size());
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(c.text.rfind(start, 0), 0u) << cut;
        // In the case with the long gap the cut falls among spaces, and those must go before the
        // ellipsis is added.
        EXPECT_NE(start.back(), ' ');
        const unsigned char next = static_cast<unsigned char>(c.text[start.size()]);
        EXPECT_NE(next & 0xC0, 0x80) << "cut inside a character: " << cut;
        int width = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, cut.c_str(), &width, nullptr), 0);
        EXPECT_LE(width, c.width);
    }
}

// An ellipsis label draws inside its box whatever its text; its Text stays whole.
TEST_F(RenderPassTest, AnEllipsisLabelDrawsOnlyInsideItsBox) {
    TextLabel& label = AddLabel("a-player-name-far-too-long-for-the-header-box", 30);
    // Keeps the start of the text at the box's left edge, so the overflow all goes to the right,
    // where it is counted.
    label.Alignment = TextAlignment::Left;
    // From the box's right edge to the edge of the 540-wide canvas.
    const ScreenRect rightOfBox{470, 450, 70, 60};
    EXPECT_GT(CountLitPixels(DrawFrame(), rightOfBox), 20) << "without Ellipsis the text runs out";
    label.Ellipsis = true;
    const CanvasPixels cut = DrawFrame();
    EXPECT_EQ(CountLitPixels(cut, rightOfBox), 0);
    EXPECT_GT(CountLitPixels(cut, {70, 450, 400, 60}), 100);
    EXPECT_EQ(label.Text, "a-player-name-far-too-long-for-the-header-box");
}

// A wrapped block's short last line stands where the label's alignment says, not always at the left.
TEST_F(RenderPassTest, WrappedLinesFollowTheLabelsAlignment) {
    struct Case {
        TextAlignment alignment;
        int litArea;  // 0 left, 1 centre, 2 right of the last line's band
    };
    const ScreenRect lastLine[3] = {{70, 486, 80, 28}, {240, 486, 60, 28}, {390, 486, 80, 28}};
    for (const Case& c :
         {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, 1}, Case{TextAlignment::Right, 2}}) {
        TextLabel& label = AddLabel("WWWWWWWW\nI", 30);
        label.WrapWidth = 400;
        label.Alignment = c.alignment;
        const CanvasPixels canvas = DrawFrame();
        for (int area = 0; area < 3; ++area) {
            // Compares two booleans, so each area is checked both for ink where it belongs and for
            // none elsewhere.
            EXPECT_EQ(CountLitPixels(canvas, lastLine[area]) > 0, area == c.litArea)
                << "alignment " << int(c.alignment) << ", area " << area;
        }
        // The next pass adds another label in the same place, and this one would light its own
        // band again.
        label.Object().SetActive(false);
    }
}

TEST_F(RenderPassTest, OutlinedTextHasABorderOfTheOutlineColour) {
    TextLabel& label = AddLabel("SCORE", 40);
    label.OutlineColor = {1, 0, 0, 1};
    auto countRed = [](const CanvasPixels& canvas) {
        int red = 0;
        for (int y = 430; y < 530; ++y) {
            for (int x = 100; x < 440; ++x) {
                const Pixel p = canvas.At(x, y);
                // Light text is high in green as well as red, so the green limit leaves just the
                // outline's colour.
                red += p.r > 200 && p.g < 60 ? 1 : 0;
            }
        }
        return red;
    };
    // The outline colour is already set, so this shows that colour without a width draws nothing.
    EXPECT_EQ(countRed(DrawFrame()), 0);
    label.OutlineWidth = 3;
    EXPECT_GT(countRed(DrawFrame()), 200);
}

TEST_F(RenderPassTest, HostileTextNeitherCrashesNorStopsTheFrame) {
    TextLabel& label = AddLabel("", 24);
    // C3 28 and F0 28 8C 28 are broken UTF-8 sequences, and FF and FE never occur in UTF-8. The
    // zero byte is added as a separate string, because a literal converted from a char pointer
    // would end at it.
    label.Text = std::string("bad \xC3\x28 \xF0\x28\x8C\x28 \xFF\xFE end") + std::string(1, '\0') + "after";
    label.FontSize = 9999;  // clamped
    label.WrapWidth = -5;
    // Drawn after the label: it must still land whatever the label met.
    AddImage(MakeObject("After", {-220, 420}), {20, 20}, kRedColor);
    const ScreenRect labelBox{70, 450, 400, 60};

    const CanvasPixels damaged = DrawFrame();
    EXPECT_GT(CountLitPixels(damaged, labelBox), 0) << "the readable part of the text is drawn";
    // World (-220, 420) is canvas (50, 60), well clear of the label box, so this red can come from
    // the later image alone.
    EXPECT_TRUE(Near(damaged.At(50, 60), kRed));

    // One unbroken word far wider than the canvas, with the negative WrapWidth still in force.
    label.Text = std::string(5000, 'W');
    label.FontSize = 24;
    const CanvasPixels endless = DrawFrame();
    EXPECT_GT(CountLitPixels(endless, labelBox), 100);
    EXPECT_TRUE(Near(endless.At(50, 60), kRed));
}

TEST_F(RenderPassTest, WrappedTextGrowsDownward) {
    auto& label = MakeObject("Label").AddComponent<TextLabel>();
    label.Text = "one two three four five six seven eight nine ten";
    label.FontSize = 24;
    label.WrapWidth = 120;
    // Measured without drawing a frame.
    const ScreenRect rect = label.TextRect({});
    // Allows one pixel over the wrap width; the height below asks for more than 72, so the ten
    // words must have taken several lines.
    EXPECT_LE(rect.width, 121.0f);
    EXPECT_GT(rect.height, 24.0f * 3);
}

TEST_F(RenderPassTest, CameraMovesTheWorldButNotTheUi) {
    auto& camera = MakeObject("Camera", {100, 0}).AddComponent<Camera>();
    AddImage(MakeObject("Ui"), {20, 20}, kRedColor);
    auto& world = MakeObject("World", {100, 200}).AddComponent<SpriteRenderer>();
    WriteSolidPng("blue_square", 10, 10, kBlue);
    world.Sprite = SpriteRef{"blue_square"};

    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(270, 480), kRed));
    EXPECT_TRUE(Near(canvas.At(270, 280), kBlue));  // world (100, 200) seen from a camera at (100, 0)

    EXPECT_EQ(camera.ScreenToWorld({270, 480}), (Vec2{100, 0}));
    // x is 0 - 270 + 100 = -170 and y is 480 - 0 = 480. Whole numbers like these are exact in
    // floats, so plain equality works.
    EXPECT_EQ(camera.ScreenToWorld({0, 0}), (Vec2{-170, 480}));
    EXPECT_EQ(camera.WorldToScreen(camera.ScreenToWorld({33, 44})), (Vec2{33, 44}));
}

TEST_F(RenderPassTest, RunTimePictureReplacesTheSpriteUntilASpriteIsSetAgain) {
    WriteSolidPng("red_square", 4, 4, kRed);
    WriteSolidPng("blue_square", 4, 4, kBlue);
    Image& image = AddImage(MakeObject("Avatar"), {40, 40}, {1, 1, 1, 1});
    image.Sprite = SpriteRef{"red_square"};
    // The sprite set above stays in place, and the picture has to win over it.
    image.SetPicture(GetGraphics().Textures().Get("blue_square"));
    EXPECT_TRUE(Near(DrawFrame().At(270, 480), kBlue));
    // The same name the image already holds, so the picture must be dropped even though the sprite
    // itself does not change.
    image.SetSprite(SpriteRef{"red_square"});
    EXPECT_TRUE(Near(DrawFrame().At(270, 480), kRed));
}

TEST_F(RenderPassTest, MissingSpriteDrawsNothingAndTheFrameGoesOn) {
    MakeObject("Ghost").AddComponent<SpriteRenderer>().Sprite = SpriteRef{"no_such_sprite"};
    // Authored after the broken sprite, so it appears only if drawing carries on past the failure.
    AddImage(MakeObject("Visible", {100, 0}), {20, 20}, kRedColor);
    const CanvasPixels canvas = DrawFrame();
    EXPECT_TRUE(Near(canvas.At(270, 480), kBlack));
    EXPECT_TRUE(Near(canvas.At(370, 480), kRed));
}

}  // namespace
}  // namespace engine::testing
