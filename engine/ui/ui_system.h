// UiSystem: lays out every canvas, draws it over the game after the cameras (one overlay pass, batched by
// texture: panels, icons and the first glyph page share one texture, so a busy screen is a draw call or
// two), and routes the pointer: a press goes to the topmost usable widget under it, and only when there
// is none does the caller hand it to the game's own touch handling. The keyboard goes to the focused
// input field. world.System<ui::UiSystem>() reaches it; canvases register themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/ui/gradient.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_atlas.h"

namespace qr {
class FontLibrary;
class GlyphAtlas;
class TextLayouter;
class GameObject;
struct TextStyle;
struct TextLayout;
}  // namespace qr

namespace qr::ui {

class Canvas;
class Text;
class Image;
class InputField;

struct UiStats {
    std::uint32_t widgets = 0;  // images and texts drawn
    std::uint32_t quads = 0;
    std::uint32_t vertices = 0;
    std::uint32_t batches = 0;      // draw calls of the overlay
    std::uint32_t textLayouts = 0;  // texts laid out again this frame
};

// How much room a text takes, in canvas units: its widest line, the height of its lines, how many.
struct TextExtent {
    float width = 0;
    float height = 0;
    int lines = 0;
    float fontSize = 0;  // the size it is drawn at (below the text's own size when best fit shrank it)
    // Whether it fits the box: no line wider than the box; one line no taller than its size, several
    // lines within the box's height (their last descender may dip a fifth of the size below it).
    bool fits = true;
};

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

class UiSystem : public WorldSystem, public RenderOverlay {
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

    // The fonts text is drawn with: by default one library for the whole process, made on first use.
    void SetFonts(FontLibrary* fonts);
    // The language whose fonts roles A and B pick ("en", "ar", "ja"...). Texts are laid out again.
    void SetLanguage(std::string languageTag);
    const std::string& language() const { return language_; }
    SpriteAtlas& sprites() { return sprites_; }
    // How `text` lays out in a box of `box` canvas units, by the drawing pass's own rules (fonts of its role
    // and language, wrapping when it wraps, best fit when it has a floor) at the current scale: for checks
    // that every caption fits its widget.
    TextExtent MeasureText(const Text& text, Vec2 box);

    // With the null renderer nothing is drawn, so by default no geometry is built either, and the widgets
    // are placed only when something asks where they are (a press, CanvasRectOf, HitTest): a headless run
    // does not lay out a screen nobody sees every frame. Tests that count the draw calls of a screen turn
    // this on.
    bool drawWithoutGpu = false;

    // Places every widget now (each frame before drawing, and before a press is routed).
    void Layout();
    // The widget's rect on the canvas (bounds of its corners) as laid out this frame; false if it is not
    // laid out (hidden, or on no canvas).
    bool CanvasRectOf(const GameObject& object, Rect& out);
    // The screen's canvas size in canvas units and screen pixels per unit (all canvases share them).
    Vec2 canvasSize() const { return {canvasRect_.width, canvasRect_.height}; }
    float pixelsPerUnit() const { return scale_; }

    // ---- the pointer, in window pixels (origin top-left, y down) of a window of `windowSize` ----
    Vec2 WindowToCanvas(Vec2 windowPixels, Vec2 windowSize) const;
    // A press: true when a widget took it (then drags and the release belong to the widget).
    bool PointerDown(Vec2 windowPixels, Vec2 windowSize);
    void PointerMove(Vec2 windowPixels, Vec2 windowSize);
    void PointerUp(Vec2 windowPixels, Vec2 windowSize);
    bool capturing() const { return static_cast<bool>(captured_); }
    // The topmost usable widget at a canvas point (hidden, disabled and non-interactable ones skipped).
    Selectable* HitTest(Vec2 canvasPoint);

    // ---- the keyboard, to the focused input field ----
    InputField* focused() const;
    void TextInput(std::string_view utf8);
    void KeyBackspace();
    void KeyDelete();
    void KeyLeft();
    void KeyRight();
    // Enter: the edit ends.
    void KeySubmit();

    const UiStats& stats() const { return stats_; }
    // How the texts laid out so far were made: shaped, copied from the layouts of recent captions, or
    // composed from the glyph runs of counter characters.
    struct TextCounts {
        std::uint64_t shaped = 0, cached = 0, composed = 0;
    };
    TextCounts textCounts() const;
    // The canvas vertices built by the last frame drawn (canvas units), for tools and tests.
    std::span<const UiVertex> lastVertices() const { return vertices_; }

    void DrawOverlay(RenderSystem& render) override;

  private:
    struct HitEntry {
        Selectable* widget = nullptr;
        Rect bounds;  // canvas units
        Rect clip;
    };
    struct Batch {
        int texture;  // 0: the shared texture (sprites + glyph page 0); n: glyph page n
        std::uint32_t firstIndex, indexCount;
    };
    struct Visit {
        Affine2 matrix;
        Rect rect;  // in the node's own space
        Rect clip;  // canvas units
        bool clipped = false;
        float alpha = 1;
    };
    struct LaidOut {
        const GameObject* object = nullptr;
        Rect bounds;
    };

    void LayoutNode(GameObject& object, const Visit& parent, bool build, int depth);
    void BuildImage(const Image& image, const Visit& at, Color tint);
    void BuildText(Text& text, const Visit& at);
    // The layout style of a text at a pixel size and wrap width (0: no wrapping).
    void StyleOf(const Text& text, int pixelSize, float wrapWidth, TextStyle& style);
    // Lays `text` out for a box in pixels: at its size, or for a best-fit text at the largest size down to
    // its floor at which it fits.
    void LayOutFitted(const Text& text, Vec2 boxPixels, TextLayout& out);
    static bool LayoutFits(const TextLayout& layout, Vec2 boxPixels);
    void BuildCaret(const InputField& field, const Visit& at);
    void EmitQuad(const Visit& at, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, int texture);
    void EmitTriangleFan(const Visit& at, const Vec2* points, const Vec2* uvs, int count, Color color,
                         int texture);
    void EmitSliced(const Visit& at, const Sprite& sprite, const Rect& r, Color color);
    void BeginPrimitive(int texture, std::uint32_t indices);
    Vec2 SpriteUv(const Sprite& s, float fx, float fy) const;
    bool EnsureText();
    void RefreshSharedTexture();
    void Submit(RenderSystem& render);
    void RouteDrag(Vec2 canvasPoint, bool release);
    PointerEvent EventFor(const Selectable& widget, Vec2 canvasPoint);

    World& world_;
    RenderSystem* render_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    SpriteAtlas sprites_;
    FontLibrary* fonts_ = nullptr;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<TextLayouter> layouter_;
    std::string language_ = "en";
    std::uint32_t languageGeneration_ = 1;
    FontLibrary* fontsForLanguage_ = nullptr;
    int fontA_ = -1, fontB_ = -1;

    // Layout results of the last pass.
    Rect canvasRect_{0, 0, 480, 800};
    float scale_ = 1;
    PixelRect content_{0, 0, 480, 800};
    std::vector<HitEntry> hits_;
    std::vector<LaidOut> laidOut_;
    std::vector<MeshModifier*> modifiers_;

    // Geometry of the frame, reused.
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    bool building_ = false;
    bool layoutDue_ = true;  // a frame went by without laying out (nothing was drawn)
    std::vector<MeshHandle> meshes_;
    std::vector<MaterialHandle> materials_;  // by texture slot
    // Images drawn from their own texture this frame (slot kPictureSlot + index), and their materials.
    std::vector<TextureHandle> pictures_;
    std::vector<MaterialHandle> pictureMaterials_;
    TextureHandle shared_;
    qr::Image sharedImage_;
    int spriteRows_ = 0;  // height of the sprite part of the shared texture
    std::size_t copiedGlyphs_ = static_cast<std::size_t>(-1);
    std::vector<InstanceData> instances_;
    std::vector<InstancedBatch> drawBatches_;
    UiStats stats_;

    // The press in progress.
    Ref<Selectable> captured_;
    Ref<Selectable> pressedOn_;  // the widget first pressed (a drag may hand over to a scroll list)
    Vec2 pressAt_, lastAt_;
    Ref<InputField> focused_;
};

}  // namespace qr::ui
