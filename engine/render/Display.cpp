// Display: SDL window, renderer, the logical canvas texture, presentation and screenshots.
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/render/LogicalScreen.h"

namespace engine {
namespace {

IoError SdlError(const std::string& what) {
    // SDL_GetError returns the message of the latest failure, so this should be called before
    // further SDL calls can replace it.
    return IoError{what + ": " + SDL_GetError()};
}

Uint8 Channel(float value) {
    return Uint8(SDL_clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A title bar's height where the window manager has not told the decorations yet.
constexpr int kAssumedTitleBarHeight = 40;

// The window size that fits the usable area of the first display, decorations included: the window
// is made at that size, so that it is centred by its real size (an X11 window centred at 540x960 and
// resized afterwards keeps the first position, its top above a laptop's screen). The decorations are
// not known before the window exists: a title bar is assumed.
std::optional<WindowSize> SizeToFitDisplay() {
    SDL_Rect usable{};
    // Without usable bounds there is nothing to fit to, and Open keeps the size given in its
    // options.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        return std::nullopt;
    }
    return WindowSizeToFit(usable.w, usable.h, 0, kAssumedTitleBarHeight);
}

}  // namespace

IoResult<std::unique_ptr<Display>> Display::Open(const DisplayOptions& options) {
    if (options.headless) {
        // This has to precede SDL_InitSubSystem, which picks the video driver from the variable.
        setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return SdlError("cannot start video");
    }
    if (TTF_Init() != 0) {
        // No Display exists yet at this point, so its destructor cannot stop the video subsystem
        // and it is done by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return IoError{std::string("cannot start fonts: ") + TTF_GetError()};
    }
    // From here the destructor undoes the start-up, whatever step fails.
    std::unique_ptr<Display> display(new Display());
    display->headless_ = options.headless;

    const Uint32 windowFlags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.headless ? SDL_WINDOW_HIDDEN : 0);
    WindowSize size{options.windowWidth, options.windowHeight};
    if (!options.headless && options.fitToDisplay) {
        size = SizeToFitDisplay().value_or(size);
    }
    display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.width, size.height, windowFlags);
    if (display->window_ == nullptr) {
        // The error value is built before `display` is destroyed, so it holds the message of the
        // failed call and not one from the clean-up.
        return SdlError("cannot open window");
    }
    // The canvas is a texture that is drawn into, so the renderer must support render targets, in
    // the fallback below as well.
    const Uint32 rendererFlags =
        SDL_RENDERER_TARGETTEXTURE | (options.headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    display->renderer_ = SDL_CreateRenderer(display->window_, -1, rendererFlags);
    // A windowed run without a usable accelerated renderer falls back to software. A headless run
    // has already asked for software, so a second attempt would only repeat the first.
    if (display->renderer_ == nullptr && !options.headless) {
        display->renderer_ =
            SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (display->renderer_ == nullptr) {
        return SdlError("cannot create renderer");
    }
    // Some GPU renderers take only their native order as a target; read-backs convert either way.
    for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)}) {
        display->canvas_ = SDL_CreateTexture(display->renderer_, format, SDL_TEXTUREACCESS_TARGET,
                                             kLogicalWidth, kLogicalHeight);
        if (display->canvas_ != nullptr) {
            break;
        }
    }
    if (display->canvas_ == nullptr) {
        return SdlError("cannot create the screen canvas");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // This lets FillRect and untextured geometry honour their alpha; textures carry a blend mode
    // of their own.
    SDL_SetRenderDrawBlendMode(display->renderer_, SDL_BLENDMODE_BLEND);
    return display;
}

Display::~Display() {
    // Resources go in the reverse order of their creation, because the texture belongs to the
    // renderer and the renderer to the window. Any of them may be null when Open failed partway.
    if (canvas_ != nullptr) {
        SDL_DestroyTexture(canvas_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::BeginFrame(Color clear) {
    // Clearing and drawing act on the current target, so the canvas is selected before anything
    // else.
    SDL_SetRenderTarget(renderer_, canvas_);
    // A clip rectangle still set from earlier drawing would cut off parts of the new frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    SDL_RenderClear(renderer_);
}

void Display::Present() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outputWidth = 0;
    int outputHeight = 0;
    // The output size is in pixels, while WindowLetterbox works in window points. On a high-DPI
    // screen a window 540 points wide can have 1080 pixels, so the two letterboxes must not be
    // swapped.
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const Letterbox box = FitLogicalCanvas(outputWidth, outputHeight);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole window is cleared, and whatever the canvas copy does not cover remains as the
    // black bars.
    SDL_RenderClear(renderer_);
    const SDL_Rect destination{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer_, canvas_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
    // The canvas becomes the target again, so drawing between frames does not land in the window.
    SDL_SetRenderTarget(renderer_, canvas_);
}

Letterbox Display::WindowLetterbox() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return FitLogicalCanvas(width, height);
}

int DifferingPixels(const CanvasPixels& a, const CanvasPixels& b, const ScreenRect& rect) {
    int differing = 0;
    // The right and bottom edges are exclusive, and the area is cut to what both pictures cover,
    // so At is never asked for a pixel outside either. Fractions are dropped: a rectangle from
    // 10.5 to 15.5 compares columns 10 to 14.
    const int right = std::min(static_cast<int>(rect.Right()), std::min(a.width, b.width));
    const int bottom = std::min(static_cast<int>(rect.Bottom()), std::min(a.height, b.height));
    for (int y = std::max(static_cast<int>(rect.y), 0); y < bottom; ++y) {
        for (int x = std::max(static_cast<int>(rect.x), 0); x < right; ++x) {
            differing += a.At(x, y) == b.At(x, y) ? 0 : 1;
        }
    }
    return differing;
}

IoResult<CanvasPixels> Display::ReadCanvas() {
    // The caller's target is remembered and put back after the read, whether or not the read
    // succeeds.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    CanvasPixels canvas{kLogicalWidth, kLogicalHeight,
                        std::vector<Pixel>(std::size_t(kLogicalWidth) * kLogicalHeight)};
    // RGBA32 names the byte order r, g, b, a on any machine, which matches the members of Pixel.
    // The pitch is in bytes: 540 * 4 = 2160 per row.
    const int status = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, canvas.pixels.data(),
                                            kLogicalWidth * int(sizeof(Pixel)));
    SDL_SetRenderTarget(renderer_, previous);
    if (status != 0) {
        return SdlError("cannot read the screen");
    }
    return canvas;
}

IoStatus Display::SaveScreenshot(const std::string& path) {
    IoResult<CanvasPixels> canvas = ReadCanvas();
    if (!canvas) {
        return IoError{canvas.Error()};
    }
    // The surface only borrows the pixels of `canvas`, which must therefore outlive it; freeing
    // the surface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(canvas.Value().pixels.data(), kLogicalWidth, kLogicalHeight, 32,
                                           kLogicalWidth * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return SdlError("cannot prepare the screenshot");
    }
    const int status = IMG_SavePNG(surface, path.c_str());
    // The surface is freed before the status is checked, so both outcomes release it.
    SDL_FreeSurface(surface);
    if (status != 0) {
        return IoError{"cannot write screenshot " + path + ": " + IMG_GetError()};
    }
    return {};
}

}  // namespace engine
