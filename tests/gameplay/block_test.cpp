// 方块: placement, hits and death, the squash on unscaled time, the life text, and "复活" / "放弃".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Puts single blocks into the grid and hits them by hand, without balls. The constructor lets the
// spawner use up its first row and clears it, so each test begins with an empty block list and a
// volley damage of 0. A hit lowers the life and adds to the spawner's damage. The killing hit also
// takes the block off the list, pays the turret its experience and stops the tween, while the
// object itself lasts until the end of the frame.
class BlockTest : public GameplayTest {
 protected:
  BlockTest() {
    turret = MakeTurret();
    spawner = MakeSpawner();
    h.Step(1);  // the spawner's first row, which these tests clear away
    EventManager::DispatchEvent("放弃");
    h.Step(1);
    spawner->上一轮伤害 = 0;
  }
  // The squash scales the renderer's transform, so the tests look there and not at the block's
  // own.
  Transform& RendererOf(方块* cube) { return cube->Renderer->GetTransform(); }

  炮台* turret;
  方块生成器* spawner;
};

TEST_F(BlockTest, ABlockSitsAtItsCellAndInitCubeDoesNotPlaceIt) {
  GameObject* go = Instantiate(*BlockTemplate());
  go->GetTransform().SetPosition({9, 9, 0});
  auto* cube = go->GetComponent<方块>();
  cube->InitCube(12, 1);
  // Row 14 is one above the top row, where the first move-down then brings the block.
  EXPECT_EQ(cube->yIndex, 14);
  EXPECT_EQ(go->GetTransform().Position(), Vec3(9, 9, 0));
  cube->yIndex = 13;
  cube->UpdatePos();
  // Column 1 gives 1 - 4.5 = -3.5 and row 13 gives 13 - 6.5 = 6.5.
  EXPECT_EQ(go->GetTransform().Position(), Vec3(-3.5f, 6.5f, 0));
  cube->xIndex = 8;
  cube->yIndex = 0;
  cube->UpdatePos();
  EXPECT_EQ(go->GetTransform().Position(), Vec3(3.5f, -6.5f, 0));
}

TEST_F(BlockTest, AHitOf5OnLife3KillsGivesTheStartingLifeAndCountsTheFullDamage) {
  方块* cube = MakeBlock(3, 4, 10);
  h.Step(1);
  cube->BeAttacked(5);
  EXPECT_EQ(cube->生命值, -2);
  // The damage counts in full, 5 and not the 3 that were left to lose.
  EXPECT_EQ(spawner->上一轮伤害, 5);
  EXPECT_TRUE(spawner->Cubes.empty());
  EXPECT_EQ(turret->Level, 2) << "3 experience: level 2 needs 1, level 3 would need 4";
  // Level 2 costs 1 of the 3 experience, and the other 2 stay as progress.
  EXPECT_EQ(turret->NowExp, 2);
  Handle<GameObject> object(&cube->GetGameObject());
  h.Step(1);
  EXPECT_FALSE(object) << "destroyed at the end of the frame";
}

TEST_F(BlockTest, TheExperienceIsTheLifeAtCreationHoweverItWasLost) {
  方块* cube = MakeBlock(4, 4, 10);
  h.Step(1);
  cube->BeAttacked(1);
  cube->BeAttacked(1);
  cube->BeAttacked(10);
  EXPECT_EQ(turret->Level, 2);
  // The block pays 4, the life it was made with: 1 goes into level 2, and the remaining 3 fall one
  // short of level 3.
  EXPECT_EQ(turret->NowExp, 3);
  EXPECT_EQ(spawner->上一轮伤害, 12);
}

TEST_F(BlockTest, AHitOnADeadBlockChangesNothing) {
  方块* cube = MakeBlock(0, 4, 10);
  h.Step(1);
  cube->BeAttacked(5);
  EXPECT_EQ(cube->生命值, 0);
  EXPECT_EQ(spawner->上一轮伤害, 0);
  EXPECT_EQ(Tweens::Count(), 0u) << "no squash";
  EXPECT_EQ(turret->NowExp, 0);
  // The block stays listed, because removal belongs to the hit that takes the life to zero, and
  // this block never had one.
  EXPECT_EQ(spawner->Cubes.size(), 1u);
}

TEST_F(BlockTest, TheSquashRunsOnUnscaledTimeAndTheKillingHitStopsIt) {
  方块* cube = MakeBlock(10, 4, 10);
  RendererOf(cube).SetLocalScale({1, 1, 1});
  h.Step(1);
  cube->BeAttacked(1);
  // Six frames reach the smallest scale of 0.8, and three more bring it back to 1.
  h.Step(6);
  EXPECT_NEAR(RendererOf(cube).LocalScale().x, 0.8f, 1e-4f);
  h.Step(3);
  EXPECT_NEAR(RendererOf(cube).LocalScale().x, 1.f, 1e-4f);

  // Exactly the 9 life left after the first hit. A tween still running after the death would work
  // on a destroyed renderer.
  cube->BeAttacked(9);
  EXPECT_EQ(Tweens::Count(), 0u) << "the death stops the squash it started";
  EXPECT_EQ(RendererOf(cube).LocalScale(), Vec3(1, 1, 1));
}

TEST_F(BlockTest, TheTextShowsTheLifeEveryFrame) {
  方块* cube = MakeBlock(10, 4, 10);
  h.Step(1);
  EXPECT_EQ(cube->textLife->text, "10");
  cube->BeAttacked(3);
  h.Step(1);
  EXPECT_EQ(cube->textLife->text, "7");
}

TEST_F(BlockTest, ContinueKeepsExactlyRow13AndGiveUpClearsEverything) {
  std::vector<Handle<GameObject>> kept;
  std::vector<Handle<GameObject>> removed;
  // Rows on both sides of 13, among them 14 above the field and -1 below it, show that the event
  // spares one row and not a range.
  for (int y : {14, 13, 12, 1, 0, -1}) {
    方块* cube = MakeBlock(5, 2, y);
    (y == 13 ? kept : removed).emplace_back(&cube->GetGameObject());
  }
  h.Step(1);
  EventManager::DispatchEvent("复活");
  // The removed objects are destroyed at the end of the frame, so the handles turn false only
  // after this step.
  h.Step(1);
  for (auto& k : kept) EXPECT_TRUE(k);
  for (auto& r : removed) EXPECT_FALSE(r);
  EXPECT_EQ(spawner->Cubes.size(), 1u);
  EXPECT_EQ(turret->NowExp, 0) << "no experience";
  EXPECT_EQ(turret->Level, 1);

  EventManager::DispatchEvent("放弃");
  h.Step(1);
  for (auto& k : kept) EXPECT_FALSE(k);
  EXPECT_TRUE(spawner->Cubes.empty());
  EXPECT_EQ(turret->Level, 1);
}

TEST_F(BlockTest, LifeSaturatesInsteadOfWrapping) {
  方块* cube = MakeBlock(1, 4, 10);
  spawner->上一轮伤害 = INT_MAX - 1;
  cube->BeAttacked(INT_MAX);
  // 1 - INT_MAX still fits an int, so the life is exact here. The volley damage would overflow and
  // stays at INT_MAX.
  EXPECT_EQ(cube->生命值, 1 - INT_MAX);
  EXPECT_EQ(spawner->上一轮伤害, INT_MAX);
}

}  // namespace
}  // namespace gameplay_test
