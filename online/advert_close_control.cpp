/*
 * Passes a click on to the panel's Close while it lives.
 */
#include "online/advert_close_control.h"

#include "online/advert_panel.h"

void AdvertCloseControl::OnPointerClick(const engine::PointerEventData&) {
  if (AdvertPanel* target = panel.Get()) target->Close();
}
