// FunctionLibrary::DeepCopy<T>: assets and scene objects shared, value records member-wise, plain classes
// cloned with their private state and without running a constructor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/function_library.h"
#include "engine/loop/harness.h"
#include "engine/serialize/serialize.h"

using namespace engine;

namespace {

// Goes up by two for each 测试技能: once for serial_ and once for the field initialiser of
// initialised_. The first object made gets 1 and 2. It is not reset between tests, so a test
// compares it with a value taken beforehand.
int g_constructed = 0;

// Abstract, so a list of these can only be copied by making objects of each element's actual
// class.
class 测试技能基类 : public Serializable {
 public:
  ~测试技能基类() override = default;
  int 层数 = 1;
  virtual int Power() const = 0;
};

class 测试技能 : public 测试技能基类 {
 public:
  测试技能() : serial_(++g_constructed) {}
  explicit 测试技能(int hidden) : serial_(++g_constructed), hidden_(hidden) {}
  int Power() const override { return hidden_ * 10; }
  int Serial() const { return serial_; }
  int Hidden() const { return hidden_; }
  int Initialised() const { return initialised_; }

  std::shared_ptr<测试技能基类> 子技能;
  std::vector<int> 列表;
  std::shared_ptr<Asset> 图标;

 private:
  int serial_;
  int hidden_ = 0;
  int initialised_ = ++g_constructed;
};
CV_CLASS(测试技能基类, void) {
  f.Field("层数", &测试技能基类::层数);
}
CV_CLASS(测试技能, 测试技能基类) {
  f.Field("子技能", &测试技能::子技能);
  f.Field("列表", &测试技能::列表);
  f.Field("图标", &测试技能::图标);
}

class 另一技能 : public 测试技能基类 {
 public:
  int Power() const override { return -1; }
};
CV_CLASS(另一技能, 测试技能基类) {}

// Has no CV_CLASS on purpose; the last test needs a class the registry does not know.
class 未登记技能 : public Serializable {};

using SkillList = std::vector<std::shared_ptr<测试技能基类>>;

// A value record like the ball's attributes: plain fields and its skill list held by pointer.
struct 测试属性 {
  int 攻击力 = 3;
  float 持续时间 = 20;
  // Copying the record copies this pointer, not the list, so both records then add to the same
  // list.
  std::shared_ptr<SkillList> SkillBases = std::make_shared<SkillList>();
};

class ItemAsset : public Asset {};

TEST(DeepCopy, EmptyStaysEmptyAndTextIsTheSameText) {
  EXPECT_EQ(FunctionLibrary::DeepCopy(std::shared_ptr<测试技能基类>()), nullptr);
  EXPECT_EQ(FunctionLibrary::DeepCopy(std::string("攻击力+1")), "攻击力+1");
}

// The harness provides the scene for the game object; a raw pointer and a handle to it must both
// lead back to the same object.
TEST(DeepCopy, AssetsAndSceneObjectsComeBackAsThemselves) {
  Harness h(1, 1.f / 64);
  auto item = std::make_shared<ItemAsset>();
  EXPECT_EQ(FunctionLibrary::DeepCopy(item), item);
  GameObject* go = CreateGameObject("Ball");
  EXPECT_EQ(FunctionLibrary::DeepCopy(go), go);
  Handle<GameObject> handle = go;
  EXPECT_EQ(FunctionLibrary::DeepCopy(handle).Get(), go);
}

TEST(DeepCopy, AValueRecordIsCopiedMemberWiseAndSharesItsSkillList) {
  测试属性 source;
  source.SkillBases->push_back(std::make_shared<测试技能>(1));
  测试属性 copy = FunctionLibrary::DeepCopy(source);
  copy.攻击力 = 9;
  EXPECT_EQ(source.攻击力, 3);
  copy.SkillBases->push_back(std::make_shared<测试技能>(2));
  EXPECT_EQ(source.SkillBases, copy.SkillBases);
  EXPECT_EQ(source.SkillBases->size(), 2u) << "adding through the copy adds to the source";
}

// The source mixes two classes and nests a skill within a skill, so class, private state and depth
// are all checked in one copy.
TEST(DeepCopy, AListOfSkillsGivesNewObjectsOfTheSameClassesWithTheirPrivateStateAndNoConstructorRun) {
  auto first = std::make_shared<测试技能>(7);
  first->层数 = 4;
  first->列表 = {1, 2};
  first->图标 = std::make_shared<ItemAsset>();
  first->子技能 = std::make_shared<测试技能>(5);
  SkillList source{first, std::make_shared<另一技能>()};
  // Taken after the whole source is built, since building it raises the counter too.
  const int constructedBefore = g_constructed;

  SkillList copy = FunctionLibrary::DeepCopy(source);

  EXPECT_EQ(g_constructed, constructedBefore) << "no constructor or field initialiser ran";
  ASSERT_EQ(copy.size(), 2u);
  auto* skill = dynamic_cast<测试技能*>(copy[0].get());
  ASSERT_NE(skill, nullptr);
  EXPECT_NE(copy[0], source[0]);
  EXPECT_NE(dynamic_cast<另一技能*>(copy[1].get()), nullptr);
  EXPECT_NE(copy[1], source[1]);
  EXPECT_EQ(skill->Hidden(), 7);
  // Equal serials show that the private state was carried over; a constructor run would have given
  // new numbers.
  EXPECT_EQ(skill->Serial(), first->Serial());
  EXPECT_EQ(skill->Initialised(), first->Initialised());
  EXPECT_EQ(skill->层数, 4);
  EXPECT_EQ(skill->列表, first->列表);
  EXPECT_EQ(skill->图标, first->图标) << "assets inside stay the same";
  ASSERT_NE(skill->子技能, nullptr);
  EXPECT_NE(skill->子技能, first->子技能) << "a registered object inside is a new one";
  // The nested skill was made with hidden value 5, so a power of 50 shows its private state came
  // along as well.
  EXPECT_EQ(skill->子技能->Power(), 50);

  // Changing the copy must leave the source as it was; a shared list would grow to three there.
  skill->层数 = 99;
  skill->列表.push_back(3);
  EXPECT_EQ(first->层数, 4);
  EXPECT_EQ(first->列表.size(), 2u);
}

// The failure is thrown to the caller; the copy does not fall back to sharing the object or to
// null.
TEST(DeepCopy, AClassThatIsNotRegisteredIsAProgrammingError) {
  EXPECT_THROW(FunctionLibrary::DeepCopy(std::make_shared<未登记技能>()), std::logic_error);
}

}  // namespace
