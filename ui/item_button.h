// ItemButton: one offer of the level-up choice, an item of one of three kinds drawn anew with every offer;
// and the two enumerations of the choice, the item kinds and the ball attributes in their fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "skills/item_data.h"

/// The kind of an offered item; the value indexes ChooseUI::三种东西出现概率.
enum class ItemType : int32_t {
  /// One more ball per volley.
  小球加一 = 0,
  /// Plus one to one ball attribute.
  修改属性 = 1,
  /// A skill item drawn from the item table.
  添加技能 = 2
};

/// The ball attributes in their fixed order, which also orders the profile's initial bonus points.
enum class 属性类型 : int32_t { 攻击力 = 0, 速度 = 1, 持续时间 = 2 };

class ItemButton : public engine::Component {
 public:
  /// The offered item's name.
  engine::Handle<engine::Text> 名字;
  /// The offered item's description.
  engine::Handle<engine::Text> 描述;
  /// The offered item's icon.
  engine::Handle<engine::Image> Icon;
  /// Background tints: 0-4 a skill item of quality 1-5, 5 one more ball, 6-8 攻击力, 速度, 持续时间.
  std::vector<engine::Color> Colors;
  /// Icons: 0-2 攻击力, 速度, 持续时间, 3 one more ball.
  std::vector<std::shared_ptr<engine::Sprite>> Icons;
  /// Language keys of the names: 0-2 the attributes, 3 one more ball.
  std::vector<std::string> 名字id;
  /// Language keys of the descriptions, indexed like 名字id.
  std::vector<std::string> 描述id;

  /// Fills the button with a new offer of the kind and shows it, available again. A skill item is read from
  /// the configuration holder's table; when the table gives none the button offers one more ball instead. A
  /// kind outside the three is stored, then throws std::out_of_range naming "itemType" and fills nothing.
  void InitItemButton(ItemType itemType);
  /// Fills the button with the given offer, as a draw would, and shows it, available again: the item for
  /// 添加技能 (one more ball when there is none), the attribute for 修改属性.
  void ShowOffer(ItemType itemType, ::属性类型 attribute, std::shared_ptr<ItemData> item);
  /// Takes the offer (at most once per draw) and closes the choice screen.
  void ChooseItem();
  /// ChooseItem without the closing, for a take-all that closes once after its last button. True when the
  /// offer was taken now; false when it had been taken already or no turret exists.
  bool TakeOffer();

  ItemType OfferedType() const { return _itemType; }
  ::属性类型 OfferedAttribute() const { return 属性类型; }
  /// The table's own item on offer (kind 添加技能).
  const std::shared_ptr<ItemData>& OfferedItem() const { return _itemData; }
  /// The offer of this draw has been taken.
  bool Chosen() const { return bChoosed; }

 protected:
  void Awake() override;

 private:
  /// Tints the background with the entry of Colors; a list too short for it gets one error line.
  void Tint(size_t index);
  /// Shows the entry of Icons and the texts of the keys at the index of 名字id and 描述id.
  void ShowFixedOffer(size_t index);
  /// The key's text in the profile's language; "noText" without a language table (said once per button).
  std::string Localized(const std::string& key);

  engine::Handle<engine::Image> LevelBg;
  std::shared_ptr<ItemData> _itemData;
  ::属性类型 属性类型 = ::属性类型::攻击力;
  ItemType _itemType = ItemType::小球加一;
  bool bChoosed = false;
  // Missing tables are said once per button, not at every draw.
  bool reportedNoTable_ = false;
  bool reportedNoItems_ = false;
};
