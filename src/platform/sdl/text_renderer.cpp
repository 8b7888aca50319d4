/*
 * Turns strings into white textures and finds the size at which a text fits its box. LoadFonts
 * maps font names to files and has to run first; after that fonts are opened on demand, one for
 * each name and size, and stay open until destruction. Rendered strings and fitted sizes are
 * remembered under keys made of everything that affects them, and each use marks its entry.
 * EndFrame drops the unmarked entries and clears the marks, so it belongs after a frame's drawing,
 * and a texture pointer from Render should not be kept beyond it.
 */
#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/scene/template_library.h"
#include "engine/scene/load_context.h"
#include "platform/sdl/font_finder.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {

// Does not free the surface; that stays with the caller. Linear scaling matters because texts are
// rendered at even sizes and stretched to the wanted one.
SDL_Texture* ToTexture(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

// Goes through Free, so the destroy callback is still called here and what it refers to must be
// alive, as must the renderer and SDL_ttf.
TextRenderer::~TextRenderer() {
  for (auto& [k, e] : cache_) Free(e.tex);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

std::string TextRenderer::LoadFonts(const std::string& contentRoot) {
  std::string problems;
  FontFinder finder;
  if (!finder.ok()) return finder.error() + ": no fonts for the texts\n";
  // This table stands when the content has no font file or the file cannot be read, as a failed
  // read leaves it unassigned.
  nlohmann::json table = {{"fonts", {{"default", {{"family", "DejaVu Sans"}, {"style", "Bold"}}}}}};
  fs::path file = fs::path(contentRoot) / "fonts" / "fonts.json";
  const std::string display = (fs::path(contentRoot) / "fonts" / "fonts.json").lexically_normal().generic_string();
  if (fs::is_regular_file(file)) {
    try {
      table = ReadJsonFile(file.string(), display);
    } catch (const ContentError& e) {
      problems += std::string(e.what()) + "\n";
    }
  }
  // Keys starting with "//" are comments, as in every content file.
  auto unknownKeys = [&](const nlohmann::json& j, const std::string& path, std::initializer_list<const char*> known,
                         const char* expected) {
    // Reports only: an entry with an unknown key is still used. A misspelt "famly" under "default"
    // is reported as /fonts/default/famly.
    if (!j.is_object()) {
      problems += display + ": " + (path.empty() ? "/" : path) + ": expected an object\n";
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = it.key().rfind("//", 0) == 0;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) problems += display + ": " + path + "/" + it.key() + ": unknown key (expected " + expected + ")\n";
    }
  };
  unknownKeys(table, "", {"fonts"}, "fonts");
  // The order of the tests matters: indexing by a missing key would insert it, and indexing
  // something that is not an object throws.
  if (table.contains("fonts") && table["fonts"].is_object()) {
    for (auto it = table["fonts"].begin(); it != table["fonts"].end(); ++it) {
      if (it.key().rfind("//", 0) == 0) continue;
      const auto& d = it.value();
      unknownKeys(d, "/fonts/" + it.key(), {"family", "style", "file"}, "family, style or file");
      if (!d.is_object()) continue;
      std::string path;
      // A font file wins over family and style. If it is missing the path is cleared, so that the
      // search among the system's fonts below still gets its turn.
      if (d.contains("file") && d["file"].is_string()) {
        path = (fs::path(contentRoot) / d["file"].get<std::string>()).string();
        if (!fs::is_regular_file(path)) {
          problems += display + ": /fonts/" + it.key() + "/file: no font file " + path + "\n";
          path.clear();
        }
      }
      // A value that is not a string counts as absent. The check for the key must come first,
      // because indexing a const JSON object by a missing key is undefined.
      auto text = [&d](const char* key, const char* otherwise) {
        return d.contains(key) && d[key].is_string() ? d[key].get<std::string>() : std::string(otherwise);
      };
      if (path.empty()) path = finder.Find(text("family", "DejaVu Sans"), text("style", ""));
      if (path.empty()) problems += display + ": /fonts/" + it.key() + ": no such font on this system\n";
      else files_[it.key()] = path;
    }
  }
  // Font falls back to this name, so it is looked for even when the table leaves it out or its
  // entry was not found.
  if (!files_.count("default")) {
    std::string path = finder.Find("DejaVu Sans", "Bold");
    if (!path.empty()) files_["default"] = path;
  }
  return problems;
}

TTF_Font* TextRenderer::Font(const std::string& name, int pixelSize) {
  // Unknown names are turned into "default" before the lookup, so they share its open font instead
  // of opening the same file again.
  auto key = std::make_pair(files_.count(name) ? name : std::string("default"), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  auto file = files_.find(key.first);
  if (file == files_.end()) return nullptr;
  TTF_Font* f = TTF_OpenFont(file->second.c_str(), pixelSize);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A font that failed to open is stored as null, so the file is not tried again at this size.
  fonts_[key] = f;
  return f;
}

const TextTexture* TextRenderer::Render(const std::string& font, const std::string& text, int pixelSize, int wrapWidth,
                                        int outlinePx, int alignment) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  // The text comes last, after the fixed fields, so whatever it contains cannot be mistaken for
  // one of them.
  std::string key = font + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(wrapWidth) + '\x1f' +
                    std::to_string(outlinePx) + '\x1f' + std::to_string(alignment) + '\x1f' + text;
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.used = true;
    return &it->second.tex;
  }
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return nullptr;
  // Alignment is a setting of the shared font, which FitPixelSize also changes, so it is set
  // before each new rendering.
  TTF_SetFontWrappedAlign(f, alignment);
  const SDL_Color white{255, 255, 255, 255};
  Entry e;
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return nullptr;
  e.tex.width = s->w;
  e.tex.height = s->h;
  e.tex.fill = ToTexture(renderer_, s);
  SDL_FreeSurface(s);
  if (outlinePx > 0) {
    // The outlined text is 2 × outlinePx wider, so its wrap width grows by as much to keep the
    // line breaks of the fill: 200 with an outline of 3 wraps at 206.
    TTF_SetFontOutline(f, outlinePx);
    SDL_Surface* o = wrapWidth > 0
                         ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth + 2 * outlinePx))
                         : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    // The font is shared with later renderings and measurements, which would come out fattened if
    // the outline stayed on.
    TTF_SetFontOutline(f, 0);
    e.tex.outline = ToTexture(renderer_, o);
    e.tex.outlinePx = outlinePx;
    if (o) SDL_FreeSurface(o);
  }
  // Growth of the map does not move its elements, so the pointer holds until EndFrame erases the
  // entry.
  return &cache_.emplace(std::move(key), e).first->second.tex;
}

// 24.9 gives 24 and 25.3 gives 26; 3 gives 4 and 1000 gives 240. Rounding to even sizes limits how
// many fonts and textures a zoom creates.
int TextRenderer::RenderSize(float px) { return std::clamp(static_cast<int>(std::lround(px / 2)) * 2, 4, 240); }

float TextRenderer::FitPixelSize(const std::string& font, const std::string& text, float wantedPx, bool wrap,
                                 float boxW, float boxH) {
  if (text.empty() || wantedPx <= 0 || boxW <= 0) return wantedPx;
  std::string key = font + '\x1f' + std::to_string(wantedPx) + '\x1f' + std::to_string(wrap) + '\x1f' +
                    std::to_string(boxW) + '\x1f' + std::to_string(boxH) + '\x1f' + text;
  if (auto it = fits_.find(key); it != fits_.end()) {
    it->second.used = true;
    return it->second.px;
  }
  // Does the text fit at `px` view pixels? Measured on one line first (cheap); only a
  // text that wraps is laid out in full.
  auto fits = [&](float px) {
    // Measures at the size that will be rendered and scales back: 25 view pixels are measured at
    // 26 with s about 0.96. Where nothing can be measured the answer is yes, so the size is left
    // alone.
    const int size = RenderSize(px);
    const float s = px / static_cast<float>(size);
    TTF_Font* f = Font(font, size);
    if (!f) return true;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return true;
    const int wrapWidth = std::max(1, static_cast<int>(boxW / s));
    // A fifth of the letter size free on either side, so that a text never touches the
    // edge of its button.
    const float room = boxW - 0.4f * px;
    // Height is not tested for a single line, only for a text that wraps.
    if (static_cast<float>(w) * s <= room && text.find('\n') == std::string::npos) return true;
    if (!wrap) return false;
    // Lines break between words only: a word wider than the box does not fit.
    for (size_t from = 0; from < text.size();) {
      size_t to = text.find_first_of(" \n", from);
      if (to == std::string::npos) to = text.size();
      if (to > from) {
        int ww = 0, wh = 0;
        if (TTF_SizeUTF8(f, text.substr(from, to - from).c_str(), &ww, &wh) == 0 && static_cast<float>(ww) * s > room)
          return false;
      }
      from = to + 1;
    }
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* laid = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(wrapWidth));
    if (!laid) return true;
    const float height = static_cast<float>(laid->h) * s, width = static_cast<float>(laid->w) * s;
    SDL_FreeSurface(laid);
    // One pixel of tolerance absorbs the rounding of sizes.
    return width <= boxW + 1 && height <= boxH + 1;
  };
  float px = wantedPx;
  // Shrinks by 7% a step, from 40 to 37.2, 34.6 and so on, down to 12 here. The floor is returned
  // even if the text does not fit there, and a wanted size under 6 is never changed.
  const float smallest = std::max(6.0f, wantedPx * 0.3f);
  while (px > smallest && !fits(px)) px = std::max(smallest, px * 0.93f);
  fits_[key] = Fit{px, true};
  return px;
}

void TextRenderer::Free(TextTexture& tex) {
  for (SDL_Texture* t : {tex.fill, tex.outline}) {
    if (!t) continue;
    // The callback comes before the destruction, while the address still stands for this texture.
    if (onDestroy_) onDestroy_(t);
    SDL_DestroyTexture(t);
  }
  tex.fill = tex.outline = nullptr;
}

// An entry used in one frame and not in the next is dropped at the end of that next frame.
void TextRenderer::EndFrame() {
  for (auto it = fits_.begin(); it != fits_.end();) {
    if (!it->second.used) it = fits_.erase(it);
    else (it++)->second.used = false;
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      // The entry holds bare pointers, so erasing it alone would leave its textures allocated.
      Free(it->second.tex);
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace vornik
