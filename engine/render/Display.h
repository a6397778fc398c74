// Display: the window (or, headless, SDL's dummy video driver) with its renderer and the logical
// 540x960 canvas. Every frame draws into the canvas; Present shows it letterboxed in the window, and
// screenshots read the canvas, so windowed and headless runs take the same path and give the same
// pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Letterbox.h"
#include "engine/render/ScreenRect.h"
#include "engine/storage/IoResult.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DisplayOptions {
    bool headless = false;
    std::string title = "Skyward Salvage";
    // Initial window size in window points; the window is resizable and the canvas letterboxed. A
    // window (not headless) opens instead scaled to fit the usable height of its display with its
    // decorations, keeping the portrait aspect (WindowSizeToFit), unless fitToDisplay is off.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fitToDisplay = true;
};

// 8-bit RGBA pixel read back from the canvas.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(Pixel, Pixel) = default;
};

// A copy of the canvas, row-major, kLogicalWidth x kLogicalHeight.
struct CanvasPixels {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// How many pixels inside `rect` (canvas points) differ between two pictures of the canvas.
int DifferingPixels(const CanvasPixels& a, const CanvasPixels& b, const ScreenRect& rect);

class Display {
  public:
    // Opens the window and renderer. Headless selects SDL's dummy video driver (unless SDL_VIDEODRIVER
    // is set) and the software renderer.
    static IoResult<std::unique_ptr<Display>> Open(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    bool Headless() const { return headless_; }

    // Points the renderer at the canvas and clears it.
    void BeginFrame(Color clear);
    // Shows the canvas letterboxed in the window (black bars).
    void Present();

    // Where the canvas sits in window points: what pointer coordinates are mapped through.
    Letterbox WindowLetterbox() const;

    IoResult<CanvasPixels> ReadCanvas();
    // Writes what the canvas shows as a PNG file.
    IoStatus SaveScreenshot(const std::string& path);

  private:
    Display() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    bool headless_ = false;
};

}  // namespace engine
