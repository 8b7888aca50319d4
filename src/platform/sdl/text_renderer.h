#pragma once
// Text through SDL2_ttf. Fonts are named in content/fonts/fonts.json
//   {"fonts": {"default": {"family": "DejaVu Sans", "style": "Bold"},
//              "title": {"file": "fonts/Title.ttf"}}}
// and found among the system's fonts (see FontFinder) or read from the content folder. Rendered strings are
// kept as textures while they are in use, so a label that does not change costs one
// copy per frame.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace vornik {

struct TextTexture {
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;  // the outline behind the fill, or null
  int width = 0, height = 0;       // of the fill
  int outlinePx = 0;               // the outline texture is larger by this on each side
};

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Reads the font table of the content folder and finds its font files. Returns the
  /// problems; a font that cannot be found falls back to the default one.
  std::string LoadFonts(const std::string& contentRoot);
  bool ready() const { return !files_.empty(); }

  /// The text in white (tinted when drawn) at `pixelSize`, wrapped at `wrapWidth`
  /// pixels (0: no wrapping), with an outline of `outlinePx` pixels (0: none).
  const TextTexture* Render(const std::string& font, const std::string& text, int pixelSize, int wrapWidth,
                            int outlinePx, int alignment);
  /// The largest size, at most `wantedPx` (view pixels), at which the text fits a box
  /// of boxW × boxH view pixels when drawn at that size scaled from an even pixel size
  /// as the label drawing does: no line wider than the box and, once it wraps (with
  /// `wrap`), no more lines than the box is high. A text that is too long shrinks
  /// instead of running out of its box; one line taller than its box is the font size
  /// chosen and stays. Remembered per text and box.
  float FitPixelSize(const std::string& font, const std::string& text, float wantedPx, bool wrap, float boxW,
                     float boxH);
  /// The even pixel size a label of `px` view pixels is rendered at (then scaled).
  static int RenderSize(float px);
  /// Frees the strings not used since the previous call (once per frame).
  void EndFrame();
  /// Called with every texture just before it is destroyed, so that whoever keeps
  /// something made from it (a scaled copy) drops it: the renderer may hand the same
  /// address to the next texture it makes.
  void SetOnDestroy(std::function<void(SDL_Texture*)> onDestroy) { onDestroy_ = std::move(onDestroy); }

 private:
  TTF_Font* Font(const std::string& name, int pixelSize);
  void Free(TextTexture& tex);
  SDL_Renderer* renderer_;
  std::map<std::string, std::string> files_;  // font name → file
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  struct Entry {
    TextTexture tex;
    bool used = true;
  };
  std::unordered_map<std::string, Entry> cache_;
  struct Fit {
    float px = 0;
    bool used = true;
  };
  std::unordered_map<std::string, Fit> fits_;
  std::function<void(SDL_Texture*)> onDestroy_;
};

}  // namespace vornik
