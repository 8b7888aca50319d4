// The UI part of a frame: the canvases laid out over the world, and the full-screen
// card of the advertising service over everything.
#include "platform/sdl/frame_presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "platform/headless/card_overlay.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

// Boxes are drawn in the order LayoutCanvas returns them, so a later one covers an earlier one,
// and a box's text lies over its own image.
void FramePresenter::DrawCanvas(const Canvas& canvas, const SDL_Rect& view) {
  // Canvas units to screen pixels, then screen pixels to the view's (a screenshot may be
  // drawn smaller than the screen the game believes in).
  float toView = engine_.screen.height > 0 ? static_cast<float>(view.h) / static_cast<float>(engine_.screen.height) : 1;
  // With a screen 1080 high and a view 540 high, toView is 0.5 and a canvas factor of 2 ends up as
  // 1 view pixel per canvas unit.
  float scale = canvas.scaleFactor() * toView;
  for (const WidgetBox& box : LayoutCanvas(canvas)) {
    if (box.alpha <= 0) continue;
    DrawImage(box, view, scale);
    DrawText(box, view, scale);
  }
}

void FramePresenter::DrawImage(const WidgetBox& box, const SDL_Rect& view, float scale) {
  const Image* img = box.object->GetComponent<Image>();
  if (!img || !img->enabled()) return;
  Color tint = img->color;
  if (auto* sel = box.object->GetComponent<Selectable>()) tint = tint * sel->CurrentTint();
  tint.a *= box.alpha;
  if (tint.a <= 0.002f) return;
  const Affine2& m = box.toCanvas;
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  float angle = -m.RotationDegrees();
  Vec2 size = box.size();
  float w = size.x * sx * scale, h = size.y * sy * scale;
  Vec2 c = m.Apply((box.min + box.max) * 0.5f);
  float cx = static_cast<float>(view.x) + c.x * scale, cy = static_cast<float>(view.y + view.h) - c.y * scale;
  SDL_Texture* tex = img->sprite ? sprites_.Of(img->sprite.def) : nullptr;
  if (!tex) {
    // An image without a sprite is a plain coloured rectangle.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(Clamp01(tint.r) * 255), static_cast<Uint8>(Clamp01(tint.g) * 255),
                           static_cast<Uint8>(Clamp01(tint.b) * 255), static_cast<Uint8>(Clamp01(tint.a) * 255));
    // Snapped to whole pixels by its edges: a rectangle that reaches the screen's edge
    // (the entry curtain) covers its last pixel column and row at any window size.
    const int left = static_cast<int>(std::lround(cx - w / 2)), top = static_cast<int>(std::lround(cy - h / 2));
    const int right = static_cast<int>(std::lround(cx - w / 2 + w * Clamp01(img->fillAmount)));
    const int bottom = static_cast<int>(std::lround(cy + h / 2));
    SDL_Rect r{left, top, right - left, bottom - top};
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const SpriteDef& def = *img->sprite.def;
  if (img->preserveAspect && tw > 0 && th > 0) {
    float ta = static_cast<float>(tw) / static_cast<float>(th);
    if (w / h > ta) w = h * ta;
    else h = w / ta;
  }
  if (img->imageType == ImageType::Sliced && def.border.size() == 4 && std::fabs(angle) < 0.01f) {
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    float bl = def.border[0], bb = def.border[1], br = def.border[2], bt = def.border[3];
    float ds = scale * std::min(sx, sy);
    float dl = bl * ds, db = bb * ds, dr = br * ds, dt = bt * ds;
    float shrink = std::min({1.0f, w / std::max(dl + dr, 1e-3f), h / std::max(db + dt, 1e-3f)});
    dl *= shrink; dr *= shrink; db *= shrink; dt *= shrink;
    // On whole pixels, so that neighbouring pieces share their edges with no seam.
    float x0 = cx - w / 2, y0 = cy - h / 2;
    const float xs[4] = {std::round(x0), std::round(x0 + dl), std::round(x0 + w - dr), std::round(x0 + w)};
    const float ys[4] = {std::round(y0), std::round(y0 + dt), std::round(y0 + h - db), std::round(y0 + h)};
    const int sxs[4] = {0, static_cast<int>(bl), tw - static_cast<int>(br), tw};
    const int sys[4] = {0, static_cast<int>(bt), th - static_cast<int>(bb), th};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
        SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        Blit(tex, &src, dst, 0, {}, SDL_FLIP_NONE, tint);
      }
    return;
  }
  float fill = Clamp01(img->fillAmount);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(static_cast<float>(tw) * fill)), th};
  SDL_FRect dst{cx - w / 2, cy - h / 2, w * fill, h};
  Blit(tex, fill < 1 ? &src : nullptr, dst, angle, {w / 2, h / 2}, SDL_FLIP_NONE, tint);
}

// Finds the wanted size in view pixels, lets FitPixelSize lower it, and draws the texture Render
// returns scaled by s. Shadow, outline and fill go down in that order, so each covers the one
// before.
void FramePresenter::DrawText(const WidgetBox& box, const SDL_Rect& view, float scale) {
  const Text* t = box.object->GetComponent<Text>();
  if (!t || !t->enabled() || t->text.empty()) return;
  Color tint = t->color;
  tint.a *= box.alpha;
  if (tint.a <= 0.002f) return;
  const Affine2& m = box.toCanvas;
  float sy = std::hypot(m.c, m.d), sx = std::hypot(m.a, m.b);
  float k = scale * sy;
  float wantPx = t->fontSize * k;
  // Passing this test also means fontSize is not zero, which the division for k below relies on.
  if (wantPx < 2) return;
  Vec2 size = box.size();
  float boxW = size.x * sx * scale, boxH = size.y * sy * scale;
  // A text too long for its box (a longer language) is drawn smaller to fit it.
  wantPx = text_.FitPixelSize(t->font, t->text, wantPx, t->wrap, boxW, boxH);
  // Rendered at an even pixel size near the wanted one, then scaled: pops and zooms do
  // not make a new texture every frame.
  int px = TextRenderer::RenderSize(wantPx);
  // A wanted size of 33 is rendered at 34 and drawn at about 0.97.
  float s = wantPx / static_cast<float>(px);
  int align = 0;
  // Alignments count row by row in threes: 5 is column 2 and row 1, right and middle.
  int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
  align = col;  // left, centre, right
  k = wantPx / t->fontSize;  // outline and shadow shrink with the text
  // Divided by s because the outline is made in texture pixels and scaled when drawn. A thin one
  // is raised to one pixel so that it does not vanish.
  int outline = t->outlineWidth > 0 && t->outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(t->outlineWidth * k / s))) : 0;
  int wrap = t->wrap ? std::max(1, static_cast<int>(boxW / s)) : 0;
  const TextTexture* tt = text_.Render(t->font, t->text, px, wrap, outline, align);
  if (!tt) return;
  float w = static_cast<float>(tt->width) * s, h = static_cast<float>(tt->height) * s;
  Vec2 c = m.Apply((box.min + box.max) * 0.5f);
  float cx = static_cast<float>(view.x) + c.x * scale, cy = static_cast<float>(view.y + view.h) - c.y * scale;
  // Left and right are measured from the box's edges and the centre from its middle, so the empty
  // margin of a narrower texture falls on the correct side.
  float x = col == 0 ? cx - boxW / 2 : col == 1 ? cx - w / 2 : cx + boxW / 2 - w;
  float y = row == 0 ? cy - boxH / 2 : row == 1 ? cy - h / 2 : cy + boxH / 2 - h;
  if (t->shadow.x != 0 || t->shadow.y != 0) {
    Color sc = t->shadowColor;
    sc.a *= tint.a;
    // The shadow's y points up, hence the minus. Its alpha is multiplied by the text's, so both
    // fade together.
    Blit(tt->fill, nullptr, {x + t->shadow.x * k, y - t->shadow.y * k, w, h}, 0, {}, SDL_FLIP_NONE, sc);
  }
  if (tt->outline) {
    // The outline texture is larger than the fill by this much on each side, so it starts that
    // much earlier to stay concentric.
    float o = static_cast<float>(tt->outlinePx) * s;
    Color oc = t->outlineColor;
    oc.a *= tint.a;
    Blit(tt->outline, nullptr, {x - o, y - o, w + 2 * o, h + 2 * o}, 0, {}, SDL_FLIP_NONE, oc);
  }
  Blit(tt->fill, nullptr, {x, y, w, h}, 0, {}, SDL_FLIP_NONE, tint);
}

}  // namespace vornik

namespace vornik {

// Centres the text on the point in both directions. Unlike DrawText it does not shrink a long text
// to a box; it can only wrap it.
void FramePresenter::DrawLabel(const std::string& font, const std::string& text, float px, float wrapWidth,
                               SDL_FPoint centre, Color colour, Color outline) {
  if (px < 2 || text.empty()) return;
  int size = std::clamp(static_cast<int>(std::lround(px / 2)) * 2, 4, 240);
  float s = px / static_cast<float>(size);
  // The outline grows with the letters: 8 pixels at size 120, and never less than 1 when it is
  // wanted.
  int outlinePx = outline.a > 0 ? std::max(1, size / 14) : 0;
  int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth / s)) : 0;
  const TextTexture* tt = text_.Render(font, text, size, wrap, outlinePx, 1);
  if (!tt) return;
  float w = static_cast<float>(tt->width) * s, h = static_cast<float>(tt->height) * s;
  float x = centre.x - w / 2, y = centre.y - h / 2;
  if (tt->outline) {
    float o = static_cast<float>(tt->outlinePx) * s;
    Blit(tt->outline, nullptr, {x - o, y - o, w + 2 * o, h + 2 * o}, 0, {}, SDL_FLIP_NONE, outline);
  }
  Blit(tt->fill, nullptr, {x, y, w, h}, 0, {}, SDL_FLIP_NONE, colour);
}

// Lengths are in game pixels, but top is counted downwards from the view's upper edge, not from
// the game's bottom origin.
void FramePresenter::DrawTextBand(const std::string& text, const SDL_Rect& view, float top, float height, SDL_Color band,
                                  float size, float wrap, const Color& ink) {
  if (text.empty()) return;
  clip_ = view_ = view;
  ViewMap map;
  map.view = view;
  // The map keeps its default screen of 1920 × 1080, so a view 540 high gives 0.5.
  const float k = static_cast<float>(view.h) / map.screen.y;  // view pixels per game pixel
  SDL_RenderSetClipRect(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, band.r, band.g, band.b, band.a);
  const SDL_FRect strip{static_cast<float>(view.x), static_cast<float>(view.y) + top * k, static_cast<float>(view.w),
                        height * k};
  SDL_RenderFillRectF(renderer_, &strip);
  DrawLabel("body", text, size * k, wrap * k, {strip.x + strip.w / 2, strip.y + strip.h / 2}, ink, {0, 0, 0, 0});
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void FramePresenter::DrawNotice(const std::string& text, const SDL_Rect& view) {
  // The band takes the upper 42 percent, 453.6 game pixels, and a wrap of 1800 leaves 60 free on
  // either side of 1920.
  DrawTextBand(text, view, 0, ViewMap{}.screen.y * 0.42f, {25, 10, 12, 225}, 30, 1800, {1, 0.88f, 0.85f, 1});
}

void FramePresenter::DrawCard(const CardOverlay& overlay, const SDL_Rect& view) {
  if (!overlay.showing()) return;
  const CardContent& card = overlay.card();
  clip_ = view_ = view;
  SDL_RenderSetClipRect(renderer_, &view);
  ViewMap map;
  map.view = view;
  const float k = static_cast<float>(view.h) / map.screen.y;  // view pixels per game pixel

  // The page: the card's colour, lighter at the top and deeper at the bottom.
  auto shade = [&](float f) {
    Color c = card.colour;
    auto ch = [f](float v) { return static_cast<Uint8>(Clamp01(f > 1 ? v + (1 - v) * (f - 1) : v * f) * 255); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), 255};
  };
  const float x0 = static_cast<float>(view.x), y0 = static_cast<float>(view.y);
  const float x1 = x0 + static_cast<float>(view.w), y1 = y0 + static_cast<float>(view.h);
  const SDL_Vertex page[4] = {{{x0, y0}, shade(1.25f), {0, 0}},
                              {{x1, y0}, shade(1.25f), {0, 0}},
                              {{x1, y1}, shade(0.6f), {0, 0}},
                              {{x0, y1}, shade(0.6f), {0, 0}}};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, page, 4, kQuad, 6);

  // Big soft stars in the background, then the words.
  const SpriteLibrary& sprites = SpriteLibrary::For(engine_.content.root());
  if (SDL_Texture* star = sprites_.Of(sprites.Find("ui_star"))) {
    const struct { float x, y, size, angle; } stars[] = {{260, 820, 300, -14}, {1660, 250, 380, 12}, {1500, 880, 150, 24}};
    for (const auto& st : stars) {
      SDL_FPoint c = map.GameToView({st.x, st.y});
      float w = st.size * k;
      Blit(star, nullptr, {c.x - w / 2, c.y - w / 2, w, w}, st.angle, {w / 2, w / 2}, SDL_FLIP_NONE, {1, 1, 1, 0.13f});
    }
  }
  const Color ink{1, 1, 1, 1}, deep{0.05f, 0.05f, 0.1f, 0.55f};
  const Color none{0, 0, 0, 0};
  if (!card.badge.empty()) DrawLabel("body", card.badge, 30 * k, 0, map.GameToView({150, 1080 - 60}), {1, 1, 1, 0.6f}, none);
  DrawLabel("title", card.title, 120 * k, 1500 * k, map.GameToView({960, 640}), ink, deep);
  DrawLabel("body", card.text, 54 * k, 1300 * k, map.GameToView({960, 440}), {1, 1, 1, 0.92f}, none);
  // A card to be watched: how long is left, then that the reward is earned.
  const int secondsLeft = overlay.SecondsLeft();
  if (card.countdown > 0) {
    const std::string line = secondsLeft > 0 ? card.countdownText + std::to_string(secondsLeft) : card.watchedText;
    DrawLabel("title", line, 60 * k, 1500 * k, map.GameToView({960, 250}), {1, 0.93f, 0.6f, 1}, deep);
  }

  // The close button: a light disc with a dark cross, drawn as shapes so that it is
  // there whatever the content holds.
  SDL_FPoint c = map.GameToView(CardOverlay::kCloseCentre);
  float r = CardOverlay::kCloseRadius * k * (overlay.closePressed() ? 0.92f : 1.0f);
  auto disc = [&](float radius, SDL_Color col, float dy) {
    constexpr int kSides = 40;
    SDL_Vertex v[kSides + 1];
    int idx[kSides * 3];
    v[0] = {{c.x, c.y + dy}, col, {0, 0}};
    for (int i = 0; i < kSides; ++i) {
      float a = static_cast<float>(i) * 2 * kPi / kSides;
      v[i + 1] = {{c.x + radius * std::cos(a), c.y + dy + radius * std::sin(a)}, col, {0, 0}};
      idx[i * 3] = 0, idx[i * 3 + 1] = i + 1, idx[i * 3 + 2] = (i + 1) % kSides + 1;
    }
    SDL_RenderGeometry(renderer_, nullptr, v, kSides + 1, idx, kSides * 3);
  };
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  disc(r, {0, 0, 0, 70}, r * 0.08f);
  if (secondsLeft > 0) {
    // While the countdown runs the button is a dim disc with the seconds left in it
    // (a press still closes the card, unwatched).
    disc(r, overlay.closePressed() ? SDL_Color{150, 150, 160, 200} : SDL_Color{190, 190, 200, 170}, 0);
    DrawLabel("title", std::to_string(secondsLeft), 64 * k, 0, c, {0.16f, 0.16f, 0.22f, 1}, {0, 0, 0, 0});
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  disc(r, overlay.closePressed() ? SDL_Color{205, 205, 215, 255} : SDL_Color{245, 245, 250, 255}, 0);
  const SDL_Color crossColour{40, 40, 55, 255};
  for (float turn : {45.0f, -45.0f}) {
    float a = turn * kDeg2Rad, len = r * 0.48f, half = r * 0.09f;
    Vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
    auto at = [&](float u, float w) {
      return SDL_FPoint{c.x + along.x * u + across.x * w, c.y + along.y * u + across.y * w};
    };
    const SDL_Vertex bar[4] = {{at(-len, -half), crossColour, {0, 0}}, {at(len, -half), crossColour, {0, 0}},
                               {at(len, half), crossColour, {0, 0}}, {at(-len, half), crossColour, {0, 0}}};
    SDL_RenderGeometry(renderer_, nullptr, bar, 4, kQuad, 6);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void FramePresenter::DrawGameNotice(const std::string& text, const SDL_Rect& view) {
  // The strip covers the lowest 96 game pixels, from 984 to 1080 counted from the top. A wrap of 0
  // turns wrapping off.
  DrawTextBand(text, view, ViewMap{}.screen.y - 96, 96, {10, 10, 20, 200}, 44, 0, {1, 1, 1, 1});
}

}  // namespace vornik
