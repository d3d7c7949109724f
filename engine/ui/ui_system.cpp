/*
 * Places the widgets of the canvases, turns them into textured triangles drawn over the scene, and
 * passes pointer and key input to them. DrawOverlay runs a frame: it fixes the shared texture's
 * size, Layout walks the object trees and emits geometry while building_ is set, new glyphs are
 * copied into the texture, and Submit makes one mesh per batch. The same walk fills hits_ and
 * laidOut_, which pointer handling reads. When nothing is to be drawn, layoutDue_ puts the walk
 * off until a query needs it. Canvas units have y up from the bottom left; scale_ and content_ tie
 * them to surface pixels.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_render_cache.h"

namespace qr::ui {

namespace {

// Glyph page UVs divide by this size, and the sprite image is packed at least this wide so that
// page 0 fits beneath it in the shared texture.
constexpr int kGlyphPageSize = 1024;
// Texture slots from here on are images with a texture of their own (far above any glyph page).
constexpr int kPictureSlot = 1 << 20;
// How far a press may move before a scroll list around the pressed widget takes the drag over.
constexpr float kDragHandOver = 12.0f;

// Built on the first call and shared by each UiSystem that was given no library through SetFonts.
FontLibrary& ProcessFonts() {
    static FontLibrary library;
    return library;
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30 give
// x 20, width 0. Callers test for width or height <= 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The alignments are declared row by row, three to a row, so division gives the row and the
// remainder the column: MiddleRight is 5, hence row 1 and column 2. Reordering the enum would
// break this.
qr::TextAlign Horizontal(ui::TextAlign a, int& vertical) {
    const int i = static_cast<int>(a);
    vertical = i / 3;  // 0 upper, 1 middle, 2 lower
    const int h = i % 3;
    return h == 0 ? qr::TextAlign::Left : (h == 1 ? qr::TextAlign::Center : qr::TextAlign::Right);
}

// Entries 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
void Identity(float* m) {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

// The vertex and index reserves match each other: 4096 vertices at four a quad and 6144 indices at
// six a quad both hold 1024 quads. The lists grow past that when needed, and clearing them each
// frame keeps their capacity.
UiSystem::UiSystem(World& world) : world_(world) {
    canvases_.reserve(8);
    sorted_.reserve(8);
    hits_.reserve(64);
    laidOut_.reserve(256);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    batches_.reserve(16);
    render_ = &world_.System<RenderSystem>();
    render_->Add(this);
}

// The render system may already be gone when the world shuts down, so nothing is unregistered here.
UiSystem::~UiSystem() = default;

void UiSystem::Add(Canvas* canvas) {
    // A canvas added twice is kept once; otherwise its widgets would be laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::SetFonts(FontLibrary* fonts) {
    if (fonts == fonts_) return;
    fonts_ = fonts;
    // The glyph atlas and the layouter were built on the old library, so both are dropped and
    // EnsureText makes new ones on the next text. The largest size_t in copiedGlyphs_ matches no
    // real glyph count, which forces a fresh copy into the shared texture, and the raised
    // generation makes each cached text lay itself out again.
    glyphs_.reset();
    layouter_.reset();
    fontsForLanguage_ = nullptr;
    copiedGlyphs_ = static_cast<std::size_t>(-1);
    ++languageGeneration_;
}

void UiSystem::SetLanguage(std::string languageTag) {
    if (languageTag == language_) return;
    language_ = std::move(languageTag);
    // A null here makes EnsureText choose the fonts again. The glyph atlas can stay, because its
    // glyphs are looked up by font, glyph and size, not by language.
    fontsForLanguage_ = nullptr;
    ++languageGeneration_;
}

// Makes the text tools on first need and must run before anything uses fonts_, glyphs_ or
// layouter_. The font search is repeated only after SetFonts or SetLanguage has cleared
// fontsForLanguage_. Returns false when neither role has a font for the language, and the callers
// then skip the text.
bool UiSystem::EnsureText() {
    if (!fonts_) fonts_ = &ProcessFonts();
    if (!glyphs_) {
        glyphs_ = std::make_unique<GlyphAtlas>(*fonts_, kGlyphPageSize);
        layouter_ = std::make_unique<TextLayouter>(*fonts_);
    }
    if (fontsForLanguage_ != fonts_) {
        fontA_ = fonts_->FindForLanguage(language_, FontRole::A);
        fontB_ = fonts_->FindForLanguage(language_, FontRole::B);
        fontsForLanguage_ = fonts_;
    }
    return fontA_ != kNoFont || fontB_ != kNoFont;
}

UiSystem::TextCounts UiSystem::textCounts() const {
    if (!layouter_) return {};
    const TextLayouter::Counts& c = layouter_->counts();
    return {c.shaped, c.cached, c.composed};
}

// ---- layout ----

void UiSystem::Layout() {
    // Fetched anew on each layout, since the system may be gone; without one the canvas takes the
    // default 480x800 at scale 1.
    render_ = world_.FindSystem<RenderSystem>();
    int refW = 480, refH = 800;
    if (render_) {
        content_ = render_->ContentRect();
        refW = std::max(render_->settings().referenceWidth, 1);
        refH = std::max(render_->settings().referenceHeight, 1);
    } else {
        content_ = {0, 0, refW, refH};
    }
    // The smaller ratio wins, so the whole reference area fits and the other direction gains room.
    // Content of 1080x1920 against 480x800 gives 2.25 and 2.4; at 2.25 the canvas is 480 by 853.3
    // units. The lower bound keeps later divisions by scale_ finite when the content is empty.
    scale_ = std::max(1e-4f, std::min(static_cast<float>(content_.width) / static_cast<float>(refW),
                                      static_cast<float>(content_.height) / static_cast<float>(refH)));
    canvasRect_ = {0, 0, static_cast<float>(content_.width) / scale_,
                   static_cast<float>(content_.height) / scale_};
    hits_.clear();
    laidOut_.clear();

    // An insertion sort that swaps on strictly smaller order only, so canvases with equal
    // sortingOrder stay in the order they were added. Later canvases are drawn over earlier ones
    // and are hit first.
    sorted_.assign(canvases_.begin(), canvases_.end());
    for (std::size_t i = 1; i < sorted_.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted_[j]->sortingOrder < sorted_[j - 1]->sortingOrder; --j)
            std::swap(sorted_[j], sorted_[j - 1]);
    for (Canvas* canvas : sorted_) {
        if (!canvas->isActiveAndEnabled()) continue;
        canvas->StoreLayout(canvasRect_, scale_);
        // At depth 0 LayoutNode skips the placing step, so the canvas's own object fills the
        // canvas whatever its own transform says.
        Visit root{Affine2{}, canvasRect_, canvasRect_, false, 1};
        LayoutNode(*canvas->gameObject(), root, building_, 0);
    }
    layoutDue_ = false;
}

// Searches the objects reached by the latest walk, one after another. An object that is inactive,
// or under a canvas that is disabled, is not in the list and gives false, with `out` left
// untouched.
bool UiSystem::CanvasRectOf(const GameObject& object, Rect& out) {
    if (layoutDue_) Layout();
    for (const LaidOut& l : laidOut_)
        if (l.object == &object) {
            out = l.bounds;
            return true;
        }
    return false;
}

// Visits an object before its children, so children are drawn over it and come later in hits_. The
// visit is a copy of the parent's, so what is changed here reaches the children but not the
// siblings. An inactive object ends the walk for its whole subtree.
void UiSystem::LayoutNode(GameObject& object, const Visit& parent, bool build, int depth) {
    if (!object.activeInHierarchy()) return;
    Visit v = parent;
    if (depth > 0) {
        const Transform* t = object.transform();
        RectTransform* rt = nullptr;
        for (const auto& owned : object.components())
            if ((owned->families() & kFamilyRectTransform) && owned->IsAlive()) {
                rt = static_cast<RectTransform*>(owned.get());
                break;
            }
        Rect r;
        Vec2 pivot{0.5f, 0.5f};
        if (rt) {
            r = rt->RectInParent(parent.rect);
            pivot = rt->pivot;
        } else {
            // An object without a RectTransform takes its parent's size, shifted by its local
            // position, so children can still be placed against a plain grouping object.
            const Vec3 lp = t->localPosition();
            r = {parent.rect.x + lp.x, parent.rect.y + lp.y, parent.rect.width, parent.rect.height};
        }
        // The rect is rewritten relative to the pivot, which becomes the local origin, so rotation
        // and scale act about the pivot. A rect at (100, 50) of 200x40 with a centred pivot gives
        // o = (200, 70) and a local rect from (-100, -20).
        const Vec2 o{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
        v.rect = {r.x - o.x, r.y - o.y, r.width, r.height};
        if (rt) rt->StoreLayout(v.rect, {parent.rect.width, parent.rect.height});
        const Vec3 s = t->localScale();
        const Quat q = t->localRotation();
        // Takes the turn about z from the quaternion: for a quarter turn z and w are both 0.707,
        // and twice atan2 gives 90 degrees. Tilts about x or y have no meaning on the flat canvas.
        const float angle = 2.0f * std::atan2(q.z, q.w);
        const float cs = std::cos(angle), sn = std::sin(angle);
        const Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, o.x, o.y};
        v.matrix = parent.matrix * local;
    }
    // Bounds of the corners on the canvas.
    const Vec2 corners[4] = {v.matrix.Apply({v.rect.x, v.rect.y}), v.matrix.Apply({v.rect.xMax(), v.rect.y}),
                             v.matrix.Apply({v.rect.xMax(), v.rect.yMax()}),
                             v.matrix.Apply({v.rect.x, v.rect.yMax()})};
    // A turned or mirrored widget can have any corner outermost, so all four are compared. The
    // result is an upright box, which for a turned widget covers more than its picture; pointer
    // tests use this box.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const Rect bounds{x0, y0, x1 - x0, y1 - y0};
    laidOut_.push_back({&object, bounds});

    ScrollList* scroll = nullptr;
    // Marks where this widget's vertices begin. Children are visited later, so a modifier run
    // below sees this widget's own geometry and not theirs.
    const std::size_t firstVertex = vertices_.size();
    Button* button = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    InputField* field = nullptr;
    bool anyModifier = false;
    // Widgets are told apart by their families: a bit test and a static_cast, no dynamic_cast per frame.
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        const std::uint32_t families = c->families();
        if (families == 0 || !c->enabled()) continue;
        // Tested first because a button, list, field or slider carries the Selectable bit as well
        // as its own.
        if (families & kFamilySelectable) {
            auto* s = static_cast<Selectable*>(c);
            if (families & kFamilyButton) button = static_cast<Button*>(c);
            if (families & kFamilyScrollList) scroll = static_cast<ScrollList*>(c);
            if (families & kFamilyInputField) field = static_cast<InputField*>(c);
            if (families & kFamilySlider) static_cast<Slider*>(c)->UpdateVisuals();
            // The clip stored here is the one inherited from above. A scroll list narrows the clip
            // further down, for its children alone.
            if (s->interactable && bounds.width > 0 && bounds.height > 0)
                hits_.push_back({s, bounds, v.clip});
        } else if (families & kFamilyImage) {
            if (!image) image = static_cast<Image*>(c);
        } else if (families & kFamilyText) {
            if (!text) text = static_cast<Text*>(c);
        } else if (families & kFamilyMeshModifier) {
            anyModifier = true;
        }
    }
    // Building waits until the component loop is done, because the image needs the button's tint
    // and the button may come after it in the component list.
    if (build) {
        if (image) BuildImage(*image, v, button ? button->CurrentTint() : Color::White());
        if (text) BuildText(*text, v);
        if (field && field->isFocused()) BuildCaret(*field, v);
        if (anyModifier && vertices_.size() > firstVertex) {
            // A modifier is a second base of its component, so only a cast reaches it; few widgets have one.
            for (const auto& owned : object.components()) {
                if (!owned->enabled() || !(owned->families() & kFamilyMeshModifier)) continue;
                // The span has a fixed length, so a modifier can move, recolour or remap vertices
                // in place but cannot add any.
                if (auto* m = dynamic_cast<MeshModifier*>(owned.get()); m && m->ModifierActive())
                    m->ModifyMesh(
                        std::span<UiVertex>(vertices_.data() + firstVertex, vertices_.size() - firstVertex));
            }
        }
        if (image || text) ++stats_.widgets;
    }
    // Done after the list's own image is built, so its background is cut by outer lists only.
    // Nested lists intersect, and a child is seen only where both show it.
    if (scroll) {
        v.clip = Intersect(v.clip, bounds);
        v.clipped = true;
    }
    for (Transform* child : object.transform()->children())
        LayoutNode(*child->gameObject(), v, build, depth + 1);
}

// ---- geometry ----

Vec2 UiSystem::SpriteUv(const Sprite& s, float fx, float fy) const {
    // UVs depend on the current size of the shared image, so that size must not change between
    // here and the draw. The minimum of 1 avoids dividing by zero before an image exists.
    const float w = static_cast<float>(std::max(sharedImage_.width, 1));
    const float h = static_cast<float>(std::max(sharedImage_.height, 1));
    const float x = static_cast<float>(s.x) + fx * static_cast<float>(s.width);
    // `fy` and the UVs count upwards while image rows count downwards, hence the two flips. For a
    // sprite at row 132, 128 high, in an image of 2048 rows, the bottom edge is row 260 and v is
    // about 0.873.
    const float yTop = static_cast<float>(s.y) + (1 - fy) * static_cast<float>(s.height);
    return {x / w, 1.0f - yTop / h};
}

// Joins the last batch only if the texture is the same. Earlier batches are not searched, as that
// would change which widget covers which: textures A, B, A give three batches. Call it before
// pushing the indices, because a new batch starts at the current end of indices_.
void UiSystem::BeginPrimitive(int texture, std::uint32_t indices) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    batches_.back().indexCount += indices;
}

void UiSystem::EmitQuad(const Visit& at, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, int texture) {
    // p0 is the lower left corner and p1 the upper right. Invisible and empty quads stop here, so
    // callers such as EmitSliced can pass pieces without size.
    if (color.a <= 0 || p1.x <= p0.x || p1.y <= p0.y) return;
    const Affine2& m = at.matrix;
    Vec2 q[4] = {m.Apply(p0), m.Apply({p1.x, p0.y}), m.Apply(p1), m.Apply({p0.x, p1.y})};
    Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    if (at.clipped) {
        // With no turn and a positive scale, q[0] and q[2] are still the smallest and largest
        // corners, which the cutting below relies on.
        const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
        if (axisAligned) {
            const Rect r{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
            const Rect c = Intersect(r, at.clip);
            if (c.width <= 0 || c.height <= 0) return;
            auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            // The UVs are cut in the same proportion as the rectangle, so the picture is trimmed
            // and not squeezed. A quad from x 100 to 200 clipped at 150 has tx1 = 0.5 and ends
            // halfway through its UV range.
            const float tx0 = (c.x - r.x) / r.width, tx1 = (c.xMax() - r.x) / r.width;
            const float ty0 = (c.y - r.y) / r.height, ty1 = (c.yMax() - r.y) / r.height;
            const Vec2 a{lerp(uv0.x, uv1.x, tx0), lerp(uv0.y, uv1.y, ty0)};
            const Vec2 b{lerp(uv0.x, uv1.x, tx1), lerp(uv0.y, uv1.y, ty1)};
            q[0] = {c.x, c.y};
            q[1] = {c.xMax(), c.y};
            q[2] = {c.xMax(), c.yMax()};
            q[3] = {c.x, c.yMax()};
            uv[0] = a;
            uv[1] = {b.x, a.y};
            uv[2] = b;
            uv[3] = {a.x, b.y};
        } else if (!at.clip.Contains(q[0])) {
            return;  // turned widgets inside a scroll list are kept or dropped whole
        }
    }
    BeginPrimitive(texture, 6);
    // Read before the four vertices are pushed, so the indices point at them; the two triangles
    // share the diagonal from corner 0 to corner 2.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({q[i], uv[i], color});
    const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
    ++stats_.quads;
}

// Each triangle joins points[0] to two neighbouring rim points, so the points must run in order
// round the first. A centre with four rim points gives count 5, hence three triangles and nine
// indices.
void UiSystem::EmitTriangleFan(const Visit& at, const Vec2* points, const Vec2* uvs, int count, Color color,
                               int texture) {
    if (count < 3 || color.a <= 0) return;
    BeginPrimitive(texture, static_cast<std::uint32_t>((count - 2) * 3));
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < count; ++i)
        vertices_.push_back({at.matrix.Apply(points[i]), uvs[i], color});
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + static_cast<std::uint32_t>(i));
        indices_.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    ++stats_.quads;
}

void UiSystem::EmitSliced(const Visit& at, const Sprite& s, const Rect& r, Color color) {
    float bl = s.borderLeft / s.pixelsPerUnit, br = s.borderRight / s.pixelsPerUnit;
    float bb = s.borderBottom / s.pixelsPerUnit, bt = s.borderTop / s.pixelsPerUnit;
    // When opposite borders do not fit, both shrink by the same factor so that they meet: 12 and
    // 12 in a width of 18 give k = 0.75 and borders of 9. The middle column then has no width and
    // EmitQuad drops it.
    if (bl + br > r.width && bl + br > 0) {
        const float k = r.width / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        const float k = r.height / (bb + bt);
        bb *= k, bt *= k;
    }
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The texture cuts use the full border even when the drawn border was shrunk, so a corner is
    // drawn smaller but whole.
    const float us[4] = {0, s.borderLeft / w, 1 - s.borderRight / w, 1};
    const float vs[4] = {0, s.borderBottom / h, 1 - s.borderTop / h, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EmitQuad(at, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, SpriteUv(s, us[i], vs[j]),
                     SpriteUv(s, us[i + 1], vs[j + 1]), color, 0);
}

void UiSystem::BuildImage(const Image& image, const Visit& at, Color tint) {
    // A texture of its own takes precedence over the sprite name and is stretched over the whole
    // rect; aspect and fill settings are not read on this path.
    if (image.texture) {
        const Color color = Multiply(image.color, tint);
        if (color.a <= 0) return;
        // The position in pictures_ becomes the texture slot, so neighbouring images with the same
        // texture share a batch. The list is emptied at the start of each DrawOverlay, so a slot
        // number holds for one frame.
        std::size_t index = 0;
        while (index < pictures_.size() && pictures_[index] != image.texture)
            ++index;
        if (index == pictures_.size()) pictures_.push_back(image.texture);
        const Rect& r = at.rect;
        EmitQuad(at, {r.x, r.y}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, color,
                 kPictureSlot + static_cast<int>(index));
        return;
    }
    const Sprite* sprite = sprites_.Find(image.sprite);
    if (!sprite) return;
    const Color color = Multiply(image.color, tint);
    if (color.a <= 0) return;
    Rect r = at.rect;
    if (image.preserveAspect && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // A rect wider than the sprite is narrowed, a taller one is shortened, and both are
        // centred. A square sprite in 200x100 gives w = 100 and moves in by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    const float f = image.fillMethod == FillMethod::None ? 1.0f : image.fillAmount();
    if (f <= 0) return;
    if (f >= 1 || image.fillMethod == FillMethod::None) {
        if (sprite->sliced())
            EmitSliced(at, *sprite, r, color);
        else
            EmitQuad(at, {r.x, r.y}, {r.xMax(), r.yMax()}, SpriteUv(*sprite, 0, 0), SpriteUv(*sprite, 1, 1),
                     color, 0);
        return;
    }
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        const bool horizontal = image.fillMethod == FillMethod::Horizontal;
        const bool fromEnd = image.fillOrigin == 1;
        // The drawn part and its UV range shrink together, so filling uncovers the picture and
        // does not stretch it. Horizontal at 0.25 from the end draws the right-hand quarter with u
        // from 0.75 to 1.
        Rect part = r;
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (horizontal) {
            part.width = r.width * f;
            if (fromEnd) part.x = r.xMax() - part.width;
            (fromEnd ? u0 : u1) = fromEnd ? 1 - f : f;
        } else {
            part.height = r.height * f;
            if (fromEnd) part.y = r.yMax() - part.height;
            (fromEnd ? v0 : v1) = fromEnd ? 1 - f : f;
        }
        if (sprite->sliced()) {
            // The whole nine-slice shape, cut to the filled part (an axis-aligned widget only).
            Visit cut = at;
            // EmitQuad clips in canvas space, so the filled part is brought there first. The full
            // rect still goes to EmitSliced, which keeps the corners at their size, and an
            // enclosing list's clip is intersected and so stays in force.
            const Rect canvasPart{at.matrix.Apply({part.x, part.y}).x, at.matrix.Apply({part.x, part.y}).y,
                                  part.width * at.matrix.a, part.height * at.matrix.d};
            cut.clip = at.clipped ? Intersect(at.clip, canvasPart) : canvasPart;
            cut.clipped = true;
            EmitSliced(cut, *sprite, r, color);
        } else {
            EmitQuad(at, {part.x, part.y}, {part.xMax(), part.yMax()}, SpriteUv(*sprite, u0, v0),
                     SpriteUv(*sprite, u1, v1), color, 0);
        }
        return;
    }
    // Radial 360: a fan from the centre through the rect's edge, from the origin side round by f turns.
    const float kPi = 3.14159265f;
    // Origins 0 to 3 start at the bottom, right, top and left, in degrees counter-clockwise from
    // the right with y up. Other values are clamped into that range.
    const float startAngles[4] = {-90, 0, 90, 180};
    const float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    const Vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Finds where a ray from the centre leaves the rect: the nearer of the vertical and the
    // horizontal side. In a 100x50 rect at 45 degrees the distances are 70.7 and 35.4, so the
    // point lies 25 right of and 25 above the centre. The 1e9 stands in for a side the ray runs
    // along.
    auto edge = [&](float degrees) {
        const float a = degrees * kPi / 180.0f;
        const float cx = std::cos(a), sy = std::sin(a);
        const float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e9f,
                                 std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e9f);
        return Vec2{c.x + cx * t, c.y + sy * t};
    };
    const float corner = std::atan2(hh, hw) * 180.0f / kPi;
    // At most six stops: the start, four corners and the end. With the centre that makes the seven
    // points below.
    float steps[6];
    int n = 0;
    steps[n++] = 0;
    float cornerSteps[4];
    // Each corner is given as degrees travelled from the start in the fill direction, 0 up to 360,
    // then sorted. Without the corners the fan would cut straight across them. A square filled
    // clockwise from the top has corners at 45, 135, 225 and 315; half filled, the sweep is 180
    // and the stops are 0, 45, 135 and 180.
    const float cornerAngles[4] = {corner, 180 - corner, 180 + corner, 360 - corner};
    for (int i = 0; i < 4; ++i) {
        float s = std::fmod(dir * (cornerAngles[i] - start), 360.0f);
        if (s < 0) s += 360.0f;
        cornerSteps[i] = s;
    }
    std::sort(cornerSteps, cornerSteps + 4);
    for (float s : cornerSteps)
        if (s > 0 && s < sweep) steps[n++] = s;
    steps[n++] = sweep;
    Vec2 points[7];
    Vec2 uvs[7];
    points[0] = c;
    uvs[0] = SpriteUv(*sprite, 0.5f, 0.5f);
    for (int i = 0; i < n; ++i) {
        const Vec2 p = edge(start + dir * steps[i]);
        // UVs come from the point's place in the rect, so each part of the picture stays where the
        // full image would show it.
        points[i + 1] = p;
        uvs[i + 1] = SpriteUv(*sprite, r.width > 0 ? (p.x - r.x) / r.width : 0,
                              r.height > 0 ? (p.y - r.y) / r.height : 0);
    }
    EmitTriangleFan(at, points, uvs, n + 1, color, 0);
}

// Call after EnsureText, since it reads fonts_ and the canvas fonts. A text with its own language
// looks up its own pair. Role 'B' falls back to the A font when there is no B, and the A role
// falls back to B when there is no A.
void UiSystem::StyleOf(const Text& text, int pixelSize, float wrapWidth, TextStyle& style) {
    int fontA = fontA_, fontB = fontB_;
    if (!text.language.empty()) {
        fontA = fonts_->FindForLanguage(text.language, FontRole::A);
        fontB = fonts_->FindForLanguage(text.language, FontRole::B);
    }
    int vertical = 0;
    style.font = text.fontRole == 'B' && fontB != kNoFont ? fontB : (fontA != kNoFont ? fontA : fontB);
    style.pixelSize = pixelSize;
    style.color = text.color;
    style.language = text.language.empty() ? language_ : text.language;
    style.align = Horizontal(text.alignment, vertical);
    style.maxWidth = wrapWidth;
    style.richText = text.richText;
}

// Starts at the wanted size and goes down one pixel at a time, laying the text out anew each time,
// until it fits or reaches the floor; the floor's layout is kept even if it does not fit. Size 28
// with minimum 20 at scale 2.25 tries 63 down to 45 pixels, up to 19 layouts. Without a minimum
// the floor equals the size and one layout is made.
void UiSystem::LayOutFitted(const Text& text, Vec2 boxPixels, TextLayout& out) {
    const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale_)));
    const int floorSize =
        text.minFontSize > 0
            ? std::clamp(static_cast<int>(std::lround(static_cast<float>(text.minFontSize) * scale_)), 1,
                         size)
            : size;
    // Zero means "do not wrap", so a very narrow box is held at 1 pixel to keep wrapping on.
    const float wrapWidth = text.wrap ? std::max(1.0f, std::floor(boxPixels.x)) : 0.0f;
    TextStyle style;
    for (int pixelSize = size;; --pixelSize) {
        StyleOf(text, pixelSize, wrapWidth, style);
        layouter_->Layout(text.text(), style, out);
        if (pixelSize <= floorSize || LayoutFits(out, boxPixels)) return;
    }
}

bool UiSystem::LayoutFits(const TextLayout& layout, Vec2 boxPixels) {
    float widest = 0;
    for (const TextLine& line : layout.lines)
        widest = std::max(widest, line.width);
    const float size = static_cast<float>(layout.pixelSize);
    // A single line is judged by its font size, several lines by the height of the block with a
    // fifth of the font size to spare: 4 pixels at size 20. The half pixels allow for rounding.
    const bool tallEnough =
        layout.lines.size() > 1 ? layout.height <= boxPixels.y + 0.2f * size : size <= boxPixels.y + 0.5f;
    return widest <= boxPixels.x + 0.5f && tallEnough;
}

// Takes the box in canvas units and goes through the same fitting as BuildText, so it reports the
// size that would be drawn. Nothing is cached: each call lays the text out again. Empty text, or
// no usable font, returns a default extent.
TextExtent UiSystem::MeasureText(const Text& text, Vec2 box) {
    TextExtent extent;
    if (text.text().empty() || !EnsureText()) return extent;
    TextLayout layout;
    LayOutFitted(text, box * scale_, layout);
    for (const TextLine& line : layout.lines)
        extent.width = std::max(extent.width, line.width / scale_);
    extent.height = layout.height / scale_;
    extent.lines = static_cast<int>(layout.lines.size());
    extent.fontSize = static_cast<float>(layout.pixelSize) / scale_;
    extent.fits = LayoutFits(layout, box * scale_);
    return extent;
}

void UiSystem::BuildText(Text& text, const Visit& at) {
    if (text.text().empty() || text.color.a <= 0 || !EnsureText()) return;
    if (!text.renderCache) text.renderCache = std::make_shared<TextRenderCache>();
    TextRenderCache& cache = *text.renderCache;
    // This is the wanted size, rounded as in LayOutFitted, and serves as part of the cache key;
    // the size a best fit settles on is in cache.layout.pixelSize.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale_)));
    const float wrapWidth = text.wrap ? std::max(1.0f, std::floor(at.rect.width * scale_)) : 0.0f;
    // Left at zero for a text without best fit, so changing its rect's height does not cause a new
    // layout.
    const Vec2 fitBox = text.minFontSize > 0 ? Vec2{at.rect.width * scale_, at.rect.height * scale_} : Vec2{};
    int vertical = 0;
    const qr::TextAlign align = Horizontal(text.alignment, vertical);
    // Whatever affects the glyphs or their places must be compared here and stored below; a new
    // look setting left out of either list would show stale text or lay out on each frame. Colour
    // counts because the quads carry it, and the owner because the quads hold positions in that
    // system's glyph atlas.
    if (cache.version != text.version() || cache.pixelSize != pixelSize || cache.fontRole != text.fontRole ||
        cache.alignment != text.alignment || cache.richText != text.richText ||
        cache.wrapWidth != wrapWidth || !(cache.color == text.color) ||
        cache.languageGeneration != languageGeneration_ || cache.language != text.language ||
        cache.minFontSize != text.minFontSize || cache.fitBox.x != fitBox.x || cache.fitBox.y != fitBox.y ||
        cache.owner != this) {
        LayOutFitted(text, {at.rect.width * scale_, at.rect.height * scale_}, cache.layout);
        cache.quads.clear();
        for (const PositionedGlyph& g : cache.layout.glyphs) {
            // Asks for the fitted size, not the wanted one, or the glyph pictures would not match
            // their positions.
            const AtlasGlyph* a = glyphs_->Find(g.font, g.glyphId, cache.layout.pixelSize);
            if (!a || a->page < 0 || a->width <= 0 || a->height <= 0) continue;
            // The glyph's position is its origin on the baseline. With y down in the block, the
            // picture's top lies `top` pixels above that, hence the subtraction.
            const float x0 = g.x + static_cast<float>(a->left), y0 = g.y - static_cast<float>(a->top);
            cache.quads.push_back({x0, y0, x0 + static_cast<float>(a->width),
                                   y0 + static_cast<float>(a->height), a->page, a->x, a->y, a->width,
                                   a->height, g.color});
        }
        cache.version = text.version();
        cache.pixelSize = pixelSize;
        cache.fontRole = text.fontRole;
        cache.alignment = text.alignment;
        cache.richText = text.richText;
        cache.wrapWidth = wrapWidth;
        cache.minFontSize = text.minFontSize;
        cache.fitBox = fitBox;
        cache.color = text.color;
        cache.languageGeneration = languageGeneration_;
        cache.language = text.language;
        cache.owner = this;
        ++stats_.textLayouts;
    }
    const Rect& r = at.rect;
    const float bw = cache.layout.width / scale_, bh = cache.layout.height / scale_;
    float left = align == qr::TextAlign::Left
                     ? r.x
                     : (align == qr::TextAlign::Center ? r.x + (r.width - bw) * 0.5f : r.xMax() - bw);
    // A wrapped text is laid out against the rect's width with the alignment in its style, so the
    // block starts at the rect's left edge.
    if (text.wrap) left = r.x;
    // This is the block's upper edge with y up. A middle-aligned block 40 high in a rect from 0 to
    // 100 gets 70 and reaches down to 30.
    float top = vertical == 0 ? r.yMax() : (vertical == 1 ? r.y + (r.height + bh) * 0.5f : r.y + bh);
    // Glyphs land on whole screen pixels when nothing turns or scales the text.
    const Affine2& m = at.matrix;
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && std::fabs(m.a - 1) < 1e-6f &&
        std::fabs(m.d - 1) < 1e-6f) {
        // The rounding has to happen in final pixels, so the offset is added first and taken off
        // after. At scale 2.25 a left edge at 10.3 units is pixel 23.175; it becomes 23, or 10.22
        // units.
        left = std::round((left + m.tx) * scale_) / scale_ - m.tx;
        top = std::round((top + m.ty) * scale_) / scale_ - m.ty;
    }
    const float inv = 1.0f / scale_;
    const float pageW = static_cast<float>(kGlyphPageSize);
    auto emit = [&](Vec2 offset, const Color* override) {
        for (const GlyphQuad& q : cache.quads) {
            Vec2 uv0, uv1;
            int texture = 0;
            // Page 0 lies under the sprites in the shared image, spriteRows_ rows down, so its
            // text can join the same batch as the sprites. Later pages have textures of their own,
            // with the page number as the slot.
            if (q.page == 0) {
                const float w = static_cast<float>(std::max(sharedImage_.width, 1)),
                            h = static_cast<float>(std::max(sharedImage_.height, 1));
                uv0 = {static_cast<float>(q.atlasX) / w,
                       1.0f - static_cast<float>(spriteRows_ + q.atlasY + q.atlasHeight) / h};
                uv1 = {static_cast<float>(q.atlasX + q.atlasWidth) / w,
                       1.0f - static_cast<float>(spriteRows_ + q.atlasY) / h};
            } else {
                texture = q.page;
                uv0 = {static_cast<float>(q.atlasX) / pageW,
                       1.0f - static_cast<float>(q.atlasY + q.atlasHeight) / pageW};
                uv1 = {static_cast<float>(q.atlasX + q.atlasWidth) / pageW,
                       1.0f - static_cast<float>(q.atlasY) / pageW};
            }
            Color c = override ? *override : q.color;
            // The shadow takes its own colour but fades with the glyph, so half-transparent text
            // gets a weaker shadow.
            if (override) c.a *= q.color.a;
            EmitQuad(at, {left + q.x0 * inv + offset.x, top - q.y1 * inv + offset.y},
                     {left + q.x1 * inv + offset.x, top - q.y0 * inv + offset.y}, uv0, uv1, c, texture);
        }
    };
    // Within a batch later triangles cover earlier ones, so the whole shadow goes in before the
    // first glyph of the text.
    if (text.shadowColor.a > 0) emit(text.shadowOffset, &text.shadowColor);
    emit({0, 0}, nullptr);
}

void UiSystem::BuildCaret(const InputField& field, const Visit& at) {
    // Blinks twice a second in real time (a paused game still types).
    if (std::fmod(world_.time().unscaledTime(), 1.0f) > 0.5f) return;
    const Text* text = field.textComponent.Get();
    Visit v = at;
    float x = at.rect.x + 4, y0 = at.rect.y + at.rect.height * 0.2f,
          y1 = at.rect.yMax() - at.rect.height * 0.2f;
    if (text && text->renderCache) {
        Rect tr;
        const TextRenderCache& cache = *text->renderCache;
        if (CanvasRectOf(*text->gameObject(), tr)) {
            v.matrix = Affine2{};
            int vertical = 0;
            const qr::TextAlign align = Horizontal(text->alignment, vertical);
            const float bw = cache.layout.width / scale_;
            const float left =
                align == qr::TextAlign::Left
                    ? tr.x
                    : (align == qr::TextAlign::Center ? tr.x + (tr.width - bw) * 0.5f : tr.xMax() - bw);
            // The caret stands at the first glyph whose cluster is at or past the caret position.
            // When there is none, as at the end of the text, it stands after the first line; with
            // no lines it stands at 0.
            float caretX = cache.layout.lines.empty() ? 0 : cache.layout.lines.front().width;
            for (const PositionedGlyph& g : cache.layout.glyphs)
                if (g.cluster >= field.caretPosition()) {
                    caretX = g.x;
                    break;
                }
            x = left + caretX / scale_;
            const float h = static_cast<float>(text->fontSize);
            y0 = tr.center().y - h * 0.5f;
            y1 = tr.center().y + h * 0.5f;
        }
    }
    const Sprite& white = sprites_.White();
    // Both UV corners are the same point in the middle of the white patch, so the caret shows
    // caretColor unchanged.
    EmitQuad(v, {x, y0}, {x + 2, y1}, SpriteUv(white, 0.5f, 0.5f), SpriteUv(white, 0.5f, 0.5f),
             field.caretColor, 0);
}

// ---- drawing ----

void UiSystem::RefreshSharedTexture() {
    // Stacks the sprite image and glyph page 0 into one texture, so pictures and most simple text
    // need no texture switch. A count of glyphs that differs from the last copy is the sign that
    // the page has new ones.
    const std::size_t glyphCount = glyphs_ ? glyphs_->GlyphCount() : 0;
    const bool spritesChanged = sprites_.changed() || sharedImage_.width == 0;
    if (!spritesChanged && glyphCount == copiedGlyphs_ && shared_) return;
    const qr::Image& sprites = sprites_.Pack(kGlyphPageSize);
    const int width = std::max(sprites.width, kGlyphPageSize);
    // Room for a full glyph page is kept even while it is empty, so new glyphs do not change the
    // height and UVs already worked out stay right.
    const int height = sprites.height + kGlyphPageSize;
    if (sharedImage_.width != width || sharedImage_.height != height) {
        sharedImage_.width = width;
        sharedImage_.height = height;
        sharedImage_.channels = 4;
        sharedImage_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    }
    spriteRows_ = sprites.height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Copied row by row because the source and the shared image may differ in width, in which case
    // their rows start at different offsets.
    for (int y = 0; y < sprites.height; ++y)
        std::copy_n(
            sprites.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sprites.width) * 4,
            static_cast<std::size_t>(sprites.width) * 4,
            sharedImage_.pixels.data() + static_cast<std::size_t>(y) * rowBytes);
    if (glyphs_ && glyphs_->PageCount() > 0) {
        const qr::Image& page = glyphs_->PageImage(0);
        for (int y = 0; y < std::min(page.height, kGlyphPageSize); ++y)
            std::copy_n(
                page.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) * 4,
                static_cast<std::size_t>(std::min(page.width, width)) * 4,
                sharedImage_.pixels.data() + static_cast<std::size_t>(sprites.height + y) * rowBytes);
    }
    if (!shared_)
        shared_ = Texture::FromImage(sharedImage_);
    else
        shared_->SetImage(sharedImage_);
    copiedGlyphs_ = glyphCount;
}

void UiSystem::DrawOverlay(RenderSystem& render) {
    render_ = &render;
    stats_ = {};
    // A backend that draws no pixels gets no geometry unless drawWithoutGpu asks for it.
    building_ = render.backend().DrawsPixels() || drawWithoutGpu;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    pictures_.clear();
    if (building_) {
        // The texture's size is fixed before any UV is worked out.
        if (sharedImage_.width == 0 || sprites_.changed()) RefreshSharedTexture();
    }
    if (building_) {
        // The order matters: laying out text can add glyphs to the atlas, the refresh then copies
        // them into the texture, and Submit draws with it. Refreshing first would leave new glyphs
        // blank for a frame.
        Layout();
        RefreshSharedTexture();
        Submit(render);
    } else {
        layoutDue_ = true;  // laid out when something asks
    }
    // Layouts run by pointer events between frames must place widgets without adding vertices, so
    // building ends here.
    building_ = false;
}

void UiSystem::Submit(RenderSystem& render) {
    instances_.clear();
    drawBatches_.clear();
    stats_.vertices = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t k = 0; k < batches_.size(); ++k) {
        const Batch& b = batches_[k];
        if (b.indexCount == 0) continue;
        // Meshes are kept and refilled from frame to frame; the pool grows to the largest number
        // of batches drawn so far.
        if (meshes_.size() <= drawBatches_.size()) meshes_.push_back(Mesh::Create());
        Mesh& mesh = *meshes_[drawBatches_.size()];
        // The batch's vertices are one run: from its first index's vertex to the next batch's first.
        std::uint32_t first = indices_[b.firstIndex], last = first;
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            first = std::min(first, indices_[i]);
            last = std::max(last, indices_[i]);
        }
        // The mesh holds just this run, so its indices are shifted to start at 0: vertices 40 to
        // 47 make a mesh of 8 with indices 0 to 7.
        const std::size_t count = last - first + 1;
        mesh.positions.resize(count);
        mesh.normals.assign(count, Vec3{0, 0, 1});
        mesh.colors.resize(count);
        mesh.uvs.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const UiVertex& v = vertices_[first + i];
            mesh.positions[i] = {v.position.x, v.position.y, 0};
            mesh.colors[i] = v.color;
            mesh.uvs[i] = v.uv;
        }
        mesh.indices.resize(b.indexCount);
        for (std::uint32_t i = 0; i < b.indexCount; ++i)
            mesh.indices[i] = indices_[b.firstIndex + i] - first;
        mesh.MarkChanged();

        // Picture slots are shifted back to index pictureMaterials_: kPictureSlot + 2 is entry 2.
        // The other slots are glyph pages, with 0 for the shared texture.
        const bool picture = b.texture >= kPictureSlot;
        const std::size_t slot = static_cast<std::size_t>(picture ? b.texture - kPictureSlot : b.texture);
        std::vector<MaterialHandle>& materials = picture ? pictureMaterials_ : materials_;
        if (materials.size() <= slot) materials.resize(slot + 1);
        // A slot's material is made once and reused, while its texture is set on each Submit,
        // because a picture slot may stand for another texture next frame. Double-sided keeps
        // widgets visible when a negative scale mirrors them and reverses their triangles.
        if (!materials[slot]) {
            auto m = Material::Create(Color::White(), Shading::Unlit);
            m->transparent = true;
            m->receivesBend = false;
            m->receivesFog = false;
            m->doubleSided = true;
            materials[slot] = m;
        }
        if (picture)
            materials[slot]->texture = pictures_[slot];
        else
            materials[slot]->texture =
                slot == 0 ? shared_ : (glyphs_ ? glyphs_->PageTexture(b.texture) : nullptr);
        // Vertices are already in canvas units, so each batch has a single instance with an
        // identity matrix and no tint.
        InstanceData& instance = instances_.emplace_back();
        Identity(instance.model);
        instance.color = Color::White();
        drawBatches_.push_back({meshes_[drawBatches_.size()].get(), materials[slot].get(),
                                static_cast<std::uint32_t>(instances_.size() - 1), 1});
    }
    stats_.batches = static_cast<std::uint32_t>(drawBatches_.size());
    if (drawBatches_.empty()) return;
    RenderPass pass;
    pass.x = content_.x;
    pass.y = content_.y;
    pass.width = content_.width;
    pass.height = content_.height;
    // The colour stays so that the scene shows behind the canvas; depth is cleared so that the
    // scene cannot hide it.
    pass.clearColor = false;
    pass.clearDepth = true;
    pass.projection = Mat4::Orthographic(0, canvasRect_.width, 0, canvasRect_.height, -1, 1);
    pass.viewProjection = pass.projection;
    pass.cameraForward = {0, 0, 1};
    pass.cameraRight = {1, 0, 0};
    pass.cameraUp = {0, 1, 0};
    pass.aspect = canvasRect_.height > 0 ? canvasRect_.width / canvasRect_.height : 1;
    pass.settings = &render.settings();
    render.DrawOverlayPass(pass, instances_, drawBatches_);
}

// ---- pointer ----

Vec2 UiSystem::WindowToCanvas(Vec2 windowPixels, Vec2 windowSize) const {
    int surfaceW = 480, surfaceH = 800;
    if (render_) {
        surfaceW = render_->surfaceWidth();
        surfaceH = render_->surfaceHeight();
    }
    // Window units can differ from surface pixels, so the point is scaled first. In a 540x960
    // window on a 1080x1920 surface at scale 2.25, with the content at the origin, (270, 240)
    // becomes pixel (540, 1440) from the bottom, hence canvas (240, 640). A window size of zero
    // leaves the point unscaled.
    const float sx = windowSize.x > 0 ? static_cast<float>(surfaceW) / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? static_cast<float>(surfaceH) / windowSize.y : 1.0f;
    const float px = windowPixels.x * sx;
    const float py = static_cast<float>(surfaceH) - windowPixels.y * sy;  // from the bottom
    return {(px - static_cast<float>(content_.x)) / scale_, (py - static_cast<float>(content_.y)) / scale_};
}

Selectable* UiSystem::HitTest(Vec2 p) {
    if (layoutDue_) Layout();
    // Goes backwards because widgets laid out last are drawn on top. The clip test rules out parts
    // scrolled out of view, and IsInteractable is asked again as the state may have changed since
    // the layout.
    for (std::size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& h = hits_[i];
        if (h.widget->IsInteractable() && h.bounds.Contains(p) && h.clip.Contains(p)) return h.widget;
    }
    return nullptr;
}

// The delta is measured from lastAt_, so callers update lastAt_ after sending the event; doing it
// before would make each delta zero.
PointerEvent UiSystem::EventFor(const Selectable& widget, Vec2 p) {
    PointerEvent e;
    e.position = p;
    e.pressPosition = pressAt_;
    e.delta = {p.x - lastAt_.x, p.y - lastAt_.y};
    Rect r;
    if (CanvasRectOf(*widget.gameObject(), r)) {
        e.rect = {r.x, r.y, r.width, r.height};
        e.inside = r.Contains(p);
    } else {
        e.inside = false;
    }
    return e;
}

bool UiSystem::PointerDown(Vec2 windowPixels, Vec2 windowSize) {
    // Laid out afresh, so the press is tested against where widgets are now and not where the last
    // frame had them.
    Layout();
    const Vec2 p = WindowToCanvas(windowPixels, windowSize);
    pressAt_ = lastAt_ = p;
    Selectable* target = HitTest(p);
    InputField* field = dynamic_cast<InputField*>(target);
    // Pressing another widget or empty space ends the edit in progress, while pressing the same
    // field again does not.
    if (InputField* old = focused_.Get(); old && old != field) old->EndEdit();
    focused_ = nullptr;
    if (field) {
        field->Focus();
        focused_ = field;
    }
    captured_ = target;
    pressedOn_ = target;
    // False tells the caller that no widget took the press.
    if (!target) return false;
    target->OnPointerDown(EventFor(*target, p));
    return true;
}

void UiSystem::PointerMove(Vec2 windowPixels, Vec2 windowSize) {
    Selectable* target = captured_.Get();
    if (!target) return;
    Layout();
    const Vec2 p = WindowToCanvas(windowPixels, windowSize);
    if (!target->TakesDragsFromChildren()) {
        const float dx = p.x - pressAt_.x, dy = p.y - pressAt_.y;
        // Squared lengths are compared, which saves a root: a move of (8, 8) gives 128 and stays
        // with the widget, (9, 9) gives 162, above 144, and is handed over.
        if (dx * dx + dy * dy > kDragHandOver * kDragHandOver) {
            // A drag that starts on a button inside a scroll list scrolls the list instead.
            for (Transform* t = target->transform()->parent(); t; t = t->parent()) {
                auto* list = t->gameObject()->GetComponent<ScrollList>();
                if (list && list->IsInteractable()) {
                    // The pressed widget gets a release marked as outside itself, so its press is
                    // closed before the list takes over. The nearest interactable list above it
                    // wins; with none, the widget keeps the drag.
                    PointerEvent cancel = EventFor(*target, p);
                    cancel.inside = false;
                    target->OnPointerUp(cancel);
                    // The list gets no pointer-down. Its first event is the drag below, with
                    // pressPosition still at the original press.
                    captured_ = list;
                    target = list;
                    break;
                }
            }
        }
    }
    target->OnDrag(EventFor(*target, p));
    lastAt_ = p;
}

void UiSystem::PointerUp(Vec2 windowPixels, Vec2 windowSize) {
    Selectable* target = captured_.Get();
    // The capture is released before the widget is told, so nothing is captured any more while its
    // handler runs.
    captured_ = nullptr;
    pressedOn_ = nullptr;
    if (!target) return;
    Layout();
    const Vec2 p = WindowToCanvas(windowPixels, windowSize);
    target->OnPointerUp(EventFor(*target, p));
    lastAt_ = p;
}

// ---- keyboard ----

InputField* UiSystem::focused() const {
    // The field may have ended its edit or been switched off since it got the focus, so this is
    // checked for each key; the key is then dropped.
    InputField* f = focused_.Get();
    return f && f->isFocused() && f->isActiveAndEnabled() ? f : nullptr;
}

void UiSystem::TextInput(std::string_view utf8) {
    if (InputField* f = focused()) f->InsertText(utf8);
}
void UiSystem::KeyBackspace() {
    if (InputField* f = focused()) f->Backspace();
}
void UiSystem::KeyDelete() {
    if (InputField* f = focused()) f->Delete();
}
void UiSystem::KeyLeft() {
    if (InputField* f = focused()) f->MoveCaretLeft();
}
void UiSystem::KeyRight() {
    if (InputField* f = focused()) f->MoveCaretRight();
}
void UiSystem::KeySubmit() {
    if (InputField* f = focused()) f->EndEdit();
    // Later keys go nowhere until a press focuses a field again.
    focused_ = nullptr;
}

}  // namespace qr::ui
