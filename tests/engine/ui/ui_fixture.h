// A world with a canvas and helpers to put widgets on it by rect; the null renderer unless a test opens GL.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/text/shared_fonts.h"

namespace qr::testing {

struct UiWorld {
    World world;
    GameObject* canvas = nullptr;
    ui::UiSystem* ui = nullptr;

    UiWorld() {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        ui = &world.System<ui::UiSystem>();
        ui->SetFonts(&SharedFonts());
        world.Step(1.0f / 60);
    }
    // An object with a rect anchored at `anchor` of its parent, its centre `offset` from there.
    GameObject* Widget(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                       GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, (parent ? parent : canvas)->transform());
        auto* rect = o->AddComponent<ui::RectTransform>();
        rect->SetAnchorPoint(anchor, size);
        rect->SetAnchoredPosition(offset);
        return o;
    }
    void Surface(int width, int height) { world.System<RenderSystem>().SetSurfaceSize(width, height); }
    ui::Rect Bounds(const GameObject* o) {
        ui::Rect r;
        ui->Layout();
        EXPECT_TRUE(ui->CanvasRectOf(*o, r)) << o->name();
        return r;
    }
};

}  // namespace qr::testing
