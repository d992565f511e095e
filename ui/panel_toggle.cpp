/*
 * Sets its own object's active flag outright, so a repeated Open or Close leaves the state
 * unchanged.
 */
#include "ui/panel_toggle.h"

#include "engine/game_object.h"
#include "engine/serialize.h"

void PanelToggle::Open() {
  GetGameObject().SetActive(true);
}

void PanelToggle::Close() {
  GetGameObject().SetActive(false);
}

CV_COMPONENT(PanelToggle) {
  f.Method("Open", &PanelToggle::Open).Method("Close", &PanelToggle::Close);
}
