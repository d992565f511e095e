// Every screen of the content in each of the seven languages, at 540 x 960 and at 1080 x 2400, with the
// sample data of the screen preview (long names in several scripts, every item, every colour, large
// figures): no text reaches beyond its rectangle, none is cut without an ellipsis (by the screen's edge or
// by the mask around it), and none is drawn below the minimum size. It reads the layout, not pixels.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_manager.h"
#include "core/event_manager.h"
#include "core/main_manager.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "skills/item_config.h"
#include "ui/language_text.h"
#include "ui/rank_ui.h"
#include "ui/screen_preview.h"
#include "ui/start_ui.h"

namespace {

using namespace engine;
using Screen = ScreenPreview::Screen;

/// The smallest size a text of the content may be drawn at, in canvas units of the reference canvas.
constexpr float kMinimumSize = 24;

struct ScreenSize {
  int width, height;
};

class ScreenFit : public ::testing::Test {
 protected:
  /// Boots the program as a new player on a backend in memory, as the screen preview does.
  void Boot(ScreenSize size) {
    screen = size;
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
    Settings::Override("deviceId", "screen-fit-player");
    transport = MakeInProcessTransport(":memory:", /*worker=*/false);
    BackendClient::Use(transport);
    h.GetEngine().SetScreenSize(size.width, size.height);
    h.GetEngine().Boot();
    ASSERT_TRUE(h.StepUntil([] { return ScreenPreview::MainReady(); }, 1200));
    h.Step(1);
  }
  ~ScreenFit() override { Settings::Reset(); }

  void SetLanguage(语言枚举 language) {
    this->language = language;
    MainManager::Instance()->SetLanguage(language);
    h.Step(1);
  }
  void FillLeaderboard() {
    bool seeded = false;
    ScreenPreview::SeedLeaderboard(transport, [&] { seeded = true; });
    ASSERT_TRUE(h.StepUntil([&] { return seeded; }, 600));
    RankUI::Instance()->Refresh排行榜();
    ASSERT_TRUE(h.StepUntil([] { return ScreenPreview::LeaderboardFilled(); }, 600));
  }
  void StartGame() {
    StartUI::Instance()->StartGame();
    ASSERT_TRUE(h.StepUntil([] { return ScreenPreview::GameReady(); }, 1200));
    h.Step(45);
  }
  /// Shows the screen and records every text on screen that does not fit.
  void Check(Screen s, int variant = 0) {
    ASSERT_TRUE(ScreenPreview::Show(s, variant)) << ScreenPreview::Name(s) << " " << variant;
    // Labels shown for the first time take their text before their first frame.
    h.Step(2);
    std::string where = std::string(ScreenPreview::Name(s)) +
                        (ScreenPreview::Variants(s) > 1 ? ":" + std::to_string(variant) : "") + ", " +
                        std::string(LanguageName(language)) + ", " + std::to_string(screen.width) + "x" +
                        std::to_string(screen.height);
    for (Transform* root : h.GetScene().Roots()) {
      if (!root->GetGameObject().ActiveSelf()) continue;
      for (Text* text : root->GetGameObject().GetComponentsInChildren<Text>()) Inspect(*text, where);
    }
  }
  /// Every screen in every language at the size.
  void CheckEverything() {
    for (语言枚举 l : kLanguages) {
      SetLanguage(l);
      for (Screen s : ScreenPreview::All()) {
        if (!ScreenPreview::InGame(s)) Check(s);
      }
    }
    StartGame();
    for (语言枚举 l : kLanguages) {
      SetLanguage(l);
      for (Screen s : ScreenPreview::All()) {
        if (!ScreenPreview::InGame(s)) continue;
        for (int v = 0; v < ScreenPreview::Variants(s); ++v) Check(s, v);
      }
    }
  }
  std::string Report() const {
    std::ostringstream out;
    for (const std::string& f : failures) out << "\n  " << f;
    return out.str();
  }

  Harness h{5};
  ScreenSize screen{};
  语言枚举 language = 语言枚举::None;
  std::shared_ptr<BackendTransport> transport;
  std::vector<std::string> failures;

 private:
  static std::string PathOf(const GameObject& go) {
    std::string path = go.Name();
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
      path = t->GetGameObject().Name() + "/" + path;
    return path;
  }
  /// The text's key: its label's key in the language table, else the item or colour whose text it shows.
  std::string KeyOf(const Text& text) const {
    if (auto* label = text.GetGameObject().GetComponent<LanguageText>()) return label->要显示的文字;
    const ConfigManager* config = ConfigManager::Instance();
    if (config && config->ItemConfig) {
      for (const auto& item : config->ItemConfig->ItemDatas) {
        if (TextFor(item->名字, language) == text.text)
          return "item " + TextFor(item->名字, 语言枚举::中文) + " 名字";
        if (TextFor(item->描述, language) == text.text)
          return "item " + TextFor(item->名字, 语言枚举::中文) + " 描述";
      }
    }
    if (config && config->AchievementsData) {
      for (const auto& colour : config->AchievementsData->AchievementsConfigs) {
        if (text.text.rfind(TextFor(colour.Names, language), 0) == 0 &&
            !TextFor(colour.Names, language).empty())
          return "colour " + TextFor(colour.Names, 语言枚举::中文);
      }
    }
    return "(no key)";
  }
  /// The nearest mask around the object, or nullptr.
  static const Mask* MaskAround(const GameObject& go) {
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) {
      if (auto* mask = t->GetGameObject().GetComponent<Mask>()) return mask;
    }
    return nullptr;
  }
  void Inspect(Text& text, const std::string& where) {
    if (text.text.empty()) return;
    TextFit fit = text.Fit();
    std::vector<std::string> problems;
    if (!fit.laidOut) problems.push_back("could not be laid out");
    if (fit.overflows)
      problems.push_back("overflows its rectangle (" + std::to_string(fit.lineCount) + " lines at size " +
                         std::to_string(fit.fontSize) + ")");
    if (fit.brokenWord) problems.push_back("breaks a word between its letters");
    if (fit.laidOut && fit.smallestSize < kMinimumSize)
      problems.push_back("is drawn at size " + std::to_string(static_cast<int>(fit.smallestSize)) +
                         ", under " + std::to_string(static_cast<int>(kMinimumSize)));
    if (fit.laidOut && fit.lineCount > 0) {
      const auto& b = fit.screenBounds;
      const float slack = 0.5f;
      const Mask* mask = MaskAround(text.GetGameObject());
      // A list that scrolls cuts its rows at its ends on purpose, and may hold rows beyond the screen.
      auto* scroll = mask ? mask->GetGameObject().GetComponent<ScrollRect>() : nullptr;
      const bool freeX = scroll && scroll->horizontal, freeY = scroll && scroll->vertical;
      auto outside = [&](float x0, float y0, float x1, float y1) {
        return (!freeX && (b[0] < x0 - slack || b[2] > x1 + slack)) ||
               (!freeY && (b[1] < y0 - slack || b[3] > y1 + slack));
      };
      if (outside(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)))
        problems.push_back("is cut by the edge of the screen");
      if (mask) {
        auto m = mask->GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
        if (outside(m[0].x, m[0].y, m[2].x, m[2].y)) problems.push_back("is cut by the mask around it");
      }
    }
    for (const std::string& p : problems)
      failures.push_back(where + ": " + PathOf(text.GetGameObject()) + " [" + KeyOf(text) + "] " + p +
                         ": \"" + fit.shown + "\"");
  }
};

struct SizeCase {
  const char* name;
  ScreenSize size;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class EveryScreenFits : public ScreenFit, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(EveryScreenFits, InEveryLanguage) {
  Boot(GetParam().size);
  FillLeaderboard();
  CheckEverything();
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit:" << Report();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreenFits,
                         ::testing::Values(SizeCase{"Window540x960", {540, 960}},
                                           SizeCase{"Phone1080x2400", {1080, 2400}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The check finds a card's description that has grown past its card.
TEST_F(ScreenFit, NamesALengthenedCardDescription) {
  Boot({540, 960});
  StartGame();
  SetLanguage(语言枚举::English);
  ItemData& item = *ConfigManager::Instance()->ItemConfig->ItemDatas.at(0);
  std::string& description = item.描述[语言枚举::English];
  // Four times as long: even at the card's smallest size it runs past the card.
  const std::string authored = description;
  for (int i = 0; i < 3; ++i) description += " " + authored;
  // Item 0 is the fifth offer: the middle card of the second row of offers.
  Check(Screen::Choice, 1);
  const std::string key = "[item " + TextFor(item.名字, 语言枚举::中文) + " 描述]";
  bool named = false;
  for (const std::string& f : failures) {
    named |= f.find("choice:1, English, 540x960") != std::string::npos && f.find(key) != std::string::npos;
  }
  EXPECT_TRUE(named) << "expected a finding with " << key << ", got:" << Report();
}

}  // namespace
