#pragma once
// A player's tap on a widget of the running game: a finger down for one frame and up
// in the next, on the centre of the widget as it is laid out on screen.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "platform/headless/headless_runner.h"

namespace vornik::testing {

inline ::testing::AssertionResult TapWidget(Engine& engine, HeadlessRunner& runner, GameObject* widget) {
  if (!widget) return ::testing::AssertionFailure() << "no such widget";
  WidgetBox box;
  if (!FindWidgetBox(*widget, box)) return ::testing::AssertionFailure() << widget->name << " is not on screen";
  const Canvas* canvas = nullptr;
  for (Transform* t = &widget->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  if (!canvas) return ::testing::AssertionFailure() << widget->name << " is under no canvas";
  engine.input.PointerDown(0, canvas->CanvasToScreen(box.toCanvas.Apply((box.min + box.max) * 0.5f)));
  runner.Step();
  engine.input.PointerUp(0);
  runner.Step();
  return ::testing::AssertionSuccess();
}

}  // namespace vornik::testing
