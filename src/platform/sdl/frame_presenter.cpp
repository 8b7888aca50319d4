#include "platform/sdl/frame_presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/alpha_group.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "platform/sdl/card_overlay.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

FramePresenter::FramePresenter(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer), engine_(engine), sprites_(renderer), text_(renderer) {
  text_.SetOnDestroy([this](SDL_Texture* t) { Forget(t); });
}

std::string FramePresenter::Prepare() {
  std::string problems;
  try {
    problems += sprites_.Prepare(SpriteLibrary::For(engine_.content.root()), engine_.content.root());
  } catch (const ContentError& e) {
    problems += std::string(e.what()) + "\n";
  }
  problems += text_.LoadFonts(engine_.content.root());
  return problems;
}

namespace {
// Scaled copies kept for the sprites in view; older ones go when the budget is spent.
constexpr size_t kScaledPixelBudget = 24u << 20;
constexpr long long kScaledKeepFrames = 120;
}  // namespace

FramePresenter::~FramePresenter() {
  text_.SetOnDestroy({});
  for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
}

void FramePresenter::Forget(SDL_Texture* tex) {
  asked_.erase(tex);
  for (auto it = scaled_.lower_bound({tex, 0, 0}); it != scaled_.end() && std::get<0>(it->first) == tex;) {
    scaledPixels_ -= static_cast<size_t>(std::get<1>(it->first)) * static_cast<size_t>(std::get<2>(it->first));
    SDL_DestroyTexture(it->second.texture);
    it = scaled_.erase(it);
  }
}

SDL_Texture* FramePresenter::Scaled(SDL_Texture* tex, int w, int h) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  auto key = std::make_tuple(tex, w, h);
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  auto& asked = asked_[tex];
  bool steady = std::get<0>(asked) == w && std::get<1>(asked) == h && std::get<2>(asked) == frame_ - 1;
  asked = {w, h, frame_};
  size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!steady || scaledPixels_ + pixels > kScaledPixelBudget) return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, copy);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Copied as it is (no blending), so the copy keeps the sprite's own alpha.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  clip_ = {0, 0, w, h};
  Geometry(tex, 0, 0, 1, 1, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, {0, 0}, {255, 255, 255, 255});
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetRenderTarget(renderer_, previous);
  clip_ = view_;
  SDL_RenderSetClipRect(renderer_, &view_);
  SDL_SetTextureBlendMode(copy, mode);
  scaled_[key] = {copy, frame_};
  scaledPixels_ += pixels;
  return copy;
}

void FramePresenter::Geometry(SDL_Texture* tex, float u0, float v0, float u1, float v1, SDL_FRect dst, float angle,
                              SDL_FPoint centre, SDL_Color col) {
  // Two textured triangles: scaling, turning, mirroring and tinting in one pass, with
  // no temporary surfaces in the software renderer.
  // SDL refuses a whole draw whose coordinates stray outside [0, 1] by a rounding error.
  u0 = Clamp01(u0), v0 = Clamp01(v0), u1 = Clamp01(u1), v1 = Clamp01(v1);
  const float r = angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  const float ox = dst.x + centre.x, oy = dst.y + centre.y;
  auto corner = [&](float x, float y) {  // relative to the rectangle's top left
    float dx = x - centre.x, dy = y - centre.y;
    return SDL_FPoint{ox + dx * cs - dy * sn, oy + dx * sn + dy * cs};
  };
  const SDL_Vertex v[4] = {{corner(0, 0), col, {u0, v0}},
                           {corner(dst.w, 0), col, {u1, v0}},
                           {corner(dst.w, dst.h), col, {u1, v1}},
                           {corner(0, dst.h), col, {u0, v1}}};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kQuad, 6);
}

void FramePresenter::Blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, float angle, SDL_FPoint centre,
                          SDL_RendererFlip flip, Color tint) {
  if (!tex || tint.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return;
  ++drawn_;
  const SDL_Color col{static_cast<Uint8>(Clamp01(tint.r) * 255), static_cast<Uint8>(Clamp01(tint.g) * 255),
                      static_cast<Uint8>(Clamp01(tint.b) * 255), static_cast<Uint8>(Clamp01(tint.a) * 255)};
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const bool upright = std::fabs(angle) < 0.01f;
  if (upright && !src) {
    // The quick way: a straight copy of a texture (or of a scaled copy) of the size drawn.
    int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    SDL_Texture* exact = (w == tw && h == th) ? tex : Scaled(tex, w, h);
    if (exact) {
      SDL_SetTextureColorMod(exact, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(exact, col.a);
      SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), w, h};
      if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, exact, nullptr, &d);
      else SDL_RenderCopyEx(renderer_, exact, nullptr, &d, 0, nullptr, flip);
      return;
    }
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (src && tw > 0 && th > 0) {
    u0 = static_cast<float>(src->x) / static_cast<float>(tw);
    v0 = static_cast<float>(src->y) / static_cast<float>(th);
    u1 = static_cast<float>(src->x + src->w) / static_cast<float>(tw);
    v1 = static_cast<float>(src->y + src->h) / static_cast<float>(th);
  }
  if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  if (upright) {
    // Cut to the view first: backdrops and the ground are far wider than the screen,
    // and the software renderer works on the whole of what it is given.
    const float cx0 = static_cast<float>(clip_.x), cy0 = static_cast<float>(clip_.y);
    const float cx1 = cx0 + static_cast<float>(clip_.w), cy1 = cy0 + static_cast<float>(clip_.h);
    float x0 = std::max(dst.x, cx0), y0 = std::max(dst.y, cy0);
    float x1 = std::min(dst.x + dst.w, cx1), y1 = std::min(dst.y + dst.h, cy1);
    if (x1 <= x0 || y1 <= y0) return;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float nu0 = lerp(u0, u1, (x0 - dst.x) / dst.w), nu1 = lerp(u0, u1, (x1 - dst.x) / dst.w);
    float nv0 = lerp(v0, v1, (y0 - dst.y) / dst.h), nv1 = lerp(v0, v1, (y1 - dst.y) / dst.h);
    u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    dst = {x0, y0, x1 - x0, y1 - y0};
    angle = 0;
    centre = {0, 0};
  }
  Geometry(tex, u0, v0, u1, v1, dst, angle, centre, col);
}

void FramePresenter::Draw(const SDL_Rect& view) {
  drawn_ = 0;
  ++frame_;
  clip_ = view_ = view;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetClipRect(renderer_, &view);
  RenderRegistry& reg = RenderRegistry::Of(engine_);
  for (Camera* cam : reg.Cameras()) DrawCamera(*cam, view);
  for (Canvas* canvas : reg.Canvases()) DrawCanvas(*canvas, view);
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (frame_ - it->second.lastUsed > kScaledKeepFrames) {
      int w = std::get<1>(it->first), h = std::get<2>(it->first);
      scaledPixels_ -= static_cast<size_t>(w) * static_cast<size_t>(h);
      SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
}

void FramePresenter::DrawCamera(const Camera& cam, const SDL_Rect& view) {
  RenderRegistry& reg = RenderRegistry::Of(engine_);
  items_.clear();
  int seq = 0;
  for (SpriteRenderer* s : reg.Sprites())
    if (s->sprite && cam.ShowsLayer(s->layer))
      items_.push_back({s->sortingOrder, s->transform().position().z, seq++, s, nullptr});
  for (ParticleSystem* p : reg.Particles())
    if (p->particleCount() > 0 && cam.ShowsLayer(p->layer))
      items_.push_back({p->sortingOrder, p->transform().position().z, seq++, nullptr, p});
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.seq < b.seq;
  });

  const float ortho = std::max(cam.orthographicSize, 1e-4f);
  const float k = static_cast<float>(view.h) / (2 * ortho);  // pixels per world unit
  const Vec3 cp = cam.transform().position();
  const float camRot = cam.transform().rotation();
  const float cr = -camRot * kDeg2Rad, cs = std::cos(cr), sn = std::sin(cr);
  const float cx = static_cast<float>(view.x) + static_cast<float>(view.w) / 2;
  const float cy = static_cast<float>(view.y) + static_cast<float>(view.h) / 2;
  const float halfDiag = std::sqrt(static_cast<float>(view.w * view.w + view.h * view.h)) / 2;
  auto toScreen = [&](Vec2 w) {
    Vec2 d{w.x - cp.x, w.y - cp.y};
    return SDL_FPoint{cx + (d.x * cs - d.y * sn) * k, cy - (d.x * sn + d.y * cs) * k};
  };
  auto visible = [&](SDL_FPoint p, float radius) {
    return std::hypot(p.x - cx, p.y - cy) <= halfDiag + radius;
  };

  if (cam.clearToColor) {
    // Not needed under an opaque backdrop that fills the view (a sky): a whole screen
    // of pixels saved in the software renderer.
    bool covered = false;
    for (const Item& it : items_) {
      const SpriteRenderer* s = it.sprite;
      if (!s || s->transform().rotation() != 0 || s->color.a < 1) continue;
      SDL_Texture* tex = sprites_.Of(s->sprite.def);
      SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
      if (!tex || SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_NONE) continue;
      const SpriteDef& def = *s->sprite.def;
      Vec3 sc = s->transform().lossyScale();
      float w = def.size.x * std::fabs(sc.x) * k, h = def.size.y * std::fabs(sc.y) * k;
      SDL_FPoint p = toScreen(s->transform().position().xy());
      float x0 = p.x - def.pivot.x * w, y0 = p.y - (1 - def.pivot.y) * h;
      covered = x0 <= static_cast<float>(view.x) && y0 <= static_cast<float>(view.y) &&
                x0 + w >= static_cast<float>(view.x + view.w) && y0 + h >= static_cast<float>(view.y + view.h) &&
                camRot == 0;
      break;  // only the bottom-most sprite can hide the clear
    }
    if (!covered) {
      const Color& c = cam.backgroundColor;
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                             static_cast<Uint8>(c.b * 255), 255);
      SDL_RenderFillRect(renderer_, &view);
    }
  }

  for (const Item& it : items_) {
    if (const SpriteRenderer* s = it.sprite) {
      const SpriteDef& def = *s->sprite.def;
      SDL_Texture* tex = sprites_.Of(&def);
      if (!tex) continue;
      const Transform& t = s->transform();
      Vec3 sc = t.lossyScale();
      float w = def.size.x * std::fabs(sc.x) * k, h = def.size.y * std::fabs(sc.y) * k;
      SDL_FPoint p = toScreen(t.position().xy());
      if (!visible(p, w + h)) continue;
      bool fx = s->flipX != (sc.x < 0), fy = s->flipY != (sc.y < 0);
      float px = fx ? 1 - def.pivot.x : def.pivot.x, py = fy ? 1 - def.pivot.y : def.pivot.y;
      SDL_FRect dst{p.x - px * w, p.y - (1 - py) * h, w, h};
      SDL_FPoint centre{px * w, (1 - py) * h};
      int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
      Color tint = s->color;
      tint.a *= AlphaGroup::EffectiveAlpha(s->gameObject());
      Blit(tex, nullptr, dst, -(t.rotation() - camRot), centre, static_cast<SDL_RendererFlip>(flip), tint);
      continue;
    }
    const ParticleSystem& ps = *it.particles;
    SDL_Texture* tex = ps.sprite ? sprites_.Of(ps.sprite.def) : sprites_.Dot();
    float aspect = ps.sprite ? ps.sprite.def->size.x / ps.sprite.def->size.y : 1;
    float groupAlpha = AlphaGroup::EffectiveAlpha(ps.gameObject());
    for (const Particle& q : ps.particles()) {
      SDL_FPoint p = toScreen(q.position);
      float size = ps.SizeOf(q) * k;
      if (!visible(p, size * 4)) continue;
      Color tint = q.color;
      tint.a = ps.AlphaOf(q) * groupAlpha;
      if (!ps.text.empty()) {
        int px = std::clamp(static_cast<int>(std::lround(size / 2)) * 2, 8, 160);
        int outline = ps.textOutline.a > 0 ? std::max(1, px / 12) : 0;
        const TextTexture* tt = text_.Render("default", ps.text, px, 0, outline, 1);
        if (!tt) continue;
        float s = size / static_cast<float>(px);
        float w = static_cast<float>(tt->width) * s, h = static_cast<float>(tt->height) * s;
        if (tt->outline) {
          float o = static_cast<float>(tt->outlinePx) * s;
          Color oc = ps.textOutline;
          oc.a *= tint.a;
          Blit(tt->outline, nullptr, {p.x - w / 2 - o, p.y - h / 2 - o, w + 2 * o, h + 2 * o}, 0, {}, SDL_FLIP_NONE, oc);
        }
        Blit(tt->fill, nullptr, {p.x - w / 2, p.y - h / 2, w, h}, 0, {}, SDL_FLIP_NONE, tint);
        continue;
      }
      float w = size * aspect, h = size;
      Blit(tex, nullptr, {p.x - w / 2, p.y - h / 2, w, h}, -(q.rotation - camRot), {w / 2, h / 2}, SDL_FLIP_NONE, tint);
    }
  }
}

void FramePresenter::DrawCanvas(const Canvas& canvas, const SDL_Rect& view) {
  // Canvas units to screen pixels, then screen pixels to the view's (a screenshot may be
  // drawn smaller than the screen the game believes in).
  float toView = engine_.screen.height > 0 ? static_cast<float>(view.h) / static_cast<float>(engine_.screen.height) : 1;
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
  if (auto* sel = box.object->GetComponent<Selectable>()) tint = Mul(tint, sel->CurrentTint());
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
    SDL_FRect r{cx - w / 2, cy - h / 2, w * Clamp01(img->fillAmount), h};
    SDL_RenderFillRectF(renderer_, &r);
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
  if (wantPx < 2) return;
  // Rendered at an even pixel size near the wanted one, then scaled: pops and zooms do
  // not make a new texture every frame.
  int px = std::clamp(static_cast<int>(std::lround(wantPx / 2)) * 2, 4, 240);
  float s = wantPx / static_cast<float>(px);
  Vec2 size = box.size();
  float boxW = size.x * sx * scale, boxH = size.y * sy * scale;
  int align = 0;
  int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
  align = col;  // left, centre, right
  int outline = t->outlineWidth > 0 && t->outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(t->outlineWidth * k / s))) : 0;
  int wrap = t->wrap ? std::max(1, static_cast<int>(boxW / s)) : 0;
  const TextTexture* tt = text_.Render(t->font, t->text, px, wrap, outline, align);
  if (!tt) return;
  float w = static_cast<float>(tt->width) * s, h = static_cast<float>(tt->height) * s;
  Vec2 c = m.Apply((box.min + box.max) * 0.5f);
  float cx = static_cast<float>(view.x) + c.x * scale, cy = static_cast<float>(view.y + view.h) - c.y * scale;
  float x = col == 0 ? cx - boxW / 2 : col == 1 ? cx - w / 2 : cx + boxW / 2 - w;
  float y = row == 0 ? cy - boxH / 2 : row == 1 ? cy - h / 2 : cy + boxH / 2 - h;
  if (t->shadow.x != 0 || t->shadow.y != 0) {
    Color sc = t->shadowColor;
    sc.a *= tint.a;
    Blit(tt->fill, nullptr, {x + t->shadow.x * k, y - t->shadow.y * k, w, h}, 0, {}, SDL_FLIP_NONE, sc);
  }
  if (tt->outline) {
    float o = static_cast<float>(tt->outlinePx) * s;
    Color oc = t->outlineColor;
    oc.a *= tint.a;
    Blit(tt->outline, nullptr, {x - o, y - o, w + 2 * o, h + 2 * o}, 0, {}, SDL_FLIP_NONE, oc);
  }
  Blit(tt->fill, nullptr, {x, y, w, h}, 0, {}, SDL_FLIP_NONE, tint);
}

}  // namespace vornik

namespace vornik {

void FramePresenter::DrawLabel(const std::string& font, const std::string& text, float px, float wrapWidth,
                               SDL_FPoint centre, Color colour, Color outline) {
  if (px < 2 || text.empty()) return;
  int size = std::clamp(static_cast<int>(std::lround(px / 2)) * 2, 4, 240);
  float s = px / static_cast<float>(size);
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
  DrawLabel("body", "Advertisement", 30 * k, 0, map.GameToView({150, 1080 - 60}), {1, 1, 1, 0.6f}, none);
  DrawLabel("title", card.title, 120 * k, 1500 * k, map.GameToView({960, 640}), ink, deep);
  DrawLabel("body", card.text, 54 * k, 1300 * k, map.GameToView({960, 440}), {1, 1, 1, 0.92f}, none);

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

}  // namespace vornik
