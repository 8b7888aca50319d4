/*
 * Turns the world and the UI into SDL draw calls: Draw walks the cameras and then the canvases,
 * DrawCamera sorts and places sprites and particles, and Blit picks a straight copy or, through
 * Geometry, two triangles. A texture drawn at a steady size gets a scaled copy, kept in a map by
 * texture and size, so that Blit can copy it without scaling. The frame counter decides when such
 * a copy may be made and when it is dropped, and scaledPixels_ holds the sum of the pixels in the
 * map. Code that adds or drops a copy must keep that sum right.
 */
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
#include "engine/ui/ui_system.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

FramePresenter::FramePresenter(SDL_Renderer* renderer, Engine& engine, const std::string& bakedDir)
    : renderer_(renderer), engine_(engine), sprites_(renderer, engine.content.root(), bakedDir), text_(renderer) {
  // The copies are found by the texture's address, and a new texture may get the address of a
  // destroyed one. Without this hook an old copy could be drawn in place of the new texture.
  text_.SetOnDestroy([this](SDL_Texture* t) { Forget(t); });
}

std::string FramePresenter::Prepare() { return text_.LoadFonts(engine_.content.root()); }

namespace {
// Scaled copies kept for the sprites in view; older ones go when the budget is spent.
constexpr size_t kScaledPixelBudget = 24u << 20;
// Counted in calls of Draw: a copy last used in frame 100 outlives frame 220 and goes at the end
// of frame 221.
constexpr long long kScaledKeepFrames = 120;
}  // namespace

FramePresenter::~FramePresenter() {
  // Members are destroyed in reverse order, so scaled_ and asked_ are gone before text_. The hook
  // is cleared here, or a call from the text renderer's destructor would reach dead maps.
  text_.SetOnDestroy({});
  for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
}

void FramePresenter::Forget(SDL_Texture* tex) {
  asked_.erase(tex);
  // The map sorts by texture first, so the copies of one texture lie side by side. Their sizes are
  // at least 1, so the key {tex, 0, 0} comes before the first of them.
  for (auto it = scaled_.lower_bound({tex, 0, 0}); it != scaled_.end() && std::get<0>(it->first) == tex;) {
    scaledPixels_ -= static_cast<size_t>(std::get<1>(it->first)) * static_cast<size_t>(std::get<2>(it->first));
    SDL_DestroyTexture(it->second.texture);
    it = scaled_.erase(it);
  }
}

SDL_Texture* FramePresenter::Scaled(SDL_Texture* tex, int w, int h) {
  // Null means there is no copy, and Blit then draws the texture scaled through triangles.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  auto key = std::make_tuple(tex, w, h);
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  auto& asked = asked_[tex];
  // Asked for at 200×100 in frames 7 and 8, a texture can get its copy in frame 8. Only the last
  // size is remembered, so a texture drawn at two new sizes in turn within each frame gets no
  // copy.
  bool steady = std::get<0>(asked) == w && std::get<1>(asked) == h && std::get<2>(asked) == frame_ - 1;
  asked = {w, h, frame_};
  size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Nothing is thrown out here to make room; room comes back when Draw drops stale copies or
  // Forget runs. The budget is 25,165,824 pixels: twelve copies of 1920×1080 (24,883,200) fit, a
  // thirteenth is refused.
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
  // The blend mode is set aside and put back after the copying. The copy takes the same mode, so a
  // picture drawn without blending stays that way.
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  clip_ = {0, 0, w, h};
  // Drawn in plain white: the tint comes later, in Blit, so one copy serves every colour and
  // alpha.
  Geometry(tex, 0, 0, 1, 1, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, {0, 0}, {255, 255, 255, 255});
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetRenderTarget(renderer_, previous);
  // This runs in the middle of a frame, so the clip goes back to the view before the next draw.
  clip_ = view_;
  SDL_RenderSetClipRect(renderer_, &view_);
  SDL_SetTextureBlendMode(copy, mode);
  scaled_[key] = {copy, frame_};
  scaledPixels_ += pixels;
  return copy;
}

// The angle is in degrees and turns clockwise on the screen, about `centre`, which is measured
// from the top left of `dst`. With dst {100, 50, 40, 20}, centre (20, 10) and 90 degrees, the top
// left corner lands at (130, 40).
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

// A null `src` means the whole texture. An upright whole texture is copied straight when its size
// fits or a scaled copy exists; the rest goes to Geometry. A tint alpha of 0.002 gives 0.51 of
// 255, which is cut to 0, so fainter draws are skipped and not counted.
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
      // The colour and alpha stay set on the texture after a draw, so they are set anew for each
      // copy. Geometry carries them in its vertices instead.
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
  // Mirroring swaps the texture's edges and leaves the rectangle where it is; a caller with an
  // off-centre pivot must mirror the pivot itself, as DrawCamera does.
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
    // The texture edges move in step with the cut. A rectangle from -100 to 300 in a view from 0
    // to 200 keeps the part from 0.25 to 0.75, or 0.75 to 0.25 when mirrored. The new values are
    // held apart until the old edges and `dst` have been read.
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
  // Raised before anything is drawn, because Scaled compares its last request with frame_ - 1.
  ++frame_;
  clip_ = view_ = view;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetClipRect(renderer_, &view);
  RenderRegistry& reg = RenderRegistry::Of(engine_);
  for (Camera* cam : reg.Cameras()) DrawCamera(*cam, view);
  for (Canvas* canvas : UiSystem::Of(engine_).Canvases()) DrawCanvas(*canvas, view);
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

// Gathers what the camera shows, sorts it, decides whether the background must be filled, then
// draws from back to front. items_ is refilled for each camera.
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
  // At equal order and depth the gathering order decides, so sprites come before particle systems
  // and equal items do not flicker between frames.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.seq < b.seq;
  });

  // The lower bound keeps the division below from dividing by zero. A view 720 pixels high with a
  // size of 5 gives 72 pixels per unit.
  const float ortho = std::max(cam.orthographicSize, 1e-4f);
  const float k = static_cast<float>(view.h) / (2 * ortho);  // pixels per world unit
  const Vec3 cp = cam.transform().position();
  const float camRot = cam.transform().rotation();
  const float cr = -camRot * kDeg2Rad, cs = std::cos(cr), sn = std::sin(cr);
  const float cx = static_cast<float>(view.x) + static_cast<float>(view.w) / 2;
  const float cy = static_cast<float>(view.y) + static_cast<float>(view.h) / 2;
  const float halfDiag = std::sqrt(static_cast<float>(view.w * view.w + view.h * view.h)) / 2;
  // World y grows upward and screen y downward, hence the minus. With a 1280×720 view at (0, 0),
  // 72 pixels per unit and an unturned camera at (2, 1), the point (3, 2) lands at (712, 288).
  auto toScreen = [&](Vec2 w) {
    Vec2 d{w.x - cp.x, w.y - cp.y};
    return SDL_FPoint{cx + (d.x * cs - d.y * sn) * k, cy - (d.x * sn + d.y * cs) * k};
  };
  // A rough test against the circle around the view: it may let through something just outside,
  // which costs only a draw.
  auto visible = [&](SDL_FPoint p, float radius) {
    return std::hypot(p.x - cx, p.y - cy) <= halfDiag + radius;
  };

  if (cam.clearToColor) {
    // Not needed under an opaque backdrop that fills the view (a sky): a whole screen
    // of pixels saved in the software renderer.
    bool covered = false;
    for (const Item& it : items_) {
      const SpriteRenderer* s = it.sprite;
      // Turned or see-through sprites are passed over rather than ending the search: an opaque
      // sprite that fills the view hides what was drawn before it.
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
      // A filled rectangle keeps to the view, where SDL_RenderClear would colour the bars around
      // it too.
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
      // A negative scale mirrors as well, so flipX together with a scale of -2 cancels out.
      bool fx = s->flipX != (sc.x < 0), fy = s->flipY != (sc.y < 0);
      float px = fx ? 1 - def.pivot.x : def.pivot.x, py = fy ? 1 - def.pivot.y : def.pivot.y;
      // The pivot counts from the bottom of the sprite and the rectangle from its top, hence 1 -
      // py. A pivot at (0.5, 0) puts the bottom edge's middle on the point.
      SDL_FRect dst{p.x - px * w, p.y - (1 - py) * h, w, h};
      SDL_FPoint centre{px * w, (1 - py) * h};
      int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
      Color tint = s->color;
      tint.a *= AlphaGroup::EffectiveAlpha(s->gameObject());
      // The sign is turned because world angles run counter-clockwise and Geometry's clockwise.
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
        // Even font sizes from 8 to 160 keep a growing text from needing a new texture at each
        // step. A size of 37.4 is rendered at 38 and drawn at a scale of about 0.98; one of 320 is
        // rendered at 160 and doubled.
        int px = std::clamp(static_cast<int>(std::lround(size / 2)) * 2, 8, 160);
        int outline = ps.textOutline.a > 0 ? std::max(1, px / 12) : 0;
        const TextTexture* tt = text_.Render("default", ps.text, px, 0, outline, 1);
        if (!tt) continue;
        float s = size / static_cast<float>(px);
        float w = static_cast<float>(tt->width) * s, h = static_cast<float>(tt->height) * s;
        if (tt->outline) {
          float o = static_cast<float>(tt->outlinePx) * s;
          Color oc = ps.textOutline;
          // The outline fades with its particle, and is drawn first so that the fill lies over it.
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

}  // namespace vornik
