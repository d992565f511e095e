#include "ui/item_button.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/config_manager.h"
#include "core/function_library.h"
#include "core/language_manager.h"
#include "core/saturating_math.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"
#include "ui/choose_ui.h"

namespace {

// An empty handle is skipped, so a button may lack a label.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

}  // namespace

void ItemButton::Awake() {
  // The background to tint is the image on the button's own object, apart from the Icon field;
  // without one, Tint changes nothing.
  LevelBg = GetGameObject().GetComponent<engine::Image>();
}

void ItemButton::Tint(size_t index) {
  // A missing entry leaves the tint of the previous offer in place.
  if (index >= Colors.size()) {
    engine::Log::Error("ItemButton '" + GetGameObject().Name() + "': Colors has no entry " +
                       std::to_string(index));
    return;
  }
  if (engine::Image* bg = LevelBg.Get()) bg->color = Colors[index];
}

std::string ItemButton::Localized(const std::string& key) {
  const LanguageManager* holder = LanguageManager::Instance();
  if (holder && holder->LanguageData) return holder->LanguageData->GetLanguage(key);
  if (!reportedNoTable_) {
    engine::Log::Error("ItemButton '" + GetGameObject().Name() +
                       "': no language table; its texts read noText");
    reportedNoTable_ = true;
  }
  return "noText";
}

void ItemButton::ShowFixedOffer(size_t index) {
  if (engine::Image* icon = Icon.Get()) {
    // The icon and the texts treat a missing entry differently: the icon keeps its previous
    // sprite, while a text reads "noText".
    if (index < Icons.size()) {
      icon->sprite = Icons[index];
    } else {
      engine::Log::Error("ItemButton '" + GetGameObject().Name() + "': Icons has no entry " +
                         std::to_string(index));
    }
  }
  SetText(名字, index < 名字id.size() ? Localized(名字id[index]) : "noText");
  SetText(描述, index < 描述id.size() ? Localized(描述id[index]) : "noText");
}

void ItemButton::InitItemButton(ItemType itemType) {
  _itemType = itemType;
  if (itemType != ItemType::小球加一 && itemType != ItemType::修改属性 && itemType != ItemType::添加技能) {
    throw std::out_of_range("itemType: " + std::to_string(static_cast<int32_t>(itemType)) +
                            " is not an item kind");
  }
  std::shared_ptr<ItemData> item;
  if (itemType == ItemType::添加技能) {
    const ConfigManager* config = ConfigManager::Instance();
    if (config->ItemConfig) {
      // An authored item comes back as itself: the button refers to the table's item.
      item = FunctionLibrary::DeepCopy(config->ItemConfig->GetRandomItemData());
    } else if (!reportedNoItems_) {
      engine::Log::Error("ItemButton '" + GetGameObject().Name() +
                         "': the configuration holder has no item table; it offers balls instead");
      reportedNoItems_ = true;
    }
  }
  ::属性类型 attribute = ::属性类型::攻击力;
  if (itemType == ItemType::修改属性) attribute = static_cast<::属性类型>(engine::Random::Range(0, 3));
  ShowOffer(itemType, attribute, std::move(item));
}

void ItemButton::ShowOffer(ItemType itemType, ::属性类型 attribute, std::shared_ptr<ItemData> item) {
  _itemType = itemType;
  _itemData = itemType == ItemType::添加技能 ? std::move(item) : nullptr;
  // A table that gives no item has already said why; the button stays useful with the ball offer.
  if (_itemType == ItemType::添加技能 && !_itemData) _itemType = ItemType::小球加一;
  switch (_itemType) {
    case ItemType::添加技能: {
      const 语言枚举 language = BackendManager::ProfileLanguage();
      SetText(名字, TextFor(_itemData->名字, language));
      SetText(描述, TextFor(_itemData->描述, language));
      if (engine::Image* icon = Icon.Get()) icon->sprite = _itemData->Icon;
      // Entries 0 to 4 are the quality tints; a quality outside 1..5 (refused in content) keeps the tint.
      if (_itemData->品质 >= 1 && _itemData->品质 <= 5) {
        Tint(static_cast<size_t>(_itemData->品质 - 1));
      } else {
        engine::Log::Error("ItemButton: an item of quality " + std::to_string(_itemData->品质) +
                           " has no tint");
      }
      break;
    }
    case ItemType::修改属性: {
      const int a = std::clamp(static_cast<int>(attribute), 0, 2);
      属性类型 = static_cast<::属性类型>(a);
      ShowFixedOffer(static_cast<size_t>(a));
      Tint(6 + static_cast<size_t>(a));
      break;
    }
    case ItemType::小球加一:
      ShowFixedOffer(3);
      Tint(5);
      break;
    default:
      throw std::out_of_range("itemType: " + std::to_string(static_cast<int32_t>(itemType)) +
                              " is not an item kind");
  }
  GetGameObject().SetActive(true);
  bChoosed = false;
}

bool ItemButton::TakeOffer() {
  if (bChoosed) return false;
  炮台* turret = 炮台::Instance();
  if (!turret) return false;
  bChoosed = true;
  switch (_itemType) {
    case ItemType::小球加一:
      turret->小球个数 = SaturatingMath::Add(turret->小球个数, 1);
      break;
    case ItemType::修改属性: {
      ::小球属性& run = turret->小球属性;
      switch (属性类型) {
        case ::属性类型::攻击力:
          run.攻击力 = SaturatingMath::Add(run.攻击力, 1);
          break;
        case ::属性类型::速度:
          run.速度 = SaturatingMath::Add(run.速度, 1);
          break;
        case ::属性类型::持续时间:
          run.持续时间 += 1.0f;
          break;
        default:
          throw std::out_of_range("属性类型: " + std::to_string(static_cast<int32_t>(属性类型)) +
                                  " is not a ball attribute");
      }
      // The run colour after the raise; the duration counts in whole units.
      if (BackendManager* backend = BackendManager::Instance()) {
        backend->UnlockColor(run.攻击力, run.速度, SaturatingMath::FromFloat(run.持续时间));
      }
      break;
    }
    case ItemType::添加技能:
      if (_itemData) turret->AddItemData(_itemData);
      break;
  }
  // A new draw within the 0.2 s clears the flag and keeps the button shown.
  engine::Handle<ItemButton> self(this);
  FunctionLibrary::WaitSecondToDo(
      [self] {
        if (self && self->bChoosed) self->GetGameObject().SetActive(false);
      },
      0.2f);
  turret->重新计算攻击力();
  return true;
}

void ItemButton::ChooseItem() {
  if (!TakeOffer()) return;
  if (ChooseUI* screen = ChooseUI::Instance()) screen->Close();
}

CV_COMPONENT(ItemButton) {
  f.Field("名字", &ItemButton::名字);
  f.Field("描述", &ItemButton::描述);
  f.Field("Icon", &ItemButton::Icon);
  f.Field("Colors", &ItemButton::Colors);
  f.Field("Icons", &ItemButton::Icons);
  f.Field("名字id", &ItemButton::名字id);
  f.Field("描述id", &ItemButton::描述id);
  f.Method("ChooseItem", &ItemButton::ChooseItem);
}
