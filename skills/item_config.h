// ItemConfig: the table of skill items that a level-up can offer, its draw by quality and its content check.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "skills/item_data.h"

class ItemConfig : public engine::Asset {
 public:
  /// Every item that can be offered, in authoring order: inline, or {"asset": address}.
  std::vector<std::shared_ptr<ItemData>> ItemDatas;

  /// Rolls a quality q from 1 to 5, then picks uniformly among the items of quality q or lower (an item
  /// listed twice counts twice). Returns the table's own item. A roll without a candidate returns nullptr
  /// after one error line.
  std::shared_ptr<ItemData> GetRandomItemData() const;

  /// One rule of the table that the content breaks.
  struct Problem {
    /// The item's place in ItemDatas, or kWholeTable.
    size_t index = 0;
    /// One line that names the item ("ItemDatas[3] \"裂变\"") and the rule.
    std::string message;
    /// The item cannot be offered safely: an empty entry, a quality the screens cannot colour, or a skill
    /// bound to a timing it is not built for (裂变 at spawn would split without end).
    bool leftOut = false;
  };
  static constexpr size_t kWholeTable = static_cast<size_t>(-1);

  /// The content check. Items: not empty; 品质 1 to 5; the skill at a timing its design allows (the skills
  /// that read the struck block or the direction, and 裂变, only at 命中时触发 or 击杀时触发; 缓蓄迅驰 not
  /// at 刷新时触发, which would start a speed-up loop on every frame); the data record of the skill's own
  /// class; a name and a description in each of the seven languages; no name given twice in one language
  /// (the item strip files rows by name). The table: at least one item of quality 1 among those kept, so
  /// that every roll has a candidate.
  std::vector<Problem> Check() const;

  /// Runs the check, writes each problem as one error line and leaves out the items that cannot be offered.
  /// It never refuses the table: one bad item must not cost the game its whole item choice, and the rest
  /// stays playable. A table that cannot be read at all (wrong JSON kinds, an unknown "$type") is refused
  /// by the reader as any content is.
  void OnLoaded() override;
};
